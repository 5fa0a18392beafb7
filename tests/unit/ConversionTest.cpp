// The preview handle's conversion: every accepted form and every refusal.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "forms/Conversion.h"
#include "forms/Exceptions.h"

namespace zerpo {
namespace {

TEST(ConversionTest, AcceptedForms) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"1234", 1234},        {"0", 0},
        {"$4D2", 1234},        {"0x4D2", 1234},
        {"0X4d2", 1234},       {"x4D2", 1234},
        {"X4d2", 1234},        {"+1234", 1234},
        {"-1234", -1234},      {"   42", 42},
        {"-$10", -16},         {"+0x10", 16},
        {"012", 12},           {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},     {"0x80000000", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(ConversionTest, RefusalsQuoteTheText) {
    const char* cases[] = {"",      "abc",        "12x",        " ",          "+",  "-",   "$",   "0x",
                           "x",     "12 ",        "1 2",        "2147483648", "-2147483649",
                           "$100000000", "0x1g",  "\t5",        "--5",        "+-5", "1.0", "$-5", "0x+5"};
    for (const char* text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' は整数ではありません");
            EXPECT_EQ(e.ClassName(), "EConvertError");
        }
    }
}

// A long argument would make the error box wider than the screen: only its start is quoted.
TEST(ConversionTest, RefusalsShortenALongText) {
    const std::string thirtyTwo = "12345678901234567890123456789012";
    const std::string kana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ";  // 32 characters
    const std::pair<std::string, std::string> cases[] = {
        {thirtyTwo, thirtyTwo},                                   // at the limit: whole
        {thirtyTwo + "3", thirtyTwo + "…"},                      // one past it
        {std::string(5000, '9'), std::string(32, '9') + "…"},    // a number far too large
        {"0x" + std::string(40, 'F'), "0x" + std::string(30, 'F') + "…"},
        {kana, kana},                                             // 96 bytes but 32 characters
        {kana + "む", kana + "…"},                                // cut between characters, not inside one
        {std::string(31, 'a') + "ゼルポー", std::string(31, 'a') + "ゼ…"},
    };
    for (const auto& [text, quoted] : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + quoted + "' は整数ではありません") << text;
        }
    }
}

}  // namespace
}  // namespace zerpo
