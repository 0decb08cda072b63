// The life of the program with scripted events: the fullscreen question, Esc, close, the F1
// rebuild, and frames only while the window is not minimised.
#include "app/main_loop.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "core/input_state.h"
#include "core/settings.h"
#include "core/virtual_keys.h"
#include "scene/lasting_state.h"
#include "scene/model_state.h"
#include "tests/app/platform_events.h"
#include "tests/app/shell_state.h"
#include "tests/app/work_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/dxf_writer.h"

namespace {

constexpr Rgb marker = {255, 0, 255};

// The bottom-left pixel of the current context, as GL sees it now.
Rgb readPixel() {
    // One RGB pixel makes a row of 3 bytes. Pack alignment 1 lets GL write such a row without
    // padding it to a multiple of 4.
    std::array<GLubyte, 3> pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    // 4 is GL's initial pack alignment. It is set outright, not read beforehand and put back.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return {pixel[0], pixel[1], pixel[2]};
}

// Fills the picture with the marker colour, so that a later frame shows by overwriting it.
void paintMarker() {
    GLfloat clearColour[4];
    // The program under test draws in this same context, so its clear colour is saved here and put
    // back below. Otherwise a later clear could leave the marker colour on the screen and look
    // like a missing frame.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    // Has to match `marker`: in an 8-bit channel 1.0 clears to 255 and 0.0 to 0, which reads back
    // as 255, 0, 255.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

// Remembers the picture at the start of every teardown (its first call shows the cursor),
// while the context is still current.
// A loop that a test fails to end is closed after a bounded number of frames.
class LoopPlatform : public TestPlatform {
  public:
    void swapBuffers() override {
        constexpr int frameLimit = 2000;
        TestPlatform::swapBuffers();
        // Compared after the base call, which counts the frame. The test for equality queues one
        // close event, not one per further frame, and the count runs on across an F1 rebuild
        // because it belongs to the platform, not to a window.
        if (swapCount == frameLimit) events.push_back(eventOf(EventKind::close));
    }
    void showCursor(bool visible) override {
        // Read before the base class handles the call. Every show overwrites the last reading, so
        // after a run with two teardowns the pixel is that of the second.
        if (visible) pixelAtTeardown = readPixel();
        TestPlatform::showCursor(visible);
    }
    // Compares whole recorded strings, so a call logged with arguments must be given in full:
    // "switchDisplayMode 320x240x16" counts, "switchDisplayMode" alone would find nothing.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    Rgb pixelAtTeardown{};
};

// Esc once the first frame is presented: pressed while the start-up scene loads, it would end
// the load and the process there.
void quitAfterFirstFrame(TestPlatform& platform) {
    // Replaces whatever callback was set. The lambda holds the platform by reference and is stored
    // in that same platform, so it cannot outlive what it refers to.
    platform.onSwap = [&platform] {
        if (platform.swapCount == 1)
            platform.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };
}

// Members are built in the order written and destroyed in reverse: the directory is entered before
// the platform exists, and the platform is gone before the directory is left and removed.
class MainLoopTest : public ::testing::Test {
  protected:
    // googletest calls this after the members are constructed, so the reset already happens inside
    // the test's own working directory.
    void SetUp() override { resetShellState(); }

    WorkDirectory directory{true};
    LoopPlatform p;
};

// The marker is painted at the second swap and Esc is queued with it. The pass that takes Esc
// still draws a third frame over the marker but does not present it, so the swap count stays at 2
// while the pixel read at teardown has changed.
TEST_F(MainLoopTest, EscEndsWithZeroAndItsFrameIsNotPresented) {
    directory.writeSettings("fullscreen=n\n");
    p.onSwap = [&] {
        if (p.swapCount != 2) return;
        paintMarker();
        p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(p.swapCount, 2);
    EXPECT_NE(p.pixelAtTeardown, marker);  // the Esc frame was drawn over the marker
    EXPECT_EQ(p.calls.back(), "unregisterWindowClass");
    EXPECT_FALSE(p.windowExists);
    EXPECT_EQ(p.contextsDeleted, 1);
    // Hides and shows balance out: 0 means that teardown gave back the one hide made for the
    // window.
    EXPECT_EQ(p.cursorVisibility, 0);
}

// The counterpart of the Esc test: here the marker must survive until teardown, because the pass
// that takes the close event draws nothing at all.
TEST_F(MainLoopTest, CloseEndsWithoutAnotherFrame) {
    directory.writeSettings("fullscreen=n\n");
    p.onSwap = [&] {
        if (p.swapCount != 2) return;
        paintMarker();
        p.events.push_back(eventOf(EventKind::close));
    };

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(p.swapCount, 2);
    EXPECT_EQ(p.pixelAtTeardown, marker);
    EXPECT_FALSE(p.windowExists);
}

TEST_F(MainLoopTest, F1RebuildsInTheOtherModeKeepingSettingsAndHeldKeys) {
    directory.writeSettings("fullscreen=n\nwidth=320\nheight=240\nlanguage=1\n");
    // Queued before the program starts and never released, so Q being down after the rebuild shows
    // that held keys are carried over to the new window.
    p.events = {eventOf(EventKind::keyDown, 'Q')};
    struct AfterRebuild {
        int contextsCreated, contextsDeleted, cursorVisibility;
        bool fullscreen, qHeld, f1Held;
        Settings settings;
    };
    // Stays empty if the loop ends before the third swap. The ASSERT_TRUE after the run then stops
    // the test before the pointer accesses.
    std::optional<AfterRebuild> after;
    p.onSwap = [&] {
        if (p.swapCount == 1) p.events.push_back(eventOf(EventKind::keyDown, VK_F1));
        // The frame that sees F1 is still presented by the old window as swap 2, and the rebuild
        // follows it. Swap 3 is therefore the first one from the new window.
        if (p.swapCount != 3) return;
        // Copied now because the final teardown deletes the second context and shows the cursor
        // again, which would change these counts before runProgram returns.
        after = AfterRebuild{p.contextsCreated,
                             p.contextsDeleted,
                             p.cursorVisibility,
                             p.fullscreenWindow,
                             inputState.down('Q'),
                             inputState.down(VK_F1),
                             settings};
        p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    ASSERT_TRUE(after);
    EXPECT_EQ(after->contextsCreated, 2);
    EXPECT_EQ(after->contextsDeleted, 1);
    // Hidden for the first window, shown at its teardown, hidden again for the second: -1 + 1 - 1
    // = -1. A teardown that forgot to show it would give -2.
    EXPECT_EQ(after->cursorVisibility, -1);
    EXPECT_TRUE(after->fullscreen);
    EXPECT_TRUE(after->qHeld);
    // The script sends no release for F1, so the key being up here means the program cleared it
    // during the rebuild, while Q was left down.
    EXPECT_FALSE(after->f1Held);
    EXPECT_EQ(after->settings.width, 320);
    EXPECT_EQ(after->settings.height, 240);
    EXPECT_FALSE(after->settings.english);
    EXPECT_EQ(p.count("switchDisplayMode 320x240x16"), 1);
    EXPECT_EQ(p.count("restoreDisplayMode"), 1);  // only the fullscreen window's teardown
    // One more than in the copy taken at swap 3: the second context went with the final teardown.
    EXPECT_EQ(p.contextsDeleted, 2);
}

// Down and up both arrive while one frame is drawn: the next frame sees the key, the one
// after does not; a key held across frames is up in the first frame after its release.
TEST_F(MainLoopTest, TapIsSeenByExactlyOneFrameAndHeldKeysAreUnchanged) {
    directory.writeSettings("fullscreen=n\n");
    std::vector<bool> tapSeen;
    std::vector<bool> heldSeen;
    // The callback sees the keys as the frame just drawn saw them. W and Q go down after swap 1,
    // so both read true at swap 2. Q's release came in the same batch, so it reads false at swap
    // 3, while W stays down until its release is queued there and reads false at swap 4.
    p.onSwap = [&] {
        tapSeen.push_back(inputState.down('Q'));
        heldSeen.push_back(inputState.down('W'));
        if (p.swapCount == 1) {
            p.events.push_back(eventOf(EventKind::keyDown, 'W'));
            p.events.push_back(eventOf(EventKind::keyDown, 'Q'));
            p.events.push_back(eventOf(EventKind::keyUp, 'Q'));
        }
        if (p.swapCount == 3) p.events.push_back(eventOf(EventKind::keyUp, 'W'));
        // The Esc frame is not presented, so no fifth entry is added to either list.
        if (p.swapCount == 4) p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(tapSeen, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(heldSeen, (std::vector<bool>{false, true, true, false}));
}

// F1 tapped during one frame still rebuilds, exactly once.
TEST_F(MainLoopTest, TappedF1RebuildsOnce) {
    directory.writeSettings("fullscreen=n\n");
    p.onSwap = [&] {
        if (p.swapCount == 1) {
            p.events.push_back(eventOf(EventKind::keyDown, VK_F1));
            p.events.push_back(eventOf(EventKind::keyUp, VK_F1));
        }
        // Waiting until swap 4 leaves room for a second, unwanted rebuild to happen and be
        // counted.
        if (p.swapCount == 4) p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    // One window at the start and one from the rebuild. The mode is checked as well, since a
    // second toggle would have led back to a window.
    EXPECT_EQ(p.count("createWindow"), 2);
    EXPECT_TRUE(p.fullscreenWindow);
}

// Each window announces its first presented frame once on standard output.
TEST_F(MainLoopTest, FirstPresentedFrameOfEachWindowIsAnnounced) {
    directory.writeSettings("fullscreen=n\n");
    p.onSwap = [&] {
        // F1 is taken by the third frame, which the first window still presents. That window shows
        // three frames and the second window one, yet each may print a single line.
        if (p.swapCount == 2) p.events.push_back(eventOf(EventKind::keyDown, VK_F1));
        if (p.swapCount == 4) p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    testing::internal::CaptureStdout();
    EXPECT_EQ(runProgram(), 0);
    // Ends the capture before the comparison, so that a failure report from googletest goes to the
    // real output.
    std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(output, "lumevra: first frame presented\nlumevra: first frame presented\n");
}

// Both keys arrive in the same pass. Esc does not cancel the rebuild: the window is made anew in
// fullscreen, then the program ends without a frame from it, which gives two creations and two
// destructions for one presented frame.
TEST_F(MainLoopTest, EscAndF1InOnePassRebuildThenEnd) {
    directory.writeSettings("fullscreen=n\n");
    // After the first frame: an Esc pressed while the start-up scene loads would end the load.
    p.onSwap = [&] {
        if (p.swapCount == 1)
            p.events = {eventOf(EventKind::keyDown, VK_ESCAPE), eventOf(EventKind::keyDown, VK_F1)};
    };

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(p.swapCount, 1);  // the pass with Esc presents nothing, nor does the rebuild
    EXPECT_EQ(p.count("createWindow"), 2);
    EXPECT_EQ(p.count("destroyWindow"), 2);
    // The settings file names no size, so 800x600 is what the program uses by default.
    EXPECT_EQ(p.count("switchDisplayMode 800x600x16"), 1);
    EXPECT_EQ(p.calls.back(), "unregisterWindowClass");
    EXPECT_TRUE(p.fullscreenWindow);
}

TEST_F(MainLoopTest, FramesRunOnlyWhileNotMinimised) {
    directory.writeSettings("fullscreen=n\n");
    // Swaps go on while the window is minimised, so counting them proves nothing; whether a frame
    // was drawn shows in the picture. Minimised after swap 1, the marker is still there at swaps 2
    // and 3. Shown again after swap 3, it is overwritten at swaps 4 and 5.
    std::vector<bool> markerKept;  // per swap from the second on: no frame drawn since
    p.onSwap = [&] {
        if (p.swapCount > 1) markerKept.push_back(readPixel() == marker);
        // Painted anew at every swap, so that each entry tells about the one pass since the
        // previous swap.
        paintMarker();
        if (p.swapCount == 1) p.events.push_back(eventOf(EventKind::activate, 0, true));
        // Shown again, then a lost focus without minimising.
        if (p.swapCount == 3) p.events.push_back(eventOf(EventKind::activate, 0, false));
        // The window is already shown, so this event changes the focus alone. Frames must go on,
        // which the last false in the expected list confirms.
        if (p.swapCount == 4) p.events.push_back(eventOf(EventKind::activate, 0, false));
        if (p.swapCount == 5) p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(markerKept, (std::vector<bool>{true, true, false, false}));
}

TEST_F(MainLoopTest, WithoutTheFocusThePointerIsLeftAloneAndItsReturnTurnsNothing) {
    directory.writeSettings("fullscreen=n\n");
    struct Seen {
        int warps;
        int cursorX, cursorY;
        Vector3 direction;
    };
    std::vector<Seen> seen;  // at the end of each frame after the first
    // Taken inside the callback at swap 1, because the camera may already have moved the pointer
    // to the centre while the scene was built. Those warps must not count against the frames
    // without focus.
    int warpsAtFocusLoss = 0;
    p.onSwap = [&] {
        if (p.swapCount > 1) {
            seen.push_back({p.cursorWarps, p.cursorX, p.cursorY, currentScene->camera->direction});
        }
        if (p.swapCount == 1) {
            warpsAtFocusLoss = p.cursorWarps;
            // From here until swap 3 the window has no focus, so the frames of swaps 2 and 3 must
            // leave the pointer at the foreign position set below.
            p.changeFocus(false);
            p.cursorX = 700;  // the pointer goes to another window
            p.cursorY = 500;
        }
        // The frame of swap 4 is the first with the focus back and becomes the third entry in
        // `seen`.
        if (p.swapCount == 3) p.changeFocus(true);
        if (p.swapCount == 4) p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    // Swaps 2, 3 and 4 give three entries. The fixed indices below depend on this, so a different
    // number stops the test here.
    ASSERT_EQ(seen.size(), 3u);
    for (int frame : {0, 1}) {  // two frames without the focus
        SCOPED_TRACE(frame);
        EXPECT_EQ(seen[frame].warps, warpsAtFocusLoss);
        EXPECT_EQ(seen[frame].cursorX, 700);
        EXPECT_EQ(seen[frame].cursorY, 500);
    }
    // Back: the pointer is put at the window's centre and the view has not turned.
    EXPECT_EQ(seen[2].cursorX, 400);
    EXPECT_EQ(seen[2].cursorY, 300);
    for (const Seen& frame : seen) {
        // Compared exactly, not within a tolerance: the start direction must not have been turned
        // at all, in any of the three frames.
        EXPECT_EQ(frame.direction.x, 0.0f);
        EXPECT_EQ(frame.direction.y, 0.0f);
        EXPECT_EQ(frame.direction.z, -1.0f);
    }
}

// One row of the start-up question. `text` also decides which checks are made: with null, the run
// must show no message box, and `caption` is not looked at.
struct Question {
    const char* name;
    // Without a value no init.txt is written, which is a different case from a file that asks with
    // fullscreen=m.
    std::optional<std::string> file;
    MessageAnswer answer;
    const char* text;  // null: no question is asked
    const char* caption;
    bool fullscreen;
};

TEST_F(MainLoopTest, FullscreenQuestionInItsLanguage) {
    const std::vector<Question> questions = {
        {"no file, No gives a window", std::nullopt, MessageAnswer::no,
         "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", false},
        {"no file, Yes gives fullscreen", std::nullopt, MessageAnswer::yes,
         "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", true},
        {"n then m asks and stays windowed on Yes", "fullscreen=n\nfullscreen=m\n",
         MessageAnswer::yes, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
         false},
        {"Slovak question", "fullscreen=m\nlanguage=1\n", MessageAnswer::no, "Cela obrazovka?",
         "Nastavenie obrazovky (pocas behu pomocou F1)", false},
        {"fullscreen without a question", "fullscreen=y\n", MessageAnswer::no, nullptr, nullptr,
         true},
    };
    for (const Question& question : questions) {
        SCOPED_TRACE(question.name);
        resetShellState();
        // Lives for one pass of the loop, inside the fixture's own directory. The settings of one
        // case are therefore gone before the next one starts.
        WorkDirectory work{true};
        if (question.file) work.writeSettings(*question.file);
        // A new platform per case, so that boxes, calls and swap counts start from nothing.
        LoopPlatform platform;
        platform.answers = {question.answer};
        quitAfterFirstFrame(platform);

        EXPECT_EQ(runProgram(), 0);

        if (question.text) {
            // A failed ASSERT leaves the whole test function, so the cases after it are not run.
            // That is the price for not indexing an empty list.
            ASSERT_FALSE(platform.boxes.empty());
            EXPECT_EQ(platform.boxes[0].text, question.text);
            EXPECT_EQ(platform.boxes[0].caption, question.caption);
            EXPECT_EQ(platform.boxes[0].icon, MessageIcon::question);
            EXPECT_EQ(platform.boxes[0].buttons, MessageButtons::yesNo);
            EXPECT_EQ(platform.boxes[0].owner, MessageOwner::none);
        } else {
            EXPECT_TRUE(platform.boxes.empty());
        }
        // Not simply the answer: the third case answers Yes and still expects a window.
        EXPECT_EQ(platform.fullscreenWindow, question.fullscreen);
        EXPECT_EQ(platform.count("switchDisplayMode 800x600x16"), question.fullscreen ? 1 : 0);
    }
}

// `fullscreen` is both the argument given to runProgram and the mode expected from it. In the last
// two rows of the table the file says the opposite, so the argument has to win there.
struct FullscreenChoice {
    const char* name;
    std::optional<std::string> file;
    bool fullscreen;
};

// --windowed and --fullscreen: the settings' value is overridden and no question is asked.
TEST_F(MainLoopTest, AFullscreenChoiceOverridesTheSettingsAndAnswersTheQuestion) {
    const std::vector<FullscreenChoice> choices = {
        {"no file, windowed", std::nullopt, false},
        {"asking file, fullscreen", "fullscreen=m\n", true},
        {"fullscreen file, windowed", "fullscreen=y\n", false},
        {"windowed file, fullscreen", "fullscreen=n\n", true},
    };
    for (const FullscreenChoice& choice : choices) {
        SCOPED_TRACE(choice.name);
        resetShellState();
        WorkDirectory work{true};
        if (choice.file) work.writeSettings(*choice.file);
        LoopPlatform platform;
        quitAfterFirstFrame(platform);

        EXPECT_EQ(runProgram(choice.fullscreen), 0);

        // No answer is scripted for these runs. Even the two cases that would otherwise ask, no
        // file and fullscreen=m, must get by without a box.
        EXPECT_TRUE(platform.boxes.empty());
        EXPECT_EQ(platform.fullscreenWindow, choice.fullscreen);
    }
}

// A dropped model is shown at once and, like everything outside the scene, survives F1.
TEST_F(MainLoopTest, ADroppedModelIsShownAndKeptAcrossTheRebuild) {
    directory.writeSettings("fullscreen=n\n");
    // One flat square from -2 to 2 is enough here, as the test asks whether the model is loaded
    // and chosen, not how it looks.
    directory.write(
        "cube.dxf",
        encodeDxf(
            {{"", {Vector3{-2, -2, 0}, Vector3{2, -2, 0}, Vector3{2, 2, 0}, Vector3{-2, 2, 0}}}}));
    std::vector<bool> shown;  // at the second and fourth swap
    p.onSwap = [&] {
        // The drop comes after the first frame and must already show at swap 2. F1 is queued
        // there, swap 3 still belongs to the old window, and swap 4 reads the state in the rebuilt
        // one.
        if (p.swapCount == 1) p.dropFile("cube.dxf");
        // Both halves are needed: the scene must hold the model, and the lasting choice must point
        // at it. After F1 the scene is a new object, so its model has to have been loaded again.
        if (p.swapCount == 2 || p.swapCount == 4)
            shown.push_back(currentScene->userModel != nullptr &&
                            lasting.modelIndex == userModelIndex);
        if (p.swapCount == 2) p.events.push_back(eventOf(EventKind::keyDown, VK_F1));
        if (p.swapCount == 4) p.events.push_back(eventOf(EventKind::keyDown, VK_ESCAPE));
    };

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(shown, (std::vector<bool>{true, true}));
    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
    EXPECT_TRUE(p.boxes.empty());
    lasting.modelIndex = ringModel;  // the shell's reset leaves the scene's choice alone
}

TEST_F(MainLoopTest, FailedStartEndsWithOneAndNoFrame) {
    directory.writeSettings("fullscreen=n\n");
    // Names a step by the string the platform records for it; that step then fails for this run.
    p.failing = {"createWindow"};

    EXPECT_EQ(runProgram(), 1);

    EXPECT_EQ(p.swapCount, 0);
    // Exactly one box, so the failure is not reported again further up.
    EXPECT_EQ(p.boxCount("Chyba pri tvorbe okna."), 1);
}

TEST_F(MainLoopTest, SceneThatFailsAtStartEndsWithOne) {
    // Entered on top of the fixture's directory. Its data/ holds nothing but the init.txt written
    // next, so the settings are read but the scene finds none of its files.
    WorkDirectory withoutData;
    withoutData.writeSettings("fullscreen=n\n");

    EXPECT_EQ(runProgram(), 1);

    EXPECT_EQ(p.swapCount, 0);
    ASSERT_FALSE(p.boxes.empty());
    // The last box, because a loader may report the file it missed before the scene gives up.
    EXPECT_EQ(p.boxes.back().text, "Chyba pri vytvarani sceny.");
    EXPECT_FALSE(p.windowExists);
}

TEST_F(MainLoopTest, DataRemovedBeforeF1EndsAfterTheSceneMessage) {
    directory.writeSettings("fullscreen=n\n");
    p.onSwap = [&] {
        if (p.swapCount != 1) return;
        // Removes the links in data/, not the files they lead to, since remove_all does not follow
        // symbolic links. The relative path works because the test's directory is the current one.
        std::filesystem::remove_all("data");
        p.events.push_back(eventOf(EventKind::keyDown, VK_F1));
    };

    EXPECT_EQ(runProgram(), 1);

    // The first frame and the one that took F1. The rebuilt window presents none.
    EXPECT_EQ(p.swapCount, 2);
    ASSERT_FALSE(p.boxes.empty());
    EXPECT_EQ(p.boxes.back().text, "Chyba pri vytvarani sceny.");
    EXPECT_EQ(p.calls.back(), "unregisterWindowClass");
    EXPECT_FALSE(p.windowExists);
    // The context made for the failed rebuild must be deleted as well as the first one.
    EXPECT_EQ(p.contextsCreated, p.contextsDeleted);
}

TEST_F(MainLoopTest, FailedRebuildEndsWithOneAndNothingLeft) {
    directory.writeSettings("fullscreen=n\n");
    p.onSwap = [&] {
        if (p.swapCount != 1) return;
        p.events.push_back(eventOf(EventKind::keyDown, VK_F1));
        // Set only after the first frame, so that the first window starts normally and the rebuild
        // is what fails.
        p.failing = {"createRenderContext"};
    };

    EXPECT_EQ(runProgram(), 1);

    EXPECT_EQ(p.swapCount, 2);
    EXPECT_EQ(p.boxCount("Nejde vytvorit GL Rendering Context."), 1);
    EXPECT_EQ(p.calls.back(), "unregisterWindowClass");
    // The fullscreen window had switched the display mode before its context failed, so the mode
    // must be put back once. The windowed teardown before it restores nothing.
    EXPECT_EQ(p.count("restoreDisplayMode"), 1);
    EXPECT_FALSE(p.windowExists);
    EXPECT_EQ(p.contextsCreated, p.contextsDeleted);
    EXPECT_GE(p.cursorVisibility, 0);  // visible: each teardown shows it, the failed one too
}

}  // namespace

// Lines of `text`, each without its line feed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Stops at the end of the text, so a final line feed adds no empty line, while an empty line
    // in the middle is kept: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text. `start` then becomes size +
        // 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A row fails either a platform step or a data file, and leaves the other null. `replacement`
// needs `removedFile`, because the bytes are written under that name.
struct StartFailure {
    const char* name;
    const char* failingStep;            // scripted platform failure, or null
    const char* platformText;           // what the platform gives as its reason
    const char* removedFile;            // data file taken away, or null
    std::vector<std::string> lines;     // {data} stands for the data folder's absolute path
    const char* replacement = nullptr;  // bytes put in the removed file's place, if any
};

TEST_F(MainLoopTest, EachFailedStartEndsWithOneAndOneLinePerMessageNamingTheCause) {
    // Expected lines stand in the order they are written, cause first. A missing BMP gives two,
    // from the image and the scene; a missing JPG gives three, as its loader reports too.
    const std::vector<StartFailure> failures = {
        {"no display",
         "registerWindowClass",
         "no display could be opened (DISPLAY=unset, WAYLAND_DISPLAY=unset): no video device",
         nullptr,
         {"lumevra: ERROR: Chyba pri registracii triedy okna. (no display could be opened "
          "(DISPLAY=unset, WAYLAND_DISPLAY=unset): no video device)"}},
        {"GL context refused",
         "createRenderContext",
         "GLXBadFBConfig",
         nullptr,
         {"lumevra: ERROR: Nejde vytvorit GL Rendering Context. (GLXBadFBConfig)"}},
        {"no window", "createWindow", "", nullptr, {"lumevra: ERROR: Chyba pri tvorbe okna."}},
        {"glass image",
         nullptr,
         nullptr,
         "stained.bmp",
         {"lumevra: data/stained.bmp: Chyba načítania obrázka. ({data}/stained.bmp: no such file)",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"light image",
         nullptr,
         nullptr,
         "svetlo.jpg",
         {"lumevra: Error: Unable to load JPG File! ({data}/svetlo.jpg: no such file)",
          "lumevra: data/svetlo.jpg: Chyba načítania obrázka. ({data}/svetlo.jpg: no such file)",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"font",
         nullptr,
         nullptr,
         "font.bmp",
         {"lumevra: data/font.bmp: Chyba načítania obrázka. ({data}/font.bmp: no such file)",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"room",
         nullptr,
         nullptr,
         "steny.dxf",
         {"lumevra: {data}/steny.dxf: cannot open the file: No such file or directory",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"first solid",
         nullptr,
         nullptr,
         "6kriz.dxf",
         {"lumevra: {data}/6kriz.dxf: cannot open the file: No such file or directory",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"second solid",
         nullptr,
         nullptr,
         "Tetrahedron_4.dxf",
         {"lumevra: {data}/Tetrahedron_4.dxf: cannot open the file: No such file or directory",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"third solid",
         nullptr,
         nullptr,
         "Hexahedron_6.dxf",
         {"lumevra: {data}/Hexahedron_6.dxf: cannot open the file: No such file or directory",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"fourth solid",
         nullptr,
         nullptr,
         "Octahedron_8.dxf",
         {"lumevra: {data}/Octahedron_8.dxf: cannot open the file: No such file or directory",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"last solid",
         nullptr,
         nullptr,
         "Icosahedron_20.dxf",
         {"lumevra: {data}/Icosahedron_20.dxf: cannot open the file: No such file or directory",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
        {"glass image that is no image",
         nullptr,
         nullptr,
         "stained.bmp",
         {"lumevra: data/stained.bmp: Chyba načítania obrázka. ({data}/stained.bmp: truncated BMP "
          "file)",
          "lumevra: ERROR: Chyba pri vytvarani sceny."},
         "BM but nothing more"},
        {"teapot texture",
         nullptr,
         nullptr,
         "porcelain.jpg",
         {"lumevra: Error: Unable to load JPG File! ({data}/porcelain.jpg: no such file)",
          "lumevra: data/porcelain.jpg: Chyba načítania obrázka. ({data}/porcelain.jpg: no such "
          "file)",
          "lumevra: ERROR: Chyba pri vytvarani sceny."}},
    };
    for (const StartFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        resetShellState();
        WorkDirectory work{true};
        work.writeSettings("fullscreen=n\n");
        // The entry is a symbolic link, and remove takes away the link alone. It must go before a
        // replacement is written: opening the link for writing would overwrite the repository's
        // own data file.
        if (failure.removedFile) std::filesystem::remove(work.path / "data" / failure.removedFile);
        if (failure.replacement) {
            work.write(std::string("data/") + failure.removedFile, failure.replacement);
        }
        LoopPlatform platform;
        if (failure.failingStep) platform.failing = {failure.failingStep};
        if (failure.platformText) platform.errorText = failure.platformText;

        // Only runProgram runs between the two capture calls. googletest allows one stderr capture
        // at a time, so each case must end its own before the next begins.
        testing::internal::CaptureStderr();
        int status = runProgram();
        std::string errors = testing::internal::GetCapturedStderr();

        // The lines name the files by their absolute paths.
        std::vector<std::string> expected = failure.lines;
        const std::string data = (work.path / "data").string();
        // Works on a copy, since the table is const and the folder differs from case to case.
        for (std::string& line : expected) {
            // Searches from the start after each replacement until none is left, as a line may
            // name the folder more than once. 6 is the length of "{data}"; the loop ends because
            // the inserted path does not contain that text.
            for (std::size_t at; (at = line.find("{data}")) != std::string::npos;)
                line.replace(at, 6, data);
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(platform.swapCount, 0);
        // Compares the whole list, so an extra line, a missing one or a different order fails too.
        EXPECT_EQ(linesOf(errors), expected);
    }
}
