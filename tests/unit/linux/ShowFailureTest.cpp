// The watcher's line for a show that failed: nothing for a show that ended well.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "ShowFailure.h"

namespace zerpo::idle {
namespace {

// waitpid's status for an exit with `code` or for death by `signal`.
int Exited(int code) { return (code & 0xff) << 8; }
int Killed(int signal) { return signal & 0x7f; }

TEST(ShowFailureTest, OnlyAFailedShowGetsALine) {
    ASSERT_TRUE(WIFEXITED(Exited(3)) && WEXITSTATUS(Exited(3)) == 3);
    ASSERT_TRUE(WIFSIGNALED(Killed(SIGSEGV)) && WTERMSIG(Killed(SIGSEGV)) == SIGSEGV);
    struct Case {
        int status;
        const char* line;
    };
    const Case cases[] = {
        {Exited(0), ""},
        {Exited(1), "the show failed: it ended with status 1"},
        {Exited(255), "the show failed: it ended with status 255"},
        {Killed(SIGKILL), "the show failed: it was ended by signal 9 (SIGKILL)"},
        {Killed(SIGSEGV), "the show failed: it was ended by signal 11 (SIGSEGV)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowFailureText(c.status), c.line) << c.status;
}

}  // namespace
}  // namespace zerpo::idle
