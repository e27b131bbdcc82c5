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
#include <initializer_list>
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

  // R(k * i) for k = kx or ky; one of them is exactly 1, whose products need no rounding.
  static int Step(double k, int i) { return k == 1.0 ? i : R(k * i); }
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

// Sets the cells x1 .. x2 of rows y1 .. y2 that lie in the mask and the row window to v.
void FillBox(Byte* Mask, int W, int H, int x1, int y1, int x2, int y2, Byte v) {
  int lo, hi;
  WindowRows(H, lo, hi);
  lo = std::max(lo, y1);
  hi = std::min(hi, y2 + 1);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, W - 1);
  if (x1 > x2) return;
  for (int y = lo; y < hi; ++y)
    std::memset(Mask + static_cast<std::size_t>(y) * W + x1, v,
                static_cast<std::size_t>(x2 - x1 + 1));
}

inline void Row(Byte* Mask, int W, int H, int y, Byte v) {
  MaskLine(Mask, W, H, 0, y, W - 1, y, v);
}

// The line from (x1, y1) to (x2, y2) when it is horizontal or vertical (x1 == x2 or y1 == y2):
// every cell between the ends, as MaskLine draws it, clipped to the mask and rows lo .. hi - 1
// with a few comparisons instead of the general line's set-up, which the outline families pay
// for thousands of lines a frame.
void AxisLine(Byte* Mask, int W, int lo, int hi, int x1, int y1, int x2, int y2, Byte v) {
  if (y1 == y2) {
    if (y1 < lo || y1 >= hi) return;
    const int xa = std::max(std::min(x1, x2), 0), xb = std::min(std::max(x1, x2), W - 1);
    if (xa <= xb)
      std::memset(Mask + static_cast<std::size_t>(y1) * W + xa, v,
                  static_cast<std::size_t>(xb - xa + 1));
    return;
  }
  if (x1 < 0 || x1 >= W) return;
  const int ya = std::max(std::min(y1, y2), lo), yb = std::min(std::max(y1, y2), hi - 1);
  for (int y = ya; y <= yb; ++y) Mask[static_cast<std::size_t>(y) * W + x1] = v;
}

void RectOutline(Byte* Mask, int W, int H, const Geometry& g, int hx, int hy, Byte v) {
  const int cx = g.cx, cy = g.cy;
  int lo, hi;
  WindowRows(H, lo, hi);
  AxisLine(Mask, W, lo, hi, cx - hx, cy + hy, cx - hx, cy - hy, v);
  AxisLine(Mask, W, lo, hi, cx - hx, cy - hy, cx + hx, cy - hy, v);
  AxisLine(Mask, W, lo, hi, cx + hx, cy - hy, cx + hx, cy + hy, v);
  AxisLine(Mask, W, lo, hi, cx + hx, cy + hy, cx - hx, cy + hy, v);
}

// Outline of a plus sign around the centre: arms a wide and b high, bars half as thick.
void PlusOutline(Byte* Mask, int W, int H, const Geometry& g, int a, int b, Byte v) {
  const int cx = g.cx, cy = g.cy;
  const int a2 = a / 2, b2 = b / 2;
  const int px[12] = {cx - a2, cx - a2, cx - a, cx - a, cx - a2, cx - a2,
                      cx + a2, cx + a2, cx + a, cx + a, cx + a2, cx + a2};
  const int py[12] = {cy + b, cy + b2, cy + b2, cy - b2, cy - b2, cy - b,
                      cy - b, cy - b2, cy - b2, cy + b2, cy + b2, cy + b};
  int lo, hi;
  WindowRows(H, lo, hi);
  for (int k = 0; k < 12; ++k) {
    const int next = (k + 1) % 12;
    AxisLine(Mask, W, lo, hi, px[k], py[k], px[next], py[next], v);
  }
}

