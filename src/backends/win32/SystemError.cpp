// EOSError from a Windows error code, its text from FormatMessageW.
#include "SystemError.h"

#include "WideText.h"
#include "forms/Exceptions.h"

namespace zerpo::win32 {

// A code becomes its system text here, and RaiseOSError puts code and text together in the
// exception it throws.
std::string SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer and stores its address through the cast pointer; inserts
    // such as %1 stay as written, since no arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
            FORMAT_MESSAGE_ARGUMENT_ARRAY,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // A code without a message gives length 0, so an empty text.
    std::wstring text = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return Narrow(text);
}

void RaiseOSError(DWORD code) {
    throw EOSError(OsErrorText(code, SystemErrorText(code)));
}

}  // namespace zerpo::win32
