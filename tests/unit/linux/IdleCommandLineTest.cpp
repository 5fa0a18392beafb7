// The watcher's command line: which idle times it takes, and which words are its own.
#include <gtest/gtest.h>

#include "IdleCommandLine.h"

namespace zerpo::idle {
namespace {

// A bare number counts minutes, so "5" is 5 * 60 * 1000 = 300000 ms; a single lower-case s, m or h
// picks another unit. The limit of 8 hours is inclusive and holds for the resulting time in
// whatever unit it was written: 480, 28800s and 8h pass, one more of each is refused. Zero, signs,
// spaces and fractions are refused too.
TEST(IdleCommandLineTest, ReadsIdleTimes) {
    const struct {
        const char* text;
        // Empty means the text is refused. The last row's digits are 2^64 - 1, which still fits 64
        // bits, but the same number of seconds in milliseconds does not, so the multiplication
        // needs guarding as well as the reading of digits.
        std::optional<std::uint64_t> ms;
    } cases[] = {
        {"5", 300000},
        {"1", 60000},
        {"30s", 30000},
        {"1s", 1000},
        {"5m", 300000},
        {"2h", 7200000},
        {"480", 28800000},      // 8 hours, the longest
        {"28800s", 28800000},
        {"8h", 28800000},
        {"481", std::nullopt},  // past 8 hours
        {"28801s", std::nullopt},
        {"9h", std::nullopt},
        {"0", std::nullopt},
        {"0s", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"s", std::nullopt},
        {"5 m", std::nullopt},
        {" 5", std::nullopt},
        {"5x", std::nullopt},
        {"5ms", std::nullopt},
        {"5M", std::nullopt},
        {"99999999999999999999", std::nullopt},  // beyond 64 bits
        {"18446744073709551615s", std::nullopt},
    };
    // Comparing optionals covers both outcomes: two empty ones are equal, and an empty one never
    // equals a time.
    for (const auto& c : cases) EXPECT_EQ(ParseIdleTime(c.text), c.ms) << '"' << c.text << '"';
}

// The first word decides whether the line is the watcher's: "/s" ahead of --when-idle yields None.
// A missing time is BadTime after --when-idle, but after --autostart on it means 10 minutes,
// 600000 ms. A surplus word is Usage.
TEST(IdleCommandLineTest, TakesOnlyItsOwnWords) {
    using Kind = IdleCommand::Kind;
    const struct {
        std::vector<std::string> args;
        Kind kind;
        // Compared only for WhenIdle and AutostartOn; the 0 in the other rows is filler.
        std::uint64_t ms;
    } cases[] = {
        {{"--when-idle", "5"}, Kind::WhenIdle, 300000},
        {{"-when-idle", "30s"}, Kind::WhenIdle, 30000},
        {{"--when-idle=2m"}, Kind::WhenIdle, 120000},
        {{"--when-idle"}, Kind::BadTime, 0},
        {{"--when-idle", "0"}, Kind::BadTime, 0},
        {{"--when-idle="}, Kind::BadTime, 0},
        {{"--when-idle", "5", "/s"}, Kind::Usage, 0},
        {{"--autostart", "on"}, Kind::AutostartOn, 600000},
        {{"--autostart", "on", "3m"}, Kind::AutostartOn, 180000},
        {{"--autostart=on", "90s"}, Kind::AutostartOn, 90000},
        {{"--autostart", "on", "never"}, Kind::BadTime, 0},
        {{"--autostart", "off"}, Kind::AutostartOff, 0},
        {{"--autostart", "off", "5"}, Kind::Usage, 0},
        {{"--autostart"}, Kind::Usage, 0},
        {{"--autostart", "yes"}, Kind::Usage, 0},
        // Everyone else's words.
        {{}, Kind::None, 0},
        {{"/s"}, Kind::None, 0},
        {{"--root"}, Kind::None, 0},
        {{"-w"}, Kind::None, 0},
        {{"/s", "--when-idle", "5"}, Kind::None, 0},
        {{"--when-idler", "5"}, Kind::None, 0},
    };
    for (const auto& c : cases) {
        const IdleCommand command = ParseIdleCommand(c.args);
        std::string line;
        for (const auto& word : c.args) line += word + ' ';
        EXPECT_EQ(command.kind, c.kind) << line;
        // For the other kinds idleMs is left unchecked, so nothing here promises what it holds.
        if (c.kind == Kind::WhenIdle || c.kind == Kind::AutostartOn) {
            EXPECT_EQ(command.idleMs, c.ms) << line;
        }
    }
}

TEST(IdleCommandLineTest, BadTimeIsOneLineNamingIt) {
    const std::string named = BadIdleTimeLine("zerpo", "abc");
    EXPECT_EQ(named.find('\n'), std::string::npos);
    // rfind with position 0 can match only at the very start, which makes this a prefix test; what
    // follows the prefix is free to change.
    EXPECT_EQ(named.rfind("zerpo: 'abc' is no idle time", 0), 0u) << named;
    EXPECT_NE(BadIdleTimeLine("zerpo", "").find("no idle time was given"), std::string::npos);
}

}  // namespace
}  // namespace zerpo::idle
