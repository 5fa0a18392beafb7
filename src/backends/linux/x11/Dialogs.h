// The program's dialogs: the settings dialog built from its description, the message box of
// password mode and the two error boxes. GTK shows them from a module of its own that is loaded
// when the first one is shown, so that a show without a dialog never maps GTK's libraries.
#pragma once
#include <functional>
#include <string>

#include "Unit2.h"
#include "forms/Exceptions.h"
#include "forms/HandlerGuard.h"

namespace zerpo {

class DialogToolkit;

class Dialogs {
public:
    // The program's name as the desktop sees it (GTK's application name and the windows' class).
    void SetProgramName(const std::string& name);
    // Keeps the boxes out of the task bar and the pager.
    void SetSkipTaskbar(bool skip);
    // The scale the scene draws at, asked when the dialogs start: GTK is given its whole part when
    // $GDK_SCALE holds nothing the scene would take (GTK draws nothing at a scale below 1).
    void SetSceneScale(std::function<double()> scale) { sceneScale_ = std::move(scale); }

    // A modal box centred on the primary screen with one OK button that Enter and Escape press;
    // `stopIcon` adds the error icon. The text wraps where the box would be wider than that screen.
    // It ends at once on SIGTERM or SIGINT. Without a display the texts go to standard error and
    // the answer is false.
    bool MessageBox(const std::string& caption, const std::string& text, bool stopIcon);

    // Shows the dialog and runs GTK's loop until the dialog asks to close (OK, Enter, Space, a
    // close request, SIGHUP) or SIGTERM or SIGINT comes. Errors raised by its handler go to
    // `onError`; the loop goes on. False when there is no display to show it on.
    bool RunSettings(TForm2& dialog, const ErrorReport& onError);

private:
    // The module's dialogs, loaded at the first call. A program that cannot load them cannot show
    // what it has to say: it says why on standard error, with `caption` and `text` (what the
    // dialog would have shown), and ends with status 1.
    DialogToolkit& Toolkit(const std::string& caption, const std::string& text);

    std::string programName_;
    bool skipTaskbar_ = false;
    std::function<double()> sceneScale_;
    DialogToolkit* toolkit_ = nullptr;
};

}  // namespace zerpo
