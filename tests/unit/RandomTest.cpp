// The random source: known sequences, the edge ranges and the reseed from the clock.
#include <gtest/gtest.h>

#include <limits>

#include "forms/Random.h"

namespace zerpo {
namespace {

TEST(RandomTest, FiveDrawsFromSeedZero) {
    RandomSeed = 0;
    const std::int32_t expected[] = {0, 3, 86, 20, 27};
    for (std::int32_t e : expected) EXPECT_EQ(RandomBelow(100), e);
}

TEST(RandomTest, EdgeRanges) {
    struct Case {
        std::uint32_t seed;
        std::int32_t n;
        std::int32_t expected;
        std::uint32_t nextSeed;
    };
    const Case cases[] = {
        {0, 0, 0, 1},                          // N = 0 gives 0 but still advances
        {0, -1, 0, 1},                         // N = -1: the new seed minus one
        {5, -1, 673879065, 673879066},
        {0xFFFFFFFFu, 100, 96, 0xF7F77BFCu},   // the seed wraps mod 2^32
        {0, 1, 0, 1},
        {0, 0x7FFFFFFF, 0, 1},
        {1, 0x7FFFFFFF, 67387906, 134775814},
        {1, -2, 134775813, 134775814},          // any signed value for a negative range
        {0x80000000u, std::numeric_limits<std::int32_t>::min(), 0x40000000, 0x80000001u},
    };
    for (const Case& c : cases) {
        RandomSeed = c.seed;
        EXPECT_EQ(RandomBelow(c.n), c.expected) << "seed " << c.seed << " n " << c.n;
        EXPECT_EQ(RandomSeed, c.nextSeed) << "seed " << c.seed;
    }
}

TEST(RandomTest, PositiveRangesStayInside) {
    RandomSeed = 12345;
    for (std::int32_t n : {1, 2, 3, 50, 100, 544, 1 << 30}) {
        for (int k = 0; k < 1000; ++k) {
            const std::int32_t r = RandomBelow(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
}

TEST(RandomTest, ReseedTakesMillisecondsSinceUtcMidnight) {
    ReseedFromClock([] { return UtcTimeOfDay{0, 0, 0, 0}; });
    EXPECT_EQ(RandomSeed, 0u);
    ReseedFromClock([] { return UtcTimeOfDay{0, 1, 0, 0}; });
    EXPECT_EQ(RandomSeed, 60000u);
    ReseedFromClock([] { return UtcTimeOfDay{23, 59, 59, 999}; });
    EXPECT_EQ(RandomSeed, 86'399'999u);
    EXPECT_EQ(MillisecondsOfDay(TimeOfDayFromMilliseconds(45'296'789)), 45'296'789u);
}

}  // namespace
}  // namespace zerpo
