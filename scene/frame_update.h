// The key handling of one frame, step by step in frame order: help language, rotation speeds,
// angle reset and integration, glass distance, the display toggles, the slide keys, and the
// model choice.
#pragma once

#include "scene/model_state.h"

// Ctrl+L flips the help language and takes the L away from the lighting toggle.
void switchHelpLanguage();
// W/S, A/D and X/E change the x, y and z speeds by 30 degrees a second per second (15 with
// Shift); a key held with its opposite stops that axis.
void changeRotationSpeeds(float frameRate);
// R sets the angles to 0; the camera's update clears the key.
void resetRotationAngles();
// angle += speed / frameRate, then one turn of 360 degrees back into range per axis.
void advanceRotationAngles(float frameRate);
// Keypad plus and minus: 2 units a second (1 with Shift), without bound.
void changeGlassDistance(float& glassDistance, float frameRate);
// P flips wireframe, L flips lighting; each clears its key.
void toggleDisplayModes(bool& wireframe, bool& lightingOn);
// T flips the model's shadow, V the frustum's edges; each clears its key.
void toggleProjectorDisplays(bool& shadowOn, bool& frustumShown);
// I shows or hides the light's-view inset; it clears its key.
void toggleLightView(bool& shown);
// ]: 1, the next slide; otherwise [: -1, the previous one; 0 without either. Each clears its
// key.
int chosenSlideStep();
// N: 1, a projector more; Ctrl+N: -1, the active one less; 0 without N. It clears its key.
int projectorCountChange();
// Keys 1 to 4: the projector chosen, 0 to 3; -1 without any. Each clears its key.
int chosenProjector();
// Space: next model; otherwise Backspace: previous one, among `count` models. Each clears its
// key.
void chooseModel(int count = modelCount);
