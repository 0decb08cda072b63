// The platform seam: everything the program needs of the operating system, in its own terms.
// The shell creates the window step by step (each step can fail and be undone on its own),
// pumps messages, shows message boxes, holds the cursor and reads the clocks through it.
// Two implementations exist: SDL2 for the real program and an offscreen one for the tests.
#pragma once

#include <cstdint>
#include <string>

enum class MessageIcon { none, exclamation, error, information, question };
enum class MessageButtons { ok, yesNo };
enum class MessageAnswer { ok, yes, no };
enum class MessageOwner { none, mainWindow };

// Outcome of a fullscreen display-mode switch; each failure has its own message.
enum class DisplayChange { successful, restart, badFlags, badMode, failed, otherFailure };

enum class EventKind {
    keyDown,  // key: virtual-key code; sent again by keyboard auto-repeat
    keyUp,
    systemKeyDown,  // Alt, F10 and Alt combinations: for the default handler, not the key table
    systemKeyUp,
    buttonDown,  // key: VK_LBUTTON or VK_RBUTTON
    buttonUp,
    size,      // width, height: the new client size
    activate,  // minimized: the window was minimised (true) or is shown again (false)
    focus,     // focused: the window gained (true) or lost (false) the input focus
    close,     // the user asked to close the window
    fileDrop,  // path: a file the user dropped onto the window
};

struct PlatformEvent {
    EventKind kind = EventKind::close;
    int key = 0;
    int width = 0;
    int height = 0;
    bool minimized = false;
    bool focused = false;
    std::string path = {};
};

// The pixel format the window's GL context is asked for.
struct PixelFormatRequest {
    int colorBits = 16;
    int depthBits = 16;
    bool doubleBuffer = true;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Window creation and teardown, one operation per step. The pixel format is handed to
    // createWindow because the GL visual of a window is fixed when the window is made.
    virtual bool registerWindowClass() = 0;
    virtual bool unregisterWindowClass() = 0;
    virtual DisplayChange switchDisplayMode(int width, int height, int colorBits) = 0;
    virtual void restoreDisplayMode() = 0;
    // width x height is the client area; fullscreen windows cover the switched display.
    virtual bool createWindow(const char* title, int width, int height, bool fullscreen,
                              const PixelFormatRequest& format) = 0;
    virtual bool destroyWindow() = 0;
    virtual bool acquireDeviceContext() = 0;
    virtual bool releaseDeviceContext() = 0;
    virtual int choosePixelFormat(const PixelFormatRequest& format) = 0;  // 0: none matches
    virtual bool setPixelFormat(int format) = 0;
    virtual bool createRenderContext() = 0;
    virtual bool makeContextCurrent() = 0;
    virtual bool releaseContext() = 0;  // makes no context current
    virtual bool deleteRenderContext() = 0;
    virtual void showWindow() = 0;  // show it, bring it to the front, give it the focus
    virtual void clientSize(int& width, int& height) = 0;
    virtual bool isFullscreen() = 0;  // the window covers a switched display
    virtual void swapBuffers() = 0;
    // 1: each present waits for the display's refresh; 0: presents at once. False when the
    // driver does not let the interval be set.
    virtual bool setSwapInterval(int interval) = 0;
    // The current context's entry point of the GL function `name`, or null. Having one does
    // not say the context offers the function: its version and extensions tell that.
    virtual void* glProcedure(const char* name) = 0;
    // Why the last window, context or video step failed, in the platform's own words (with no
    // display: which one was tried); empty when there is nothing to add.
    virtual std::string lastError() = 0;

    // Takes the next pending event without waiting; false when none is pending.
    virtual bool pollEvent(PlatformEvent& event) = 0;

    virtual MessageAnswer messageBox(const char* text, const char* caption, MessageIcon icon,
                                     MessageButtons buttons, MessageOwner owner) = 0;

    // Cursor visibility and position, in screen coordinates.
    virtual void showCursor(bool visible) = 0;
    virtual void cursorPosition(int& x, int& y) = 0;
    virtual void setCursorPosition(int x, int y) = 0;
    // The middle of the window's client area, in screen coordinates.
    virtual void windowCentre(int& x, int& y) = 0;

    // Clocks: a high-resolution counter (false when there is none) and a millisecond clock
    // that wraps after about 49.7 days.
    virtual bool counterFrequency(std::int64_t& ticksPerSecond) = 0;
    virtual std::int64_t counter() = 0;
    virtual std::uint32_t milliseconds() = 0;
};

// The platform in use; set once by the entry point (or by a test) before anything else runs.
Platform& platform();
void setPlatform(Platform* implementation);

// A message box with an OK button: the common case of every failure report. The text also
// goes to standard error as one line, "lumevra: <caption>: <text>", followed by " (<detail>)"
// when the caller knows more than the box says (the full path and the reason, say), so that a
// failure is not lost where box titles are not shown or no box can be seen at all.
void showMessage(const char* text, const char* caption, MessageIcon icon = MessageIcon::none,
                 MessageOwner owner = MessageOwner::none, const std::string& detail = {});
// A failure that has no box of its own: only the line "lumevra: <subject>: <cause>" on
// standard error.
void reportFailure(const char* subject, const std::string& cause);

// While one lives, the boxes of showMessage are held back (their lines still go to standard
// error at once) and shown when it ends: one held box as it was, several as one box under
// `caption`, `heading` first, then each held message as its line gives it (caption, text and
// detail), the first ten of them. So failures that come together are answered once.
class GatheredMessages {
  public:
    GatheredMessages(const char* caption, const char* heading);
    ~GatheredMessages();
    GatheredMessages(const GatheredMessages&) = delete;
    GatheredMessages& operator=(const GatheredMessages&) = delete;

  private:
    bool outermost = false;
};
