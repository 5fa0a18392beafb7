// Readable dialogs on a system without a Japanese font: every text of the dialogs is Japanese, and
// a font that lacks its glyphs draws boxes. Where no installed font has them all, the known texts
// are shown in English and standard error says which font to install.
#pragma once
#include <string>
#include <vector>

namespace zerpo {

// Whether one installed font (fontconfig) has every character of `text` (UTF-8).
bool FontsCover(const std::string& text);

// The English for a text the program shows; any other text is returned as it is.
std::string EnglishText(const std::string& text);

// Makes the texts readable: when the fonts do not cover them all, each becomes its English, and
// the first time a line naming the missing font goes to standard error under the program's name.
void MakeReadable(std::vector<std::string*> texts);

}  // namespace zerpo
