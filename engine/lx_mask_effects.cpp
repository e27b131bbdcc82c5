// The mask effects (kind pkFade). Every procedure draws into a zero-filled mask of W x H bytes,
// row-major, and writes nothing outside it: the drawing primitives skip cells outside the mask, and
// the procedures that index the mask directly stay within 0 .. W * H - 1.
//
// The arithmetic is deliberately exact: R() below rounds ties to even, MulDiv rounds halves away
// from zero, integer divisions truncate toward zero, and the double expressions keep the order of
// their operations, because a frame must come out bit for bit the same wherever it is computed.

#include "engine/lx_mask_effects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/lx_mask_internal.h"
#include "engine/lx_random.h"
#include "platform/core/types.h"

namespace lx {

namespace {

using Byte = std::uint8_t;

// Real value rounded to nearest, ties to even.
inline int R(double v) { return RoundEven(v); }

// The engine never passes more than 100; anything above is treated as finished, which also keeps
// the random dissolves from asking for more cells than the mask has.
inline int ClampPercent(Byte Percent) { return Percent > 100 ? 100 : Percent; }

// The rows that the procedures on this thread draw (TlxMaskRowWindow).
struct RowWindow {
  int Y0 = 0;
  int Y1 = INT_MAX;
};
thread_local RowWindow gWindow;

// The rows of an H-row mask inside the window: Lo .. Hi - 1 (empty when Lo >= Hi).
inline void WindowRows(int H, int& Lo, int& Hi) {
  Lo = std::max(0, gWindow.Y0);
  Hi = std::min(H, gWindow.Y1);
}

inline bool BadMask(const Byte* Mask, int W, int H) { return Mask == nullptr || W <= 0 || H <= 0; }

// The value of the "Fade" style.
inline Byte FadeValue(int p) { return static_cast<Byte>(MulDiv(p, 255, 100)); }

// Geometry shared by the shape members.
struct Geometry {
  double Diag;  // length of the mask's diagonal
  int Long;     // the longer side
  double kx;    // per-step growth along x and y so that a shape keeps the mask's proportions
  double ky;
  int cx;
  int cy;

  Geometry(int W, int H)
      : Diag(std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H)),
        Long(H < W ? W : H),
        kx(H < W ? 1.0 : static_cast<double>(W) / H),
        ky(H < W ? static_cast<double>(H) / W : 1.0),
        cx(W / 2),
        cy(H / 2) {}
};

// Value of line i of n in the soft-edged style: line 0 is the most opaque, line n is 0.
inline Byte Ramp(int p, int i, int n) {
  const double s = n == 0 ? 2.0 * p : 2.0 * p / n;
  const int g = MulDiv(R(2.0 * p - i * s), 255, 100);
  if (p == 100 || g > 255) return 255;
  return static_cast<Byte>(g < 0 ? 0 : g);
}

void Invert(Byte* Mask, int W, int H) {
  int lo, hi;
  WindowRows(H, lo, hi);
  if (lo >= hi) return;
  Byte* m = Mask + static_cast<std::size_t>(lo) * W;
  const std::size_t n = static_cast<std::size_t>(hi - lo) * W;
  for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<Byte>(255 - m[i]);
}

// Swaps drawn and undrawn cells: drawn cells become 0, undrawn ones v.
void Flip(Byte* Mask, int W, int H, Byte v) {
  int lo, hi;
  WindowRows(H, lo, hi);
  if (lo >= hi) return;
  Byte* m = Mask + static_cast<std::size_t>(lo) * W;
  const std::size_t n = static_cast<std::size_t>(hi - lo) * W;
  for (std::size_t i = 0; i < n; ++i) m[i] = m[i] != 0 ? 0 : v;
}

inline void Row(Byte* Mask, int W, int H, int y, Byte v) {
  MaskLine(Mask, W, H, 0, y, W - 1, y, v);
}

void RectOutline(Byte* Mask, int W, int H, const Geometry& g, int hx, int hy, Byte v) {
  const int cx = g.cx, cy = g.cy;
  MaskLine(Mask, W, H, cx - hx, cy + hy, cx - hx, cy - hy, v);
  MaskLine(Mask, W, H, cx - hx, cy - hy, cx + hx, cy - hy, v);
  MaskLine(Mask, W, H, cx + hx, cy - hy, cx + hx, cy + hy, v);
  MaskLine(Mask, W, H, cx + hx, cy + hy, cx - hx, cy + hy, v);
}

void DiamondOutline(Byte* Mask, int W, int H, const Geometry& g, int hx, int hy, Byte v) {
  const int cx = g.cx, cy = g.cy;
  MaskLine(Mask, W, H, cx, cy + hy, cx - hx, cy, v);
  MaskLine(Mask, W, H, cx - hx, cy, cx, cy - hy, v);
  MaskLine(Mask, W, H, cx, cy - hy, cx + hx, cy, v);
  MaskLine(Mask, W, H, cx + hx, cy, cx, cy + hy, v);
}

// Outline of a plus sign around the centre: arms a wide and b high, bars half as thick.
void PlusOutline(Byte* Mask, int W, int H, const Geometry& g, int a, int b, Byte v) {
  const int cx = g.cx, cy = g.cy;
  const int a2 = a / 2, b2 = b / 2;
  const int px[12] = {cx - a2, cx - a2, cx - a, cx - a, cx - a2, cx - a2,
                      cx + a2, cx + a2, cx + a, cx + a, cx + a2, cx + a2};
  const int py[12] = {cy + b, cy + b2, cy + b2, cy - b2, cy - b2, cy - b,
                      cy - b, cy - b2, cy - b2, cy + b2, cy + b2, cy + b};
  for (int k = 0; k < 12; ++k) {
    const int next = (k + 1) % 12;
    MaskLine(Mask, W, H, px[k], py[k], px[next], py[next], v);
  }
}

// ---- Shapes shared by the hard-edged (255) and fading (V) members ----

void DiagonalShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int c = MulDiv(W - 1, p, 100);
  const int d = MulDiv(H - 1, p, 100);
  const int last = 2 * std::max(c, d);
  for (int s = 0; s <= last; ++s)
    MaskLine(Mask, W, H, 0, std::min(s, 2 * d), std::min(s, 2 * c), 0, v);
}

void DiagonalInShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int cw = R(p / 100.0 * (W - 1));
  const int ch = R(p / 100.0 * (H - 1));
  const int last = std::max(cw, ch);
  for (int s = 0; s <= last; ++s) {
    const int sw = std::min(s, cw), sh = std::min(s, ch);
    MaskLine(Mask, W, H, 0, H - 1 - sh, sw, H - 1, v);
    MaskLine(Mask, W, H, W - 1 - sw, 0, W - 1, sh, v);
  }
}

void DiagonalOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int cw = R(p / 100.0 * (W - 1));
  const int ch = R(p / 100.0 * (H - 1));
  if (ch < cw) {
    for (int s = 0; s <= cw; ++s) {
      const int sh = std::min(s, ch);
      MaskLine(Mask, W, H, 0, sh, W - 1 - s, H - 1, v);
      MaskLine(Mask, W, H, s, 0, W, H - sh, v);
    }
  } else {
    for (int s = 0; s <= ch; ++s) {
      const int sw = std::min(s, cw);
      MaskLine(Mask, W, H, sw, 0, W - 1, H - 1 - s, v);
      MaskLine(Mask, W, H, 0, s, W - 1 - sw, H - 1, v);
    }
  }
}

void DownShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int last = MulDiv(p, H - 1, 100);
  for (int i = 0; i <= last; ++i) Row(Mask, W, H, i, v);
}

void InShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int n = MulDiv(p, H / 2, 100);
  for (int i = 0; i <= n; ++i) {
    Row(Mask, W, H, H - 1 - i, v);
    Row(Mask, W, H, i, v);
  }
}

void OutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int m = H / 2;
  const int n = MulDiv(p, m, 100);
  for (int i = 0; i <= n; ++i) {
    Row(Mask, W, H, m - i, v);
    Row(Mask, W, H, m + i, v);
  }
}

void CrossOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int c = MulDiv(p, 2 * W, 100);
  const int d = MulDiv(p, 2 * H, 100);
  for (int e = -(c / 4); e <= c / 4; ++e)
    MaskLine(Mask, W, H, g.cx + e, g.cy - d, g.cx + e, g.cy + d, v);
  for (int e = -(d / 4); e <= d / 4; ++e)
    MaskLine(Mask, W, H, g.cx - c, g.cy + e, g.cx + c, g.cy + e, v);
}

void RectOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int n = MulDiv(p, g.Long, 100);
  for (int i = 0; i <= n / 2; ++i) RectOutline(Mask, W, H, g, R(g.kx * i), R(g.ky * i), v);
}

void CircleOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int c = MulDiv(R(g.Diag), p, 100);
  for (int r = 0; r <= c / 2; ++r) MaskCircle(Mask, W, H, g.cx, g.cy, r, v);
}

void CircleInShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int dr = R(g.Diag);
  const int n = MulDiv(dr, p, 100) / 2;
  for (int r = dr / 2 - n; r <= dr / 2; ++r) MaskCircle(Mask, W, H, g.cx, g.cy, r, v);
}

void CircleCornerShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int c = MulDiv(R(g.Diag), p, 100);
  for (int r = 0; r <= c; ++r) MaskCircle(Mask, W, H, 0, H - 1, r, v);
}

void DiamondOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int n = MulDiv(p, g.Long, 100);
  for (int i = 0; i <= n; ++i) DiamondOutline(Mask, W, H, g, R(g.kx * i), R(g.ky * i), v);
}

// A line turning around the bottom-left corner: up the right edge, then along the top edge.
void RotateShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int b = MulDiv(W + H, p, 100);
  for (int i = 0; i <= b; ++i) {
    if (i < H)
      MaskLine(Mask, W, H, 0, H - 1, W - 1, H - i, v);
    else
      MaskLine(Mask, W, H, 0, H - 1, W + i - b, 0, v);
  }
}

// ---- Soft-edged members that others are built on ----

void SmoothDiagonalBand(Byte* Mask, int W, int H, int p, bool Outward) {
  const Geometry g(W, H);
  const int b = MulDiv(R(g.Diag), p, 100);
  const double s = b == 0 ? 2.0 * p : 2.0 * p / b;
  const double stepX = W < H ? static_cast<double>(W) / H : 1.0;
  const double stepY = W < H ? 1.0 : static_cast<double>(H) / W;
  const int lines = std::max(W, H);
  double ax = 0.0, ay = 0.0;
  for (int i = 0; i <= 2 * b; ++i) {
    int v = MulDiv(R(2.0 * p - s * i / 2), 255, 100);
    if (v < 0) v = 0;
    if (p == 100 || v > 255) v = 255;
    if (i < lines) {
      const int a = R(ay), gx = R(ax);
      const Byte bv = static_cast<Byte>(v);
      if (Outward) {
        MaskLine(Mask, W, H, 0, H - 1 - a, W - gx, 0, bv);
        MaskLine(Mask, W, H, gx, H - 1, W - 1, a, bv);
      } else {
        MaskLine(Mask, W, H, 0, H - 1 - a, gx, H - 1, bv);
        MaskLine(Mask, W, H, W - gx, 0, W - 1, a, bv);
      }
    }
    ax += stepX;
    ay += stepY;
  }
}

// One bit per cell of the mask: the dissolves' record of the cells already chosen, small enough
// to stay in the processor's cache where a byte mask of a large frame would not.
//
// The cells chosen for k follow from the generator's state at the start (which the dissolves
// set to the cell count) and k alone, and the choice for a larger k goes on from that of a
// smaller one. So the record is kept between calls with the state it started from, the count
// it holds and the state after its last draw: the next frame of a transition, which asks for
// more cells from the same start, draws only the new ones.
struct ChosenBits {
  std::vector<std::uint64_t> Words;
  std::uint64_t Cells = 0;  // the record's size
  std::uint32_t Start = 0;  // the generator's state before the first draw
  long long Count = 0;      // cells chosen so far
  std::uint32_t State = 0;  // the generator's state after the draw of the last of them

  static ChosenBits& ForThisThread() {
    thread_local ChosenBits bits;
    return bits;
  }
  bool Test(std::size_t c) const { return (Words[c >> 6] >> (c & 63)) & 1u; }
};

// The generator of Random advanced by m draws at once: state * A + C.
struct Jump {
  std::uint32_t A = 1, C = 0;
};
constexpr Jump JumpOf(int m) {
  Jump j;
  for (int i = 0; i < m; ++i) j = {j.A * 134775813u, j.C * 134775813u + 1u};
  return j;
}

// Picks k distinct cells of n with the shared generator and marks them in the thread's record:
// draws Random(n) until it finds an unmarked cell, k times, from the generator's present
// state, and leaves the generator after the last of those draws. The full period of the
// generator guarantees that every free cell is reached (k <= n). The draws are those of Random
// on local copies of the state: four lanes, each jumped four draws at a time so that the
// multiplications do not wait on each other, taken in draw order. A marked cell is marked
// again instead of being skipped by a branch that the processor could not predict.
const ChosenBits& ChooseCells(std::uint64_t n, long long k) {
  ChosenBits& chosen = ChosenBits::ForThisThread();
  if (chosen.Cells != n || chosen.Start != RandSeed || chosen.Count > k) {
    chosen.Words.assign((n + 63) / 64, 0);
    chosen.Cells = n;
    chosen.Start = RandSeed;
    chosen.Count = 0;
    chosen.State = RandSeed;
  }
  // Every cell: the set is known without drawing the last few cells, which would take about
  // n * ln(n) draws. The generator is then left where the dissolve set it.
  if (static_cast<std::uint64_t>(k) >= n) {
    std::fill(chosen.Words.begin(), chosen.Words.end(), ~std::uint64_t{0});
    if (n % 64 != 0) chosen.Words.back() = (std::uint64_t{1} << (n % 64)) - 1;
    chosen.Count = k;
    chosen.State = chosen.Start;
    return chosen;
  }
  long long more = k - chosen.Count;
  if (more <= 0) {
    RandSeed = chosen.State;
    return chosen;
  }
  constexpr Jump J4 = JumpOf(4);
  std::uint64_t* words = chosen.Words.data();
  std::uint32_t lane[4];
  lane[0] = chosen.State * 134775813u + 1u;
  for (int i = 1; i < 4; ++i) lane[i] = lane[i - 1] * 134775813u + 1u;
  for (;;) {
    for (int i = 0; i < 4; ++i) {
      const std::uint64_t c = (static_cast<std::uint64_t>(lane[i]) * n) >> 32;
      std::uint64_t& word = words[c >> 6];
      const std::uint64_t bit = std::uint64_t{1} << (c & 63);
      const std::uint64_t old = word;
      word = old | bit;
      more -= (old & bit) == 0;
      if (more == 0) {
        chosen.Count = k;
        chosen.State = lane[i];
        RandSeed = lane[i];
        return chosen;
      }
    }
    for (int i = 0; i < 4; ++i) lane[i] = lane[i] * J4.A + J4.C;
  }
}

