// Reading the command line into its record, and the texts that describe it.
#include "app/command_line.h"

#ifndef LUMEVRA_VERSION
#error "LUMEVRA_VERSION comes from the project's version in CMake"
#endif

namespace {

// The exit status of a command line that cannot be read, as shells and getopt users expect.
constexpr int usageExitCode = 2;

CommandLine failure(const std::string& text) {
    CommandLine result;
    result.action = CommandLineAction::fail;
    result.error = std::string("lumevra: ") + text + "; usage: " + usageText();
    result.exitCode = usageExitCode;
    return result;
}

// A value that looks like an option is taken as a missing value ("--model --windowed" means
// the user forgot the file), not as a file named "--windowed"; such a file can still be
// given as "./--windowed".
bool looksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

bool takesValue(const std::string& option) {
    return option == "--data" || option == "--model" || option == "--slide";
}

void storeValue(CommandLine& result, const std::string& option, const std::string& value) {
    if (option == "--data") result.dataFolder = value;
    if (option == "--model") result.modelFile = value;
    if (option == "--slide") result.slideFile = value;
}

}  // namespace

// Every argument is read before anything is acted on, so that a bad argument anywhere stops
// the start (exit 2) even after --help. Of --help and --version, help wins; of --windowed and
// --fullscreen, and of a repeated option, the last one given wins.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool help = false;
    bool version = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (takesValue(word)) {
            // An empty value ("--data ''") is no folder or file either: it would mean the
            // working directory, or nothing at all.
            if (i + 1 == arguments.size() || looksLikeOption(arguments[i + 1]) ||
                arguments[i + 1].empty())
                return failure("option '" + word + "' needs a value");
            storeValue(result, word, arguments[++i]);
        } else if (word == "--windowed") {
            result.fullscreen = false;
        } else if (word == "--fullscreen") {
            result.fullscreen = true;
        } else if (word == "--fixed-function") {
            result.fixedFunction = true;
        } else if (word == "--help") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (looksLikeOption(word)) {
            return failure("unknown option '" + word + "'");
        } else {
            return failure("unexpected argument '" + word + "'");
        }
    }
    if (help)
        result.action = CommandLineAction::showHelp;
    else if (version)
        result.action = CommandLineAction::showVersion;
    return result;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parseCommandLine(arguments);
}

const char* usageText() {
    return "lumevra [--data DIR] [--model FILE] [--slide FILE] [--windowed | --fullscreen] "
           "[--fixed-function] [--help] [--version]";
}

std::string helpText() {
    return std::string("Usage: ") + usageText() +
           "\n"
           "A real-time demonstration of projective texture mapping.\n"
           "\n"
           "  --data DIR     read the data files, init.txt included, from DIR instead of the\n"
           "                 program's own data folder\n"
           "  --model FILE   add a 3DS, DXF or OBJ model after \"none\" and show it at start\n"
           "  --slide FILE   project this BMP, JPEG or PNG image instead of stained.bmp\n"
           "  --windowed     start in a window, without the fullscreen question\n"
           "  --fullscreen   start fullscreen, without the fullscreen question\n"
           "  --fixed-function  draw with the fixed-function OpenGL 1.1 pipeline even where\n"
           "                 GLSL 1.20 shaders could draw (G switches at run time)\n"
           "  --help         print this help and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "A model or image file dropped onto the window is loaded as --model or --slide.\n";
}

std::string versionText() {
    return std::string("Lumevra ") + LUMEVRA_VERSION + "\n";
}
