// What the model loaders tell about a file that did not read as it should: the full path and
// the cause, for the detail of a message box and for notes that only go to standard error.
#pragma once

#include <string>

// "<full path>: <reason>", the path made absolute against the working directory, so that a
// user who sees only standard error learns which file was meant.
std::string fileDetail(const char* path, const std::string& reason);

// The loaders' message box: no owner, OK, no icon, caption "Error", the text made by formatting
// the path into `format` in a 256-character buffer (a longer text is cut); its line on standard
// error adds the full path and the reason.
void showFileMessage(const char* format, const char* path, const std::string& reason);

// One line on standard error, "lumevra: <full path>: <reason>", for a file that loaded only in
// part without a message box (a 3DS file that ends early, an OBJ with a missing material
// library).
void reportFileNote(const char* path, const std::string& reason);
