// Keeps the program answering while the scene loads: the handler the shell gives the readers'
// progress hook takes the pending events, and a close request (the close box, or SIGTERM,
// which the platform turns into one) ends the process at once instead of after the load.
#pragma once

// The progress hook's handler; installed once by the entry point before the first window. Esc
// pressed during the load ends the load and the process with status 0, as it ends the demo; a
// load that has lasted a second shows a progress bar in the window. A file dropped meanwhile
// is noted and opened once the load is done.
void answerDuringLoad();
// Marks the start of a load (the scene's, a dropped file's), from which its time is counted.
void startLoadClock();
