// Window creation and teardown: every failing step with its message, what is released and in
// which order, the refused display mode, and the teardown's own reports.
#include "app/gl_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/scene_hosting.h"
#include "app/window_procedure.h"
#include "tests/app/shell_state.h"
#include "tests/app/work_directory.h"
#include "tests/support/test_platform.h"

namespace {

using Calls = std::vector<std::string>;

// Also records each message box in `calls`, so that tests see boxes and releases in one order.
class RecordingPlatform : public TestPlatform {
  public:
    MessageAnswer messageBox(const char* text, const char* caption, MessageIcon icon,
                             MessageButtons buttons, MessageOwner owner) override {
        // Noted before the base class answers, so the box stands in `calls` exactly where it was
        // shown. The "box " prefix is also what the refused-mode test filters on.
        calls.push_back(std::string("box ") + text);
        return TestPlatform::messageBox(text, caption, icon, buttons, owner);
    }
};

// The steps of a windowed creation. Fullscreen puts switchDisplayMode between the first two, so
// the fullscreen tests write out their own lists.
const Calls creationSteps = {"registerWindowClass", "createWindow",   "acquireDeviceContext",
                             "choosePixelFormat",   "setPixelFormat", "createRenderContext",
                             "makeContextCurrent"};

// The creation steps up to and including `last`.
Calls stepsUpTo(const std::string& last) {
    // `last` must be one of the steps, because the range ends one past the place found. For
    // "createWindow" the result is registerWindowClass, createWindow.
    auto end = std::find(creationSteps.begin(), creationSteps.end(), last);
    return Calls(creationSteps.begin(), end + 1);
}

Calls joined(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class GlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { resetShellState(); }
    void TearDown() override {
        // Scene before window, as its GL objects need the context. Many tests end with no window,
        // hence the check of the handle.
        destroyScene();
        if (glWindow.windowHandle) destroyGlWindow();
    }

    bool create(bool fullscreen = false, int colorBits = 16) {
        return createGlWindow("Lumevra", 800, 600, colorBits, fullscreen);
    }

    WorkDirectory directory{true};
    // The tests with a loop build a second platform while this one still exists, and the program's
    // calls are expected to reach the newer one.
    RecordingPlatform p;
};

TEST_F(GlWindowTest, CreationBuildsEverythingAndTheScene) {
    ASSERT_TRUE(create());

    // Seven creation steps and two closing calls make nine. What the scene or the swap interval
    // adds after them is left out of the comparison.
    EXPECT_EQ(Calls(p.calls.begin(), p.calls.begin() + 9),
              joined(creationSteps, {"showWindow", "showCursor 0"}));
    EXPECT_TRUE(p.boxes.empty());
    EXPECT_TRUE(p.contextCurrent);
    EXPECT_EQ(p.windowTitle, "Lumevra");
    EXPECT_EQ(p.clientWidth, 800);
    EXPECT_EQ(p.clientHeight, 600);
    EXPECT_FALSE(p.fullscreenWindow);
    // The count starts at 0 and each hiding takes one off, so -1 means hidden exactly once.
    EXPECT_EQ(p.cursorVisibility, -1);
    EXPECT_NE(currentScene, nullptr);
}

TEST_F(GlWindowTest, VsyncSettingSetsTheSwapIntervalAndARefusalIsNoFailure) {
    struct Interval {
        bool vsync;
        bool refused;
        int interval;
    };
    // The last case asks for interval 1 and is refused. It expects -1, which is neither of the
    // values that can be asked for, so a refused request must not be recorded as done.
    const Interval cases[] = {{true, false, 1}, {false, false, 0}, {true, true, -1}};
    for (const Interval& expected : cases) {
        SCOPED_TRACE(std::to_string(expected.vsync) + (expected.refused ? " refused" : ""));
        resetShellState();
        RecordingPlatform platform;
        settings.vsync = expected.vsync;
        // An entry in `failing` matches the call with its argument, so a request for interval 0
        // would still succeed.
        if (expected.refused) platform.failing = {"setSwapInterval 1"};

        EXPECT_TRUE(createGlWindow("Lumevra", 800, 600, 16, false));

        EXPECT_EQ(platform.swapInterval, expected.interval);
        EXPECT_TRUE(platform.boxes.empty());
        // The window must go inside the loop: the platform that holds it ends with this pass,
        // before the fixture's TearDown runs.
        destroyScene();
        destroyGlWindow();
    }
}

struct StepFailure {
    const char* step;
    const char* text;
    Calls teardown;  // what the failure releases before it shows its message
};

TEST_F(GlWindowTest, EachFailingStepUndoesWhatWasBuiltThenTellsWhy) {
    // Each teardown holds only what had been built. A failed createRenderContext leaves no context
    // to delete, while a failed makeContextCurrent does, so only the latter lists releaseContext
    // and deleteRenderContext. The cursor is shown again in every case but the first, although
    // creation hides it only at its very end.
    const std::vector<StepFailure> failures = {
        {"registerWindowClass", "Chyba pri registracii triedy okna.", {}},
        {"createWindow", "Chyba pri tvorbe okna.", {"showCursor 1", "unregisterWindowClass"}},
        {"acquireDeviceContext",
         "Nejde vytvorit GL Device Context.",
         {"showCursor 1", "destroyWindow", "unregisterWindowClass"}},
        {"choosePixelFormat",
         "Nejde nájst PixelFormat.",
         {"showCursor 1", "releaseDeviceContext", "destroyWindow", "unregisterWindowClass"}},
        {"setPixelFormat",
         "Nejde nastavit PixelFormat.",
         {"showCursor 1", "releaseDeviceContext", "destroyWindow", "unregisterWindowClass"}},
        {"createRenderContext",
         "Nejde vytvorit GL Rendering Context.",
         {"showCursor 1", "releaseDeviceContext", "destroyWindow", "unregisterWindowClass"}},
        {"makeContextCurrent",
         "Nejde aktivovat GL Rendering Context.",
         {"showCursor 1", "releaseContext", "deleteRenderContext", "releaseDeviceContext",
          "destroyWindow", "unregisterWindowClass"}},
    };
    for (const StepFailure& failure : failures) {
        SCOPED_TRACE(failure.step);
        resetShellState();
        RecordingPlatform platform;
        platform.failing = {failure.step};

        bool created = createGlWindow("Lumevra", 800, 600, 16, false);

        EXPECT_FALSE(created);
        // For "createWindow" this gives registerWindowClass, createWindow, showCursor 1,
        // unregisterWindowClass and then the box. Comparing the whole list also catches a step run
        // after the failure or a release made twice.
        Calls expected = joined(stepsUpTo(failure.step), failure.teardown);
        expected.push_back(std::string("box ") + failure.text);
        EXPECT_EQ(platform.calls, expected);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "ERROR");
        EXPECT_EQ(platform.boxes[0].icon, MessageIcon::exclamation);
        EXPECT_EQ(platform.boxes[0].buttons, MessageButtons::ok);
        EXPECT_EQ(platform.boxes[0].owner, MessageOwner::none);
        EXPECT_FALSE(platform.windowExists);
        // One and one when makeContextCurrent fails, none and none for the earlier steps.
        EXPECT_EQ(platform.contextsCreated, platform.contextsDeleted);
        EXPECT_FALSE(glWindow.windowHandle || glWindow.deviceContext || glWindow.renderContext);
        EXPECT_EQ(currentScene, nullptr);
    }
}

