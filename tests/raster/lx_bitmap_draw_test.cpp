#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <type_traits>
#include <limits>
#include <vector>

#include "raster/lx_bitmap.h"

namespace lx {
namespace {

// Every pixel distinct: Alpha | Y << 8 | X.
void Pattern(TlxBitmap& B, int W, int H, TlxColor Alpha = 0xFF000000u) {
  B.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) B.SetPixel(x, y, Alpha | static_cast<TlxColor>(y << 8 | x));
}

std::vector<TlxColor> Pixels(const TlxBitmap& B) {
  return std::vector<TlxColor>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

enum TMode { mOpaque, mTransparent, mBlend };
const char* const kModeNames[] = {"opaque", "transparent", "blend"};

void SetMode(TlxBitmap& B, TMode Mode) {
  B.SetAlphaBlend(Mode == mBlend);
  B.SetTransparent(Mode == mTransparent);
}

// ---- surface to surface ---------------------------------------------------------------------

TEST(TlxBitmapDraw, BlendUsesTheSourceAlpha) {
  TlxBitmap src, dst;
  src.SetSize(2, 1);
  src.SetPixel(0, 0, 0x80FF0000);
  src.SetPixel(1, 0, 0x00123456);
  src.SetAlphaBlend(true);
  dst.SetSize(2, 1);
  dst.Clear(0xFF0000FF);
  src.Draw(&dst, 0, 0);
  EXPECT_EQ(dst.GetPixel(0, 0), 0xFF80007Fu);
  EXPECT_EQ(dst.GetPixel(1, 0), 0xFF0000FFu);
}

TEST(TlxBitmapDraw, TransparentDrawSkipsKeyPixelsOnly) {
  TlxBitmap src, dst;
  src.SetSize(4, 1);
  src.SetPixel(0, 0, TransparentKeyColor);
  src.SetPixel(1, 0, 0xFF7F007F);  // the key colour with another alpha is still the key
  src.SetPixel(2, 0, 0x127F007E);
  src.SetPixel(3, 0, 0x00000000);
  src.SetTransparent(true);
  dst.SetSize(4, 1);
  dst.Clear(0xAABBCCDD);
  src.Draw(&dst, 0, 0);
  EXPECT_EQ(Pixels(dst), (std::vector<TlxColor>{0xAABBCCDD, 0xAABBCCDD, 0x127F007E, 0}));
}

TEST(TlxBitmapDraw, AlphaBlendWinsOverTransparent) {
  TlxBitmap src, dst;
  src.SetSize(1, 1);
  src.SetTransparent(true);
  src.SetAlphaBlend(true);
  src.SetPixel(0, 0, 0x807F007F);  // the key colour, skipped by a transparent draw
  dst.SetSize(1, 1);
  dst.Clear(0xFF000000);
  src.Draw(&dst, 0, 0);
  EXPECT_EQ(dst.GetPixel(0, 0), 0xFF400040u);
}

TEST(TlxBitmapDraw, NaturalSizeDrawIsCutToTheTarget) {
  TlxBitmap src, dst;
  Pattern(src, 4, 4);
  for (TPoint at : {TPoint{-1, -2}, TPoint{2, 1}, TPoint{-4, 0}, TPoint{3, 3}}) {
    dst.SetSize(3, 3);
    dst.Clear(0x11111111);
    src.Draw(&dst, at.X, at.Y);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        const int sx = x - at.X, sy = y - at.Y;
        const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
        EXPECT_EQ(dst.GetPixel(x, y), inside ? src.GetPixel(sx, sy) : 0x11111111u)
            << "at " << at.X << "," << at.Y << " pixel " << x << "," << y;
      }
  }
}

TEST(TlxBitmapDraw, PartOfTheSourceAtAPosition) {
  TlxBitmap src, dst;
  Pattern(src, 6, 5);
  dst.SetSize(4, 4);
  src.Draw(&dst, 1, 2, Rect(3, 1, 6, 3));
  EXPECT_EQ(dst.GetPixel(1, 2), src.GetPixel(3, 1));
  EXPECT_EQ(dst.GetPixel(3, 3), src.GetPixel(5, 2));
  EXPECT_EQ(dst.GetPixel(0, 2), 0u);
  EXPECT_EQ(dst.GetPixel(1, 1), 0u);
}

// Nearest-neighbour stretching: which source column and row each destination pixel reads.
TEST(TlxBitmapDraw, StretchSamplesTheDocumentedColumnsAndRows) {
  struct Case {
    int SrcW, SrcH;
    TRect Dst;  // on a target wide enough for every case
    std::vector<int> Cols, Rows;
  };
  const Case cases[] = {
      {3, 1, Rect(0, 0, 5, 1), {0, 0, 1, 1, 2}, {0}},  // step 0.5, truncated
      {4, 1, Rect(0, 0, 1, 1), {1}, {0}},              // one column: (0 + 4 - 1) div 2
      {1, 4, Rect(0, 0, 1, 1), {0}, {1}},              // one row likewise
      {3, 3, Rect(0, 0, 5, 5), {0, 0, 1, 1, 2}, {0, 0, 1, 1, 2}},
      {5, 2, Rect(0, 0, 3, 1), {0, 2, 4}, {0}},              // shrinking
      {2, 1, Rect(0, 0, 7, 1), {0, 0, 0, 0, 0, 0, 1}, {0}},  // 6 * (1/6 in single) reaches 1
      {3, 1, Rect(-2, 0, 3, 1), {0, 0, 1, 1, 2}, {0}},       // cut at the left
      // 1/25 rounds down in single precision: the last column stays one short of the end.
      {2, 1, Rect(0, 0, 26, 1), std::vector<int>(26, 0), {0}},
  };
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    for (const Case& c : cases) {
      TlxBitmap src, dst;
      Pattern(src, c.SrcW, c.SrcH);
      SetMode(src, mode);
      dst.SetSize(30, 6);
      dst.Clear(0x11111111);
      src.Draw(&dst, c.Dst);
      for (int j = 0; j < c.Dst.Height(); ++j)
        for (int i = 0; i < c.Dst.Width(); ++i) {
          const int x = c.Dst.Left + i, y = c.Dst.Top + j;
          if (x < 0) continue;
          EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(c.Cols[i], c.Rows[j]))
              << kModeNames[mode] << " " << c.SrcW << "x" << c.SrcH << " pixel " << x << "," << y;
        }
      // Nothing outside the destination rectangle.
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 30; ++x)
          if (!c.Dst.Contains(x, y)) {
            EXPECT_EQ(dst.GetPixel(x, y), 0x11111111u);
          }
    }
  }
}

