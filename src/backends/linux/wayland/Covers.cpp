// The covers' surfaces: see Covers.h.
#include "Covers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zerpo::wayland {

Covers::Covers(const Shell& shell, wl_shm* shm, Outputs& outputs, TForm1& scene, Host& host)
    : shell_(shell), shm_(shm), outputs_(outputs), scene_(scene), host_(host) {
    shell_.fractionalManager = nullptr;  // a cover is one colour at any scale
    CoverBackend& backend = *this;
    set_ = std::make_unique<CoverSet>(backend, scene_, [this](const std::function<void()>& call) { host_.Guard(call); });
}

Covers::~Covers() {
    set_.reset();
    handles_.ForEach([&](CoverHandle, Cover& cover) { TakeSurface(cover); });
}

void Covers::Update(const std::vector<TRect>& monitors, const TRect& scene, double sceneScale) {
    set_->Update(monitors, scene, sceneScale);
}

ShellSurface* Covers::Find(wl_surface* surface) {
    ShellSurface* found = nullptr;
    handles_.ForEach([&](CoverHandle, Cover& cover) {
        if (surface != nullptr && cover.surface && cover.surface->Surface() == surface) found = cover.surface.get();
    });
    return found;
}

Covers::Cover* Covers::CoverOf(const ShellSurface& surface) {
    Cover* found = nullptr;
    handles_.ForEach([&](CoverHandle, Cover& cover) {
        if (cover.surface.get() == &surface) found = &cover;
    });
    return found;
}

void Covers::TakeSurface(Cover& cover) {
    if (!cover.surface) return;
    host_.SurfaceGoing(*cover.surface);
    cover.surface.reset();
    cover.picture.reset();  // the compositor keeps what it needs of a buffer that was attached
}

void Covers::Vacate(const Output& output) {
    handles_.ForEach([&](CoverHandle, Cover& cover) {
        if (cover.surface && &cover.surface->On() == &output) TakeSurface(cover);
    });
}

void Covers::Give(Cover& cover, Output& output) {
    Vacate(output);
    ShellSurface::Events& events = *this;
    cover.surface = std::make_unique<ShellSurface>(shell_, output, false, scene_.Caption, events);
}

void Covers::MovedOver(const ShellSurface& cover, TPoint at, TShiftState shift) {
    const CoverHandle handle = handles_.HandleWhere([&](const Cover& c) { return c.surface.get() == &cover; });
    if (handle != 0) set_->MovedOver(handle, at, shift);
}

// A layer surface covers a whole output: a cover goes where an output's area is wanted whole. Outputs
// do not overlap in a Wayland layout, so every wanted area is one.
Output* Covers::OutputAt(const TRect& area) {
    for (auto& o : outputs_.All()) {
        if (o->ready && o->usable && o->Area() == area && !host_.SceneOn(*o)) return o.get();
    }
    return nullptr;
}

CoverHandle Covers::Create(const TRect& area, TColor color) {
    Output* output = OutputAt(area);
    if (output == nullptr) return 0;
    Cover cover;
    cover.wanted = color;
    Give(cover, *output);
    return handles_.Add(std::move(cover));
}

void Covers::Place(CoverHandle handle, const TRect& area) {
    Cover* cover = handles_.Find(handle);
    if (cover == nullptr) return;
    if (cover->surface && cover->surface->On().Area() == area) return;  // its output moved there
    // Another output's area: a layer surface stays on its output, so a new one goes there.
    if (!cover->surface) cover->wanted = scene_.Color();
    TakeSurface(*cover);
    if (Output* output = OutputAt(area)) Give(*cover, *output);
}

void Covers::Fill(CoverHandle handle, TColor color) {
    Cover* cover = handles_.Find(handle);
    if (cover == nullptr || !cover->surface) return;
    cover->wanted = color;
    Paint(*cover);
}

void Covers::Destroy(CoverHandle handle) {
    if (auto cover = handles_.Remove(handle)) TakeSurface(*cover);
}

void Covers::Paint(Cover& cover) {
    ShellSurface& s = *cover.surface;
    if (!s.Configured()) return;
    const std::int32_t width = std::max(s.Width(), 1), height = std::max(s.Height(), 1);
    std::unique_ptr<ShmBuffer> picture;
    if (s.Viewport() != nullptr) {
        picture = ColourBuffer(shm_, cover.wanted, 1, 1);
        wp_viewport_set_destination(s.Viewport(), width, height);
    } else {
        picture = ColourBuffer(shm_, cover.wanted, width, height);
    }
    wl_surface_attach(s.Surface(), picture->Buffer(), 0, 0);
    wl_surface_damage_buffer(s.Surface(), 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(s.Surface());
    // The compositor keeps what it needs of the buffer it had.
    cover.picture = std::move(picture);
}

void Covers::Configured(ShellSurface& surface, bool changed) {
    if (!changed) {
        wl_surface_commit(surface.Surface());
        return;
    }
    if (Cover* cover = CoverOf(surface)) Paint(*cover);
}

void Covers::Closed(ShellSurface& surface) {
    // The compositor took it away (its output is going): no surface there again.
    surface.On().usable = false;
    if (Cover* cover = CoverOf(surface)) TakeSurface(*cover);
    host_.CoverClosed();
}

}  // namespace zerpo::wayland
