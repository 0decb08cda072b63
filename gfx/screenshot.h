// Saves the frame in the back buffer at the window's current client size, top row first, as
// the next free screenNN.raw (headerless RGB) and screenNN.png in the working directory (or
// where screenshotFolder says), and names both on standard error.
#pragma once

#include <string>

// Empty when both files were written whole. Otherwise neither file is left, the failure has
// gone to standard error as "lumevra: <full path>: <cause>", and "<full path>: <cause>" is
// given back for the screen; when every number is taken, nothing is written over and the
// path is the folder's. A termination signal abandons the files being written.
std::string saveScreenshot();

// Where screenshots go: the working directory (empty) when the program may write there, else
// the user's pictures folder, else the home folder; a non-empty folder ends in '/'.
std::string screenshotFolder();
