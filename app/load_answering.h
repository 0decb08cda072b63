// Keeps the program answering while the scene loads: the handler the shell gives the readers'
// progress hook takes the pending events, and a close request (the close box, or SIGTERM,
// which the platform turns into one) ends the process at once instead of after the load.
#pragma once

// The progress hook's handler; installed once by the entry point before the first window.
void answerDuringLoad();
