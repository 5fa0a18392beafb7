// The autostart entry: where it goes, how its Exec line quotes the program, and writing and
// removing it in a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AutostartEntry.h"
#include "IdleCommandLine.h"

namespace zerpo::idle {
namespace {

// An absolute XDG_CONFIG_HOME wins, with or without a trailing slash; otherwise .config under HOME
// is used. An empty value counts as unset, and with neither usable there is no path at all.
TEST(AutostartEntryTest, PathHonoursXdgConfigHome) {
    const struct {
        const char* xdg;
        const char* home;
        std::optional<std::string> path;
    } cases[] = {
        {"/c", "/h", "/c/autostart/zerpo-when-idle.desktop"},
        {"/c/", "/h", "/c/autostart/zerpo-when-idle.desktop"},
        {nullptr, "/h", "/h/.config/autostart/zerpo-when-idle.desktop"},
        {"", "/h", "/h/.config/autostart/zerpo-when-idle.desktop"},
        {"relative", "/h", "/h/.config/autostart/zerpo-when-idle.desktop"},  // ignored, as XDG says
        {nullptr, nullptr, std::nullopt},
        {"relative", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutostartPath(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// Two layers of escaping apply. Inside quotes a dollar sign gets a backslash, then that backslash
// is doubled, giving two before the dollar; a lone backslash thus ends up as four. A percent sign
// is doubled but needs no quotes, and an empty argument becomes a quoted empty string.
TEST(AutostartEntryTest, ExecLineQuotesReservedCharacters) {
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"/usr/libexec/xscreensaver/zerpo", "/usr/libexec/xscreensaver/zerpo"},
        {"/home/a b/zerpo", "\"/home/a b/zerpo\""},
        {"/opt/100%/zerpo", "/opt/100%%/zerpo"},
        {"/x/$HOME/z", "\"/x/\\\\$HOME/z\""},     // \$ inside quotes, its backslash escaped again
        {"/x/\"q\"/z", "\"/x/\\\\\"q\\\\\"/z\""},
        {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
        {"/x/it's", "\"/x/it's\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
}

TEST(AutostartEntryTest, TheEntryStartsTheWatcherWithATimeItReadsBack) {
    // 90000 is not a whole number of minutes, so a word rounded to minutes would not read back as
    // the same time.
    for (const std::uint64_t ms : {600000ull, 90000ull, 7200000ull, 1000ull}) {
        const std::string word = IdleTimeWord(ms);
        EXPECT_EQ(ParseIdleTime(word), ms) << word;
    }
    const std::string text = AutostartEntryText("/usr/libexec/xscreensaver/zerpo", 300000);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    // The newlines on both sides pin the whole line; without the leading one, the search could
    // also match inside TryExec.
    EXPECT_NE(text.find("\nExec=/usr/libexec/xscreensaver/zerpo --when-idle 5m\n"), std::string::npos) << text;
    // The entry is skipped once the program is gone; its path is a plain string there, unquoted.
    EXPECT_NE(text.find("\nTryExec=/usr/libexec/xscreensaver/zerpo\n"), std::string::npos) << text;
    // In TryExec a space stays as it is, yet a backslash is still doubled.
    const std::string odd = AutostartEntryText("/opt/my apps/zer\\po", 1000);
    EXPECT_NE(odd.find("\nTryExec=/opt/my apps/zer\\\\po\n"), std::string::npos) << odd;
}

// Gives an empty string if the file can't be opened.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AutostartEntryTest, WritesReplacesAndRemoves) {
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char folder[] = "/tmp/zerpo-autostart-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = *AutostartPath((std::string(folder) + "/config").c_str(), nullptr);

    EXPECT_EQ(WriteAutostartEntry(path, "first\n"), std::nullopt);  // makes config/ and autostart/
    EXPECT_EQ(Read(path), "first\n");
    EXPECT_EQ(WriteAutostartEntry(path, "second\n"), std::nullopt);
    EXPECT_EQ(Read(path), "second\n");
    struct stat info {};
    EXPECT_NE(stat((path + ".new").c_str(), &info), 0) << "the temporary file stayed";

    bool existed = false;
    EXPECT_EQ(RemoveAutostartEntry(path, existed), std::nullopt);
    EXPECT_TRUE(existed);
    // Removing an entry that is not there is no error. The flag still holds true from the call
    // before, so this also shows that it is written each time.
    EXPECT_EQ(RemoveAutostartEntry(path, existed), std::nullopt);
    EXPECT_FALSE(existed);

    // A file where the folder should be: an error naming it, nothing written.
    const std::string blocked = std::string(folder) + "/blocked";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // write below needs a folder of that name.
    std::ofstream(blocked) << "x";
    const auto error = WriteAutostartEntry(*AutostartPath(blocked.c_str(), nullptr), "x\n");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(blocked), std::string::npos) << *error;

    std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace
}  // namespace zerpo::idle