TEST(TlxBitmapDraw, StretchedPartOfTheSource) {
  TlxBitmap src, dst;
  Pattern(src, 8, 8);
  dst.SetSize(4, 2);
  src.Draw(&dst, Rect(0, 0, 4, 2), Rect(2, 3, 4, 4));  // 2 x 1 part to 4 x 2
  // Column step 1/3: 0, 0.33, 0.67, 1.0 -> 2, 2, 2, 3; rows: step 0 -> row 3.
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ((std::vector<TlxColor>{dst.GetPixel(0, y), dst.GetPixel(1, y), dst.GetPixel(2, y),
                                     dst.GetPixel(3, y)}),
              (std::vector<TlxColor>{src.GetPixel(2, 3), src.GetPixel(2, 3), src.GetPixel(2, 3),
                                     src.GetPixel(3, 3)}));
}

TEST(TlxBitmapDraw, SourceRectOutsideTheSourceDrawsNothing) {
  TlxBitmap src, dst;
  Pattern(src, 4, 3);
  const TRect bad[] = {Rect(0, 0, 5, 3),  Rect(0, 0, 4, 4), Rect(-1, 0, 3, 3),
                       Rect(0, -1, 4, 2), Rect(2, 0, 2, 3), Rect(0, 0, 0, 0)};
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    SetMode(src, mode);
    for (const TRect& sr : bad) {
      dst.SetSize(6, 6);
      dst.Clear(0x11111111);
      src.Draw(&dst, 0, 0, sr);              // natural size
      src.Draw(&dst, Rect(0, 0, 6, 6), sr);  // stretched
      EXPECT_EQ(Pixels(dst), std::vector<TlxColor>(36, 0x11111111u))
          << kModeNames[mode] << " " << sr.Left << "," << sr.Top << "," << sr.Right << ","
          << sr.Bottom;
    }
  }
}

