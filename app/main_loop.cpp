// Start-up, the main loop and the teardown.
#include "app/main_loop.h"

#include <csignal>
#include <cstdio>

#include "app/dropped_file.h"
#include "app/gl_window.h"
#include "app/load_answering.h"
#include "app/scene_hosting.h"
#include "app/settings_file.h"
#include "app/window_procedure.h"
#include "core/input_state.h"
#include "core/load_progress.h"
#include "core/settings.h"
#include "core/virtual_keys.h"
#include "platform/platform.h"
#include "platform/process_signals.h"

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
    // A termination signal ends the loop as a close request does, with the signal's status.
    if (terminationSignal() != 0) {
        exitCode = terminationStatus();
        return Peek::quit;
    }
    if (takeQuitMessage(exitCode)) return Peek::quit;
    return platform().pollEvent(event) ? Peek::event : Peek::empty;
}

// The first presented frame of each window is announced on standard output, so that a driver
// (the end-to-end tests, a script) knows the window is drawn and taking keys instead of
// guessing with sleeps. A line on standard output was chosen over a property on the window:
// it needs no new platform operation, works the same on every video driver SDL runs on and
// under the test platform, and a reader waits for it with nothing but the program's output.
void announceFirstFrame() {
    std::fputs("lumevra: first frame presented\n", stdout);
    std::fflush(stdout);
}

// Runs passes until the quit message or Esc. False when an F1 rebuild failed: the old window
// is gone, the new one was undone and its failure shown, so nothing is left to tear down.
bool runLoop(int& exitCode) {
    bool quitRequested = false;
    bool presented = false;  // in the current window
    for (;;) {
        PlatformEvent event;
        Peek peek = peekMessage(event, exitCode);
        if (peek == Peek::quit) return true;
        if (peek == Peek::event) {
            windowProcedure(event);
            continue;
        }

        // All pending events are handled: the files dropped meanwhile, then one frame,
        // presented unless Esc is down.
        openDroppedFiles();
        bool drawn = glWindow.active;
        if (drawn) runSceneFrame();
        if (inputState.down(VK_ESCAPE)) {
            quitRequested = true;
        } else {
            platform().swapBuffers();
            if (drawn && !presented) announceFirstFrame();
            presented = presented || drawn;
        }
        bool rebuild = inputState.down(VK_F1);
        if (rebuild) inputState.clear(VK_F1);
        // Every reader of this pass has seen the keys tapped during its wait; keys tapped from
        // here on, also while a rebuilt window's scene loads, belong to the next frame.
        inputState.endFrame();
        if (rebuild) {
            destroyScene();
            destroyGlWindow();
            if (!createWindowIn(!glWindow.fullscreen)) return false;
            presented = false;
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
    // Output to a reader that went away fails quietly instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    setLoadProgressHandler(answerDuringLoad);
    // A start that fails, at the first window or at an F1 rebuild, ends with this status; the
    // failure has shown its message (and its line on standard error) and undone its work.
    constexpr int failedStart = 1;
    bool ask = readSettings();
    if (fullscreen) {
        settings.fullscreen = *fullscreen;
    } else if (ask) {
        askFullscreenQuestion();
    }
    if (!createWindowIn(settings.fullscreen)) return failedStart;

    int exitCode = 0;
    if (!runLoop(exitCode)) return failedStart;

    destroyScene();
    destroyGlWindow();
    return exitCode;
}
