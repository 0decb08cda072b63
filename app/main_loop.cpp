// Start-up, the main loop and the teardown.
#include "app/main_loop.h"

#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "app/settings_file.h"
#include "app/window_procedure.h"
#include "core/input_state.h"
#include "core/settings.h"
#include "core/virtual_keys.h"
#include "platform/platform.h"

namespace {

constexpr const char* windowTitle = "Lumevra";

// No gives a window; any other answer leaves the mode the settings chose.
void askFullscreenQuestion() {
    const char* text =
        settings.english ? "Would You Like To Run In Fullscreen Mode?" : "Cela obrazovka?";
    const char* caption =
        settings.english ? "Start FullScreen?" : "Nastavenie obrazovky (pocas behu pomocou F1)";
    MessageAnswer answer = platform().messageBox(text, caption, MessageIcon::question,
                                                 MessageButtons::yesNo, MessageOwner::none);
    if (answer == MessageAnswer::no) settings.fullscreen = false;
}

bool createWindowIn(bool fullscreen) {
    return createGlWindow(windowTitle, settings.width, settings.height, settings.colorBits,
                          fullscreen);
}

// Takes the next message without waiting: a posted quit message comes first, then the
// platform's pending events in their order.
enum class Peek { quit, event, empty };

Peek peekMessage(PlatformEvent& event, int& exitCode) {
    if (takeQuitMessage(exitCode)) return Peek::quit;
    return platform().pollEvent(event) ? Peek::event : Peek::empty;
}

// Runs passes until the quit message or Esc. False when an F1 rebuild failed: the old window
// is gone, the new one was undone and its failure shown, so nothing is left to tear down.
bool runLoop(int& exitCode) {
    bool quitRequested = false;
    for (;;) {
        PlatformEvent event;
        Peek peek = peekMessage(event, exitCode);
        if (peek == Peek::quit) return true;
        if (peek == Peek::event) {
            windowProcedure(event);
            continue;
        }

        // All pending events are handled: one frame, presented unless Esc is down.
        if (glWindow.active) runSceneFrame();
        if (inputState.down(VK_ESCAPE)) {
            quitRequested = true;
        } else {
            platform().swapBuffers();
        }
        if (inputState.down(VK_F1)) {
            inputState.clear(VK_F1);
            destroyScene();
            destroyGlWindow();
            if (!createWindowIn(!glWindow.fullscreen)) return false;
        }
        if (quitRequested) {
            // Esc ends the process with the same code as a close request.
            exitCode = 0;
            return true;
        }
    }
}

}  // namespace

int runProgram(std::optional<bool> fullscreen) {
    bool ask = readSettings();
    if (fullscreen) {
        settings.fullscreen = *fullscreen;
    } else if (ask) {
        askFullscreenQuestion();
    }
    // A failed creation has shown its message and undone its work.
    if (!createWindowIn(settings.fullscreen)) return 0;

    int exitCode = 0;
    if (!runLoop(exitCode)) return 0;

    destroyScene();
    destroyGlWindow();
    return exitCode;
}
