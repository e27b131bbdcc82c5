#include "engine/lx_mask_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/lx_random.h"
#include "platform/core/types.h"
#include "tests/support/circle_walk.h"

namespace lx {
namespace {

using testing_support::WalkCircle;

using Mask = std::vector<std::uint8_t>;

TlxMaskProc Proc(const char* Name) {
  TlxMaskProc p = FindMaskEffect(Name);
  EXPECT_NE(p, nullptr) << "no mask effect named \"" << Name << "\"";
  return p;
}

Mask Draw(TlxMaskProc P, int W, int H, int Percent) {
  Mask m(static_cast<std::size_t>(W) * H, 0);
  if (P) P(m.data(), W, H, static_cast<std::uint8_t>(Percent));
  return m;
}

Mask Draw(const char* Name, int W, int H, int Percent) { return Draw(Proc(Name), W, H, Percent); }

// Builds a mask from rows of values, for comparing with small hand-computed patterns.
Mask Rows(std::initializer_list<std::initializer_list<int>> rows) {
  Mask m;
  for (const auto& r : rows)
    for (int v : r) m.push_back(static_cast<std::uint8_t>(v));
  return m;
}

int Count(const Mask& m, int value) {
  int n = 0;
  for (std::uint8_t b : m) n += b == value;
  return n;
}

struct Size {
  int W;
  int H;
};

// ---- Registry ----

TEST(MaskEffectsRegistry, HoldsTheFiftyFourEffectsInRegistrationOrder) {
  // clang-format off
  const char* const expected[kMaskEffectCount] = {
      "SmoothDiagonal", "SmoothDiagonalIn", "SmoothDiagonalOut", "SmoothDown", "SmoothIn",
      "SmoothOut", "SmoothCrossOut", "SmoothCrossIn", "SmoothRectIn", "SmoothRectOut",
      "SlideDiagonal", "SlideDiagonalIn", "SlideDiagonalOut", "SlideDown", "SlideIn", "SlideOut",
      "SlideCrossOut", "SlideCrossIn", "SlideRectOut", "SlideRectIn",
      "Fade", "FadeDiagonal", "FadeDiagonalIn", "FadeDiagonalOut", "FadeDown", "FadeIn", "FadeOut",
      "FadeCrossOut", "FadeCrossIn", "FadeRectOut", "FadeRectIn",
      "Pixel", "Pixel fade", "Pixel line",
      "CircleSlideOut", "CircleFadeOut", "CircleSmoothOut", "CircleSlideIn", "CircleFadeIn",
      "CircleSmoothIn", "CircleSlide", "CircleFade", "CircleSmooth",
      "DiamondSlideIn", "DiamondFadeIn", "DiamondSmoothIn", "DiamondSlideOut", "DiamondFadeOut",
      "DiamondSmoothOut",
      "RotateSlide", "RotateFade", "RotateSmooth",
      "Stream", "Plasma"};
  // clang-format on
  std::set<TlxMaskProc> procs;
  for (int i = 0; i < kMaskEffectCount; ++i) {
    EXPECT_STREQ(kMaskEffects[i].Name, expected[i]) << "entry " << i;
    EXPECT_NE(kMaskEffects[i].Proc, nullptr) << expected[i];
    procs.insert(kMaskEffects[i].Proc);
  }
  // The engine refuses a second registration of the same procedure.
  EXPECT_EQ(procs.size(), static_cast<std::size_t>(kMaskEffectCount));
}

TEST(MaskEffectsRegistry, FindsByExactBareName) {
  EXPECT_EQ(FindMaskEffect("Pixel fade"), &PixelFade);
  EXPECT_EQ(FindMaskEffect("Pixel line"), &PixelLine);
  EXPECT_EQ(FindMaskEffect("Fade"), &Fade);
  EXPECT_EQ(FindMaskEffect("Plasma"), &Plasma);
  for (const char* missing : {"PixelFade", "pixel fade", "fade", "[ FADE ] - Fade", "", "Slide"})
    EXPECT_EQ(FindMaskEffect(missing), nullptr) << '"' << missing << '"';
  EXPECT_EQ(FindMaskEffect(nullptr), nullptr);
}

// ---- Properties that every member has ----

TEST(MaskEffectsAll, FinishedTransitionShowsAllOfTheDestination) {
  const Size sizes[] = {{1, 1},   {2, 2},   {3, 5},   {7, 2},   {10, 10}, {37, 23},
                        {23, 37}, {64, 48}, {400, 3}, {3, 400}, {101, 1}, {1, 101}};
  for (const TlxMaskEffect& e : kMaskEffects)
    for (Size s : sizes) {
      const Mask m = Draw(e.Proc, s.W, s.H, 100);
      EXPECT_EQ(Count(m, 255), s.W * s.H) << e.Name << " at " << s.W << "x" << s.H;
    }
}

TEST(MaskEffectsAll, UntouchedAtZeroPercentExceptFourThatSeedTheirShape) {
  const std::set<std::string> seeding = {"CircleSlideOut", "CircleSlideIn", "CircleSlide",
                                         "Stream"};
  const Size sizes[] = {{1, 1}, {2, 7}, {10, 10}, {37, 23}, {400, 3}};
  for (const TlxMaskEffect& e : kMaskEffects) {
    if (seeding.count(e.Name)) continue;
    for (Size s : sizes)
      EXPECT_EQ(Count(Draw(e.Proc, s.W, s.H, 0), 0), s.W * s.H)
          << e.Name << " at " << s.W << "x" << s.H;
  }
}

TEST(MaskEffectsAll, NeverWriteOutsideTheMask) {
  constexpr int kGuard = 64;
  constexpr std::uint8_t kPoison = 0xA5;
  const Size sizes[] = {{1, 1}, {2, 7}, {7, 2}, {37, 23}};
  for (const TlxMaskEffect& e : kMaskEffects)
    for (Size s : sizes)
      for (int p : {0, 1, 13, 50, 87, 99, 100}) {
        const int n = s.W * s.H;
        std::vector<std::uint8_t> buf(static_cast<std::size_t>(n + 2 * kGuard), kPoison);
        std::memset(buf.data() + kGuard, 0, static_cast<std::size_t>(n));
        e.Proc(buf.data() + kGuard, s.W, s.H, static_cast<std::uint8_t>(p));
        bool intact = true;
        for (int i = 0; i < kGuard; ++i)
          intact = intact && buf[i] == kPoison && buf[kGuard + n + i] == kPoison;
        EXPECT_TRUE(intact) << e.Name << " at " << s.W << "x" << s.H << ", " << p << "%";
      }
}

// A mask drawn band by band (each band under its own row window, poison outside it) is the
// mask of one call over the whole; the dissolves that follow the shared generator say that
// they cannot be drawn so.
TEST(MaskEffectsAll, DrawingInRowWindowsGivesTheWholeMask) {
  const Size sizes[] = {{1, 1}, {2, 7}, {7, 2}, {37, 23}, {23, 37}, {130, 9}, {9, 130}};
  const std::set<std::string> whole = {"Pixel", "Pixel fade", "Pixel line", "Stream"};
  for (const TlxMaskEffect& e : kMaskEffects) {
    EXPECT_EQ(MaskEffectDrawsInBands(e.Proc), whole.count(e.Name) == 0) << e.Name;
    if (!MaskEffectDrawsInBands(e.Proc)) continue;
    for (Size s : sizes)
      for (int p : {0, 1, 29, 50, 77, 100})
        for (int bands : {2, 3, 5}) {
          const Mask want = Draw(e.Proc, s.W, s.H, p);
          Mask got(want.size(), 0);
          for (int b = 0; b < bands; ++b) {
            const int y0 = s.H * b / bands, y1 = s.H * (b + 1) / bands;
            Mask band(want.size(), 0xA5);
            std::fill(band.begin() + y0 * s.W, band.begin() + y1 * s.W, 0);
            {
              TlxMaskRowWindow window(y0, y1);
              e.Proc(band.data(), s.W, s.H, static_cast<std::uint8_t>(p));
            }
            for (int i = 0; i < s.W * s.H; ++i) {
              if (i >= y0 * s.W && i < y1 * s.W)
                got[i] = band[i];
              else
                ASSERT_EQ(band[i], 0xA5) << e.Name << " wrote outside rows " << y0 << ".." << y1;
            }
          }
          ASSERT_EQ(got, want) << e.Name << " at " << s.W << "x" << s.H << ", " << p << "% in "
                               << bands << " bands";
        }
  }
  // Outside a window the whole mask is drawn again.
  EXPECT_EQ(Count(Draw("Fade", 4, 4, 100), 255), 16);
}

// The fading members draw their whole shape with one value that follows the percent; at 40 % it
// is 102. The hard-edged members draw with 255. At 40 % each shape covers part of the mask.
TEST(MaskEffectsAll, SingleValueMembersDrawTheirShapeWithThatValue) {
  struct Case {
    const char* Name;
    int Value;
  };
  const Case cases[] = {
      {"FadeDiagonal", 102},    {"FadeDiagonalIn", 102},   {"FadeDiagonalOut", 102},
      {"FadeDown", 102},        {"FadeIn", 102},           {"FadeOut", 102},
      {"FadeCrossOut", 102},    {"FadeCrossIn", 102},      {"FadeRectOut", 102},
      {"FadeRectIn", 102},      {"CircleFadeOut", 102},    {"CircleFadeIn", 102},
      {"CircleFade", 102},      {"DiamondFadeOut", 102},   {"DiamondFadeIn", 102},
      {"RotateFade", 102},      {"Pixel fade", 102},       {"SlideDiagonal", 255},
      {"SlideDiagonalIn", 255}, {"SlideDiagonalOut", 255}, {"SlideDown", 255},
      {"SlideIn", 255},         {"SlideOut", 255},         {"SlideCrossOut", 255},
      {"SlideCrossIn", 255},    {"SlideRectOut", 255},     {"SlideRectIn", 255},
      {"CircleSlideOut", 255},  {"CircleSlideIn", 255},    {"CircleSlide", 255},
      {"DiamondSlideOut", 255}, {"DiamondSlideIn", 255},   {"RotateSlide", 255},
      {"Pixel", 255},           {"Stream", 255},
  };
  const int W = 37, H = 23;
  for (const Case& c : cases) {
    const Mask m = Draw(c.Name, W, H, 40);
    const int drawn = Count(m, c.Value), empty = Count(m, 0);
    EXPECT_EQ(drawn + empty, W * H) << c.Name << " wrote a value other than 0 and " << c.Value;
    EXPECT_GT(drawn, 0) << c.Name;
    EXPECT_GT(empty, 0) << c.Name;
  }
}

// ---- Fade ----

TEST(MaskEffectsFade, FillsEvenlyWithThePercentRoundedToEven) {
  struct Case {
    int Percent;
    int Value;
  };
  // 50 % is 127.5 and 10 % is 25.5: both ties go to the even neighbour.
  for (Case c : {Case{50, 128}, Case{10, 26}, Case{40, 102}, Case{100, 255}}) {
    const Mask m = Draw("Fade", 3, 2, c.Percent);
    EXPECT_EQ(Count(m, c.Value), 6) << c.Percent << "%";
  }
}

// ---- Straight shapes ----

TEST(MaskEffectsSlide, SlideDownAtHalfFillsRowsZeroToFive) {
  const Mask m = Draw("SlideDown", 10, 10, 50);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(m[y * 10 + x], y <= 5 ? 255 : 0) << "cell " << x << "," << y;
}

// ---- Soft-edged members, computed by hand ----

TEST(MaskEffectsSmooth, HandComputedPatterns) {
  struct Case {
    const char* Name;
    int W, H, Percent;
    Mask Expected;
  };
  const Case cases[] = {
      // 3 rows: 1.5 x 3 = 4.5 rounds to 4, so 50 % draws lines 0 to 2; the middle line's 127.5
      // rounds up.
      {"SmoothDown", 2, 3, 50, Rows({{255, 255}, {128, 128}, {0, 0}})},
      {"SmoothDown", 3, 4, 50, Rows({{255, 255, 255}, {171, 171, 171}, {84, 84, 84}, {0, 0, 0}})},
      {"SmoothDiagonal", 3, 3, 20, Rows({{102, 51, 0}, {51, 0, 0}, {0, 0, 0}})},
      // A single cell and a zero line count: the one line carries 2p = 20, scaled to 51.
      {"RotateSmooth", 1, 1, 10, Rows({{51}})},
      {"CircleSmooth", 1, 1, 10, Rows({{51}})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Draw(c.Name, c.W, c.H, c.Percent), c.Expected)
        << c.Name << " at " << c.Percent << "%";
}

// ---- Circles, computed by hand ----

TEST(MaskEffectsCircle, HandComputedPatterns) {
  struct Case {
    const char* Name;
    int Percent;
    Mask Expected;
  };
  const int _ = 0, X = 255, F = 77;  // 30 % of 255 is 76.5, which rounds away from zero
  // clang-format off
  const Case cases[] = {
      // Radius 0 at 0 %: the centre and its left and right neighbours.
      {"CircleSlideOut", 0,
       Rows({{_, _, _, _, _},
             {_, _, _, _, _},
             {_, X, X, X, _},
             {_, _, _, _, _},
             {_, _, _, _, _}})},
      // Radii 0 and 1.
      {"CircleSlideOut", 30,
       Rows({{_, _, _, _, _},
             {_, X, X, X, _},
             {X, X, X, X, X},
             {_, X, X, X, _},
             {_, _, _, _, _}})},
      {"CircleFadeOut", 30,
       Rows({{_, _, _, _, _},
             {_, F, F, F, _},
             {F, F, F, F, F},
             {_, F, F, F, _},
             {_, _, _, _, _}})},
      // 50 % of the rounded diagonal 7 is 3.5, rounded up to 4: radii 0 to 2 cover everything.
      {"CircleSlideOut", 50,
       Rows({{X, X, X, X, X},
             {X, X, X, X, X},
             {X, X, X, X, X},
             {X, X, X, X, X},
             {X, X, X, X, X}})},
      // The corner variant seeds the bottom-left corner at 0 %.
      {"CircleSlide", 0,
       Rows({{_, _, _, _, _},
             {_, _, _, _, _},
             {_, _, _, _, _},
             {_, _, _, _, _},
             {X, X, _, _, _}})},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(Draw(c.Name, 5, 5, c.Percent), c.Expected) << c.Name << " at " << c.Percent << "%";
}

// ---- Primitives ----

TEST(MaskPrimitives, LineSetsExactlyTheCellsOfItsPath) {
  struct Cell {
    int x, y;
  };
  struct Case {
    int W, H, x1, y1, x2, y2;
    std::vector<Cell> Cells;
  };
  // clang-format off
  const Case cases[] = {
      // Clipped at both ends.
      {10, 5, -5, 2, 20, 2,
       {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}}},
      // A steep line steps its minor axis late, so the two directions take different cells.
      {3, 5, 0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {3, 5, 2, 4, 0, 0, {{2, 4}, {2, 3}, {1, 2}, {1, 1}, {0, 0}}},
      {4, 4, 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {4, 4, 1, 1, 1, 1, {{1, 1}}},
      {4, 4, -3, -1, -1, 5, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Mask expected(static_cast<std::size_t>(c.W) * c.H, 0);
    for (Cell cell : c.Cells) expected[cell.y * c.W + cell.x] = 9;
    Mask m(expected.size(), 0);
    MaskLine(m.data(), c.W, c.H, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(m, expected) << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST(MaskPrimitives, CircleOutlinesAreTwoCellsWide) {
  const int _ = 0, X = 7;
  Mask m(25, 0);
  MaskCircle(m.data(), 5, 5, 2, 2, 0, 7);
  // clang-format off
  EXPECT_EQ(m, Rows({{_, _, _, _, _},
                     {_, _, _, _, _},
                     {_, X, X, X, _},
                     {_, _, _, _, _},
                     {_, _, _, _, _}}));
  m.assign(25, 0);
  MaskCircle(m.data(), 5, 5, 2, 2, 2, 7);
  EXPECT_EQ(m, Rows({{X, X, X, X, X},
                     {X, _, _, _, X},
                     {X, _, _, _, X},
                     {X, _, _, _, X},
                     {X, X, X, X, X}}));
  // clang-format on
}

// The walks as they are defined, one step at a time over every cell of the line or circle.
void WalkLine(Mask& m, int W, int H, long long x1, long long y1, long long x2, long long y2,
              std::uint8_t v) {
  auto plot = [&](long long x, long long y) {
    if (x >= 0 && x < W && y >= 0 && y < H) m[static_cast<std::size_t>(y * W + x)] = v;
  };
  const long long dx = x2 - x1, dy = y2 - y1, ax = std::llabs(dx), ay = std::llabs(dy);
  const long long M = std::max(ax, ay);
  long long x = x1, y = y1, ex = 0, ey = 0;
  plot(x, y);
  for (long long k = 0; k <= M; ++k) {
    ex += ax;
    ey += ay;
    bool moved = false;
    if (ex > M) {
      ex -= M;
      x += dx > 0 ? 1 : -1;
      moved = true;
    }
    if (ey > M) {
      ey -= M;
      y += dy > 0 ? 1 : -1;
      moved = true;
    }
    if (moved) plot(x, y);
  }
}

// Lines and circles are drawn clipped to the mask (their cost follows what they cover), with
// exactly the cells of the step-by-step walks: thin, square and tall masks, every direction,
// ends far outside.
TEST(MaskPrimitives, ClippedDrawingSetsTheCellsOfTheWalk) {
  std::uint32_t state = 12345;
  auto rnd = [&](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  const int sizes[][2] = {{1, 1}, {7, 1}, {1, 9}, {300, 2}, {2, 300}, {17, 13}, {40, 40}};
  for (const auto& size : sizes) {
    const int W = size[0], H = size[1];
    const int reach = 3 * std::max(W, H) + 5;
    for (int i = 0; i < 400; ++i) {
      const int x1 = rnd(-reach, reach), y1 = rnd(-reach, reach);
      const int x2 = rnd(-reach, reach), y2 = i % 5 == 0 ? y1 : rnd(-reach, reach);
      Mask want(static_cast<std::size_t>(W) * H, 0), got = want;
      WalkLine(want, W, H, x1, y1, x2, y2, 5);
      MaskLine(got.data(), W, H, x1, y1, x2, y2, 5);
      ASSERT_EQ(got, want) << W << "x" << H << " line (" << x1 << "," << y1 << ")-(" << x2 << ","
                           << y2 << ")";
      const int ox = rnd(-reach, reach), oy = rnd(-reach, reach), r = rnd(0, 2 * reach);
      want.assign(want.size(), 0);
      got.assign(got.size(), 0);
      WalkCircle(want, W, H, ox, oy, r, 6);
      MaskCircle(got.data(), W, H, ox, oy, r, 6);
      ASSERT_EQ(got, want) << W << "x" << H << " circle (" << ox << "," << oy << ") r " << r;
    }
  }
  // Ends at the far limits of int: nothing overflows, the cells inside are the walk's.
  Mask m(50, 0), want(50, 0);
  MaskLine(m.data(), 10, 5, INT_MIN, 2, INT_MAX, 2, 3);
  for (int x = 0; x < 10; ++x) want[20 + x] = 3;
  EXPECT_EQ(m, want);
  m.assign(50, 0);
  MaskLine(m.data(), 10, 5, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3);
  want.assign(50, 0);
  for (int k = 0; k < 5; ++k) want[k * 10 + k] = 3;  // the diagonal through the origin
  EXPECT_EQ(m, want);
}

// ---- Line-drawn shapes against plain references ----
//
// The line-drawn members draw whole families of lines at once; these references draw the same
// lines one by one with the plain walk, so the two must agree cell for cell.

// The walk in its plainest form: step j = 0 .. M along the major axis, the minor axis advanced
// floor(((j + 1) * minor - 1) / M) cells (none for a line along an axis); cells outside skipped.
void PlainLine(Mask& m, int W, int H, long long x1, long long y1, long long x2, long long y2,
               std::uint8_t v) {
  const long long dx = x2 - x1, dy = y2 - y1, ax = std::llabs(dx), ay = std::llabs(dy);
  const long long M = std::max(ax, ay);
  const bool xMajor = ax >= ay;
  const long long a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
  const long long sa = (xMajor ? dx : dy) > 0 ? 1 : -1, sb = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const long long minor = xMajor ? ay : ax;
  for (long long j = 0; j <= M; ++j) {
    const long long a = a0 + sa * j, b = b0 + sb * (minor == 0 ? 0 : ((j + 1) * minor - 1) / M);
    const long long x = xMajor ? a : b, y = xMajor ? b : a;
    if (x >= 0 && x < W && y >= 0 && y < H) m[static_cast<std::size_t>(y * W + x)] = v;
  }
}

int RefRound(double v) { return RoundEven(v); }

std::uint8_t RefRamp(int p, int i, int n) {
  const double s = n == 0 ? 2.0 * p : 2.0 * p / n;
  const int g = MulDiv(RefRound(2.0 * p - i * s), 255, 100);
  if (p == 100 || g > 255) return 255;
  return static_cast<std::uint8_t>(g < 0 ? 0 : g);
}

// The members as their lines are defined, drawn line by line in order with PlainLine.
Mask RefLineShape(const std::string& Name, int W, int H, int p) {
  Mask m(static_cast<std::size_t>(W) * H, 0);
  if (p == 0) return m;
  auto L = [&](long long x1, long long y1, long long x2, long long y2, std::uint8_t v) {
    PlainLine(m, W, H, x1, y1, x2, y2, v);
  };
  const double diag = std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H);
  const int longer = H < W ? W : H;
  const double kx = H < W ? 1.0 : static_cast<double>(W) / H;
  const double ky = H < W ? static_cast<double>(H) / W : 1.0;
  const int cx = W / 2, cy = H / 2;
  const std::uint8_t fade = static_cast<std::uint8_t>(MulDiv(p, 255, 100));
  const bool slide =
      Name.rfind("Slide", 0) == 0 || Name.rfind("DiamondSlide", 0) == 0 || Name == "RotateSlide";
  const std::uint8_t v = slide ? 255 : fade;
  auto diamond = [&](int hx, int hy, std::uint8_t value) {
    L(cx, cy + hy, cx - hx, cy, value);
    L(cx - hx, cy, cx, cy - hy, value);
    L(cx, cy - hy, cx + hx, cy, value);
    L(cx + hx, cy, cx, cy + hy, value);
  };
  auto band = [&](bool outward) {
    const int b = MulDiv(RefRound(diag), p, 100);
    const double s = b == 0 ? 2.0 * p : 2.0 * p / b;
    double ax = 0, ay = 0;
    for (int i = 0; i <= 2 * b; ++i) {
      int value = MulDiv(RefRound(2.0 * p - s * i / 2), 255, 100);
      if (value < 0) value = 0;
      if (p == 100 || value > 255) value = 255;
      if (i < std::max(W, H)) {
        const int a = RefRound(ay), g = RefRound(ax);
        const auto bv = static_cast<std::uint8_t>(value);
        if (outward) {
          L(0, H - 1 - a, W - g, 0, bv);
          L(g, H - 1, W - 1, a, bv);
        } else {
          L(0, H - 1 - a, g, H - 1, bv);
          L(W - g, 0, W - 1, a, bv);
        }
      }
      ax += W < H ? static_cast<double>(W) / H : 1.0;
      ay += W < H ? 1.0 : static_cast<double>(H) / W;
    }
  };
  // The "In" members of the diamond: the growing shape for 100 - p, then flipped or inverted.
  auto flipped = [&](const char* Outward, std::uint8_t value) {
    m = RefLineShape(Outward, W, H, 100 - p);
    for (auto& b : m) b = b != 0 ? 0 : value;
  };
  auto rect = [&](int hx, int hy, std::uint8_t value) {
    L(cx - hx, cy + hy, cx - hx, cy - hy, value);
    L(cx - hx, cy - hy, cx + hx, cy - hy, value);
    L(cx + hx, cy - hy, cx + hx, cy + hy, value);
    L(cx + hx, cy + hy, cx - hx, cy + hy, value);
  };
  auto plus = [&](int a, int b, std::uint8_t value) {
    const int a2 = a / 2, b2 = b / 2;
    const int px[12] = {cx - a2, cx - a2, cx - a, cx - a, cx - a2, cx - a2,
                        cx + a2, cx + a2, cx + a, cx + a, cx + a2, cx + a2};
    const int py[12] = {cy + b, cy + b2, cy + b2, cy - b2, cy - b2, cy - b,
                        cy - b, cy - b2, cy - b2, cy + b2, cy + b2, cy + b};
    for (int k = 0; k < 12; ++k) L(px[k], py[k], px[(k + 1) % 12], py[(k + 1) % 12], value);
  };
  if (Name == "SlideCrossOut" || Name == "FadeCrossOut") {
    const int c = MulDiv(p, 2 * W, 100), d = MulDiv(p, 2 * H, 100);
    for (int e = -(c / 4); e <= c / 4; ++e) L(cx + e, cy - d, cx + e, cy + d, v);
    for (int e = -(d / 4); e <= d / 4; ++e) L(cx - c, cy + e, cx + c, cy + e, v);
  } else if (Name == "SlideCrossIn" || Name == "FadeCrossIn") {
    flipped(Name == "SlideCrossIn" ? "SlideCrossOut" : "FadeCrossOut", v);
  } else if (Name == "SlideRectOut" || Name == "FadeRectOut") {
    const int n = MulDiv(p, longer, 100);
    for (int i = 0; i <= n / 2; ++i) rect(RefRound(kx * i), RefRound(ky * i), v);
  } else if (Name == "SlideRectIn" || Name == "FadeRectIn") {
    flipped(Name == "SlideRectIn" ? "SlideRectOut" : "FadeRectOut", v);
  } else if (Name == "SmoothRectOut" || Name == "SmoothCrossOut") {
    const bool cross = Name == "SmoothCrossOut";
    const int n = MulDiv(p, RefRound(longer * (cross ? 2.5 : 1.6)), 100) / 2;
    for (int i = 0; i <= n; ++i) {
      if (cross)
        plus(RefRound(kx * i), RefRound(ky * i), RefRamp(p, i, n));
      else
        rect(RefRound(kx * i), RefRound(ky * i), RefRamp(p, i, n));
    }
  } else if (Name == "SmoothRectIn" || Name == "SmoothCrossIn") {
    m = RefLineShape(Name == "SmoothRectIn" ? "SmoothRectOut" : "SmoothCrossOut", W, H, 100 - p);
    for (auto& b : m) b = static_cast<std::uint8_t>(255 - b);
  } else if (Name == "SmoothDiagonal") {
    const int n = MulDiv(p, RefRound(diag * 2.5), 100);
    for (int i = 0; i <= n; ++i) L(0, RefRound(ky * i), RefRound(kx * i), 0, RefRamp(p, i, n));
  } else if (Name == "SmoothDiagonalIn" || Name == "SmoothDiagonalOut") {
    band(Name == "SmoothDiagonalOut");
  } else if (Name == "SlideDiagonal" || Name == "FadeDiagonal") {
    const int c = MulDiv(W - 1, p, 100), d = MulDiv(H - 1, p, 100);
    for (int s = 0; s <= 2 * std::max(c, d); ++s)
      L(0, std::min(s, 2 * d), std::min(s, 2 * c), 0, v);
  } else if (Name == "SlideDiagonalIn" || Name == "FadeDiagonalIn") {
    const int cw = RefRound(p / 100.0 * (W - 1)), ch = RefRound(p / 100.0 * (H - 1));
    for (int s = 0; s <= std::max(cw, ch); ++s) {
      L(0, H - 1 - std::min(s, ch), std::min(s, cw), H - 1, v);
      L(W - 1 - std::min(s, cw), 0, W - 1, std::min(s, ch), v);
    }
  } else if (Name == "SlideDiagonalOut" || Name == "FadeDiagonalOut") {
    const int cw = RefRound(p / 100.0 * (W - 1)), ch = RefRound(p / 100.0 * (H - 1));
    if (ch < cw) {
      for (int s = 0; s <= cw; ++s) {
        L(0, std::min(s, ch), W - 1 - s, H - 1, v);
        L(s, 0, W, H - std::min(s, ch), v);
      }
    } else {
      for (int s = 0; s <= ch; ++s) {
        L(std::min(s, cw), 0, W - 1, H - 1 - s, v);
        L(0, s, W - 1 - std::min(s, cw), H - 1, v);
      }
    }
  } else if (Name == "DiamondSlideOut" || Name == "DiamondFadeOut") {
    const int n = MulDiv(p, longer, 100);
    for (int i = 0; i <= n; ++i) diamond(RefRound(kx * i), RefRound(ky * i), v);
  } else if (Name == "DiamondSmoothOut") {
    const int n = MulDiv(p, RefRound(longer * 2.5), 100) / 2;
    for (int i = 0; i <= n; ++i) diamond(RefRound(kx * i), RefRound(ky * i), RefRamp(p, i, n));
  } else if (Name == "DiamondSlideIn") {
    flipped("DiamondSlideOut", 255);
  } else if (Name == "DiamondFadeIn") {
    flipped("DiamondFadeOut", fade);
  } else if (Name == "DiamondSmoothIn") {
    m = RefLineShape("DiamondSmoothOut", W, H, 100 - p);
    for (auto& b : m) b = static_cast<std::uint8_t>(255 - b);
  } else if (Name == "RotateSlide" || Name == "RotateFade") {
    const int b = MulDiv(W + H, p, 100);
    for (int i = 0; i <= b; ++i) {
      if (i < H)
        L(0, H - 1, W - 1, H - i, v);
      else
        L(0, H - 1, W + i - b, 0, v);
    }
  } else if (Name == "RotateSmooth") {
    const int a = MulDiv(2 * W + 2 * H, p, 100);
    for (int i = 0; i <= a; ++i) {
      if (i < H)
        L(0, H - 1, W - 1, H - i, RefRamp(p, i, a));
      else
        L(0, H - 1, W + H - i, 0, RefRamp(p, i, a));
    }
  } else {
    ADD_FAILURE() << "no reference for " << Name;
  }
  return m;
}

const char* const kLineShapes[] = {
    "SmoothDiagonal",  "SmoothDiagonalIn", "SmoothDiagonalOut", "SlideDiagonal",
    "FadeDiagonal",    "SlideDiagonalIn",  "FadeDiagonalIn",    "SlideDiagonalOut",
    "FadeDiagonalOut", "DiamondSlideOut",  "DiamondFadeOut",    "DiamondSmoothOut",
    "DiamondSlideIn",  "DiamondFadeIn",    "DiamondSmoothIn",   "RotateSlide",
    "RotateFade",      "RotateSmooth",     "SlideCrossOut",     "SlideCrossIn",
    "FadeCrossOut",    "FadeCrossIn",      "SlideRectOut",      "SlideRectIn",
    "FadeRectOut",     "FadeRectIn",       "SmoothCrossOut",    "SmoothCrossIn",
    "SmoothRectOut",   "SmoothRectIn"};

// The plain walk is the step-by-step walk of the definition.
TEST(MaskLineShapes, PlainWalkIsTheDefinedWalk) {
  std::uint32_t state = 777;
  auto rnd = [&](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 3000; ++i) {
    const int W = rnd(1, 30), H = rnd(1, 30);
    const int x1 = rnd(-40, 70), y1 = rnd(-40, 70), x2 = rnd(-40, 70), y2 = rnd(-40, 70);
    Mask want(static_cast<std::size_t>(W) * H, 0), got = want;
    WalkLine(want, W, H, x1, y1, x2, y2, 9);
    PlainLine(got, W, H, x1, y1, x2, y2, 9);
    ASSERT_EQ(got, want) << W << "x" << H << " (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
                         << ")";
  }
}

// Every percent on every small size (odd and even, square, wide, tall, one cell thick).
TEST(MaskLineShapes, SmallMasksAtEveryPercentMatchTheLineByLineReference) {
  std::vector<Size> sizes;
  for (int W = 1; W <= 13; ++W)
    for (int H = 1; H <= 13; ++H) sizes.push_back({W, H});
  for (Size s : {Size{37, 23}, Size{23, 37}, Size{64, 48}, Size{48, 64}, Size{100, 7}, Size{7, 100},
                 Size{1, 60}, Size{60, 1}, Size{97, 96}, Size{96, 97}})
    sizes.push_back(s);
  for (const char* name : kLineShapes)
    for (Size s : sizes)
      for (int p = 0; p <= 100; ++p)
        ASSERT_EQ(Draw(name, s.W, s.H, p), RefLineShape(name, s.W, s.H, p))
            << name << " at " << s.W << "x" << s.H << ", " << p << "%";
}

// Frame sizes at a few percents, whole and in the bands of rows that threads draw.
TEST(MaskLineShapes, FrameSizedMasksMatchTheLineByLineReference) {
  struct Case {
    Size S;
    std::vector<int> Percents;
  };
  const Case cases[] = {{{1920, 1080}, {1, 50, 99}}, {{1080, 1920}, {25, 75}},
                        {{641, 479}, {13, 87}},      {{1500, 2}, {37, 99}},
                        {{2, 1500}, {37, 99}},       {{3840, 2160}, {63}}};
  for (const char* name : kLineShapes)
    for (const Case& c : cases)
      for (int p : c.Percents) {
        const int W = c.S.W, H = c.S.H;
        const Mask want = RefLineShape(name, W, H, p);
        ASSERT_EQ(Draw(name, W, H, p), want) << name << " at " << W << "x" << H << ", " << p << "%";
        Mask banded(want.size(), 0);
        for (int b = 0; b < 6; ++b) {
          TlxMaskRowWindow window(H * b / 6, H * (b + 1) / 6);
          Proc(name)(banded.data(), W, H, static_cast<std::uint8_t>(p));
        }
        ASSERT_EQ(banded, want) << name << " at " << W << "x" << H << ", " << p << "% in bands";
      }
}

// In row windows each call writes exactly the reference's rows of its window and nothing else:
// bands of several cuts, empty windows, single rows and windows reaching past the mask.
TEST(MaskLineShapes, RowWindowsDrawTheReferenceRows) {
  const Size sizes[] = {{1, 1}, {5, 9}, {9, 5}, {37, 23}, {23, 37}, {130, 17}, {17, 130}};
  for (const char* name : kLineShapes)
    for (Size s : sizes)
      for (int p : {1, 17, 50, 63, 99, 100}) {
        const Mask want = RefLineShape(name, s.W, s.H, p);
        std::vector<std::pair<int, int>> windows = {
            {0, 0}, {3, 3}, {5, 2}, {-4, 1}, {-10, -2}, {s.H - 1, s.H + 5}, {s.H, s.H + 2}};
        for (int y = 0; y < s.H; ++y) windows.push_back({y, y + 1});
        for (int bands : {2, 3, 6})
          for (int b = 0; b < bands; ++b)
            windows.push_back({s.H * b / bands, s.H * (b + 1) / bands});
        for (auto [y0, y1] : windows) {
          Mask got(want.size(), 0xA5);
          const int lo = std::max(0, y0), hi = std::min(s.H, y1);
          for (int y = lo; y < hi; ++y) std::fill_n(got.begin() + y * s.W, s.W, 0);
          {
            TlxMaskRowWindow window(y0, y1);
            Proc(name)(got.data(), s.W, s.H, static_cast<std::uint8_t>(p));
          }
          for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x) {
              const std::uint8_t expect = y >= lo && y < hi ? want[y * s.W + x] : 0xA5;
              ASSERT_EQ(got[y * s.W + x], expect)
                  << name << " at " << s.W << "x" << s.H << ", " << p << "% in rows " << y0 << ".."
                  << y1 << ", cell " << x << "," << y;
            }
        }
      }
}

// ---- Random dissolves ----

TEST(MaskEffectsDissolve, PixelGrowsWithoutFlickerAndCountsRoundToEven) {
  const Mask at30 = Draw("Pixel", 37, 23, 30);
  Randomize();  // the dissolve must not depend on what the generator did before
  const Mask at60 = Draw("Pixel", 37, 23, 60);
  EXPECT_EQ(Count(at30, 255), 255);  // 851 x 0.3 = 255.3
  EXPECT_EQ(Count(at60, 255), 511);  // 851 x 0.6 = 510.6
  for (std::size_t i = 0; i < at30.size(); ++i)
    if (at30[i]) {
      EXPECT_EQ(at60[i], 255) << "cell " << i << " vanished between 30 % and 60 %";
    }
  // 25 cells at 50 % are 12.5 cells: the tie goes to 12.
  EXPECT_EQ(Count(Draw("Pixel", 5, 5, 50), 255), 12);
  EXPECT_EQ(Count(Draw("Pixel fade", 5, 5, 50), 128), 12);
}

// The dissolves choose the first k distinct cells that Random(W * H) draws from the state W * H,
// and leave the generator after the last of them: a plain loop of Random calls gives the same
// cells and state, over sizes whose draws span many of the engine's batches.
TEST(MaskEffectsDissolve, PixelChoosesTheCellsOfPlainRandomDraws) {
  for (auto [W, H] : {std::pair{5, 5}, {97, 61}, {640, 3}})
    for (int p : {1, 30, 64, 97}) {
      const int n = W * H;
      const int k = static_cast<int>(std::lround(n * (p / 100.0)));  // no ties, and k < n
      Mask want(static_cast<std::size_t>(n), 0);
      RandSeed = static_cast<std::uint32_t>(n);
      for (int chosen = 0; chosen < k;) {
        const int c = Random(n);
        if (!want[c]) {
          want[c] = 255;
          ++chosen;
        }
      }
      const std::uint32_t wantSeed = RandSeed;
      RandSeed = 99;
      EXPECT_EQ(Draw("Pixel", W, H, p), want) << W << "x" << H << " at " << p << "%";
      EXPECT_EQ(RandSeed, wantSeed) << W << "x" << H << " at " << p << "%";
    }
}

// A frame of a dissolve does not depend on the frames drawn before it (of any size, percent
// or member): masks and the generator's state afterwards are those of a first call.
TEST(MaskEffectsDissolve, FramesDoNotDependOnEarlierFrames) {
  const int W = 41, H = 29;
  for (const char* Name : {"Pixel", "Pixel fade", "Pixel line"}) {
    for (int p : {1, 40, 77, 100}) {
      Draw(Name, 3, 3, 50);  // another size first: p is drawn from scratch
      const Mask fresh = Draw(Name, W, H, p);
      const std::uint32_t freshSeed = RandSeed;
      for (const char* Before : {"Pixel", "Pixel fade", "Pixel line"})
        for (int q : {1, 39, 77, 99, 100}) {
          Draw(Before, W, H, q);
          EXPECT_EQ(Draw(Name, W, H, p), fresh)
              << Name << " at " << p << "% after " << Before << " at " << q << "%";
          EXPECT_EQ(RandSeed, freshSeed);
        }
    }
  }
}

TEST(MaskEffectsDissolve, PixelLineRampsTheChosenCellsDownFromLeftToRight) {
  // Pixel line chooses the same cells as Pixel fade and gives each the value of its column.
  const int W = 40, H = 4;
  const Mask chosen = Draw("Pixel fade", W, H, 50);
  const Mask m = Draw("Pixel line", W, H, 50);
  ASSERT_EQ(Count(chosen, 128), W * H / 2);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::uint8_t v = m[y * W + x];
      if (chosen[y * W + x] == 0) {
        EXPECT_EQ(v, 0) << x << "," << y;
        continue;
      }
      // 2p - 0.1 W / p x = 100 - 0.08 x rounds to 100 up to column 6 and to 99 for columns 7
      // to 18 (255 and 252 once scaled); column 39 gives 96.88, so 97 and 247.
      if (x <= 6) {
        EXPECT_EQ(v, 255) << x << "," << y;
      } else if (x <= 18) {
        EXPECT_EQ(v, 252) << x << "," << y;
      } else if (x == 39) {
        EXPECT_EQ(v, 247) << x << "," << y;
      }
    }
  // At 30 % only the columns up to 0.3 x 19 = 5.7, rounded to 6, are drawn.
  const Mask small = Draw("Pixel line", 10, 10, 30);
  const Mask smallChosen = Draw("Pixel fade", 10, 10, 30);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(small[y * 10 + x], x <= 6 && smallChosen[y * 10 + x] ? 153 : 0) << x << "," << y;
}

TEST(MaskEffectsDissolve, StreamColumnsFillAfterTheirSmoothedDelays) {
  // 1 x 3: the delay drawn from the seed 3 is 7 steps; MulDiv(82, p, 100) + 1 steps are run.
  struct Case {
    int W, H, Percent;
    Mask Expected;
  };
  const Case cases[] = {
      {1, 3, 7, Rows({{0}, {0}, {0}})},
      {1, 3, 8, Rows({{255}, {0}, {0}})},
      {1, 3, 9, Rows({{255}, {0}, {0}})},
      {1, 3, 10, Rows({{255}, {255}, {0}})},
      {1, 3, 11, Rows({{255}, {255}, {255}})},
      // 3 x 1: delays 7, 41, 70 are drawn; the middle one is smoothed to (2 x -41 - 7 - 70) / 4,
      // truncated toward zero to -39.
      {3, 1, 8, Rows({{0, 0, 0}})},
      {3, 1, 9, Rows({{255, 0, 0}})},
      {3, 1, 48, Rows({{255, 0, 0}})},
      {3, 1, 49, Rows({{255, 255, 0}})},
      {3, 1, 86, Rows({{255, 255, 0}})},
      {3, 1, 87, Rows({{255, 255, 255}})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Draw("Stream", c.W, c.H, c.Percent), c.Expected)
        << c.W << "x" << c.H << " at " << c.Percent << "%";
}

TEST(MaskEffectsDissolve, StreamFillsEveryColumnDownwardFromTheTop) {
  const int W = 37, H = 23;
  Mask previous(static_cast<std::size_t>(W) * H, 0);
  int filledTotal = 0;
  for (int p : {20, 40, 60, 80}) {
    const Mask m = Draw("Stream", W, H, p);
    for (int x = 0; x < W; ++x) {
      int depth = 0;
      while (depth < H && m[depth * W + x] == 255) ++depth;
      for (int y = depth; y < H; ++y)
        EXPECT_EQ(m[y * W + x], 0) << "gap in column " << x << " at " << p << "%";
      for (int y = 0; y < H; ++y)
        if (previous[y * W + x]) {
          EXPECT_EQ(m[y * W + x], 255) << x << "," << y << " vanished at " << p << "%";
        }
    }
    filledTotal += Count(m, 255);
    previous = m;
  }
  EXPECT_GT(filledTotal, 0);
}

// The walk that defines Stream: each column's 16-bit counters stepped once per step, a row
// set while the column goes down, the column started over one row shorter at its bottom.
Mask StreamByStepping(int W, int H, int p) {
  Mask m(static_cast<std::size_t>(W) * H, 0);
  RandSeed = static_cast<std::uint32_t>(W * H);
  std::vector<std::int16_t> start(static_cast<std::size_t>(W)), bottom(static_cast<std::size_t>(W));
  for (int j = 0; j < W; ++j) {
    start[j] = static_cast<std::int16_t>(-Random(80));
    bottom[j] = static_cast<std::int16_t>(H - 1);
  }
  for (int q = 1; q <= 8; ++q)
    for (int j = q; j <= W - q - 1; ++j)
      start[j] = static_cast<std::int16_t>((2 * start[j] + start[j - 1] + start[j + 1]) / 4);
  const int steps = MulDiv(H + 79, p, 100) + 1;
  for (int step = 0; step < steps; ++step)
    for (int j = 0; j < W; ++j) {
      if (bottom[j] < start[j]) {
        start[j] = 0;
        bottom[j] = static_cast<std::int16_t>(bottom[j] - 1);
      } else {
        if (start[j] >= 0) m[static_cast<std::size_t>(start[j]) * W + j] = 255;
        start[j] = static_cast<std::int16_t>(start[j] + 1);
      }
    }
  return m;
}

// Stream's columns are filled from their closed form: the same masks as the walk, at every
// percent on small masks, on a frame-sized one and on a mask taller than the counters hold.
TEST(MaskEffectsDissolve, StreamEqualsItsStepByStepWalk) {
  struct Case {
    int W, H;
  };
  for (Case c :
       {Case{1, 1}, Case{1, 2}, Case{2, 1}, Case{5, 3}, Case{17, 40}, Case{40, 17}, Case{300, 90}})
    for (int p = 0; p <= 100; ++p)
      ASSERT_EQ(Draw("Stream", c.W, c.H, p), StreamByStepping(c.W, c.H, p))
          << c.W << "x" << c.H << " at " << p << "%";
  for (Case c : {Case{1920, 1080}, Case{3, 32770}})
    for (int p : {1, 50, 100})
      ASSERT_EQ(Draw("Stream", c.W, c.H, p), StreamByStepping(c.W, c.H, p))
          << c.W << "x" << c.H << " at " << p << "%";
}

// ---- Plasma ----

TEST(MaskEffectsPlasma, ThresholdsThePatternByThePercent) {
  // The pattern values at (0,0), (1,0), (0,1) and (1,1) are 0, 14, 56 and 74; at 50 % the mask is
  // the inverted pattern, at 25 % the pattern is taken from 127.5 rounded up to 128.
  struct Case {
    int Percent;
    Mask Expected;
  };
  const Case cases[] = {
      {50, Rows({{255, 241}, {199, 181}})},
      {25, Rows({{128, 114}, {72, 54}})},
      {10, Rows({{51, 37}, {0, 0}})},
  };
  for (const Case& c : cases) {
    const Mask m = Draw("Plasma", 3, 2, c.Percent);
    const Mask corner = {m[0], m[1], m[3], m[4]};
    EXPECT_EQ(corner, c.Expected) << c.Percent << "%";
  }
}

// ---- The generator ----

TEST(RandomGenerator, ReplaysTheSequenceOfAKnownSeed) {
  RandSeed = 12345;
  EXPECT_EQ(Random(1000), 385);
  EXPECT_EQ(RandSeed, 1655067934u);
  EXPECT_EQ(Random(1000), 289);
  EXPECT_EQ(Random(1000), 79);
  EXPECT_EQ(Random(1000), 553);
  EXPECT_EQ(RandSeed, 2377737157u);
  // The state is unsigned: a large state still gives a draw inside 0 .. N - 1.
  RandSeed = 0xFFFFFFFFu;
  EXPECT_EQ(Random(10), 9);
  EXPECT_EQ(RandSeed, 4160191484u);
}

TEST(RandomGenerator, RandomizeReseedsFromTheClock) {
  RandSeed = 0;
  Randomize();
  const std::uint32_t first = RandSeed;
  EXPECT_NE(first, 0u);
  for (int i = 0; i < 1000; ++i) {
    const int r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
}

}  // namespace
}  // namespace lx
