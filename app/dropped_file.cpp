// Opening the dropped files in the running scene, by their kind. A drop that comes during a
// load (the progress hook takes the events then) waits here until the load is done: opened at
// once, it would be read inside the other load and then be overwritten by it.
#include "app/dropped_file.h"

#include <vector>

#include "app/load_answering.h"
#include "app/scene_hosting.h"
#include "platform/platform.h"
#include "scene/user_file_loading.h"

namespace {

std::vector<std::string> noted;

void openDroppedFile(const std::string& path) {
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

}  // namespace

void noteDroppedFile(const std::string& path) {
    noted.push_back(path);
}

// Drops only arrive while the window, and so the scene with its current context, exists; one
// noted just before an F1 rebuild waits for the new scene.
void openDroppedFiles() {
    if (noted.empty() || !currentScene) return;
    // Files dropped while these load are noted for the next call.
    std::vector<std::string> dropped;
    dropped.swap(noted);
    GatheredMessages failures("Error", "Not every dropped file could be loaded:");
    for (const std::string& path : dropped) openDroppedFile(path);
}
