// The settings dialog built from TForm2's description with real controls: a static text and a push
// button in a captioned dialog frame owned by the application window.
#pragma once
#include <windows.h>

#include "Unit2.h"
#include "Win32Common.h"

namespace zerpo::win32 {

class SettingsDialog {
public:
    SettingsDialog(TForm2& form, ErrorSink onError) : form_(&form), onError_(std::move(onError)) {}
    ~SettingsDialog();
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // Makes the window, hidden, placed at the centre of the desktop; EOSError when refused.
    void Create(HWND owner);
    void Show();
    // The form is gone: the window stays, but nothing reaches the form any more.
    void Detach() { form_ = nullptr; }
    // Keys that a dialog handles itself (Enter presses the button, Space is the button's own).
    bool PreTranslate(MSG& msg);

    HWND Handle() const { return hwnd_; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void AfterFormCall();

    TForm2* form_;
    ErrorSink onError_;
    HWND hwnd_ = nullptr;
    HWND label_ = nullptr;
    HWND button_ = nullptr;
    HFONT font_ = nullptr;
    bool quitPosted_ = false;
};

}  // namespace zerpo::win32
