// The scene inside the window's life: built last in window creation, run on idle passes while
// the window is active, destroyed before the window, told of client size changes.
#include "app/scene_hosting.h"

#include <new>

#include "app/gl_state.h"
#include "app/gl_window.h"
#include "app/platform/platform.h"
#include "core/load_failed.h"

std::unique_ptr<Scene> currentScene;

bool buildScene() {
    currentScene.reset(new (std::nothrow) Scene);
    if (currentScene && loadFailed == 0) return true;
    // The loaders have already shown their own messages.
    currentScene.reset();
    destroyGlWindow();
    showMessage("Chyba pri vytvarani sceny.", "ERROR", MessageIcon::exclamation);
    return false;
}

void runSceneFrame() {
    if (glWindow.active && currentScene) currentScene->runFrame();
}

// While the context is still current, so the scene's textures and lists go with it.
void destroyScene() {
    currentScene.reset();
}

// During window creation and teardown no scene exists; its constructor sets the viewport.
void passSizeChange(int width, int height) {
    if (currentScene) resize(*currentScene, width, height);
}