// ---- Families of corner lines ----
//
// Most line-drawn shapes are families of lines that each join a point on one arm of a corner to
// a point on the other. In the corner's own frame (x and y counted from the corner along its
// arms) line i joins (0, Y_i) and (X_i, 0), and the ends move by at most one cell from one line to
// the next. Drawn one by one, such lines cost a few cycles per (line, row) and write each cell
// about twice. Consecutive lines of one value are therefore drawn together, as one run per row:
//
// An x-major line (1 <= X, 0 <= Y <= X) is a staircase y(x) on 0 .. X that falls by 0 or 1 per
// column, with y(0) = Y and y(X) = 0, walked from either end. When the next line's ends differ
// by (0 or 1, 0 or 1) in one direction, the walk's rounding moves with them: at every column
// 0 .. X of the smaller line the larger one is 0 or 1 row farther from the corner (for both
// walking directions the exact minor advances of the two lines differ by at most one unit, and
// at the ends on the arms by the step itself). Hence in every row that the smaller line crosses,
// the larger one's run starts no earlier, ends no earlier and starts at most one cell after the
// smaller one's end: the runs of a chain of such lines touch and follow each other, and together
// they are one run from the start of the innermost line to the end of the outermost. A row that
// only outer lines reach is first reached by the line whose end (0, Y) lies on it (Y grows by at
// most one a line), so there the run starts on the y arm.
//
// A run of one row of a line from the closed form of the walk (MaskLine): after step j the minor
// axis has advanced floor(((j + 1) * Y - 1) / X) cells, so the steps on minor advance q are
// floor(q * X / Y) .. floor((q + 1) * X / Y) - 1, the last step being X.

using I64 = std::int64_t;

// A corner: cell (x, y) of its frame is the mask cell (Ox + Sx * x, Oy + Sy * y). Its lines are
// walked from (0, Y) to (X, 0), or from (X, 0) to (0, Y) when Reverse.
struct Corner {
  I64 Ox, Oy;
  int Sx, Sy;
  bool Reverse;
};

// The ends of one line of a corner: (0, Y) and (X, 0).
struct CornerEnds {
  I64 X, Y;
};

void DrawCornerLine(Byte* Mask, int W, int H, const Corner& c, CornerEnds e, Byte v) {
  const int x = static_cast<int>(c.Ox + c.Sx * e.X), y = static_cast<int>(c.Oy + c.Sy * e.Y);
  const int ox = static_cast<int>(c.Ox), oy = static_cast<int>(c.Oy);
  if (c.Reverse)
    MaskLine(Mask, W, H, x, oy, ox, y, v);
  else
    MaskLine(Mask, W, H, ox, y, x, oy, v);
}

// 1 for a line that chains as x-major, 2 as y-major, 0 for one drawn by itself (a single cell,
// or so long that the products below might not fit).
inline int LineKind(CornerEnds e) {
  constexpr I64 kLimit = I64{1} << 30;
  if (e.X >= 1 && e.X < kLimit && e.Y >= 0 && e.Y <= e.X) return 1;
  if (e.Y >= 1 && e.Y < kLimit && e.X >= 0 && e.X < e.Y) return 2;
  return 0;
}

