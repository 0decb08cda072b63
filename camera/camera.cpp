// The viewer camera: keyboard flight, level mouse look with pole guards, and the look-at view.
#include "camera/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "core/input_focus.h"
#include "core/input_state.h"
#include "core/vector_math.h"
#include "core/virtual_keys.h"
#include "platform/platform.h"

namespace {

constexpr float unitsPerSecond = 5.0f;        // flying speed
constexpr float slowUnitsPerSecond = 1.0f;    // flying speed with Shift
constexpr float turnPerPixel = 0.005f;        // mouse look, independent of the frame rate
constexpr float keyTurnPerUnitOfStep = 0.3f;  // arrow and Page keys, scaled by the step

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
    pointerReturns = inputFocus.returns;
    if (inputFocus.pointerHeld()) centrePointer();
}

// The centre point of the mouse look is the middle of the window's client area as it is now,
// in screen pixels (halves rounded down), so it follows every move and resize of the window.
void Camera::centrePointer() {
    platform().windowCentre(centreX, centreY);
    platform().setCursorPosition(centreX, centreY);
}

// The pointer's offset from the centre point, as yaw and lift, and the pointer put back. The
// pointer is the camera's only while the window has the focus and is not minimised; otherwise
// it is left alone and gives no turn. After the pointer comes back to the window, or once the
// centre point has moved with the window, it is first put at the centre and this frame turns
// nothing, so the view does not jump by where the pointer happened to be. A pointer at rest is
// not put back: there is nothing to undo.
void Camera::readPointer(float& yaw, float& lift) {
    if (!inputFocus.pointerHeld()) return;
    int x = 0;
    int y = 0;
    platform().windowCentre(x, y);
    if (pointerReturns != inputFocus.returns || x != centreX || y != centreY) {
        pointerReturns = inputFocus.returns;
        centrePointer();
        return;
    }
    platform().cursorPosition(x, y);
    if (x == centreX && y == centreY) return;
    platform().setCursorPosition(centreX, centreY);
    yaw = static_cast<float>(x - centreX) * turnPerPixel;
    lift = static_cast<float>(y - centreY) * turnPerPixel;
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

CameraKeys readCameraKeys() {
    const auto down = [](int key) { return inputState.down(key); };
    CameraKeys keys;
    keys.forward = down(VK_UP) || down(VK_LBUTTON);
    keys.backward = down(VK_DOWN) || down(VK_RBUTTON);
    keys.up = down(VK_HOME);
    keys.down = down(VK_END);
    keys.right = down(VK_INSERT);
    keys.left = down(VK_DELETE);
    keys.turnRight = down(VK_RIGHT);
    keys.turnLeft = down(VK_LEFT);
    keys.tiltUp = down(VK_NEXT);
    keys.tiltDown = down(VK_PRIOR);
    keys.slow = down(VK_SHIFT);
    return keys;
}

void Camera::update(float frameRate, const CameraKeys& keys) {
    float step = stepFor(frameRate, keys.slow);

    if (keys.reset) reset();

    // Each key on its own, so a key and its opposite cancel out.
    if (keys.forward) move(0.0f, 0.0f, step);
    if (keys.backward) move(0.0f, 0.0f, -step);
    if (keys.up) move(0.0f, step, 0.0f);
    if (keys.down) move(0.0f, -step, 0.0f);
    if (keys.right) move(step, 0.0f, 0.0f);
    if (keys.left) move(-step, 0.0f, 0.0f);

    float yaw = 0.0f;
    float lift = 0.0f;
    readPointer(yaw, lift);

    // Page Down tilts the view up, Page Up down; Page Down wins when both are held.
    if (keys.tiltUp) {
        lift -= keyTurnPerUnitOfStep * step;
    } else if (keys.tiltDown) {
        lift += keyTurnPerUnitOfStep * step;
    }
    if (keys.turnRight) {
        yaw += keyTurnPerUnitOfStep * step;
    } else if (keys.turnLeft) {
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
