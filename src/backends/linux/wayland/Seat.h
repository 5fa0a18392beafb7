// The seat's pointer and keyboard: their objects while the seat has them, the keyboard's keymap and
// state, and the buttons held, handed on as the scene counts them (virtual key codes, shift states).
#pragma once
#include <cstdint>
#include <memory>

#include <xkbcommon/xkbcommon.h>

#include "Proxy.h"
#include "forms/Forms.h"

namespace zerpo::wayland {

// Holds a seat with its pointer and keyboard, and passes their input to an `Events` receiver. The
// static handlers get the `Seat` back from the listener's `data` pointer and either call the
// receiver directly or go through a private method that updates state first. `Shift` and
// `EnterSerial` can be asked between events, as they read state kept from the last ones. The
// receiver is held by reference and has to outlive the seat.
class Seat {
public:
    // Called from within Wayland's event dispatch, on the thread that dispatches.
    class Events {
    public:
        virtual void PointerEntered(wl_surface* surface, double x, double y) = 0;
        // `surface` is null when the seat lost its pointer rather than the pointer leaving a
        // surface.
        virtual void PointerLeft(wl_surface* surface) = 0;
        // Names no surface: the position is relative to the one last entered, in its logical
        // coordinates.
        virtual void PointerMoved(double x, double y) = 0;
        // Sent for left, right and middle only. `Shift` already reflects the change.
        virtual void PointerButton(std::uint32_t timeMs, TMouseButton button, bool pressed) = 0;
        // Sent on press, not on release; 0xFF when there is no keymap or the key has no symbol.
        virtual void KeyPressed(std::uint16_t virtualKey) = 0;
        virtual void KeyboardEntered(wl_surface* surface) = 0;
        virtual void KeyboardLeft(wl_surface* surface) = 0;

    protected:
        // Protected and not virtual: nobody can delete a receiver through this interface, and the
        // seat does not own it.
        ~Events() = default;
    };

    // Takes ownership of `seat`.
    Seat(wl_seat* seat, Events& events);
    ~Seat();
    // The listeners hold this object's address, so it can be neither copied nor moved.
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    // Null while the seat has no pointer.
    wl_pointer* Pointer() const { return pointer_.get(); }
    // The serial of the pointer's last entry, for setting its shape.
    std::uint32_t EnterSerial() const { return enterSerial_; }
    // The modifiers and the buttons held now.
    TShiftState Shift() const;

private:
    void Capabilities(std::uint32_t capabilities);
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void Key(std::uint32_t key);

    static void OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities);
    // The empty handlers have to exist: libwayland aborts when an event arrives whose listener
    // entry is null.
    static void OnName(void*, wl_seat*, const char*) {}
    static void OnEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    static void OnLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface);
    static void OnMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void OnButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button,
                         std::uint32_t state);
    static void OnAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    // Events are handed on as they come, not gathered until the frame ends.
    static void OnFrame(void*, wl_pointer*) {}
    static void OnAxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void OnAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void OnAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void OnAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size);
    static void OnKeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*);
    static void OnKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface);
    static void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state);
    static void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                            std::uint32_t locked, std::uint32_t group);
    // The repeat rate is not used, so this class makes no repeats of its own for a held key.
    static void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
    // Static because a proxy keeps the pointer to its listener and does not copy the table.
    static constexpr wl_seat_listener kSeatListener{.capabilities = OnCapabilities, .name = OnName};
    static constexpr wl_pointer_listener kPointerListener{.enter = OnEnter,
                                                          .leave = OnLeave,
                                                          .motion = OnMotion,
                                                          .button = OnButton,
                                                          .axis = OnAxis,
                                                          .frame = OnFrame,
                                                          .axis_source = OnAxisSource,
                                                          .axis_stop = OnAxisStop,
                                                          .axis_discrete = OnAxisDiscrete,
                                                          .axis_value120 = OnAxisValue120};
    static constexpr wl_keyboard_listener kKeyboardListener{.keymap = OnKeymap,
                                                            .enter = OnKeyboardEnter,
                                                            .leave = OnKeyboardLeave,
                                                            .key = OnKey,
                                                            .modifiers = OnModifiers,
                                                            .repeat_info = OnRepeatInfo};

    // xkb objects are reference counted: each unref gives up this class's own reference.
    struct XkbDeleter {
        void operator()(xkb_context* c) const { xkb_context_unref(c); }
        void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
        void operator()(xkb_state* s) const { xkb_state_unref(s); }
    };

    Events& events_;
    // Null if xkb could not make a context; `Keymap` then closes the descriptor and keys stay
    // untranslated.
    std::unique_ptr<xkb_context, XkbDeleter> xkb_;
    // Replaced together with `keyState_`, as `Key` looks up the same key code in both.
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap_;
    std::unique_ptr<xkb_state, XkbDeleter> keyState_;  // goes before its keymap
    Owned<wl_seat> seat_;
    Owned<wl_pointer> pointer_;  // released before the seat
    Owned<wl_keyboard> keyboard_;
    // Kept after the pointer leaves; 0 before the first entry.
    std::uint32_t enterSerial_ = 0;
    // Only the mouse button bits; the modifiers are read from `keyState_` when asked for.
    TShiftState buttons_ = 0;
};

}  // namespace zerpo::wayland
