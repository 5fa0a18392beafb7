// Splitting a command line into words and naming the application after its executable.
#include "CommandLine.h"

namespace zerpo {

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) -> unsigned char {
        return k < line.size() ? static_cast<unsigned char>(line[k]) : 0;
    };
    for (;;) {
        // Separators, and a pair of quotes at the start of a word, are skipped.
        for (;;) {
            while (at(i) != 0 && at(i) <= ' ') ++i;
            if (at(i) == '"' && at(i + 1) == '"') i += 2;
            else break;
        }
        if (at(i) == 0) break;
        std::string word;
        while (at(i) > ' ') {
            if (at(i) == '"') {
                ++i;
                while (at(i) != 0 && at(i) != '"') word += static_cast<char>(at(i++));
                if (at(i) != 0) ++i;
            } else {
                word += static_cast<char>(at(i++));
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ApplicationTitleFromPath(std::string_view exePath) {
    std::string title = FileNameOf(exePath);
    title = title.substr(0, title.find('.'));
    for (std::size_t k = 1; k < title.size(); ++k)
        if (title[k] >= 'A' && title[k] <= 'Z') title[k] = static_cast<char>(title[k] - 'A' + 'a');
    return title;
}

}  // namespace zerpo
