#include "platform/graphics/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/gdi_internal.h"

namespace lx {
namespace {

// A memory DC with a top-down section of W x H pixels of the given depth selected.
struct TSurfaceDC {
  HDC DC = nullptr;
  HBITMAP Bmp = nullptr;
  HGDIOBJ Old = nullptr;
  void* Bits = nullptr;
  int W, H, Depth;

  TSurfaceDC(int AW, int AH, int ADepth = 32, bool BottomUp = false) : W(AW), H(AH), Depth(ADepth) {
    BITMAPINFO Info{};
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = BottomUp ? H : -H;
    Info.bmiHeader.biBitCount = static_cast<WORD>(Depth);
    if (Depth == 8) {
      // A grey ramp.
      Info.bmiHeader.biClrUsed = 256;
      for (int i = 0; i < 256; ++i)
        Info.bmiColors[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    Bmp = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, Bmp);
  }
  ~TSurfaceDC() {
    SelectObject(DC, Old);
    EXPECT_TRUE(DeleteDC(DC));
    EXPECT_TRUE(DeleteObject(Bmp));
  }
  std::uint32_t* Px() { return static_cast<std::uint32_t*>(Bits); }
  std::uint32_t& At(int x, int y) { return Px()[y * W + x]; }
  void Fill(std::uint32_t V) { std::fill(Px(), Px() + W * H, V); }
  // Distinct, recognisable pixels (alpha varies too).
  void Pattern() {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        At(x, y) = 0x01000000u * (0x40 + x + 8 * y) | (y << 8) | x | 0x100000;
  }
};

TEST(Gdi, BitBltGoesThroughBothWindowOriginsAndTheClip) {
  struct Case {
    POINT DestOrg, SrcOrg, DestViewport;
    RECT Clip;  // device coordinates of the destination
    int X, Y, W, H, SX, SY;
  } Cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, {0, 0, 10, 10}, 1, 2, 4, 4, 0, 0},
      {{-2, -3}, {0, 0}, {0, 0}, {3, 0, 10, 5}, 0, 0, 4, 4, 0, 0},
      {{5, 5}, {1, 2}, {0, 0}, {0, 0, 10, 10}, 6, 6, 3, 3, 1, 2},
      {{2, 0}, {0, 0}, {4, 1}, {0, 0, 6, 10}, 0, 0, 6, 6, 0, 0},
      {{0, 0}, {-1, -1}, {0, 0}, {0, 0, 10, 10}, 8, 8, 4, 4, 0, 0},  // cut at the edges
  };
  for (const Case& C : Cases) {
    TSurfaceDC Src(6, 6), Dst(10, 10);
    Src.Pattern();
    Dst.Fill(0x11223344);
    SetWindowOrgEx(Dst.DC, C.DestOrg.X, C.DestOrg.Y, nullptr);
    SetViewportOrgEx(Dst.DC, C.DestViewport.X, C.DestViewport.Y, nullptr);
    SetWindowOrgEx(Src.DC, C.SrcOrg.X, C.SrcOrg.Y, nullptr);
    HRGN Clip = CreateRectRgnIndirect(&C.Clip);
    SelectClipRgn(Dst.DC, Clip);
    DeleteObject(Clip);
    EXPECT_TRUE(BitBlt(Dst.DC, C.X, C.Y, C.W, C.H, Src.DC, C.SX, C.SY, SRCCOPY));
    // Reference: device = logical - window origin + viewport origin.
    int DX = C.X - C.DestOrg.X + C.DestViewport.X, DY = C.Y - C.DestOrg.Y + C.DestViewport.Y;
    int SX = C.SX - C.SrcOrg.X, SY = C.SY - C.SrcOrg.Y;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        int sx = x - DX + SX, sy = y - DY + SY;
        bool Inside = x >= DX && x < DX + C.W && y >= DY && y < DY + C.H && C.Clip.Contains(x, y) &&
                      sx >= 0 && sx < 6 && sy >= 0 && sy < 6;
        ASSERT_EQ(Dst.At(x, y), Inside ? Src.At(sx, sy) : 0x11223344u)
            << "case origin " << C.DestOrg.X << "," << C.DestOrg.Y << " pixel " << x << "," << y;
      }
  }
}