// ---- tiling ---------------------------------------------------------------------------------

// What a tiling of SR over DR leaves at (X, Y) of a target whose other pixels are Background.
TlxColor TiledPixel(const TlxBitmap& Src, const TRect& DR, const TRect& SR, int X, int Y,
                    TlxColor Background) {
  if (!DR.Contains(X, Y)) return Background;
  return Src.GetPixel(SR.Left + (X - DR.Left) % SR.Width(), SR.Top + (Y - DR.Top) % SR.Height());
}

TEST(TlxBitmapDraw, TileRepeatsThePartAndCutsTheLastTiles) {
  TlxBitmap src;
  Pattern(src, 12, 12);
  struct Case {
    TRect DR, SR;
  };
  const Case cases[] = {
      {Rect(0, 1, 25, 11), Rect(1, 1, 11, 11)},  // tiles at x = 0, 10, 20; the last 5 wide
      {Rect(3, 2, 29, 27), Rect(0, 0, 10, 10)},  // cut on both axes
      {Rect(-4, -3, 9, 8), Rect(2, 2, 5, 6)},    // starting outside the target
      {Rect(0, 0, 30, 30), Rect(0, 0, 0, 5)},    // empty part: nothing
  };
  for (const Case& c : cases) {
    TlxBitmap dst;
    dst.SetSize(30, 30);
    dst.Clear(0x11111111);
    src.Tile(&dst, c.DR, c.SR);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const TlxColor expected =
            c.SR.IsEmpty() ? 0x11111111u : TiledPixel(src, c.DR, c.SR, x, y, 0x11111111u);
        ASSERT_EQ(dst.GetPixel(x, y), expected) << "pixel " << x << "," << y;
      }
  }
}

TEST(TlxBitmapDraw, TileClipDrawsWholeTilesThatMeetTheClip) {
  TlxBitmap src;
  Pattern(src, 10, 10);
  const TRect dr = Rect(0, 0, 25, 20), sr = Rect(0, 0, 10, 10);
  TlxBitmap tiled, clipped;
  tiled.SetSize(25, 20);
  src.Tile(&tiled, dr, sr);

  clipped.SetSize(25, 20);
  src.TileClip(&clipped, dr, TRect{}, sr);
  EXPECT_EQ(Pixels(clipped), Pixels(tiled)) << "an empty clip restricts nothing";

  clipped.Clear(0);
  src.TileClip(&clipped, dr, Rect(12, 2, 13, 3), sr);  // meets only the tile at (10, 0)
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 25; ++x) {
      const bool inTile = x >= 10 && x < 20 && y < 10;
      ASSERT_EQ(clipped.GetPixel(x, y), inTile ? tiled.GetPixel(x, y) : 0u) << x << "," << y;
    }
}

// ---- MergeDraw, FillRect, DrawGraphic -------------------------------------------------------