// floor((N + k * Step) / D) for k = 0, 1, 2, ... (D > 0), kept as a quotient Q and a remainder:
// the rows of a chain cost additions instead of divisions.
struct FloorWalk {
  I64 Q = 0, Rem = 0, StepQ = 0, StepRem = 0, D = 1;
  FloorWalk() = default;
  FloorWalk(I64 N, I64 Step, I64 Den) : D(Den) {
    Q = FloorDiv(N, D);
    Rem = N - Q * D;
    StepQ = FloorDiv(Step, D);
    StepRem = Step - StepQ * D;
  }
  static I64 FloorDiv(I64 a, I64 b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
  void Next() {  // without a branch: the carry follows the slope, not a pattern
    Rem += StepRem;
    const I64 carry = Rem >= D ? 1 : 0;
    Rem -= carry * D;
    Q += StepQ + carry;
  }
};

// The frame rows Y0 .. Y1 of 0 .. Top that fall in the mask rows Lo .. Hi - 1 (frame row y is
// mask row Oy + Sy * y); false when there are none.
inline bool FrameRows(int Lo, int Hi, I64 Oy, int Sy, I64 Top, I64& Y0, I64& Y1) {
  if (Sy > 0) {
    Y0 = std::max<I64>(0, Lo - Oy);
    Y1 = std::min<I64>(Top, Hi - 1 - Oy);
  } else {
    Y0 = std::max<I64>(0, Oy - (Hi - 1));
    Y1 = std::min<I64>(Top, Oy - Lo);
  }
  return Y0 <= Y1;
}

// Sets the n >= 1 bytes at p to v; the short runs that chains mostly paint take a few
// overlapping stores rather than a call.
inline void FillRun(Byte* p, std::size_t n, Byte v) {
  const std::uint64_t w = 0x0101010101010101ull * v;
  if (n >= 8) {
    if (n > 32) {
      std::memset(p, v, n);
      return;
    }
    std::memcpy(p, &w, 8);
    std::memcpy(p + n - 8, &w, 8);
    if (n > 16) {
      std::memcpy(p + 8, &w, 8);
      std::memcpy(p + n - 16, &w, 8);
    }
  } else if (n >= 4) {
    const auto w4 = static_cast<std::uint32_t>(w);
    std::memcpy(p, &w4, 4);
    std::memcpy(p + n - 4, &w4, 4);
  } else {
    p[0] = v;
    p[n / 2] = v;
    p[n - 1] = v;
  }
}

// Paints the frame run a .. b (of a corner or fan whose x axis starts at mask column Ox and
// runs in direction Sx) into the mask row Row, clipped to the mask's width.
inline void PutRun(Byte* Row, int W, I64 Ox, int Sx, I64 a, I64 b, Byte v) {
  I64 xa = Sx > 0 ? Ox + a : Ox - b, xb = Sx > 0 ? Ox + b : Ox - a;
  xa = std::max<I64>(xa, 0);
  xb = std::min<I64>(xb, W - 1);
  if (xa <= xb) FillRun(Row + xa, static_cast<std::size_t>(xb - xa + 1), v);
}

// Paints the runs of the chain of lines from Inner to Outer (see above) in the rows Lo .. Hi - 1
// of the mask. A chain of y-major lines is the same chain in the frame turned about its diagonal
// (which swaps the walking direction): in every row its lines have one cell each, each line 0 or
// 1 cell beyond the one before, and a row that only outer lines reach starts on the y arm.
template <bool YMajor, bool Reverse>
void PaintCornerChain(Byte* Mask, int W, int Lo, int Hi, const Corner& c, CornerEnds Inner,
                      CornerEnds Outer, Byte v) {
  I64 y, y1;
  if (!FrameRows(Lo, Hi, c.Oy, c.Sy, Outer.Y, y, y1)) return;
  const I64 xi = Inner.X, yi = Inner.Y, xo = Outer.X, yo = Outer.Y;
  // The run's ends as floors of quotients (see above); a line along the x arm (Y = 0) has one
  // row, and a y-major line along the y arm (X = 0) no minor advance.
  FloorWalk start, end;
  if (!YMajor) {
    if (!Reverse) {
      start = yi == 0 ? FloorWalk(0, 0, 1) : FloorWalk((yi - y) * xi, -xi, yi);
      end = yo == 0 ? FloorWalk(xo + 1, 0, 1) : FloorWalk((yo - y + 1) * xo, -xo, yo);
    } else {
      start = yi == 0 ? FloorWalk(xi + 1, 0, 1) : FloorWalk((y + 1) * xi, xi, yi);
      end = yo == 0 ? FloorWalk(0, 0, 1) : FloorWalk(y * xo, xo, yo);
    }
  } else {
    if (!Reverse) {
      start = xi == 0 ? FloorWalk(0, 0, 1) : FloorWalk((yi - y + 1) * xi - 1, -xi, yi);
      end = xo == 0 ? FloorWalk(0, 0, 1) : FloorWalk((yo - y + 1) * xo - 1, -xo, yo);
    } else {
      start = xi == 0 ? FloorWalk(0, 0, 1) : FloorWalk((y + 1) * xi - 1, xi, yi);
      end = xo == 0 ? FloorWalk(0, 0, 1) : FloorWalk((y + 1) * xo - 1, xo, yo);
    }
  }
  for (; y <= y1; ++y, start.Next(), end.Next()) {
    I64 a, b;  // the run a .. b along the x arm
    if (!YMajor && !Reverse) {
      a = start.Q;
      b = std::min(xo, end.Q - 1);
    } else if (!YMajor) {
      a = xi - std::min(xi, start.Q - 1);
      b = xo - end.Q;
    } else if (!Reverse) {
      a = start.Q;
      b = end.Q;
    } else {
      a = xi - start.Q;
      b = xo - end.Q;
    }
    if (y > yi) a = 0;
    PutRun(Mask + (c.Oy + c.Sy * y) * W, W, c.Ox, c.Sx, a, b, v);
  }
}

// Draws the lines First .. Last of each of the corners Corners (the same ends in each), all of
// value v, line i having the ends Ends(i): as chains where consecutive lines allow it, one by one
// elsewhere. Lines of one value may be drawn in any order, so the chains need not keep the order
// of their lines, and the chains are found once for all the corners.
template <class EndsOf>
void DrawCornerLines(Byte* Mask, int W, int H, std::initializer_list<Corner> Corners, int First,
                     int Last, EndsOf Ends, Byte v) {
  int lo, hi;
  WindowRows(H, lo, hi);
  if (lo >= hi) return;
  int i = First;
  while (i <= Last) {
    const CornerEnds start = Ends(i);
    const int kind = LineKind(start);
    if (kind == 0) {
      for (const Corner& c : Corners) DrawCornerLine(Mask, W, H, c, start, v);
      ++i;
      continue;
    }
    // Extend the chain while the ends move by 0 or 1, all in one direction.
    CornerEnds end = start;
    int dir = 0;
    int j = i + 1;
    for (; j <= Last; ++j) {
      const CornerEnds e = Ends(j);
      if (LineKind(e) != kind) break;
      const I64 dx = e.X - end.X, dy = e.Y - end.Y;
      if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || dx * dy < 0) break;
      const int d = dx + dy > 0 ? 1 : dx + dy < 0 ? -1 : 0;
      if (d != 0 && dir != 0 && d != dir) break;
      if (d != 0) dir = d;
      end = e;
    }
    const CornerEnds inner = dir >= 0 ? start : end, outer = dir >= 0 ? end : start;
    for (const Corner& c : Corners) {
      auto paint =
          kind == 2
              ? (c.Reverse ? &PaintCornerChain<true, true> : &PaintCornerChain<true, false>)
              : (c.Reverse ? &PaintCornerChain<false, true> : &PaintCornerChain<false, false>);
      paint(Mask, W, lo, hi, c, inner, outer, v);
    }
    i = j;
  }
}

