// What the program asks the operating system about places: where its own executable stands
// and whether it may create files in a folder. Linux answers here; another system is another
// implementation of these two functions.
#pragma once

#include <string>

// The absolute path of the running executable with every link resolved, so that a program
// started through a link still finds what lies beside its real file; empty when the system
// cannot tell.
std::string executablePath();

// Whether the process may create files in `directory`: it is a folder that has not been
// removed, and this user may write and search it.
bool directoryWritable(const std::string& directory);
