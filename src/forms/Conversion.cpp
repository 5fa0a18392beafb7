// The preview handle's conversion: decimal, or hexadecimal after $, x, X, 0x or 0X.
#include "Conversion.h"

#include <string>

#include "Exceptions.h"

namespace zerpo {

namespace {

// The argument as the error quotes it: a long one would stretch the box far past the screen, so
// only its first characters are shown, then an ellipsis. Counted in UTF-8 characters, and never cut
// inside one.
std::string QuotedArgument(std::string_view text) {
    constexpr std::size_t kShownCharacters = 32;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u) continue;  // a continuation byte
        if (characters == kShownCharacters) return std::string(text.substr(0, i)) + "…";
        ++characters;
    }
    return std::string(text);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    const auto refuse = [&]() -> EConvertError {
        std::string message = "'";  // appended, not +: GCC 12 at -O3 warns falsely (-Wrestrict) on the + form
        message.append(QuotedArgument(text));
        message += "' は整数ではありません";
        return EConvertError(message);
    };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) throw refuse();
    // Decimal must fit in signed 32 bits; hexadecimal may use all 32 bits of the pattern.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        unsigned digit;
        if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
        else if (hex && ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
        else if (hex && ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
        else throw refuse();
        value = value * (hex ? 16u : 10u) + digit;
        if (value > limit) throw refuse();
    }
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace zerpo
