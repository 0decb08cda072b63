// A temporary working directory for one test: made and entered on construction, left and
// removed on destruction. With `withData`, data/ holds links to the repository's data files
// (all but init.txt, which each test writes itself), so that a scene can be built there.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temporary_directory.h"

class WorkDirectory : public TemporaryDirectory {
  public:
    explicit WorkDirectory(bool withData = false) : TemporaryDirectory("lumevra-app-") {
        namespace fs = std::filesystem;
        fs::create_directory(path / "data");
        if (withData && fs::is_directory(previous / "data")) linkData(previous / "data");
    }

    // Writes `bytes` to `name`, relative to this directory.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    void writeSettings(const std::string& text) const { write("data/init.txt", text); }

  private:
    void linkData(const std::filesystem::path& source) const {
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            if (entry.path().filename() == "init.txt") continue;
            std::filesystem::create_symlink(entry.path(), path / "data" / entry.path().filename());
        }
    }
};
