// The SDL platform on a private X server (run_under_xvfb.sh starts one, 1024x768x24): window
// and GL context, display modes, keys and buttons as the X server delivers them, focus loss,
// message boxes answered by key, the cursor, close requests and the clocks. Input comes from
// xdotool (and close_window), window facts from xwininfo and xprop.
#include "platform/sdl_platform.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/virtual_keys.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* testTitle = "SdlPlatformTest";

// Output of a shell command run with a time limit.
std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

// The id of the first window with exactly this title, or "" when there is none.
std::string windowId(const std::string& title) {
    std::string tree = run("xwininfo -root -tree");
    std::string quoted = " \"" + title + "\": ";
    size_t at = tree.find(quoted);
    if (at == std::string::npos) return "";
    size_t lineStart = tree.rfind('\n', at) + 1;
    size_t idStart = tree.find("0x", lineStart);
    return tree.substr(idStart, tree.find(' ', idStart) - idStart);
}

std::string windowInfo(const std::string& id, const std::string& field) {
    return run("xwininfo -id " + id + " | sed -n 's/^ *" + field + ": *//p'");
}

// Answers the message box with this caption by sending it a key until the box is gone. The
// main thread is held inside the box meanwhile, and SDL shows the box in a child forked
// without exec, which inherits every descriptor the test process holds at that moment. So the
// answering runs in a process of its own, started before the box: the test process holds no
// pipe an answering step could be waiting on, and no box can keep one open.
class BoxAnswerer {
  public:
    BoxAnswerer(const std::string& caption, const std::string& key) {
        char pattern[] = "/tmp/box_answerer_XXXXXX";
        int file = mkstemp(pattern);
        if (file >= 0) close(file);
        transientFile = pattern;
        // The window id is the first field of the line that names the caption exactly; the
        // box's WM_TRANSIENT_FOR is written once, when the box is first seen.
        static const char* const script = R"(caption=$1 key=$2 out=$3
while :; do
    id=$(timeout 10 xwininfo -root -tree 2>/dev/null |
        awk -v name=" \"$caption\": " 'index($0, name) { print $1; exit }')
    if [ -n "$id" ]; then
        [ -s "$out" ] || timeout 10 xprop -id "$id" WM_TRANSIENT_FOR >"$out" 2>/dev/null
        timeout 10 xdotool key --window "$id" "$key" 2>/dev/null
    fi
    sleep 0.2
done)";
        const char* arguments[] = {
            "bash", "-c", script, "answerer", caption.c_str(), key.c_str(), transientFile.c_str(),
            nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A group of its own, so that the answerer and whatever step it is in end together.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&pid, "bash", nullptr, &attributes, const_cast<char**>(arguments),
                         environ) != 0) {
            pid = -1;
        }
        posix_spawnattr_destroy(&attributes);
        // A box nobody answers would hold the main thread for ever: end the test clearly.
        std::signal(SIGALRM, [](int) {
            const char message[] = "FAIL: a message box was not answered within 60 s\n";
            [[maybe_unused]] ssize_t written = write(2, message, sizeof message - 1);
            _exit(1);
        });
        alarm(60);
    }
    ~BoxAnswerer() {
        stop();
        std::remove(transientFile.c_str());
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // The box's WM_TRANSIENT_FOR as xprop printed it; asked once the box has returned.
    std::string transientFor() {
        stop();
        std::string line;
        std::ifstream file(transientFile);
        std::getline(file, line);
        return line;
    }

  private:
    void stop() {
        alarm(0);
        if (pid <= 0) return;
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;
    std::string transientFile;
};

class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { setPlatform(&sdl); }
    void TearDown() override {
        if (windowOpen) closeWindow();
        setPlatform(nullptr);
    }

    // The creation steps in the shell's order, ending with a shown window whose X id is known.
    void openWindow(int width = 320, int height = 240, bool fullscreen = false,
                    PixelFormatRequest format = {}) {
        ASSERT_TRUE(sdl.registerWindowClass());
        ASSERT_TRUE(sdl.createWindow(testTitle, width, height, fullscreen, format));
        windowOpen = true;
        ASSERT_TRUE(sdl.acquireDeviceContext());
        int index = sdl.choosePixelFormat(format);
        ASSERT_NE(index, 0);
        ASSERT_TRUE(sdl.setPixelFormat(index));
        ASSERT_TRUE(sdl.createRenderContext());
        ASSERT_TRUE(sdl.makeContextCurrent());
        sdl.showWindow();
        for (int tries = 0; tries < 50 && id.empty(); ++tries) {
            id = windowId(testTitle);
            if (id.empty()) std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(id.empty());
        eventsOfShowing = events(300ms);
    }

    void closeWindow() {
        sdl.showCursor(true);
        sdl.restoreDisplayMode();
        EXPECT_TRUE(sdl.releaseContext());
        EXPECT_TRUE(sdl.deleteRenderContext());
        EXPECT_TRUE(sdl.releaseDeviceContext());
        EXPECT_TRUE(sdl.destroyWindow());
        EXPECT_TRUE(sdl.unregisterWindowClass());
        windowOpen = false;
        id.clear();
    }

    // Every event that arrives within the given time.
    std::vector<PlatformEvent> events(std::chrono::milliseconds span) {
        std::vector<PlatformEvent> taken;
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            PlatformEvent event;
            while (sdl.pollEvent(event)) taken.push_back(event);
            std::this_thread::sleep_for(10ms);
        }
        return taken;
    }

    // The events a test waits for come when the X server and SDL get to them, which on a
    // loaded machine may take long: each wait ends when they are there, or after this bound,
    // so that one that never comes fails the test instead of hanging it.
    static constexpr std::chrono::seconds replyLimit{20};
    // How long a test goes on listening after the events it waited for, for any that should
    // not come. A late one may be missed; no event is ever required within it.
    static constexpr std::chrono::milliseconds settleTime{200};

    // Events until `done` holds for those taken (or replyLimit passes), then those of the
    // settle time after.
    template <typename Done>
    std::vector<PlatformEvent> eventsUntil(Done done) {
        std::vector<PlatformEvent> taken;
        auto limit = std::chrono::steady_clock::now() + replyLimit;
        while (!done(taken) && std::chrono::steady_clock::now() < limit) {
            PlatformEvent event;
            while (sdl.pollEvent(event)) taken.push_back(event);
            std::this_thread::sleep_for(10ms);
        }
        std::vector<PlatformEvent> more = events(settleTime);
        taken.insert(taken.end(), more.begin(), more.end());
        return taken;
    }

    // The key and button events among the given events.
    static std::vector<PlatformEvent> inputOf(const std::vector<PlatformEvent>& taken) {
        std::vector<PlatformEvent> input;
        for (const PlatformEvent& event : taken) {
            if (event.kind != EventKind::size && event.kind != EventKind::activate &&
                event.kind != EventKind::focus && event.kind != EventKind::close) {
                input.push_back(event);
            }
        }
        return input;
    }

    // The key and button events of the given time, for tests of what must not come.
    std::vector<PlatformEvent> inputEvents(std::chrono::milliseconds span = 500ms) {
        return inputOf(events(span));
    }

    // Whether the cursor reads (x, y) now: a condition for eventsUntil.
    auto cursorAt(int x, int y) {
        return [this, x, y](const std::vector<PlatformEvent>&) {
            int readX = 0;
            int readY = 0;
            sdl.cursorPosition(readX, readY);
            return readX == x && readY == y;
        };
    }
    static bool anyEvent(const std::vector<PlatformEvent>& taken) { return !taken.empty(); }

    // Key and button events until `count` of them have come, and any of the settle time after.
    std::vector<PlatformEvent> inputEventsUntil(std::size_t count) {
        return inputOf(eventsUntil([&](const std::vector<PlatformEvent>& taken) {
            return inputOf(taken).size() >= count;
        }));
    }

    SdlPlatform sdl;
    bool windowOpen = false;
    std::string id;
    std::vector<PlatformEvent> eventsOfShowing;  // what showing the window queued
};