TEST(TlxBitmapDraw, MergeDrawLaysTheSourceUnderTheDestination) {
  TlxBitmap src, dst;
  src.SetSize(3, 1);
  src.Clear(0x400000FF);
  dst.SetSize(4, 1);
  dst.SetPixel(0, 0, 0x00FFFFFF);  // transparent: takes the source, alpha included
  dst.SetPixel(1, 0, 0xFF123456);  // opaque: stays
  dst.SetPixel(2, 0, 0x80FF0000);  // partial: merged over the source
  dst.SetPixel(3, 0, 0x00ABCDEF);  // outside the merged part
  dst.SetAlphaBlend(true);
  src.SetTransparent(true);  // flags are not consulted
  dst.MergeDraw(&src, 0, 0, Rect(0, 0, 3, 1));
  EXPECT_EQ(Pixels(dst), (std::vector<TlxColor>{0x400000FF, 0xFF123456,
                                                MergePixel(0x80FF0000, 0x400000FF), 0x00ABCDEF}));
  EXPECT_EQ(dst.GetPixel(2, 0), 0x4080007Fu);
}

TEST(TlxBitmapDraw, MergeDrawMovesNegativeSourceOriginToThePosition) {
  TlxBitmap src, dst;
  Pattern(src, 3, 2, 0x10000000u);
  dst.SetSize(4, 3);
  dst.MergeDraw(&src, 0, 0, Rect(-1, -1, 9, 9));  // part cut to the source, moved by (1, 1)
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && y >= 1;
      EXPECT_EQ(dst.GetPixel(x, y), inside ? src.GetPixel(x - 1, y - 1) : 0u) << x << "," << y;
    }
}

TEST(TlxBitmapDraw, FillRectIsCutToTheSurface) {
  struct Case {
    bool AlphaBlend;
    TlxColor Color, Expected;
  };
  const Case cases[] = {
      {false, 0x80FF0000, 0x80FF0000},  // written unchanged
      {false, 0x00000000, 0x00000000}, {false, 0xFFFFFFFF, 0xFFFFFFFF},
      {true, 0x80FF0000, 0xFF80007F},  // blended, destination alpha kept
      {true, 0xFF00FF00, 0xFF00FF00},  {true, 0x00FFFFFF, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    TlxBitmap b;
    b.SetSize(10, 10);
    b.Clear(0xFF0000FF);
    b.SetAlphaBlend(c.AlphaBlend);
    b.FillRect(Rect(-5, -5, 3, 2), c.Color);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(b.GetPixel(x, y), x < 3 && y < 2 ? c.Expected : 0xFF0000FFu)
            << std::hex << c.Color << std::dec << " at " << x << "," << y;
  }
  TlxBitmap b;
  b.SetSize(2, 2);
  b.FillRect(Rect(2, 0, 5, 2), 0xFFFFFFFF);  // entirely outside
  b.FillRect(Rect(1, 1, 1, 2), 0xFFFFFFFF);  // empty
  EXPECT_EQ(Pixels(b), std::vector<TlxColor>(4, 0u));
}

TEST(TlxBitmapDraw, DrawGraphicLeavesUncoveredPixels) {
  TBitmap graphic;
  graphic.SetPixelFormat(pf32bit);
  graphic.SetSize(2, 2);
  graphic.Canvas()->Brush()->SetColor(static_cast<TColor>(0x00563412));
  graphic.Canvas()->FillRect(Rect(0, 0, 2, 2));
  graphic.Canvas()->SetPixel(1, 1, clFuchsia);  // magenta counts as not painted

  TlxBitmap b;
  b.SetSize(5, 5);
  b.Clear(0x01020304);
  b.DrawGraphic(&graphic, Rect(1, 1, 3, 3));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool painted = x >= 1 && x < 3 && y >= 1 && y < 3 && !(x == 2 && y == 2);
      if (painted)
        EXPECT_EQ(b.GetPixel(x, y) & 0x00FFFFFFu, 0x123456u) << x << "," << y;
      else
        EXPECT_EQ(b.GetPixel(x, y), 0x01020304u) << x << "," << y;
    }
}

