#include "core/data_folder.h"

namespace {
std::string folder = "data";
}

void setDataFolder(const std::string& newFolder) {
    folder = newFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
}

const std::string& dataFolder() {
    return folder;
}

std::string dataPath(const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}
