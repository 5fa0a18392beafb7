// The program's side of its dialogs: loads the dialogs' module at the first dialog and hands it
// the settings dialog's description, running the dialog's handlers here, in the program.
#include "Dialogs.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DialogToolkit.h"
#include "HackCommandLine.h"
#include "ProcessPath.h"
#include "Termination.h"

namespace zerpo {
namespace {

// End-to-end tests read the dialogs' texts here: X offers no way to read a label back.
void LogDialog(const char* kind, const std::string& caption, const std::string& text) {
    const char* path = std::getenv("ZERPO_DIALOG_LOG");
    if (path == nullptr || path[0] == '\0') return;
    if (FILE* f = std::fopen(path, "a")) {
        std::string escaped;
        for (char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        std::fprintf(f, "%s\t%s\t%s\n", kind, caption.c_str(), escaped.c_str());
        std::fclose(f);
    }
}

// The first module that loads and has the factory of this build; otherwise null, with dlerror()'s
// account of each place in `why`. A module is never closed: GTK cannot be unloaded.
DialogToolkit* LoadToolkit(const std::filesystem::path& executable, std::string& why) {
    for (const std::filesystem::path& path : ModulePaths(executable, ZERPO_DIALOGS_MODULE, ZERPO_DIALOGS_INSTALL_DIR)) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module != nullptr) {
            const char* name = ZERPO_DIALOG_TOOLKIT_NAME(ZERPO_DIALOG_TOOLKIT_FACTORY);
            if (auto factory = reinterpret_cast<DialogToolkitFactory>(dlsym(module, name))) return factory();
        }
        const char* error = dlerror();
        why += "\n  " + (error != nullptr ? std::string(error) : path.string() + ": cannot be loaded");
    }
    if (executable.empty()) why += "\n  /proc/self/exe: the program's own file cannot be read";
    return nullptr;
}

}  // namespace

DialogToolkit& Dialogs::Toolkit(const std::string& caption, const std::string& text) {
    if (toolkit_ != nullptr) return *toolkit_;
    // GTK reads the variable when it starts and takes a negative value as it is: a window of one
    // pixel. The program's own reading decides, as for the scene.
    const char* gdkScale = std::getenv("GDK_SCALE");
    if (gdkScale != nullptr && !ParseScale(gdkScale)) {
        const double scale = sceneScale_ ? sceneScale_() : 1.0;
        setenv("GDK_SCALE", std::to_string(std::max(1, static_cast<int>(scale))).c_str(), 1);
    }
    const std::optional<std::string> own = OwnExecutable();
    const std::filesystem::path executable = own ? std::filesystem::path(*own) : std::filesystem::path();
    std::string why;
    toolkit_ = LoadToolkit(executable, why);
    if (toolkit_ == nullptr) {
        const std::string program = own ? executable.filename().string() : std::string("zerpo");
        std::fprintf(stderr, "%s: %s\n%s: cannot show that in a window: the dialogs' module %s cannot be loaded:%s\n",
                     caption.c_str(), text.c_str(), program.c_str(), ZERPO_DIALOGS_MODULE, why.c_str());
        std::fflush(stderr);
        std::exit(1);
    }
    toolkit_->SetProgramName(programName_);
    toolkit_->SetSkipTaskbar(skipTaskbar_);
    toolkit_->SetTerminationFd(termination::WatchFd());
    return *toolkit_;
}

void Dialogs::SetProgramName(const std::string& name) {
    programName_ = name;
    if (toolkit_ != nullptr) toolkit_->SetProgramName(name);
}

void Dialogs::SetSkipTaskbar(bool skip) {
    skipTaskbar_ = skip;
    if (toolkit_ != nullptr) toolkit_->SetSkipTaskbar(skip);
}

bool Dialogs::MessageBox(const std::string& caption, const std::string& text, bool stopIcon) {
    LogDialog(stopIcon ? "error" : "message", caption, text);
    return Toolkit(caption, text).MessageBox(caption, text, stopIcon);
}

bool Dialogs::RunSettings(TForm2& dialog, const ErrorReport& onError) {
    LogDialog("settings", dialog.Caption, dialog.Label1.Caption + "\n" + dialog.Button1.Caption);
    DialogToolkit& toolkit = Toolkit(dialog.Caption, dialog.Label1.Caption);
    const auto control = [](const TControlDescription& c) {
        return SettingsDialogRequest::Control{c.Caption, c.Left, c.Top, c.Width, c.Height};
    };
    SettingsDialogRequest request;
    request.caption = dialog.Caption;
    request.clientWidth = dialog.ClientWidth;
    request.clientHeight = dialog.ClientHeight;
    request.label = control(dialog.Label1);
    request.button = control(dialog.Button1);
    request.place = DesktopCenterPlacement;
    // GTK's C frames lie between the toolkit's loop and these: nothing may unwind out of them.
    request.click = [&dialog, &onError] {
        GuardedCall(onError, [&] { dialog.Button1Click(nullptr); });
        return dialog.CloseRequested();
    };
    request.close = [&dialog, &onError] {
        GuardedCall(onError, [&] { dialog.Close(); });
        return dialog.CloseRequested();
    };
    return toolkit.RunSettings(request);
}

}  // namespace zerpo
