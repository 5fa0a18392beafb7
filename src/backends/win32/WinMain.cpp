// The program's entry on Windows: the command line split by the platform's own rule, the core's
// entry run against the Win32 platform, and its status returned as the exit status.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "MessageBoxes.h"
#include "WideText.h"
#include "Win32Common.h"
#include "Win32Platform.h"
#include "forms/CommandLine.h"
#include "forms/StartTrace.h"

namespace {

std::string ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return zerpo::win32::Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

ZERPO_CALLBACK int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    zerpo::TraceStart("main");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 0;
    try {
        // The wide command line keeps every character; the core splits its UTF-8 form.
        std::vector<std::string> args = zerpo::SplitCommandLine(zerpo::win32::Narrow(GetCommandLineW()));
        if (!args.empty()) args.erase(args.begin());  // the program's own path
        zerpo::win32::Win32Platform platform(ModulePath());
        status = zerpo::RunZerpo(platform, args);
    } catch (const zerpo::Exception& e) {
        zerpo::win32::ShowUncaughtErrorMessage(zerpo::UncaughtErrorText(e, "Zerpo.scr", "00000000"));
        status = 1;
    } catch (const std::exception& e) {
        zerpo::win32::ShowUncaughtErrorMessage(
            zerpo::UncaughtErrorText(zerpo::Exception("Exception", e.what()), "Zerpo.scr", "00000000"));
        status = 1;
    }
    return status;
}
