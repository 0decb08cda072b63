// The folder every data file is read from ("data" under the working directory unless the entry
// point chooses another), and the settings file read at start. Loaders build their paths with
// dataPath, never with a literal.
#pragma once

#include <string>

// An empty folder stands for the working directory itself. A trailing '/' is dropped.
void setDataFolder(const std::string& folder);
const std::string& dataFolder();

// The path of a file in the data folder: dataPath("init.txt") is "data/init.txt" by default.
std::string dataPath(const std::string& name);

// The settings file: init.txt in the data folder until the entry point names another (the
// user's own); an empty path goes back to the data folder's.
void setSettingsFile(const std::string& path);
std::string settingsFile();