TEST_F(GlWindowTest, FullscreenFailureRestoresTheDesktopBeforeTheMessage) {
    p.failing = {"createRenderContext"};

    EXPECT_FALSE(create(true));

    // The desktop mode comes back right after the cursor and before any release, so the box at the
    // end is shown on the normal desktop.
    Calls expected = {"registerWindowClass",
                      "switchDisplayMode 800x600x16",
                      "createWindow",
                      "acquireDeviceContext",
                      "choosePixelFormat",
                      "setPixelFormat",
                      "createRenderContext",
                      "showCursor 1",
                      "restoreDisplayMode",
                      "releaseDeviceContext",
                      "destroyWindow",
                      "unregisterWindowClass",
                      "box Nejde vytvorit GL Rendering Context."};
    EXPECT_EQ(p.calls, expected);
}

struct Refusal {
    DisplayChange code;
    const char* text;  // null: the code has no message of its own
};

const std::vector<Refusal> refusals = {
    {DisplayChange::restart,
     "The computer must be restarted in order for the graphics mode to work."},
    {DisplayChange::badFlags, "An invalid set of flags was passed in."},
    {DisplayChange::badMode, "The graphics mode is not supported."},
    {DisplayChange::failed, "The display driver failed the specified graphics mode."},
    {DisplayChange::otherFailure, nullptr},
};

// Every box takes an answer: OK for the code's message, then the answer to the question.
std::deque<MessageAnswer> answersFor(const Refusal& refusal, MessageAnswer answer) {
    // The answers are taken in the order of the boxes. Without the leading OK, the code's own
    // message would use up the answer meant for the question.
    if (refusal.text) return {MessageAnswer::ok, answer};
    return {answer};
}

