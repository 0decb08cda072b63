// Reading the start-up settings from the settings file into the process-wide `settings`.
#pragma once

#include <cstdio>

// Reads the next line of `file` (as fgets with `capacity` does) and splits it into key and
// value; each buffer holds `capacity` bytes. False at the end of the file.
bool readSettingsLine(std::FILE* file, char* line, char* key, char* value, int capacity);

// Reads every line of an open settings file into `settings` and replaces zero sizes by the
// defaults; true when the fullscreen question is to be asked.
bool readSettingsFrom(std::FILE* file);

// Reads the settings file (init.txt in the data folder, or the user's own); true when the
// fullscreen question is to be asked, which includes a missing or unreadable file.
bool readSettings();
