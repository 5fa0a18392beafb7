// The guarded call into a form.
#include "HandlerGuard.h"

#include <exception>

namespace zerpo {
namespace {

// A report that itself fails must not unwind either: the error is dropped, the loop goes on.
void Report(const ErrorReport& report, const Exception& e) noexcept {
    if (!report) return;
    try {
        report(e);
    } catch (...) {
    }
}

}  // namespace

bool GuardedCall(const ErrorReport& report, const std::function<void()>& call) noexcept {
    try {
        call();
        return true;
    } catch (const Exception& e) {
        Report(report, e);
    } catch (const std::exception& e) {
        Report(report, Exception("Exception", e.what()));
    } catch (...) {
        Report(report, Exception("Exception", "不明な例外です"));
    }
    return false;
}

}  // namespace zerpo
