// MaskCircle: the circle outline of the mask effects, drawn clipped to the mask and to the row
// window without walking the steps whose cells lie outside them.
//
// The walk (x = 0, y = r, d = 3 - 2r; while x < y: plot step x, then d += 4x + 6 if d < 0, else
// d += 4 (x - y) + 10 and y -= 1; x += 1; plot once more if x == y) keeps
// d == D(x, y) = 2 (x + 1)^2 + y^2 + (y - 1)^2 - 2 r^2 at every step (d starts at D(0, r) and its
// two updates are D's differences), and y drops after step x exactly when D(x, y) >= 0, that is
// when (x + 1)^2 + (y - 1/2)^2 >= r^2 - 1/4. So, by induction over x, the y of a plotted step x
// is the smallest y >= 0 with y (y + 1) >= r^2 - x^2: while x < y the curve drops by at most one
// row per step, and the one step where it could drop by two is the step after the last plotted
// one. Step x >= 1 is plotted when its y is at least x, that is when 2 x^2 - x < r^2. The state
// of any step is thus known without walking to it, and y falls steadily with x, so the steps
// whose cells lie in a band of rows, or in the mask's columns, form a few runs of x. The tests
// hold this against the walk itself for every radius up to a few thousand.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/lx_mask_effects.h"
#include "engine/lx_mask_internal.h"

