// The viewer camera: keyboard flight, level mouse look with pole guards, and the look-at view.
#include "camera/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "core/input_state.h"
#include "core/settings.h"
#include "core/vector_math.h"
#include "core/virtual_keys.h"
#include "platform/platform.h"

namespace {

constexpr int keyR = 'R';
constexpr float unitsPerSecond = 5.0f;        // flying speed
constexpr float slowUnitsPerSecond = 1.0f;    // flying speed with Shift
constexpr float turnPerPixel = 0.005f;        // mouse look, independent of the frame rate
constexpr float keyTurnPerUnitOfStep = 0.3f;  // arrow and Page keys, scaled by the step

// The centre point of the mouse look, in screen pixels, halves rounded down to whole pixels.
int centreX() {
    return settings.width / 2;
}
int centreY() {
    return settings.height / 2;
}

// The length of one frame's movement. A frame rate that is zero, negative or not a number
// would give an infinite or meaningless step, so such a frame does not move the camera at all;
// an infinite rate (two clock readings in the same tick) gives a step of 0 by itself.
float stepFor(float frameRate, bool slow) {
    if (!(frameRate > 0.0f)) return 0.0f;
    return (slow ? slowUnitsPerSecond : unitsPerSecond) / frameRate;
}

}  // namespace

Camera::Camera() {
    reset();
    platform().setCursorPosition(centreX(), centreY());
}

void Camera::reset() {
    position = {0.0f, 0.0f, 8.0f};
    direction = {0.0f, 0.0f, -1.0f};
    up = {0.0f, 1.0f, 0.0f};
    right = {1.0f, 0.0f, 0.0f};
}

void Camera::move(float alongRight, float alongUp, float alongDirection) {
    position = position + (right * alongRight + up * alongUp + direction * alongDirection);
}

void Camera::turn(float yaw, float pitch) {
    // Yaw: rotate direction and right about the world y axis by -arctan(yaw).
    float theta = std::atan2(-yaw, 1.0f);
    float c = std::cos(theta);
    float s = std::sin(theta);
    direction = {c * direction.x + s * direction.z, direction.y, c * direction.z - s * direction.x};
    normalize(direction);
    right = {c * right.x + s * right.z, right.y, c * right.z - s * right.x};
    up = cross(right, direction);
    normalize(up);

    // Pitch: push the direction along up.
    Vector3 before = direction;
    direction = direction + up * pitch;
    normalize(direction);

    // A step that would carry the view over a pole stops it at the pole instead.
    float pitchStep = std::fabs(pitch) * std::sqrt(up.x * up.x + up.z * up.z);
    float horizontal = std::sqrt(before.x * before.x + before.z * before.z);
    if (pitchStep >= horizontal) {
        if (before.y > 0.0f && pitch > 0.0f) direction = {0.0f, 1.0f, 0.0f};
        if (before.y < 0.0f && pitch < 0.0f) direction = {0.0f, -1.0f, 0.0f};
    }
    // Already at a pole and pushed further the same way: stay there.
    if (before.x == 0.0f && before.z == 0.0f) {
        if (pitch > 0.0f && before.y == 1.0f) direction = {0.0f, 1.0f, 0.0f};
        if (pitch < 0.0f && before.y == -1.0f) direction = {0.0f, -1.0f, 0.0f};
    }

    up = cross(right, direction);
    normalize(up);
}

void Camera::apply() const {
    glLoadIdentity();
    gluLookAt(position.x, position.y, position.z, position.x + direction.x,
              position.y + direction.y, position.z + direction.z, up.x, up.y, up.z);
}

void Camera::update(float frameRate) {
    float step = stepFor(frameRate, inputState.down(VK_SHIFT));

    if (inputState.down(keyR)) {
        reset();
        inputState.clear(keyR);  // one key-down message, one reset
    }

    // Each key on its own, so a key and its opposite cancel out.
    if (inputState.down(VK_UP) || inputState.down(VK_LBUTTON)) move(0.0f, 0.0f, step);
    if (inputState.down(VK_DOWN) || inputState.down(VK_RBUTTON)) move(0.0f, 0.0f, -step);
    if (inputState.down(VK_HOME)) move(0.0f, step, 0.0f);
    if (inputState.down(VK_END)) move(0.0f, -step, 0.0f);
    if (inputState.down(VK_INSERT)) move(step, 0.0f, 0.0f);
    if (inputState.down(VK_DELETE)) move(-step, 0.0f, 0.0f);

    // Mouse look: the cursor's offset from the centre point, then back to the centre.
    int cursorX = 0;
    int cursorY = 0;
    platform().cursorPosition(cursorX, cursorY);
    platform().setCursorPosition(centreX(), centreY());
    float yaw = static_cast<float>(cursorX - centreX()) * turnPerPixel;
    float lift = static_cast<float>(cursorY - centreY()) * turnPerPixel;

    // Page Down tilts the view up, Page Up down; Page Down wins when both are held.
    if (inputState.down(VK_NEXT)) {
        lift -= keyTurnPerUnitOfStep * step;
    } else if (inputState.down(VK_PRIOR)) {
        lift += keyTurnPerUnitOfStep * step;
    }
    if (inputState.down(VK_RIGHT)) {
        yaw += keyTurnPerUnitOfStep * step;
    } else if (inputState.down(VK_LEFT)) {
        yaw -= keyTurnPerUnitOfStep * step;
    }

    // Screen y grows downwards: moving the mouse down looks down.
    turn(yaw, -lift);
    apply();
}

void Camera::normalize(Vector3& v) {
    float size = length(v);
    if (size == 0.0f) {
        v = {0.0f, 0.0f, 0.0f};
        return;
    }
    v = v / size;
}
