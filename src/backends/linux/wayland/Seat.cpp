// The seat's pointer and keyboard: see Seat.h.
#include "Seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include "KeySyms.h"

namespace zerpo::wayland {

// Turns the seat's Wayland events into calls on `Events`. The capabilities event creates or ends
// the pointer and keyboard, whose listeners then feed the handlers below. Buttons are gathered in
// `buttons_` and modifiers in the xkb state, and `Shift` joins the two. Keys can be translated
// only once a keymap has arrived; until then a press is reported as 0xFF.
Seat::Seat(wl_seat* seat, Events& events) : events_(events), xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)), seat_(seat) {
    wl_seat_add_listener(seat_.get(), &kSeatListener, this);
}

// The keyboard and pointer end before the seat they came from. The xkb objects follow by member
// order: state, keymap, context.
Seat::~Seat() {
    keyboard_.reset();
    pointer_.reset();
    seat_.reset();
}

void Seat::OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<Seat*>(data)->Capabilities(capabilities);
}

// Each event carries the full set of capabilities, so it is compared with the objects held: a
// device already there is kept, not created twice.
void Seat::Capabilities(std::uint32_t capabilities) {
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && !pointer_) {
        pointer_.reset(wl_seat_get_pointer(seat_.get()));
        wl_pointer_add_listener(pointer_.get(), &kPointerListener, this);
    } else if (!pointer && pointer_) {
        pointer_.reset();
        // There is no surface to name when the device itself goes, so the receiver must accept
        // null.
        events_.PointerLeft(nullptr);
    }
    if (keyboard && !keyboard_) {
        keyboard_.reset(wl_seat_get_keyboard(seat_.get()));
        wl_keyboard_add_listener(keyboard_.get(), &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        keyboard_.reset();
    }
}

// Effective modifiers include latched and locked ones as well as those held down. The test is > 0
// because xkb answers -1 for a modifier name the keymap lacks.
TShiftState Seat::Shift() const {
    TShiftState state = buttons_;
    if (keyState_) {
        xkb_state* s = keyState_.get();
        if (xkb_state_mod_name_is_active(s, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) state |= ssShift;
        if (xkb_state_mod_name_is_active(s, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) state |= ssAlt;
        if (xkb_state_mod_name_is_active(s, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) state |= ssCtrl;
    }
    return state;
}

void Seat::OnEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    auto* seat = static_cast<Seat*>(data);
    // Stored before the event goes out, so that a handler setting the cursor shape already finds
    // this entry's serial.
    seat->enterSerial_ = serial;
    // Coordinates come as fixed point with 8 fraction bits: a raw 384 is 1.5.
    seat->events_.PointerEntered(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void Seat::OnLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    static_cast<Seat*>(data)->events_.PointerLeft(surface);
}

void Seat::OnMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<Seat*>(data)->events_.PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void Seat::OnButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button, std::uint32_t state) {
    auto* seat = static_cast<Seat*>(data);
    TMouseButton which{};
    TShiftState bit = 0;
    switch (button) {
    case BTN_LEFT: which = TMouseButton::mbLeft; bit = ssLeft; break;
    case BTN_RIGHT: which = TMouseButton::mbRight; bit = ssRight; break;
    case BTN_MIDDLE: which = TMouseButton::mbMiddle; bit = ssMiddle; break;
    // Other buttons leave `buttons_` as it is and raise no event.
    default: return;
    }
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    // Updated before the event, so `Shift` called from the handler includes a button just pressed
    // and lacks one just released.
    seat->buttons_ = static_cast<TShiftState>(pressed ? (seat->buttons_ | bit) : (seat->buttons_ & ~bit));
    seat->events_.PointerButton(time, which, pressed);
}

void Seat::OnKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    static_cast<Seat*>(data)->Keymap(format, fd, size);
}

// The descriptor is ours to close, on the early return as well.
void Seat::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_.get(), static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // A keymap that fails to compile leaves the previous keymap and state in use.
    if (keymap == nullptr) return;
    keyState_.reset();
    keymap_.reset(keymap);
    // The new state has no modifiers active until the next `OnModifiers`.
    keyState_.reset(xkb_state_new(keymap));
}

void Seat::OnKeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    static_cast<Seat*>(data)->events_.KeyboardEntered(surface);
}

void Seat::OnKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    static_cast<Seat*>(data)->events_.KeyboardLeft(surface);
}

void Seat::OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    // Releases are dropped; the receiver hears of presses only.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) static_cast<Seat*>(data)->Key(key);
}

void Seat::Key(std::uint32_t key) {
    std::uint16_t vk = 0xFF;
    if (keyState_) {
        // The key's own symbol, before Shift and the like: a code names the key, not the character.
        const xkb_keycode_t code = key + 8;  // evdev to XKB
        // The layout active for this key, so a switch of layout changes the code reported.
        const xkb_layout_index_t layout = xkb_state_key_get_layout(keyState_.get(), code);
        const xkb_keysym_t* syms = nullptr;
        // Level 0 is the unshifted symbol: evdev's KEY_A, 30, becomes 38, and gives the same
        // symbol with or without Shift. `syms` may be read only when the count is above 0.
        if (xkb_keymap_key_get_syms_by_level(keymap_.get(), code, layout, 0, &syms) > 0) vk = VirtualKeyOfKeysym(syms[0]);
        // Keypad keys follow Num Lock, as Windows' codes do.
        const xkb_keysym_t effective = xkb_state_key_get_one_sym(keyState_.get(), code);
        // The range holds both faces of a keypad key, such as KP_Home and KP_7, so the symbol in
        // effect replaces the level 0 one.
        if (effective >= XKB_KEY_KP_Space && effective <= XKB_KEY_KP_9) vk = VirtualKeyOfKeysym(effective);
    }
    events_.KeyPressed(vk);
}

void Seat::OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                       std::uint32_t locked, std::uint32_t group) {
    auto* seat = static_cast<Seat*>(data);
    // The compositor's masks replace the state's own, so key events need not be fed into it.
    // Before a keymap arrives they are ignored.
    if (seat->keyState_) xkb_state_update_mask(seat->keyState_.get(), depressed, latched, locked, 0, 0, group);
}

}  // namespace zerpo::wayland
