// Between the program and its dialogs' module (zerpo-dialogs.so, the only part that links GTK): the
// calls the program makes and the one function the module exports. The program loads the module
// when the first dialog or box is shown, so a show that shows none never maps GTK.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "forms/Geometry.h"

namespace zerpo {

// The settings dialog as the module builds it, in client coordinates, and what its actions do.
struct SettingsDialogRequest {
    struct Control {
        std::string text;
        std::int32_t left = 0, top = 0, width = 0, height = 0;
    };
    std::string caption;
    std::int32_t clientWidth = 0, clientHeight = 0;
    Control label, button;
    // The outer top-left corner for the desktop's size and the window's outer size.
    std::function<TPoint(std::int32_t desktopWidth, std::int32_t desktopHeight, std::int32_t outerWidth,
                         std::int32_t outerHeight)>
        place;
    // The button was pressed; a close was asked for (the close box, SIGTERM, SIGHUP). Each answers
    // whether the dialog is done. Neither may throw: GTK's C frames lie between.
    std::function<bool()> click;
    std::function<bool()> close;
};

class DialogToolkit {
public:
    // The program's name as the desktop sees it (the application name and the windows' class).
    virtual void SetProgramName(const std::string& name) = 0;
    // Keeps the boxes out of the task bar and the pager.
    virtual void SetSkipTaskbar(bool skip) = 0;
    // A descriptor that becomes readable when the program is asked to end (SIGTERM, SIGINT): a
    // box or dialog then ends at once, as if closed.
    virtual void SetTerminationFd(int fd) = 0;
    // A modal box centred on the primary screen with one OK button that Enter and Escape press;
    // `stopIcon` adds the error icon. The text wraps where the box would be wider than that screen.
    // Without a display the texts go to standard error and the answer is false.
    virtual bool MessageBox(const std::string& caption, const std::string& text, bool stopIcon) = 0;
    // Shows the dialog and runs the toolkit's loop until an action answers that it is done, or the
    // program is asked to end. False when there is no display to show it on.
    virtual bool RunSettings(const SettingsDialogRequest& request) = 0;

protected:
    ~DialogToolkit() = default;  // the module is never unloaded, nor is what it made
};

// The module's one export, `extern "C" DialogToolkit* zerpo_dialog_toolkit_N()`. N counts changes
// of the interface above, so that a module of another build is refused by name, never called.
#define ZERPO_DIALOG_TOOLKIT_FACTORY zerpo_dialog_toolkit_2
#define ZERPO_DIALOG_TOOLKIT_STRING(name) #name
#define ZERPO_DIALOG_TOOLKIT_NAME(name) ZERPO_DIALOG_TOOLKIT_STRING(name)
using DialogToolkitFactory = DialogToolkit* (*)();

}  // namespace zerpo
