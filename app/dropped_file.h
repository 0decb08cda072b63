// Files dropped onto the window: a model becomes the entry after "none" and is shown, an image
// becomes the projected slide, as --model and --slide would make them. A drop is only taken
// note of when it comes; the files are opened between frames, never inside another load.
#pragma once

#include <string>

// Keeps the file for the next openDroppedFiles, after those dropped before it.
void noteDroppedFile(const std::string& path);

// Opens every file noted since the last call, in the order they were dropped. A file that
// cannot be loaded has its line on standard error and the demo goes on with what it had; the
// boxes of all of them come as one, after the last.
void openDroppedFiles();