// ---- device-context targets -----------------------------------------------------------------

TEST(TlxBitmapDraw, DrawOntoAnotherSurfacesDCFollowsItsWindowOrigin) {
  TlxBitmap src;
  Pattern(src, 3, 2, 0x80000000u);
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    SetMode(src, mode);
    TlxBitmap expected, target;
    expected.SetSize(6, 5);
    expected.Clear(0xFF405060);
    target.SetSize(6, 5);
    target.Clear(0xFF405060);
    src.Draw(&expected, 1, 2);
    src.Draw(&expected, Rect(3, 0, 6, 4));

    SetWindowOrgEx(target.DC(), 4, -1, nullptr);
    src.Draw(target.DC(), 5, 1);
    src.Draw(target.Canvas(), Rect(7, -1, 10, 3));
    EXPECT_EQ(Pixels(target), Pixels(expected)) << kModeNames[mode];

    TlxBitmap tiledExpected, tiled;
    tiledExpected.SetSize(6, 5);
    src.Tile(&tiledExpected, Rect(0, 0, 5, 5), Rect(0, 0, 3, 2));
    tiled.SetSize(6, 5);
    SetWindowOrgEx(tiled.DC(), 4, -1, nullptr);
    src.Tile(tiled.DC(), Rect(4, -1, 9, 4), Rect(0, 0, 3, 2));
    EXPECT_EQ(Pixels(tiled), Pixels(tiledExpected)) << "Tile " << kModeNames[mode];
    tiled.Clear(0);
    src.TileClip(tiled.DC(), Rect(4, -1, 9, 4), TRect{}, Rect(0, 0, 3, 2));
    EXPECT_EQ(Pixels(tiled), Pixels(tiledExpected)) << "TileClip " << kModeNames[mode];
  }
}

// A platform bitmap and a surface holding the same pixels.
struct TForeignPair {
  TBitmap Foreign;
  TlxBitmap Surface;
  TForeignPair(int W, int H) {
    Foreign.SetPixelFormat(pf32bit);
    Foreign.SetSize(W, H);
    Surface.SetSize(W, H);
    for (int y = 0; y < H; ++y) {
      auto* row = static_cast<TlxColor*>(Foreign.ScanLine(y));
      for (int x = 0; x < W; ++x) {
        const TlxColor p = 0xFF000000u | static_cast<TlxColor>(x * 40) << 16 |
                           static_cast<TlxColor>(y * 50) << 8 | 0x30;
        row[x] = p;
        Surface.SetPixel(x, y, p);
      }
    }
  }
  std::vector<TlxColor> ForeignPixels() {
    std::vector<TlxColor> out;
    for (int y = 0; y < Foreign.Height(); ++y) {
      auto* row = static_cast<TlxColor*>(Foreign.ScanLine(y));
      out.insert(out.end(), row, row + Foreign.Width());
    }
    return out;
  }
};

TEST(TlxBitmapDraw, DrawOntoAForeignDCEqualsTheSurfaceDraw) {
  TlxBitmap src;
  src.SetSize(3, 2);
  const TlxColor pixels[] = {0x00FFFFFF, 0x40FF0000,          0x80FF8000,
                             0xFF00FF00, TransparentKeyColor, 0xC01020FF};
  std::memcpy(src.Bits(), pixels, sizeof(pixels));
  // The platform stretches by its own column map; only the blend composes a stretched
  // picture itself, so only there must stretched results agree.
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    SetMode(src, mode);
    TForeignPair pair(8, 6);
    if (mode == mBlend) {
      src.Draw(pair.Foreign.Canvas(), Rect(1, 1, 7, 5));
      src.Draw(&pair.Surface, Rect(1, 1, 7, 5));
    }
    src.Draw(pair.Foreign.Canvas()->Handle(), 2, 0);
    src.Draw(&pair.Surface, 2, 0);
    src.Draw(pair.Foreign.Canvas(), 6, 5, Rect(1, 0, 3, 2));  // cut at the device's edge
    src.Draw(&pair.Surface, 6, 5, Rect(1, 0, 3, 2));
    EXPECT_EQ(pair.ForeignPixels(), Pixels(pair.Surface)) << kModeNames[mode];
  }
}

