// Generated pictures for the demonstration programs and tools: a sunset, a sea and a round grey
// map, at any size.
#pragma once

#include "platform/graphics/graphics.h"
#include "raster/lx_bitmap.h"

namespace lx {

// A warm vertical gradient with a low sun.
void PaintSunset(TlxBitmap& B, int Width, int Height);
// A cool gradient with soft waves.
void PaintSea(TlxBitmap& B, int Width, int Height);
// Grey, white in the middle fading to black at the edges: a map for the bitmap-driven transition.
void PaintRoundMap(TBitmap& B, int Width, int Height);

}  // namespace lx
