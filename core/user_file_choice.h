// The record of the user's chosen files, named on the command line or dropped onto the window: a
// model shown as the entry after "none", and the projected image. They outlive the scene, which
// loads them again whenever it is rebuilt. Empty means none.
#pragma once

#include <string>

struct UserFiles {
    std::string model;
    std::string slide;
};

extern UserFiles userFiles;
