// EntryPlatform for the Wayland show. Messages go to standard error: a box would open beneath the
// show's overlay, where nobody could see or answer it, and the show would wait for it.
#include "WaylandPlatform.h"

#include "ErrorLine.h"
#include "InstanceLock.h"
#include "WaylandShow.h"
#include "forms/Clock.h"

namespace zerpo {
std::unique_ptr<WaylandPlatform> WaylandPlatform::Connect(const std::string& programName, std::optional<double> scale,
                                                          std::string& why) {
    auto show = wayland::Show::Connect(scale, why);
    if (!show) return nullptr;
    return std::unique_ptr<WaylandPlatform>(new WaylandPlatform(programName, std::move(show)));
}

WaylandPlatform::WaylandPlatform(std::string programName, std::unique_ptr<wayland::Show> show)
    : programName_(std::move(programName)), show_(std::move(show)) {}

WaylandPlatform::~WaylandPlatform() = default;

bool WaylandPlatform::CreateInstanceLock(const std::string& name) { return TakeInstanceLock(name); }

void WaylandPlatform::ShowMessage(const std::string& text) {
    PrintErrorLine(ErrorLine(programName_, text));
}

// Only the show runs here; the settings dialog is the X11 program's.
void WaylandPlatform::RunSettingsDialog(TForm2&) { throw EOSError("the settings dialog does not run in the Wayland show"); }

// The show has no preview pane whose place it would read.
bool WaylandPlatform::GetWindowRect(std::int32_t, TRect&) { return false; }

UtcTimeOfDay WaylandPlatform::UtcNow() { return SystemUtcNow(); }

void WaylandPlatform::CreateSceneWindow(TForm1& scene, std::int32_t previewParent) {
    if (previewParent != 0) throw EOSError("the Wayland show has no preview pane");
    show_->Attach(scene, [this](const Exception& e) { ShowHandlerError(e); });
}

void WaylandPlatform::ShowSceneMaximized(TForm1&) { show_->Map(); }

// The show's scene always fills its output; its size follows the compositor's configure.
void WaylandPlatform::SetSceneBounds(TForm1&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void WaylandPlatform::RunMessageLoop(TForm1&) { show_->Run(); }

void WaylandPlatform::HideSceneWindow(TForm1&) { show_->Unmap(); }

void WaylandPlatform::DestroySceneWindow(TForm1&) { show_->Unmap(); }

void WaylandPlatform::ShowHandlerError(const Exception& e) {
    PrintErrorLine(HandlerErrorLine(programName_, e));
}

void WaylandPlatform::ReportUncaughtError(const Exception& e) {
    PrintErrorLine(UncaughtErrorLine(programName_, e));
}

}  // namespace zerpo
