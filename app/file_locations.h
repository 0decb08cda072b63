// Where the program finds its data folder and its settings file when the command line does not
// say: from where its executable stands, as installed programs do, and in the user's own
// configuration folder (the XDG base directories).
#pragma once

#include <string>

// The data folder for an executable at `executable` (an absolute path), the first that is a
// folder of these:
//  1. in a build folder, the source tree's data/ that the build's marker file beside the
//     executable names (build/lumevra finds ../data);
//  2. installed, share/lumevra/data of the executable's prefix (P/bin/lumevra finds
//     P/share/lumevra/data), wherever the prefix has been moved;
//  3. otherwise "data" under the working directory, whether it exists or not, so that the
//     loaders' messages name the file they looked for.
std::string findDataFolder(const std::string& executable);

// $XDG_CONFIG_HOME/lumevra/init.txt, or ~/.config/lumevra/init.txt when that variable is
// unset, empty or relative; empty when HOME names no absolute folder either.
std::string userSettingsFile();

// The settings file to read: the user's own when it exists, unless the data folder was named on
// the command line; otherwise init.txt of the data folder.
std::string chooseSettingsFile(bool dataFolderGiven);
