/*
 * Keeps the data folder and settings path in two process-wide strings and joins paths on each
 * call, so a later setDataFolder affects only paths built afterwards.
 */
#include "core/data_folder.h"

namespace {
std::string folder = "data";
std::string settingsPath;
}  // namespace

void setDataFolder(const std::string& newFolder) {
    folder = newFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
}

const std::string& dataFolder() {
    return folder;
}

std::string dataPath(const std::string& name) {
    if (folder.empty()) return name;
    // The root keeps its slash, so the join below would give "//init.txt".
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}

void setSettingsFile(const std::string& path) {
    settingsPath = path;
}

std::string settingsFile() {
    return settingsPath.empty() ? dataPath("init.txt") : settingsPath;
}
