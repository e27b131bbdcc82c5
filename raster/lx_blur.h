// The stack blur behind TlxBitmap::Blur, BlurBitmap and the blur transition.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/lx_pixel_ops.h"

namespace lx {

// Blurs the colour channels of a Width x Height run of pixels (rows top-down, no padding) in
// place: a horizontal then a vertical triangular filter with weights Radius + 1 - |k| for
// k = -Radius..Radius, edge pixels repeated, each sum divided (truncating) by (Radius + 1)^2.
// Every pixel ends with alpha 255. Nothing happens when Radius < 1 or the run is empty.
// Time and memory depend on the picture's size only, whatever the radius.
void StackBlurPixels(TlxColor* Bits, int Width, int Height, int Radius);

namespace detail {
// The division of a window's sum by (R + 1)^2: the multiply-high constants for sums of the
// width in use (see lx_blur_lines.h) and, where it gives every quotient of this divisor exactly,
// a float reciprocal (the sum times it, truncated); 0 where it does not.
struct TlxBlurDivisor {
  std::uint32_t M;
  int Sh1, Sh2;
  float Reciprocal;
  // For 16-bit sums, where one exists: a multiplier that alone gives every quotient,
  // q = ((S * ShortM) >> 16) >> ShortSh; ShortM 0 where none does.
  std::uint32_t ShortM;
  int ShortSh;
};
// The one-multiply division of 16-bit sums by (R + 1)^2 for radii 1 .. 15 (false where there is
// none): every sum from 0 to 255 (R + 1)^2 gives its quotient.
bool BlurShortDivision(int R, std::uint32_t& M, int& Sh);
// The float reciprocal of D for TlxBlurDivisor: one that gives the quotient of every sum from 0
// to 255 D exactly, or 0 where no float does (sums of 2^24 and more, or rounding too coarse).
float BlurReciprocal(std::uint32_t D);
// The column filters of one SIMD variant (see lx_blur_lines.h): each filters Lanes byte lanes
// of records along a line, with 16-bit sums (Lines16) or 32-bit sums (Lines32). A variant not
// compiled in has Lanes 0.
using TBlurLinesProc = void (*)(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                                std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div,
                                bool Opaque);
// What the vertical pass reads and writes: N rows of Lanes byte lanes; row y is read at
// In + (y % Ring) * InStride (a ring of Ring rows, or every row when Ring >= N) and written at
// Out + y * OutStride.
struct TlxBlurColumns {
  const std::uint8_t* In;
  std::uint8_t* Out;
  std::ptrdiff_t InStride, OutStride;
  int Lanes, N, R, Ring;
  TlxBlurDivisor Div;
  bool Opaque;
};
// The vertical pass over rows [Y0, Y1) with the running sums of every lane in State (three
// times Lanes sums of 16 or 32 bits): started afresh at Y0 when Start, else carried on from the
// call that ended at Y0. Rows from Y0 - R to Y1 + R (within 0 .. N - 1) must be readable.
using TBlurRowsProc = void (*)(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State);
// Turning Rows rows of W pixels (Pitch pixels apart) into W records of Lanes / 4 pixels and
// back; missing rows of a short group repeat its last row. Null: done pixel by pixel.
using TBlurGatherProc = void (*)(const std::uint32_t* Bits, std::ptrdiff_t Pitch, int Rows, int W,
                                 std::uint32_t* Rec);
// The way back: W records of Lanes / 4 pixels into Rows rows of W pixels.
using TBlurScatterProc = void (*)(const std::uint32_t* Rec, std::uint32_t* Bits,
                                  std::ptrdiff_t Pitch, int Rows, int W);
// The line filters and record movers of one instruction set. The Mixed filters keep 32-bit
// window sums with 16-bit half sums, for radii up to kBlurMixedRadius (null where a variant
// has none).
struct TlxBlurLineKernels {
  int Lanes;
  TBlurLinesProc Lines16;
  TBlurLinesProc Lines32;
  TBlurRowsProc Rows16;
  TBlurRowsProc Rows32;
  TBlurGatherProc Gather;
  TBlurScatterProc Scatter;
  TBlurLinesProc LinesMixed;
  TBlurRowsProc RowsMixed;
};
// The largest radius whose half sums (at most 255 (R + 1)) and their step I + E - O fit 16
// signed bits.
constexpr int kBlurMixedRadius = 127;
}  // namespace detail

// The variants of that blur: a scalar reference and, where the processor has them, SSE2 and
// AVX2 ones that give bit-identical results; the best one is bound once, as the pixel-line
// operators are. Each accepts the same arguments as StackBlurPixels.
using TStackBlurProc = void (*)(TlxColor* Bits, int Width, int Height, int Radius);
// One variant of the blur: its name, its whole-picture procedure and its line kernels.
struct TlxStackBlurOps {
  const char* Name;  // "scalar", "sse2", "avx2"
  TStackBlurProc Blur;
  const detail::TlxBlurLineKernels* Kernels;  // null for the scalar reference
};
// The variants this processor can run, the scalar reference first.
int StackBlurVariantCount();
// The variant at Index (0 .. StackBlurVariantCount() - 1; 0 is the scalar reference).
const TlxStackBlurOps& StackBlurVariant(int Index);
// The variant StackBlurPixels uses (the fastest one available).
const TlxStackBlurOps& ActiveStackBlur();

// The blur of StackBlurPixels by the bound variant, of Src into Dst, in bands of rows that can
// run at the same time, also on other threads. Each band makes the first pass's rows it needs
// (R rows beyond its ends too) into a ring a few rows longer than the window and runs the
// second pass right behind, so that the rows it reads back are still in the cache. Bands need
// Src and Dst apart (a band reads rows around it that another writes); Banded() says whether
// bands may be used: not when Src is Dst, nothing is to be blurred, the scalar reference is
// bound or the radius's sums exceed 32 bits. Run makes the whole blur in any case.
class TlxStackBlurJob {
 public:
  // A blur of Src into Dst (Width x Height each; Dst may be Src) by Radius, bound variant.
  TlxStackBlurJob(const TlxColor* Src, TlxColor* Dst, int Width, int Height, int Radius);
  // The same with given line kernels (null: the scalar reference), for tests of each variant.
  TlxStackBlurJob(const detail::TlxBlurLineKernels* Kernels, const TlxColor* Src, TlxColor* Dst,
                  int Width, int Height, int Radius);

  // Whether Band may be used.
  bool Banded() const { return FKernels != nullptr && FSrc != FDst; }
  // Rows [Y0, Y1) of Dst; bands that cover the picture, in any order, make the whole blur.
  void Band(int Y0, int Y1);
  // The whole blur (Dst a copy of Src where the radius is below 1).
  void Run();

 private:
  // Rows [Y0, Y1) in one go, also in place.
  void Rows(int Y0, int Y1);

  const detail::TlxBlurLineKernels* FKernels;
  const TlxColor* FSrc;
  TlxColor* FDst;
  int FWidth, FHeight, FRadius;
  bool FNothing = false;
  detail::TBlurLinesProc FLines = nullptr;
  detail::TBlurRowsProc FColumns = nullptr;
  detail::TlxBlurDivisor FDiv{};
};

}  // namespace lx
