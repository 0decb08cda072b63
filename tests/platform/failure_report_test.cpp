// A failure is one line on standard error, whatever the names in it hold.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(FailureReport, ControlCharactersInANameAreWrittenAsEscapes) {
    ::testing::internal::CaptureStderr();
    reportFailure("/tmp/two\nlines.obj", std::string("cause\r\twith \x7f"));
    std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(said, "lumevra: /tmp/two\\nlines.obj: cause\\r\\x09with \\x7F\n");
}

}  // namespace
