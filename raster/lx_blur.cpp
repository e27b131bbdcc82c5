#include "raster/lx_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace lx {
namespace {

// Up to this radius the sums are divided through a table of 256 * (r + 1)^2 entries (300 KB at
// the limit; the library's callers use radii up to about 10) and kept incrementally in a ring
// of 2r + 1 pixels. Beyond it the table would cost more to fill than it saves, and a ring
// would grow with the radius: the sums are then taken in closed form over prefix sums (see
// TriangularLine), whose cost and memory depend on the picture's size alone.
constexpr int kTableRadiusLimit = 16;

struct TableDivide {
  const std::int32_t* Table;
  std::int32_t operator()(std::int32_t Sum) const { return Table[Sum]; }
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
    BlurRow<SumT>(Bits + row, W, R, incoming.get(), ring.get(), pr + row, pg + row, pb + row, Div);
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

// ---- Large radii --------------------------------------------------------------------------

// Sums that reach far beyond 64 bits at the largest radii: 255 * (2^31)^2 is about 2^70.
__extension__ using TWide = __int128;

// k (k + 1) / 2.
TWide Triangle(TWide K) { return K * (K + 1) / 2; }

// The triangular sum over a line v[0..n-1] with its ends repeated outwards,
//   tri(x) = sum over k = -r..r of (r + 1 - |k|) * v[clamp(x + k, 0, n - 1)],
// is the sum of r + 1 box sums of r + 1 values. With F(m) the sum of the repeated line up to
// m (F(m) = (m + 1) v[0] for m < 0) and H(t) the sum of F up to t (H(t) = v[0] T(-t - 2) for
// t < 0, with T(k) = k (k + 1) / 2), it is
//   tri(x) = H(x + r) - 2 H(x - 1) + H(x - r - 2).
// H is a closed form outside the line and a running prefix of prefixes inside it; each of the
// three positions moves one step per output value, so nothing depends on r but the closed forms.
class THCursor {
 public:
  THCursor(const std::uint8_t* V, std::int64_t N, TWide PTotal, TWide QTotal)
      : FV(V), FN(N), FPTotal(PTotal), FQTotal(QTotal) {}
  void Seek(std::int64_t T) {
    FT = T;
    FP = FQ = 0;
    if (T < 0 || T >= FN) return;
    for (std::int64_t I = 0; I <= T; ++I) {
      FP += FV[I];
      FQ += FP;
    }
  }
  void Advance() {
    ++FT;
    if (FT < 0 || FT >= FN) return;
    FP += FV[FT];
    FQ += FP;
  }
  TWide H() const {
    if (FT < 0) return FV[0] * Triangle(TWide{-FT} - 2);
    if (FT < FN) return FQ;
    const TWide Beyond = TWide{FT} - FN + 1;
    return FQTotal + Beyond * FPTotal + FV[FN - 1] * Triangle(Beyond);
  }

