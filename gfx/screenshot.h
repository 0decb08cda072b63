// Saves the frame in the back buffer at the window's current client size, top row first, as
// the next free screenNN.raw (headerless RGB) and screenNN.png in the working directory.
#pragma once

#include <string>

// Empty when both files were written whole. Otherwise neither file is left, the failure has
// gone to standard error as "lumevra: <full path>: <cause>", and "<full path>: <cause>" is
// given back for the screen.
std::string saveScreenshot();
