// The in-place filters of TlxBitmap: colour filters through HSL, flip, reflections, blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "raster/lx_bitmap.h"

namespace lx {
namespace {

using Pixels = std::vector<TlxColor>;

void Fill(TlxBitmap& B, int W, int H, const Pixels& P) {
  B.SetSize(W, H);
  ASSERT_EQ(P.size(), static_cast<std::size_t>(W) * H);
  std::copy(P.begin(), P.end(), B.Bits());
}

Pixels Read(const TlxBitmap& B) {
  if (B.Bits() == nullptr) return {};
  return Pixels(B.Bits(), B.Bits() + static_cast<std::size_t>(B.Width()) * B.Height());
}

Pixels RandomPixels(std::size_t N, std::uint32_t Seed) {
  std::mt19937 rng(Seed);
  Pixels p(N);
  for (auto& v : p) v = rng();
  return p;
}

// ---- colour filters ----

struct ColourCase {
  const char* What;
  std::function<void(TlxBitmap&)> Apply;
  TlxColor Before;
  TlxColor After;
};

TEST(BitmapColourFilters, SinglePixelCases) {
  const ColourCase cases[] = {
      // Brightness: 16-bit wrap, then clamp to 0..255.
      {"brightness +40", [](TlxBitmap& b) { b.ChangeBitmapBrightness(40); }, 0x80F01020,
       0x80FF3848},
      {"brightness clamps at 0", [](TlxBitmap& b) { b.ChangeBitmapBrightness(-0x20); }, 0xFF102030,
       0xFF000010},
      {"brightness 65536 + 40 wraps to +40",
       [](TlxBitmap& b) { b.ChangeBitmapBrightness(65536 + 40); }, 0x80F01020, 0x80FF3848},
      {"brightness -65536 + 10 wraps to +10",
       [](TlxBitmap& b) { b.ChangeBitmapBrightness(-65536 + 10); }, 0x11010203, 0x110B0C0D},
      // 0 + 32767 stays 32767 -> 255; 1 + 32767 wraps to -32768 -> 0.
      {"brightness 16-bit overflow", [](TlxBitmap& b) { b.ChangeBitmapBrightness(32767); },
       0xFF000100, 0xFFFF00FF},

      // Pure red is H 0, S 1, L 0.5; hue 0 gives it back, 85 (1/3) is green, 170 blue.
      {"hue 0 round trip", [](TlxBitmap& b) { b.SetBitmapHue(0); }, 0xC0FF0000, 0xC0FF0000},
      {"hue 0 is set, not skipped", [](TlxBitmap& b) { b.SetBitmapHue(0); }, 0xC000FF00,
       0xC0FF0000},
      {"hue 85 is green", [](TlxBitmap& b) { b.SetBitmapHue(85); }, 0xC0FF0000, 0xC000FF00},
      {"hue 170 is blue", [](TlxBitmap& b) { b.SetBitmapHue(170); }, 0x01FF0000, 0x010000FF},
      // Unclamped, -5 and 300 would give (255, 0, 30) and an orange.
      {"hue -5 clamps to 0", [](TlxBitmap& b) { b.SetBitmapHue(-5); }, 0xFFFF0000, 0xFFFF0000},
      {"hue 300 clamps to 255", [](TlxBitmap& b) { b.SetBitmapHue(300); }, 0xFFFF0000, 0xFFFF0000},
      {"grey keeps under SetBitmapHue", [](TlxBitmap& b) { b.SetBitmapHue(85); }, 0xFF808080,
       0xFF808080},
      {"grey keeps under ChangeBitmapHue", [](TlxBitmap& b) { b.ChangeBitmapHue(100); }, 0xFF808080,
       0xFF808080},

      // (91, 11, 11): H 0, L 0.2, S 80/102 = 200/255. 200 + 100 = 300 wraps to 45:
      // max = L(1 + 45/255) = 60/255, min = 2L - max = 42/255. A clamp would give (102, 0, 0).
      {"saturation 200 + 100 wraps to 45", [](TlxBitmap& b) { b.ChangeBitmapSat(100); }, 0x805B0B0B,
       0x803C2A2A},
      // 200 - 230 = -30 wraps to 225: max = 0.2(1 + 225/255) = 96/255, min = 6/255.
      {"saturation below 0 wraps up", [](TlxBitmap& b) { b.ChangeBitmapSat(-230); }, 0xFF5B0B0B,
       0xFF600606},
      {"saturation to 0 gives grey", [](TlxBitmap& b) { b.ChangeBitmapSat(-255); }, 0xFFFF0000,
       0xFF808080},
      // L * 255 is exactly 2.5 and 0.5 in single precision: ties go to the even value.
      {"grey rounding ties to even (2.5)", [](TlxBitmap& b) { b.ChangeBitmapSat(-255); },
       0xFF050000, 0xFF020202},
      {"grey rounding ties to even (0.5)", [](TlxBitmap& b) { b.ChangeBitmapSat(-255); },
       0xFF010000, 0xFF000000},
      // A grey has hue 0, so saturating it gives a red: L = 128/255, max 1, min 2L - 1 = 1/255.
      {"saturating a grey gives red", [](TlxBitmap& b) { b.ChangeBitmapSat(255); }, 0xFF808080,
       0xFFFF0101},

      {"hue +85 turns red green", [](TlxBitmap& b) { b.ChangeBitmapHue(85); }, 0xFFFF0000,
       0xFF00FF00},
      {"hue -85 wraps to 170, blue", [](TlxBitmap& b) { b.ChangeBitmapHue(-85); }, 0xFFFF0000,
       0xFF0000FF},
      // 300 wraps to 45: green at full, red m1 + (m2 - m1)(2/3 - 130/255) * 6 = 240/255.
      {"hue +300 wraps to 45", [](TlxBitmap& b) { b.ChangeBitmapHue(300); }, 0xFFFF0000,
       0xFFF0FF00},
  };
  for (const auto& c : cases) {
    TlxBitmap b;
    Fill(b, 1, 1, {c.Before});
    c.Apply(b);
    EXPECT_EQ(b.GetPixel(0, 0), c.After) << c.What << ": got " << std::hex << b.GetPixel(0, 0);
  }
}

TEST(BitmapColourFilters, SkipTransparentPixelsAndKeepAlpha) {
  const std::pair<const char*, std::function<void(TlxBitmap&)>> filters[] = {
      {"brightness", [](TlxBitmap& b) { b.ChangeBitmapBrightness(40); }},
      {"set hue", [](TlxBitmap& b) { b.SetBitmapHue(85); }},
      {"saturation", [](TlxBitmap& b) { b.ChangeBitmapSat(-100); }},
      {"hue", [](TlxBitmap& b) { b.ChangeBitmapHue(60); }},
  };
  const Pixels before = RandomPixels(64, 7);
  for (const auto& [name, apply] : filters) {
    Pixels input = before;
    input[3] &= 0x00FFFFFF;
    input[40] = 0x00FF0000;
    TlxBitmap b;
    Fill(b, 8, 8, input);
    apply(b);
    const Pixels out = Read(b);
    int changed = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if ((input[i] >> 24) == 0) {
        EXPECT_EQ(out[i], input[i]) << name << " touched an alpha-0 pixel at " << i;
      } else {
        EXPECT_EQ(out[i] >> 24, input[i] >> 24) << name << " changed alpha at " << i;
        changed += out[i] != input[i];
      }
    }
    EXPECT_GT(changed, 32) << name;
  }
}

// A zero hue delta does nothing at all; going through HSL would quantise the hue to 1/255 steps.
TEST(BitmapColourFilters, ZeroHueDeltaLeavesPixelsExactly) {
  const Pixels before = RandomPixels(256, 5);
  TlxBitmap b;
  Fill(b, 16, 16, before);
  b.ChangeBitmapHue(0);
  EXPECT_EQ(Read(b), before);
}

TEST(BitmapColourFilters, EmptySurfaceIsLeftAlone) {
  TlxBitmap b;
  b.ChangeBitmapBrightness(10);
  b.SetBitmapHue(10);
  b.ChangeBitmapSat(10);
  b.ChangeBitmapHue(10);
  b.FlipVert();
  b.Reflection();
  b.Reflection2();
  b.Reflection3();
  b.Blur(3);
  BlurBitmap(&b, 3);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Bits(), nullptr);
}