std::string describe(const std::vector<PlatformEvent>& events) {
    static const char* const names[] = {"keyDown",    "keyUp",    "systemKeyDown", "systemKeyUp",
                                        "buttonDown", "buttonUp", "size",          "activate",
                                        "focus",      "close"};
    std::string text;
    for (const PlatformEvent& event : events) {
        text += std::string(names[static_cast<int>(event.kind)]) + " " + std::to_string(event.key) +
                "; ";
    }
    return text;
}

// A held key: it went down, and its auto-repeat may have sent it down again, but nothing else.
bool onlyKeyDowns(const std::vector<PlatformEvent>& events, int key) {
    return !events.empty() &&
           std::all_of(events.begin(), events.end(), [&](const PlatformEvent& e) {
               return e.kind == EventKind::keyDown && e.key == key;
           });
}

bool sameInput(const std::vector<PlatformEvent>& events,
               const std::vector<std::pair<EventKind, int>>& expected) {
    if (events.size() != expected.size()) return false;
    for (size_t index = 0; index < events.size(); ++index) {
        if (events[index].kind != expected[index].first) return false;
        if (events[index].key != expected[index].second) return false;
    }
    return true;
}

// ---- Window and GL context ----------------------------------------------------------------

TEST_F(SdlPlatformTest, WindowHasTheAskedClientAreaCaptionAndClassAtTheTopLeft) {
    openWindow(800, 600);

    int width = 0;
    int height = 0;
    sdl.clientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(windowInfo(id, "Width"), "800");
    EXPECT_EQ(windowInfo(id, "Height"), "600");
    EXPECT_EQ(windowInfo(id, "Absolute upper-left X"), "0");
    EXPECT_EQ(windowInfo(id, "Absolute upper-left Y"), "0");
    EXPECT_NE(run("xprop -id " + id + " WM_CLASS").find("\"OpenGL\""), std::string::npos);
}

