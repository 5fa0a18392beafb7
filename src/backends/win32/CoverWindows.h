// The show's covers on Windows: the windows a CoverSet asks for, in the scene's pointer shape,
// and the messages that concern them (their movement, the monitors changing) turned into calls on
// the set.
#pragma once
#include <windows.h>

#include <vector>

#include "SceneWindow.h"
#include "Win32Common.h"
#include "forms/CoverSet.h"
#include "forms/Geometry.h"

namespace zerpo::win32 {

class CoverWindows : private CoverBackend {
public:
    // Covers the monitors around the shown `scene` at once; the covers are owned by `owner`.
    CoverWindows(SceneWindow& scene, HWND owner, ErrorSink onError);
    ~CoverWindows() override;
    CoverWindows(const CoverWindows&) = delete;
    CoverWindows& operator=(const CoverWindows&) = delete;

    TForm1& Form() { return scene_.Form(); }

    // Reads the monitors and the scene's place afresh and makes, moves or removes covers to match.
    void Update();
    // After every message the loop dispatched: the scene's colour and pointer shape on the covers.
    void AfterMessage(const MSG& msg);

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    friend LRESULT CALLBACK CoverWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The hidden window's messages: it hears of display changes even while there is no cover.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // A cover's messages.
    LRESULT OnCoverMessage(HWND cover, UINT msg, WPARAM wParam, LPARAM lParam);

    // A cover is named by its window handle.
    CoverHandle Create(const TRect& area, TColor color) override;
    void Place(CoverHandle cover, const TRect& area) override;
    void Fill(CoverHandle cover, TColor color) override;
    void Destroy(CoverHandle cover) override;
    std::optional<TPoint> PointerPosition() override;

    // Pointer movement over a cover, at `lParam` in its client coordinates.
    void Moved(HWND cover, LPARAM lParam);
    void UseColor(TColor color);
    void Paint(HWND cover);
    HCURSOR Pointer() const;

    SceneWindow& scene_;
    HWND owner_;
    ErrorSink onError_;
    HWND hwnd_ = nullptr;
    HBRUSH brush_ = nullptr;
    TColor brushColor_ = 0;
    TCursor cursor_;
    bool lookingOften_ = false;  // while the scene holds a motion
    CoverSet set_;  // last, so destroyed first: its covers go while the rest is still there
};

}  // namespace zerpo::win32
