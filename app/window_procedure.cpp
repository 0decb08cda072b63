// The window procedure and the posted quit message.
#include "app/window_procedure.h"

#include "app/dropped_file.h"
#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "core/input_focus.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"

namespace {

bool quitPosted = false;
int quitCode = 0;

void setKey(int key, bool down) {
    if (key < 0 || key >= static_cast<int>(inputState.keys.size())) return;
    if (down) {
        inputState.press(key);
    } else {
        inputState.release(key);
    }
}

// The pointer is the camera's only while the window has the focus and is shown; each time it
// comes back, the camera is told to re-centre it before measuring motion again.
void changeInputFocus(bool focused, bool minimized) {
    bool held = inputFocus.pointerHeld();
    inputFocus.focused = focused;
    inputFocus.minimized = minimized;
    if (!held && inputFocus.pointerHeld()) ++inputFocus.returns;
}

// Only the two buttons the table has entries for.
void setButton(int button, bool down) {
    if (button == VK_LBUTTON || button == VK_RBUTTON) setKey(button, down);
}

}  // namespace

void windowProcedure(const PlatformEvent& event) {
    switch (event.kind) {
        case EventKind::keyDown:
            setKey(event.key, true);
            break;
        case EventKind::keyUp:
            setKey(event.key, false);
            break;
        case EventKind::buttonDown:
            setButton(event.key, true);
            break;
        case EventKind::buttonUp:
            setButton(event.key, false);
            break;
        case EventKind::size:
            passSizeChange(event.width, event.height);
            break;
        case EventKind::activate:
            // Losing the focus without being minimised keeps the frames running.
            glWindow.active = !event.minimized;
            changeInputFocus(inputFocus.focused, event.minimized);
            break;
        case EventKind::focus:
            changeInputFocus(event.focused, inputFocus.minimized);
            break;
        case EventKind::close:
            // The window is not destroyed here: the loop's teardown does that.
            postQuitMessage(0);
            break;
        case EventKind::fileDrop:
            // Opened between frames by the loop, also when the drop came during a load.
            noteDroppedFile(event.path);
            break;
        case EventKind::systemKeyDown:
        case EventKind::systemKeyUp:
            // Alt, F10 and Alt combinations belong to the system, not to the key table.
            break;
    }
}

void postQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

bool takeQuitMessage(int& exitCode) {
    if (!quitPosted) return false;
    quitPosted = false;
    exitCode = quitCode;
    return true;
}
