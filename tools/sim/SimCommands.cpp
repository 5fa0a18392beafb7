// Parsing and running zerpo-sim's commands.
#include "SimCommands.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>

#include "PngWrite.h"
#include "forms/DeviceScale.h"

namespace zerpo {
namespace {

// Turns one line of text into calls on a scene and its headless platform. Run splits the line into
// words, the helpers check word counts and turn words into bounded numbers, and a bad line ends in
// SimInputError with a message for the user. The scene, its last frame, the pointer time and the
// held button stay in the session between lines, so the result of a command depends on those run
// before it. A create must come before any other command except scale.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word has to be used up: "12x" stops at the x, so end falls short of the text and the
// word is refused. Both bounds are inclusive.
std::int64_t Number(const std::string& text, const char* what, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw SimInputError(std::string(what) + " must be a whole number, not '" + text + "'");
    if (value < low || value > high)
        throw SimInputError(std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high) +
                            ", not " + text);
    return value;
}

// least and most count the arguments only, while w also holds the command itself, hence the + 1.
// For create, 3 to 4 arguments means 4 or 5 words.
void Arity(const std::vector<std::string>& w, std::size_t least, std::size_t most, const char* usage) {
    if (w.size() < least + 1 || w.size() > most + 1) throw SimInputError(std::string("usage: ") + usage);
}

// The limits are 64-bit so that Number compares before any narrowing; the casts in Run then cannot
// lose a value.
constexpr std::int64_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxSize = 16384;
// The last millisecond of a day: 24 * 60 * 60 * 1000 - 1.
constexpr std::int64_t kDayMs = 86'399'999;

std::string Bool(bool b) { return b ? "true" : "false"; }

// 17 significant digits are enough to read back the same double; 0.1 comes out as
// 0.10000000000000001.
std::string Real(double d) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
}

// A scale as the window systems give them: 1 to 4, in decimals (1.25, 1.5, 2 ...).
double Scale(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw SimInputError("S must be a number, not '" + text + "'");
    // Written as a negated range test because from_chars also accepts "nan", and every comparison
    // with NaN is false; value < kMinScale || value > kMaxScale would let it through.
    if (!(value >= kMinScale && value <= kMaxScale))
        throw SimInputError("S must be from 1 to 4, not " + text);
    return value;
}

}  // namespace

// The reference holds only until the next create, which destroys the scene it points to.
TForm1& SimSession::Scene(const std::string& command) {
    if (!scene_) throw SimInputError("'" + command + "' needs a scene: run 'create W H CLOCK_MS' first");
    return *scene_;
}

void SimSession::Run(const std::string& line, std::ostream& out) {
    const std::vector<std::string> w = Words(line);
    // The empty test must come first, as w[0] does not exist on a blank line. Words drops leading
    // spaces, so an indented # line is skipped too.
    if (w.empty() || w[0][0] == '#') return;
    const std::string& c = w[0];
    if (c == "create") {
        Arity(w, 3, 4, "create W H CLOCK_MS [preview]");
        const auto width = static_cast<std::int32_t>(Number(w[1], "W", 0, kMaxSize));
        const auto height = static_cast<std::int32_t>(Number(w[2], "H", 0, kMaxSize));
        const auto clock = static_cast<std::uint32_t>(Number(w[3], "CLOCK_MS", 0, kDayMs));
        if (w.size() == 5 && w[4] != "preview") throw SimInputError("the fourth word of create may only be 'preview'");
        const bool preview = w.size() == 5;
        // Destroys the old scene before the new one is started; the assignment alone would do so
        // only afterwards. If StartScene throws, the session is left without a scene.
        scene_.reset();
        frame_ = FrameStore{};  // a new window: nothing of the last frame is left
        scene_ = platform_.StartScene(width, height, clock, preview);
        timeMs_ = 0;
        leftHeld_ = false;
    } else if (c == "scale") {
        Arity(w, 1, 1, "scale S");
        const double scale = Scale(w[1]);
        // Needs no scene: the platform keeps the value, and a scene that is already running is
        // changed as well.
        platform_.scale = scale;
        if (scene_) scene_->SetScale(scale);
    } else if (c == "tick") {
        Arity(w, 0, 1, "tick [N]");
        // A bare tick means one; tick 0 is valid and runs nothing.
        const std::int64_t n = w.size() == 2 ? Number(w[1], "N", 0, 100'000'000) : 1;
        TForm1& scene = Scene(c);
        for (std::int64_t k = 0; k < n; ++k) {
            scene.Timer1Timer(&scene.Timer1);
            // Adds up over all tick commands since create: 50 ticks make 1000 ms. The count is
            // unsigned and starts again from 0 past 4,294,967,295.
            timeMs_ += 20;
        }
    } else if (c == "timer2") {
        Arity(w, 1, 1, "timer2 CLOCK_MS");
        const auto clock = static_cast<std::uint32_t>(Number(w[1], "CLOCK_MS", 0, kDayMs));
        TForm1& scene = Scene(c);
        // Set before the handler runs, since UtcNow answers from this value. It is separate from
        // timeMs_, which timer2 leaves alone.
        platform_.clockMs = clock;
        scene.Timer2Timer(&scene.Timer2);
    } else if (c == "move" || c == "down" || c == "up") {
        Arity(w, 2, 2, (c + " X Y").c_str());
        const auto x = static_cast<std::int32_t>(Number(w[1], "X", kMinInt, kMaxInt));
        const auto y = static_cast<std::int32_t>(Number(w[2], "Y", kMinInt, kMaxInt));
        TForm1& scene = Scene(c);
        if (c == "move") {
            // A move names no button itself, so it reports the left one as held from a down until
            // the next up or create.
            scene.DispatchMouseMove(x, y, leftHeld_ ? ssLeft : 0);
        } else if (c == "down") {
            leftHeld_ = true;
            // Two downs with no tick between them carry the same time.
            scene.DispatchMouseDown(TMouseButton::mbLeft, x, y, ssLeft, timeMs_);
        } else {
            leftHeld_ = false;
            scene.DispatchMouseUp(TMouseButton::mbLeft, x, y, 0);
        }
    } else if (c == "key") {
        if (w.size() < 2) throw SimInputError("usage: key CODE [shift] [ctrl] [alt]");
        const auto code = static_cast<std::uint16_t>(Number(w[1], "CODE", 0, 0xFFFF));
        // Modifiers are OR-ed together, so their order and repeats make no difference.
        TShiftState shift = 0;
        for (std::size_t k = 2; k < w.size(); ++k) {
            if (w[k] == "shift") shift |= ssShift;
            else if (w[k] == "ctrl") shift |= ssCtrl;
            else if (w[k] == "alt") shift |= ssAlt;
            else throw SimInputError("unknown modifier '" + w[k] + "' (shift, ctrl or alt)");
        }
        Scene(c).DispatchKeyDown(code, shift);
    } else if (c == "resize") {
        Arity(w, 2, 2, "resize W H");
        const auto width = static_cast<std::int32_t>(Number(w[1], "W", 0, kMaxSize));
        const auto height = static_cast<std::int32_t>(Number(w[2], "H", 0, kMaxSize));
        Scene(c).SetDeviceSize(width, height);
    } else if (c == "dump") {
        Arity(w, 0, 0, "dump");
        // Called only for its check: Dump dereferences scene_ without testing it.
        Scene(c);
        Dump(out);
    } else if (c == "frame") {
        Arity(w, 1, 1, "frame FILE.png");
        TForm1& scene = Scene(c);
        scene.ComposeInto(frame_);
        // create and resize accept a size of 0, so an empty frame can get this far.
        if (frame_.Width() == 0 || frame_.Height() == 0) throw SimInputError("the scene is empty; nothing to write");
        if (!WritePng(w[1], frame_.Pixels(), frame_.Width(), frame_.Height(), static_cast<std::size_t>(frame_.Width())))
            throw SimInputError("cannot write '" + w[1] + "'");
    } else if (c == "compose") {
        // What a window layer does after each event, without presenting: for timing.
        Arity(w, 0, 0, "compose");
        Scene(c).ComposeInto(frame_);
    } else {
        throw SimInputError("unknown command '" + c +
                            "' (scale, create, tick, timer2, move, down, up, key, resize, dump, frame, compose)");
    }
}

