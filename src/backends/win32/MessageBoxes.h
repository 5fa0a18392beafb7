// The program's message boxes: the plain message of password mode, the box for an error raised by a
// handler while a loop runs, and the task-modal report of an error that escaped the entry.
#pragma once
#include <windows.h>

#include <string>

namespace zerpo::win32 {

// Text, caption, one OK button that Enter and Escape both press, no icon; waits until closed.
void ShowPlainMessage(HWND owner, const std::string& text, const std::string& caption);

// Text, caption, stop icon, OK.
void ShowErrorMessage(HWND owner, const std::string& text, const std::string& caption);

// Task-modal, stop icon, captioned for an application error.
void ShowUncaughtErrorMessage(const std::string& text);

}  // namespace zerpo::win32
