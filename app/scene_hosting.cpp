// The scene inside the window's life: built last in window creation, run on idle passes while
// the window is active, destroyed before the window, told of client size changes.
#include "app/scene_hosting.h"

#include <new>

#include "app/load_answering.h"
#include "core/load_failed.h"
#include "gfx/gl_state.h"

std::unique_ptr<Scene> currentScene;

bool buildScene() {
    startLoadClock();
    currentScene.reset(new (std::nothrow) Scene);
    if (currentScene && loadFailed == 0) return true;
    currentScene.reset();
    return false;
}

void runSceneFrame() {
    if (currentScene) currentScene->runFrame();
}

// While the context is still current, so the scene's textures and lists go with it.
void destroyScene() {
    currentScene.reset();
}

// During window creation and teardown no scene exists; its constructor sets the viewport.
void passSizeChange(int width, int height) {
    if (currentScene) resize(*currentScene, width, height);
}