// Calls Draw(First, Last, v) for each stretch of consecutive lines 0 .. n of one value, in order.
// Lines drawn later overwrite earlier ones, but within a stretch they all draw the same value.
// Value must not grow with the line: the soft-edged values fall with i (every step of them,
// products, differences, rounding and MulDiv, keeps the order), so a value's lines are one
// stretch and its end is found by doubling and halving steps instead of a value per line.
template <class ValueOf, class DrawStretch>
void ForEachValueStretch(int n, ValueOf Value, DrawStretch Draw) {
  for (int i = 0; i <= n;) {
    const Byte v = Value(i);
    int last = i;  // a line of value v; last + step is beyond the stretch or n
    int step = 1;
    while (step <= n - last && Value(last + step) == v) {
      last += step;
      step *= 2;
    }
    for (step /= 2; step >= 1; step /= 2)
      if (step <= n - last && Value(last + step) == v) last += step;
    Draw(i, last, v);
    i = last + 1;
  }
}

// ---- Fans of lines ----
//
// The Rotate shapes turn a line around a pivot: in the pivot's frame line i is walked from
// (0, 0) to (X_i, Y_i), and from one line to the next either X or Y moves by one cell. The same
// rounding argument as for corners holds: when Y grows by one (X kept), the new line is at every
// column 0 or 1 row steeper; when X grows by one (Y kept), 0 or 1 row flatter. So in every row an
// x-major chain of such lines is one run, from the start of the steepest line to the end of the
// flattest (or to the common end column X in the rows above the flattest line, which the line of
// that row's height ends on). Chains of y-major lines are the same turned about the diagonal: one
// cell a row per line, 0 or 1 cell apart.

// A fan: cell (x, y) of its frame is the mask cell (Ox + Sx * x, Oy + Sy * y); its lines are
// walked from (0, 0) to their far end.
struct Fan {
  I64 Ox, Oy;
  int Sx, Sy;
};

