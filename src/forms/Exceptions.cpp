// Texts of the two error boxes.
#include "Exceptions.h"

namespace zerpo {
namespace {

// The message with a full stop added when its last character sorts after the full stop; every
// character outside ASCII does, and so does each byte of its UTF-8 form.
std::string WithFullStop(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

}  // namespace

std::string OsErrorText(std::int64_t code, const std::string& reason) {
    std::string text = "システム エラー。 コード: " + std::to_string(code) + "。";
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

std::string HandlerErrorText(const Exception& e) { return WithFullStop(e.Message()); }

std::string UncaughtErrorText(const Exception& e, const std::string& moduleName,
                              const std::string& codeAddress) {
    return e.ClassName() + "がモジュール " + moduleName + " の " + codeAddress + " で発生しました。\n" +
           WithFullStop(e.Message());
}

}  // namespace zerpo
