// The error the window layer raises when the window system refuses an operation.
#pragma once
#include <windows.h>

#include <string>

namespace zerpo::win32 {

// The system's own text for an error code, without the trailing line break.
std::string SystemErrorText(DWORD code);

// Throws EOSError with the code and the system's text for it.
[[noreturn]] void RaiseOSError(DWORD code);

}  // namespace zerpo::win32
