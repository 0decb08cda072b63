// The program's entry: the SDL platform under the shell, then the shell's own life.
#include "app/main_loop.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"

int main() {
    SdlPlatform sdl;
    setPlatform(&sdl);
    return runProgram();
}
