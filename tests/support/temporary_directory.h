// A fresh temporary directory that is the working directory for the life of the object: made
// and entered on construction, left and removed with all it holds on destruction. Tests that
// write files work in one, so that they never write into the repository.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryDirectory {
  public:
    // The directory's name is `prefix` and six random characters.
    explicit TemporaryDirectory(const std::string& prefix) {
        namespace fs = std::filesystem;
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
        // Without a directory of its own a test would write where it stands: stop instead.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        fs::current_path(path);
    }
    ~TemporaryDirectory() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    std::filesystem::path path;      // absolute
    std::filesystem::path previous;  // the working directory before this one
};