// The boxes a refusal shows before the answer: the code's message, if any, then the question.
void expectRefusalBoxes(const TestPlatform& platform, const Refusal& refusal) {
    // Index of the question among the boxes: 1 when the code's message comes before it, 0 for
    // otherFailure, which has none.
    size_t question = refusal.text ? 1 : 0;
    // Guards the indexing below. It leaves only this helper, so callers that look at further boxes
    // check the count again themselves.
    ASSERT_GT(platform.boxes.size(), question);
    if (refusal.text) {
        EXPECT_EQ(platform.boxes[0].text, refusal.text);
        EXPECT_EQ(platform.boxes[0].caption, "Chyba pri inicializacii grafickeho rezimu");
        EXPECT_EQ(platform.boxes[0].icon, MessageIcon::error);
    }
    const MessageBoxRecord& box = platform.boxes[question];
    EXPECT_EQ(box.text, "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?");
    EXPECT_EQ(box.caption, "Chyba");
    EXPECT_EQ(box.icon, MessageIcon::exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::yesNo);
    EXPECT_EQ(box.owner, MessageOwner::none);
}

TEST_F(GlWindowTest, RefusedModeAnsweredYesContinuesInAWindow) {
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(static_cast<int>(refusal.code));
        resetShellState();
        RecordingPlatform platform;
        platform.displayChangeResult = refusal.code;
        platform.answers = answersFor(refusal, MessageAnswer::yes);

        bool created = createGlWindow("Lumevra", 800, 600, 16, true);

        EXPECT_TRUE(created);
        expectRefusalBoxes(platform, refusal);
        EXPECT_EQ(platform.boxes.size(), refusal.text ? 2u : 1u);
        // The flag has to follow the answer, because the teardown goes by it when deciding whether
        // to restore the desktop mode.
        EXPECT_FALSE(glWindow.fullscreen);
        EXPECT_FALSE(platform.fullscreenWindow);
        EXPECT_EQ(platform.clientWidth, 800);
        EXPECT_EQ(platform.clientHeight, 600);
        // The window's teardown has no desktop mode to restore.
        destroyScene();
        destroyGlWindow();
        EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "restoreDisplayMode"),
                  0);
    }
}

TEST_F(GlWindowTest, RefusedModeAnsweredNoEndsWithTheClassLeftRegistered) {
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(static_cast<int>(refusal.code));
        resetShellState();
        RecordingPlatform platform;
        platform.displayChangeResult = refusal.code;
        // Only the message and the question have scripted answers; the closing "Program se
        // uzavrie." box comes after the list has run out.
        platform.answers = answersFor(refusal, MessageAnswer::no);

        bool created = createGlWindow("Lumevra", 800, 600, 16, true);

        EXPECT_FALSE(created);
        expectRefusalBoxes(platform, refusal);
        ASSERT_EQ(platform.boxes.size(), refusal.text ? 3u : 2u);
        EXPECT_EQ(platform.boxes.back().text, "Program se uzavrie.");
        EXPECT_EQ(platform.boxes.back().caption, "ERROR");
        EXPECT_EQ(platform.boxes.back().icon, MessageIcon::error);
        Calls steps;
        // Searching backwards from position 0 can match only at the start, so this drops the calls
        // that begin with "box " and keeps the platform steps.
        std::copy_if(platform.calls.begin(), platform.calls.end(), std::back_inserter(steps),
                     [](const std::string& call) { return call.rfind("box ", 0) != 0; });
        // Nothing follows the refused switch: no window is created, and neither
        // unregisterWindowClass nor showCursor is called. That is why the cursor count below is
        // still 0.
        EXPECT_EQ(steps, (Calls{"registerWindowClass", "switchDisplayMode 800x600x16"}));
        EXPECT_EQ(platform.cursorVisibility, 0);
    }
}

struct ReleaseFailure {
    const char* step;
    const char* text;
};

