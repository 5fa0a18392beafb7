// The guarded call into a form: every kind of error is reported once as an Exception and stops there.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "forms/HandlerGuard.h"

namespace zerpo {
namespace {

struct Reported {
    std::string className, message;
};

TEST(HandlerGuardTest, ReportsEveryKindOfErrorAsAnException) {
    struct Case {
        const char* what;
        std::function<void()> call;
        Reported expected;
    };
    const std::vector<Case> cases = {
        {"the framework's own", [] { throw EConvertError("'x' は整数ではありません"); },
         {"EConvertError", "'x' は整数ではありません"}},
        {"a standard library error", [] { throw std::bad_alloc(); }, {"Exception", std::bad_alloc().what()}},
        {"a standard runtime error", [] { throw std::runtime_error("disk full"); }, {"Exception", "disk full"}},
        {"something that is no exception class", [] { throw 42; }, {"Exception", "不明な例外です"}},
    };
    for (const Case& c : cases) {
        std::vector<Reported> reports;
        const bool ok = GuardedCall([&](const Exception& e) { reports.push_back({e.ClassName(), e.Message()}); },
                                    c.call);
        EXPECT_FALSE(ok) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0].className, c.expected.className) << c.what;
        EXPECT_EQ(reports[0].message, c.expected.message) << c.what;
    }
}

TEST(HandlerGuardTest, ACallThatSucceedsReportsNothing) {
    int calls = 0, reports = 0;
    EXPECT_TRUE(GuardedCall([&](const Exception&) { ++reports; }, [&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reports, 0);
}

// The report is itself code of the window layer (a box, a log): its failure must not escape into C
// frames either, and neither may a missing report.
TEST(HandlerGuardTest, AFailingOrMissingReportDoesNotEscape) {
    EXPECT_FALSE(GuardedCall([](const Exception&) { throw std::runtime_error("no box"); },
                             [] { throw EOSError("refused"); }));
    EXPECT_FALSE(GuardedCall(ErrorReport(), [] { throw 1; }));
}

TEST(HandlerGuardTest, OsErrorTextGivesTheCodeAndTheSystemsTextOnItsOwnLine) {
    EXPECT_EQ(OsErrorText(3, "BadWindow (invalid Window parameter)"),
              "システム エラー。 コード: 3。\nBadWindow (invalid Window parameter)");
    EXPECT_EQ(OsErrorText(1400, ""), "システム エラー。 コード: 1400。");
}

}  // namespace
}  // namespace zerpo
