// The headless back end, the embedded default: a virtual screen in memory on the virtual
// clock, synthetic mouse and keyboard input, and screenshots to PNG.
#pragma once

#include <string>

#include "platform/graphics/gdi.h"
#include "raster/lx_bitmap.h"

namespace lx::headless {

// Switches to the virtual clock and gives the screen its size.
void Start(int Width = 1280, int Height = 800);

// Synthetic input in screen coordinates, routed as real input is: the messages are posted,
// so they arrive when the application next takes messages (ProcessMessages and the like).
enum TButton { mbLeft, mbRight, mbMiddle };
// Moves the mouse pointer to (X, Y).
void MouseMove(int X, int Y);
// Presses Button at (X, Y).
void MouseDown(int X, int Y, TButton Button = mbLeft);
// Releases Button at (X, Y).
void MouseUp(int X, int Y, TButton Button = mbLeft);
// Presses and releases Button at (X, Y).
void Click(int X, int Y, TButton Button = mbLeft);
// Delta in wheel units (120 a notch, positive away from the user).
void Wheel(int X, int Y, int Delta);
// Presses the key with the virtual-key code VirtKey.
void KeyDown(UINT VirtKey);
// Releases the key with the virtual-key code VirtKey.
void KeyUp(UINT VirtKey);
// Types the character Char (a code point) to the focused window.
void Char(unsigned Char);

// The composed screen, or one window as painted on its top-level window's surface (frame
// included), as an opaque picture.
void ScreenShot(TlxBitmap& Out);
// Copies one window (frame included) into Out; false when it is not on a shown top-level window.
bool WindowShot(HWND Wnd, TlxBitmap& Out);
// The same written as PNG files; false when the window is not there or the file cannot be
// written.
bool SaveScreenShot(const std::string& FileName);
// Writes WindowShot as a PNG file.
bool SaveWindowShot(HWND Wnd, const std::string& FileName);

}  // namespace lx::headless
