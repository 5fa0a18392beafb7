// The compositor's outputs: each one's place in the layout and its scale, as wl_output and
// xdg-output describe them, complete at each `done`.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "OutputLayout.h"
#include "Proxy.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace zerpo::wayland {

class Output {
public:
    // `done`: the description is complete (again); `moved` when its place, size or scale is not
    // what the last description said (or there was none).
    using Done = std::function<void(Output&, bool moved)>;
    Output(std::uint32_t name, wl_output* proxy, Done done);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Asks for its logical place (once; the manager may come after the output).
    void Describe(zxdg_output_manager_v1* manager);
    // `changing` is told as soon as a described output's place, size or scale starts to change,
    // before the `done` that completes the change: the compositor may move the pointer in between.
    void OnChanging(std::function<void()> changing) { changing_ = std::move(changing); }

    std::uint32_t Name() const { return name_; }  // the registry's
    wl_output* Proxy() const { return output_.get(); }
    std::int32_t Scale() const { return scale_; }
    TRect Area() const;  // logical
    bool ready = false;  // its first description is complete
    bool usable = true;  // false once the compositor took our surface there away

private:
    static void OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                           std::int32_t, const char*, const char*, std::int32_t);
    static void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t);
    static void OnDone(void* data, wl_output*);
    static void OnScale(void* data, wl_output*, std::int32_t factor);
    static void OnName(void*, wl_output*, const char*) {}
    static void OnDescription(void*, wl_output*, const char*) {}
    static void OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y);
    static void OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height);
    static void OnXdgDone(void* data, zxdg_output_v1* xdgOutput);
    static void OnXdgName(void*, zxdg_output_v1*, const char*) {}
    static void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
    static constexpr wl_output_listener kListener{.geometry = OnGeometry,
                                                  .mode = OnMode,
                                                  .done = OnDone,
                                                  .scale = OnScale,
                                                  .name = OnName,
                                                  .description = OnDescription};
    static constexpr zxdg_output_v1_listener kXdgListener{.logical_position = OnLogicalPosition,
                                                          .logical_size = OnLogicalSize,
                                                          .done = OnXdgDone,
                                                          .name = OnXdgName,
                                                          .description = OnXdgDescription};

    std::uint32_t name_;
    void Described();
    template <typename T>
    void Set(T& field, const T& value);

    Done done_;
    std::function<void()> changing_;
    std::optional<std::pair<TRect, std::int32_t>> told_;  // the area and scale last described
    Owned<wl_output> output_;
    Owned<zxdg_output_v1> xdgOutput_;  // destroyed before the output
    std::int32_t scale_ = 1;
    std::int32_t geometryX_ = 0, geometryY_ = 0, modeWidth_ = 0, modeHeight_ = 0;
    std::optional<TPoint> logicalPosition_, logicalSize_;
};

// The outputs in the order the registry announced them.
class Outputs {
public:
    Output& Add(std::uint32_t name, wl_output* proxy, Output::Done done);
    // Null for a name that is not an output's.
    Output* Find(std::uint32_t name);
    void Remove(const Output& output);
    std::vector<std::unique_ptr<Output>>& All() { return outputs_; }
    bool Empty() const { return outputs_.empty(); }
    // Where each is, for choosing the scene's; the areas of those that can be covered.
    std::vector<OutputPlace> Places() const;
    std::vector<TRect> Monitors() const;
    // The output for the scene; null when none is usable.
    Output* SceneOutput() const;

private:
    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace zerpo::wayland
