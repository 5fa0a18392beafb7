// A Wayland compositor's idle signal: ext_idle_notifier_v1, else org_kde_kwin_idle. The
// compositor applies its clients' idle inhibitors to both: while one holds, no idle time comes.
#pragma once
#include <memory>

#include "IdleSource.h"
#include "IdleSourceChoice.h"

namespace zerpo::idle {

class WaylandIdleSource : public IdleSource {
public:
    // The compositor in $WAYLAND_DISPLAY, if one answers; `offers` learns what it offers.
    static std::unique_ptr<WaylandIdleSource> Connect(IdleOffers& offers);
    ~WaylandIdleSource() override;

    // Which protocol Start uses: ExtIdleNotifier or KdeIdle.
    void Use(IdleSourceKind kind);
    bool Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) override;

    struct Impl;

private:
    explicit WaylandIdleSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zerpo::idle
