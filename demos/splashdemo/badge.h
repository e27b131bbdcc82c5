// The splash picture: a soft round badge with a glow and the name, painted by code when the
// program starts (the design material of the splash form).
#pragma once

#include <string>

#include "raster/lx_bitmap.h"

namespace lx::splashdemo {

constexpr int kBadgeSize = 400;

// Paints the 400 x 400 badge into Badge. Its colours are premultiplied by its alpha (each at
// most its alpha), which is how the layered window composes them over the desktop.
void PaintBadge(TlxBitmap& Badge);

// The badge as a PNG file (8-bit true colour with alpha), written as the hexadecimal digits of
// form data's binary values.
std::string BadgePngHex();

}  // namespace lx::splashdemo
