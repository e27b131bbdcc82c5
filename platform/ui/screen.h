// The screen: its size, the desktop picture under every window, and the composition of the
// visible top-level windows that GetDC(nullptr) reads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/types.h"
#include "platform/graphics/gdi.h"

namespace lx {

// 1280 x 800 until set otherwise; windows keep their places when it changes.
TSize ScreenSize();
// Sets the screen size in pixels (at least 1 x 1) and forgets the desktop picture.
void SetScreenSize(int Width, int Height);

// The composed screen, 0xAARRGGBB top-down rows of ScreenSize().cx pixels, alpha 255. Composed
// again only when something changed since the last call.
const std::vector<std::uint32_t>& ComposedScreen();
// The desktop picture at a screen point (what shows where no window is).
std::uint32_t DesktopPixel(int X, int Y);

// A device context on the composed screen (release it with ReleaseDC or DeleteDC).
HDC GetScreenDC();

}  // namespace lx
