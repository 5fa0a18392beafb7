// The failed show's line.
#include "ShowFailure.h"

#include <string.h>
#include <sys/wait.h>

namespace zerpo::idle {

std::string ShowFailureText(int status) {
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0) return "";
        return "the show failed: it ended with status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        const int number = WTERMSIG(status);
        // The signal's name, the same in every language.
        const char* name = sigabbrev_np(number);
        return "the show failed: it was ended by signal " + std::to_string(number) +
               (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
    }
    return "";
}

}  // namespace zerpo::idle
