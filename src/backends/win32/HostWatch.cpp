// The host watch's thread: a wait on the host's process, not a timer message, which a busy or
// starved queue delivers late.
#include "HostWatch.h"

namespace zerpo::win32 {

void HostWatch::Start(HWND pane) {
    Stop();
    DWORD processId = 0;
    if (GetWindowThreadProcessId(pane, &processId) == 0 || processId == GetCurrentProcessId()) return;
    process_ = OpenProcess(SYNCHRONIZE, FALSE, processId);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    loopThread_ = GetCurrentThreadId();
    if (process_ != nullptr && stop_ != nullptr) thread_ = CreateThread(nullptr, 0, &HostWatch::Run, this, 0, nullptr);
    if (thread_ == nullptr) Stop();
}

void HostWatch::Stop() {
    if (thread_ != nullptr) {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    if (stop_ != nullptr) CloseHandle(stop_);
    if (process_ != nullptr) CloseHandle(process_);
    stop_ = process_ = nullptr;
}

DWORD WINAPI HostWatch::Run(void* self) {
    auto& watch = *static_cast<HostWatch*>(self);
    const HANDLE handles[] = {watch.stop_, watch.process_};
    // The host is gone: the run ends as when it destroys the pane. A quit message posted to the
    // loop's thread ends its GetMessage loop as PostQuitMessage there would.
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        PostThreadMessageW(watch.loopThread_, WM_QUIT, 0, 0);
    return 0;
}

}  // namespace zerpo::win32