TEST(TlxBitmapDraw, TileIntoABottomUpSectionOfAForeignDC) {
  constexpr int W = 9, H = 7;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = W;
  info.bmiHeader.biHeight = H;  // positive: bottom-up rows
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(section));
  ASSERT_NE(old, nullptr);
  SetWindowOrgEx(dc, -2, 1, nullptr);

  TlxBitmap src;
  Pattern(src, 5, 4, 0x80000000u);
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    SetMode(src, mode);
    src.SetPixel(1, 1, TransparentKeyColor);
    auto* memory = static_cast<TlxColor*>(bits);
    std::fill(memory, memory + W * H, 0xFF336699u);
    TlxBitmap expected;
    expected.SetSize(W, H);
    expected.Clear(0xFF336699u);
    // Logical (-3, 0) is device (-1, -1): the tiles start outside the section.
    src.Tile(&expected, Rect(-1, -1, 9, 8), Rect(1, 0, 5, 3));
    src.Tile(dc, Rect(-3, 0, 7, 9), Rect(1, 0, 5, 3));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(memory[(H - 1 - y) * W + x], expected.GetPixel(x, y))
            << kModeNames[mode] << " " << x << "," << y;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(section));
}

// ---- edges of the inputs --------------------------------------------------------------------

TEST(TlxBitmapDraw, NullTargetsDrawNothing) {
  TlxBitmap src;
  Pattern(src, 3, 2);
  TCanvas* none = nullptr;
  const TRect r = Rect(0, 0, 4, 4), part = Rect(0, 0, 2, 2);
  src.Draw(none, 0, 0);
  src.Draw(none, 1, 1, part);
  src.Draw(none, r);
  src.Draw(none, r, part);
  src.Tile(none, r, part);
  src.TileClip(none, r, TRect{}, part);
  src.Draw(static_cast<TlxBitmap*>(nullptr), 0, 0);
  src.Tile(static_cast<TlxBitmap*>(nullptr), r, part);
  src.TileClip(static_cast<TlxBitmap*>(nullptr), r, TRect{}, part);
  src.Draw(static_cast<HDC>(nullptr), 0, 0);
  src.Tile(static_cast<HDC>(nullptr), r, part);
  SUCCEED();  // reaching here is the test: each of these dereferenced its target before
}

// Positions and rectangles at the ends of the integer range draw nothing and overflow nowhere
// (the sanitizer build reports any signed overflow).
TEST(TlxBitmapDraw, RectanglesNearTheIntegerLimitsDrawNothing) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  TlxBitmap src;
  Pattern(src, 4, 4);
  struct Case {
    const char* What;
    TRect DR, SR;
  };
  const Case cases[] = {
      {"far right", Rect(kMax - 2, 0, kMax, 4), Rect(0, 0, 4, 4)},
      {"wider than int", Rect(kMin, 0, kMax, 4), Rect(0, 0, 4, 4)},
      {"taller than int", Rect(0, kMin, 4, kMax), Rect(0, 0, 4, 4)},
      {"source wider than int", Rect(0, 0, 4, 4), Rect(kMin, 0, kMax, 4)},
      {"source far away", Rect(0, 0, 4, 4), Rect(kMax - 1, kMax - 1, kMax, kMax)},
  };
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    SetMode(src, mode);
    for (const Case& c : cases) {
      TlxBitmap dst;
      dst.SetSize(6, 6);
      dst.Clear(0x11223344);
      src.Draw(&dst, c.DR, c.SR);
      src.Tile(&dst, c.DR, c.SR);
      src.TileClip(&dst, c.DR, Rect(0, 0, 2, 2), c.SR);
      src.Draw(dst.DC(), c.DR, c.SR);
      src.Tile(dst.Canvas(), c.DR, c.SR);
      EXPECT_EQ(Pixels(dst), std::vector<TlxColor>(36, 0x11223344))
          << c.What << " " << kModeNames[mode];
    }
    for (TPoint at : {TPoint{kMax, 0}, TPoint{0, kMax - 1}, TPoint{kMin, kMin}}) {
      TlxBitmap dst;
      dst.SetSize(6, 6);
      dst.Clear(0x11223344);
      src.Draw(&dst, at.X, at.Y);
      src.Draw(&dst, at.X, at.Y, Rect(kMin, 0, kMax, 2));
      src.Draw(dst.Canvas(), at.X, at.Y);
      EXPECT_EQ(Pixels(dst), std::vector<TlxColor>(36, 0x11223344)) << at.X << "," << at.Y;
    }
  }
}

