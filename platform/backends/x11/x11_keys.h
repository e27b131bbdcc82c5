// Keyboard and cursor tables of the X11 back end (Xlib-free, so tests can use them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace lx::x11 {

// The virtual key of an unshifted key symbol; 0 for keys without one.
UINT VirtualKeyOfKeySym(unsigned long KeySym);
// The virtual key of a letter key by its position (the key code of the evdev and xfree86
// keyboards the X server numbers from), for layouts whose letters are not Latin; 0 otherwise.
UINT VirtualKeyOfLetterKeycode(unsigned Keycode);
// The Unicode character of a key symbol (Latin-1 symbols, Unicode symbols, the keypad digits
// and the euro sign), or 0 when the symbol names no character this table knows.
unsigned UcsOfKeySym(unsigned long KeySym);
// The characters a key press types. Sym is the key symbol the lookup chose, Vk the key's
// virtual key, Ctrl whether Control is held, Text the UTF-8 the input method committed (empty
// when none runs). With Control a key types only its control character (Ctrl+A is 0x01, Ctrl+[
// is Escape), never the letter; Return, Tab, Backspace and Escape type their control codes;
// other control codes in Text are dropped. Without Text the key symbol's character is typed.
std::u32string CharsOfKey(unsigned long KeySym, UINT Vk, bool Ctrl, std::string_view Text);
// The X font cursor (an index into the cursor font) for a shape name; unknown names are the
// arrow. -1 for "none", which hides the pointer.
int FontCursorOfShape(const char* Shape);

}  // namespace lx::x11
