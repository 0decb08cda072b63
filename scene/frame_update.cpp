// The keys a frame reads, and what the keys that change the scene's own numbers do to them.
#include "scene/frame_update.h"

#include "core/input_state.h"
#include "core/settings.h"
#include "core/virtual_keys.h"
#include "scene/lasting_state.h"
#include "scene/projector.h"

namespace {

constexpr float speedChangePerSecond = 30.0f;  // degrees per second, per second held
constexpr float glassDistancePerSecond = 2.0f;
constexpr float fullTurn = 360.0f;  // degrees
constexpr int keyF5 = VK_F1 + 4;    // the function keys' codes follow F1's

bool down(int key) {
    return inputState.down(key);
}

// A key that acts once a press: read and cleared.
bool taken(int key) {
    if (!down(key)) return false;
    inputState.clear(key);
    return true;
}

// 1 for `forward`, otherwise -1 for `back`, else 0; the one that acts is cleared, so that the
// other, still held, acts in the next frame.
int stepOf(int forward, int back) {
    if (taken(forward)) return 1;
    if (taken(back)) return -1;
    return 0;
}

int projectorKey() {
    for (int i = 0; i < maxProjectors; ++i)
        if (taken('1' + i)) return i;
    return -1;
}

// Shift halves the rates of change by doubling their divisor.
float rateDivisor(const FrameKeys& keys, float frameRate) {
    return keys.slow ? 2.0f * frameRate : frameRate;
}

// The share of a rate per second that falls on one frame. A divisor that is zero, negative
// or not a number gives no change at all that frame instead of an infinite or meaningless
// one; an infinite frame rate gives 0 by itself.
float perFrame(float perSecond, float divisor) {
    if (!(divisor > 0.0f)) return 0.0f;
    return perSecond / divisor;
}

void changeSpeed(float& speed, bool lower, bool raise, float step) {
    if (lower) speed -= step;
    if (raise) speed += step;
    if (lower && raise) speed = 0.0f;
}

void advance(float& angle, float speed, float frameRate) {
    angle += perFrame(speed, frameRate);
    if (angle > fullTurn) {
        angle -= fullTurn;
    } else if (angle < 0.0f) {
        angle += fullTurn;
    }
}

void flipIf(bool key, bool& value) {
    if (key) value = !value;
}

}  // namespace

FrameKeys readFrameKeys() {
    FrameKeys keys;
    keys.helpHeld = down('H');
    keys.switchLanguage = down(VK_CONTROL) && taken('L');
    keys.projectorFollows = down('U');
    // The main row's = / + and - keys do what the keypad's do, for keyboards without a keypad.
    keys.glassAway = down(VK_ADD) || down(VK_OEM_PLUS);
    keys.glassNearer = down(VK_SUBTRACT) || down(VK_OEM_MINUS);
    keys.modelStep = stepOf(VK_SPACE, VK_BACK);
    keys.lowerSpeed = {down('W'), down('A'), down('X')};
    keys.raiseSpeed = {down('S'), down('D'), down('E')};
    keys.reset = taken('R');
    keys.toggleWireframe = taken('P');
    keys.toggleLighting = taken('L');
    keys.toggleShadow = taken('T');
    keys.toggleFrustum = taken('V');
    const bool control = down(VK_CONTROL);
    if (taken('N')) keys.projectorChange = control ? -1 : 1;
    keys.chosenProjector = projectorKey();
    keys.slideStep = stepOf(VK_OEM_6, VK_OEM_4);
    keys.toggleLightView = taken('I');
    keys.screenshot = taken('F');
    keys.togglePipeline = taken('G');
    keys.reloadShaders = taken(keyF5);
    keys.slow = down(VK_SHIFT);
    keys.camera = readCameraKeys();
    keys.camera.reset = keys.reset;
    return keys;
}

void switchHelpLanguage(const FrameKeys& keys) {
    if (keys.switchLanguage) settings.english = !settings.english;
}

void changeRotationSpeeds(const FrameKeys& keys, float frameRate) {
    float step = perFrame(speedChangePerSecond, rateDivisor(keys, frameRate));
    changeSpeed(lasting.rotationSpeed.x, keys.lowerSpeed[0], keys.raiseSpeed[0], step);
    changeSpeed(lasting.rotationSpeed.y, keys.lowerSpeed[1], keys.raiseSpeed[1], step);
    changeSpeed(lasting.rotationSpeed.z, keys.lowerSpeed[2], keys.raiseSpeed[2], step);
}

void resetRotationAngles(const FrameKeys& keys) {
    if (keys.reset) lasting.rotationAngle = {0.0f, 0.0f, 0.0f};
}

void advanceRotationAngles(float frameRate) {
    advance(lasting.rotationAngle.x, lasting.rotationSpeed.x, frameRate);
    advance(lasting.rotationAngle.y, lasting.rotationSpeed.y, frameRate);
    advance(lasting.rotationAngle.z, lasting.rotationSpeed.z, frameRate);
}

void changeGlassDistance(const FrameKeys& keys, float& glassDistance, float frameRate) {
    float step = perFrame(glassDistancePerSecond, rateDivisor(keys, frameRate));
    if (keys.glassAway) glassDistance += step;
    if (keys.glassNearer) glassDistance -= step;
}

void toggleDisplays(const FrameKeys& keys, bool& wireframe, bool& lightingOn, bool& shadowOn,
                    bool& frustumShown, bool& lightViewShown) {
    flipIf(keys.toggleWireframe, wireframe);
    flipIf(keys.toggleLighting, lightingOn);
    flipIf(keys.toggleShadow, shadowOn);
    flipIf(keys.toggleFrustum, frustumShown);
    flipIf(keys.toggleLightView, lightViewShown);
}

void chooseModel(const FrameKeys& keys, int count) {
    if (keys.modelStep != 0)
        lasting.modelIndex = (lasting.modelIndex + count + keys.modelStep) % count;
}
