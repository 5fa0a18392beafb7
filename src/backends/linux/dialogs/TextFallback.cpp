// Checks the fonts with fontconfig, which GTK's text drawing (Pango) uses too.
#include "TextFallback.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <utility>

namespace zerpo {

// Gathers the distinct characters of the text and asks fontconfig for fonts that hold them. Text
// that is not valid UTF-8 counts as not covered, which sends MakeReadable to the English table.
bool FontsCover(const std::string& text) {
    // Must come first: the loop's g_utf8_next_char and g_utf8_get_char are defined only for valid
    // UTF-8.
    if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return false;
    FcCharSet* characters = FcCharSetCreate();
    for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        // Line breaks and blanks need no glyph.
        if (!g_unichar_isspace(c)) FcCharSetAddChar(characters, c);
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Listing with a character set gives the fonts whose own set holds all of it.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    // One font has to hold the whole set; two that cover it only between them give an empty list.
    const bool covered = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(characters);
    return covered;
}

// The match is on the whole string, byte for byte, so a caption reworded in the program needs its
// entry here reworded too.
std::string EnglishText(const std::string& text) {
    static const std::pair<const char*, const char*> kEnglish[] = {
        {"ZerpoSCR設定", "ZerpoSCR Settings"},
        {"設定項目はありません。", "Nothing to set."},
        {"パスワード対応していません", "Passwords are not supported"},
        {"アプリケーション エラー", "Application Error"},
        {"X ディスプレイに接続できません", "Cannot connect to the X display"},
    };
    for (const auto& [japanese, english] : kEnglish) {
        if (text == japanese) return english;
    }
    return text;
}

// The texts are joined and judged once, so a dialog's caption, label and button change language
// together. The strings are overwritten in place, and no pointer may be null.
void MakeReadable(std::vector<std::string*> texts) {
    std::string all;
    for (const std::string* text : texts) all += *text;
    if (FontsCover(all)) return;
    for (std::string* text : texts) *text = EnglishText(*text);
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr,
                     "%s: no installed font has the Japanese glyphs of the dialogs, so they are shown in "
                     "English; install one, such as Debian's fonts-ipafont-gothic\n",
                     program_invocation_short_name);
    }
}

}  // namespace zerpo
