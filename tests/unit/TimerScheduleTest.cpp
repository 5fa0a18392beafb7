// The form's timers on a fed clock: when each falls due, merged late ticks, changes of interval and
// of Enabled, the idle cap, a handler that raises an error, and the test clock's minute.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/TestMinute.h"
#include "forms/TimerSchedule.h"

namespace zerpo {
namespace {

// A form with a fast and a slow timer that records which handler ran when.
class TimedForm : public TSpriteForm {
public:
    TTimer Fast, Slow;
    std::vector<std::string> calls;
    std::uint64_t now = 0;

    TimedForm() : TSpriteForm(100, 100) {
        Fast.SetInterval(20);
        Slow.SetInterval(300);
        Fast.OnTimer = [this](TObject* sender) { Record("fast", sender, Fast); };
        Slow.OnTimer = [this](TObject* sender) { Record("slow", sender, Slow); };
        RegisterTimer(Fast);
        RegisterTimer(Slow);
    }

private:
    void Record(const char* name, TObject* sender, TTimer& timer) {
        calls.push_back(std::string(name) + "@" + std::to_string(now) + (sender == &timer ? "" : " (wrong sender)"));
    }
};

class TimerScheduleTest : public ::testing::Test {
protected:
    TimedForm form;
    TimerSchedule schedule{form};
    std::vector<std::string> errors;

    std::uint64_t RunAt(std::uint64_t now) {
        form.now = now;
        return schedule.RunDue(now, [this](const Exception& e) { errors.push_back(e.ClassName() + ": " + e.Message()); });
    }
};

TEST_F(TimerScheduleTest, EachTimerFallsDueAfterItsIntervalFromStart) {
    schedule.Start(1000);
    EXPECT_EQ(RunAt(1019), 1020u);
    EXPECT_TRUE(form.calls.empty());
    EXPECT_EQ(RunAt(1020), 1040u);
    EXPECT_EQ(RunAt(1040), 1060u);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"fast@1020", "fast@1040"}));
    EXPECT_EQ(schedule.Calls(0), 2u);
    EXPECT_EQ(schedule.Calls(1), 0u);
}

// A busy loop or a sleeping machine makes no tick up: one call, and the count keeps its phase.
TEST_F(TimerScheduleTest, LateTicksMergeIntoOne) {
    schedule.Start(1000);
    EXPECT_EQ(RunAt(1310), 1320u);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"fast@1310", "slow@1310"}));
    RunAt(1000 + 24 * 60 * 60 * 1000);  // a day asleep
    EXPECT_EQ(schedule.Calls(0), 2u);
    EXPECT_EQ(schedule.Calls(1), 2u);
}

TEST_F(TimerScheduleTest, ANewIntervalRestartsTheCountFromThen) {
    schedule.Start(1000);
    RunAt(1020);
    // Set by a handler: the next look counts from the moment the handler ran.
    form.Fast.OnTimer = [this](TObject*) {
        form.calls.push_back("fast@" + std::to_string(form.now));
        form.Fast.SetInterval(50);
    };
    EXPECT_EQ(RunAt(1040), 1090u);
    EXPECT_EQ(RunAt(1089), 1090u);
    EXPECT_EQ(form.calls.size(), 2u);
    // Set between looks, even to the same value: the count restarts at the next look.
    form.Fast.OnTimer = [this](TObject*) { form.calls.push_back("fast@" + std::to_string(form.now)); };
    form.Fast.SetInterval(50);
    EXPECT_EQ(RunAt(1089), 1139u);
    // A bare change of Interval restarts it too.
    form.Fast.Interval = 30;
    EXPECT_EQ(RunAt(1100), 1130u);
    EXPECT_EQ(form.calls.size(), 2u);
}

TEST_F(TimerScheduleTest, ADisabledTimerIsNotCalledAndCountsAfreshWhenEnabled) {
    schedule.Start(1000);
    form.Fast.Enabled = false;
    EXPECT_EQ(RunAt(1100), 1300u);
    form.Slow.Interval = 0;  // an interval of 0 stops a timer as well
    EXPECT_EQ(RunAt(1400), 2400u);
    EXPECT_TRUE(form.calls.empty());
    form.Fast.Enabled = true;
    EXPECT_EQ(RunAt(1500), 1520u);
    RunAt(1520);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"fast@1520"}));
}

TEST_F(TimerScheduleTest, TheAnswerIsNeverLaterThanTheIdleCap) {
    form.Fast.SetInterval(60000);
    form.Slow.SetInterval(180000);
    schedule.Start(0);
    EXPECT_EQ(RunAt(0), TimerSchedule::kIdleCapMs);
    EXPECT_EQ(RunAt(58000), 58000 + TimerSchedule::kIdleCapMs);
    EXPECT_EQ(RunAt(59500), 60000u);
}

TEST_F(TimerScheduleTest, AnErrorInOneHandlerIsReportedAndTheOthersRunOn) {
    form.Fast.OnTimer = [](TObject*) { throw EConvertError("'x' は整数ではありません"); };
    form.Slow.SetInterval(20);
    schedule.Start(0);
    EXPECT_EQ(RunAt(20), 40u);
    EXPECT_EQ(RunAt(40), 60u);
    EXPECT_EQ(errors, (std::vector<std::string>{"EConvertError: 'x' は整数ではありません",
                                                "EConvertError: 'x' は整数ではありません"}));
    EXPECT_EQ(form.calls, (std::vector<std::string>{"slow@20", "slow@40"}));
}

TEST_F(TimerScheduleTest, FireCallsAHandlerAtOnceWithoutMovingItsCount) {
    schedule.Start(0);
    form.now = 5;
    EXPECT_TRUE(schedule.Fire(1, nullptr));
    EXPECT_FALSE(schedule.Fire(2, nullptr));
    EXPECT_EQ(RunAt(20), 40u);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"slow@5", "fast@20"}));
    EXPECT_EQ(schedule.Calls(1), 1u);
}

// The test clock's minute: a timer of a minute runs at it, from the start and after a new interval;
// every other timer keeps its own interval.
TEST_F(TimerScheduleTest, ATestMinuteShortensOnlyTheMinuteTimer) {
    TimerSchedule shortened{form, 500};
    form.Slow.SetInterval(kMinuteMs);
    shortened.Start(0);
    form.now = 500;
    EXPECT_EQ(shortened.RunDue(500, nullptr), 520u);
    EXPECT_EQ(shortened.Calls(1), 1u);
    form.Slow.SetInterval(180000);  // any other interval is kept as set
    form.now = 1000;
    shortened.RunDue(1000, nullptr);
    form.now = 1500;
    shortened.RunDue(1500, nullptr);
    EXPECT_EQ(shortened.Calls(1), 1u);
    form.Slow.SetInterval(kMinuteMs);
    form.now = 2000;
    shortened.RunDue(2000, nullptr);
    form.now = 2500;
    shortened.RunDue(2500, nullptr);
    EXPECT_EQ(shortened.Calls(1), 2u);
}

TEST(TestMinuteTest, TheVariableGivesTheMinuteOrAnError) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> minute;
    } cases[] = {
        {nullptr, kMinuteMs}, {"", kMinuteMs},       {"1", 1u},           {"3000", 3000u},
        {"60000", 60000u},    {"0", std::nullopt},   {"60001", std::nullopt}, {"99999999999", std::nullopt},
        {"-5", std::nullopt}, {"3 s", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ParseTestMinute(c.text, error), c.minute) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(error.empty(), c.minute.has_value()) << (c.text ? c.text : "(unset)");
    }
}

}  // namespace
}  // namespace zerpo
