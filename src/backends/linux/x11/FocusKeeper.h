// How the show keeps its keys without holding the keyboard or the pointer: it keeps the focus on
// its full-screen window and stays above the other programs' ordinary windows, so that a window
// opened during the show gets no key and no click. It holds no grab, so that a locker can always
// take the keyboard and the pointer; a locker doing so (or a key the desktop has bound) ends the
// show. Windows that no window manager handles (override-redirect: lockers, menus, notifications)
// are the other programs' topmost windows: they stay above the show, which never raises over them.
#pragma once
#include <SDL.h>

#include "EventPump.h"

namespace zerpo {

class FocusKeeper {
public:
    // `scene`: the show's top-level window, on SDL's connection; our own connection, through
    // `pump`, hears of its focus and visibility.
    FocusKeeper(SDL_Window* scene, x11::EventPump& pump);
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

    // Takes the focus back from another program's ordinary window, and raises the scene above
    // one that came over it; at most every kRetryInterval ms, never while another client holds
    // the keyboard.
    void Poll();
    // Another client took the keyboard while the show had it, held it as the show started, or
    // holds it while the show asks for the focus: a locker locking or locked, or a key the desktop
    // has bound. The show ends.
    bool KeyboardTaken() const { return keyboardTaken_; }
    // For a box of our own that needs the focus: nothing is taken back until Resume.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }

    // How long the loop may wait before the next Poll while the focus is elsewhere, in milliseconds.
    static constexpr Uint64 kRetryInterval = 250;
    // Whether the loop should poll soon.
    bool Pending() const { return !paused_ && !keyboardTaken_ && (!focused_ || obscured_); }

private:
    void OnX11Event(const union _XEvent& event);
    void TakeFocus();
    void RaiseIfCovered();
    bool KeyboardHeldElsewhere();

    SDL_Window* scene_;
    unsigned long window_ = 0;  // the scene's X window
    x11::EventPump& pump_;
    x11::EventPump::Token listening_ = 0;
    bool focused_ = false;
    bool obscured_ = false;
    bool keyboardTaken_ = false;
    bool paused_ = false;
    bool grabbed_ = false;  // another client took the keyboard from the show and holds it still
    bool probing_ = false;  // the events being read are those of our own brief grab
    bool checked_ = false;  // whether another client held the keyboard as the show started
    Uint64 lastFocus_ = 0, lastRaise_ = 0;  // SDL ticks of the last attempts
};

}  // namespace zerpo
