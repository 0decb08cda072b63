// The scene's life inside the window's: built as the last step of window creation, run once
// per idle pass while the window is active, destroyed before the window, told of size changes.
#pragma once

#include <memory>

#include "scene/scene.h"

extern std::unique_ptr<Scene> currentScene;

bool buildScene();     // false: a loader failed (and said so); no scene is left
void runSceneFrame();  // one frame of the scene, if there is one
void destroyScene();
void passSizeChange(int width, int height);