TEST_F(GlWindowTest, TeardownReportsEachFailedReleaseAndGoesOn) {
    const std::vector<ReleaseFailure> failures = {
        {"releaseContext", "DC a RC chyba."},
        {"deleteRenderContext", "Chyba: Delete Rendering Context."},
        {"releaseDeviceContext", "Chyba: Uvolnenia Device Context."},
        {"destroyWindow", "Chyba: hWnd."},
        {"unregisterWindowClass", "Nejde odregistrovat okno."},
    };
    for (const ReleaseFailure& failure : failures) {
        SCOPED_TRACE(failure.step);
        resetShellState();
        RecordingPlatform platform;
        // Fullscreen, so that the teardown has a desktop mode to restore and runs through its
        // longest list of steps.
        ASSERT_TRUE(createGlWindow("Lumevra", 800, 600, 16, true));
        destroyScene();
        platform.calls.clear();
        // Set only after creation, and after the calls are cleared, so that `calls` holds nothing
        // but the teardown.
        platform.failing = {failure.step};

        destroyGlWindow();

        Calls expected = {"showCursor 1",         "restoreDisplayMode",   "releaseContext",
                          "deleteRenderContext",  "releaseDeviceContext", "destroyWindow",
                          "unregisterWindowClass"};
        // The box belongs directly behind its step. For "releaseContext", third in the list, it
        // becomes the fourth entry and the remaining four steps still follow, which shows that the
        // failure did not cut the teardown short.
        auto at = std::find(expected.begin(), expected.end(), failure.step);
        expected.insert(at + 1, std::string("box ") + failure.text);
        EXPECT_EQ(platform.calls, expected);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "ERROR");
        EXPECT_EQ(platform.boxes[0].icon, MessageIcon::information);
        // The handles are cleared even when their release failed, so a later teardown does not try
        // them again.
        EXPECT_FALSE(glWindow.windowHandle || glWindow.deviceContext || glWindow.renderContext);
    }
}

TEST_F(GlWindowTest, FailedUnregistrationDoesNotStopTheNextCreation) {
    ASSERT_TRUE(create());
    destroyScene();
    p.failing = {"unregisterWindowClass"};
    destroyGlWindow();
    p.failing.clear();
    p.calls.clear();

    EXPECT_TRUE(create(true));
    // The second creation registers the class again as if nothing had happened; three calls are
    // enough to see it get past that step.
    EXPECT_EQ(Calls(p.calls.begin(), p.calls.begin() + 3),
              (Calls{"registerWindowClass", "switchDisplayMode 800x600x16", "createWindow"}));
    EXPECT_TRUE(p.fullscreenWindow);
}

TEST_F(GlWindowTest, PixelFormatIsFilledOnceAndReused) {
    ASSERT_TRUE(create(false, 24));
    destroyScene();
    destroyGlWindow();

    ASSERT_TRUE(create(false, 32));
    // The second window asks for 32 bits and still gets the 24 of the first. The test relies on
    // resetShellState emptying the kept format, or an earlier test's 16 bits would decide the
    // result.
    EXPECT_EQ(p.requestedFormat.colorBits, 24);
    EXPECT_EQ(p.requestedFormat.depthBits, 16);
    EXPECT_TRUE(p.requestedFormat.doubleBuffer);
}

TEST_F(GlWindowTest, CursorIsHiddenPerWindowAndShownPerTeardown) {
    ASSERT_TRUE(create());
    EXPECT_EQ(p.cursorVisibility, -1);
    destroyScene();
    destroyGlWindow();
    EXPECT_EQ(p.cursorVisibility, 0);
    ASSERT_TRUE(create(true));
    EXPECT_EQ(p.cursorVisibility, -1);
}

TEST_F(GlWindowTest, SceneThatFailsToLoadTearsDownThenTellsWhy) {
    // Takes the place of the fixture's directory as the working directory. It lacks the scene's
    // files, so every window step succeeds and only the scene fails.
    WorkDirectory withoutData;

    EXPECT_FALSE(create(true));

    EXPECT_EQ(currentScene, nullptr);
    ASSERT_GE(p.calls.size(), 8u);
    // The seven teardown steps and the box. Only the tail is compared, because creation and the
    // scene's attempt to load come before it.
    Calls end(p.calls.end() - 8, p.calls.end());
    EXPECT_EQ(end, (Calls{"showCursor 1", "restoreDisplayMode", "releaseContext",
                          "deleteRenderContext", "releaseDeviceContext", "destroyWindow",
                          "unregisterWindowClass", "box Chyba pri vytvarani sceny."}));
    ASSERT_FALSE(p.boxes.empty());
    EXPECT_EQ(p.boxes.back().caption, "ERROR");
    EXPECT_EQ(p.boxes.back().icon, MessageIcon::exclamation);
    EXPECT_EQ(p.boxes.back().owner, MessageOwner::none);
    EXPECT_FALSE(p.windowExists);
    EXPECT_EQ(p.contextsCreated, p.contextsDeleted);
}

TEST_F(GlWindowTest, SizeEventReachesTheSceneOnlyOnceItExists) {
    // With no scene yet the event must be harmless and must not be kept for later: after creation
    // the width is 800, not 320.
    windowProcedure({EventKind::size, 0, 320, 200});
    ASSERT_TRUE(create());
    EXPECT_EQ(currentScene->viewportWidth, 800);

    windowProcedure({EventKind::size, 0, 320, 200});

    EXPECT_EQ(currentScene->viewportWidth, 320);
    EXPECT_EQ(currentScene->viewportHeight, 200);
}

}  // namespace
