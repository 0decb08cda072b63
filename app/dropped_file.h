// A file dropped onto the window: a model becomes the entry after "none" and is shown, an
// image becomes the projected slide, as --model and --slide would make them.
#pragma once

#include <string>

// A file that cannot be loaded shows its message and the demo goes on with what it had.
void openDroppedFile(const std::string& path);
