// The keys a frame reads before it draws, and the model choice after it.
#include "scene/frame_update.h"

#include "core/input_state.h"
#include "core/settings.h"
#include "core/virtual_keys.h"
#include "scene/lasting_state.h"

namespace {

constexpr int keyA = 'A', keyD = 'D', keyE = 'E', keyL = 'L', keyP = 'P', keyR = 'R';
constexpr int keyS = 'S', keyT = 'T', keyV = 'V', keyW = 'W', keyX = 'X';
constexpr int keyI = 'I';
constexpr int keyN = 'N';
constexpr float speedChangePerSecond = 30.0f;  // degrees per second, per second held
constexpr float glassDistancePerSecond = 2.0f;
constexpr float fullTurn = 360.0f;  // degrees

bool down(int key) {
    return inputState.down(key);
}

// Shift halves the rates of change by doubling their divisor.
float rateDivisor(float frameRate) {
    return down(VK_SHIFT) ? 2.0f * frameRate : frameRate;
}

// The share of a rate per second that falls on one frame. A divisor that is zero, negative
// or not a number gives no change at all that frame instead of an infinite or meaningless
// one; an infinite frame rate gives 0 by itself.
float perFrame(float perSecond, float divisor) {
    if (!(divisor > 0.0f)) return 0.0f;
    return perSecond / divisor;
}

void changeSpeed(float& speed, int lower, int raise, float step) {
    if (down(lower)) speed -= step;
    if (down(raise)) speed += step;
    if (down(lower) && down(raise)) speed = 0.0f;
}

void advance(float& angle, float speed, float frameRate) {
    angle += perFrame(speed, frameRate);
    if (angle > fullTurn) {
        angle -= fullTurn;
    } else if (angle < 0.0f) {
        angle += fullTurn;
    }
}

}  // namespace

void switchHelpLanguage() {
    if (down(keyL) && down(VK_CONTROL)) {
        settings.english = !settings.english;
        inputState.clear(keyL);
    }
}

void changeRotationSpeeds(float frameRate) {
    float step = perFrame(speedChangePerSecond, rateDivisor(frameRate));
    changeSpeed(lasting.rotationSpeed.x, keyW, keyS, step);
    changeSpeed(lasting.rotationSpeed.y, keyA, keyD, step);
    changeSpeed(lasting.rotationSpeed.z, keyX, keyE, step);
}

void resetRotationAngles() {
    if (down(keyR)) lasting.rotationAngle = {0.0f, 0.0f, 0.0f};
}

void advanceRotationAngles(float frameRate) {
    advance(lasting.rotationAngle.x, lasting.rotationSpeed.x, frameRate);
    advance(lasting.rotationAngle.y, lasting.rotationSpeed.y, frameRate);
    advance(lasting.rotationAngle.z, lasting.rotationSpeed.z, frameRate);
}

void changeGlassDistance(float& glassDistance, float frameRate) {
    float step = perFrame(glassDistancePerSecond, rateDivisor(frameRate));
    // The main row's = / + and - keys do what the keypad's do, for keyboards without a keypad.
    if (down(VK_ADD) || down(VK_OEM_PLUS)) glassDistance += step;
    if (down(VK_SUBTRACT) || down(VK_OEM_MINUS)) glassDistance -= step;
}

void toggleDisplayModes(bool& wireframe, bool& lightingOn) {
    if (down(keyP)) {
        wireframe = !wireframe;
        inputState.clear(keyP);
    }
    if (down(keyL)) {
        lightingOn = !lightingOn;
        inputState.clear(keyL);
    }
}

void toggleProjectorDisplays(bool& shadowOn, bool& frustumShown) {
    if (down(keyT)) {
        shadowOn = !shadowOn;
        inputState.clear(keyT);
    }
    if (down(keyV)) {
        frustumShown = !frustumShown;
        inputState.clear(keyV);
    }
}

void toggleLightView(bool& shown) {
    if (down(keyI)) {
        shown = !shown;
        inputState.clear(keyI);
    }
}

int chosenSlideStep() {
    if (down(VK_OEM_6)) {
        inputState.clear(VK_OEM_6);
        return 1;
    }
    if (down(VK_OEM_4)) {
        inputState.clear(VK_OEM_4);
        return -1;
    }
    return 0;
}

int projectorCountChange() {
    if (!down(keyN)) return 0;
    inputState.clear(keyN);
    return down(VK_CONTROL) ? -1 : 1;
}

int chosenProjector() {
    for (int i = 0; i < 4; ++i) {
        if (down('1' + i)) {
            inputState.clear('1' + i);
            return i;
        }
    }
    return -1;
}

void chooseModel(int count) {
    if (down(VK_SPACE)) {
        lasting.modelIndex = (lasting.modelIndex + 1) % count;
        inputState.clear(VK_SPACE);
    } else if (down(VK_BACK)) {
        lasting.modelIndex = (lasting.modelIndex + count - 1) % count;
        inputState.clear(VK_BACK);
    }
}