// A surface drawn onto itself reads its pixels as they were before the draw, whichever way
// it moves, in every mode and stretched.
TEST(TlxBitmapDraw, DrawingASurfaceOntoItselfCopiesAsThroughATemporary) {
  struct Case {
    TRect DR, SR;
  };
  const Case cases[] = {
      {Rect(2, 1, 8, 6), Rect(0, 0, 6, 5)},  // down and right
      {Rect(1, 0, 8, 7), Rect(0, 0, 7, 7)},  // right by one
      {Rect(0, 2, 7, 9), Rect(0, 0, 7, 7)},  // down by two
      {Rect(0, 0, 6, 5), Rect(2, 1, 8, 6)},  // up and left
      {Rect(1, 1, 9, 9), Rect(0, 0, 4, 4)},  // stretched down and right
  };
  for (TMode mode : {mOpaque, mTransparent, mBlend}) {
    for (const Case& c : cases) {
      TlxBitmap self;
      Pattern(self, 9, 9, 0x80000000u);
      self.SetPixel(1, 1, TransparentKeyColor);
      SetMode(self, mode);
      TlxBitmap copy, expected;
      copy.Assign(&self);
      expected.Assign(&self);
      copy.Draw(&expected, c.DR, c.SR);
      self.Draw(&self, c.DR, c.SR);
      EXPECT_EQ(Pixels(self), Pixels(expected))
          << kModeNames[mode] << " to " << c.DR.Left << "," << c.DR.Top;
    }
  }
}

// A blend onto a device context composes only the part of the destination that the device
// has: a huge stretch onto a tiny canvas neither raises nor allocates the whole rectangle.
TEST(TlxBitmapDraw, BlendOntoADeviceIsCutToTheDeviceFirst) {
  TlxBitmap src;
  src.SetSize(2, 2);
  const TlxColor pixels[] = {0x80FF0000, 0x4000FF00, 0xC00000FF, 0xFFFFFFFF};
  std::memcpy(src.Bits(), pixels, sizeof(pixels));
  const TRect huge = Rect(-10, -20, 29990, 29980);
  // Only the blend composes a stretched picture itself (the platform stretches the others by
  // its own column map), so only there must the pixels agree.
  SetMode(src, mTransparent);
  TForeignPair keyed(4, 4);
  EXPECT_NO_THROW(src.Draw(keyed.Foreign.Canvas(), huge));
  SetMode(src, mBlend);
  TForeignPair pair(4, 4);
  EXPECT_NO_THROW(src.Draw(pair.Foreign.Canvas(), huge));
  src.Draw(&pair.Surface, huge);
  EXPECT_EQ(pair.ForeignPixels(), Pixels(pair.Surface));
  // Partly off the device on every side.
  TForeignPair edge(4, 4);
  src.Draw(edge.Foreign.Canvas(), Rect(-3, -1, 6, 7));
  src.Draw(&edge.Surface, Rect(-3, -1, 6, 7));
  EXPECT_EQ(edge.ForeignPixels(), Pixels(edge.Surface));
}