// For each byte of eight chosen-bits, eight bytes of 0xFF or 0 (bit j to byte j).
struct SpreadTable {
  std::uint64_t Of[256];
};
constexpr SpreadTable MakeSpreadTable() {
  SpreadTable t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j)
      if ((b >> j) & 1) t.Of[b] |= std::uint64_t{0xFF} << (8 * j);
  return t;
}
constexpr SpreadTable kSpread = MakeSpreadTable();

// Sets every chosen cell of the mask to v, eight cells a step.
void SetChosen(const ChosenBits& Chosen, Byte* Mask, std::size_t n, Byte v) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(Chosen.Words.data());
  const std::uint64_t fill = 0x0101010101010101ull * v;
  std::size_t c = 0;
  for (; c + 8 <= n; c += 8) {
    const std::uint8_t b = bytes[c / 8];
    if (b == 0) continue;
    const std::uint64_t spread = kSpread.Of[b];
    std::uint64_t cells;
    std::memcpy(&cells, Mask + c, 8);
    cells = (cells & ~spread) | (fill & spread);
    std::memcpy(Mask + c, &cells, 8);
  }
  for (; c < n; ++c)
    if (Chosen.Test(c)) Mask[c] = v;
}
}  // namespace

// ---- Primitives ----

// The line is the error-accumulation walk: one cell per step j = 0 .. M along the major axis
// (M = max(|dx|, |dy|)), and after step j the minor axis has advanced
// floor(((j + 1) * minor - 1) / M) cells (the error passes M once per such cell). Drawn here in
// closed form and clipped to the mask: only the steps whose cell lies inside are visited, a run
// of them on one row at a time, so a line costs what it covers of the mask, however long it is
// and wherever it starts. 64-bit (and 128-bit for products) so any int coordinates work.
namespace {

// MaskLine on the rows of a window: the walk does not change when the line and the mask are
// moved up together, so the window is a mask of its own with the line moved up by its top.
void LineInRows(Byte* Mask, int W, int H, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2, Byte v) {
  __extension__ using Wide = __int128;
  using I64 = std::int64_t;
  const I64 dx = x2 - x1, dy = y2 - y1;
  const I64 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const I64 M = std::max(ax, ay);
  if (M == 0) {
    if (x1 >= 0 && x1 < W && y1 >= 0 && y1 < H) Mask[y1 * W + x1] = v;
    return;
  }
  const bool xMajor = ax >= ay;
  const I64 a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;  // start on the major, minor axis
  const I64 sa = (xMajor ? dx : dy) > 0 ? 1 : -1, sb = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const I64 minor = xMajor ? ay : ax;
  const I64 na = xMajor ? W : H, nb = xMajor ? H : W;  // the mask's extent along each axis
  // The steps t >= 0 for which Start + Sign * t lies in 0 .. N - 1.
  auto Inside = [](I64 Start, I64 Sign, I64 N, I64& Lo, I64& Hi) {
    Lo = Sign > 0 ? -Start : Start - (N - 1);
    Hi = Sign > 0 ? N - 1 - Start : Start;
  };
  I64 jlo, jhi;
  Inside(a0, sa, na, jlo, jhi);
  jlo = std::max<I64>(jlo, 0);
  jhi = std::min(jhi, M);
  if (jlo > jhi) return;
  // Minor advance after step j, and the first step whose advance is at least q.
  auto Advance = [&](I64 j) {
    return minor == 0 ? 0 : static_cast<I64>((static_cast<Wide>(j + 1) * minor - 1) / M);
  };
  I64 qlo, qhi;
  Inside(b0, sb, nb, qlo, qhi);
  qlo = std::max(qlo, Advance(jlo));
  qhi = std::min(qhi, Advance(jhi));
  if (qlo > qhi) return;
  if (minor == 0) {  // one run on one row or column
    const I64 b = b0;
    if (xMajor) {
      const I64 xa = a0 + sa * jlo, xb = a0 + sa * jhi;
      std::memset(Mask + b * W + std::min(xa, xb), v, static_cast<std::size_t>(jhi - jlo + 1));
    } else {
      for (I64 j = jlo; j <= jhi; ++j) Mask[(a0 + sa * j) * W + b] = v;
    }
    return;
  }
  // FirstStep(q) + 1 = ceil((q * M + 1) / minor) = floor((q * M + minor) / minor), kept as a
  // quotient and remainder that grow by M per row: one division per line instead of one per row.
  const I64 mq = M / minor, mr = M % minor;
  const Wide t0 = static_cast<Wide>(qlo) * M + minor;
  I64 quot = static_cast<I64>(t0 / minor), rem = static_cast<I64>(t0 % minor);
  auto Next = [&] {  // without a branch: the carry follows the slope, not a pattern
    rem += mr;
    const I64 carry = rem >= minor ? 1 : 0;
    rem -= carry * minor;
    quot += mq + carry;
  };
  I64 first = quot - 1;  // FirstStep(q)
  for (I64 q = qlo; q <= qhi; ++q) {
    const I64 bq = b0 + sb * q;
    Byte* row = Mask + (xMajor ? bq * W : bq);
    Next();
    const I64 firstNext = quot - 1;  // FirstStep(q + 1)
    const I64 ja = std::max(jlo, first), jb = std::min(jhi, firstNext - 1);
    first = firstNext;
    if (ja > jb) continue;
    if (xMajor) {
      const I64 xa = a0 + sa * ja, xb = a0 + sa * jb;
      Byte* run = row + std::min(xa, xb);
      const I64 n = jb - ja + 1;
      // Runs of one or two cells (lines steeper than one in two) take both ends.
      if (n <= 2) {
        run[0] = v;
        run[n - 1] = v;
      } else {
        std::memset(run, v, static_cast<std::size_t>(n));
      }
    } else {
      Byte* cell = row + (a0 + sa * ja) * W;
      const I64 step = sa * W;
      const I64 n = jb - ja + 1;
      if (n <= 2) {
        cell[0] = v;
        cell[(n - 1) * step] = v;
      } else {
        for (I64 j = 0; j < n; ++j, cell += step) *cell = v;
      }
    }
  }
}

}  // namespace

