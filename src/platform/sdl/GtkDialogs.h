// The program's dialogs with GTK 3: the settings dialog built from its description, the message
// box of password mode and the two error boxes.
#pragma once
#include <functional>
#include <string>

#include "Unit2.h"
#include "platform/Exceptions.h"

namespace zerpo {

class GtkDialogs {
public:
    // The program's name as the desktop sees it (GTK's application name and the windows' class).
    // Takes effect for GTK when GTK starts, which is at the first dialog.
    void SetProgramName(const std::string& name);
    // Keeps the boxes out of the task bar and the pager.
    void SetSkipTaskbar(bool skip) { skipTaskbar_ = skip; }

    // A modal box centred on the primary screen with one OK button that Enter and Escape press;
    // `stopIcon` adds the error icon. The text wraps where the box would be wider than that screen.
    // Without a display the texts go to standard error.
    void MessageBox(const std::string& caption, const std::string& text, bool stopIcon);

    // Shows the dialog and runs GTK's loop until the dialog asks to close (OK, Enter, Space, a
    // close request or SIGTERM). Errors raised by its handler go to `onError`; the loop goes on.
    // False when there is no display to show it on.
    bool RunSettings(TForm2& dialog, const std::function<void(const Exception&)>& onError);

private:
    bool Start();

    std::string programName_;
    bool skipTaskbar_ = false;
    int started_ = 0;  // 0 not tried, 1 running, -1 no display
};

}  // namespace zerpo
