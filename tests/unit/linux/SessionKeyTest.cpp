// One watcher per session: which environments are one session, and the lock's name.
#include <gtest/gtest.h>

#include "SessionKey.h"

namespace zerpo::idle {
namespace {

// The first place that is set and not empty decides: Wayland display, then X display, then bus
// address; with none of them the key is empty. A relative Wayland name is joined to the runtime
// directory, an absolute one stands alone. For X the screen is dropped, so ":0.1" becomes
// "x11::0".
TEST(SessionKeyTest, TheDisplayWatchedMakesTheSession) {
    struct Case {
        SessionPlaces places;
        const char* key;
    };
    const Case cases[] = {
        {{"wayland-0", "/run/user/1000", ":0", "unix:path=/run/user/1000/bus"}, "wayland:/run/user/1000/wayland-0"},
        {{"/tmp/w/sock", "/run/user/1000", nullptr, nullptr}, "wayland:/tmp/w/sock"},
        {{"wayland-1", nullptr, nullptr, nullptr}, "wayland:wayland-1"},
        // One X server, one idle time, however its name is written.
        {{"", nullptr, ":0", "unix:path=/b"}, "x11::0"},
        {{nullptr, nullptr, ":0.1", nullptr}, "x11::0"},
        {{nullptr, nullptr, "unix:0", nullptr}, "x11::0"},
        {{nullptr, nullptr, "localhost/unix:3.0", nullptr}, "x11::3"},
        {{nullptr, nullptr, "otherhost:10.0", nullptr}, "x11:otherhost:10"},
        {{nullptr, nullptr, nullptr, "unix:path=/b"}, "bus:unix:path=/b"},
        {{nullptr, nullptr, "", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SessionKey(c.places), c.key) << c.key;
}

// Equal arguments must give equal names, or a second watcher would miss the first one's lock.
TEST(SessionKeyTest, TheLockNameIsShortAndTellsUsersAndSessionsApart) {
    const std::string key(500, 'x');
    // The 500-character key cannot go into the name whole and still stay below 100.
    EXPECT_LT(WatcherLockName(1000, key).size(), 100u);
    EXPECT_EQ(WatcherLockName(1000, "x11::0"), WatcherLockName(1000, "x11::0"));
    EXPECT_NE(WatcherLockName(1000, "x11::0"), WatcherLockName(1001, "x11::0"));
    EXPECT_NE(WatcherLockName(1000, "x11::0"), WatcherLockName(1000, "x11::1"));
}

}  // namespace
}  // namespace zerpo::idle
