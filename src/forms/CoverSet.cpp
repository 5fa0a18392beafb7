// The covers kept in step with the monitors and the scene, and movement over them as open sky.
#include "CoverSet.h"

#include <cmath>

#include "MonitorCovers.h"
#include "SpriteForm.h"

namespace zerpo {

// Keeps one list of covers matched to the latest layout. Update takes a layout and Apply
// reconciles the list with it, reusing, moving, creating and destroying covers through the
// backend. Present recolours them, and MovedOver turns a pointer position on a cover into scene
// device pixels for the form. The scene rectangle and scale that Apply stores are what MovedOver
// converts with, so an Update must come first.
CoverSet::CoverSet(CoverBackend& backend, TSpriteForm& form, FormCall call)
    : backend_(backend), form_(form), call_(std::move(call)), color_(form.Color()) {}

CoverSet::~CoverSet() {
    for (const Cover& c : covers_) backend_.Destroy(c.handle);
}

const CoverSet::Cover* CoverSet::Find(CoverHandle cover) const {
    if (cover == 0) return nullptr;
    for (const Cover& c : covers_) {
        if (c.handle == cover) return &c;
    }
    return nullptr;
}

std::vector<TRect> CoverSet::Areas() const {
    std::vector<TRect> areas;
    for (const Cover& c : covers_) areas.push_back(c.area);
    return areas;
}

std::vector<CoverHandle> CoverSet::Handles() const {
    std::vector<CoverHandle> handles;
    for (const Cover& c : covers_) handles.push_back(c.handle);
    return handles;
}

bool CoverSet::Update(const std::vector<TRect>& monitors, const TRect& scene, double sceneScale) {
    Layout layout{monitors, scene, sceneScale};
    // A window system may deliver news of the monitors while a cover is being made or moved.
    if (updating_) {
        // A newer request replaces one still waiting, so only the latest layout is applied. The
        // outer call reports the outcome.
        pending_ = std::move(layout);
        return false;
    }
    updating_ = true;
    bool appeared = Apply(layout);
    while (pending_) {
        layout = std::move(*pending_);
        pending_.reset();
        // Apply stands first so that it runs even when a cover has already appeared.
        appeared = Apply(layout) || appeared;
    }
    updating_ = false;
    if (appeared) resting_ = backend_.PointerPosition();
    return appeared;
}

bool CoverSet::Apply(const Layout& layout) {
    scene_ = layout.scene;
    sceneScale_ = layout.sceneScale;
    const std::vector<TRect> wanted = CoverAreas(layout.monitors, layout.scene);
    // Each entry is an index into covers_, whose order Areas keeps, or negative when a new cover
    // is needed.
    const std::vector<int> assigned = AssignCovers(Areas(), wanted);

    std::vector<Cover> next;
    std::vector<bool> kept(covers_.size(), false);
    bool appeared = false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (assigned[i] >= 0) {
            const auto from = static_cast<std::size_t>(assigned[i]);
            Cover c = covers_[from];
            kept[from] = true;
            if (c.area != wanted[i]) {
                backend_.Place(c.handle, wanted[i]);
                c.area = wanted[i];
                appeared = true;
            }
            next.push_back(c);
        } else if (const CoverHandle h = backend_.Create(wanted[i], color_); h != 0) {
            // A monitor the system would not cover is no reason to end the show.
            next.push_back(Cover{h, wanted[i]});
            appeared = true;
        }
    }
    // Leftover covers go only after the wanted ones are placed or made.
    for (std::size_t i = 0; i < covers_.size(); ++i) {
        if (!kept[i]) backend_.Destroy(covers_[i].handle);
    }
    covers_ = std::move(next);
    return appeared;
}

void CoverSet::Present() {
    // Covers made since a colour change still got the old color_, so this pass fills them too.
    const TColor color = form_.Color();
    if (color == color_) return;
    color_ = color;
    for (const Cover& c : covers_) backend_.Fill(c.handle, color);
}

bool CoverSet::MovedOver(CoverHandle cover, TPoint at, TShiftState shift,
                         const std::function<bool(TPoint)>& userMoved) {
    const Cover* c = Find(cover);
    if (c == nullptr) return false;
    const TPoint screen{WrapAdd(c->area.Left, at.X), WrapAdd(c->area.Top, at.Y)};
    if (resting_ == screen) return true;
    // The rest ends even if userMoved then declines the movement.
    resting_.reset();
    if (userMoved && !userMoved(screen)) return true;
    const auto device = [this](std::int32_t p, std::int32_t origin) {
        const std::int32_t d = WrapSub(p, origin);
        // With the scene at 1920 and a scale of 1.5, screen x 1900 gives -20, then -30: positions
        // outside the scene are expected.
        return sceneScale_ == 1.0 ? d : static_cast<std::int32_t>(std::lround(d * sceneScale_));
    };
    const std::int32_t x = device(screen.X, scene_.Left), y = device(screen.Y, scene_.Top);
    call_([&] { form_.DispatchSkyMouseMove(x, y, shift); });
    return true;
}

}  // namespace zerpo