// Tiles that lie off the target are not visited: a one-pixel tile over a rectangle of four
// billion billion tiles ends at once with the target's pixels right.
TEST(TlxBitmapDraw, TileSkipsTilesOffTheTarget) {
  TlxBitmap src;
  Pattern(src, 3, 2);
  const TRect huge = Rect(-1000000000, -1000000000, 1000000000, 1000000000);
  for (const TRect& sr : {Rect(1, 0, 2, 1), Rect(0, 0, 3, 2)}) {
    TlxBitmap dst;
    dst.SetSize(7, 5);
    src.Tile(&dst, huge, sr);
    TlxBitmap viaDC;
    viaDC.SetSize(7, 5);
    src.Tile(viaDC.Canvas(), huge, sr);
    TForeignPair foreign(7, 5);
    src.Tile(foreign.Foreign.Canvas(), huge, sr);
    src.TileClip(foreign.Foreign.Canvas(), huge, Rect(-5, -5, 3, 3), sr);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const TlxColor want = TiledPixel(src, huge, sr, x, y, 0);
        ASSERT_EQ(dst.GetPixel(x, y), want) << x << "," << y;
        ASSERT_EQ(viaDC.GetPixel(x, y), want) << x << "," << y;
        ASSERT_EQ(foreign.ForeignPixels()[static_cast<std::size_t>(y * 7 + x)], want);
      }
  }
}

// ---- moving and const surfaces --------------------------------------------------------------

static_assert(std::is_nothrow_move_constructible_v<TlxBitmap>);
static_assert(std::is_nothrow_move_assignable_v<TlxBitmap>);
static_assert(std::is_same_v<decltype(std::declval<const TlxBitmap&>().Bits()), const TlxColor*>);
static_assert(
    std::is_same_v<decltype(std::declval<const TlxBitmap&>().GetScanLine(0)), const TlxColor*>);
static_assert(
    std::is_same_v<decltype(std::declval<const TlxBitmap&>().GetPixelPtr(0, 0)), const TlxColor*>);

TEST(TlxBitmapDraw, AMovedSurfaceTakesItsStorageAlong) {
  TlxBitmap a;
  Pattern(a, 5, 3);
  a.SetName("moved");
  a.SetAlphaBlend(true);
  const std::vector<TlxColor> before = Pixels(a);
  HDC dc = a.DC();
  TlxBitmap b(std::move(a));
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(a.Bits(), nullptr);
  EXPECT_EQ(FindBitmapByDC(dc), &b);
  EXPECT_EQ(Pixels(b), before);
  EXPECT_EQ(b.Name(), "moved");
  EXPECT_TRUE(b.AlphaBlend());

  TlxBitmap c;
  c.SetSize(2, 2);
  TCanvas* kept = c.Canvas();
  HDC oldDC = c.DC();
  c = std::move(b);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(c.Canvas(), kept);  // the canvas stays with its object, now on the moved storage
  EXPECT_EQ(c.Canvas()->Handle(), dc);
  EXPECT_EQ(FindBitmapByDC(dc), &c);
  EXPECT_NE(FindBitmapByDC(oldDC), &c);
  c.Canvas()->SetPixel(0, 0, clRed);
  EXPECT_EQ(c.GetPixel(0, 0) & 0xFFFFFF, 0xFF0000u);

  // Drawing and tiling read a const source.
  const TlxBitmap& source = c;
  TlxBitmap target;
  target.SetSize(5, 3);
  source.Draw(&target, 0, 0);
  source.Tile(&target, Rect(0, 0, 5, 3), Rect(0, 0, 5, 3));
  EXPECT_EQ(target.GetPixel(4, 2), c.GetPixel(4, 2));
}

}  // namespace
}  // namespace lx