TEST_F(SdlPlatformTest, ContextIsDoubleBufferedWithDepthAndDrawsIntoTheWindow) {
    openWindow(64, 48);

    GLboolean doubleBuffered = GL_FALSE;
    GLint depthBits = 0;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[3] = {};
    glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    sdl.swapBuffers();

    EXPECT_TRUE(doubleBuffered);
    EXPECT_GE(depthBits, 16);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(SdlPlatformTest, SwapIntervalNeedsAContext) {
    EXPECT_FALSE(sdl.setSwapInterval(1));
    openWindow(64, 48);
    // Whether the driver lets the interval be chosen is its own affair; either answer leaves
    // the window presenting.
    sdl.setSwapInterval(0);
    sdl.setSwapInterval(1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    sdl.swapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SdlPlatformTest, AnyColourDepthGivesAWindowWithAContext) {
    for (int colorBits : {16, 24, 32, 15, 8, 1, 0, -5, 17, 99, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(colorBits);
        PixelFormatRequest format;
        format.colorBits = colorBits;
        openWindow(32, 32, false, format);
        GLint red = 0;
        glGetIntegerv(GL_RED_BITS, &red);
        EXPECT_GT(red, 0);
        closeWindow();
    }
}

TEST_F(SdlPlatformTest, SizesNoWindowCanHaveFailWithoutAWindow) {
    ASSERT_TRUE(sdl.registerWindowClass());
    const std::pair<int, int> sizes[] = {{0, 0},         {0, 600},       {800, 0},
                                         {-800, 600},    {800, -1},      {INT_MIN, INT_MIN},
                                         {INT_MAX, 600}, {800, INT_MAX}, {100000, 100000}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        EXPECT_FALSE(sdl.createWindow(testTitle, width, height, false, {}));
        EXPECT_FALSE(sdl.lastError().empty());  // the reason for the line on standard error
        EXPECT_FALSE(sdl.acquireDeviceContext());
        EXPECT_EQ(sdl.choosePixelFormat({}), 0);
        EXPECT_FALSE(sdl.createRenderContext());
        EXPECT_FALSE(sdl.destroyWindow());
    }
}

TEST_F(SdlPlatformTest, OnePixelWindowIsMade) {
    openWindow(1, 1);
    int width = 0;
    int height = 0;
    sdl.clientSize(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
}

TEST_F(SdlPlatformTest, TeardownStepsReportWhatWasNotThere) {
    ASSERT_TRUE(sdl.registerWindowClass());
    EXPECT_FALSE(sdl.deleteRenderContext());
    EXPECT_FALSE(sdl.releaseDeviceContext());
    EXPECT_FALSE(sdl.destroyWindow());
    EXPECT_TRUE(sdl.unregisterWindowClass());
}

// ---- Display modes ------------------------------------------------------------------------

TEST_F(SdlPlatformTest, OnlyAModeTheDisplayOffersIsSwitchedTo) {
    EXPECT_EQ(sdl.switchDisplayMode(800, 600, 16), DisplayChange::badMode);
    EXPECT_EQ(sdl.switchDisplayMode(1023, 768, 32), DisplayChange::badMode);
    EXPECT_EQ(sdl.switchDisplayMode(0, 0, 16), DisplayChange::badMode);
    EXPECT_EQ(sdl.switchDisplayMode(-1024, -768, 16), DisplayChange::badMode);
    // The colour depth is the GL context's, not matched against the display's 24 bits.
    EXPECT_EQ(sdl.switchDisplayMode(1024, 768, 16), DisplayChange::successful);
    EXPECT_EQ(sdl.switchDisplayMode(1024, 768, 7), DisplayChange::successful);
}

TEST_F(SdlPlatformTest, FullscreenWindowCoversTheSwitchedDisplay) {
    ASSERT_EQ(sdl.switchDisplayMode(1024, 768, 16), DisplayChange::successful);
    openWindow(1024, 768, true);

    int width = 0;
    int height = 0;
    sdl.clientSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(windowInfo(id, "Width"), "1024");
    EXPECT_EQ(windowInfo(id, "Height"), "768");
}

TEST_F(SdlPlatformTest, FullscreenWindowOfASizeTheDisplayLacksIsNotMade) {
    ASSERT_TRUE(sdl.registerWindowClass());
    EXPECT_FALSE(sdl.createWindow(testTitle, 800, 600, true, {}));
    EXPECT_FALSE(sdl.destroyWindow());
}

// ---- Keys and buttons ---------------------------------------------------------------------

struct KeyCase {
    const char* xdotoolName;
    int virtualKey;
    bool system;
    int presses = 1;  // xdotool presses the left-hand modifier along with a right-hand one
};

TEST_F(SdlPlatformTest, KeysArriveByVirtualKeyCode) {
    const KeyCase cases[] = {
        {"a", 'A', false},
        {"z", 'Z', false},
        {"0", '0', false},
        {"7", '7', false},
        {"F1", VK_F1, false},
        {"F5", 116, false},
        {"F12", VK_F12, false},
        {"Left", VK_LEFT, false},
        {"Up", VK_UP, false},
        {"Right", VK_RIGHT, false},
        {"Down", VK_DOWN, false},
        {"Home", VK_HOME, false},
        {"End", VK_END, false},
        {"Insert", VK_INSERT, false},
        {"Delete", VK_DELETE, false},
        {"Prior", VK_PRIOR, false},
        {"Next", VK_NEXT, false},
        {"KP_Add", VK_ADD, false},
        {"KP_Subtract", VK_SUBTRACT, false},
        {"equal", VK_OEM_PLUS, false},
        {"minus", VK_OEM_MINUS, false},
        {"bracketleft", VK_OEM_4, false},
        {"bracketright", VK_OEM_6, false},
        {"space", VK_SPACE, false},
        {"BackSpace", VK_BACK, false},
        {"Escape", VK_ESCAPE, false},
        {"Return", VK_RETURN, false},
        {"Tab", VK_TAB, false},
        {"Shift_L", VK_SHIFT, false},
        {"Shift_R", VK_SHIFT, false, 2},
        {"Control_L", VK_CONTROL, false},
        {"Control_R", VK_CONTROL, false, 2},
        {"Alt_L", VK_MENU, true},
        {"F10", VK_F10, true},
    };
    openWindow();
    for (const KeyCase& key : cases) {
        SCOPED_TRACE(key.xdotoolName);
        EventKind down = key.system ? EventKind::systemKeyDown : EventKind::keyDown;
        EventKind up = key.system ? EventKind::systemKeyUp : EventKind::keyUp;
        std::vector<std::pair<EventKind, int>> expected(key.presses, {down, key.virtualKey});
        expected.insert(expected.end(), key.presses, {up, key.virtualKey});
        run(std::string("xdotool key ") + key.xdotoolName);
        std::vector<PlatformEvent> input = inputEventsUntil(expected.size());
        EXPECT_TRUE(sameInput(input, expected)) << describe(input);
    }
}

TEST_F(SdlPlatformTest, KeysPressedWhileAltIsHeldAreSystemKeys) {
    openWindow();
    run("xdotool keydown Alt_L key w keyup Alt_L");
    std::vector<PlatformEvent> input = inputEventsUntil(4);
    EXPECT_TRUE(sameInput(input, {{EventKind::systemKeyDown, VK_MENU},
                                  {EventKind::systemKeyDown, 'W'},
                                  {EventKind::systemKeyUp, 'W'},
                                  {EventKind::systemKeyUp, VK_MENU}}))
        << describe(input);
}

TEST_F(SdlPlatformTest, HeldKeyRepeatsItsKeyDown) {
    openWindow();
    run("xdotool keydown space");
    std::this_thread::sleep_for(1500ms);
    run("xdotool keyup space");
    std::vector<PlatformEvent> input =
        inputOf(eventsUntil([](const std::vector<PlatformEvent>& taken) {
            return std::any_of(taken.begin(), taken.end(), [](const PlatformEvent& event) {
                return event.kind == EventKind::keyUp && event.key == VK_SPACE;
            });
        }));

    int downs = 0;
    int ups = 0;
    for (const PlatformEvent& event : input) {
        if (event.key != VK_SPACE) continue;
        downs += event.kind == EventKind::keyDown;
        ups += event.kind == EventKind::keyUp;
    }
    EXPECT_GE(downs, 3) << describe(input);
    EXPECT_EQ(ups, 1) << describe(input);
    EXPECT_EQ(input.back().kind, EventKind::keyUp);
}

TEST_F(SdlPlatformTest, KeyReleasedAfterTheFocusMovedAwayGivesNoKeyUp) {
    openWindow();
    run("xdotool keydown w");
    EXPECT_TRUE(onlyKeyDowns(inputEventsUntil(1), 'W'));

    std::string root = run("xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
    run("xdotool windowfocus " + root);
    std::vector<PlatformEvent> afterFocusLoss = inputEvents(700ms);
    run("xdotool keyup w");
    std::vector<PlatformEvent> afterRelease = inputEvents();
    run("xdotool windowfocus --sync " + id);
    events(500ms);
    run("xdotool key w");
    std::vector<PlatformEvent> backInTheWindow = inputEventsUntil(2);

    EXPECT_TRUE(afterFocusLoss.empty()) << describe(afterFocusLoss);
    EXPECT_TRUE(afterRelease.empty()) << describe(afterRelease);
    EXPECT_TRUE(sameInput(backInTheWindow, {{EventKind::keyDown, 'W'}, {EventKind::keyUp, 'W'}}))
        << describe(backInTheWindow);
}

TEST_F(SdlPlatformTest, KeyHeldWhileAMessageBoxIsShownGivesNoKeyUp) {
    openWindow();
    run("xdotool keydown d");
    EXPECT_TRUE(onlyKeyDowns(inputEventsUntil(1), 'D'));
    {
        BoxAnswerer answerer("Held", "Return");
        sdl.messageBox("A key is held.", "Held", MessageIcon::information, MessageButtons::ok,
                       MessageOwner::none);
    }
    std::vector<PlatformEvent> afterBox = inputEvents();
    run("xdotool keyup d");
    // The key is still held, so auto-repeat goes on; only a release would be wrong.
    for (const PlatformEvent& event : afterBox) {
        EXPECT_EQ(event.kind, EventKind::keyDown) << describe(afterBox);
    }
}

TEST_F(SdlPlatformTest, LeftAndRightButtonsArriveAsButtonEvents) {
    openWindow();
    run("xdotool mousemove --window " + id + " 20 20");
    run("xdotool click 1");
    run("xdotool click 3");
    run("xdotool click 2");
    std::vector<PlatformEvent> input = inputEventsUntil(4);
    EXPECT_TRUE(sameInput(input, {{EventKind::buttonDown, VK_LBUTTON},
                                  {EventKind::buttonUp, VK_LBUTTON},
                                  {EventKind::buttonDown, VK_RBUTTON},
                                  {EventKind::buttonUp, VK_RBUTTON}}))
        << describe(input);
}

// ---- Window events ------------------------------------------------------------------------

TEST_F(SdlPlatformTest, ResizeGivesTheNewClientSize) {
    openWindow(320, 240);
    run("xdotool windowsize " + id + " 400 300");
    auto isNewSize = [](const PlatformEvent& event) {
        return event.kind == EventKind::size && event.width == 400 && event.height == 300;
    };
    std::vector<PlatformEvent> taken = eventsUntil([&](const std::vector<PlatformEvent>& so) {
        return std::any_of(so.begin(), so.end(), isNewSize);
    });
    bool resized = std::any_of(taken.begin(), taken.end(), isNewSize);
    int width = 0;
    int height = 0;
    sdl.clientSize(width, height);
    EXPECT_TRUE(resized);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

TEST_F(SdlPlatformTest, HiddenWindowIsInactiveUntilShownAgain) {
    openWindow();
    // Only the activation events: unmapping and mapping also move the focus.
    auto activations = [](const std::vector<PlatformEvent>& taken) {
        std::vector<PlatformEvent> found;
        std::copy_if(taken.begin(), taken.end(), std::back_inserter(found),
                     [](const PlatformEvent& event) { return event.kind == EventKind::activate; });
        return found;
    };
    auto activatedAs = [&](bool minimized) {
        return activations(eventsUntil([&](const std::vector<PlatformEvent>& taken) {
            std::vector<PlatformEvent> found = activations(taken);
            return !found.empty() && found.back().minimized == minimized;
        }));
    };
    run("xdotool windowunmap --sync " + id);
    std::vector<PlatformEvent> hidden = activatedAs(true);
    run("xdotool windowmap --sync " + id);
    std::vector<PlatformEvent> shown = activatedAs(false);

    ASSERT_FALSE(hidden.empty());
    EXPECT_EQ(hidden.back().kind, EventKind::activate);
    EXPECT_TRUE(hidden.back().minimized);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, EventKind::activate);
    EXPECT_FALSE(shown.back().minimized);
}

TEST_F(SdlPlatformTest, FocusChangesAreNotActivation) {
    openWindow();
    std::string root = run("xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
    // They arrive as focus events of their own, the last of each telling the new state.
    auto lastFocus = [](const std::vector<PlatformEvent>& taken) {
        auto found = std::find_if(taken.rbegin(), taken.rend(), [](const PlatformEvent& event) {
            return event.kind == EventKind::focus;
        });
        return found == taken.rend() ? -1 : static_cast<int>(found->focused);
    };
    auto focusBecomes = [&](int focused) {
        return eventsUntil(
            [&](const std::vector<PlatformEvent>& taken) { return lastFocus(taken) == focused; });
    };
    run("xdotool windowfocus " + root);
    std::vector<PlatformEvent> lost = focusBecomes(0);
    run("xdotool windowfocus " + id);
    std::vector<PlatformEvent> gained = focusBecomes(1);
    for (const PlatformEvent& event : lost) EXPECT_NE(event.kind, EventKind::activate);
    for (const PlatformEvent& event : gained) EXPECT_NE(event.kind, EventKind::activate);
    EXPECT_EQ(lastFocus(lost), 0) << describe(lost);
    EXPECT_EQ(lastFocus(gained), 1) << describe(gained);
}

TEST_F(SdlPlatformTest, CloseBoxIsAClose) {
    openWindow();
    run(std::string(CLOSE_WINDOW) + " " + id);
    std::vector<PlatformEvent> taken = eventsUntil(anyEvent);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken[0].kind, EventKind::close);
}

// The termination signals are the program's own: SDL installs no handler that would turn one
// into a quit event, so the handler in place (here a recording one) receives it.
volatile std::sig_atomic_t terminationsSeen = 0;

TEST_F(SdlPlatformTest, TerminationSignalsAreLeftToTheProgram) {
    struct sigaction recording = {};
    recording.sa_handler = [](int) { terminationsSeen = terminationsSeen + 1; };
    struct sigaction previous = {};
    sigaction(SIGTERM, &recording, &previous);
    EXPECT_EQ(previous.sa_handler, SIG_DFL) << "the platform installed a handler of its own";
    openWindow();
    std::raise(SIGTERM);
    std::vector<PlatformEvent> taken = events(300ms);
    sigaction(SIGTERM, &previous, nullptr);
    EXPECT_EQ(terminationsSeen, 1);
    for (const PlatformEvent& event : taken) EXPECT_NE(event.kind, EventKind::close);
}

// Tearing a window down hides it first; that must not make the next window inactive.
TEST_F(SdlPlatformTest, EventsOfATornDownWindowDoNotReachTheNextOne) {
    openWindow();
    closeWindow();
    openWindow();
    for (const PlatformEvent& event : eventsOfShowing) {
        EXPECT_FALSE(event.kind == EventKind::activate && event.minimized);
    }
}

// ---- Message boxes ------------------------------------------------------------------------

struct BoxCase {
    MessageButtons buttons;
    const char* key;
    MessageAnswer answer;
};

TEST_F(SdlPlatformTest, MessageBoxesAnswerReturnAndEscape) {
    const BoxCase cases[] = {
        {MessageButtons::yesNo, "Return", MessageAnswer::yes},
        {MessageButtons::yesNo, "Escape", MessageAnswer::no},
        {MessageButtons::ok, "Return", MessageAnswer::ok},
        {MessageButtons::ok, "Escape", MessageAnswer::ok},
    };
    for (const BoxCase& box : cases) {
        SCOPED_TRACE(box.key);
        BoxAnswerer answerer("Start FullScreen?", box.key);
        MessageAnswer answer =
            sdl.messageBox("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                           MessageIcon::question, box.buttons, MessageOwner::none);
        EXPECT_EQ(answer, box.answer);
    }
}

TEST_F(SdlPlatformTest, MessageBoxBelongsToTheWindowOnlyWhenAskedTo) {
    openWindow();
    std::string owned;
    std::string free;
    {
        BoxAnswerer answerer("Chyba", "Return");
        sdl.messageBox("Chyba načítania obrázka.", "Chyba", MessageIcon::exclamation,
                       MessageButtons::ok, MessageOwner::mainWindow);
        owned = answerer.transientFor();
    }
    {
        BoxAnswerer answerer("ERROR", "Return");
        sdl.messageBox("Nejde nájst PixelFormat.", "ERROR", MessageIcon::error, MessageButtons::ok,
                       MessageOwner::none);
        free = answerer.transientFor();
    }
    EXPECT_NE(owned.find(id.substr(2)), std::string::npos) << owned;
    EXPECT_EQ(free.find(id.substr(2)), std::string::npos) << free;
}

// ---- Cursor -------------------------------------------------------------------------------

TEST_F(SdlPlatformTest, CursorIsSetAndReadInScreenCoordinates) {
    openWindow();
    sdl.setCursorPosition(123, 234);
    int x = 0;
    int y = 0;
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 234);

    run("xdotool mousemove_relative -- 177 -34");  // moves as a mouse does, not by a warp
    eventsUntil(cursorAt(300, 200));
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);

    // Read again right after a warp, with no motion in between: the warp must show at once.
    sdl.setCursorPosition(400, 300);
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    events(200ms);
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST_F(SdlPlatformTest, CursorBeyondTheScreenIsVirtualAndFollowsTheMotion) {
    openWindow();
    sdl.setCursorPosition(5000, 4000);  // the screen is 1024x768
    int x = 0;
    int y = 0;
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 5000);
    EXPECT_EQ(y, 4000);

    run("xdotool mousemove_relative -- 30 -20");
    eventsUntil(cursorAt(5030, 3980));
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 5030);
    EXPECT_EQ(y, 3980);

    sdl.setCursorPosition(5000, 4000);
    events(200ms);
    sdl.cursorPosition(x, y);
    EXPECT_EQ(x, 5000);
    EXPECT_EQ(y, 4000);
}

// ---- Clocks -------------------------------------------------------------------------------

// Each clock is compared with a clock read around it: the counter with the standard library's
// steady clock, whose rates differ by far less than the millisecond allowed, and the
// millisecond clock with SDL's own counter, which SDL reads from the same system clock. The
// millisecond clock is no plain rounding of that clock: SDL subtracts seconds and nanoseconds
// apart and divides the nanoseconds towards zero, so a reading can be up to a millisecond ahead
// or behind, and a difference of two readings off by up to two milliseconds either way.
TEST_F(SdlPlatformTest, ClocksAdvanceWithTime) {
    std::int64_t frequency = 0;
    ASSERT_TRUE(sdl.counterFrequency(frequency));
    auto steadyBefore = std::chrono::steady_clock::now();
    std::int64_t counterBefore = sdl.counter();
    std::uint32_t msBefore = sdl.milliseconds();
    std::this_thread::sleep_for(100ms);
    std::uint32_t msPassed = sdl.milliseconds() - msBefore;
    double counted = static_cast<double>(sdl.counter() - counterBefore) / frequency;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - steadyBefore;

    constexpr double rounding = 0.001;       // seconds
    constexpr std::uint32_t msRounding = 2;  // milliseconds, over two readings
    EXPECT_GE(counted, 0.1 - rounding);
    EXPECT_LE(counted, elapsed.count() + rounding);
    EXPECT_GE(msPassed, 100u - msRounding);
    EXPECT_LE(msPassed, counted * 1000 + msRounding);
}

}  // namespace
