// The test platform: scripted message-box answers with a record of every box, settable clocks
// and cursor, scripted failures of each window-creation step and of the display-mode switch,
// a record of every platform call, and an OSMesa offscreen buffer as the window's GL context,
// so that whole frames run without a display and their pixels can be read back.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/rgb.h"

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
    MessageOwner owner = MessageOwner::none;
};

class TestPlatform : public Platform {
  public:
    TestPlatform();  // installs itself with setPlatform
    ~TestPlatform() override;

    // Every call made, in order, as a short name: "registerWindowClass", "createWindow",
    // "acquireDeviceContext", ..., "showCursor 0", "restoreDisplayMode".
    std::vector<std::string> calls;
    // Names of operations (as recorded in `calls`) that fail when called.
    std::set<std::string> failing;
    DisplayChange displayChangeResult = DisplayChange::successful;

    // Every message box shown, in order; answers are taken from the front of `answers`,
    // and an empty queue answers OK, or Yes on a Yes/No box.
    std::vector<MessageBoxRecord> boxes;
    std::deque<MessageAnswer> answers;

    // Events handed out by pollEvent, front first.
    std::deque<PlatformEvent> events;
    // Called at every swapBuffers, after it was counted; tests push the next frame's input here.
    std::function<void()> onSwap;
    int swapCount = 0;

    bool hasCounter = true;
    std::int64_t frequency = 1000000;
    std::int64_t counterValue = 0;
    std::uint32_t millisecondValue = 0;

    int cursorX = 0;
    int cursorY = 0;
    int cursorVisibility = 0;  // +1 per show, -1 per hide
    int cursorWarps = 0;       // calls of setCursorPosition

    // What lastError answers: the reason a scripted failure gives.
    std::string errorText;
    int swapInterval = -1;  // as last set; -1 while never set

    // The window as the shell left it.
    bool windowExists = false;
    bool fullscreenWindow = false;
    std::string windowTitle;
    PixelFormatRequest requestedFormat;
    int clientWidth = 0;
    int clientHeight = 0;
    int windowX = 0;  // the client area's top left corner on the screen
    int windowY = 0;
    // When set, a created window's client area gets this size instead of the asked one
    // (a screen too small for the window).
    int forcedClientWidth = 0;
    int forcedClientHeight = 0;
    int contextsCreated = 0;
    int contextsDeleted = 0;
    bool contextCurrent = false;

    // Makes an offscreen context of the given size current without the shell: for tests of
    // drawing code that need GL and nothing else.
    void makeOffscreenContext(int width, int height);
    // Changes the client size: the buffer follows and a size event is queued.
    void resizeClient(int width, int height);
    // Queues the window's gain (true) or loss (false) of the input focus.
    void changeFocus(bool focused);
    // Queues the drop of a file onto the window, as the user's drag and drop gives it.
    void dropFile(const std::string& path);
    // The colour of one pixel of the drawing buffer, origin at the bottom left.
    Rgb pixel(int x, int y) const;
    // Number of boxes whose text equals `text`.
    int boxCount(const std::string& text) const;

    bool registerWindowClass() override;
    bool unregisterWindowClass() override;
    DisplayChange switchDisplayMode(int width, int height, int colorBits) override;
    void restoreDisplayMode() override;
    bool createWindow(const char* title, int width, int height, bool fullscreen,
                      const PixelFormatRequest& format) override;
    bool destroyWindow() override;
    bool acquireDeviceContext() override;
    bool releaseDeviceContext() override;
    int choosePixelFormat(const PixelFormatRequest& format) override;
    bool setPixelFormat(int format) override;
    bool createRenderContext() override;
    bool makeContextCurrent() override;
    bool releaseContext() override;
    bool deleteRenderContext() override;
    void showWindow() override;
    void clientSize(int& width, int& height) override;
    bool isFullscreen() override;
    void swapBuffers() override;
    bool setSwapInterval(int interval) override;
    void* glProcedure(const char* name) override;
    std::string lastError() override;
    bool pollEvent(PlatformEvent& event) override;
    MessageAnswer messageBox(const char* text, const char* caption, MessageIcon icon,
                             MessageButtons buttons, MessageOwner owner) override;
    void showCursor(bool visible) override;
    void cursorPosition(int& x, int& y) override;
    void setCursorPosition(int x, int y) override;
    void windowCentre(int& x, int& y) override;
    bool counterFrequency(std::int64_t& ticksPerSecond) override;
    std::int64_t counter() override;
    std::uint32_t milliseconds() override;

  private:
    bool step(const std::string& name);  // records the call; false when scripted to fail
    void bindBuffer();

    void* context = nullptr;  // OSMesaContext
    std::vector<std::uint8_t> buffer;
};
