// The data folder from the executable's place, and the user's own settings file.
#include "app/file_locations.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/data_folder.h"
#include "core/environment_folder.h"

#ifndef LUMEVRA_BUILD_MARKER
#error "LUMEVRA_BUILD_MARKER (the marker file's name) comes from CMake"
#endif
#ifndef LUMEVRA_INSTALLED_DATA
#error "LUMEVRA_INSTALLED_DATA (the data folder relative to the program) comes from CMake"
#endif

namespace {

namespace fs = std::filesystem;

// A marker is one line written by the build; anything longer is no marker of ours.
constexpr std::size_t markerCapacity = 4096;

bool isFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// The folder the build's marker beside the executable names, relative to the marker's own
// folder (so that a source tree moved with its build folder still works); empty without one.
//
// A marker file rather than the source path compiled into the program: the same executable
// is installed and packaged, and a path compiled in would be looked at (and leak the build
// machine's folders) wherever it runs. The marker is never installed.
fs::path markedSourceData(const fs::path& executableFolder) {
    std::ifstream marker(executableFolder / LUMEVRA_BUILD_MARKER, std::ios::binary);
    if (!marker) return {};
    std::string text(markerCapacity, '\0');
    marker.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(marker.gcount()));
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos) return {};
    text.resize(end);
    if (text.empty()) return {};
    return (executableFolder / text).lexically_normal();
}

}  // namespace

std::string findDataFolder(const std::string& executable) {
    fs::path folder = fs::path(executable).parent_path();
    if (!folder.empty()) {
        fs::path sourceData = markedSourceData(folder);
        if (!sourceData.empty() && isFolder(sourceData)) return sourceData.string();
        fs::path installed = (folder / LUMEVRA_INSTALLED_DATA).lexically_normal();
        if (isFolder(installed)) return installed.string();
    }
    return "data";
}

std::string userSettingsFile() {
    fs::path config = environmentFolder("XDG_CONFIG_HOME");
    if (config.empty()) {
        fs::path home = environmentFolder("HOME");
        if (home.empty()) return {};
        config = home / ".config";
    }
    return (config / "lumevra" / "init.txt").string();
}

std::string chooseSettingsFile(bool dataFolderGiven) {
    if (!dataFolderGiven) {
        std::string own = userSettingsFile();
        std::error_code ignored;
        // Anything of that name counts, even one that cannot be read: the user meant it, and
        // the settings rules then apply to it (an unreadable file gives the defaults and the
        // question), rather than the data folder's file silently standing in.
        if (!own.empty() && fs::exists(fs::symlink_status(own, ignored))) return own;
    }
    return dataPath("init.txt");
}
