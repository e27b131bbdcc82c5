#include "raster/lx_blur.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace lx {
namespace {

// Up to this radius the sums are divided through a table of 256 * (r + 1)^2 entries (16 MB at
// the limit; the library's callers use radii up to about 10). Beyond it the table would outgrow
// any cache and soon memory and 32-bit indices, so the sums are kept in 64 bits and divided
// directly: the same quotients, sum div (r + 1)^2.
constexpr int kTableRadiusLimit = 127;

struct TableDivide {
  const std::int32_t* Table;
  std::int32_t operator()(std::int32_t Sum) const { return Table[Sum]; }
};

struct DirectDivide {
  std::int64_t Divisor;
  std::int32_t operator()(std::int64_t Sum) const {
    return static_cast<std::int32_t>(Sum / Divisor);
  }
};

inline int R8(TlxColor P) { return static_cast<int>((P >> 16) & 0xFF); }
inline int G8(TlxColor P) { return static_cast<int>((P >> 8) & 0xFF); }
inline int B8(TlxColor P) { return static_cast<int>(P & 0xFF); }

// The horizontal pass over one row of W pixels into the three planes. Incoming[x] is
// min(x + R + 1, W - 1); Ring holds the 2R + 1 pixels under the window. Sum is the weighted
// window sum, Out the plain sum of its left half with the centre, In that of its right half.
template <class SumT, class Divide>
void BlurRow(const TlxColor* __restrict Row, int W, int R, const int* __restrict Incoming,
             TlxColor* __restrict Ring, std::uint8_t* __restrict DstR,
             std::uint8_t* __restrict DstG, std::uint8_t* __restrict DstB, Divide Div) {
  SumT sumR = 0, sumG = 0, sumB = 0;
  SumT outR = 0, outG = 0, outB = 0;
  SumT inR = 0, inG = 0, inB = 0;
  for (int k = -R; k <= R; ++k) {
    const TlxColor p = Row[std::clamp(k, 0, W - 1)];
    Ring[k + R] = p;
    const SumT weight = static_cast<SumT>(R + 1 - (k < 0 ? -k : k));
    sumR += weight * R8(p);
    sumG += weight * G8(p);
    sumB += weight * B8(p);
    if (k <= 0) {
      outR += R8(p);
      outG += G8(p);
      outB += B8(p);
    } else {
      inR += R8(p);
      inG += G8(p);
      inB += B8(p);
    }
  }
  const int ringSize = 2 * R + 1;
  int oldest = 0;  // the pixel at x - R
  int centre = R;  // the pixel at x
  for (int x = 0; x < W; ++x) {
    DstR[x] = static_cast<std::uint8_t>(Div(sumR));
    DstG[x] = static_cast<std::uint8_t>(Div(sumG));
    DstB[x] = static_cast<std::uint8_t>(Div(sumB));
    // One step right: every weight of the left half drops by one, every weight of the right
    // half and of the entering pixel rises by one.
    sumR -= outR;
    sumG -= outG;
    sumB -= outB;
    const TlxColor leaving = Ring[oldest];
    outR -= R8(leaving);
    outG -= G8(leaving);
    outB -= B8(leaving);
    const TlxColor entering = Row[Incoming[x]];
    Ring[oldest] = entering;
    inR += R8(entering);
    inG += G8(entering);
    inB += B8(entering);
    sumR += inR;
    sumG += inG;
    sumB += inB;
    if (++oldest == ringSize) oldest = 0;
    if (++centre == ringSize) centre = 0;
    const TlxColor c = Ring[centre];  // the new centre passes from the right half to the left
    outR += R8(c);
    outG += G8(c);
    outB += B8(c);
    inR -= R8(c);
    inG -= G8(c);
    inB -= B8(c);
  }
}

// Moves the vertical windows of W columns of one plane one row down. The three rows may be the
// same one near the edges; only the sums are written.
template <class SumT>
void StepColumns(SumT* __restrict Sum, SumT* __restrict Out, SumT* __restrict In,
                 const std::uint8_t* __restrict Leaving, const std::uint8_t* __restrict Centre,
                 const std::uint8_t* __restrict Entering, std::size_t W) {
  for (std::size_t x = 0; x < W; ++x) {
    Sum[x] += In[x] + Entering[x] - Out[x];
    Out[x] += Centre[x] - Leaving[x];
    In[x] += Entering[x] - Centre[x];
  }
}

template <class SumT, class Divide>
void BlurPasses(TlxColor* Bits, int W, int H, int R, Divide Div) {
  const std::size_t w = static_cast<std::size_t>(W);
  const std::size_t n = w * static_cast<std::size_t>(H);
  // The first pass's quotients are 0..255, so its planes hold bytes: a quarter of the memory
  // that every call has to touch afresh.
  auto planes = std::make_unique_for_overwrite<std::uint8_t[]>(3 * n);
  std::uint8_t* pr = planes.get();
  std::uint8_t* pg = pr + n;
  std::uint8_t* pb = pg + n;
  auto incoming = std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(std::max(W, H)));
  auto ring = std::make_unique_for_overwrite<TlxColor[]>(2 * static_cast<std::size_t>(R) + 1);

