// The error classes of the form-framework layer: there are no error codes, failures are exceptions
// carrying a class name (shown in the error boxes) and a message.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zerpo {

class Exception : public std::runtime_error {
public:
    Exception(std::string className, const std::string& message)
        : std::runtime_error(message), className_(std::move(className)) {}
    const std::string& ClassName() const { return className_; }
    std::string Message() const { return what(); }

private:
    std::string className_;
};

// A text that is not a number where one was expected.
class EConvertError : public Exception {
public:
    explicit EConvertError(const std::string& message) : Exception("EConvertError", message) {}
};

// The window system refused an operation; the message carries its code and reason.
class EOSError : public Exception {
public:
    explicit EOSError(const std::string& message) : Exception("EOSError", message) {}
};

// The message of an EOSError, the same on every system: the system's error code, then its own text
// for it on a line of its own when it has one.
std::string OsErrorText(std::int64_t code, const std::string& reason);

// A stored picture that is not in the one icon layout we read.
class EInvalidIcon : public Exception {
public:
    explicit EInvalidIcon(const std::string& message) : Exception("EInvalidIcon", message) {}
};

// A stored PNG picture that is damaged or of a kind we do not read, or a picture size out of range.
class EInvalidPicture : public Exception {
public:
    explicit EInvalidPicture(const std::string& message) : Exception("EInvalidPicture", message) {}
};

// Message of an error raised by a handler while a loop runs: a full stop is added when the last
// character sorts after the full stop (so "…。" keeps no extra stop only when it sorts lower).
std::string HandlerErrorText(const Exception& e);

// Text of the box for an error that escaped the entry: the class, the module and a code address
// (or a stand-in where the platform has none), then the message with a full stop added.
std::string UncaughtErrorText(const Exception& e, const std::string& moduleName,
                              const std::string& codeAddress);

// Caption of the box for an error that escaped the entry.
inline constexpr const char* kUncaughtErrorCaption = "アプリケーション エラー";

}  // namespace zerpo
