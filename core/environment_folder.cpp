/*
 * Copies the variable's value out; an empty one fails the slash test.
 */
#include "core/environment_folder.h"

#include <cstdlib>

std::string environmentFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}
