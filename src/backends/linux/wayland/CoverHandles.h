// The covers' names as the form framework keeps them: a number of ours for each cover, never 0 and
// never given twice, that stays valid while the cover has no surface (the scene took its output, or
// the compositor took its surface away) until the framework destroys the cover.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "forms/CoverSet.h"

namespace zerpo::wayland {

template <typename Slot>
class CoverHandles {
public:
    CoverHandle Add(Slot slot) {
        const CoverHandle handle = next_++;
        entries_.emplace_back(handle, std::move(slot));
        return handle;
    }
    // The cover's slot (which may hold no surface); null for a handle not ours or destroyed.
    Slot* Find(CoverHandle handle) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == handle; });
        return it != entries_.end() ? &it->second : nullptr;
    }
    // The handle of the first slot `matches`; 0 when none does.
    template <typename Match>
    CoverHandle HandleWhere(Match matches) const {
        for (const auto& [handle, slot] : entries_) {
            if (matches(slot)) return handle;
        }
        return 0;
    }
    // Forgets the handle and hands back its slot for the caller to dispose of.
    std::optional<Slot> Remove(CoverHandle handle) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == handle; });
        if (it == entries_.end()) return std::nullopt;
        std::optional<Slot> slot(std::move(it->second));
        entries_.erase(it);
        return slot;
    }
    template <typename Each>
    void ForEach(Each each) {
        for (auto& [handle, slot] : entries_) each(handle, slot);
    }

private:
    std::vector<std::pair<CoverHandle, Slot>> entries_;
    CoverHandle next_ = 1;
};

}  // namespace zerpo::wayland
