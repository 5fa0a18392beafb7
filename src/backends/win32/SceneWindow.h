// The scene's window: a stay-on-top pop-up over the primary screen, or a child of the host's
// preview pane. It feeds keys, pointer events, size changes and timer ticks to the scene and shows
// the frames the scene composes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Unit1.h"
#include "HostWatch.h"
#include "Win32Common.h"
#include "forms/MotionFilter.h"
#include "forms/TestMinute.h"

namespace zerpo::win32 {

class SceneWindow {
public:
    SceneWindow(TForm1& form, ErrorSink onError) : form_(form), onError_(std::move(onError)) {}
    ~SceneWindow();
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;

    // Makes the window, hidden, at the design size: a pop-up owned by `owner`, or a child of
    // `previewParent` when that is not 0. Throws EOSError when the window system refuses.
    void Create(HWND owner, std::int32_t previewParent);
    void ShowMaximized();
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    void Hide();
    void Destroy();

    HWND Handle() const { return hwnd_; }
    bool IsPreview() const { return child_; }
    TForm1& Form() { return form_; }

    // After every call into the form (the covers' calls too): a close request, new timer
    // settings, the pointer shape and the changed parts of the frame take effect.
    void AfterFormCall();

    // Which motions are the user's, for the scene and the covers alike (screen coordinates).
    MotionFilter& Motions() { return motions_; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // A preview watches its pane on a timer of the thread, not of the window: a host killed
    // outright takes the pane away without a destroy message reaching us, and under Wine our window
    // in it too, whose own timers then stop. The host watch ends the run sooner when the host's
    // process ends; this timer covers a pane that goes while its host runs on.
    static void CALLBACK WatchPane(HWND, UINT, UINT_PTR id, DWORD);
    // No message tells a child of another process that its parent changed size: the watch looks at
    // the pane's client size, and when it changed, the scene takes the new one.
    void FollowPane();
    void StopWatchingPane();
    // The form's timers as message timers: started, restarted or stopped as their settings changed.
    void SyncTimers();
    void KillTimers();
    void SyncCursor();
    // The scene's scale from the window's monitor.
    void FollowDpi();
    void Present();
    void Paint();
    void ReleaseBuffer();

    TForm1& form_;
    ErrorSink onError_;
    HWND hwnd_ = nullptr;
    bool child_ = false;
    HWND pane_ = nullptr;     // the host's preview pane
    UINT_PTR paneWatch_ = 0;  // the thread timer that watches it
    HostWatch hostWatch_;     // the end of the host's process, at once
    SIZE paneSize_{};         // its client size when last looked at
    bool destroying_ = false;
    bool quitPosted_ = false;

    struct MessageTimer {
        std::uint32_t generation = 0, interval = 0;
        bool running = false;
    };
    std::vector<MessageTimer> timers_;  // as last set, one per timer of the form
    const std::uint32_t minuteMs_ = TestMinuteFromEnvironment();  // the test clock's minute
    TCursor cursor_ = crDefault;
    MotionFilter motions_;

    // The one frame buffer: a top-down 32-bit DIB section that the scene composes into and the
    // window is painted from.
    HDC memoryDC_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::int32_t bufferWidth_ = 0, bufferHeight_ = 0;
    // A new DIB section is all zeros, the black sky: its first frame composes only the sprites,
    // and the next paint fills with the stock black brush and copies only their boxes.
    bool fillBeforeCopy_ = false;
    std::vector<TRect> spriteBoxes_;
};

}  // namespace zerpo::win32
