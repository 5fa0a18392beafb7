// The show's hold on the keyboard and the pointer, as screen savers on X keep them: while it runs,
// a window another program opens behind it gets no key and no click. Another client may hold a
// grab already (a menu that is open, another user's show on the same display): the grab is tried
// again until it is taken.
#pragma once
#include <SDL.h>

namespace zerpo {

class InputGrab {
public:
    // `window`: the show's top-level window. Nothing is grabbed before the first Poll.
    explicit InputGrab(SDL_Window* window);
    // Gives back what it holds.
    ~InputGrab();
    InputGrab(const InputGrab&) = delete;
    InputGrab& operator=(const InputGrab&) = delete;

    // Takes the keyboard and the pointer when they are not surely held, and the focus back from a
    // window the window manager gave it to. Events for the program's own windows (the scene and
    // the covers) still go to them; those for any other window go to the show's. True when the
    // keyboard was taken by this call after it was not held.
    bool Poll();
    // Gives back what it holds, for a box that another connection shows; Poll takes them again.
    void Release();
    // Both are held.
    bool Held() const { return keyboard_ && pointer_; }
    // How long the loop may wait before the next Poll while a grab is missing, in milliseconds.
    static constexpr Uint64 kRetryInterval = 100;

private:
    void* display_ = nullptr;  // SDL's X connection: the grab's events go to the client that made it
    unsigned long window_ = 0;
    bool keyboard_ = false;
    bool pointer_ = false;
    SDL_Window* lastFocus_ = nullptr;  // SDL's keyboard focus at the last call
    Uint64 nextGrab_ = 0;              // when to take the grabs again anyway (SDL ticks)
    static constexpr Uint64 kRegrabInterval = 500;
};

}  // namespace zerpo
