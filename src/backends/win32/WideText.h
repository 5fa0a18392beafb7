// Conversions between the core's UTF-8 texts and the UTF-16 that the wide Windows calls take, so
// that the Japanese texts show right whatever the system's code page.
#pragma once
#include <string>
#include <string_view>

namespace zerpo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace zerpo::win32
