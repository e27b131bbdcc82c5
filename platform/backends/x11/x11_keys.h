// Keyboard and cursor tables of the X11 back end (Xlib-free, so tests can use them).
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace lx::x11 {

// The virtual key of an unshifted key symbol; 0 for keys without one.
UINT VirtualKeyOfKeySym(unsigned long KeySym);
// The character a key symbol types (Unicode), or 0 when it types none; Fallback is the byte
// that XLookupString produced (control characters such as Return or Ctrl+A), -1 for none.
unsigned CharOfKeySym(unsigned long KeySym, int Fallback);
// The X font cursor (an index into the cursor font) for a shape name; unknown names are the
// arrow. -1 for "none", which hides the pointer.
int FontCursorOfShape(const char* Shape);

}  // namespace lx::x11