namespace lx {

namespace {

using Byte = std::uint8_t;
using I64 = std::int64_t;
using U64 = std::uint64_t;

// Beyond the last step of every circle (radii are ints).
constexpr I64 kNever = I64{1} << 40;

// floor(sqrt(n)) for n < 2^63: the double's root corrected to the exact one.
I64 FloorSqrt(U64 n) {
  U64 s = static_cast<U64>(std::sqrt(static_cast<double>(n)));
  while (s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return static_cast<I64>(s);
}

I64 CeilSqrt(U64 n) {
  const I64 s = FloorSqrt(n);
  return static_cast<U64>(s) * static_cast<U64>(s) == n ? s : s + 1;
}

// The walk of one radius, by step (see the top of the file). r^2 < 2^62 for every int radius.
struct Walk {
  I64 r;
  I64 R2;

  explicit Walk(I64 Radius) : r(Radius), R2(Radius * Radius) {}

  // y of step x (0 <= x).
  I64 Y(I64 x) const {
    if (x >= r) return 0;
    const U64 q = static_cast<U64>(R2 - x * x);
    const I64 y = FloorSqrt(q);
    return static_cast<U64>(y) * static_cast<U64>(y + 1) < q ? y + 1 : y;
  }

  // The first step whose y is at most t; kNever when there is none.
  I64 FirstAtMost(I64 t) const {
    if (t < 0) return kNever;
    if (t >= r) return 0;
    return CeilSqrt(static_cast<U64>(R2 - t * (t + 1)));
  }

  // The last step whose y is at least t; -1 when there is none.
  I64 LastAtLeast(I64 t) const {
    if (t <= 0) return kNever;
    if (t > r) return -1;
    return FirstAtMost(t - 1) - 1;
  }

  // The last plotted step: x = 0, or the largest x with 2 x^2 - x < r^2.
  I64 LastStep() const {
    I64 x = FloorSqrt(static_cast<U64>(R2 / 2)) + 1;
    while (x > 0 && 2 * x * x - x >= R2) --x;
    while (2 * (x + 1) * (x + 1) - (x + 1) < R2) ++x;
    return x;
  }

  // d at step x whose y is y. Its terms reach 3 r^2, more than 64 bits hold; d itself is small.
  I64 D(I64 x, I64 y) const {
    using I128 = __int128;
    return static_cast<I64>(2 * (I128{x + 1} * (x + 1) - R2) + I128{y} * y + I128{y - 1} * (y - 1));
  }
};

// A run of steps [A, B] (empty when A > B).
struct Steps {
  I64 A;
  I64 B;
};

Steps operator&(Steps s, Steps t) { return {std::max(s.A, t.A), std::min(s.B, t.B)}; }

// How a pair is drawn over a run of steps: not at all, both cells, or the cells in the mask.
enum { kOff, kWhole, kPart };

// The pairs in one row of n steps from x0, whose y are Ys: AlongY for the rows oy -+ y (pairs at
// the columns ox + x and ox - x - 1), else the rows oy -+ x (pairs at ox + y and ox - y - 1); Up
// for the row above the centre. Right and Left say how the right and left pairs are drawn.
// Row offsets are unsigned: they may wrap for the rows of pairs that are not drawn.
template <bool AlongY, bool Up>
void DrawRowPairs(Byte* Base, I64 W, I64 ox, I64 oy, I64 x0, const I64* Ys, int n, int Right,
                  int Left, Byte v) {
  if (Right == kOff && Left == kOff) return;
  const U64 uW = static_cast<U64>(W);
  const std::uint16_t Pair = static_cast<std::uint16_t>(v * 0x101u);
  auto row = [&](int i) {
    return static_cast<U64>(AlongY ? (Up ? oy - Ys[i] : oy + Ys[i])
                                   : (Up ? oy - x0 - i : oy + x0 + i)) *
           uW;
  };
  auto right = [&](int i) { return AlongY ? ox + x0 + i : ox + Ys[i]; };
  auto left = [&](int i) { return AlongY ? ox - x0 - i - 1 : ox - Ys[i] - 1; };
  auto both = [&](U64 Row, I64 c) { std::memcpy(Base + (Row + static_cast<U64>(c)), &Pair, 2); };
  auto one = [&](U64 Row, I64 c) {
    if (c >= 0 && c < W - 1)
      both(Row, c);
    else
      Base[Row + static_cast<U64>(c < 0 ? 0 : c)] = v;
  };
  if (Right == kWhole && Left == kWhole) {
    for (int i = 0; i < n; ++i) {
      const U64 Row = row(i);
      both(Row, right(i));
      both(Row, left(i));
    }
  } else if (Right == kWhole && Left == kOff) {
    for (int i = 0; i < n; ++i) both(row(i), right(i));
  } else if (Right == kOff && Left == kWhole) {
    for (int i = 0; i < n; ++i) both(row(i), left(i));
  } else {
    for (int i = 0; i < n; ++i) {
      const U64 Row = row(i);
      if (Right != kOff) one(Row, right(i));
      if (Left != kOff) one(Row, left(i));
    }
  }
}

// The walk at step X: its y and d.
struct WalkState {
  I64 X;
  I64 Y;
  I64 D;
};

// Walks the steps from s.X to End - 1 and draws at each the pairs of Drawn (bit p for pair p, in
// the order of MaskCircle's table), all of them whole in the mask and the window: the pairs'
// places are followed in offsets from Base (unsigned, as in DrawRowPairs), with no test.
template <unsigned Drawn>
void WalkWholePairs(Byte* Base, I64 W, I64 ox, I64 oy, WalkState& s, I64 End, Byte v) {
  const U64 uW = static_cast<U64>(W);
  const std::uint16_t Pair = static_cast<std::uint16_t>(v * 0x101u);
  I64 x = s.X, y = s.Y, d = s.D;
  // The centre's column in the rows oy - y, oy + y, oy - x and oy + x.
  U64 Top = static_cast<U64>(oy - y) * uW + static_cast<U64>(ox);
  U64 Bottom = static_cast<U64>(oy + y) * uW + static_cast<U64>(ox);
  U64 Upper = static_cast<U64>(oy - x) * uW + static_cast<U64>(ox);
  U64 Lower = static_cast<U64>(oy + x) * uW + static_cast<U64>(ox);
  auto put = [&](U64 At, I64 Offset) {
    std::memcpy(Base + (At + static_cast<U64>(Offset)), &Pair, 2);
  };
  for (; x < End; ++x) {
    if constexpr ((Drawn & 1) != 0) put(Top, x);
    if constexpr ((Drawn & 2) != 0) put(Top, -x - 1);
    if constexpr ((Drawn & 4) != 0) put(Bottom, x);
    if constexpr ((Drawn & 8) != 0) put(Bottom, -x - 1);
    if constexpr ((Drawn & 16) != 0) put(Upper, y);
    if constexpr ((Drawn & 32) != 0) put(Upper, -y - 1);
    if constexpr ((Drawn & 64) != 0) put(Lower, y);
    if constexpr ((Drawn & 128) != 0) put(Lower, -y - 1);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      --y;
      Top += uW;
      Bottom -= uW;
    }
    Upper -= uW;
    Lower += uW;
  }
  s = {x, y, d};
}

// The sets of whole pairs that circles in a mask or a band commonly draw over a run of steps
// (the whole circle, its halves, quarters and single pairs): walked by WalkWholePairs. Others
// are drawn in chunks. False when Drawn is not one of them.
bool WalkCommonPairs(unsigned Drawn, Byte* Base, I64 W, I64 ox, I64 oy, WalkState& s, I64 End,
                     Byte v) {
  switch (Drawn) {
#define LX_CIRCLE_PAIRS(P) \
  case P: WalkWholePairs<P>(Base, W, ox, oy, s, End, v); return true;
    LX_CIRCLE_PAIRS(0xFF)
    LX_CIRCLE_PAIRS(0x0F)
    LX_CIRCLE_PAIRS(0xF0)
    LX_CIRCLE_PAIRS(0x33)
    LX_CIRCLE_PAIRS(0xCC)
    LX_CIRCLE_PAIRS(0x55)
    LX_CIRCLE_PAIRS(0xAA)
    LX_CIRCLE_PAIRS(0x03)
    LX_CIRCLE_PAIRS(0x0C)
    LX_CIRCLE_PAIRS(0x30)
    LX_CIRCLE_PAIRS(0xC0)
    LX_CIRCLE_PAIRS(0x11)
    LX_CIRCLE_PAIRS(0x22)
    LX_CIRCLE_PAIRS(0x44)
    LX_CIRCLE_PAIRS(0x88)
    LX_CIRCLE_PAIRS(0x01)
    LX_CIRCLE_PAIRS(0x02)
    LX_CIRCLE_PAIRS(0x04)
    LX_CIRCLE_PAIRS(0x08)
    LX_CIRCLE_PAIRS(0x10)
    LX_CIRCLE_PAIRS(0x20)
    LX_CIRCLE_PAIRS(0x40)
    LX_CIRCLE_PAIRS(0x80)
#undef LX_CIRCLE_PAIRS
    default: return false;
  }
}

}  // namespace

std::int64_t MaskCircleStepY(std::int64_t r, std::int64_t x) { return Walk(r).Y(x); }

std::int64_t MaskCircleLastStep(std::int64_t r) { return Walk(r).LastStep(); }

void MaskCircle(Byte* Mask, int W, int H, int ox0, int oy0, int r0, Byte v) {
  if (W <= 0 || H <= 0 || Mask == nullptr || r0 < 0) return;
  int lo, hi;
  MaskWindowRows(H, lo, hi);
  if (lo >= hi) return;
  // Drawn in the window's rows as in a mask of their own, the centre moved up with them.
  Byte* const Base = Mask + static_cast<std::size_t>(lo) * W;
  const I64 Rows = hi - lo, ox = ox0, oy = I64{oy0} - lo, r = r0;
  // Every cell lies in the rows oy - r .. oy + r and the columns ox - r - 1 .. ox + r + 1.
  if (oy + r < 0 || oy - r >= Rows || ox + r + 1 < 0 || ox - r - 1 >= W) return;

  // Step x sets eight pairs of cells (c, c + 1) — in the rows oy -+ y the pairs at the columns
  // ox + x and ox - x - 1, in the rows oy -+ x those at ox + y and ox - y - 1 — so each circle of
  // successive radii overlaps the one before and together they leave no gaps.
  const Walk w(r);
  const I64 Last = w.LastStep();
  if (oy - r >= 0 && oy + r < Rows && ox - r - 1 >= 0 && ox + r + 1 < W) {
    // The whole circle is inside: every pair of every step, without a test.
    WalkState State{0, r, 3 - 2 * r};
    WalkWholePairs<0xFF>(Base, W, ox, oy, State, Last + 1, v);
    return;
  }
  // Otherwise, for each pair, the steps at which its row lies in the window and at least one
  // of its cells (Seen) or both (Whole) in the mask's columns.
  const Steps Plotted{0, Last};
  const Steps TopRows{w.FirstAtMost(oy), w.LastAtLeast(oy - Rows + 1)};      // row oy - y
  const Steps BottomRows{w.FirstAtMost(Rows - 1 - oy), w.LastAtLeast(-oy)};  // row oy + y
  const Steps UpperRows{oy - Rows + 1, oy};                                  // row oy - x
  const Steps LowerRows{-oy, Rows - 1 - oy};                                 // row oy + x
  // The pair's column c: one cell inside when -1 <= c < W, both when 0 <= c < W - 1.
  const Steps SeenRightOfX{-1 - ox, W - 1 - ox}, WholeRightOfX{-ox, W - 2 - ox};  // ox + x
  const Steps SeenLeftOfX{ox - W, ox}, WholeLeftOfX{ox - W + 1, ox - 1};          // ox - x - 1
  // The columns ox +- y reach the mask's sides only where the circle does (a few roots).
  const bool Sides = ox - r - 1 < 0 || ox + r + 1 >= W;
  auto ofY = [&](I64 Lo, I64 Hi) {
    return Sides ? Steps{w.FirstAtMost(Hi), w.LastAtLeast(Lo)} : Plotted;
  };
  const Steps SeenRightOfY = ofY(-1 - ox, W - 1 - ox), WholeRightOfY = ofY(-ox, W - 2 - ox);
  const Steps SeenLeftOfY = ofY(ox - W, ox), WholeLeftOfY = ofY(ox - W + 1, ox - 1);
  // In the order Top right, Top left, Bottom right, Bottom left, Upper right, Upper left,
  // Lower right, Lower left: the pairs of one row come together.
  const Steps RowSteps[8] = {TopRows,   TopRows,   BottomRows, BottomRows,
                             UpperRows, UpperRows, LowerRows,  LowerRows};
  const Steps SeenColumns[8] = {SeenRightOfX, SeenLeftOfX, SeenRightOfX, SeenLeftOfX,
                                SeenRightOfY, SeenLeftOfY, SeenRightOfY, SeenLeftOfY};
  const Steps WholeColumns[8] = {WholeRightOfX, WholeLeftOfX, WholeRightOfX, WholeLeftOfX,
                                 WholeRightOfY, WholeLeftOfY, WholeRightOfY, WholeLeftOfY};
  Steps Seen[8], Whole[8];
  // The steps are walked in runs in which each pair is drawn whole, in part or not at all.
  // The cuts are kept sorted and without repeats: most pairs share theirs.
  I64 Cuts[32];
  int CutCount = 0;
  auto cut = [&](I64 At) {
    int i = CutCount;
    while (i > 0 && Cuts[i - 1] > At) --i;
    if (i > 0 && Cuts[i - 1] == At) return;
    for (int j = CutCount; j > i; --j) Cuts[j] = Cuts[j - 1];
    Cuts[i] = At;
    ++CutCount;
  };
  for (int p = 0; p < 8; ++p) {
    Seen[p] = Plotted & RowSteps[p] & SeenColumns[p];
    Whole[p] = Seen[p] & WholeColumns[p];
    if (Seen[p].A > Seen[p].B) continue;
    cut(Seen[p].A);
    cut(Seen[p].B + 1);
    if (Whole[p].A > Whole[p].B) continue;
    cut(Whole[p].A);
    cut(Whole[p].B + 1);
  }
  if (CutCount == 0) return;

  // A run with a pair in part, or with an uncommon set of pairs, is walked in chunks: the walk
  // notes the y of every step, then the pairs of each row are drawn over the chunk.
  constexpr int kChunk = 256;
  I64 Ys[kChunk];
  I64 x = -1, y = 0, d = 0;
  for (int k = 0; k + 1 < CutCount; ++k) {
    const I64 s = Cuts[k], e = Cuts[k + 1];
    int State[8];
    unsigned Drawn = 0, Parts = 0;
    for (int p = 0; p < 8; ++p) {
      State[p] = Whole[p].A <= s && e - 1 <= Whole[p].B ? kWhole
                 : Seen[p].A <= s && e - 1 <= Seen[p].B ? kPart
                                                        : kOff;
      if (State[p] != kOff) Drawn |= 1u << p;
      if (State[p] == kPart) Parts |= 1u << p;
    }
    if (Drawn == 0) continue;
    if (x != s) {
      x = s;
      y = w.Y(x);
      d = w.D(x, y);
    }
    if (Parts == 0) {
      WalkState Walked{x, y, d};
      if (WalkCommonPairs(Drawn, Base, W, ox, oy, Walked, e, v)) {
        x = Walked.X;
        y = Walked.Y;
        d = Walked.D;
        continue;
      }
    }
    while (x < e) {
      const I64 x0 = x;
      const int n = static_cast<int>(std::min<I64>(e - x, kChunk));
      for (int i = 0; i < n; ++i, ++x) {
        Ys[i] = y;
        if (d < 0) {
          d += 4 * x + 6;
        } else {
          d += 4 * (x - y) + 10;
          --y;
        }
      }
      DrawRowPairs<true, true>(Base, W, ox, oy, x0, Ys, n, State[0], State[1], v);
      DrawRowPairs<true, false>(Base, W, ox, oy, x0, Ys, n, State[2], State[3], v);
      DrawRowPairs<false, true>(Base, W, ox, oy, x0, Ys, n, State[4], State[5], v);
      DrawRowPairs<false, false>(Base, W, ox, oy, x0, Ys, n, State[6], State[7], v);
    }
  }
}

}  // namespace lx