TEST(Gdi, BitBltWithinOneSurfaceHandlesOverlap) {
  TSurfaceDC S(8, 8);
  S.Pattern();
  std::vector<std::uint32_t> Before(S.Px(), S.Px() + 64);
  BitBlt(S.DC, 2, 1, 6, 6, S.DC, 0, 0, SRCCOPY);
  for (int y = 1; y < 7; ++y)
    for (int x = 2; x < 8; ++x) ASSERT_EQ(S.At(x, y), Before[(y - 1) * 8 + (x - 2)]);
}

TEST(Gdi, RopsFillWithoutSource) {
  TSurfaceDC S(4, 1);
  S.Fill(0x12345678);
  BitBlt(S.DC, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
  BitBlt(S.DC, 1, 0, 1, 1, nullptr, 0, 0, WHITENESS);
  HBRUSH B = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
  HGDIOBJ Old = SelectObject(S.DC, B);
  BitBlt(S.DC, 2, 0, 1, 1, nullptr, 0, 0, PATCOPY);
  SelectObject(S.DC, Old);
  DeleteObject(B);
  EXPECT_EQ(S.At(0, 0), 0xFF000000u);
  EXPECT_EQ(S.At(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(S.At(2, 0), 0xFF102030u);
  EXPECT_EQ(S.At(3, 0), 0x12345678u);
}

TEST(Gdi, StretchBltSamplesNearestPixelCentres) {
  TSurfaceDC Src(4, 2), Dst(8, 4);
  Src.Pattern();
  SetStretchBltMode(Dst.DC, COLORONCOLOR);
  // Doubling: every source pixel becomes a 2 x 2 block.
  EXPECT_TRUE(StretchBlt(Dst.DC, 0, 0, 8, 4, Src.DC, 0, 0, 4, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Dst.At(x, y), Src.At(x / 2, y / 2));
  // Three columns into five: centres 0.3, 0.9, 1.5, 2.1, 2.7 of the source.
  Dst.Fill(0);
  StretchBlt(Dst.DC, 0, 0, 5, 1, Src.DC, 0, 0, 3, 1, SRCCOPY);
  const int Cols[] = {0, 0, 1, 2, 2};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Dst.At(x, 0), Src.At(Cols[x], 0)) << x;
  EXPECT_EQ(Dst.At(5, 0), 0u);
  // Halving: four columns into two read columns 1 and 3.
  Dst.Fill(0);
  StretchBlt(Dst.DC, 0, 0, 2, 1, Src.DC, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(Dst.At(0, 0), Src.At(1, 0));
  EXPECT_EQ(Dst.At(1, 0), Src.At(3, 0));
  // A negative width mirrors: the run ends at the given column.
  Dst.Fill(0);
  StretchBlt(Dst.DC, 3, 0, -4, 1, Src.DC, 0, 0, 4, 1, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Dst.At(x, 0), Src.At(3 - x, 0)) << x;
}

TEST(Gdi, TransparentBltSkipsTheKeyWhateverItsAlpha) {
  TSurfaceDC Src(4, 1), Dst(8, 2);
  Src.At(0, 0) = 0x007F007F;  // the key with alpha 0
  Src.At(1, 0) = 0xFF102030;
  Src.At(2, 0) = 0x807F007F;  // the key with another alpha
  Src.At(3, 0) = 0x407F007E;  // not the key
  Dst.Fill(0xAAAAAAAA);
  EXPECT_TRUE(TransparentBlt(Dst.DC, 0, 0, 4, 1, Src.DC, 0, 0, 4, 1, RGB(0x7F, 0, 0x7F)));
  EXPECT_EQ(Dst.At(0, 0), 0xAAAAAAAAu);
  EXPECT_EQ(Dst.At(1, 0), 0xFF102030u);
  EXPECT_EQ(Dst.At(2, 0), 0xAAAAAAAAu);
  EXPECT_EQ(Dst.At(3, 0), 0x407F007Eu);
  // Stretched: each kept source pixel covers two destination pixels.
  Dst.Fill(0xAAAAAAAA);
  TransparentBlt(Dst.DC, 0, 1, 8, 1, Src.DC, 0, 0, 4, 1, RGB(0x7F, 0, 0x7F));
  const std::uint32_t Row[] = {0xAAAAAAAA, 0xAAAAAAAA, 0xFF102030, 0xFF102030,
                               0xAAAAAAAA, 0xAAAAAAAA, 0x407F007E, 0x407F007E};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Dst.At(x, 1), Row[x]) << x;
}

TEST(Gdi, SaveAndRestoreBringBackOriginClipAndObjects) {
  TSurfaceDC S(10, 10);
  SetWindowOrgEx(S.DC, 1, 2, nullptr);
  IntersectClipRect(S.DC, 1, 2, 5, 6);  // logical: device (0, 0, 4, 4)
  HPEN Pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HGDIOBJ OldPen = SelectObject(S.DC, Pen);
  EXPECT_EQ(SaveDC(S.DC), 1);
  SetWindowOrgEx(S.DC, 7, 7, nullptr);
  SelectClipRgn(S.DC, nullptr);
  SelectObject(S.DC, GetStockObject(WHITE_PEN));
  EXPECT_EQ(SaveDC(S.DC), 2);
  SetWindowOrgEx(S.DC, 9, 9, nullptr);
  // The pen is still referred to by a saved state.
  EXPECT_FALSE(DeleteObject(Pen));
  EXPECT_TRUE(RestoreDC(S.DC, -2));
  POINT Org;
  GetWindowOrgEx(S.DC, &Org);
  EXPECT_EQ(Org, (POINT{1, 2}));
  RECT Box;
  EXPECT_EQ(GetClipBox(S.DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, (RECT{1, 2, 5, 6}));
  EXPECT_EQ(GetCurrentObject(S.DC, OBJ_PEN), Pen);
  EXPECT_FALSE(RestoreDC(S.DC, 1));  // that level is gone
  // The clip holds: a fill of everything lands in the 4 x 4 corner only.
  S.Fill(0);
  RECT All{0, 0, 20, 20};
  FillRect(S.DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  int Count = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) Count += S.At(x, y) == 0xFFFFFFFFu;
  EXPECT_EQ(Count, 16);
  EXPECT_EQ(S.At(3, 3), 0xFFFFFFFFu);
  SelectObject(S.DC, OldPen);
  EXPECT_TRUE(DeleteObject(Pen));
}

TEST(Gdi, GetObjectDescribesABottomUpSection) {
  TSurfaceDC S(5, 3, 32, /*BottomUp=*/true);
  EXPECT_EQ(GetCurrentObject(S.DC, OBJ_BITMAP), S.Bmp);
  DIBSECTION Ds;
  ASSERT_EQ(GetObject(S.Bmp, sizeof Ds, &Ds), static_cast<int>(sizeof Ds));
  EXPECT_EQ(Ds.dsBm.bmWidth, 5);
  EXPECT_EQ(Ds.dsBm.bmHeight, 3);
  EXPECT_EQ(Ds.dsBm.bmWidthBytes, 20);
  EXPECT_EQ(Ds.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(Ds.dsBm.bmBits, S.Bits);
  EXPECT_EQ(Ds.dsBmih.biHeight, 3);  // positive: bottom-up
  EXPECT_EQ(Ds.dsBmih.biWidth, 5);
  // The first row in memory is the bottom row of the picture.
  S.Px()[0] = 0xFF112233;
  EXPECT_EQ(GetPixel(S.DC, 0, 2), RGB(0x11, 0x22, 0x33));
  SetPixel(S.DC, 4, 0, RGB(0xAA, 0xBB, 0xCC));
  EXPECT_EQ(S.Px()[2 * 5 + 4], 0xFFAABBCCu);
  BITMAP Bm;
  EXPECT_EQ(GetObject(S.Bmp, sizeof Bm, &Bm), static_cast<int>(sizeof Bm));
  EXPECT_EQ(Bm.bmHeight, 3);
  // A top-down one answers a negative height.
  TSurfaceDC T(2, 2);
  GetObject(T.Bmp, sizeof Ds, &Ds);
  EXPECT_EQ(Ds.dsBmih.biHeight, -2);
}

TEST(Gdi, BitmapsAreSelectedIntoOneDCAndNotDeletedWhileSelected) {
  TSurfaceDC S(2, 2);
  HDC Other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(Other, S.Bmp), nullptr);
  EXPECT_FALSE(DeleteObject(S.Bmp));
  DeleteDC(Other);
  EXPECT_EQ(GetDeviceCaps(S.DC, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(S.DC, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(S.DC, LOGPIXELSY), 96);
  EXPECT_EQ(ScreenBitsPerPixel(), 32);
}

TEST(Gdi, BlitsConvertBetweenDepths) {
  TSurfaceDC S32(3, 1), S24(3, 1, 24), S8(3, 1, 8), Back(3, 1);
  S32.At(0, 0) = 0x80102030;
  S32.At(1, 0) = 0x00FFFFFF;
  S32.At(2, 0) = 0xFF404040;
  BitBlt(S24.DC, 0, 0, 3, 1, S32.DC, 0, 0, SRCCOPY);
  BitBlt(Back.DC, 0, 0, 3, 1, S24.DC, 0, 0, SRCCOPY);
  // Colours survive 24 bits; alpha comes back opaque.
  EXPECT_EQ(Back.At(0, 0), 0xFF102030u);
  EXPECT_EQ(Back.At(1, 0), 0xFFFFFFFFu);
  // 8 bits with a grey palette: the nearest grey.
  BitBlt(S8.DC, 0, 0, 3, 1, S32.DC, 0, 0, SRCCOPY);
  const BYTE* Idx = static_cast<const BYTE*>(S8.Bits);
  EXPECT_EQ(Idx[1], 255);
  EXPECT_EQ(Idx[2], 0x40);
  EXPECT_EQ(GetPixel(S8.DC, 2, 0), RGB(0x40, 0x40, 0x40));
}

TEST(Gdi, FillsAndShapesHitExactPixels) {
  TSurfaceDC S(12, 12);
  S.Fill(0);
  RECT R{2, 3, 6, 5};
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(S.DC, &R, Red);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(S.At(x, y), R.Contains(x, y) ? 0xFFFF0000u : 0u) << x << "," << y;

  // Rectangle: pen outline on the outermost pixels, brush inside, right/bottom exclusive.
  S.Fill(0);
  HPEN Blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ OldPen = SelectObject(S.DC, Blue);
  HGDIOBJ OldBrush = SelectObject(S.DC, Red);
  Rectangle(S.DC, 1, 1, 6, 5);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      bool In = x >= 1 && x < 6 && y >= 1 && y < 5;
      bool Edge = In && (x == 1 || x == 5 || y == 1 || y == 4);
      ASSERT_EQ(S.At(x, y), Edge ? 0xFF0000FFu : In ? 0xFFFF0000u : 0u) << x << "," << y;
    }

  // LineTo leaves out its end point and moves the pen there.
  S.Fill(0);
  MoveToEx(S.DC, 0, 0, nullptr);
  LineTo(S.DC, 4, 0);
  LineTo(S.DC, 4, 3);
  EXPECT_EQ(S.At(3, 0), 0xFF0000FFu);
  EXPECT_EQ(S.At(4, 0), 0xFF0000FFu);  // drawn by the second line
  EXPECT_EQ(S.At(4, 2), 0xFF0000FFu);
  EXPECT_EQ(S.At(4, 3), 0u);
  POINT Pos;
  MoveToEx(S.DC, 0, 0, &Pos);
  EXPECT_EQ(Pos, (POINT{4, 3}));

  // Ellipse: inside its rectangle, symmetric, touching the middle of each side.
  S.Fill(0);
  SelectObject(S.DC, GetStockObject(NULL_PEN));
  Ellipse(S.DC, 1, 1, 11, 9);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      if (S.At(x, y)) {
        ASSERT_TRUE(x >= 1 && x < 11 && y >= 1 && y < 9) << x << "," << y;
        ASSERT_EQ(S.At(11 - x, y), S.At(x, y));
        ASSERT_EQ(S.At(x, 9 - y), S.At(x, y));
      }
    }
  EXPECT_EQ(S.At(1, 4), 0xFFFF0000u);
  EXPECT_EQ(S.At(5, 1), 0xFFFF0000u);
  EXPECT_EQ(S.At(1, 1), 0u);

  // Polygon: a right triangle, filled by pixel centres.
  S.Fill(0);
  POINT Tri[] = {{0, 0}, {8, 0}, {0, 8}};
  Polygon(S.DC, Tri, 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(S.At(x, y) != 0, x + 0.5 + y + 0.5 < 8) << x << "," << y;

  SelectObject(S.DC, OldPen);
  SelectObject(S.DC, OldBrush);
  DeleteObject(Red);
  DeleteObject(Blue);
}

TEST(Gdi, HatchBrushesDrawLinesOverTheBackgroundMode) {
  TSurfaceDC S(16, 16);
  HBRUSH Cross = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  RECT All{0, 0, 16, 16};
  SetBkColor(S.DC, RGB(0, 0, 255));
  for (int Mode : {OPAQUE, TRANSPARENT}) {
    S.Fill(0x01020304);
    SetBkMode(S.DC, Mode);
    FillRect(S.DC, &All, Cross);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        bool Line = x % 8 == 0 || y % 8 == 0;
        std::uint32_t Want = Line ? 0xFFFF0000u : Mode == OPAQUE ? 0xFF0000FFu : 0x01020304u;
        ASSERT_EQ(S.At(x, y), Want) << Mode << " " << x << "," << y;
      }
  }
  DeleteObject(Cross);
}

TEST(Gdi, AlphaBlendComposesSourceOver) {
  TSurfaceDC Src(1, 1), Dst(2, 1);
  Src.At(0, 0) = 0x80400000;  // premultiplied red 64 at alpha 128
  Dst.Fill(0xFF0000FF);
  BLENDFUNCTION PerPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(AlphaBlend(Dst.DC, 0, 0, 1, 1, Src.DC, 0, 0, 1, 1, PerPixel));
  // Every byte: s + d * (255 - 128) / 255.
  EXPECT_EQ(Dst.At(0, 0), 0xFF40007Fu);
  BLENDFUNCTION Constant{AC_SRC_OVER, 0, 51, 0};
  Src.At(0, 0) = 0xFFFF0000;
  AlphaBlend(Dst.DC, 1, 0, 1, 1, Src.DC, 0, 0, 1, 1, Constant);
  // 255 * 51 / 255 = 51 red; 255 * 204 / 255 = 204 blue; alpha stays 255.
  EXPECT_EQ(Dst.At(1, 0), 0xFF3300CCu);
}

TEST(Gdi, CoverageMasksComposeTheColourOverTheDestination) {
  TSurfaceDC S(4, 2);
  S.Fill(0x00000000);  // transparent black
  SetWindowOrgEx(S.DC, 1, 0, nullptr);
  IntersectClipRect(S.DC, 1, 0, 4, 2);  // device columns 0..2
  const BYTE Mask[] = {255, 128, 0, 64, /**/ 10, 20, 30, 40};
  EXPECT_TRUE(DrawCoverage(S.DC, 1, 0, Mask, 4, 2, 4, RGB(255, 0, 0)));
  // Pure red on transparent black: the coverage lands in the red byte and in alpha.
  EXPECT_EQ(S.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(S.At(1, 0), 0x80800000u);
  EXPECT_EQ(S.At(2, 0), 0u);
  EXPECT_EQ(S.At(3, 0), 0u);  // clipped
  EXPECT_EQ(S.At(1, 1), 0x14140000u);
  // Over half-transparent blue: colour (c * m + d * (255 - m)) / 255, a + m * (255 - a) / 255.
  S.Fill(0x800000FF);
  DrawCoverage(S.DC, 1, 0, Mask, 4, 1, 4, RGB(255, 0, 0));
  EXPECT_EQ(S.At(1, 0), 0xC080007Fu);
}

// A surface owned by someone else, as a window's backing store is.
class TTestTarget : public TDcTarget {
 public:
  TTestTarget(int W, int H) : Pixels(static_cast<std::size_t>(W * H), 0), Width(W), Height(H) {}
  TPixelView Surface() override {
    TPixelView V;
    V.Top = reinterpret_cast<BYTE*>(Pixels.data());
    V.Pitch = Width * 4;
    V.Width = Width;
    V.Height = Height;
    return V;
  }
  void Changed(const TRect& R) override { Dirty.push_back(R); }
  std::vector<std::uint32_t> Pixels;
  std::vector<TRect> Dirty;
  int Width, Height;
};

TEST(Gdi, TargetDCsDrawAtTheirOriginWithinTheBaseClip) {
  auto Target = std::make_shared<TTestTarget>(20, 10);
  // A "child window" at (4, 2) of 8 x 6 pixels, of which the right half is covered.
  TRegionData Visible(TRect{0, 0, 4, 6});
  HDC DC = CreateTargetDC(Target, {4, 2}, {8, 6}, &Visible);
  ASSERT_NE(DC, nullptr);
  HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT All{-5, -5, 50, 50};
  FillRect(DC, &All, White);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(Target->Pixels[y * 20 + x] != 0, x >= 4 && x < 8 && y >= 2 && y < 8)
          << x << "," << y;
  ASSERT_FALSE(Target->Dirty.empty());
  EXPECT_EQ(Target->Dirty.back(), (TRect{4, 2, 8, 8}));
  // Removing the application's clip keeps the base clip.
  IntersectClipRect(DC, 0, 0, 1, 1);
  SelectClipRgn(DC, nullptr);
  RECT Box;
  EXPECT_EQ(GetClipBox(DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, (RECT{0, 0, 4, 6}));
  HRGN Own = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(DC, Own), 0);
  DeleteObject(Own);
  // A bitmap cannot be selected into it; reading back goes through the origin.
  TSurfaceDC Mem(4, 4);
  EXPECT_EQ(SelectObject(DC, Mem.Bmp), nullptr);
  Target->Pixels[3 * 20 + 5] = 0x12345678;
  BitBlt(Mem.DC, 0, 0, 4, 4, DC, 0, 0, SRCCOPY);
  EXPECT_EQ(Mem.At(1, 1), 0x12345678u);
  EXPECT_EQ(Mem.At(0, 0), 0xFFFFFFFFu);
  SetTargetDCArea(DC, {0, 0}, {20, 10}, nullptr);
  EXPECT_EQ(GetClipBox(DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, (RECT{0, 0, 20, 10}));
  EXPECT_TRUE(DeleteDC(DC));
}

}  // namespace
}  // namespace lx
