// Which of the compositor's pointer and keyboard reports are the user's doing, kept free of the
// protocol so that they are tested without a compositor. Places are in the layout's logical
// coordinates, times in milliseconds on the monotonic clock.
#pragma once
#include <cstdint>
#include <optional>

#include "forms/Geometry.h"
#include "forms/MotionFilter.h"

namespace zerpo::wayland {

struct LayoutPlace {
    double x = 0, y = 0;
    bool operator==(const LayoutPlace&) const = default;
};

// The pointer over the show's surfaces. The first place the pointer is seen at is the scene's
// start. Later, an entry at the place where the pointer last was is a surface appearing under it,
// and one elsewhere is the pointer crossing from one of our surfaces to another, which no motion
// reports. After the outputs change, the compositor moves the pointer itself (off an output that
// went, to the same physical place in the units of a new scale, into a surface that took another
// place): the framework's motion filter holds those.
class PointerJudge {
public:
    // The outputs came, went, moved or changed scale while the show runs.
    void ScreensChanged(std::uint64_t nowMs) { filter_.ScreensChanged(nowMs); }
    // True when the scene is to get the entry, or the motion, as a movement.
    bool Entered(LayoutPlace at, std::uint64_t nowMs);
    bool Moved(LayoutPlace at, std::uint64_t nowMs);
    // Where the pointer was last seen; none before it entered one of our surfaces.
    std::optional<TPoint> Place() const;

private:
    bool Judge(LayoutPlace at, std::uint64_t nowMs);

    MotionFilter filter_;
    bool placeGiven_ = false;  // the scene has its first place
    std::optional<LayoutPlace> last_;
};

// The keyboard leaving the show: it left one of our surfaces and, by the end of the events that
// came with the leave, entered none of them, or the same one again (moving between the scene and a
// cover is a leave then an enter of the other; a leave and an enter of the same surface is the
// keyboard taken by another client and given back, as sway does when a locker locks). A compositor's own shortcut (an overview over the show) is the user's input, and ends
// the show as a key does; the compositor taking a surface away (its output went) does not.
class KeyboardFocus {
public:
    // `surface`: any number naming one of our surfaces; others' are not told.
    void Entered(std::uintptr_t surface);
    void Left(std::uintptr_t surface);
    // The surface went (ours taken away or given up): a leave from it is no user's doing.
    void Gone(std::uintptr_t surface);
    // Once the events that came together are handled: true, once, when the keyboard left the show.
    // `screensSettling`: the outputs changed a moment ago, and a leave is the compositor's doing.
    bool LeftTheShow(bool screensSettling);

private:
    std::optional<std::uintptr_t> focus_;
    std::optional<std::uintptr_t> left_;
};

}  // namespace zerpo::wayland
