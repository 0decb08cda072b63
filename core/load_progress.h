// Long loads call reportLoadProgress now and then (every few thousand elements read), so that
// the shell can keep the program answering a close request or a termination signal while a
// big file is read. The shell installs the handler; until it does, the call does nothing.
#pragma once

using LoadProgressHandler = void (*)();

void setLoadProgressHandler(LoadProgressHandler handler);
void reportLoadProgress();
