// The full-path details of the model loaders' reports.
#include "models/file_report.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

std::string fileDetail(const char* path, const std::string& reason) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // Without a working directory to resolve against, the path is shown as given.
    std::string shown = error ? std::string(path) : full.lexically_normal().string();
    return shown + ": " + reason;
}

void reportFileNote(const char* path, const std::string& reason) {
    std::fprintf(stderr, "lumevra: %s\n", fileDetail(path, reason).c_str());
}

void showFileMessage(const char* format, const char* path, const std::string& reason) {
    char text[256];
    std::snprintf(text, sizeof text, format, path);
    showMessage(text, "Error", MessageIcon::none, MessageOwner::none, fileDetail(path, reason));
}
