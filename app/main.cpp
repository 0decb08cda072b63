// The program's entry: the command line first (help, version and bad arguments end here,
// before any window), then the SDL platform under the shell, and the shell's own life.
#include <cstdio>

#include "app/command_line.h"
#include "app/file_locations.h"
#include "app/main_loop.h"
#include "core/data_folder.h"
#include "core/user_files.h"
#include "platform/platform.h"
#include "platform/process_paths.h"
#include "platform/sdl_platform.h"
#include "scene/model_state.h"

namespace {

// The data folder is the one --data names, or else the one found from where the executable
// stands; the user's own settings file stands in for the data folder's unless --data was given.
// The user's model is shown at start; the scene falls back to the ring when it cannot load it.
void applyOptions(const CommandLine& options) {
    setDataFolder(options.dataFolder ? *options.dataFolder : findDataFolder(executablePath()));
    setSettingsFile(chooseSettingsFile(options.dataFolder.has_value()));
    userFiles.slide = options.slideFile;
    userFiles.model = options.modelFile;
    if (!options.modelFile.empty()) modelIndex = userModelIndex;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options = parseCommandLine(argc, argv);
    switch (options.action) {
        case CommandLineAction::showHelp:
            std::fputs(helpText().c_str(), stdout);
            return 0;
        case CommandLineAction::showVersion:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLineAction::fail:
            std::fprintf(stderr, "%s\n", options.error.c_str());
            return options.exitCode;
        case CommandLineAction::run:
            break;
    }
    applyOptions(options);

    SdlPlatform sdl;
    setPlatform(&sdl);
    return runProgram(options.fullscreen);
}
