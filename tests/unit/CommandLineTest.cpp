// Command-line words, application titles and the texts of the error boxes.
#include <gtest/gtest.h>

#include "forms/CommandLine.h"
#include "forms/Exceptions.h"

namespace zerpo {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLineTest, Splitting) {
    const std::pair<const char*, Words> cases[] = {
        {"C:\\Zerpo.scr /s", {"C:\\Zerpo.scr", "/s"}},
        {"\"C:\\Program Files\\Zerpo.scr\" /p 1234", {"C:\\Program Files\\Zerpo.scr", "/p", "1234"}},
        {"Zerpo.scr \"/s\"", {"Zerpo.scr", "/s"}},
        {"Zerpo.scr \"\"/s", {"Zerpo.scr", "/s"}},          // a leading pair of quotes is skipped
        {"Zerpo.scr \"\" /s", {"Zerpo.scr", "/s"}},         // and never makes an empty word
        {"Zerpo.scr /c:\"12 34\"x", {"Zerpo.scr", "/c:12 34x"}},
        {"Zerpo.scr\t/p\x01" "5", {"Zerpo.scr", "/p", "5"}},  // codes up to 32 separate
        {"  Zerpo.scr   ", {"Zerpo.scr"}},
        {"Zerpo.scr \"/s", {"Zerpo.scr", "/s"}},            // an open quote ends with the line
        {"", {}},
    };
    for (const auto& [line, words] : cases) EXPECT_EQ(SplitCommandLine(line), words) << line;
}

TEST(CommandLineTest, ApplicationTitleFollowsTheExecutable) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\WINDOWS\\SAVER.SCR", "Saver"}, {"my.saver.scr", "my"},  {"/usr/bin/zerpo", "zerpo"},
        {"/opt/Zerpo", "Zerpo"},            {"ZERPO.scr", "Zerpo"},  {"c:/x/.hidden", ""},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitleFromPath(path), title) << path;
}

TEST(ErrorTextTest, FullStopAddedAfterCharactersSortingAfterIt) {
    EXPECT_EQ(HandlerErrorText(Exception("E", "タイマーを取得できません")), "タイマーを取得できません.");
    EXPECT_EQ(HandlerErrorText(Exception("E", "done.")), "done.");
    EXPECT_EQ(HandlerErrorText(Exception("E", "open (")), "open (");  // '(' sorts before '.'
    EXPECT_EQ(HandlerErrorText(Exception("E", "")), "");
}

TEST(ErrorTextTest, UncaughtReport) {
    EXPECT_EQ(UncaughtErrorText(EConvertError("'abc' は整数ではありません"), "Zerpo.scr", "00012345"),
              "EConvertErrorがモジュール Zerpo.scr の 00012345 で発生しました。\n'abc' は整数ではありません.");
}

}  // namespace
}  // namespace zerpo
