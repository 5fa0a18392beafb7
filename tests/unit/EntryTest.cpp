// The entry against a recording platform: the argument table, the single-instance test, the order of
// each mode's steps and the uncaught errors.
#include <gtest/gtest.h>

#include <sstream>

#include "Zerpo.h"

namespace zerpo {
namespace {

// Checks the entry by what it asks of its platform: RunZerpo is run with this fake, whose
// overrides append a line of text per step, and the finished log is compared whole with an
// expected one, so a missing, extra or reordered step fails. Some lines also carry state read at
// that moment, such as whether Form1 or Form2 is already set or how large the scene is. The window
// calls resize the scene as a real window would, and the loop returns at once. Form1,
// PreviewParent and PreviewRect are globals that outlive a run, so the tests reset or check them.
class RecordingPlatform : public EntryPlatform {
public:
    std::vector<std::string> log;
    // True makes CreateInstanceLock return false, which is how the entry learns that the lock is
    // already held.
    bool otherInstance = false;
    std::int32_t refusedParent = 0x7BAD;  // CreateSceneWindow fails for this handle
    TRect paneRect{100, 50, 252, 162};    // 152 x 112, readable for every handle but 0

    bool CreateInstanceLock(const std::string& name) override {
        log.push_back("lock " + name);
        return !otherInstance;
    }
    void AddToolWindowStyle() override { log.push_back("tool-window"); }
    void SetApplicationTitle(const std::string& title) override { log.push_back("title " + title); }
    void ShowMessage(const std::string& text) override { log.push_back("message " + text); }
    void RunSettingsDialog(TForm2& dialog) override {
        log.push_back("dialog " + dialog.Caption + (Form2 == &dialog ? " (global set)" : ""));
        // Presses the button in the user's place, so the settings run ends without waiting for
        // input.
        dialog.Button1Click(&dialog);
    }
    bool GetWindowRect(std::int32_t handle, TRect& rect) override {
        // Logged before the refusal, so a query for handle 0 would still show up in the log.
        log.push_back("rect " + std::to_string(handle));
        if (handle == 0) return false;
        rect = paneRect;
        return true;
    }
    EOSError NoSuchWindowError() override { return EOSError("ウィンドウ ハンドルが無効です。"); }
    UtcTimeOfDay UtcNow() override { return {}; }
    void CreateSceneWindow(TForm1& scene, std::int32_t parent) override {
        std::ostringstream s;
        // StartMouseX serves as a marker of the scene's creation step: 0 here means it has not run
        // yet, and ShowSceneMaximized expects -1 once it has.
        s << "window parent=" << parent << " size=" << scene.Width() << "x" << scene.Height()
          << (Form1 == &scene ? " (global set)" : "") << (scene.StartMouseX == 0 ? " before-create" : "");
        // The attempt is logged before the throw, so a refused window leaves its line as well as
        // the error's.
        log.push_back(s.str());
        if (parent == refusedParent) throw NoSuchWindowError();
    }
    void ShowSceneMaximized(TForm1& scene) override {
        log.push_back(std::string("show-maximized") + (scene.StartMouseX == -1 ? " after-create" : ""));
        // Stands in for the screen's size. The loop line shows it in show mode, while in a preview
        // SetSceneBounds replaces it before the loop starts.
        scene.SetDeviceSize(1024, 768);
    }
    void SetSceneBounds(TForm1& scene, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
        log.push_back("bounds " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," +
                      std::to_string(h));
        scene.SetDeviceSize(w, h);
    }
    void RunMessageLoop(TForm1& scene) override {
        log.push_back(std::string("loop close-on-input=") + (scene.CloseOnInput ? "true" : "false") + " size=" +
                      std::to_string(scene.Width()) + "x" + std::to_string(scene.Height()));
    }
    void HideSceneWindow(TForm1&) override { log.push_back("hide"); }
    void DestroySceneWindow(TForm1&) override { log.push_back("destroy"); }
    void ShowApplicationWindow() override { log.push_back("show-application-window"); }
    void ShowHandlerError(const Exception& e) override { log.push_back("handler-error " + e.Message()); }
    void ReportUncaughtError(const Exception& e) override {
        log.push_back("uncaught " + e.ClassName() + " " + e.Message());
    }
};

using Log = std::vector<std::string>;

// No tool-window step here: the settings mode is the one that goes without it.
const Log kSettings = {"lock EX_Mutex", "title SdZerpoScr", "dialog ZerpoSCR設定 (global set)"};
const Log kPassword = {"lock EX_Mutex", "tool-window", "message パスワード対応していません"};
const Log kShow = {"lock EX_Mutex",
                   "tool-window",
                   "window parent=0 size=572x628 (global set) before-create",
                   "show-maximized after-create",
                   "loop close-on-input=true size=1024x768",
                   "hide",
                   "show-application-window",
                   "destroy"};
// The pane lies at 100,50 to 252,162 on the screen, but the scene is a child of it, so its bounds
// start at 0,0 and keep just the size, 152 x 112. Unlike show mode, the application window is not
// shown at the end.
const Log kPreview1234 = {"lock EX_Mutex",
                          "tool-window",
                          "rect 1234",
                          "window parent=1234 size=572x628 (global set) before-create",
                          "show-maximized after-create",
                          "bounds 0,0,152,112",
                          "loop close-on-input=false size=152x112",
                          "hide",
                          "destroy"};

// The text is converted after the tool-window step and before any rectangle is read, so a bad
// handle leaves these three lines.
Log ConversionError(const std::string& text) {
    return {"lock EX_Mutex", "tool-window", "uncaught EConvertError '" + text + "' は整数ではありません"};
}

struct EntryCase {
    Log args;
    Log expected;
    int status;
};

// Clears the preview globals after each test, so that a handle left by one run cannot leak into
// the next.
class EntryTest : public ::testing::Test {
protected:
    void TearDown() override {
        PreviewParent = 0;
        PreviewRect = {};
    }
};

// The second character of the first argument alone picks the mode: "/c:1234" gives C, "s1" gives 1
// and so the show mode, and a single "s" has no second character and opens the settings. The
// handle is taken from the second argument, so "/p:1234" fails on an empty text.
TEST_F(EntryTest, ArgumentTable) {
    const EntryCase cases[] = {
        {{}, kSettings, 0},
        {{"s"}, kSettings, 0},
        {{"/"}, kSettings, 0},
        {{""}, kSettings, 0},
        {{"/c"}, kSettings, 0},
        {{"/C"}, kSettings, 0},
        {{"-c"}, kSettings, 0},
        {{"/c:1234"}, kSettings, 0},
        {{"xc"}, kSettings, 0},
        {{"/s"}, kShow, 0},
        {{"-s"}, kShow, 0},
        {{"/S"}, kShow, 0},
        {{"/x"}, kShow, 0},
        {{"//"}, kShow, 0},
        {{"ab"}, kShow, 0},
        {{"s1"}, kShow, 0},
        {{"/a"}, kPassword, 0},
        {{"/a", "1234"}, kPassword, 0},
        {{"xa"}, kPassword, 0},
        {{"/p", "1234"}, kPreview1234, 0},
        {{"/P", "1234"}, kPreview1234, 0},
        {{"/l", "1234"}, kPreview1234, 0},
        {{"/p", "$4D2"}, kPreview1234, 0},
        {{"/p", "0x4D2"}, kPreview1234, 0},
        {{"/p"}, ConversionError(""), 1},
        {{"/p:1234"}, ConversionError(""), 1},
        {{"/p", "abc"}, ConversionError("abc"), 1},
        {{"/p", "12x"}, ConversionError("12x"), 1},
    };
    for (const EntryCase& c : cases) {
        RecordingPlatform platform;
        const int status = RunZerpo(platform, c.args);
        std::string args;
        for (const auto& a : c.args) args += "[" + a + "]";
        EXPECT_EQ(platform.log, c.expected) << args;
        EXPECT_EQ(status, c.status) << args;
        // TearDown runs once, after the whole table, so the globals are cleared here between
        // cases.
        PreviewParent = 0;
        PreviewRect = {};
    }
}

// "/p abc" would end with status 1 if its handle were converted. Status 0 and a log of one line
// show that the lock is tested first.
TEST_F(EntryTest, AnotherInstanceEndsAtOnceWhateverTheMode) {
    for (const Log& args : {Log{"/s"}, Log{"/c"}, Log{"/p", "abc"}, Log{"/a"}, Log{}}) {
        RecordingPlatform platform;
        platform.otherInstance = true;
        EXPECT_EQ(RunZerpo(platform, args), 0);
        EXPECT_EQ(platform.log, Log{"lock EX_Mutex"});
    }
}

// Handle 0 names no window, in any spelling: the platform's error for such a handle, as a refused
// pane gets, before any rectangle is read or window made.
TEST_F(EntryTest, PreviewOfWindowZeroIsTheErrorOfAHandleThatNamesNoWindow) {
    // The spellings cover the prefixes, signs and leading space that StrToInt accepts, all of them
    // giving 0.
    for (const Log& args : {Log{"/p", "0"}, Log{"/p", "0x0"}, Log{"/p", "$0"}, Log{"/p", "00"}, Log{"/p", "-0"},
                            Log{"/p", " +0"}, Log{"/l", "0"}, Log{"/P", "0X0"}}) {
        RecordingPlatform platform;
        EXPECT_EQ(RunZerpo(platform, args), 1) << args[1];
        const Log expected = {"lock EX_Mutex", "tool-window", "uncaught EOSError ウィンドウ ハンドルが無効です。"};
        EXPECT_EQ(platform.log, expected) << args[1];
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(PreviewParent, 0);
    }
}

// $7BAD is 31661, the fake's refusedParent. Its rectangle can be read, so the failure comes from
// making the window, when Form1 is already set; no hide or destroy step follows.
TEST_F(EntryTest, RefusedPreviewWindowIsAnUncaughtError) {
    RecordingPlatform platform;
    EXPECT_EQ(RunZerpo(platform, {"/p", "$7BAD"}), 1);
    const Log expected = {"lock EX_Mutex", "tool-window", "rect 31661",
                          "window parent=31661 size=572x628 (global set) before-create",
                          "uncaught EOSError ウィンドウ ハンドルが無効です。"};
    EXPECT_EQ(platform.log, expected);
    EXPECT_EQ(Form1, nullptr);  // the global reference does not outlive the failed scene
}

TEST(ModeLetterTest, SecondCharacterRaisedToUpperCase) {
    EXPECT_EQ(ModeLetter({"/p"}), 'P');
    // Indexing the literal gives the first byte of é, so the expected value is that byte
    // unchanged, not a whole character.
    EXPECT_EQ(ModeLetter({"/é"}), "/é"[1]);  // non-ASCII stays as it is
    EXPECT_EQ(ModeLetter({"/"}), 'C');
    EXPECT_EQ(ModeLetter({}), 'C');
    EXPECT_EQ(ModeLetter({"a1", "x"}), '1');
}

}  // namespace
}  // namespace zerpo
