// Ends a preview's run the moment the process of its host ends, whatever the message queue is busy
// with: a thread waits on that process and posts the quit to the thread of the scene.
#pragma once

#include <windows.h>

namespace zerpo::win32 {

class HostWatch {
public:
    HostWatch() = default;
    ~HostWatch() { Stop(); }
    HostWatch(const HostWatch&) = delete;
    HostWatch& operator=(const HostWatch&) = delete;

    // Watches the process that owns `pane`, for the calling thread's loop; nothing when that is this
    // process or it cannot be opened (the pane watch's polling still ends the run then).
    void Start(HWND pane);
    void Stop();

private:
    static DWORD WINAPI Run(void* self);

    HANDLE process_ = nullptr;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD loopThread_ = 0;
};

}  // namespace zerpo::win32
