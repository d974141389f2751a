// The virtual keys of X key symbols.
#include "platform/win32/user/x11/X11Display.h"

#include <X11/keysym.h>

namespace zvr::x11 {

// Turns the symbol HandleKey reads for a key into the virtual key it injects. Runs of consecutive
// symbols are mapped by their offset, and the rest go through a table. Main and keypad variants,
// like left and right modifiers, share one virtual key, so callers cannot tell them apart.
int VirtualKeyOf(unsigned long keysym) {
    // Virtual keys of letters are the capital ASCII codes, so both cases of a letter give the same
    // key.
    if (keysym >= XK_a && keysym <= XK_z)
        return (int)(keysym - XK_a) + 'A';
    if (keysym >= XK_A && keysym <= XK_Z)
        return (int)(keysym - XK_A) + 'A';
    if (keysym >= XK_0 && keysym <= XK_9)
        return (int)(keysym - XK_0) + '0';
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return (int)(keysym - XK_KP_0) + VK_NUMPAD0;
    // XK_F5 lies 4 above XK_F1 and gives VK_F1 + 4, which is VK_F5.
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return (int)(keysym - XK_F1) + VK_F1;
    switch (keysym) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Delete:
    case XK_KP_Delete: return VK_DELETE;
    case XK_Insert:
    case XK_KP_Insert: return VK_INSERT;
    case XK_Home:
    case XK_KP_Home: return VK_HOME;
    case XK_End:
    case XK_KP_End: return VK_END;
    case XK_Prior:
    case XK_KP_Prior: return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next: return VK_NEXT;
    case XK_Left:
    case XK_KP_Left: return VK_LEFT;
    case XK_Up:
    case XK_KP_Up: return VK_UP;
    case XK_Right:
    case XK_KP_Right: return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down: return VK_DOWN;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VK_MENU;
    case XK_period: return VK_OEM_PERIOD;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    // VK_OEM_PLUS names the key by its shifted character.
    case XK_equal: return VK_OEM_PLUS;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Divide: return VK_DIVIDE;
    }
    // HandleKey injects no key for 0 but still posts a character it typed.
    return 0;
}

} // namespace zvr::x11
