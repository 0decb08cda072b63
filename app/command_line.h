// The command line: its options read into one record, with the help, version and usage texts.
// Reading is pure (no output, no process state), so every argument vector can be tested; the
// entry point prints what the record asks for and applies the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class CommandLineAction {
    run,          // start the demo with the options below
    showHelp,     // print helpText() to standard output, exit 0
    showVersion,  // print versionText() to standard output, exit 0
    fail,         // print `error` to standard error, exit with `exitCode`
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::run;
    std::optional<std::string> dataFolder;  // --data DIR
    std::string modelFile;                  // --model FILE; empty when not given
    std::string slideFile;                  // --slide FILE; empty when not given
    std::optional<bool> fullscreen;         // --fullscreen (true) or --windowed (false)
    bool fixedFunction = false;             // --fixed-function: no shaders, even where offered
    std::string error;                      // one line, naming the argument and the usage
    int exitCode = 0;
};

// `arguments` are the words after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
CommandLine parseCommandLine(int argc, const char* const* argv);

const char* usageText();    // the one-line synopsis
std::string helpText();     // the synopsis and one line per option
std::string versionText();  // the project's name and version