void MaskLine(Byte* Mask, int W, int H, int x1, int y1, int x2, int y2, Byte v) {
  if (W <= 0 || H <= 0 || Mask == nullptr) return;
  int lo, hi;
  WindowRows(H, lo, hi);
  if (lo >= hi) return;
  LineInRows(Mask + static_cast<std::size_t>(lo) * W, W, hi - lo, x1, std::int64_t{y1} - lo, x2,
             std::int64_t{y2} - lo, v);
}

// ---- Soft-edged ("Smooth") members ----

void SmoothDiagonal(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(p, R(g.Diag * 2.5), 100);
  for (int i = 0; i <= n; ++i) MaskLine(Mask, W, H, 0, R(g.ky * i), R(g.kx * i), 0, Ramp(p, i, n));
}

void SmoothDiagonalIn(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  SmoothDiagonalBand(Mask, W, H, p, false);
}

void SmoothDiagonalOut(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  SmoothDiagonalBand(Mask, W, H, p, true);
}

void SmoothDown(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const int n = MulDiv(R(H * 1.5), p, 100);
  for (int i = 0; i <= n; ++i) Row(Mask, W, H, i, Ramp(p, i, n));
}

void SmoothIn(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const int n = MulDiv(R(H * 0.8), p, 100);
  for (int i = 0; i <= n && i <= H / 2; ++i) {
    const Byte v = Ramp(p, i, n);
    Row(Mask, W, H, H - 1 - i, v);
    Row(Mask, W, H, i, v);
  }
}

void SmoothOut(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const int n = MulDiv(R(H * 0.8), p, 100);
  const int m = H / 2;
  for (int i = 0; i <= n && i <= m; ++i) {
    const Byte v = Ramp(p, i, n);
    Row(Mask, W, H, m - i, v);
    Row(Mask, W, H, m + i, v);
  }
}

void SmoothCrossOut(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(p, R(g.Long * 2.5), 100) / 2;
  for (int i = 0; i <= n; ++i) PlusOutline(Mask, W, H, g, R(g.kx * i), R(g.ky * i), Ramp(p, i, n));
}

void SmoothCrossIn(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  SmoothCrossOut(Mask, W, H, static_cast<Byte>(100 - p));
  Invert(Mask, W, H);
}

void SmoothRectOut(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(p, R(g.Long * 1.6), 100) / 2;
  for (int i = 0; i <= n; ++i) RectOutline(Mask, W, H, g, R(g.kx * i), R(g.ky * i), Ramp(p, i, n));
}