void DrawFanLine(Byte* Mask, int W, int H, const Fan& f, CornerEnds e, Byte v) {
  MaskLine(Mask, W, H, static_cast<int>(f.Ox), static_cast<int>(f.Oy),
           static_cast<int>(f.Ox + f.Sx * e.X), static_cast<int>(f.Oy + f.Sy * e.Y), v);
}

// Paints a chain of fan lines in the mask rows Lo .. Hi - 1, from the steepest Steep to the
// flattest Flat; y-major lines have one cell a row, and a chain of them is turned about the
// diagonal a chain of x-major lines.
template <bool YMajor>
void PaintFanChain(Byte* Mask, int W, int Lo, int Hi, const Fan& f, CornerEnds Steep,
                   CornerEnds Flat, Byte v) {
  I64 y, y1;
  if (!FrameRows(Lo, Hi, f.Oy, f.Sy, std::max(Steep.Y, Flat.Y), y, y1)) return;
  const I64 xs = Steep.X, ys = Steep.Y, xf = Flat.X, yf = Flat.Y;
  FloorWalk start, end;
  if (!YMajor) {
    start = ys == 0 ? FloorWalk(0, 0, 1) : FloorWalk(y * xs, xs, ys);
    end = yf == 0 ? FloorWalk(xf + 1, 0, 1) : FloorWalk((y + 1) * xf, xf, yf);
  } else {
    // The cell of row y: minor advance floor(((y + 1) * X - 1) / Y), none for X = 0.
    start = xs == 0 ? FloorWalk(0, 0, 1) : FloorWalk((y + 1) * xs - 1, xs, ys);
    end = xf == 0 ? FloorWalk(0, 0, 1) : FloorWalk((y + 1) * xf - 1, xf, yf);
  }
  for (; y <= y1; ++y, start.Next(), end.Next()) {
    const I64 a = start.Q;  // the run a .. b along the frame's x axis
    I64 b = YMajor ? end.Q : std::min(xf, end.Q - 1);
    if (y > yf) b = xs;
    PutRun(Mask + (f.Oy + f.Sy * y) * W, W, f.Ox, f.Sx, a, b, v);
  }
}

// Draws the lines First .. Last of a fan, all of value v, line i ending at Ends(i): as chains
// where consecutive lines allow it (one of X and Y moving by 0 or 1, always the same one in the
// same direction), one by one elsewhere.
template <class EndsOf>
void DrawFanLines(Byte* Mask, int W, int H, const Fan& f, int First, int Last, EndsOf Ends,
                  Byte v) {
  int lo, hi;
  WindowRows(H, lo, hi);
  if (lo >= hi) return;
  int i = First;
  while (i <= Last) {
    const CornerEnds start = Ends(i);
    const int kind = LineKind(start);
    if (kind == 0) {
      DrawFanLine(Mask, W, H, f, start, v);
      ++i;
      continue;
    }
    CornerEnds end = start;
    I64 stepX = 0, stepY = 0;  // the chain's step, once it moved
    int j = i + 1;
    for (; j <= Last; ++j) {
      const CornerEnds e = Ends(j);
      if (LineKind(e) != kind) break;
      const I64 dx = e.X - end.X, dy = e.Y - end.Y;
      if (dx != 0 && dy != 0) break;
      if (dx < -1 || dx > 1 || dy < -1 || dy > 1) break;
      if (dx != 0 || dy != 0) {
        if ((stepX != 0 || stepY != 0) && (dx != stepX || dy != stepY)) break;
        stepX = dx;
        stepY = dy;
      }
      end = e;
    }
    // Steeper: larger Y at one X, or smaller X at one Y.
    const bool endSteeper = stepY > 0 || stepX < 0;
    auto paint = kind == 2 ? &PaintFanChain<true> : &PaintFanChain<false>;
    paint(Mask, W, lo, hi, f, endSteeper ? end : start, endSteeper ? start : end, v);
    i = j;
  }
}

// ---- Shapes shared by the hard-edged (255) and fading (V) members ----

