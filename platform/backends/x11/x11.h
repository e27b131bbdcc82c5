// The X11 back end: the window system's top-level windows as X windows on a real display, on
// real time. Input from the display goes the same way as the headless back end's synthetic
// input; copying the screen reads the root window.
#pragma once

#include <string>

#include "platform/graphics/gdi.h"

namespace lx::x11 {

// Opens the display (null: $DISPLAY), switches to real time, gives the screen the display's
// size and shows every visible top-level window from then on. False when the display cannot
// be opened or its default visual is not 24- or 32-bit true colour.
bool Start(const char* DisplayName = nullptr);
// Closes the X windows and the connection; the window system goes on without a display.
void Stop();
bool Running();
std::string DisplayName();

// Shows what was painted, sends every pending request and waits until the server has done
// them.
void Sync();

// The X window (an XID) that shows a top-level window; 0 when it has none (hidden, not
// top-level, or the back end is not running).
unsigned long XWindowOf(HWND Wnd);

// A compositing manager runs: layered windows get an ARGB visual and the opacity property;
// without one their pixels are composed against what lies behind them.
bool HasCompositor();
// Pictures go to the server through shared memory (MIT-SHM) rather than XPutImage; the
// environment variable LX_X11_NO_SHM=1 turns it off.
bool UsesSharedMemory();

}  // namespace lx::x11
