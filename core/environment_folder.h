// Folders the user's environment names: HOME and the XDG base and user directories.
#pragma once

#include <string>

// The folder the environment variable `name` holds; empty when it is unset, empty or relative,
// which the XDG rules treat alike (a relative path is to be ignored).
std::string environmentFolder(const char* name);
