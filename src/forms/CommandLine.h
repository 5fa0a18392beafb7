// Command-line words and the application title as the form framework derives them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zerpo {

// Splits a whole command line into words: characters with codes 1..32 separate words, a double
// quote starts or ends a stretch in which they do not, the quotes are dropped, and a pair of quotes
// at the start of a word is skipped. The first word is the program's path.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The executable's file name without its folder ('/' or '\') and without everything from its first
// full stop on, every character after the first in lower case: SAVER.SCR gives Saver.
std::string ApplicationTitleFromPath(std::string_view exePath);

// The file name without its folder.
std::string FileNameOf(std::string_view path);

}  // namespace zerpo