void SmoothRectIn(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  SmoothRectOut(Mask, W, H, static_cast<Byte>(100 - p));
  Invert(Mask, W, H);
}

// ---- Hard-edged ("Slide") and fading ("Fade") shape members ----

#define LX_SHAPE_MEMBER(Name, Shape, Value)           \
  void Name(Byte* Mask, int W, int H, Byte Percent) { \
    const int p = ClampPercent(Percent);              \
    if (p == 0 || BadMask(Mask, W, H)) return;        \
    Shape(Mask, W, H, p, Value);                      \
  }

LX_SHAPE_MEMBER(SlideDiagonal, DiagonalShape, 255)
LX_SHAPE_MEMBER(SlideDiagonalIn, DiagonalInShape, 255)
LX_SHAPE_MEMBER(SlideDiagonalOut, DiagonalOutShape, 255)
LX_SHAPE_MEMBER(SlideDown, DownShape, 255)
LX_SHAPE_MEMBER(SlideIn, InShape, 255)
LX_SHAPE_MEMBER(SlideOut, OutShape, 255)
LX_SHAPE_MEMBER(SlideCrossOut, CrossOutShape, 255)
LX_SHAPE_MEMBER(SlideRectOut, RectOutShape, 255)

LX_SHAPE_MEMBER(FadeDiagonal, DiagonalShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeDiagonalIn, DiagonalInShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeDiagonalOut, DiagonalOutShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeDown, DownShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeIn, InShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeOut, OutShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeCrossOut, CrossOutShape, FadeValue(p))
LX_SHAPE_MEMBER(FadeRectOut, RectOutShape, FadeValue(p))

LX_SHAPE_MEMBER(DiamondSlideOut, DiamondOutShape, 255)
LX_SHAPE_MEMBER(DiamondFadeOut, DiamondOutShape, FadeValue(p))

LX_SHAPE_MEMBER(RotateSlide, RotateShape, 255)
LX_SHAPE_MEMBER(RotateFade, RotateShape, FadeValue(p))

#undef LX_SHAPE_MEMBER

// The shrinking ("In") variants draw the growing shape for the remaining percent and then swap
// drawn and undrawn cells, so the uncovered part closes in toward the centre.
#define LX_FLIPPED_MEMBER(Name, Outward, Value)       \
  void Name(Byte* Mask, int W, int H, Byte Percent) { \
    const int p = ClampPercent(Percent);              \
    if (p == 0 || BadMask(Mask, W, H)) return;        \
    Outward(Mask, W, H, static_cast<Byte>(100 - p));  \
    Flip(Mask, W, H, Value);                          \
  }

LX_FLIPPED_MEMBER(SlideCrossIn, SlideCrossOut, 255)
LX_FLIPPED_MEMBER(SlideRectIn, SlideRectOut, 255)
LX_FLIPPED_MEMBER(FadeCrossIn, FadeCrossOut, FadeValue(p))
LX_FLIPPED_MEMBER(FadeRectIn, FadeRectOut, FadeValue(p))
LX_FLIPPED_MEMBER(DiamondSlideIn, DiamondSlideOut, 255)
LX_FLIPPED_MEMBER(DiamondFadeIn, DiamondFadeOut, FadeValue(p))

#undef LX_FLIPPED_MEMBER

void Fade(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  int lo, hi;
  WindowRows(H, lo, hi);
  if (lo >= hi) return;
  std::memset(Mask + static_cast<std::size_t>(lo) * W, R(p / 100.0 * 255),
              static_cast<std::size_t>(W) * static_cast<std::size_t>(hi - lo));
}

// ---- Random dissolves ----
// Each one restarts the shared generator from the cell count, so every frame draws the same
// sequence: the cells chosen at a higher percent include those of a lower one, and the dissolve
// grows without flicker.

void Pixel(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  RandSeed = static_cast<std::uint32_t>(W * H);
  const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  const ChosenBits& chosen = ChooseCells(n, R(W * H * (p / 100.0)));
  SetChosen(chosen, Mask, n, 255);
}

void PixelFade(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  RandSeed = static_cast<std::uint32_t>(W * H);
  const long long cells = static_cast<long long>(W) * H * p;
  const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  const ChosenBits& chosen = ChooseCells(n, R(static_cast<double>(cells) / 100));
  SetChosen(chosen, Mask, n, static_cast<Byte>(R(p / 100.0 * 255)));
}

