// Which command lines the Linux program takes as a hack's and which it leaves to the entry: the
// Windows-style switches must reach the entry unchanged, whatever the hack options look like.
#include <gtest/gtest.h>

#include "HackCommandLine.h"

namespace zerpo {
namespace {

using Kind = HackRequest::Kind;

struct Case {
    std::vector<std::string> args;
    const char* environment;  // $XSCREENSAVER_WINDOW
    Kind kind;
    std::uint32_t window;
};

TEST(HackCommandLineTest, SplitsHackOptionsFromWindowsSwitches) {
    const Case cases[] = {
        // The Windows host's switches and what people type instead, with and without a host window.
        {{}, nullptr, Kind::Entry, 0},
        {{"/s"}, "0x400008", Kind::Entry, 0},
        {{"-s"}, nullptr, Kind::Entry, 0},
        {{"/c:1234"}, nullptr, Kind::Entry, 0},
        {{"-c:1234"}, nullptr, Kind::Entry, 0},
        {{"/p", "1234"}, nullptr, Kind::Entry, 0},
        {{"-p", "--root"}, nullptr, Kind::Entry, 0},
        {{"xc"}, nullptr, Kind::Entry, 0},
        {{"ab"}, nullptr, Kind::Entry, 0},
        {{"--"}, nullptr, Kind::Entry, 0},
        {{""}, "0x400008", Kind::Entry, 0},
        {{"root"}, nullptr, Kind::Entry, 0},
        // The host's window through the environment, only when nothing else is asked.
        {{}, "0x400008", Kind::Window, 0x400008},
        {{}, " 4194312 ", Kind::Window, 4194312},
        {{}, "", Kind::Entry, 0},
        {{"--root"}, "", Kind::Root, 0},
        {{"--root"}, "0x400008", Kind::Window, 0x400008},
        {{"--window-id", "77"}, "abc", Kind::Window, 77},
        // A host's window that is none is an error, not a reason to open something else.
        {{}, "0", Kind::NotAWindowId, 0},
        {{}, "window", Kind::NotAWindowId, 0},
        {{}, "abc", Kind::NotAWindowId, 0},
        {{}, "-1", Kind::NotAWindowId, 0},
        {{}, "0xZZ", Kind::NotAWindowId, 0},
        {{}, "99999999999", Kind::NotAWindowId, 0},
        {{"--root"}, "abc", Kind::NotAWindowId, 0},
        {{"-root"}, "0", Kind::NotAWindowId, 0},
        // Hack options, with one dash or two.
        {{"--root"}, nullptr, Kind::Root, 0},
        {{"--window-id", "1234"}, nullptr, Kind::Window, 1234},
        {{"-window-id", "0x4D2"}, nullptr, Kind::Window, 1234},
        {{"--window-id=0X4d2"}, nullptr, Kind::Window, 1234},
        {{"--root", "--window-id", "77"}, nullptr, Kind::Window, 77},
        {{"--window-id", "0xFFFFFFFF"}, nullptr, Kind::Window, 0xFFFFFFFFu},
        {{"--window-id", "abc"}, nullptr, Kind::NotAWindowId, 0},
        {{"--window-id", "-5"}, nullptr, Kind::NotAWindowId, 0},
        {{"--window-id", "0x100000000"}, nullptr, Kind::NotAWindowId, 0},
        {{"--window-id", "12 3"}, nullptr, Kind::NotAWindowId, 0},
        {{"--window-id", "+5"}, nullptr, Kind::NotAWindowId, 0},
        {{"--window-id", "0x-5"}, nullptr, Kind::NotAWindowId, 0},
        {{"--window-id", "0x"}, nullptr, Kind::NotAWindowId, 0},
        // The desktop entry's word: the service's window when it gives one, else the show.
        {{"--screensaver-entry"}, nullptr, Kind::Show, 0},
        {{"--screensaver-entry"}, "", Kind::Show, 0},
        {{"-screensaver-entry"}, "0x400008", Kind::Window, 0x400008},
        {{"--screensaver-entry"}, "abc", Kind::NotAWindowId, 0},
        {{"--screensaver-entry", "--root"}, nullptr, Kind::Root, 0},
        {{"--screensaver-entry", "--window-id", "77"}, nullptr, Kind::Window, 77},
        {{"--screensaver-entry", "extra"}, nullptr, Kind::Usage, 0},
        // Help, with one dash or two, unless an unknown option comes first.
        {{"--help"}, nullptr, Kind::Help, 0},
        {{"-help"}, "0x400008", Kind::Help, 0},
        {{"--root", "--help"}, nullptr, Kind::Help, 0},
        {{"--fps", "--help"}, nullptr, Kind::Usage, 0},
        {{"/s", "--help"}, nullptr, Kind::Entry, 0},
        {{"--window-id"}, nullptr, Kind::Usage, 0},
        {{"--fps"}, nullptr, Kind::Usage, 0},
        {{"---root"}, nullptr, Kind::Usage, 0},
        {{"-sx"}, nullptr, Kind::Usage, 0},
        {{"--root", "extra"}, nullptr, Kind::Usage, 0},
        {{"--root", "-"}, nullptr, Kind::Usage, 0},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        const HackRequest r = ParseHackCommandLine(c.args, c.environment);
        EXPECT_EQ(r.kind, c.kind) << shown << " with " << (c.environment ? c.environment : "(unset)");
        if (c.kind == Kind::Window) {
            EXPECT_EQ(r.window, c.window) << shown;
        }
    }
}

TEST(HackCommandLineTest, NamesTheTextThatIsNoWindowId) {
    EXPECT_EQ(ParseHackCommandLine({"-window-id", "12x"}, nullptr).text, "12x");
    EXPECT_EQ(ParseHackCommandLine({"--window-id="}, nullptr).text, "");
    EXPECT_FALSE(ParseHackCommandLine({"--window-id", "12x"}, "0x400008").fromEnvironment);
    const HackRequest host = ParseHackCommandLine({"--root"}, " 0xZZ");
    EXPECT_EQ(host.text, " 0xZZ");
    EXPECT_TRUE(host.fromEnvironment);
}

TEST(HackCommandLineTest, TakesTheScaleOutWhereverItStands) {
    using SK = ScaleOption::Kind;
    struct ScaleCase {
        std::vector<std::string> args;
        SK kind;
        double scale;
        std::vector<std::string> left;
    };
    const ScaleCase cases[] = {
        {{"/s"}, SK::Absent, 0, {"/s"}},
        {{"/s", "--scale", "2"}, SK::Given, 2, {"/s"}},
        {{"--scale", "1.5", "/p", "1234"}, SK::Given, 1.5, {"/p", "1234"}},
        {{"--root", "-scale", "1.25"}, SK::Given, 1.25, {"--root"}},
        {{"--scale=2.5", "--window-id", "9"}, SK::Given, 2.5, {"--window-id", "9"}},
        {{"--scale", "4"}, SK::Given, 4, {}},
        {{"--scale", "4.5"}, SK::Bad, 0, {}},
        {{"--scale", "0.75"}, SK::Bad, 0, {}},
        {{"--scale", "two", "--scale", "2"}, SK::Bad, 0, {}},
        {{"--scale", "2e0"}, SK::Bad, 0, {}},
        {{"--root", "--scale"}, SK::Bad, 0, {"--root"}},
        {{"--scaled"}, SK::Absent, 0, {"--scaled"}},
    };
    for (const ScaleCase& c : cases) {
        std::vector<std::string> args = c.args;
        const ScaleOption option = TakeScaleOption(args);
        EXPECT_EQ(option.kind, c.kind) << c.args.size() << " " << c.args.back();
        if (c.kind == SK::Given) {
            EXPECT_EQ(option.scale, c.scale);
        }
        EXPECT_EQ(args, c.left);
    }
    // A long line keeps its order and loses every scale option (quadratic erasing made 40,000
    // of these take seconds).
    std::vector<std::string> many;
    for (int i = 0; i < 40000; ++i) {
        std::string word = "w";  // appended, not "w" + ...: GCC 12 at -O3 warns falsely on that
        word += std::to_string(i);
        many.insert(many.end(), {"--scale", "2", word});
    }
    many.emplace_back("--scale=3");
    const ScaleOption last = TakeScaleOption(many);
    EXPECT_EQ(last.kind, SK::Given);
    EXPECT_EQ(last.scale, 3);
    ASSERT_EQ(many.size(), 40000u);
    EXPECT_EQ(many.front(), "w0");
    EXPECT_EQ(many.back(), "w39999");

    EXPECT_EQ(ParseScale(" 1.75 "), 1.75);
    EXPECT_FALSE(ParseScale(""));
    EXPECT_FALSE(ParseScale("nan"));
}

}  // namespace
}  // namespace zerpo