// Lines L(0, min(s, 2d), min(s, 2c), 0) for s = 0 .. 2 max(c, d).
void DiagonalShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int c = MulDiv(W - 1, p, 100);
  const int d = MulDiv(H - 1, p, 100);
  const int last = 2 * std::max(c, d);
  const Corner corner{0, 0, 1, 1, false};
  DrawCornerLines(
      Mask, W, H, {corner}, 0, last,
      [&](int s) {
        return CornerEnds{std::min(s, 2 * c), std::min(s, 2 * d)};
      },
      v);
}

// Lines L(0, H-1-sh, sw, H-1) and L(W-1-sw, 0, W-1, sh) for s = 0 .. max(cw, ch): two corner
// families of one value with the same ends.
void DiagonalInShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int cw = R(p / 100.0 * (W - 1));
  const int ch = R(p / 100.0 * (H - 1));
  const int last = std::max(cw, ch);
  auto ends = [&](int s) { return CornerEnds{std::min(s, cw), std::min(s, ch)}; };
  DrawCornerLines(Mask, W, H, {Corner{0, H - 1, 1, -1, false}, Corner{W - 1, 0, -1, 1, true}}, 0,
                  last, ends, v);
}

// When ch < cw, lines L(0, sh, W-1-s, H-1) and L(s, 0, W, H-sh) for s = 0 .. cw; otherwise
// L(sw, 0, W-1, H-1-s) and L(0, s, W-1-sw, H-1) for s = 0 .. ch. Two corner families of one value
// each, their lines moving toward the corners.
void DiagonalOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int cw = R(p / 100.0 * (W - 1));
  const int ch = R(p / 100.0 * (H - 1));
  if (ch < cw) {
    DrawCornerLines(
        Mask, W, H, {Corner{0, H - 1, 1, -1, false}}, 0, cw,
        [&](int s) {
          return CornerEnds{W - 1 - s, H - 1 - std::min(s, ch)};
        },
        v);
    DrawCornerLines(
        Mask, W, H, {Corner{W, 0, -1, 1, true}}, 0, cw,
        [&](int s) {
          return CornerEnds{W - s, H - std::min(s, ch)};
        },
        v);
  } else {
    DrawCornerLines(
        Mask, W, H, {Corner{W - 1, 0, -1, 1, true}, Corner{0, H - 1, 1, -1, false}}, 0, ch,
        [&](int s) {
          return CornerEnds{W - 1 - std::min(s, cw), H - 1 - s};
        },
        v);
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

// The cross: vertical lines from d above the centre to d below, c / 4 either side of it, and
// horizontal ones from c left to c right, d / 4 either side. Lines of one value side by side,
// they fill two boxes, which are drawn as such.
void CrossOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int c = MulDiv(p, 2 * W, 100);
  const int d = MulDiv(p, 2 * H, 100);
  FillBox(Mask, W, H, g.cx - c / 4, g.cy - d, g.cx + c / 4, g.cy + d, v);
  FillBox(Mask, W, H, g.cx - c, g.cy - d / 4, g.cx + c, g.cy + d / 4, v);
}

// The outlines of rectangles i = 0 .. m about the centre, half sides R(kx i) and R(ky i): both
// grow by 0 or 1 a step (kx, ky <= 1) from 0, so every cell of the last rectangle lies on an
// outline (the one whose half width, or else half height, is the cell's distance from the
// centre), and all have one value: the last rectangle filled.
void RectOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int m = MulDiv(p, g.Long, 100) / 2;
  const int hx = R(g.kx * m), hy = R(g.ky * m);
  FillBox(Mask, W, H, g.cx - hx, g.cy - hy, g.cx + hx, g.cy + hy, v);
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

// The outlines Diamond(R(kx i), R(ky i)) for i = First .. Last, all of value v: the four edges
// are four corner families around the centre with the same ends.
void DiamondOutlines(Byte* Mask, int W, int H, const Geometry& g, int First, int Last, Byte v) {
  auto ends = [&](int i) { return CornerEnds{g.Step(g.kx, i), g.Step(g.ky, i)}; };
  const int cx = g.cx, cy = g.cy;
  DrawCornerLines(Mask, W, H,
                  {Corner{cx, cy, -1, 1, false}, Corner{cx, cy, -1, -1, true},
                   Corner{cx, cy, 1, -1, false}, Corner{cx, cy, 1, 1, true}},
                  First, Last, ends, v);
}

