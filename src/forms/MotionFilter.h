// Tells the pointer movements the user made from those the window system reports on its own: a
// window that appears under the pointer is told where the pointer is (under XWayland first at a
// stale place, then, some tens of milliseconds later, at the real one), and a change of the
// monitors moves the pointer (off a monitor that went, or along with the layout). Neither is the
// user moving the pointer, and neither may end the show.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Geometry.h"

namespace zerpo {

class MotionFilter {
public:
    // After one of the events below, motions are the system's while they come in a burst: each
    // within kQuietMs of the last, and all within kLongestMs of the event (a user who keeps moving
    // is heard again after that).
    // XWayland's second report came 3 to 55 ms after the first on a quiet machine and near 300 ms
    // on a loaded one.
    static constexpr std::uint64_t kQuietMs = 500;
    static constexpr std::uint64_t kLongestMs = 1500;

    // How long the motions that come with a window appearing go on. An X server of its own
    // reports the pointer's place once, at once (within kPromptMs); XWayland reports a stale place
    // and then the real one (the default, kQuietMs and kLongestMs). Screen changes keep the default.
    static constexpr std::uint64_t kPromptMs = 2;
    void SetPromptAppearing(bool prompt) { promptAppearing_ = prompt; }

    // A window of the show appeared (or moved) under the pointer at `nowMs`, the pointer standing
    // at `pointer` when the backend knows where.
    void Appeared(std::uint64_t nowMs, std::optional<TPoint> pointer = std::nullopt);
    // The monitors came, went or moved at `nowMs`.
    void ScreensChanged(std::uint64_t nowMs);

    // A motion to `at` (screen coordinates, or any one frame the backend keeps to) at `nowMs`,
    // times on one clock that never goes back: true when the user moved the pointer. The place
    // of the system's motions is where the pointer rests, and a motion to that place later is
    // none either (X tells windows entered under a resting pointer of it).
    bool Accept(TPoint at, std::uint64_t nowMs);

    // Where the news of a change of the monitors can come after the motion the change caused (a
    // system that hands on the pointer's move at once and changes its list of monitors a few
    // hundred milliseconds later), the backend tells the list with Monitors() and offers its
    // motions with Offer(). A motion that could be the system putting a pointer stranded off a
    // monitor that went on the nearest point of another is held, with every motion after it,
    // until kHoldMs have passed: dropped if the monitors change meanwhile, handed on after.
    // Measured under Wine on a loaded machine: the list changed up to 350 ms after the move.
    static constexpr std::uint64_t kHoldMs = 1500;

    // The monitors as looked at now: a change is ScreensChanged(nowMs); the first list is none.
    void Monitors(const std::vector<TRect>& monitors, std::uint64_t nowMs);

    enum class Verdict { System, User, Held };
    // A motion to `at` at `nowMs`, as Accept() judges it, except that a motion held is kept as
    // `deliver`, which hands it on; on User the caller hands it on itself.
    Verdict Offer(TPoint at, std::uint64_t nowMs, std::function<void()> deliver);
    bool Holding() const { return !held_.empty(); }
    // Hands on the motions held, in order, once their time has come.
    void Release(std::uint64_t nowMs);
    // Drops the motions held (their receiver goes).
    void ForgetHeld() { held_.clear(); }

private:
    void Settle(std::uint64_t nowMs, std::uint64_t quietMs, std::uint64_t longestMs);

    std::optional<std::uint64_t> settleStart_;  // a burst of the system's motions may be coming
    std::uint64_t lastSeen_ = 0;
    std::uint64_t quietMs_ = kQuietMs, longestMs_ = kLongestMs;  // of the burst now settling
    bool promptAppearing_ = false;
    std::optional<TPoint> resting_;
    std::vector<TRect> monitors_;
    std::optional<TPoint> last_;  // the place of the last motion offered
    struct Held {
        TPoint at;
        std::function<void()> deliver;
    };
    std::vector<Held> held_;
    std::uint64_t holdStart_ = 0;
};

}  // namespace zerpo
