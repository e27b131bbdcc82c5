// The stack blur behind TlxBitmap::Blur, BlurBitmap and the blur transition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "raster/lx_pixel_ops.h"

namespace lx {

// Blurs the colour channels of a Width x Height run of pixels (rows top-down, no padding) in
// place: a horizontal then a vertical triangular filter with weights Radius + 1 - |k| for
// k = -Radius..Radius, edge pixels repeated, each sum divided (truncating) by (Radius + 1)^2.
// Every pixel ends with alpha 255. Nothing happens when Radius < 1 or the run is empty.
// Time and memory depend on the picture's size only, whatever the radius.
void StackBlurPixels(TlxColor* Bits, int Width, int Height, int Radius);

namespace detail {
// The column filters of one SIMD variant (see lx_blur_lines.h): each filters Lanes byte lanes
// of records along a line, with 16-bit sums (Lines16) or 32-bit sums (Lines32). A variant not
// compiled in has Lanes 0.
using TBlurLinesProc = void (*)(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                                std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1,
                                int Sh2, bool Opaque);
// The vertical pass over whole rows of Lanes byte lanes, the running sums in State (three
// times Lanes sums of 16 or 32 bits).
using TBlurRowsProc = void (*)(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride,
                               int Lanes, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                               bool Opaque, void* State);
// Turning Rows rows of W pixels (Pitch pixels apart) into W records of Lanes / 4 pixels and
// back; missing rows of a short group repeat its last row. Null: done pixel by pixel.
using TBlurGatherProc = void (*)(const std::uint32_t* Bits, std::ptrdiff_t Pitch, int Rows, int W,
                                 std::uint32_t* Rec);
using TBlurScatterProc = void (*)(const std::uint32_t* Rec, std::uint32_t* Bits,
                                  std::ptrdiff_t Pitch, int Rows, int W);
struct TlxBlurLineKernels {
  int Lanes;
  TBlurLinesProc Lines16;
  TBlurLinesProc Lines32;
  TBlurRowsProc Rows16;
  TBlurRowsProc Rows32;
  TBlurGatherProc Gather;
  TBlurScatterProc Scatter;
};
}  // namespace detail

// The variants of that blur: a scalar reference and, where the processor has them, SSE2 and
// AVX2 ones that give bit-identical results; the best one is bound once, as the pixel-line
// operators are. Each accepts the same arguments as StackBlurPixels.
using TStackBlurProc = void (*)(TlxColor* Bits, int Width, int Height, int Radius);
struct TlxStackBlurOps {
  const char* Name;  // "scalar", "sse2", "avx2"
  TStackBlurProc Blur;
  const detail::TlxBlurLineKernels* Kernels;  // null for the scalar reference
};
// The variants this processor can run, the scalar reference first.
int StackBlurVariantCount();
const TlxStackBlurOps& StackBlurVariant(int Index);
// The variant StackBlurPixels uses (the fastest one available).
const TlxStackBlurOps& ActiveStackBlur();

// The blur of StackBlurPixels by the bound variant, in two passes that can be split into bands
// run at the same time, also on other threads: RowsPass over any row ranges that together
// cover the picture, then (after all of them) ColumnsPass over any column ranges that cover it.
// Banded() is false when the blur cannot be split (nothing to blur, the scalar reference bound,
// or a radius whose sums exceed 32 bits); Run then does the whole blur. Run does both passes
// in one go in any case. The picture must not change between the passes.
class TlxStackBlurJob {
 public:
  TlxStackBlurJob(TlxColor* Bits, int Width, int Height, int Radius);
  TlxStackBlurJob(const detail::TlxBlurLineKernels* Kernels, TlxColor* Bits, int Width, int Height,
                  int Radius);
  ~TlxStackBlurJob();
  TlxStackBlurJob(const TlxStackBlurJob&) = delete;
  TlxStackBlurJob& operator=(const TlxStackBlurJob&) = delete;

  bool Banded() const { return FKernels != nullptr; }
  void RowsPass(int Y0, int Y1);
  void ColumnsPass(int X0, int X1);
  void Run();

 private:
  const detail::TlxBlurLineKernels* FKernels;
  TlxColor* FBits;
  int FWidth, FHeight, FRadius;
  bool FNothing = false;
  bool FNarrow = false;
  std::uint32_t FM = 0;
  int FSh1 = 0, FSh2 = 0;
  std::unique_ptr<TlxColor[]> FMid;  // the first pass's result
};

}  // namespace lx
