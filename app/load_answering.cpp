// The handler of the load-progress hook: events taken during a long load, and the close request
// answered by tearing the window down and ending the process.
#include "app/load_answering.h"

#include <cstdint>
#include <cstdlib>

#include "app/gl_window.h"
#include "app/window_procedure.h"
#include "core/virtual_keys.h"
#include "gfx/load_progress_bar.h"
#include "platform/platform.h"
#include "platform/process_signals.h"

namespace {

// Readers report every few thousand elements; taking events at most this often keeps the
// cost out of the load while a close request is still answered well within a second.
constexpr std::uint32_t pumpIntervalMs = 50;

// A load that lasts longer than this shows its progress bar in the window.
constexpr std::uint32_t quietLoadMs = 1000;

bool pumpedOnce = false;
std::uint32_t lastPumpMs = 0;
std::uint32_t loadStartMs = 0;

bool pumpIsDue() {
    std::uint32_t now = platform().milliseconds();
    // Unsigned subtraction stays right across the clock's wrap.
    if (pumpedOnce && now - lastPumpMs < pumpIntervalMs) return false;
    pumpedOnce = true;
    lastPumpMs = now;
    return true;
}

// The scene being built is left unfinished: the context it filled goes with the teardown, and
// the process ends as a close request in the main loop ends it, with the quit message's code.
[[noreturn]] void endDuringLoad(int exitCode) {
    destroyGlWindow();
    std::exit(exitCode);
}

// The bar goes into the window's back buffer and is presented at once; the next frame, once
// the load is done, draws over it.
void showProgress() {
    std::uint32_t elapsed = platform().milliseconds() - loadStartMs;
    if (!glWindow.active || elapsed < quietLoadMs) return;
    int width = 0;
    int height = 0;
    platform().clientSize(width, height);
    drawLoadProgressBar(width, height, elapsed);
    platform().swapBuffers();
}

}  // namespace

void answerDuringLoad() {
    if (terminationSignal() != 0) endDuringLoad(terminationStatus());
    if (!pumpIsDue()) return;
    // Keys, buttons, activation and size go where they go between frames, so that a key
    // released during the load is not left down in the table; a drop is noted for the loop.
    // Esc pressed during the load ends it as it ends the demo, with status 0; an Esc held since
    // before the load (down with F1 in one pass, say) is left to the loop once the load is done.
    bool escapePressed = false;
    PlatformEvent event;
    while (platform().pollEvent(event)) {
        escapePressed =
            escapePressed || (event.kind == EventKind::keyDown && event.key == VK_ESCAPE);
        windowProcedure(event);
    }
    int exitCode = 0;
    if (takeQuitMessage(exitCode)) endDuringLoad(exitCode);
    if (escapePressed) endDuringLoad(0);
    showProgress();
}

void startLoadClock() {
    loadStartMs = platform().milliseconds();
}