// ---- flip and reflections ----

TEST(BitmapFlipVert, MirrorsRowsForOddAndEvenHeights) {
  for (int h : {1, 2, 3, 4, 7}) {
    const int w = 3;
    const Pixels before = RandomPixels(static_cast<std::size_t>(w) * h, 11 + h);
    TlxBitmap b;
    Fill(b, w, h, before);
    b.FlipVert();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(b.GetPixel(x, y), before[x + (h - 1 - y) * w])
            << "h " << h << " at " << x << "," << y;
  }
}

TEST(BitmapReflection, FlipsAndFadesAlphaByRow) {
  // Row r of the input has colour 0x0000rr; every row has the alphas of Column.
  const std::vector<TlxColor> column = {255, 5, 17, 0};
  struct Case {
    const char* What;
    void (TlxBitmap::*Apply)();
    int Height;
    // Expected alpha per row (top down) for each entry of Column.
    std::vector<std::vector<int>> Alpha;
  };
  // Factors 1, 0.5, 0, -0.5 for 4 rows; 1, 1/3, -1/3 for 3; 1 for 1. 5 * 0.5 = 2.5 and
  // 17 * 0.5 = 8.5 round to even (2 and 8).
  const Case cases[] = {
      {"Reflection3 (div 2)",
       &TlxBitmap::Reflection3,
       4,
       {{127, 2, 8, 0}, {64, 1, 4, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"Reflection (div 3)",
       &TlxBitmap::Reflection,
       4,
       {{85, 1, 5, 0}, {42, 0, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"Reflection2 (div 4)",
       &TlxBitmap::Reflection2,
       4,
       {{63, 1, 4, 0}, {32, 0, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"Reflection3, 3 rows",
       &TlxBitmap::Reflection3,
       3,
       {{127, 2, 8, 0}, {42, 1, 3, 0}, {0, 0, 0, 0}}},
      {"Reflection, 1 row", &TlxBitmap::Reflection, 1, {{85, 1, 5, 0}}},
  };
  for (const auto& c : cases) {
    const int w = static_cast<int>(column.size());
    Pixels input;
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < w; ++x) input.push_back(column[x] << 24 | static_cast<TlxColor>(y + 1));
    TlxBitmap b;
    Fill(b, w, c.Height, input);
    (b.*c.Apply)();
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < w; ++x) {
        const TlxColor p = b.GetPixel(x, y);
        EXPECT_EQ(static_cast<int>(p >> 24), c.Alpha[y][x]) << c.What << " at " << x << "," << y;
        EXPECT_EQ(p & 0x00FFFFFF, static_cast<TlxColor>(c.Height - y))
            << c.What << " colour at " << x << "," << y;
      }
  }
}

// ---- blur ----

// The direct definition: triangular weights r + 1 - |k|, edges repeated, each pass divided
// (truncating) by (r + 1)^2, alpha 255.
Pixels NaiveBlur(const Pixels& In, int W, int H, int R) {
  const long long div = static_cast<long long>(R + 1) * (R + 1);
  std::vector<int> mid(In.size() * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        long long sum = 0;
        for (int k = -R; k <= R; ++k) {
          const int xx = std::clamp(x + k, 0, W - 1);
          sum += (R + 1 - std::abs(k)) * static_cast<long long>((In[xx + y * W] >> (8 * c)) & 0xFF);
        }
        mid[(x + y * W) * 3 + c] = static_cast<int>(sum / div);
      }
  Pixels out(In.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      TlxColor p = 0xFF000000;
      for (int c = 0; c < 3; ++c) {
        long long sum = 0;
        for (int k = -R; k <= R; ++k) {
          const int yy = std::clamp(y + k, 0, H - 1);
          sum += (R + 1 - std::abs(k)) * static_cast<long long>(mid[(x + yy * W) * 3 + c]);
        }
        p |= static_cast<TlxColor>(sum / div) << (8 * c);
      }
      out[x + y * W] = p;
    }
  return out;
}

TEST(BitmapBlur, WhiteDotRadiusOne) {
  TlxBitmap b;
  Fill(b, 3, 3, Pixels(9, 0xFF000000));
  b.SetPixel(1, 1, 0xFFFFFFFF);
  b.Blur(1);
  // Centre (2 * ((2 * 255) div 4)) div 4, edge neighbours 31, corners 15.
  const int expected[3][3] = {{15, 31, 15}, {31, 63, 31}, {15, 31, 15}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const auto v = static_cast<TlxColor>(expected[y][x]);
      EXPECT_EQ(b.GetPixel(x, y), 0xFF000000 | v << 16 | v << 8 | v) << x << "," << y;
    }
}

TEST(BitmapBlur, RadiusBelowOneChangesNothing) {
  for (int r : {0, -1, -100}) {
    const Pixels before = RandomPixels(35, 3);
    TlxBitmap b;
    Fill(b, 5, 7, before);
    b.Blur(r);
    EXPECT_EQ(Read(b), before) << "Blur(" << r << ")";
    BlurBitmap(&b, r);
    EXPECT_EQ(Read(b), before) << "BlurBitmap(" << r << ")";
  }
}

TEST(BitmapBlur, MatchesDirectTriangularSums) {
  struct Size {
    int W, H;
  };
  // Odd sizes, single rows and columns, and pictures narrower than the radius.
  const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 5}, {7, 4}, {9, 13}, {31, 17}, {64, 3}};
  std::uint32_t seed = 100;
  for (int r : {1, 2, 5, 10}) {
    for (const auto& s : sizes) {
      const Pixels input = RandomPixels(static_cast<std::size_t>(s.W) * s.H, ++seed);
      TlxBitmap b;
      Fill(b, s.W, s.H, input);
      b.Blur(r);
      EXPECT_EQ(Read(b), NaiveBlur(input, s.W, s.H, r)) << s.W << "x" << s.H << " r " << r;
    }
  }
}

TEST(BitmapBlur, MatchesDirectSumsOnEdgesAndExtremes) {
  struct Case {
    const char* What;
    int W, H, R;
    Pixels Input;
  };
  const Case cases[] = {
      {"all white stays white", 6, 5, 4, Pixels(30, 0xFFFFFFFF)},
      {"hard edge",
       8,
       2,
       3,
       {0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF}},
      // Large radii take closed-form sums instead of the table; both sides of that limit.
      {"radius 16", 19, 7, 16, RandomPixels(133, 12)},
      {"radius 17", 19, 7, 17, RandomPixels(133, 13)},
      {"radius 127", 6, 9, 127, RandomPixels(54, 8)},
      {"radius 128", 9, 6, 128, RandomPixels(54, 11)},
      {"radius 300", 5, 7, 300, RandomPixels(35, 9)},
      {"radius 1000, one row", 40, 1, 1000, RandomPixels(40, 10)},
  };
  for (const auto& c : cases) {
    TlxBitmap b;
    Fill(b, c.W, c.H, c.Input);
    b.Blur(c.R);
    EXPECT_EQ(Read(b), NaiveBlur(c.Input, c.W, c.H, c.R)) << c.What;
  }
}

TEST(BitmapBlur, BlurBitmapIsTheSameBlur) {
  const Pixels input = RandomPixels(23 * 11, 42);
  TlxBitmap a, b;
  Fill(a, 23, 11, input);
  Fill(b, 23, 11, input);
  a.Blur(4);
  BlurBitmap(&b, 4);
  EXPECT_EQ(Read(a), Read(b));
  EXPECT_EQ(Read(a), NaiveBlur(input, 23, 11, 4));
}

// The direct sums grouped by source position: for centre x each position j of the line gets the
// total weight of every k = -r..r with clamp(x + k) = j, so a radius far beyond the line costs
// no more than the line. Exact in 128 bits for every radius up to the largest int.
__extension__ using TWide = __int128;

// The sum of r + 1 - |k| over k = a..b (within -r..r).
TWide WeightSum(TWide A, TWide B, TWide R) {
  if (A > B) return 0;
  auto SumUpTo = [R](TWide K) {  // over k = -r..K
    if (K < -R) return TWide{0};
    if (K <= 0) {
      const TWide Lo = 1, Hi = R + 1 + K;  // weights 1..r+1+K
      return (Lo + Hi) * (Hi - Lo + 1) / 2;
    }
    const TWide Left = (R + 1) * (R + 2) / 2;  // k = -r..0
    const TWide Hi = R, Lo = R + 1 - K;        // weights of k = 1..K
    return Left + (Lo + Hi) * (Hi - Lo + 1) / 2;
  };
  return SumUpTo(B) - SumUpTo(A - 1);
}

std::vector<int> GroupedTriangular(const std::vector<int>& In, std::int64_t R) {
  const std::int64_t N = static_cast<std::int64_t>(In.size());
  std::vector<int> Out(In.size());
  for (std::int64_t X = 0; X < N; ++X) {
    TWide Sum = 0;
    for (std::int64_t J = 0; J < N; ++J) {
      // The k with clamp(x + k) = j: below the line for j = 0, beyond it for j = n - 1.
      TWide A = J - X, B = J - X;
      if (J == 0) A = -R;
      if (J == N - 1) B = R;
      A = std::max<TWide>(A, -R);
      B = std::min<TWide>(B, R);
      Sum += WeightSum(A, B, R) * In[static_cast<std::size_t>(J)];
    }
    Out[static_cast<std::size_t>(X)] = static_cast<int>(Sum / ((TWide{R} + 1) * (TWide{R} + 1)));
  }
  return Out;
}

Pixels GroupedBlur(const Pixels& In, int W, int H, std::int64_t R) {
  std::vector<int> Planes[3];
  for (int C = 0; C < 3; ++C) {
    Planes[C].resize(In.size());
    for (int Y = 0; Y < H; ++Y) {
      std::vector<int> Row(static_cast<std::size_t>(W));
      for (int X = 0; X < W; ++X) Row[X] = (In[X + Y * W] >> (8 * C)) & 0xFF;
      const std::vector<int> Done = GroupedTriangular(Row, R);
      for (int X = 0; X < W; ++X) Planes[C][X + Y * W] = Done[X];
    }
    for (int X = 0; X < W; ++X) {
      std::vector<int> Col(static_cast<std::size_t>(H));
      for (int Y = 0; Y < H; ++Y) Col[Y] = Planes[C][X + Y * W];
      const std::vector<int> Done = GroupedTriangular(Col, R);
      for (int Y = 0; Y < H; ++Y) Planes[C][X + Y * W] = Done[Y];
    }
  }
  Pixels Out(In.size());
  for (std::size_t I = 0; I < In.size(); ++I)
    Out[I] = 0xFF000000u | static_cast<TlxColor>(Planes[2][I]) << 16 |
             static_cast<TlxColor>(Planes[1][I]) << 8 | static_cast<TlxColor>(Planes[0][I]);
  return Out;
}

TEST(BitmapBlur, GroupedSumsAgreeWithTheDirectSums) {
  // The reference for huge radii checked against the plain sums where both can run.
  for (int R : {1, 3, 17, 60}) {
    const Pixels Input = RandomPixels(6 * 5, 70 + static_cast<std::uint32_t>(R));
    EXPECT_EQ(GroupedBlur(Input, 6, 5, R), NaiveBlur(Input, 6, 5, R)) << R;
  }
}

// A radius beyond the picture costs what the picture costs, up to the largest int, with the
// pixels of the sums (which need more than 64 bits there).
TEST(BitmapBlur, HugeRadiiMatchTheSumsWithoutGrowingWithTheRadius) {
  struct Size {
    int W, H;
  };
  const Size Sizes[] = {{8, 8}, {1, 1}, {5, 1}, {2, 7}};
  const int Radii[] = {10000000, 1 << 30, std::numeric_limits<int>::max() - 1,
                       std::numeric_limits<int>::max()};
  std::uint32_t Seed = 500;
  for (const Size& S : Sizes)
    for (int R : Radii) {
      const Pixels Input = RandomPixels(static_cast<std::size_t>(S.W) * S.H, ++Seed);
      TlxBitmap A, B;
      Fill(A, S.W, S.H, Input);
      Fill(B, S.W, S.H, Input);
      A.Blur(R);
      BlurBitmap(&B, R);
      const Pixels Want = GroupedBlur(Input, S.W, S.H, R);
      EXPECT_EQ(Read(A), Want) << S.W << "x" << S.H << " r " << R;
      EXPECT_EQ(Read(B), Want) << S.W << "x" << S.H << " r " << R;
    }
}

}  // namespace
}  // namespace lx