  for (int x = 0; x < W; ++x)
    incoming[x] = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + R + 1, W - 1));
  for (int y = 0; y < H; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w;
    BlurRow<SumT>(Bits + row, W, R, incoming.get(), ring.get(), pr + row, pg + row, pb + row,
                  Div);
  }

  // The vertical pass walks the planes row by row with the running sums of all columns side by
  // side, so that memory is read in order; the rows leaving and entering the windows are still
  // in the planes, so the columns need no ring.
  for (int y = 0; y < H; ++y)
    incoming[y] = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + R + 1, H - 1));
  auto state = std::make_unique_for_overwrite<SumT[]>(9 * w);
  SumT* sumR = state.get();
  SumT* sumG = sumR + w;
  SumT* sumB = sumG + w;
  SumT* outR = sumB + w;
  SumT* outG = outR + w;
  SumT* outB = outG + w;
  SumT* inR = outB + w;
  SumT* inG = inR + w;
  SumT* inB = inG + w;
  const SumT centreWeight = static_cast<SumT>(R) + 1;
  for (std::size_t x = 0; x < w; ++x) {
    sumR[x] = centreWeight * pr[x];
    sumG[x] = centreWeight * pg[x];
    sumB[x] = centreWeight * pb[x];
    outR[x] = sumR[x];  // rows -R..0 all repeat row 0
    outG[x] = sumG[x];
    outB[x] = sumB[x];
    inR[x] = inG[x] = inB[x] = 0;
  }
  for (int k = 1; k <= R; ++k) {
    const std::size_t row = static_cast<std::size_t>(std::min(k, H - 1)) * w;
    const SumT weight = static_cast<SumT>(R + 1 - k);  // of row -k (row 0 repeated) and row k
    for (std::size_t x = 0; x < w; ++x) {
      sumR[x] += weight * (pr[x] + pr[row + x]);
      sumG[x] += weight * (pg[x] + pg[row + x]);
      sumB[x] += weight * (pb[x] + pb[row + x]);
      inR[x] += pr[row + x];
      inG[x] += pg[row + x];
      inB[x] += pb[row + x];
    }
  }
  for (int y = 0; y < H; ++y) {
    TlxColor* dst = Bits + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x)
      dst[x] = 0xFF000000u | static_cast<TlxColor>(Div(sumR[x])) << 16 |
               static_cast<TlxColor>(Div(sumG[x])) << 8 | static_cast<TlxColor>(Div(sumB[x]));
    if (y == H - 1) break;
    const std::size_t leaving = static_cast<std::size_t>(std::max(y - R, 0)) * w;
    const std::size_t centre = static_cast<std::size_t>(y + 1) * w;
    const std::size_t entering = static_cast<std::size_t>(incoming[y]) * w;
    StepColumns(sumR, outR, inR, pr + leaving, pr + centre, pr + entering, w);
    StepColumns(sumG, outG, inG, pg + leaving, pg + centre, pg + entering, w);
    StepColumns(sumB, outB, inB, pb + leaving, pb + centre, pb + entering, w);
  }
}

}  // namespace

void StackBlurPixels(TlxColor* Bits, int Width, int Height, int Radius) {
  if (Radius < 1 || Bits == nullptr || Width <= 0 || Height <= 0) return;
  const std::int64_t weights = (std::int64_t{Radius} + 1) * (std::int64_t{Radius} + 1);
  if (Radius <= kTableRadiusLimit) {
    // Entry i is i div (r + 1)^2: each quotient q fills a run of (r + 1)^2 entries.
    const auto run = static_cast<std::size_t>(weights);
    auto table = std::make_unique_for_overwrite<std::int32_t[]>(256 * run);
    for (int q = 0; q < 256; ++q) std::fill_n(table.get() + q * run, run, q);
    BlurPasses<std::int32_t>(Bits, Width, Height, Radius, TableDivide{table.get()});
  } else {
    BlurPasses<std::int64_t>(Bits, Width, Height, Radius, DirectDivide{weights});
  }
}

}  // namespace lx