void PixelLine(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  RandSeed = static_cast<std::uint32_t>(W * H);
  const long long cells = static_cast<long long>(W) * H * p;
  const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  const ChosenBits& chosen = ChooseCells(n, R(static_cast<double>(cells) / 100));
  const double t = W * 0.1 / p;
  const int last = R(p / 100.0 * (2 * W - 1));
  const int columns = std::min(last + 1, W);
  // The value of each column, then the chosen cells row by row (each cell is written once, so
  // the order does not matter): every chosen cell set to 255, then each row limited by the
  // values of its columns.
  thread_local std::vector<Byte> columnValue;
  columnValue.resize(static_cast<std::size_t>(std::max(columns, 0)));
  for (int i = 0; i < columns; ++i) {
    int u = R(2.0 * p - t * i);
    if (u < 0) u = 0;
    int value = R(u / 100.0 * 255);
    if (value > 255) value = 255;
    // The density ramp falls below full strength at the right edge of masks 318 or more cells
    // wide, even at 100 percent; a finished transition must show all of its destination.
    if (p == 100) value = 255;
    columnValue[static_cast<std::size_t>(i)] = static_cast<Byte>(value);
  }
  SetChosen(chosen, Mask, n, 255);
  const Byte* value = columnValue.data();
  for (int y = 0; y < H; ++y) {
    Byte* to = Mask + static_cast<std::size_t>(y) * W;
    for (int i = 0; i < columns; ++i) to[i] &= value[i];
    if (columns < W) std::memset(to + columns, 0, static_cast<std::size_t>(W - columns));
  }
}

// ---- Circle group ----

void CircleSlideOut(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  CircleOutShape(Mask, W, H, ClampPercent(Percent), 255);
}

void CircleFadeOut(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  const int p = ClampPercent(Percent);
  CircleOutShape(Mask, W, H, p, FadeValue(p));
}

void CircleSmoothOut(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(R(g.Diag * 0.9), p, 100);
  for (int r = 0; r <= n; ++r) MaskCircle(Mask, W, H, g.cx, g.cy, r, Ramp(p, r, n));
}

void CircleSlideIn(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  CircleInShape(Mask, W, H, ClampPercent(Percent), 255);
}

void CircleFadeIn(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  const int p = ClampPercent(Percent);
  CircleInShape(Mask, W, H, p, FadeValue(p));
}

void CircleSmoothIn(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  CircleSmoothOut(Mask, W, H, static_cast<Byte>(100 - p));
  Invert(Mask, W, H);
}

void CircleSlide(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  CircleCornerShape(Mask, W, H, ClampPercent(Percent), 255);
}

void CircleFade(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  const int p = ClampPercent(Percent);
  CircleCornerShape(Mask, W, H, p, FadeValue(p));
}

void CircleSmooth(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(R(g.Diag * 1.5), p, 100);
  for (int r = 0; r <= n; ++r) MaskCircle(Mask, W, H, 0, H - 1, r, Ramp(p, r, n));
}

// ---- Diamond group (the hard-edged and fading members are above) ----

void DiamondSmoothOut(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(p, R(g.Long * 2.5), 100) / 2;
  for (int i = 0; i <= n; ++i)
    DiamondOutline(Mask, W, H, g, R(g.kx * i), R(g.ky * i), Ramp(p, i, n));
}

void DiamondSmoothIn(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  DiamondSmoothOut(Mask, W, H, static_cast<Byte>(100 - p));
  Invert(Mask, W, H);
}

// ---- Rotate group (the hard-edged and fading members are above) ----

void RotateSmooth(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const int a = MulDiv(2 * W + 2 * H, p, 100);
  for (int i = 0; i <= a; ++i) {
    const Byte v = Ramp(p, i, a);
    if (i < H)
      MaskLine(Mask, W, H, 0, H - 1, W - 1, H - i, v);
    else
      MaskLine(Mask, W, H, 0, H - 1, W + H - i, 0, v);
  }
}

// ---- Stream ----

// Every column fills downward from the top after its own delay; the delays are smoothed so that
// neighbouring columns start at similar times. The counters are 16 bits wide.
void Stream(Byte* Mask, int W, int H, Byte Percent) {
  if (BadMask(Mask, W, H)) return;
  const int p = ClampPercent(Percent);
  RandSeed = static_cast<std::uint32_t>(W * H);
  std::vector<std::int16_t> start(static_cast<std::size_t>(W));
  std::vector<std::int16_t> bottom(static_cast<std::size_t>(W));
  for (int j = 0; j < W; ++j) {
    start[j] = static_cast<std::int16_t>(-Random(80));
    bottom[j] = static_cast<std::int16_t>(H - 1);
  }
  for (int q = 1; q <= 8; ++q)
    for (int j = q; j <= W - q - 1; ++j)
      start[j] = static_cast<std::int16_t>((2 * start[j] + start[j - 1] + start[j + 1]) / 4);
  const int steps = MulDiv(H + 79, p, 100) + 1;
  for (int step = 0; step < steps; ++step) {
    for (int j = 0; j < W; ++j) {
      if (bottom[j] < start[j]) {
        // The column reached its bottom: start over from the top, one row shorter.
        start[j] = 0;
        bottom[j] = static_cast<std::int16_t>(bottom[j] - 1);
      } else {
        if (start[j] >= 0) Mask[start[j] * W + j] = 255;
        start[j] = static_cast<std::int16_t>(start[j] + 1);
      }
    }
  }
}

