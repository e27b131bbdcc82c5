#include "raster/lx_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lx {
namespace {

std::vector<TlxColor> Noise(int W, int H, std::uint32_t Seed) {
  std::mt19937 rng(Seed);
  std::vector<TlxColor> p(static_cast<std::size_t>(W) * H);
  for (TlxColor& c : p) c = static_cast<TlxColor>(rng());
  return p;
}

// Every variant gives the reference's pixels: odd, tiny and one-line pictures, radii from 1 to
// far beyond the picture (and either side of each change of sum width), on noise, on white (the
// largest sums), on white with black lines and on black above white (the largest steps).
TEST(StackBlurVariants, MatchTheScalarReference) {
  ASSERT_STREQ(StackBlurVariant(0).Name, "scalar");
  struct Size {
    int W, H;
  };
  const Size sizes[] = {{1, 1},   {1, 9},  {9, 1},  {7, 5},   {13, 9},
                        {37, 23}, {64, 3}, {3, 64}, {33, 17}, {21, 300}};
  const int radii[] = {1, 2, 3, 5, 9, 15, 16, 50, 100, 127, 128, 300, 4103, 4104};
  for (int v = 1; v < StackBlurVariantCount(); ++v)
    for (Size s : sizes)
      for (int r : radii)
        for (int picture = 0; picture < 4; ++picture) {
          SCOPED_TRACE(std::string(StackBlurVariant(v).Name) + " " + std::to_string(s.W) + "x" +
                       std::to_string(s.H) + " radius " + std::to_string(r) + " picture " +
                       std::to_string(picture));
          std::vector<TlxColor> ref = Noise(s.W, s.H, static_cast<std::uint32_t>(r * 31 + s.W));
          for (std::size_t k = 0; picture > 0 && k < ref.size(); ++k) {
            const std::size_t y = k / s.W;
            const bool dark = picture == 2 ? y % 3 == 1 : picture == 3 && 2 * y < std::size_t(s.H);
            ref[k] = dark ? 0x12000000u : 0x00FFFFFFu;
          }
          std::vector<TlxColor> got = ref;
          StackBlurVariant(0).Blur(ref.data(), s.W, s.H, r);
          StackBlurVariant(v).Blur(got.data(), s.W, s.H, r);
          for (std::size_t k = 0; k < ref.size(); ++k)
            ASSERT_EQ(got[k], ref[k]) << "pixel " << k % s.W << "," << k / s.W;
        }
}

// Bands of a blur into another picture, in any order, per variant, give the reference's
// pixels; the source stays as it was. The tall picture makes the bands' rings wrap.
TEST(StackBlurVariants, BandsInAnyOrderGiveTheWholeBlur) {
  std::mt19937 rng(11);
  auto bands = [&](int n) {
    std::vector<std::pair<int, int>> b;
    for (int i = 0; i < n;) {
      const int len = std::uniform_int_distribution<int>(1, 40)(rng);
      b.push_back({i, std::min(i + len, n)});
      i += len;
    }
    std::shuffle(b.begin(), b.end(), rng);
    return b;
  };
  for (int v = 1; v < StackBlurVariantCount(); ++v)
    for (int r : {1, 4, 15, 40}) {
      SCOPED_TRACE(std::string(StackBlurVariant(v).Name) + " radius " + std::to_string(r));
      const int W = 29, H = 211;
      const std::vector<TlxColor> src = Noise(W, H, static_cast<std::uint32_t>(r));
      std::vector<TlxColor> ref = src;
      StackBlurVariant(0).Blur(ref.data(), W, H, r);
      std::vector<TlxColor> got(src.size(), 0x5A5A5A5Au);
      TlxStackBlurJob job(StackBlurVariant(v).Kernels, src.data(), got.data(), W, H, r);
      ASSERT_TRUE(job.Banded());
      for (auto [y0, y1] : bands(H)) job.Band(y0, y1);
      EXPECT_EQ(got, ref);
      EXPECT_EQ(src, Noise(W, H, static_cast<std::uint32_t>(r)));
    }
}

// The float reciprocal gives every quotient of its divisor, for radii across the range that
// has one; radii whose sums reach 2^24 get none.
TEST(StackBlurVariants, FloatReciprocalDividesEverySumExactly) {
  int largest = 0;
  for (int r = 16; r < 300; ++r)
    if (detail::BlurReciprocal(static_cast<std::uint32_t>((r + 1) * (r + 1))) > 0) largest = r;
  ASSERT_GE(largest, 50);
  EXPECT_EQ(detail::BlurReciprocal(257u * 257u), 0.0f);
  for (int r : {16, 50, 99, largest}) {
    const std::uint32_t d = static_cast<std::uint32_t>((r + 1) * (r + 1));
    const float f = detail::BlurReciprocal(d);
    ASSERT_GT(f, 0.0f) << "radius " << r;
    for (std::uint32_t s = 0; s <= 255 * d; ++s)
      ASSERT_EQ(static_cast<std::uint32_t>(static_cast<float>(s) * f), s / d)
          << "radius " << r << " sum " << s;
  }
}

// The one-multiply divisions of 16-bit sums give every quotient; all radii up to 15 but 13 have
// one (13 has none and keeps the longer division).
TEST(StackBlurVariants, ShortDivisionsDivideEverySumExactly) {
  for (int r = 1; r <= 15; ++r) {
    std::uint32_t m = 0;
    int sh = 0;
    ASSERT_EQ(detail::BlurShortDivision(r, m, sh), r != 13) << "radius " << r;
    if (r == 13) continue;
    const std::uint32_t d = static_cast<std::uint32_t>((r + 1) * (r + 1));
    ASSERT_LT(m, 0x10000u);
    for (std::uint32_t s = 0; s <= 255 * d; ++s)
      ASSERT_EQ(((s * m) >> 16) >> sh, s / d) << "radius " << r << " sum " << s;
  }
  std::uint32_t m = 0;
  int sh = 0;
  EXPECT_FALSE(detail::BlurShortDivision(0, m, sh));
  EXPECT_FALSE(detail::BlurShortDivision(16, m, sh));
}

// In place the whole blur is one band; a job into another picture copies it below radius 1.
TEST(StackBlurVariants, RunCopiesIntoAnotherPictureBelowRadiusOne) {
  const std::vector<TlxColor> src = Noise(6, 5, 9);
  std::vector<TlxColor> got(src.size(), 0);
  TlxStackBlurJob job(src.data(), got.data(), 6, 5, 0);
  EXPECT_FALSE(job.Banded());
  job.Run();
  EXPECT_EQ(got, src);
}

TEST(StackBlurVariants, LeaveThePictureAloneBelowRadiusOne) {
  for (int v = 0; v < StackBlurVariantCount(); ++v) {
    SCOPED_TRACE(StackBlurVariant(v).Name);
    const std::vector<TlxColor> before = Noise(5, 4, 3);
    std::vector<TlxColor> p = before;
    StackBlurVariant(v).Blur(p.data(), 5, 4, 0);
    StackBlurVariant(v).Blur(p.data(), 5, 4, -3);
    EXPECT_EQ(p, before);
  }
}

// The known figures of a radius-1 blur of one white pixel in black, by the bound variant.
TEST(StackBlurVariants, BoundVariantBlursOneWhitePixel) {
  std::vector<TlxColor> p(9, 0xFF000000u);
  p[4] = 0xFFFFFFFFu;
  StackBlurPixels(p.data(), 3, 3, 1);
  const int expected[9] = {15, 31, 15, 31, 63, 31, 15, 31, 15};
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(p[k], 0xFF000000u | static_cast<TlxColor>(expected[k]) * 0x010101u) << k;
}

}  // namespace
}  // namespace lx
