// The window procedure: key and button events into the key table, activation, close.
#include "app/window_procedure.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/gl_window.h"
#include "core/input_focus.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "tests/app/platform_events.h"
#include "tests/app/shell_state.h"
#include "tests/support/test_platform.h"

namespace {

// The flag alone decides between the two outcomes: true makes the window inactive, false makes it
// active again.
PlatformEvent activation(bool minimized) {
    PlatformEvent event = eventOf(EventKind::activate);
    event.minimized = minimized;
    return event;
}

// The events are handed over in order with no end of frame between them, so the listed entries are
// what the first frame after them would find.
struct KeyCase {
    const char* name;
    std::vector<PlatformEvent> events;
    std::vector<int> down;  // the entries set afterwards; all others are clear
};

class WindowProcedureTest : public ::testing::Test {
  protected:
    // Runs before each test. It also takes away a quit message left by an earlier test, which the
    // close test relies on when it expects none at its start.
    void SetUp() override { resetShellState(); }
    TestPlatform p;
};

TEST_F(WindowProcedureTest, EventsSetAndClearTheKeyTable) {
    const std::vector<KeyCase> cases = {
        {"key down sets its entry", {eventOf(EventKind::keyDown, 'W')}, {'W'}},
        {"repeated key down keeps it set",
         {eventOf(EventKind::keyDown, VK_SPACE), eventOf(EventKind::keyDown, VK_SPACE)},
         {VK_SPACE}},
        {"press and release before a frame keep the entry for that frame",
         {eventOf(EventKind::keyDown, 'F'), eventOf(EventKind::keyUp, 'F')},
         {'F'}},
        {"key up of a key never pressed", {eventOf(EventKind::keyUp, VK_F1)}, {}},
        {"left button is entry 1", {eventOf(EventKind::buttonDown, VK_LBUTTON)}, {VK_LBUTTON}},
        {"right button is entry 2, a left click before the frame stays for it",
         {eventOf(EventKind::buttonDown, VK_RBUTTON), eventOf(EventKind::buttonDown, VK_LBUTTON),
          eventOf(EventKind::buttonUp, VK_LBUTTON)},
         {VK_RBUTTON, VK_LBUTTON}},
        {"other buttons are ignored", {eventOf(EventKind::buttonDown, 4)}, {}},
        {"codes outside the table are ignored",
         {eventOf(EventKind::keyDown, 256), eventOf(EventKind::keyDown, -1),
          eventOf(EventKind::keyDown, 100000), eventOf(EventKind::keyDown, 255)},
         {255}},
        {"system keys reach nobody",
         {eventOf(EventKind::systemKeyDown, VK_MENU), eventOf(EventKind::systemKeyDown, VK_F10),
          eventOf(EventKind::systemKeyDown, 'X')},
         {}},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        // Needed for each row because no frame ends in this test: a released key such as F keeps
        // its entry and would show up in the rows that follow.
        inputState = InputState{};

        for (const PlatformEvent& event : keyCase.events) windowProcedure(event);

        // The whole table is compared, so a code that landed in a wrong entry fails as well. Of
        // 256, -1, 100000 and 255, just the last may leave a mark. Keys listed in a row index the
        // table directly and must lie within 0 to 255.
        InputState expected;
        for (int key : keyCase.down) expected.keys[key] = 1;
        EXPECT_EQ(inputState.keys, expected.keys);
    }
}

// Each wait's events arrive, then a frame reads the key and ends.
struct TapCase {
    const char* name;
    int key;
    // An empty inner list is a frame before which nothing arrived. There must be one entry in seen
    // for each wait.
    std::vector<std::vector<PlatformEvent>> waits;  // the events before each frame
    std::vector<bool> seen;                         // the key as each frame sees it
};

// A release takes effect at once if a frame has already seen the key down; otherwise it waits for
// the end of the next frame. So down, up gives true, false, while down, up, down gives true, true
// because the new press cancels the waiting release. Repeated downs of a held key are no new
// press: after a frame has seen it, down, down, up reads false straight away.
TEST_F(WindowProcedureTest, KeyTappedBetweenFramesIsDownForExactlyTheNextFrame) {
    const PlatformEvent down = eventOf(EventKind::keyDown, VK_SPACE);
    const PlatformEvent up = eventOf(EventKind::keyUp, VK_SPACE);
    const std::vector<TapCase> cases = {
        {"tap", VK_SPACE, {{down, up}, {}}, {true, false}},
        {"two taps in one wait act as one", VK_SPACE, {{down, up, down, up}, {}}, {true, false}},
        {"pressed again after the tap stays down", VK_SPACE, {{down, up, down}, {}}, {true, true}},
        {"held key is up in the frame after its release",
         VK_SPACE,
         {{down}, {}, {up}, {}},
         {true, true, false, false}},
        {"auto-repeat and release in one wait do not hold a held key longer",
         VK_SPACE,
         {{down}, {down, down, up}},
         {true, false}},
        {"button tap",
         VK_LBUTTON,
         {{eventOf(EventKind::buttonDown, VK_LBUTTON), eventOf(EventKind::buttonUp, VK_LBUTTON)},
          {}},
         {true, false}},
    };
    for (const TapCase& tap : cases) {
        SCOPED_TRACE(tap.name);
        inputState = InputState{};
        std::vector<bool> seen;

        for (const std::vector<PlatformEvent>& wait : tap.waits) {
            for (const PlatformEvent& event : wait) windowProcedure(event);
            // The key has to be read before endFrame, which carries out the waiting release. The
            // other way round, a tap would never be seen.
            seen.push_back(inputState.down(tap.key));
            inputState.endFrame();
        }

        EXPECT_EQ(seen, tap.seen);
    }
}

// The first step makes the window inactive, so the second proves that an activation sets it active
// again and does not merely leave it so.
TEST_F(WindowProcedureTest, OnlyMinimisingMakesTheWindowInactive) {
    windowProcedure(activation(true));
    EXPECT_FALSE(glWindow.active);
    windowProcedure(activation(false));
    EXPECT_TRUE(glWindow.active);
    // Losing the focus arrives as an activation without minimising.
    windowProcedure(activation(false));
    EXPECT_TRUE(glWindow.active);
}

// Hands every event the test platform has queued to the window procedure, as the loop does.
void dispatchQueued(TestPlatform& platform) {
    // The one event is filled again by each poll. The loop ends when the poll finds nothing, so
    // the queue is empty on return and a test can fill it afresh.
    PlatformEvent event;
    while (platform.pollEvent(event)) windowProcedure(event);
}

// Two conditions must both hold for the pointer: the focus and a window that is not minimised. The
// count of returns rises when the pointer goes from not held to held, whichever of the two
// conditions came last.
TEST_F(WindowProcedureTest, PointerIsHeldOnlyWithTheFocusAndNotMinimisedAndEachReturnCounts) {
    EXPECT_TRUE(inputFocus.pointerHeld());

    p.changeFocus(false);
    // A change of focus only waits in the queue until it is dispatched, so each expectation has to
    // follow this call.
    dispatchQueued(p);
    EXPECT_FALSE(inputFocus.pointerHeld());
    EXPECT_TRUE(glWindow.active);  // the frames go on without the focus
    p.changeFocus(true);
    dispatchQueued(p);
    EXPECT_TRUE(inputFocus.pointerHeld());
    EXPECT_EQ(inputFocus.returns, 1u);

    // Minimised, then the focus goes and comes back: the pointer returns only once the
    // window is shown again.
    p.events = {activation(true)};
    p.changeFocus(false);
    p.changeFocus(true);
    dispatchQueued(p);
    EXPECT_FALSE(inputFocus.pointerHeld());
    // The focus is back but the window is still minimised, so the count stays at 1. It becomes 2
    // with the activation below, which completes the return.
    EXPECT_EQ(inputFocus.returns, 1u);
    p.events = {activation(false)};
    dispatchQueued(p);
    EXPECT_TRUE(inputFocus.pointerHeld());
    EXPECT_EQ(inputFocus.returns, 2u);

    // A repeated gain is no new return.
    p.changeFocus(true);
    dispatchQueued(p);
    EXPECT_EQ(inputFocus.returns, 2u);
}

TEST_F(WindowProcedureTest, ClosePostsOneQuitMessageWithCodeZero) {
    // Starts at -1 so that the 0 expected later must have been written by takeQuitMessage.
    int code = -1;
    EXPECT_FALSE(takeQuitMessage(code));

    windowProcedure(eventOf(EventKind::close));

    ASSERT_TRUE(takeQuitMessage(code));
    EXPECT_EQ(code, 0);
    // Taking the message removes it, and one close posts no second one.
    EXPECT_FALSE(takeQuitMessage(code));
}

}  // namespace