 private:
  const std::uint8_t* FV;
  std::int64_t FN;
  TWide FPTotal, FQTotal;
  std::int64_t FT = 0;
  TWide FP = 0, FQ = 0;
};

// One line of the filter at any radius: Out[x] = tri(x) div (r + 1)^2.
void TriangularLine(const std::uint8_t* In, std::int64_t N, std::int64_t R, std::uint8_t* Out) {
  TWide PTotal = 0, QTotal = 0;
  for (std::int64_t I = 0; I < N; ++I) {
    PTotal += In[I];
    QTotal += PTotal;
  }
  THCursor Ahead(In, N, PTotal, QTotal), Centre(In, N, PTotal, QTotal),
      Behind(In, N, PTotal, QTotal);
  Ahead.Seek(R);
  Centre.Seek(-1);
  Behind.Seek(-R - 2);
  const TWide Weights = (TWide{R} + 1) * (TWide{R} + 1);
  for (std::int64_t X = 0; X < N; ++X) {
    const TWide Sum = Ahead.H() - 2 * Centre.H() + Behind.H();
    Out[X] = static_cast<std::uint8_t>(Sum / Weights);
    Ahead.Advance();
    Centre.Advance();
    Behind.Advance();
  }
}

void BlurClosedForm(TlxColor* Bits, int W, int H, int R) {
  const std::size_t w = static_cast<std::size_t>(W), h = static_cast<std::size_t>(H);
  const std::size_t n = w * h;
  auto planes = std::make_unique_for_overwrite<std::uint8_t[]>(3 * n);
  const std::size_t line = std::max(w, h);
  auto in = std::make_unique_for_overwrite<std::uint8_t[]>(line);
  auto out = std::make_unique_for_overwrite<std::uint8_t[]>(line);
  for (int c = 0; c < 3; ++c) {
    std::uint8_t* plane = planes.get() + static_cast<std::size_t>(c) * n;
    const int shift = 16 - 8 * c;  // red, green, blue
    for (std::size_t y = 0; y < h; ++y) {
      const TlxColor* row = Bits + y * w;
      for (std::size_t x = 0; x < w; ++x) in[x] = static_cast<std::uint8_t>(row[x] >> shift);
      TriangularLine(in.get(), W, R, plane + y * w);
    }
    for (std::size_t x = 0; x < w; ++x) {
      for (std::size_t y = 0; y < h; ++y) in[y] = plane[y * w + x];
      TriangularLine(in.get(), H, R, out.get());
      for (std::size_t y = 0; y < h; ++y) plane[y * w + x] = out[y];
    }
  }
  const std::uint8_t* pr = planes.get();
  const std::uint8_t* pg = pr + n;
  const std::uint8_t* pb = pg + n;
  for (std::size_t i = 0; i < n; ++i)
    Bits[i] = 0xFF000000u | TlxColor{pr[i]} << 16 | TlxColor{pg[i]} << 8 | TlxColor{pb[i]};
}

void StackBlurScalar(TlxColor* Bits, int Width, int Height, int Radius) {
  if (Radius < 1 || Bits == nullptr || Width <= 0 || Height <= 0) return;
  if (Radius <= kTableRadiusLimit) {
    // Entry i is i div (r + 1)^2: each quotient q fills a run of (r + 1)^2 entries.
    const auto run = static_cast<std::size_t>((Radius + 1) * (Radius + 1));
    auto table = std::make_unique_for_overwrite<std::int32_t[]>(256 * run);
    for (int q = 0; q < 256; ++q) std::fill_n(table.get() + q * run, run, q);
    BlurPasses<std::int32_t>(Bits, Width, Height, Radius, TableDivide{table.get()});
  } else {
    BlurClosedForm(Bits, Width, Height, Radius);
  }
}

// ---- The SIMD variants ----------------------------------------------------------------------

// The constants of the division by D of Bits-bit values (multiply-high, round-down variant):
// q = (t + ((n - t) >> Sh1)) >> Sh2 with t = (n * M) >> Bits.
void DivisionConstants(std::uint64_t D, int Bits, detail::TlxBlurDivisor& Div) {
  int L = 0;
  while ((std::uint64_t{1} << L) < D) ++L;
  Div.M = static_cast<std::uint32_t>(
      ((std::uint64_t{1} << Bits) * ((std::uint64_t{1} << L) - D)) / D + 1);
  Div.Sh1 = L > 0 ? 1 : 0;
  Div.Sh2 = L > 0 ? L - 1 : 0;
}

}  // namespace

bool detail::BlurShortDivision(int R, std::uint32_t& M, int& Sh) {
  // Found by search over the shifts with M the multiplier rounded up; the tests check every sum
  // of every entry. Radius 13 has none.
  struct TShort {
    std::uint16_t M;
    std::uint8_t Sh;
  };
  static constexpr TShort kShort[16] = {
      {0, 0},    {16384, 0}, {7282, 0}, {4096, 0},  {5243, 1},  {3641, 1}, {2675, 1},  {1024, 0},
      {6473, 3}, {5243, 3},  {4333, 3}, {58255, 7}, {49637, 7}, {0, 0},    {37283, 7}, {256, 0}};
  if (R < 1 || R > 15 || kShort[R].M == 0) return false;
  M = kShort[R].M;
  Sh = kShort[R].Sh;
  return true;
}

float detail::BlurReciprocal(std::uint32_t D) {
  // Sums reach 255 D; beyond 2^24 they are no longer floats exactly.
  if (D == 0 || std::uint64_t{255} * D >= (std::uint64_t{1} << 24)) return 0;
  // The smallest float at or above 1 / D (a float times D is exact in a double), so that a
  // multiple of D never falls short of its quotient.
  float F = 1.0f / static_cast<float>(D);
  while (static_cast<double>(F) * D < 1.0) F = std::nextafter(F, 2.0f);
  while (static_cast<double>(std::nextafter(F, 0.0f)) * D >= 1.0) F = std::nextafter(F, 0.0f);
  // Rounding is monotonic, so the quotient of every sum is right when those of the first and
  // the last sum of each quotient are.
  for (std::uint32_t Q = 0; Q < 256; ++Q) {
    // The largest sum is 255 D.
    const float Lo = static_cast<float>(Q * D);
    const float Hi = static_cast<float>(Q == 255 ? Q * D : Q * D + D - 1);
    if (static_cast<std::uint32_t>(Lo * F) != Q || static_cast<std::uint32_t>(Hi * F) != Q)
      return 0;
  }
  return F;
}

// Both passes as column filters: the horizontal one on groups of rows turned into records
// (pixel x of every row of the group side by side), the vertical one over rows of all the
// columns side by side; each filters a variant's lanes at a time.
TlxStackBlurJob::TlxStackBlurJob(const detail::TlxBlurLineKernels* Kernels, const TlxColor* Src,
                                 TlxColor* Dst, int Width, int Height, int Radius)
    : FKernels(Kernels), FSrc(Src), FDst(Dst), FWidth(Width), FHeight(Height), FRadius(Radius) {
  if (Radius < 1 || Src == nullptr || Dst == nullptr || Width <= 0 || Height <= 0) {
    FKernels = nullptr;
    FNothing = true;
    return;
  }
  // Beyond 32-bit sums (255 (r + 1)^2 from r = 4104 on) only the reference's closed form
  // serves.
  if (!FKernels || FKernels->Lanes == 0 || Radius > 4103) {
    FKernels = nullptr;
    return;
  }
  const std::uint64_t D = (std::uint64_t{1} + static_cast<std::uint64_t>(Radius)) *
                          (std::uint64_t{1} + static_cast<std::uint64_t>(Radius));
  const bool Narrow = 255 * D <= 0xFFFF;
  const bool Mixed =
      !Narrow && Radius <= detail::kBlurMixedRadius && FKernels->LinesMixed && FKernels->RowsMixed;
  FLines = Narrow ? FKernels->Lines16 : Mixed ? FKernels->LinesMixed : FKernels->Lines32;
  FColumns = Narrow ? FKernels->Rows16 : Mixed ? FKernels->RowsMixed : FKernels->Rows32;
  DivisionConstants(D, Narrow ? 16 : 32, FDiv);
  if (!Narrow || !detail::BlurShortDivision(Radius, FDiv.ShortM, FDiv.ShortSh)) FDiv.ShortM = 0;
  FDiv.Reciprocal = detail::BlurReciprocal(static_cast<std::uint32_t>(D));
}

TlxStackBlurJob::TlxStackBlurJob(const TlxColor* Src, TlxColor* Dst, int Width, int Height,
                                 int Radius)
    : TlxStackBlurJob(ActiveStackBlur().Kernels, Src, Dst, Width, Height, Radius) {}

void TlxStackBlurJob::Band(int Y0, int Y1) {
  if (Banded()) Rows(Y0, Y1);
}

void TlxStackBlurJob::Run() {
  if (FSrc != FDst && FSrc != nullptr && FDst != nullptr && FWidth > 0 && FHeight > 0 &&
      (FNothing || !FKernels))
    std::memcpy(
        FDst, FSrc,
        static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * sizeof(TlxColor));
  if (FNothing) return;
  if (!FKernels) {
    StackBlurScalar(FDst, FWidth, FHeight, FRadius);
    return;
  }
  Rows(0, FHeight);
}

void TlxStackBlurJob::Rows(int Y0, int Y1) {
  Y0 = std::max(Y0, 0);
  Y1 = std::min(Y1, FHeight);
  if (Y0 >= Y1) return;
  const detail::TlxBlurLineKernels& K = *FKernels;
  const int W = FWidth, N = FHeight, R = FRadius;
  const int G = K.Lanes / 4;  // pixels per record, rows per group of the first pass
  // The second pass runs kStepRows rows at a time behind the first. The ring holds every row from
  // the oldest the window still reads (R above the step) to the newest group made for it.
  constexpr int kStepRows = 16;
  constexpr int kStripPixels = 128;
  const auto RoundUp = [G](std::int64_t Rows) { return (Rows + G - 1) / G * G; };
  const int Ring = static_cast<int>(std::min<std::int64_t>(
      RoundUp(std::int64_t{kStepRows} + 2 * std::int64_t{R} + G), RoundUp(N)));
  const std::size_t w = static_cast<std::size_t>(W);
  auto Mid = std::make_unique_for_overwrite<TlxColor[]>(static_cast<std::size_t>(Ring) * w);
  auto Rec = std::make_unique_for_overwrite<TlxColor[]>(w * static_cast<std::size_t>(G));
  auto Rec2 = std::make_unique_for_overwrite<TlxColor[]>(w * static_cast<std::size_t>(G));
  auto State = std::make_unique_for_overwrite<std::uint32_t[]>(3 * 4 * w);
  const std::ptrdiff_t RecBytes = static_cast<std::ptrdiff_t>(G * sizeof(TlxColor));
  const std::ptrdiff_t Pitch = static_cast<std::ptrdiff_t>(w);
  const detail::TlxBlurColumns C{reinterpret_cast<const std::uint8_t*>(Mid.get()),
                                 reinterpret_cast<std::uint8_t*>(FDst),
                                 Pitch * 4,
                                 Pitch * 4,
                                 W * 4,
                                 N,
                                 R,
                                 Ring,
                                 FDiv,
                                 true};

  // The first pass, a group of G rows at a time from a multiple of G (so that a group never
  // wraps round the ring), up to row Last.
  int Made = std::max(Y0 - R, 0) / G * G;
  const auto MakeRows = [&](int Last) {
    for (; Made <= Last; Made += G) {
      const int Rows = std::min(G, N - Made);
      const TlxColor* From = FSrc + static_cast<std::size_t>(Made) * w;
      TlxColor* To = Mid.get() + static_cast<std::size_t>(Made % Ring) * w;
      if (K.Gather) {
        K.Gather(From, Pitch, Rows, W, Rec.get());
      } else {
        for (int Gi = 0; Gi < G; ++Gi) {
          const TlxColor* Row = From + static_cast<std::size_t>(std::min(Gi, Rows - 1)) * w;
          TlxColor* Into = Rec.get() + Gi;
          for (std::size_t X = 0; X < w; ++X) Into[X * static_cast<std::size_t>(G)] = Row[X];
        }
      }
      FLines(reinterpret_cast<const std::uint8_t*>(Rec.get()), RecBytes,
             reinterpret_cast<std::uint8_t*>(Rec2.get()), RecBytes, W, R, FDiv, false);
      if (K.Scatter) {
        K.Scatter(Rec2.get(), To, Pitch, Rows, W);
      } else {
        for (int Gi = 0; Gi < Rows; ++Gi) {
          TlxColor* Row = To + static_cast<std::size_t>(Gi) * w;
          const TlxColor* Out = Rec2.get() + Gi;
          for (std::size_t X = 0; X < w; ++X) Row[X] = Out[X * static_cast<std::size_t>(G)];
        }
      }
    }
  };
  for (int Y = Y0; Y < Y1; Y += kStepRows) {
    const int End = std::min(Y + kStepRows, Y1);
    // The window of the last row moves on to row End, whose lowest row is End + R.
    MakeRows(static_cast<int>(std::min<std::int64_t>(std::int64_t{End} + R, N - 1)));
    // Strips of columns, so that their running sums stay in the first-level cache over the
    // rows of the step.
    for (int X = 0; X < W; X += kStripPixels) {
      detail::TlxBlurColumns Strip = C;
      Strip.In += std::ptrdiff_t{X} * 4;
      Strip.Out += std::ptrdiff_t{X} * 4;
      Strip.Lanes = std::min(kStripPixels, W - X) * 4;
      FColumns(Strip, Y, End, Y == Y0,
               State.get() + std::size_t{3} * 4 * static_cast<std::size_t>(X));
    }
  }
}

namespace {

void StackBlurLines(const detail::TlxBlurLineKernels& K, TlxColor* Bits, int W, int H, int R) {
  TlxStackBlurJob(&K, Bits, Bits, W, H, R).Run();
}

}  // namespace

namespace detail {
extern const TlxBlurLineKernels GBlurLinesSse2;
extern const TlxBlurLineKernels GBlurLinesAvx2;

extern constinit const TlxStackBlurOps GStackBlurScalar = {"scalar", StackBlurScalar, nullptr};
}  // namespace detail

namespace {

void StackBlurSse2(TlxColor* Bits, int Width, int Height, int Radius) {
  StackBlurLines(detail::GBlurLinesSse2, Bits, Width, Height, Radius);
}
void StackBlurAvx2(TlxColor* Bits, int Width, int Height, int Radius) {
  StackBlurLines(detail::GBlurLinesAvx2, Bits, Width, Height, Radius);
}

const TlxStackBlurOps GStackBlurSse2 = {"sse2", StackBlurSse2, &detail::GBlurLinesSse2};
const TlxStackBlurOps GStackBlurAvx2 = {"avx2", StackBlurAvx2, &detail::GBlurLinesAvx2};

}  // namespace

namespace {

struct TBlurVariants {
  const TlxStackBlurOps* List[3];
  int Count;
};

const TBlurVariants& BlurVariants() {
  static const TBlurVariants variants = [] {
    TBlurVariants v{{&detail::GStackBlurScalar, nullptr, nullptr}, 1};
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (detail::GBlurLinesSse2.Lanes > 0 && __builtin_cpu_supports("sse2"))
      v.List[v.Count++] = &GStackBlurSse2;
    if (detail::GBlurLinesAvx2.Lanes > 0 && __builtin_cpu_supports("avx2"))
      v.List[v.Count++] = &GStackBlurAvx2;
#endif
    return v;
  }();
  return variants;
}

}  // namespace

int StackBlurVariantCount() { return BlurVariants().Count; }

const TlxStackBlurOps& StackBlurVariant(int Index) {
  const TBlurVariants& v = BlurVariants();
  if (Index < 0 || Index >= v.Count) return *v.List[0];
  return *v.List[Index];
}

const TlxStackBlurOps& ActiveStackBlur() {
  static const TlxStackBlurOps& active = *BlurVariants().List[BlurVariants().Count - 1];
  return active;
}

void StackBlurPixels(TlxColor* Bits, int Width, int Height, int Radius) {
  if (Radius < 1 || Bits == nullptr || Width <= 0 || Height <= 0) return;
  ActiveStackBlur().Blur(Bits, Width, Height, Radius);
}

}  // namespace lx
