// The outputs as the compositor describes them: see Outputs.h.
#include "Outputs.h"

#include <algorithm>

namespace zerpo::wayland {

// Collects what wl_output and xdg-output say about each output into one logical rectangle and
// scale, and reports it when a description is complete. The event handlers store values through
// `Set`, which warns `changing_` at once when an already described output changes; a done event
// then runs `Described`, which compares area and scale with `told_` and calls `done_`. `Outputs`
// owns the outputs in the order they were added, and the scene's output is picked by index into
// that list.
Output::Output(std::uint32_t name, wl_output* proxy, Done done)
    : name_(name), done_(std::move(done)), output_(proxy) {
    wl_output_add_listener(output_.get(), &kListener, this);
}

void Output::Describe(zxdg_output_manager_v1* manager) {
    if (manager == nullptr || xdgOutput_) return;
    xdgOutput_.reset(zxdg_output_manager_v1_get_xdg_output(manager, output_.get()));
    zxdg_output_v1_add_listener(xdgOutput_.get(), &kXdgListener, this);
}

// Position and size fall back separately: whichever xdg-output has not given comes from wl_output.
// A 3840x2160 mode at scale 2 without a logical size gives 1920x1080.
TRect Output::Area() const {
    const TPoint at = logicalPosition_.value_or(TPoint{geometryX_, geometryY_});
    TPoint size{modeWidth_ / std::max(scale_, 1), modeHeight_ / std::max(scale_, 1)};
    if (logicalSize_) size = *logicalSize_;
    return TRect::FromBox(at.X, at.Y, size.X, size.Y);
}

// `told_` is empty until the first `Described`, so the first burst of events warns nobody. The
// field is written before the call, but its siblings may still hold old values.
template <typename T>
void Output::Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    if (told_ && changing_) changing_();
}

void Output::OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                        std::int32_t, const char*, const char*, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    o->Set(o->geometryX_, x);
    o->Set(o->geometryY_, y);
}

void Output::OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    // Modes that are merely supported are skipped; only the current one gives the size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* o = static_cast<Output*>(data);
    o->Set(o->modeWidth_, width);
    o->Set(o->modeHeight_, height);
}

void Output::Described() {
    const std::pair<TRect, std::int32_t> now{Area(), scale_};
    const bool moved = told_ != now;
    // Stored before `done_` runs, so the next description is compared with this one.
    told_ = now;
    done_(*this, moved);
}

void Output::OnDone(void* data, wl_output*) { static_cast<Output*>(data)->Described(); }

void Output::OnScale(void* data, wl_output*, std::int32_t factor) {
    auto* o = static_cast<Output*>(data);
    o->Set(o->scale_, std::max(factor, 1));
}

void Output::OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* o = static_cast<Output*>(data);
    o->Set(o->logicalPosition_, std::optional<TPoint>(TPoint{x, y}));
}

void Output::OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* o = static_cast<Output*>(data);
    o->Set(o->logicalSize_, std::optional<TPoint>(TPoint{width, height}));
}

// Before version 3 the description ends here rather than with the output's own `done`.
void Output::OnXdgDone(void* data, zxdg_output_v1* xdgOutput) {
    if (zxdg_output_v1_get_version(xdgOutput) >= 3) return;
    static_cast<Output*>(data)->Described();
}

Output& Outputs::Add(std::uint32_t name, wl_output* proxy, Output::Done done) {
    // Each output lives on the heap because its listeners hold its address, which must not change
    // when the vector grows.
    outputs_.push_back(std::make_unique<Output>(name, proxy, std::move(done)));
    return *outputs_.back();
}

Output* Outputs::Find(std::uint32_t name) {
    for (auto& o : outputs_) {
        if (o->Name() == name) return o.get();
    }
    return nullptr;
}

void Outputs::Remove(const Output& output) {
    // `output` must be in the list, as erase needs a real element; the reference is dead
    // afterwards.
    outputs_.erase(std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o.get() == &output; }));
}

std::vector<OutputPlace> Outputs::Places() const {
    std::vector<OutputPlace> places;
    // Unusable outputs get an entry too, so that index i here is index i in `outputs_`, which
    // `SceneOutput` relies on.
    for (const auto& o : outputs_) places.push_back(OutputPlace{o->Area(), o->usable && o->ready});
    return places;
}

std::vector<TRect> Outputs::Monitors() const {
    std::vector<TRect> monitors;
    for (const auto& o : outputs_) {
        if (o->ready && o->usable) monitors.push_back(o->Area());
    }
    return monitors;
}

Output* Outputs::SceneOutput() const {
    const auto i = ChooseSceneOutput(Places());
    return i ? outputs_[*i].get() : nullptr;
}

}  // namespace zerpo::wayland
