// Small PNG icons made by the tests themselves: a filled disc of one colour on transparent
// ground, so that a screen pixel tells which icon is shown.
#pragma once

#include "raster/lx_pngimage.h"

namespace lx::testing_support {

// A Size x Size RGBA picture: opaque Color inside the disc of radius Size / 2 - 1 around the
// centre (the centre pixel always inside), transparent outside.
inline void MakeDiscIcon(TlxPngImage& Png, int Size, TColor Color) {
  Png.CreateBlank(COLOR_RGBALPHA, 8, Size, Size);
  const int C = Size / 2;
  const int R = Size / 2 - 1;
  for (int y = 0; y < Size; ++y) {
    BYTE* A = Png.AlphaScanline(y);
    for (int x = 0; x < Size; ++x) {
      Png.SetPixels(x, y, Color);
      const int dx = x - C, dy = y - C;
      A[x] = dx * dx + dy * dy <= R * R ? 255 : 0;
    }
  }
}

}  // namespace lx::testing_support
