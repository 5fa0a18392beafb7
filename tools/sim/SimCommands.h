// The command language of zerpo-sim: one command a line, checked whole before anything is applied.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessPlatform.h"

namespace zerpo {

// A line that cannot be run; the message says why.
class SimInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SimSession {
public:
    // Runs one line (blank lines and lines starting with # do nothing); JSON for `dump` goes to out.
    void Run(const std::string& line, std::ostream& out);

private:
    TForm1& Scene(const std::string& command);
    void Dump(std::ostream& out);

    HeadlessPlatform platform_;
    std::unique_ptr<TForm1> scene_;
    FrameStore frame_;
    std::uint32_t timeMs_ = 0;  // pointer-event time: 20 ms a tick
    bool leftHeld_ = false;
};

}  // namespace zerpo
