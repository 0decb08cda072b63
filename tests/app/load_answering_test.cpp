// The shell's answer to the load-progress hook: events taken during a load, at most every
// 50 ms, and a close request that tears the window down and ends the process with code 0.
#include "app/load_answering.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/gl_window.h"
#include "core/input_state.h"
#include "core/load_progress.h"
#include "core/virtual_keys.h"
#include "models/dxf_model.h"
#include "tests/app/platform_events.h"
#include "tests/app/shell_state.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"

namespace {

// Writes the calls made so far to standard error once the teardown's last step is reached,
// so that a test of a process that ends can see how it ended.
class TeardownReportingPlatform : public TestPlatform {
  public:
    bool unregisterWindowClass() override {
        bool result = TestPlatform::unregisterWindowClass();
        std::string all;
        for (const std::string& call : calls) all += call + "; ";
        std::fprintf(stderr, "calls: %s\n", all.c_str());
        return result;
    }
};

class LoadAnsweringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetShellState();
        setLoadProgressHandler(answerDuringLoad);
        // Each test starts well after the last pump of the one before.
        static std::uint32_t start = 0;
        start += 1000;
        p.millisecondValue = start;
    }
    void TearDown() override { setLoadProgressHandler(nullptr); }

    TeardownReportingPlatform p;
};

TEST_F(LoadAnsweringTest, EventsDuringALoadReachTheKeyTable) {
    inputState.press('W');
    inputState.endFrame();  // held since a frame that saw it
    p.events = {eventOf(EventKind::keyUp, 'W'), eventOf(EventKind::keyDown, VK_SHIFT),
                eventOf(EventKind::keyDown, VK_F1)};

    reportLoadProgress();

    EXPECT_TRUE(p.events.empty());
    EXPECT_FALSE(inputState.down('W'));
    EXPECT_TRUE(inputState.down(VK_SHIFT));
    EXPECT_TRUE(inputState.down(VK_F1));  // F1 is the loop's, once the load is done
}

// Esc held since before the load (with F1, which rebuilds the window) leaves the load to end
// and the loop to quit; Esc pressed during the load ends both at once.
TEST_F(LoadAnsweringTest, OnlyAnEscPressedDuringTheLoadEndsIt) {
    inputState.press(VK_ESCAPE);
    p.events = {eventOf(EventKind::keyDown, 'A')};

    reportLoadProgress();
    EXPECT_TRUE(p.events.empty());

    p.millisecondValue += 50;
    p.events = {eventOf(EventKind::keyDown, VK_ESCAPE)};
    EXPECT_EXIT(reportLoadProgress(), testing::ExitedWithCode(0), "unregisterWindowClass;");
}

TEST_F(LoadAnsweringTest, EventsAreTakenAtMostEvery50Milliseconds) {
    reportLoadProgress();
    p.events = {eventOf(EventKind::keyDown, 'A')};

    p.millisecondValue += 49;
    reportLoadProgress();
    EXPECT_EQ(p.events.size(), 1u);

    p.millisecondValue += 1;
    reportLoadProgress();
    EXPECT_TRUE(p.events.empty());
    EXPECT_TRUE(inputState.down('A'));
}

TEST_F(LoadAnsweringTest, MillisecondClockWrapDoesNotStopThePumping) {
    p.millisecondValue = 0xFFFFFFF0u;
    reportLoadProgress();
    p.events = {eventOf(EventKind::keyDown, 'A')};

    p.millisecondValue = 0x30u;  // 64 ms later, past the wrap
    reportLoadProgress();

    EXPECT_TRUE(p.events.empty());
}

TEST_F(LoadAnsweringTest, CloseDuringALoadTearsDownAndEndsWithZero) {
    glWindow.fullscreen = true;
    glWindow.windowHandle = true;
    glWindow.deviceContext = true;
    glWindow.renderContext = true;
    p.events = {eventOf(EventKind::keyDown, 'W'), eventOf(EventKind::close)};

    EXPECT_EXIT(reportLoadProgress(), testing::ExitedWithCode(0),
                "calls: showCursor 1; restoreDisplayMode; releaseContext; deleteRenderContext; "
                "releaseDeviceContext; destroyWindow; unregisterWindowClass;");
}

// A room of this many faces makes the DXF reader report its progress twice.
std::string dxfOfFaces(int count) {
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int face = 0; face < count; ++face) {
        text +=
            "0\n3DFACE\n8\nroom\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
            "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

// The reader itself reports: a close request waiting when a DXF load starts ends the process
// before the load is done, with the window torn down.
TEST_F(LoadAnsweringTest, CloseDuringADxfLoadEndsTheProcessBeforeTheLoadIsDone) {
    TemporaryDirectory directory("load_answering_");
    std::ofstream("room.dxf") << dxfOfFaces(10000);
    glWindow.windowHandle = true;
    p.events = {eventOf(EventKind::close)};

    EXPECT_EXIT(DxfModel("room.dxf"), testing::ExitedWithCode(0),
                "destroyWindow; unregisterWindowClass;");
}

}  // namespace
