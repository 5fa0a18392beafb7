// Error lines on standard error: one line, and what went wrong without the program's class names
// (the Windows box names the class; a user reading a terminal gets the message).
#include <gtest/gtest.h>

#include "ErrorLine.h"

namespace zerpo {
namespace {

TEST(ErrorLineTest, AnUncaughtErrorIsItsMessageOnOneLine) {
    const EOSError lost("lost the connection to the Wayland compositor: Broken pipe");
    EXPECT_EQ(UncaughtErrorLine("zerpo", lost), "zerpo: lost the connection to the Wayland compositor: Broken pipe");
    EXPECT_EQ(UncaughtErrorLine("zerpo", EOSError("two\nlines")), "zerpo: two lines");
}

}  // namespace
}  // namespace zerpo
