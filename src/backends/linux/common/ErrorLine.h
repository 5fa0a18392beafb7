// Errors as one line on standard error, "program: text", where no box can be shown or seen (a
// hack's host, the Wayland show's overlay).
#pragma once
#include <string>

#include "forms/Exceptions.h"

namespace zerpo {

// The text with its line breaks made spaces.
std::string OneLine(std::string text);

// "program: text" with the text on one line.
std::string ErrorLine(const std::string& program, const std::string& text);
// A handler's error, as the box would say it.
std::string HandlerErrorLine(const std::string& program, const Exception& e);
// An error that ended the program: "program: message" (the box on Windows names the class; a
// line on standard error is read by users and says only what happened).
std::string UncaughtErrorLine(const std::string& program, const Exception& e);

// Writes a line made by the above, with its newline, to standard error.
void PrintErrorLine(const std::string& line);

}  // namespace zerpo
