// EntryPlatform for Linux/X11. Everything runs on the one thread: SDL's event queue and the
// form's timers share one loop; GTK runs only while a dialog or box is up.
#include "X11Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ErrorLine.h"
#include "HackCommandLine.h"
#include "InstanceLock.h"
#include "Termination.h"
#include "TerminationBackstop.h"
#include "VideoStart.h"
#include "X11Support.h"
#include "forms/Clock.h"
#include "forms/CommandLine.h"
#include "forms/DeviceScale.h"
#include "forms/StartTrace.h"

namespace zerpo {
namespace {

// The window an event is addressed to; 0 for events of no window.
Uint32 WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

}  // namespace

X11Platform::X11Platform(std::string exePath)
    : exePath_(std::move(exePath)), title_(ApplicationTitleFromPath(exePath_)), programName_(FileNameOf(exePath_)) {
    x11::InstallQuietErrorHandler();
    // Before SDL starts, which then leaves the handler in place: every mode, box or scene, ends
    // on SIGTERM and SIGINT through its own loop.
    termination::Install();
    x11::StartTerminationBackstop();
    dialogs_.SetProgramName(title_);
    dialogs_.SetSceneScale([this] { return SceneScale(); });
}

X11Platform::~X11Platform() {
    covers_.reset();
    windows_.clear();
    if (arrow_ != nullptr) SDL_FreeCursor(arrow_);
    if (videoStarted_) SDL_Quit();
}

void X11Platform::BecomeHack(Embedding embedding, std::string programName) {
    hack_ = true;
    embedding_ = embedding;
    programName_ = std::move(programName);
}

// A host that runs one hack per screen, or starts the next before the last has gone, must not be
// turned away: each hack draws only into the window it was given.
bool X11Platform::CreateInstanceLock(const std::string& name) { return hack_ || TakeInstanceLock(name); }

void X11Platform::AddToolWindowStyle() {
    toolWindow_ = true;
    dialogs_.SetSkipTaskbar(true);
}

void X11Platform::SetApplicationTitle(const std::string& title) {
    title_ = title;
    dialogs_.SetProgramName(title);
}

void X11Platform::ShowMessage(const std::string& text) {
    // A message nobody saw is a failure, as the settings dialog's is.
    if (!dialogs_.MessageBox(title_, text, false)) throw EOSError("X ディスプレイに接続できません");
}

void X11Platform::RunSettingsDialog(TForm2& dialog) {
    if (!dialogs_.RunSettings(dialog, [this](const Exception& e) { ShowHandlerError(e); })) {
        throw EOSError("X ディスプレイに接続できません");
    }
}

bool X11Platform::GetWindowRect(std::int32_t handle, TRect& rect) {
    return x11::OuterRect(x11::Connection(), static_cast<Window>(static_cast<std::uint32_t>(handle)), rect);
}

// What the scene window reports for a pane that names no window: the server's BadWindow.
EOSError X11Platform::NoSuchWindowError() {
    Display* display = x11::Connection();
    if (display == nullptr) return EOSError(OsErrorText(0, "X ディスプレイに接続できません"));
    return EOSError(OsErrorText(BadWindow, x11::ErrorText(display, BadWindow)));
}

UtcTimeOfDay X11Platform::UtcNow() { return SystemUtcNow(); }

void X11Platform::StartVideo() {
    if (videoStarted_) return;
    // The scene needs X11 window ids (the preview pane) whatever else SDL could use, also where the
    // user's environment names another driver (SDL_VIDEODRIVER=wayland in a Wayland session).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // SDL's default path presents through OpenGL, which on a software X server costs many times
    // the CPU and memory of the plain window surface we update by rectangles.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL otherwise suspends the X server's screen saver and resets its idle timer every 30 s,
    // so the display would never sleep while the show runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, title_.c_str());
    if (x11::InitVideoForKeys() != 0) {
        throw EOSError(std::string("SDL_InitSubSystem: ") + SDL_GetError());
    }
    videoStarted_ = true;
    TraceStart("SDL video started");
    SDL_StopTextInput();  // keys only; no input method
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

double X11Platform::SceneScale() {
    if (scaleOption_) return *scaleOption_;
    if (const char* gdk = std::getenv("GDK_SCALE")) {
        if (const auto scale = ParseScale(gdk)) return *scale;
    }
    if (const auto dpi = x11::XftDpi(x11::Connection())) return ClampScale(*dpi / 96.0);
    return 1.0;
}

void X11Platform::CreateSceneWindow(TForm1& scene, std::int32_t previewParent) {
    StartVideo();
    windows_.push_back(std::make_unique<SceneWindow>(scene, previewParent, embedding_, toolWindow_, pump_,
                                                     [this](const Exception& e) { ShowHandlerError(e); }));
    // Before the creation sequence: the scene's logic then runs in logical pixels from the start.
    scene.SetScale(SceneScale());
}

SceneWindow* X11Platform::Find(TForm1& scene) {
    for (auto& w : windows_) {
        if (&w->Scene() == &scene) return w.get();
    }
    return nullptr;
}

SceneWindow* X11Platform::FindById(Uint32 id) {
    for (auto& w : windows_) {
        if (w->Id() == id) return w.get();
    }
    return nullptr;
}

void X11Platform::ApplyCursor(TForm1& scene) {
    if (hack_) return;  // the host shows or hides the pointer over its window
    if (scene.Cursor == shownCursor_) return;
    shownCursor_ = scene.Cursor;
    if (shownCursor_ == crNone) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        if (arrow_ != nullptr) SDL_SetCursor(arrow_);
        SDL_ShowCursor(SDL_ENABLE);
    }
}

void X11Platform::ShowSceneMaximized(TForm1& scene) {
    if (SceneWindow* w = Find(scene)) {
        shownCursor_ = scene.Cursor == crNone ? crDefault : crNone;  // force the first apply
        ApplyCursor(scene);
        w->ShowMaximized();
        // In the show every other monitor is covered; a host's window leaves the screens to it.
        if (!hack_ && w->TopLevel() && !covers_) {
            covers_ = std::make_unique<CoverWindows>(*w, pump_, [this](const Exception& e) { ShowHandlerError(e); });
        }
        // Only the show keeps the focus; a host's window leaves it to the host.
        if (!hack_ && w->TopLevel() && !focus_) focus_ = std::make_unique<FocusKeeper>(w->SdlWindow(), pump_);
    }
}

void X11Platform::RemoveCovers(TForm1& scene) {
    if (covers_ && &covers_->Scene() == &scene) covers_.reset();
}

void X11Platform::SetSceneBounds(TForm1& scene, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height) {
    if (SceneWindow* w = Find(scene)) w->SetBounds(left, top, width, height);
}

bool X11Platform::Ended(TForm1& scene, SceneWindow& main) {
    if (termination::Requested()) sessionEnded_ = true;
    // A locker took the keyboard (or a key the desktop has bound was pressed): the show yields.
    if (focus_ && focus_->KeyboardTaken()) sessionEnded_ = true;
    return scene.CloseRequested() || sessionEnded_ || main.Gone();
}

void X11Platform::RunMessageLoop(TForm1& scene) {
    SceneWindow* main = Find(scene);
    if (main == nullptr) return;
    auto ended = [&] { return Ended(scene, *main); };
    while (!ended()) {
        for (auto& w : windows_) w->FollowParent();
        if (covers_) covers_->Poll();
        if (focus_) focus_->Poll();
        const Uint64 now = SDL_GetTicks64();
        Uint64 next = now + (focus_ && focus_->Pending() ? FocusKeeper::kRetryInterval : TimerSchedule::kIdleCapMs);
        for (auto& w : windows_) {
            next = std::min(next, w->RunTimers(now));
            ApplyCursor(w->Scene());
        }
        if (ended()) break;
        // What the handlers changed shows before the loop waits.
        for (auto& w : windows_) w->Present();
        if (covers_) covers_->Present();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<Uint64>(next - std::min(next, now), 1))) == 0) {
            continue;
        }
        do {
            // A change of the monitors moves the pointer: hear of the change before the motion.
            if (event.type == SDL_MOUSEMOTION && covers_) covers_->Poll();
            if (event.type == SDL_QUIT) {
                sessionEnded_ = true;  // logging off or a termination signal
            } else if (covers_ && covers_->Handle(event)) {
                ApplyCursor(covers_->Scene());
            } else if (SceneWindow* target = FindById(WindowIdOf(event))) {
                target->Handle(event);
                ApplyCursor(target->Scene());
            }
            // A close request takes effect when the loop next reads its queue.
        } while (!ended() && SDL_PollEvent(&event) != 0);
    }
    // The last changes made before the close still show: the scene stays on the screen.
    for (auto& w : windows_) w->Present();
    if (covers_) covers_->Present();
}

