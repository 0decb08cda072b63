// The keys of one frame, read once as the frame begins, and what each does to the scene's
// state, step by step in the frame's order: help language, rotation speeds, angle reset and
// integration, glass distance, the display toggles, the slide keys, the projectors, and the
// model choice.
#pragma once

#include <array>

#include "camera/camera.h"

// Every key a frame acts on, in the order of the README's keys table. A key that acts once
// a press is cleared as it is read; a held key is read as held.
struct FrameKeys {
    bool helpHeld = false;          // H
    bool switchLanguage = false;    // Ctrl+L
    bool projectorFollows = false;  // U held: the active projector takes the camera's pose
    bool glassAway = false;         // keypad + or the main row's = held
    bool glassNearer = false;       // keypad - or the main row's - held
    int modelStep = 0;              // Space 1, otherwise Backspace -1
    // W, A, X lower and S, D, E raise the x, y and z rotation speeds while held.
    std::array<bool, 3> lowerSpeed{};
    std::array<bool, 3> raiseSpeed{};
    bool reset = false;            // R: the model's angles and the camera
    bool toggleWireframe = false;  // P
    bool toggleLighting = false;   // L (not with Ctrl)
    bool toggleShadow = false;     // T
    bool toggleFrustum = false;    // V
    int projectorChange = 0;       // N 1, Ctrl+N -1
    int chosenProjector = -1;      // 1 to 4: 0 to 3
    int slideStep = 0;             // ] 1, otherwise [ -1
    bool toggleLightView = false;  // I
    bool screenshot = false;       // F
    bool togglePipeline = false;   // G: shaders or the fixed-function pipeline
    bool reloadShaders = false;    // F5: the shaders read again from data/shaders/
    bool slow = false;             // Shift held: half the rates of change
    CameraKeys camera;             // flight and turning, Shift and R
};

FrameKeys readFrameKeys();

// Ctrl+L flips the help language (and takes the L away from the lighting toggle).
void switchHelpLanguage(const FrameKeys& keys);
// W/S, A/D and X/E change the x, y and z speeds by 30 degrees a second per second (15 with
// Shift); a key held with its opposite stops that axis.
void changeRotationSpeeds(const FrameKeys& keys, float frameRate);
// R sets the angles to 0.
void resetRotationAngles(const FrameKeys& keys);
// angle += speed / frameRate, then one turn of 360 degrees back into range per axis.
void advanceRotationAngles(float frameRate);
// Keypad plus and minus: 2 units a second (1 with Shift), without bound.
void changeGlassDistance(const FrameKeys& keys, float& glassDistance, float frameRate);
// P flips wireframe, L lighting, T the model's shadow, V the frustum's edges, I the light's-view
// inset.
void toggleDisplays(const FrameKeys& keys, bool& wireframe, bool& lightingOn, bool& shadowOn,
                    bool& frustumShown, bool& lightViewShown);
// Space: next model; otherwise Backspace: previous one, among `count` models.
void chooseModel(const FrameKeys& keys, int count);
