// The show's covers on Windows: a plain top-most window over every monitor the scene does not
// fill, in the scene's colour and pointer shape, that passes the pointer's movement on to the scene
// as movement over the open sky and follows the monitors as they come, go and move.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "SceneWindow.h"
#include "Win32Common.h"
#include "forms/Geometry.h"

namespace zerpo::win32 {

class CoverWindows;

// One cover: never activated, out of the task bar and the task switcher, painted with a brush.
class CoverWindow {
public:
    explicit CoverWindow(CoverWindows& covers) : covers_(covers) {}
    ~CoverWindow();
    CoverWindow(const CoverWindow&) = delete;
    CoverWindow& operator=(const CoverWindow&) = delete;

    // Makes and shows the window over `area`, owned by `owner`; false when the system refuses.
    bool Create(HWND owner, const TRect& area);
    void Place(const TRect& area);
    HWND Handle() const { return hwnd_; }
    const TRect& Area() const { return area_; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    CoverWindows& covers_;
    HWND hwnd_ = nullptr;
    TRect area_;
};

class CoverWindows {
public:
    // Covers the monitors around the shown `scene` at once; the covers are owned by `owner`.
    CoverWindows(SceneWindow& scene, HWND owner, ErrorSink onError);
    ~CoverWindows();
    CoverWindows(const CoverWindows&) = delete;
    CoverWindows& operator=(const CoverWindows&) = delete;

    TForm1& Form() { return scene_.Form(); }

    // Reads the monitors afresh and makes, moves or removes covers to match.
    void Update();
    // After every message the loop dispatched: the scene's colour and pointer shape on the covers.
    void AfterMessage(const MSG& msg);

private:
    friend class CoverWindow;
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The hidden window's messages: it hears of display changes even while there is no cover.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // Pointer movement over a cover, at `lParam` in its client coordinates.
    void Moved(HWND cover, LPARAM lParam);
    void Paint(HWND cover);
    HCURSOR Pointer() const;
    bool IsCover(HWND hwnd) const;

    SceneWindow& scene_;
    HWND owner_;
    ErrorSink onError_;
    HWND hwnd_ = nullptr;
    std::vector<std::unique_ptr<CoverWindow>> covers_;
    TColor color_;
    HBRUSH brush_ = nullptr;
    TCursor cursor_;
    // Where the pointer rested when a cover last appeared or moved: the system tells a window
    // that comes under a resting pointer of it as a movement, and that is none of the user's.
    std::optional<POINT> resting_;
    std::vector<TRect> monitors_;  // as last looked at: a change moves the pointer
};

}  // namespace zerpo::win32
