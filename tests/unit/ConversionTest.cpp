// The preview handle's conversion: every accepted form and every refusal.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zerpo
