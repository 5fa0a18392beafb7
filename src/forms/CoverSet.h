// The covers of a show on several monitors, apart from any window system: a plain window in the
// sky's colour over every monitor the scene does not fill, kept in step with the monitors and the
// scene's real place, and the pointer's movement over them passed on to the form as open sky.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Forms.h"
#include "Geometry.h"

namespace zerpo {

class TSpriteForm;

// A backend's own name for one cover (a window id, a handle, a pointer); 0 names none.
using CoverHandle = std::uintptr_t;

// What a backend does for the covers: windows (or surfaces) and nothing else. Areas are in screen
// coordinates, the same the backend gives the monitors and the scene in.
class CoverBackend {
public:
    virtual ~CoverBackend() = default;
    // Makes and shows a cover over `area` filled with `color`; 0 when the system refuses.
    virtual CoverHandle Create(const TRect& area, TColor color) = 0;
    virtual void Place(CoverHandle cover, const TRect& area) = 0;
    virtual void Fill(CoverHandle cover, TColor color) = 0;
    virtual void Destroy(CoverHandle cover) = 0;
    // Where the pointer is now, in screen coordinates; none where the system does not say.
    virtual std::optional<TPoint> PointerPosition() = 0;
};

class CoverSet {
public:
    // Runs one call into the form under the backend's guard for handler errors.
    using FormCall = std::function<void(const std::function<void()>&)>;

    // No cover is made before the first Update.
    CoverSet(CoverBackend& backend, TSpriteForm& form, FormCall call);
    ~CoverSet();  // destroys every cover
    CoverSet(const CoverSet&) = delete;
    CoverSet& operator=(const CoverSet&) = delete;

    TSpriteForm& Form() { return form_; }

    // Makes, moves or destroys covers to match the monitors and where the scene really is (after
    // the window manager placed it). `sceneScale` is the scene's device pixels per screen unit:
    // 1 where the screen is counted in device pixels. True when a cover appeared or moved: a
    // window system may then have things of its own to redo (its pointer shape, the focus). A
    // call made from inside the backend while covers are being made is taken up once the current
    // update is done.
    bool Update(const std::vector<TRect>& monitors, const TRect& scene, double sceneScale = 1.0);

    // Brings the covers to the form's colour; called where the scene presents its frame, so that
    // both change in the same pass.
    void Present();

    // The pointer moved to `at` in the cover's own coordinates (its top-left corner is 0,0). False
    // when `cover` is none of ours. A movement at the place where the pointer rested when a cover
    // last appeared or moved is the window system telling of the new window under it, not the
    // user moving it: it is swallowed, until the pointer really moves. A movement elsewhere is then
    // put to `userMoved` (with its screen point) where one is given, and swallowed when it says no.
    bool MovedOver(CoverHandle cover, TPoint at, TShiftState shift,
                   const std::function<bool(TPoint)>& userMoved = nullptr);
    // The pointer moved anywhere but over a cover (the scene): the place it rested is no more.
    void MovedElsewhere() { resting_.reset(); }

    bool IsCover(CoverHandle cover) const { return Find(cover) != nullptr; }
    // The covers' areas and names, in the order Update wanted them.
    std::vector<TRect> Areas() const;
    std::vector<CoverHandle> Handles() const;

private:
    struct Cover {
        CoverHandle handle = 0;
        TRect area;
    };
    struct Layout {
        std::vector<TRect> monitors;
        TRect scene;
        double sceneScale = 1.0;
    };
    const Cover* Find(CoverHandle cover) const;
    bool Apply(const Layout& layout);

    CoverBackend& backend_;
    TSpriteForm& form_;
    FormCall call_;
    std::vector<Cover> covers_;
    TRect scene_;
    double sceneScale_ = 1.0;
    TColor color_;
    std::optional<TPoint> resting_;
    bool updating_ = false;
    std::optional<Layout> pending_;  // asked for while updating
};

}  // namespace zerpo
