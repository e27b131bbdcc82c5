#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/lx_mask_effects.h"
#include "engine/lx_mask_internal.h"
#include "tests/support/circle_walk.h"

namespace lx {
namespace {

using testing_support::WalkCircle;

using Mask = std::vector<std::uint8_t>;
using I64 = std::int64_t;

// The y of every step and the last step, straight from the radius, are those of the walk.
TEST(MaskCircleWalk, ClosedFormGivesTheWalksStateForEveryRadius) {
  for (I64 r = 0; r <= 3000; ++r) {
    I64 last = -1;
    testing_support::ForEachCircleStep(r, [&](I64 x, I64 y) {
      EXPECT_EQ(MaskCircleStepY(r, x), y) << "radius " << r << ", step " << x;
      last = x;
      return !HasFailure();
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(MaskCircleLastStep(r), last) << "radius " << r;
  }
}

struct Window {
  int Lo;
  int Hi;
};

// Every cut of H rows into windows that the tests draw through: the whole, halves, bands of
// uneven heights, single rows, and windows that are empty or reach past the mask.
std::vector<std::vector<Window>> WindowCuts(int H) {
  std::vector<std::vector<Window>> cuts;
  cuts.push_back({{0, H}});
  cuts.push_back({{INT_MIN, H / 2}, {H / 2, INT_MAX}});
  std::vector<Window> six;
  for (int b = 0; b < 6; ++b) six.push_back({H * b / 6, H * (b + 1) / 6});
  cuts.push_back(six);
  std::vector<Window> rows;
  for (int y = 0; y < std::min(H, 40); ++y) rows.push_back({y, y + 1});
  if (H > 40) rows.push_back({40, H});
  cuts.push_back(rows);
  cuts.push_back({{0, 0}, {H, H + 3}, {5, 2}, {-7, -1}, {0, H}});
  return cuts;
}

// Draws the circle through every window of a cut, each into rows poisoned outside it; checks
// that nothing outside the window is written and returns the rows put together.
Mask DrawInWindows(int W, int H, const std::vector<Window>& Cut, int ox, int oy, int r,
                   std::string& Failure) {
  constexpr std::uint8_t kPoison = 0xA5;
  Mask got(static_cast<std::size_t>(W) * H, 0);
  for (const Window& w : Cut) {
    const int lo = std::clamp(w.Lo, 0, H), hi = std::max(lo, std::clamp(w.Hi, 0, H));
    Mask band(got.size(), kPoison);
    std::fill(band.begin() + I64{lo} * W, band.begin() + I64{hi} * W, 0);
    {
      TlxMaskRowWindow window(w.Lo, w.Hi);
      MaskCircle(band.data(), W, H, ox, oy, r, 9);
    }
    const auto first = band.begin() + I64{lo} * W, last = band.begin() + I64{hi} * W;
    std::copy(first, last, got.begin() + I64{lo} * W);
    auto written = [&](auto from, auto to) {
      return std::find_if(from, to, [&](std::uint8_t b) { return b != kPoison; }) != to;
    };
    if ((written(band.begin(), first) || written(last, band.end())) && Failure.empty()) {
      Failure = "wrote outside rows " + std::to_string(w.Lo) + ".." + std::to_string(w.Hi);
    }
  }
  return got;
}

// Centres inside, on the edges and corners, just outside, far outside and at the limits of int.
std::vector<std::pair<int, int>> Centres(int W, int H) {
  return {{W / 2, H / 2},   {0, 0},           {W - 1, H - 1},    {0, H - 1},      {W - 1, 0},
          {W / 3, 0},       {0, H / 3},       {W / 2, H - 1},    {W - 1, H / 2},  {-1, H / 2},
          {W, H + 1},       {-5, -3},         {W / 2, -40},      {W + 37, H / 4}, {-300, H + 200},
          {INT_MIN, H / 2}, {W / 2, INT_MAX}, {INT_MAX, INT_MIN}};
}

TEST(MaskCircleWalk, DrawsTheCellsOfThePlainWalkInEveryWindow) {
  const int Sizes[][2] = {{1, 1}, {7, 1}, {1, 9}, {2, 3}, {17, 13}, {64, 37}, {37, 64}};
  std::vector<int> Radii;
  for (int r = 0; r <= 300; ++r) Radii.push_back(r);
  for (int r : {511, 1000, 4095, 100000, 1 << 20, INT_MAX / 2, INT_MAX - 1, INT_MAX})
    Radii.push_back(r);
  for (const auto& Size : Sizes) {
    const int W = Size[0], H = Size[1];
    const auto Cuts = WindowCuts(H);
    for (const auto& [ox, oy] : Centres(W, H))
      for (int r : Radii) {
        Mask want(static_cast<std::size_t>(W) * H, 0);
        WalkCircle(want, W, H, ox, oy, r, 9);
        for (const auto& Cut : Cuts) {
          std::string Failure;
          const Mask got = DrawInWindows(W, H, Cut, ox, oy, r, Failure);
          ASSERT_TRUE(Failure.empty())
              << Failure << ": " << W << "x" << H << " (" << ox << "," << oy << ") r " << r;
          ASSERT_EQ(got, want) << W << "x" << H << " (" << ox << "," << oy << ") r " << r << " in "
                               << Cut.size() << " windows";
        }
      }
  }
}

// Huge circles whose arc crosses the mask: centres far off each side, so that the visible cells
// come from the first steps of the walk, or from its last ones near the diagonal.
TEST(MaskCircleWalk, HugeCirclesCrossingTheMaskAreThoseOfTheWalk) {
  const int W = 41, H = 23;
  for (int r : {5000, 123457, 1 << 24, INT_MAX / 3, INT_MAX}) {
    const I64 side = r, diag = static_cast<I64>(r / 1.41421356);
    const std::pair<I64, I64> Centres[] = {
        {W / 2, H / 2 + side - 3}, {W / 2, H / 2 - side + 3}, {-side + 10, H / 2},
        {W + side - 12, 7},        {-diag + 20, -diag + 11},  {W + diag - 5, H + diag - 30}};
    for (const auto& [cx, cy] : Centres) {
      if (cx < INT_MIN || cx > INT_MAX || cy < INT_MIN || cy > INT_MAX) continue;
      // The walk near the diagonal is long for the largest radii; the first steps are not.
      if (r > 200000 && std::llabs(cx) > W + 20 && std::llabs(cy) > H + 40) continue;
      const int ox = static_cast<int>(cx), oy = static_cast<int>(cy);
      Mask want(static_cast<std::size_t>(W) * H, 0);
      WalkCircle(want, W, H, ox, oy, r, 9);
      ASSERT_NE(std::count(want.begin(), want.end(), 9), 0)
          << "(" << ox << "," << oy << ") r " << r;
      for (const auto& Cut : WindowCuts(H)) {
        std::string Failure;
        const Mask got = DrawInWindows(W, H, Cut, ox, oy, r, Failure);
        ASSERT_TRUE(Failure.empty()) << Failure;
        ASSERT_EQ(got, want) << "(" << ox << "," << oy << ") r " << r << " in " << Cut.size()
                             << " windows";
      }
    }
  }
}

// A full-size mask: circles around the centre and the bottom-left corner (as the effects draw
// them) and around outside points, whole and in six bands.
TEST(MaskCircleWalk, FullSizeMasksMatchThePlainWalk) {
  const int W = 1920, H = 1080;
  const std::pair<int, int> Centres[] = {{W / 2, H / 2}, {0, H - 1}, {W + 100, -50}};
  std::vector<Window> Six;
  for (int b = 0; b < 6; ++b) Six.push_back({H * b / 6, H * (b + 1) / 6});
  for (const auto& [ox, oy] : Centres)
    for (int r : {0, 1, 2, 3, 57, 300, 539, 540, 541, 959, 960, 1101, 1652, 2203, 3304}) {
      Mask want(static_cast<std::size_t>(W) * H, 0);
      WalkCircle(want, W, H, ox, oy, r, 9);
      Mask whole(want.size(), 0);
      MaskCircle(whole.data(), W, H, ox, oy, r, 9);
      ASSERT_EQ(whole, want) << "(" << ox << "," << oy << ") r " << r;
      std::string Failure;
      ASSERT_EQ(DrawInWindows(W, H, Six, ox, oy, r, Failure), want)
          << "(" << ox << "," << oy << ") r " << r << " in six bands";
      ASSERT_TRUE(Failure.empty()) << Failure;
    }
}

// Every circle effect at full size: the mask drawn in six bands is the mask drawn whole.
TEST(MaskCircleEffects, DrawnInSixBandsGiveTheWholeMaskAtFullSize) {
  const int W = 1920, H = 1080;
  const char* const Names[] = {"CircleSlideOut", "CircleFadeOut", "CircleSmoothOut",
                               "CircleSlideIn",  "CircleFadeIn",  "CircleSmoothIn",
                               "CircleSlide",    "CircleFade",    "CircleSmooth"};
  for (const char* Name : Names) {
    const TlxMaskProc Proc = FindMaskEffect(Name);
    ASSERT_NE(Proc, nullptr) << Name;
    for (int p : {0, 13, 50, 87}) {
      Mask whole(static_cast<std::size_t>(W) * H, 0);
      Proc(whole.data(), W, H, static_cast<std::uint8_t>(p));
      Mask banded(whole.size(), 0);
      for (int b = 0; b < 6; ++b) {
        TlxMaskRowWindow window(H * b / 6, H * (b + 1) / 6);
        Proc(banded.data(), W, H, static_cast<std::uint8_t>(p));
      }
      ASSERT_EQ(banded, whole) << Name << " at " << p << "%";
    }
  }
}

}  // namespace
}  // namespace lx
