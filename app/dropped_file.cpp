// Opening a dropped file in the running scene, by its kind.
#include "app/dropped_file.h"

#include "app/load_answering.h"
#include "app/scene_hosting.h"
#include "scene/user_file_loading.h"

// Drops only arrive while the window, and so the scene with its current context, exists.
void openDroppedFile(const std::string& path) {
    if (!currentScene) return;
    startLoadClock();
    UserFileKind kind = userFileKind(path);
    if (kind == UserFileKind::image) {
        currentScene->openUserSlide(path);
    } else if (kind == UserFileKind::unknown) {
        showUnknownFileKind(path);
    } else {
        currentScene->openUserModel(path);
    }
}