void X11Platform::HideSceneWindow(TForm1& scene) {
    focus_.reset();
    RemoveCovers(scene);
    if (SceneWindow* w = Find(scene)) w->Hide();
}

void X11Platform::DestroySceneWindow(TForm1& scene) {
    focus_.reset();
    RemoveCovers(scene);
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const std::unique_ptr<SceneWindow>& w) { return &w->Scene() == &scene; }),
                   windows_.end());
}

// X11 has no application window standing for the program; nothing to show.
void X11Platform::ShowApplicationWindow() {}

void X11Platform::ShowHandlerError(const Exception& e) {
    if (hack_) {
        PrintErrorLine(HandlerErrorLine(programName_, e));
        return;
    }
    // The box is another connection's window: the show leaves it the focus while it is up.
    if (focus_) focus_->Pause();
    dialogs_.MessageBox(title_, HandlerErrorText(e), true);
    if (focus_) focus_->Resume();
    // As the system does after a message box: the window that was active is again.
    for (auto& w : windows_) w->Activate();
}

void X11Platform::ReportUncaughtError(const Exception& e) {
    // A line on standard error in every mode: where the box cannot be drawn (GTK draws nothing on
    // an 8-bit screen) or nobody sees it, the reason is still on record.
    PrintErrorLine(UncaughtErrorLine(programName_, e));
    if (hack_) return;
    if (focus_) focus_->Pause();  // the box needs the focus
    // Windows names the failing code's address in the image; a build for X has no such address to
    // give, so the place holds zeros.
    dialogs_.MessageBox(kUncaughtErrorCaption, UncaughtErrorText(e, FileNameOf(exePath_), "00000000"), true);
}

}  // namespace zerpo
