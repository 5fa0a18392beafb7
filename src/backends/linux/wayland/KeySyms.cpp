// Keysym translation: the same codes the X11 show gives for the same keys.
#include "KeySyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace zerpo::wayland {

// Contiguous runs of keysyms are mapped by their offset from the run's first key, and the rest one
// by one in the switch. The result names a key, not a character, so Shift mostly makes no
// difference to it.
std::uint16_t VirtualKeyOfKeysym(std::uint32_t k) {
    // Both cases of a letter give the capital's code: `c` is 2 past `a`, so it becomes 'A' + 2, or
    // 0x43, the same as `C`.
    if (k >= XKB_KEY_a && k <= XKB_KEY_z) return static_cast<std::uint16_t>('A' + (k - XKB_KEY_a));
    if (k >= XKB_KEY_A && k <= XKB_KEY_Z) return static_cast<std::uint16_t>(k);
    // Digit keysyms equal their codes, 0x30 to 0x39.
    if (k >= XKB_KEY_0 && k <= XKB_KEY_9) return static_cast<std::uint16_t>(k);
    // F1 gives 0x70 and F24, 23 further on, gives 0x87.
    if (k >= XKB_KEY_F1 && k <= XKB_KEY_F24) return static_cast<std::uint16_t>(0x70 + (k - XKB_KEY_F1));
    // These are the keypad's digits with Num Lock on: keypad 7 gives 0x67. With it off the same
    // keys arrive as KP_Home, KP_Up and so on, and the switch gives them the navigation codes.
    if (k >= XKB_KEY_KP_0 && k <= XKB_KEY_KP_9) return static_cast<std::uint16_t>(0x60 + (k - XKB_KEY_KP_0));
    switch (k) {
    case XKB_KEY_BackSpace: return 0x08;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return 0x09;  // Shift+Tab
    case XKB_KEY_Clear: return 0x0C;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return 0x0D;
    // Left and right share one code for Shift, Control and Alt; only the Super keys keep their
    // sides apart.
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return 0x10;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return 0x11;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_ISO_Level3_Shift: return 0x12;  // AltGr
    case XKB_KEY_Pause: return 0x13;
    case XKB_KEY_Caps_Lock: return 0x14;
    case XKB_KEY_Escape: return 0x1B;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space: return 0x20;
    case XKB_KEY_Page_Up:
    case XKB_KEY_KP_Page_Up: return 0x21;
    case XKB_KEY_Page_Down:
    case XKB_KEY_KP_Page_Down: return 0x22;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return 0x23;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return 0x24;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return 0x25;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return 0x26;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return 0x27;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return 0x28;
    case XKB_KEY_Select: return 0x29;
    case XKB_KEY_Execute: return 0x2B;
    case XKB_KEY_Print: return 0x2C;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return 0x2D;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return 0x2E;
    case XKB_KEY_Help: return 0x2F;
    case XKB_KEY_Super_L: return 0x5B;
    case XKB_KEY_Super_R: return 0x5C;
    case XKB_KEY_Menu: return 0x5D;
    case XKB_KEY_KP_Begin: return 0x0C;  // keypad 5 without Num Lock
    case XKB_KEY_KP_Multiply: return 0x6A;
    case XKB_KEY_KP_Add: return 0x6B;
    case XKB_KEY_KP_Subtract: return 0x6D;
    case XKB_KEY_KP_Decimal: return 0x6E;
    case XKB_KEY_KP_Divide: return 0x6F;
    case XKB_KEY_Num_Lock: return 0x90;
    case XKB_KEY_Scroll_Lock: return 0x91;
    // From here each pair is the plain and the shifted symbol of one key on a US layout. The
    // keysym changes with Shift, so both must be listed for the key to keep its code.
    case XKB_KEY_semicolon:
    case XKB_KEY_colon: return 0xBA;
    case XKB_KEY_equal:
    case XKB_KEY_plus: return 0xBB;
    case XKB_KEY_comma:
    case XKB_KEY_less: return 0xBC;
    case XKB_KEY_minus:
    case XKB_KEY_underscore: return 0xBD;
    case XKB_KEY_period:
    case XKB_KEY_greater: return 0xBE;
    case XKB_KEY_slash:
    case XKB_KEY_question: return 0xBF;
    case XKB_KEY_grave:
    case XKB_KEY_asciitilde: return 0xC0;
    case XKB_KEY_bracketleft:
    case XKB_KEY_braceleft: return 0xDB;
    case XKB_KEY_backslash:
    case XKB_KEY_bar: return 0xDC;
    case XKB_KEY_bracketright:
    case XKB_KEY_braceright: return 0xDD;
    case XKB_KEY_apostrophe:
    case XKB_KEY_quotedbl: return 0xDE;
    // Shifted digits such as `!`, accented letters and an empty keysym (0) all end here.
    default: return 0xFF;
    }
}

}  // namespace zerpo::wayland
