// Opening a dropped file in the running scene, by its kind.
#include "app/dropped_file.h"

#include "app/load_answering.h"
#include "app/scene_hosting.h"
#include "scene/user_file_loading.h"

// Drops only arrive while the window, and so the scene with its current context, exists.
void openDroppedFile(const std::string& path) {
    if (!currentScene) return;
    startLoadClock();
    UserFile file = openUserFile(path);
    if (isImageKind(file.kind)) {
        currentScene->openUserSlide(file);
    } else if (isModelKind(file.kind)) {
        currentScene->openUserModel(file);
    } else {
        showUnknownFileKind(file);
    }
}
