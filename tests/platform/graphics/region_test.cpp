/*
 * Tests a GDI-style region API by combining rectangle regions and checking each result against
 * per-point boolean logic. TRgn owns one region handle and deletes it at scope exit. RectsOf reads
 * a region's rectangle list. Expected gives the reference membership of a point for each combine
 * mode, and ExpectSameSet checks a result against it over a grid of points. The tests cover fixed
 * overlapping squares, empty and disjoint results, equality regardless of construction, offsets
 * and hit tests, randomized combinations, and building a region from an array of rectangles.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics/gdi.h"

namespace lx {
namespace {

struct TRgn {
  HRGN H;
  explicit TRgn(HRGN R) : H(R) {}
  TRgn(int l, int t, int r, int b) : H(CreateRectRgn(l, t, r, b)) {}
  // A failed deletion is reported as a test failure, so each TRgn must hold a handle that nothing
  // else deletes.
  ~TRgn() { EXPECT_TRUE(DeleteObject(H)); }
  operator HRGN() const { return H; }
};

std::vector<RECT> RectsOf(HRGN R) {
  // The first call, with a null buffer and a count of zero, returns the rectangle count; the
  // second call fills a vector of exactly that size.
  std::vector<RECT> Out(static_cast<std::size_t>(GetRgnRects(R, nullptr, 0)));
  GetRgnRects(R, Out.data(), static_cast<int>(Out.size()));
  return Out;
}

bool Expected(bool a, bool b, int Mode) {
  switch (Mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    // Any other mode, such as RGN_COPY, keeps A's membership and ignores B.
    default: return a;
  }
}

// The region's rectangles must not overlap, and each point's membership must match.
void ExpectSameSet(HRGN Result, HRGN A, HRGN B, int Mode, int Extent) {
  auto Rects = RectsOf(Result);
  for (std::size_t i = 0; i < Rects.size(); ++i) {
    EXPECT_FALSE(Rects[i].IsEmpty());
    for (std::size_t j = i + 1; j < Rects.size(); ++j) {
      RECT I;
      EXPECT_FALSE(IntersectRect(I, Rects[i], Rects[j])) << "rectangles " << i << " and " << j;
    }
  }
  // The grid runs from -1 to Extent so that points just outside the inputs are checked too;
  // callers pass an Extent beyond every input's right and bottom edges (16 for the 15-pixel
  // squares, 34 for random rectangles reaching at most 24+1+8=33).
  for (int y = -1; y <= Extent; ++y)
    for (int x = -1; x <= Extent; ++x)
      ASSERT_EQ(PtInRegion(Result, x, y) != 0,
                Expected(PtInRegion(A, x, y) != 0, PtInRegion(B, x, y) != 0, Mode))
          << "mode " << Mode << " at " << x << "," << y;
}

TEST(GdiRegion, CombineOverlappingSquares) {
  struct Case {
    int Mode;
    int Kind;
    RECT Box;
    int Area;
  } Cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, 25},   {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, 175},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, 150}, {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, 75},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, 100},
  };
  // A and B are 10x10 squares sharing a 5x5 corner, so AND is 25, OR is 100+100-25=175, XOR drops
  // the overlap to 150, and DIFF leaves 75 inside A's box; any shape needing more than one
  // rectangle reports COMPLEXREGION.
  TRgn A(0, 0, 10, 10), B(5, 5, 15, 15);
  for (const Case& C : Cases) {
    TRgn R(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(R, A, B, C.Mode), C.Kind) << C.Mode;
    RECT Box;
    EXPECT_EQ(GetRgnBox(R, &Box), C.Kind);
    EXPECT_EQ(Box, C.Box) << C.Mode;
    int Area = 0;
    // The summed area equals the set's area only because ExpectSameSet below also proves the
    // rectangles disjoint.
    for (const RECT& Q : RectsOf(R)) Area += Q.Width() * Q.Height();
    EXPECT_EQ(Area, C.Area) << C.Mode;
    ExpectSameSet(R, A, B, C.Mode, 16);
  }
}

TEST(GdiRegion, DisjointAndEmptyResults) {
  TRgn A(0, 0, 4, 4), B(10, 0, 14, 4), R(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(R, A, B, RGN_AND), NULLREGION);
  // Box starts non-empty, which shows that GetRgnBox overwrites it for an empty region.
  RECT Box{1, 1, 2, 2};
  EXPECT_EQ(GetRgnBox(R, &Box), NULLREGION);
  EXPECT_TRUE(Box.IsEmpty());
  EXPECT_EQ(CombineRgn(R, A, A, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(R, A, A, RGN_XOR), NULLREGION);
  // The two 4x4 squares are 6 pixels apart and cannot merge, which gives two rectangles.
  EXPECT_EQ(CombineRgn(R, A, B, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(RectsOf(R).size(), 2u);
  EXPECT_EQ(CombineRgn(R, A, nullptr, RGN_OR), ERROR_REGION);
}

TEST(GdiRegion, EqualityDoesNotDependOnHowTheRegionWasBuilt) {
  // Two halves side by side, and top and bottom halves: both are the whole square.
  TRgn L(0, 0, 5, 10), Rr(5, 0, 10, 10), T(0, 0, 10, 5), Bm(0, 5, 10, 10), Whole(0, 0, 10, 10);
  TRgn X(0, 0, 0, 0), Y(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(X, L, Rr, RGN_OR), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(Y, T, Bm, RGN_OR), SIMPLEREGION);
  // Both splits must collapse into a single rectangle, since each combine reported SIMPLEREGION.
  EXPECT_TRUE(EqualRgn(X, Y));
  EXPECT_TRUE(EqualRgn(X, Whole));
  TRgn Ring(0, 0, 0, 0), Hole(3, 3, 6, 6);
  CombineRgn(Ring, Whole, Hole, RGN_DIFF);
  EXPECT_FALSE(EqualRgn(Ring, Whole));
  TRgn Filled(0, 0, 0, 0);
  CombineRgn(Filled, Ring, Hole, RGN_OR);
  // Equality holds even though Ring had to be stored as several rectangles around the hole.
  EXPECT_TRUE(EqualRgn(Filled, Whole));
}

TEST(GdiRegion, OffsetPointAndRectTests) {
  TRgn A(0, 0, 10, 10), Hole(3, 3, 6, 6), R(0, 0, 0, 0);
  CombineRgn(R, A, Hole, RGN_DIFF);
  EXPECT_EQ(OffsetRgn(R, 100, 50), COMPLEXREGION);
  RECT Box;
  GetRgnBox(R, &Box);
  EXPECT_EQ(Box, (RECT{100, 50, 110, 60}));
  EXPECT_TRUE(PtInRegion(R, 100, 50));
  EXPECT_FALSE(PtInRegion(R, 104, 54));  // in the hole
  EXPECT_FALSE(PtInRegion(R, 110, 50));  // right edge is exclusive
  RECT InHole{103, 53, 106, 56}, Touching{105, 55, 107, 57}, Outside{110, 60, 120, 70};
  EXPECT_FALSE(RectInRegion(R, &InHole));
  // The hole's pixels after the offset are columns and rows 103 to 105, so Touching's column 106
  // and row 56 lie in the ring, and a partial overlap is enough.
  EXPECT_TRUE(RectInRegion(R, &Touching));
  EXPECT_FALSE(RectInRegion(R, &Outside));
  EXPECT_TRUE(SetRectRgn(R, 5, 5, 1, 1));  // corners are ordered
  GetRgnBox(R, &Box);
  EXPECT_EQ(Box, (RECT{1, 1, 5, 5}));
}

TEST(GdiRegion, RandomCombinationsMatchPointwiseLogic) {
  // The fixed seed makes every run build the same regions.
  std::mt19937 Rng(1234);
  std::uniform_int_distribution<int> Coord(0, 24);
  auto RandomRegion = [&](int Count) {
    HRGN R = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < Count; ++i) {
      int l = Coord(Rng), t = Coord(Rng);
      // Each side is 1 + Coord/3, so from 1 to 9 pixels.
      HRGN Q = CreateRectRgn(l, t, l + 1 + Coord(Rng) / 3, t + 1 + Coord(Rng) / 3);
      // Every third rectangle is XORed in, which can punch holes and give the inputs irregular
      // shapes.
      CombineRgn(R, R, Q, i % 3 == 2 ? RGN_XOR : RGN_OR);
      DeleteObject(Q);
    }
    return R;
  };
  for (int Round = 0; Round < 40; ++Round) {
    TRgn A(RandomRegion(5)), B(RandomRegion(5));
    for (int Mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
      TRgn R(0, 0, 0, 0);
      CombineRgn(R, A, B, Mode);
      ExpectSameSet(R, A, B, Mode, 34);
      // The same set built another way compares equal.
      TRgn Again(0, 0, 0, 0);
      // XOR is rebuilt as (A-B) united with (B-A), a second path to the same set.
      if (Mode == RGN_XOR) {
        TRgn AB(0, 0, 0, 0), BA(0, 0, 0, 0);
        CombineRgn(AB, A, B, RGN_DIFF);
        CombineRgn(BA, B, A, RGN_DIFF);
        CombineRgn(Again, AB, BA, RGN_OR);
        EXPECT_TRUE(EqualRgn(R, Again));
      }
    }
  }
}

TEST(GdiRegion, FromRectsIsTheUnionOfItsRectangles) {
  // The first two rectangles overlap, and so do the third and fourth, so the union cannot simply
  // keep them as given.
  std::vector<RECT> Rects{{0, 0, 4, 2}, {2, 1, 8, 3}, {0, 5, 3, 6}, {1, 5, 6, 6}, {10, 0, 11, 9}};
  TRgn A(CreateRgnFromRects(Rects.data(), static_cast<int>(Rects.size())));
  TRgn B(0, 0, 0, 0);
  for (const RECT& Q : Rects) {
    TRgn One(CreateRectRgnIndirect(&Q));
    CombineRgn(B, B, One, RGN_OR);
  }
  EXPECT_TRUE(EqualRgn(A, B));
  // Comparing the lists requires both build paths to give the same decomposition, not only the
  // same set.
  EXPECT_EQ(RectsOf(A), RectsOf(B));
}

}  // namespace
}  // namespace lx
