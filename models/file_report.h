// What the model loaders tell about a file that did not read as it should: the full path and
// the cause, for the detail of a message box and for notes that only go to standard error.
#pragma once

#include <string>

// "<full path>: <reason>", the path made absolute against the working directory, so that a
// user who sees only standard error learns which file was meant.
std::string fileDetail(const char* path, const std::string& reason);

// One line on standard error, "lumevra: <full path>: <reason>", for a file that loaded only in
// part without a message box (a 3DS file that ends early, an OBJ with a missing material
// library).
void reportFileNote(const char* path, const std::string& reason);
