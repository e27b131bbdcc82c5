// The stack blur behind TlxBitmap::Blur, BlurBitmap and the blur transition.
#pragma once

#include "raster/lx_pixel_ops.h"

namespace lx {

// Blurs the colour channels of a Width x Height run of pixels (rows top-down, no padding) in
// place: a horizontal then a vertical triangular filter with weights Radius + 1 - |k| for
// k = -Radius..Radius, edge pixels repeated, each sum divided (truncating) by (Radius + 1)^2.
// Every pixel ends with alpha 255. Nothing happens when Radius < 1 or the run is empty.
// Time and memory depend on the picture's size only, whatever the radius.
void StackBlurPixels(TlxColor* Bits, int Width, int Height, int Radius);

// The variants of that blur: a scalar reference and, where the processor has them, SSE2 and
// AVX2 ones that give bit-identical results; the best one is bound once, as the pixel-line
// operators are. Each accepts the same arguments as StackBlurPixels.
using TStackBlurProc = void (*)(TlxColor* Bits, int Width, int Height, int Radius);
struct TlxStackBlurOps {
  const char* Name;  // "scalar", "sse2", "avx2"
  TStackBlurProc Blur;
};
// The variants this processor can run, the scalar reference first.
int StackBlurVariantCount();
const TlxStackBlurOps& StackBlurVariant(int Index);
// The variant StackBlurPixels uses (the fastest one available).
const TlxStackBlurOps& ActiveStackBlur();

}  // namespace lx