// ---- Plasma ----

void Plasma(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  constexpr int N = 512;
  int sinTab[N];
  int cosTab[N];
  for (int i = 0; i < N; ++i) {
    const double angle = 2 * std::numbers::pi * i / N;
    sinTab[i] = (static_cast<int>(std::trunc(std::sin(angle) * 256)) + 256) & 511;
    cosTab[i] = (static_cast<int>(std::trunc(std::cos(angle) * 256)) + 256) & 511;
  }

  // A palette that swings between 255 and 0 six times, interpolated in 16.16 fixed point; a
  // sample close enough to a control point takes that point's value exactly.
  static constexpr int kControl[13] = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  Byte pal[N];
  const int step = (12 << 16) / (N - 1);
  int pos = 0;
  int a1 = 0;
  for (int i = 0; i < N - 1; ++i) {
    const int k = pos >> 16;
    const int a0 = kControl[k];
    a1 = k < 12 ? kControl[k + 1] : kControl[k];
    const int f = pos & 0xFFFF;
    const int w = 65536 - f;
    if (w < step - w)
      pal[i] = static_cast<Byte>(a1);
    else if (f < step - f)
      pal[i] = static_cast<Byte>(a0);
    else
      pal[i] = static_cast<Byte>((a0 * w + a1 * f) >> 16);
    pos += step;
  }
  pal[N - 1] = static_cast<Byte>(a1);

  // The threshold applied once to the palette; the pattern repeats every 512 columns and every
  // 512 rows, so only one 512 x 512 block is looked up and the rest is copied from it.
  const int level = MulDiv(2 * p, 255, 100);
  Byte value[N];
  for (int i = 0; i < N; ++i) value[i] = static_cast<Byte>(std::clamp(level - pal[i], 0, 255));
  const std::size_t width = static_cast<std::size_t>(W);
  const int period = std::min(W, N);
  int lo, hi;
  WindowRows(H, lo, hi);
  for (int y = lo; y < hi; ++y) {
    Byte* row = Mask + static_cast<std::size_t>(y) * width;
    if (y - N >= lo) {
      std::memcpy(row, row - static_cast<std::size_t>(N) * width, width);
      continue;
    }
    const int s = sinTab[y & 511];
    const int c = cosTab[y & 511];
    for (int x = 0; x < period; ++x) row[x] = value[(sinTab[(x + s) & 511] + c) & 511];
    for (int x = period; x < W; x += period)
      std::memcpy(row + x, row, static_cast<std::size_t>(std::min(period, W - x)));
  }
}

// ---- Drawing in bands ----

void MaskWindowRows(int H, int& Lo, int& Hi) { WindowRows(H, Lo, Hi); }

TlxMaskRowWindow::TlxMaskRowWindow(int Y0, int Y1) : FY0(gWindow.Y0), FY1(gWindow.Y1) {
  gWindow.Y0 = Y0;
  gWindow.Y1 = Y1;
}

TlxMaskRowWindow::~TlxMaskRowWindow() {
  gWindow.Y0 = FY0;
  gWindow.Y1 = FY1;
}

bool MaskEffectDrawsInBands(TlxMaskProc Proc) {
  return Proc != nullptr && Proc != &Pixel && Proc != &PixelFade && Proc != &PixelLine &&
         Proc != &Stream;
}

bool MaskEffectDrawsCircles(TlxMaskProc Proc) {
  for (TlxMaskProc p : {&CircleSlideOut, &CircleFadeOut, &CircleSmoothOut, &CircleSlideIn,
                        &CircleFadeIn, &CircleSmoothIn, &CircleSlide, &CircleFade, &CircleSmooth})
    if (Proc == p) return true;
  return false;
}

// ---- Registry ----

#define LX_MASK_EFFECT_ENTRY(Proc, Name) {Name, Proc},
const TlxMaskEffect kMaskEffects[kMaskEffectCount] = {
    LX_EFFECT_LIST(LX_MASK_EFFECT_ENTRY, LX_EFFECT_IGNORE, LX_EFFECT_IGNORE)};
#undef LX_MASK_EFFECT_ENTRY

TlxMaskProc FindMaskEffect(const char* Name) {
  if (Name == nullptr) return nullptr;
  for (const TlxMaskEffect& e : kMaskEffects)
    if (std::strcmp(e.Name, Name) == 0) return e.Proc;
  return nullptr;
}

}  // namespace lx
