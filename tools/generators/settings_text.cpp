// The start-up settings with a comment for every key. The reader drops spaces and treats
// everything from a slash on as a comment, so each comment is a line of its own that starts
// with one; every line stays well under the reader's 99 characters.
#include "tools/generators/settings_text.h"

std::string makeSettingsText() {
    return "/ Lumevra start-up settings, read once when the program starts.\n"
           "/ Each line holds key = value; spaces are ignored, and a slash starts a comment.\n"
           "\n"
           "/ width: the window's width in pixels, or the screen's in fullscreen (0 means 800).\n"
           "width = 800\n"
           "/ height: the window's height in pixels, or the screen's in fullscreen (0 means 600).\n"
           "height = 600\n"
           "/ colorbit: bits per pixel of the fullscreen display mode and of the GL pixel format.\n"
           "colorbit = 16\n"
           "/ fullscreen: y starts fullscreen, n starts in a window, m asks at every start.\n"
           "fullscreen = n\n"
           "/ language: 0 English, 1 Slovak, for the start-up question and the help (Ctrl+L).\n"
           "language = 0\n"
           "/ vsync: 1 shows each frame with the display's refresh, 0 draws as fast as it can.\n"
           "vsync = 1\n";
}