void DiamondOutShape(Byte* Mask, int W, int H, int p, Byte v) {
  const Geometry g(W, H);
  const int n = MulDiv(p, g.Long, 100);
  DiamondOutlines(Mask, W, H, g, 0, n, v);
}

// A line turning around the bottom-left corner: up the right edge, then along the top edge.
// Lines L(0, H-1, W-1, H-i) for i < H, then L(0, H-1, W+i-b, 0) up to i = b: a fan around the
// bottom-left corner, of one value.
void RotateShape(Byte* Mask, int W, int H, int p, Byte v) {
  const int b = MulDiv(W + H, p, 100);
  const Fan fan{0, H - 1, 1, -1};
  DrawFanLines(
      Mask, W, H, fan, 0, std::min(b, H - 1),
      [&](int i) {
        return CornerEnds{W - 1, i - 1};
      },
      v);
  DrawFanLines(
      Mask, W, H, fan, H, b,
      [&](int i) {
        return CornerEnds{W + i - b, H - 1};
      },
      v);
}

// ---- Soft-edged members that others are built on ----

// Lines i = 0 .. min(2b, max(W, H) - 1), two per i of one value: when Outward L(0, H-1-a, W-g, 0)
// and L(g, H-1, W-1, a), else L(0, H-1-a, g, H-1) and L(W-g, 0, W-1, a), with a and g the rounded
// sums of the steps. Two corner families; the stretches of one value are drawn family by family.
void SmoothDiagonalBand(Byte* Mask, int W, int H, int p, bool Outward) {
  const Geometry g(W, H);
  const int b = MulDiv(R(g.Diag), p, 100);
  const double s = b == 0 ? 2.0 * p : 2.0 * p / b;
  const double stepX = W < H ? static_cast<double>(W) / H : 1.0;
  const double stepY = W < H ? 1.0 : static_cast<double>(H) / W;
  const int lines = std::min(2 * b, std::max(W, H) - 1);
  // The sums are kept as the loop of the definition adds them up, step by step.
  thread_local std::vector<CornerEnds> sums;
  sums.resize(static_cast<std::size_t>(lines + 1));
  double ax = 0.0, ay = 0.0;
  for (int i = 0; i <= lines; ++i) {
    sums[static_cast<std::size_t>(i)] = CornerEnds{R(ax), R(ay)};
    ax += stepX;
    ay += stepY;
  }
  auto value = [&](int i) {
    int v = MulDiv(R(2.0 * p - s * i / 2), 255, 100);
    if (v < 0) v = 0;
    if (p == 100 || v > 255) v = 255;
    return static_cast<Byte>(v);
  };
  auto sum = [&](int i) { return sums[static_cast<std::size_t>(i)]; };
  ForEachValueStretch(lines, value, [&](int First, int Last, Byte v) {
    if (Outward) {
      DrawCornerLines(
          Mask, W, H, {Corner{0, 0, 1, 1, false}}, First, Last,
          [&](int i) {
            return CornerEnds{W - sum(i).X, H - 1 - sum(i).Y};
          },
          v);
      DrawCornerLines(
          Mask, W, H, {Corner{W - 1, H - 1, -1, -1, true}}, First, Last,
          [&](int i) {
            return CornerEnds{W - 1 - sum(i).X, H - 1 - sum(i).Y};
          },
          v);
    } else {
      DrawCornerLines(Mask, W, H, {Corner{0, H - 1, 1, -1, false}}, First, Last, sum, v);
      DrawCornerLines(
          Mask, W, H, {Corner{W - 1, 0, -1, 1, true}}, First, Last,
          [&](int i) {
            return CornerEnds{sum(i).X - 1, sum(i).Y};
          },
          v);
    }
  });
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

// Picks k distinct cells of n with the shared generator and marks them in the thread's record:
// draws Random(n) until it finds an unmarked cell, k times, from the generator's present
// state, and leaves the generator after the last of those draws. The full period of the
// generator guarantees that every free cell is reached (k <= n). The draws are made a batch at
// a time by RandomDraws and marked in draw order; while a batch cannot complete the choice,
// its cells are marked without a test per draw. A marked cell is marked again instead of being
// skipped by a branch that the processor could not predict.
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
  std::uint64_t* words = chosen.Words.data();
  constexpr int kBatch = 512;
  std::uint32_t states[kBatch], cells[kBatch];
  auto Mark = [words](std::uint32_t c) {
    std::uint64_t& word = words[c >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
    const std::uint64_t old = word;
    word = old | bit;
    return (old & bit) == 0;
  };
  for (std::uint32_t state = chosen.State;; state = states[kBatch - 1]) {
    RandomDraws(state, n, kBatch, states, cells);
    if (more > kBatch) {
      long long added = 0;
      for (int i = 0; i < kBatch; ++i) added += Mark(cells[i]);
      more -= added;
      continue;
    }
    for (int i = 0; i < kBatch; ++i) {
      more -= Mark(cells[i]);
      if (more == 0) {
        chosen.Count = k;
        chosen.State = states[i];
        RandSeed = states[i];
        return chosen;
      }
    }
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
// Wide holds the products of a step or row count with the minor extent: 64 bits while the
// line is shorter than 2^31 cells, 128 bits for longer ones.
template <class Wide>
void LineInRows(Byte* Mask, int W, int H, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2, Byte v) {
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
  const std::int64_t dx = std::llabs(std::int64_t{x2} - x1), dy = std::llabs(std::int64_t{y2} - y1);
  __extension__ using I128 = __int128;
  auto draw =
      std::max(dx, dy) < (std::int64_t{1} << 31) ? &LineInRows<std::int64_t> : &LineInRows<I128>;
  draw(Mask + static_cast<std::size_t>(lo) * W, W, hi - lo, x1, std::int64_t{y1} - lo, x2,
       std::int64_t{y2} - lo, v);
}

// ---- Soft-edged ("Smooth") members ----

void SmoothDiagonal(Byte* Mask, int W, int H, Byte Percent) {
  const int p = ClampPercent(Percent);
  if (p == 0 || BadMask(Mask, W, H)) return;
  const Geometry g(W, H);
  const int n = MulDiv(p, R(g.Diag * 2.5), 100);
  // Lines L(0, R(ky i), R(kx i), 0) of one corner family, drawn by stretches of one value.
  ForEachValueStretch(
      n, [&](int i) { return Ramp(p, i, n); },
      [&](int First, int Last, Byte v) {
        DrawCornerLines(
            Mask, W, H, {Corner{0, 0, 1, 1, false}}, First, Last,
            [&](int i) {
              return CornerEnds{g.Step(g.kx, i), g.Step(g.ky, i)};
            },
            v);
      });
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
  ForEachValueStretch(
      n, [&](int i) { return Ramp(p, i, n); },
      [&](int First, int Last, Byte v) { DiamondOutlines(Mask, W, H, g, First, Last, v); });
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
  // Lines L(0, H-1, W-1, H-i) for i < H, then L(0, H-1, W+H-i, 0): a fan around the bottom-left
  // corner, drawn by stretches of one value.
  const Fan fan{0, H - 1, 1, -1};
  ForEachValueStretch(
      a, [&](int i) { return Ramp(p, i, a); },
      [&](int First, int Last, Byte v) {
        DrawFanLines(
            Mask, W, H, fan, First, std::min(Last, H - 1),
            [&](int i) {
              return CornerEnds{W - 1, i - 1};
            },
            v);
        DrawFanLines(
            Mask, W, H, fan, std::max(First, H), Last,
            [&](int i) {
              return CornerEnds{W + H - i, H - 1};
            },
            v);
      });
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
  if (H <= 32767) {
    // A column is written from the top, one row a step once its delay has passed, down to its
    // bottom; every later pass rewrites rows that the first one set. So column j ends with its
    // rows 0 .. start[j] + steps - 1 (at most H - 1) set, and the mask is filled row by row.
    std::vector<int> last(static_cast<std::size_t>(W));
    int deepest = -1;
    for (int j = 0; j < W; ++j) {
      last[j] = std::min(H - 1, start[j] + steps - 1);
      deepest = std::max(deepest, last[j]);
    }
    for (int y = 0; y <= deepest; ++y) {
      Byte* row = Mask + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
      for (int j = 0; j < W; ++j) row[j] = y <= last[j] ? 255 : row[j];
    }
    return;
  }
  // Masks taller than the 16-bit counters hold: the walk step by step.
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
