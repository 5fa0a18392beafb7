// The UTC clock: a moment of the system clock as the time of day the seed is made from.
#include <gtest/gtest.h>

#include "forms/Clock.h"

namespace zerpo {
namespace {

TEST(ClockTest, TimeOfDayOfAMoment) {
    using namespace std::chrono;
    struct Case {
        milliseconds sinceEpoch;
        UtcTimeOfDay expected;
    };
    const Case cases[] = {
        {milliseconds(0), {0, 0, 0, 0}},
        // 2026-12-16 13:45:30.250 UTC: whole days drop out.
        {milliseconds(1'797'428'730'250), {13, 45, 30, 250}},
        {milliseconds(86'399'999), {23, 59, 59, 999}},
        // Before the epoch the day still runs forward.
        {milliseconds(-1), {23, 59, 59, 999}},
    };
    for (const Case& c : cases) {
        const UtcTimeOfDay t = UtcTimeOfDayAt(system_clock::time_point(duration_cast<system_clock::duration>(c.sinceEpoch)));
        EXPECT_EQ(MillisecondsOfDay(t), MillisecondsOfDay(c.expected)) << c.sinceEpoch.count();
        EXPECT_EQ(t.hour, c.expected.hour);
    }
}

}  // namespace
}  // namespace zerpo
