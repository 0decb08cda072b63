// The program's entry: the command line first (help, version and bad arguments end here,
// before any window), then the SDL platform under the shell, and the shell's own life.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/file_locations.h"
#include "app/main_loop.h"
#include "core/data_folder.h"
#include "platform/platform.h"
#include "platform/process_paths.h"
#include "platform/process_signals.h"
#include "platform/sdl_platform.h"
#include "scene/lasting_state.h"
#include "scene/model_state.h"

namespace {

// The data folder is the one --data names, or else the one found from where the executable
// stands; the user's own settings file stands in for the data folder's unless --data was given.
// The user's model is shown at start; the scene falls back to the ring when it cannot load it.
void applyOptions(const CommandLine& options) {
    setDataFolder(options.dataFolder ? *options.dataFolder : findDataFolder(executablePath()));
    setSettingsFile(chooseSettingsFile(options.dataFolder.has_value()));
    lasting.userFiles.slide = options.slideFile;
    lasting.userFiles.model = options.modelFile;
    if (!options.modelFile.empty()) lasting.modelIndex = userModelIndex;
    lasting.shadersWanted = !options.fixedFunction;
}

// The help or the version on standard output; status 1, with the cause on standard error,
// when it cannot be written whole (to a full disk, say).
int printed(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "lumevra: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    openMissingStandardDescriptors();
    CommandLine options = parseCommandLine(argc, argv);
    switch (options.action) {
        case CommandLineAction::showHelp:
            return printed(helpText());
        case CommandLineAction::showVersion:
            return printed(versionText());
        case CommandLineAction::fail:
            std::fprintf(stderr, "%s\n", options.error.c_str());
            return options.exitCode;
        case CommandLineAction::run:
            break;
    }
    applyOptions(options);

    installTerminationHandlers();
    SdlPlatform sdl;
    setPlatform(&sdl);
    return runProgram(options.fullscreen);
}