void SimSession::Dump(std::ostream& out) {
    const TForm1& s = *scene_;
    // The object is built in its own stream, so out receives it as one finished line.
    std::ostringstream j;
    j << "{\"seed\":" << RandomSeed << ",\"StartMouseX\":" << s.StartMouseX << ",\"StartMouseY\":" << s.StartMouseY
      << ",\"MoveCloses\":" << Bool(s.MoveCloses) << ",\"SwayAmplitude\":" << s.SwayAmplitude
      << ",\"FishBaseTop1\":" << s.FishBaseTop1 << ",\"FishBaseTop2\":" << s.FishBaseTop2
      << ",\"FishBaseTop3\":" << s.FishBaseTop3 << ",\"FishPhase1\":" << Real(s.FishPhase1)
      << ",\"FishPhase2\":" << Real(s.FishPhase2) << ",\"FishPhase3\":" << Real(s.FishPhase3)
      << ",\"FishSpeed1\":" << s.FishSpeed1 << ",\"FishSpeed2\":" << s.FishSpeed2 << ",\"FishSpeed3\":" << s.FishSpeed3
      << ",\"CloudSpeed1\":" << s.CloudSpeed1 << ",\"CloudSpeed2\":" << s.CloudSpeed2
      << ",\"CloudSpeed3\":" << s.CloudSpeed3 << ",\"CloudSpeed4\":" << s.CloudSpeed4
      << ",\"CloudSpeed5\":" << s.CloudSpeed5 << ",\"DashState\":" << s.DashState
      << ",\"Fish4Caught\":" << Bool(s.Fish4Caught) << ",\"CloseOnInput\":" << Bool(s.CloseOnInput)
      << ",\"width\":" << s.Width() << ",\"height\":" << s.Height() << ",\"scale\":" << Real(s.Scale())
      << ",\"color\":\""
      << (s.Color() == clNavy ? "clNavy" : s.Color() == clBlack ? "clBlack" : "other") << "\",\"cursor\":\""
      << (s.Cursor == crNone ? "hidden" : "default") << "\",\"closed\":" << Bool(s.CloseRequested())
      << ",\"sprites\":[";
    bool first = true;
    for (const auto& sprite : s.Sprites().Sprites()) {
        j << (first ? "" : ",") << "{\"name\":\"" << sprite->Name() << "\",\"left\":" << sprite->Left()
          << ",\"top\":" << sprite->Top() << ",\"width\":" << sprite->Width() << ",\"height\":" << sprite->Height()
          << "}";
        first = false;
    }
    j << "]}";
    // Flushed so that a program reading through a pipe gets the answer before it sends its next
    // command.
    out << j.str() << '\n' << std::flush;
}

}  // namespace zerpo
