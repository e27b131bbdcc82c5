#include "raster/lx_glowtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/imglist.h"
#include "controls/lx_pngglyphmask.h"
#include "startup/lx_startup.h"

namespace lx {
namespace {

constexpr UINT kLine = DT_SINGLELINE | DT_NOPREFIX;

// x*a/255 rounded to nearest, the blend's product.
std::uint32_t Mul(std::uint32_t X, std::uint32_t A) { return (X * A + 127) / 255; }

// Colour S over D with alpha A per channel (0x00RRGGBB values), as surfaces blend.
TlxColor BlendRgb(TlxColor S, TlxColor D, std::uint32_t A) {
  TlxColor R = 0;
  for (int Shift = 0; Shift < 24; Shift += 8)
    R |= (Mul((S >> Shift) & 0xFF, A) + Mul((D >> Shift) & 0xFF, 255 - A)) << Shift;
  return R;
}

// A surface of W x H, opaque black, whose canvas has a 12-point sans font in FontColor.
void MakeTarget(TlxBitmap& B, int W, int H, TColor FontColor = clBlack) {
  B.SetSize(W, H);
  B.Clear(0xFF000000u);
  B.Canvas()->Font()->SetName("Arial");
  B.Canvas()->Font()->SetSize(12);
  B.Canvas()->Font()->SetColor(FontColor);
  B.Canvas()->Brush()->SetStyle(bsClear);
}

// The text's coverage as our text rendering leaves it: red text on transparent black in a
// W x H surface at Place, with the same font.
void TextMask(TlxBitmap& Mask, int W, int H, const TRect& Place, const std::string& Text,
              UINT Flags) {
  Mask.SetSize(W, H);
  Mask.Canvas()->Font()->SetName("Arial");
  Mask.Canvas()->Font()->SetSize(12);
  Mask.Canvas()->Font()->SetColor(static_cast<TColor>(0x0000FF));
  Mask.Canvas()->Brush()->SetStyle(bsClear);
  TRect R = Place;
  Mask.Canvas()->TextRect(R, Text, Flags);
}

std::uint32_t Red(TlxColor C) { return (C >> 16) & 0xFF; }

TlxColor Rgb(TColor C) { return RGBToBitmapColor(ColorToRGB(C)) & 0xFFFFFF; }

// ---- layout --------------------------------------------------------------------------------

TEST(GlowTextLayout, GlyphAndCaptionPositions) {
  struct TCase {
    TlxButtonLayout Layout;
    int GlyphW, GlyphH, Margin;
    int GlyphX, GlyphY, TextX, TextY;
  };
  // R = (0, 0, 100, 40), caption 40 x 13, Spacing 4: CX 50, CY 20; with a 16 x 16 glyph the
  // centred half sizes are 30 and 16, without a glyph Spacing does not count (20 and 6).
  const TCase Cases[] = {
      {lxblGlyphLeft, 16, 16, -1, 20, 12, 40, 14},
      {lxblGlyphRight, 16, 16, -1, 64, 12, 20, 14},
      {lxblGlyphTop, 16, 16, -1, 42, 4, 30, 23},
      {lxblGlyphBottom, 16, 16, -1, 42, 20, 30, 4},
      {lxblGlyphLeft, 16, 16, 5, 5, 12, 25, 14},
      {lxblGlyphRight, 16, 16, 5, 79, 12, 35, 14},
      {lxblGlyphTop, 16, 16, 5, 42, 5, 30, 25},
      {lxblGlyphBottom, 16, 16, 5, 42, 19, 30, 2},
      {lxblGlyphLeft, 0, 0, -1, 30, 20, 30, 14},
      {lxblGlyphTop, 0, 0, -1, 50, 14, 30, 13},
      {lxblGlyphLeft, 0, 0, 5, 5, 20, 5, 14},
      // A negative margin other than -1 moves the group outwards.
      {lxblGlyphLeft, 16, 16, -3, -3, 12, 17, 14},
  };
  for (const TCase& C : Cases) {
    int TextX = -99, TextY = -99, GlyphX = -99, GlyphY = -99;
    LayoutGlyphAndText(C.Layout, TRect{0, 0, 100, 40}, C.GlyphW, C.GlyphH, 40, 13, 4, C.Margin,
                       TextX, TextY, GlyphX, GlyphY);
    SCOPED_TRACE(::testing::Message()
                 << "layout " << C.Layout << " glyph " << C.GlyphW << " margin " << C.Margin);
    EXPECT_EQ(GlyphX, C.GlyphX);
    EXPECT_EQ(GlyphY, C.GlyphY);
    EXPECT_EQ(TextX, C.TextX);
    EXPECT_EQ(TextY, C.TextY);
  }
}

TEST(GlowTextLayout, CentreOfAnOffsetRectangleTruncatesTowardZero) {
  // R = (-7, -5, 0, 0): width 7 and height 5 halve to 3 and 2, so CX = -4, CY = -3.
  int TextX, TextY, GlyphX, GlyphY;
  LayoutGlyphAndText(lxblGlyphTop, TRect{-7, -5, 0, 0}, 3, 3, 5, 1, 0, -1, TextX, TextY, GlyphX,
                     GlyphY);
  EXPECT_EQ(GlyphX, -4 - 1);
  EXPECT_EQ(GlyphY, -3 - 2);
  EXPECT_EQ(TextX, -4 - 2);
  EXPECT_EQ(TextY, -3 + 2 - 1);
}

TEST(GlowTextLayout, ButtonLayoutNamesStream) {
  const TEnumInfo* Info = FindEnumType("TlxButtonLayout");
  ASSERT_NE(Info, nullptr);
  EXPECT_EQ(*Info->NameOf(lxblGlyphLeft), "lxblGlyphLeft");
  EXPECT_EQ(*Info->NameOf(lxblGlyphBottom), "lxblGlyphBottom");
  EXPECT_EQ(Info->ValueOf("lxblGlyphTop"), lxblGlyphTop);
  EXPECT_EQ(Info->ValueOf("lxblGlyphRight"), lxblGlyphRight);
}

// ---- shadow and glow -----------------------------------------------------------------------

// The halo lands where the text mask, blurred by the radius, moved by the offset, says; the
// sharp text stays at R. The offsets keep the two apart, so each is checked on its own.
TEST(GlowTextShadow, HaloIsTheTextMaskMovedByTheOffset) {
  struct TCase {
    int Offset;
    int Radius;
    TColor Halo;
  };
  const TCase Cases[] = {
      {20, 0, clWhite}, {-20, 0, clBtnFace}, {24, 3, clYellow}, {-24, 2, clWhite}};
  const std::string Text = "Lumivex 42";
  const int W = 96, H = 18;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << C.Offset << " radius " << C.Radius);
    const TRect R = Bounds(50, 50, W, H);
    TlxBitmap Target;
    MakeTarget(Target, 200, 130, clGreen);
    DrawShadowText(Target.Canvas(), R, Text, kLine, C.Offset, C.Halo, C.Radius);

    // Expected: the mask of the halo picture, blurred, coloured, at R + offset - radius.
    TlxBitmap Halo;
    const int Rd = C.Radius;
    TextMask(Halo, W + 2 * Rd, H + 2 * Rd, TRect{Rd, Rd, W + Rd, H + Rd}, Text, kLine);
    BlurBitmap(&Halo, Rd);
    // The sharp text: the same text drawn alone at R on black.
    TlxBitmap Sharp;
    MakeTarget(Sharp, 200, 130, clGreen);
    TRect SR = R;
    Sharp.Canvas()->TextRect(SR, Text, kLine);

    const int HX = R.Left + C.Offset - Rd, HY = R.Top + C.Offset - Rd;
    int Lit = 0;
    for (int Y = 0; Y < Target.Height(); ++Y) {
      for (int X = 0; X < Target.Width(); ++X) {
        TlxColor Expect = 0;
        if (R.Contains(X, Y)) {
          Expect = Sharp.GetPixel(X, Y) & 0xFFFFFF;
        } else if (X >= HX && X < HX + Halo.Width() && Y >= HY && Y < HY + Halo.Height()) {
          const std::uint32_t A = Red(Halo.GetPixel(X - HX, Y - HY));
          Expect = BlendRgb(Rgb(C.Halo), 0, A);
          Lit += A != 0;
        }
        ASSERT_EQ(Target.GetPixel(X, Y) & 0xFFFFFF, Expect) << X << "," << Y;
      }
    }
    EXPECT_GT(Lit, 50);
  }
}

TEST(GlowTextShadow, GlowIsTheShadowMadeBolder) {
  const std::string Text = "Glow";
  const TRect R = Bounds(10, 10, 60, 18);
  TlxBitmap Shadow, Glow;
  // Offset 20 puts the halo clear of the sharp text, which is looked at no further.
  MakeTarget(Shadow, 100, 60);
  MakeTarget(Glow, 100, 60);
  DrawShadowText(Shadow.Canvas(), R, Text, kLine, 20, clWhite, 0);
  DrawGlowText(Glow.Canvas(), R, Text, kLine, 20, clWhite, 0);
  int Wider = 0;
  for (int Y = R.Bottom; Y < 60; ++Y) {
    for (int X = 0; X < 100; ++X) {
      const std::uint32_t S = Red(Shadow.GetPixel(X, Y)), G = Red(Glow.GetPixel(X, Y));
      ASSERT_GE(G, S) << X << "," << Y;
      // One pixel of spread: a lit glow pixel has a lit shadow pixel at most one step away.
      if (G > 0 && S == 0) {
        ++Wider;
        bool Near = false;
        for (const auto& D : {TPoint{-1, 0}, TPoint{1, 0}, TPoint{0, -1}, TPoint{0, 1}})
          Near = Near || Red(Shadow.GetPixel(X + D.X, Y + D.Y)) > 0;
        EXPECT_TRUE(Near) << X << "," << Y;
      }
    }
  }
  EXPECT_GT(Wider, 10);
}

TEST(GlowTextShadow, EmptyTextOrRectangleDrawsNothing) {
  TlxBitmap Target;
  MakeTarget(Target, 40, 40, clWhite);
  const std::vector<TlxColor> Before(Target.Bits(), Target.Bits() + 40 * 40);
  DrawGlowText(Target.Canvas(), Bounds(5, 5, 30, 20), "", kLine, 0, clWhite, 4);
  DrawShadowText(Target.Canvas(), Bounds(5, 5, 0, 20), "Text", kLine, 2, clWhite, 4);
  DrawReflectionText(Target.Canvas(), Bounds(5, 5, 30, 0), "Text", kLine, 0, clWhite);
  EXPECT_EQ(std::vector<TlxColor>(Target.Bits(), Target.Bits() + 40 * 40), Before);
  EXPECT_EQ(Target.Canvas()->Brush()->Style(), bsClear);
}

// ---- reflection ----------------------------------------------------------------------------

// Each row below the text holds the mirrored text row with alpha trunc(coverage * f),
// f = max(0, 0.7 - (th - y) / th), th the text's measured height.
TEST(GlowTextReflection, RowsFadeByTheFormula) {
  const std::string Text = "Reflect";
  for (int Offset : {0, 5}) {
    SCOPED_TRACE(Offset);
    const int W = 90, H = 40;
    const TRect R = Bounds(10, 4, W, H);
    TlxBitmap Target;
    MakeTarget(Target, 110, 100);  // black text on black: only the reflection shows
    DrawReflectionText(Target.Canvas(), R, Text, kLine, Offset, clWhite);

    TlxBitmap Mask;
    TextMask(Mask, W, H, TRect{0, 0, W, H}, Text, kLine);
    TRect Calc{0, 0, W, H};
    Mask.Canvas()->TextRect(Calc, Text, kLine | DT_CALCRECT);
    const int th = Calc.Bottom;
    ASSERT_GT(th, 8);
    int Lit = 0;
    for (int CY = R.Top + th; CY < Target.Height(); ++CY) {
      const int Y = R.Top + 2 * th + Offset - 1 - CY;  // picture row before the flip
      const double F = Y >= 0 && Y <= th ? static_cast<float>(0.7 - double(th - Y) / th) : 0;
      for (int X = 0; X < Target.Width(); ++X) {
        std::uint32_t A = 0;
        if (F > 0 && X >= R.Left && X < R.Right)
          A = static_cast<std::uint32_t>(Red(Mask.GetPixel(X - R.Left, Y)) * F);
        Lit += A != 0;
        ASSERT_EQ(Target.GetPixel(X, CY) & 0xFFFFFF, A * 0x010101u) << X << "," << CY;
      }
    }
    EXPECT_GT(Lit, 20);
  }
}

// ---- PNG pictures as surfaces --------------------------------------------------------------

struct TPngCase {
  const char* Name;
  TlxPngImage Png;
  std::vector<TlxColor> Expect;  // row by row
  bool AlphaBlend;
};

// 3 x 1 pictures of every kind of transparency.
std::vector<std::unique_ptr<TPngCase>> PngCases() {
  std::vector<std::unique_ptr<TPngCase>> Cases;
  auto Add = [&Cases](const char* Name) {
    Cases.push_back(std::make_unique<TPngCase>());
    Cases.back()->Name = Name;
    return Cases.back().get();
  };
  TPngCase* C = Add("true colour with alpha");
  C->Png.CreateBlank(COLOR_RGBALPHA, 8, 3, 1);
  C->Png.SetPixels(0, 0, RGB(255, 0, 0));
  C->Png.SetPixels(1, 0, RGB(10, 20, 30));
  C->Png.SetPixels(2, 0, RGB(1, 2, 3));
  C->Png.AlphaScanline(0)[0] = 128;
  C->Png.AlphaScanline(0)[1] = 255;
  C->Png.AlphaScanline(0)[2] = 0;
  C->Expect = {0x80FF0000u, 0xFF0A141Eu, 0x00010203u};
  C->AlphaBlend = true;

  C = Add("true colour without alpha");
  C->Png.CreateBlank(COLOR_RGB, 8, 3, 1);
  C->Png.SetPixels(0, 0, RGB(1, 2, 3));
  C->Expect = {0xFF010203u, 0xFF000000u, 0xFF000000u};
  C->AlphaBlend = false;

  C = Add("true colour with a tRNS colour");
  C->Png.CreateBlank(COLOR_RGB, 8, 3, 1);
  C->Png.SetPixels(0, 0, RGB(9, 9, 9));
  C->Png.SetPixels(1, 0, RGB(200, 100, 50));
  C->Png.SetPixels(2, 0, RGB(9, 9, 9));
  C->Png.SetTransparentColor(RGB(9, 9, 9));
  C->Expect = {0x00090909u, 0xFFC86432u, 0x00090909u};
  C->AlphaBlend = false;  // only 0 and 255

  C = Add("palette with an alpha table");
  C->Png.CreateBlank(COLOR_PALETTE, 8, 3, 1);
  C->Png.SetPaletteEntry(0, RGB(0, 0, 255), 255);
  C->Png.SetPaletteEntry(1, RGB(0, 255, 0), 64);
  C->Png.SetPaletteEntry(2, RGB(255, 255, 255), 0);
  C->Png.SetPixels(0, 0, RGB(0, 0, 255));
  C->Png.SetPixels(1, 0, RGB(0, 255, 0));
  C->Png.SetPixels(2, 0, RGB(255, 255, 255));
  C->Expect = {0xFF0000FFu, 0x4000FF00u, 0x00FFFFFFu};
  C->AlphaBlend = true;

  C = Add("grey with a tRNS level");
  C->Png.CreateBlank(COLOR_GRAYSCALE, 8, 3, 1);
  C->Png.SetPixels(1, 0, RGB(77, 77, 77));
  C->Png.SetTransparentColor(RGB(0, 0, 0));
  C->Expect = {0x00000000u, 0xFF4D4D4Du, 0x00000000u};
  C->AlphaBlend = false;
  return Cases;
}

TEST(GlowTextPng, LoadBitmapFromPngKeepsEveryKindOfTransparency) {
  for (const auto& C : PngCases()) {
    SCOPED_TRACE(C->Name);
    TlxBitmap B;
    LoadBitmapFromPng(&B, &C->Png);
    ASSERT_EQ(B.Width(), 3);
    ASSERT_EQ(B.Height(), 1);
    EXPECT_EQ(std::vector<TlxColor>(B.Bits(), B.Bits() + 3), C->Expect);
    EXPECT_EQ(B.AlphaBlend(), C->AlphaBlend);
  }
}

TEST(GlowTextPng, MaskFollowsTheAlphaOfEveryKind) {
  for (const auto& C : PngCases()) {
    SCOPED_TRACE(C->Name);
    TlxBitmap B;
    B.SetSize(5, 3);
    DrawPngMask(&B, &C->Png, 1);
    for (int Y = 0; Y < 3; ++Y) {
      for (int X = 0; X < 5; ++X) {
        TlxColor Expect = 0;
        if (Y == 1 && X >= 1 && X <= 3 && (C->Expect[X - 1] >> 24) != 0) Expect = 0xFFFF0000u;
        EXPECT_EQ(B.GetPixel(X, Y), Expect) << X << "," << Y;
      }
    }
  }
}

// A picture larger than the surface planned for it is cut off at the surface's edges (checked
// for stray writes by the sanitizer build).
TEST(GlowTextPng, OversizedPictureMaskIsClipped) {
  TlxPngImage Png;
  Png.CreateBlank(COLOR_RGB, 8, 40, 30);
  for (int Border : {3, -5, 100, -100}) {
    SCOPED_TRACE(Border);
    TlxBitmap B;
    B.SetSize(12, 10);
    DrawPngMask(&B, &Png, Border);
    for (int Y = 0; Y < 10; ++Y)
      for (int X = 0; X < 12; ++X) {
        const bool Inside =
            X - Border >= 0 && X - Border < 40 && Y - Border >= 0 && Y - Border < 30;
        ASSERT_EQ(B.GetPixel(X, Y), Inside ? 0xFFFF0000u : 0u) << X << "," << Y;
      }
  }
}

TEST(GlowTextPng, EmptyPictureLeavesTheSurface) {
  TlxPngImage Empty;
  TlxBitmap B;
  B.SetSize(2, 2);
  B.Clear(0x11223344u);
  LoadBitmapFromPng(&B, &Empty);
  DrawPngMask(&B, &Empty, 0);
  LoadBitmapFromPng(&B, nullptr);
  EXPECT_EQ(B.Width(), 2);
  EXPECT_EQ(B.GetPixel(1, 1), 0x11223344u);
}

// ---- image lists ---------------------------------------------------------------------------

// A 32-bit W x H bitmap with straight alpha: Pixel everywhere, Inner inside Square.
std::unique_ptr<TBitmap> EntryBitmap(int W, int H, std::uint32_t Pixel, const TRect& Square = {},
                                     std::uint32_t Inner = 0) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(W, H);
  B->SetAlphaFormat(afDefined);
  for (int Y = 0; Y < H; ++Y) {
    auto* Row = static_cast<std::uint32_t*>(B->ScanLine(Y));
    for (int X = 0; X < W; ++X) Row[X] = Square.Contains(X, Y) ? Inner : Pixel;
  }
  return B;
}

// Glyph and caption land where the layout puts them for every layout, centred and with a
// margin, pressed or not, and without a glyph: the picture equals the glyph's square plus our
// own rendering of the caption into the caption rectangle.
TEST(GlowTextButtonContent, GlyphAndCaptionAtTheirLayoutPlaces) {
  TImageList List;
  List.SetSize(12, 10);
  List.Add(EntryBitmap(12, 10, 0xFF2040FFu).get());
  const std::string Caption = "Open file";
  const TRect R = Bounds(6, 4, 150, 90);
  struct TCase {
    TlxButtonLayout Layout;
    int Margin;
    int GlyphIndex;
    bool Pressed;
  };
  std::vector<TCase> Cases;
  for (TlxButtonLayout L : {lxblGlyphLeft, lxblGlyphRight, lxblGlyphTop, lxblGlyphBottom})
    for (int M : {-1, 5}) Cases.push_back({L, M, 0, false});
  Cases.push_back({lxblGlyphLeft, -1, -1, false});  // no glyph
  Cases.push_back({lxblGlyphTop, 5, 1, false});     // an index outside the list: no glyph
  Cases.push_back({lxblGlyphRight, 5, 0, true});
  for (const TCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "layout " << C.Layout << " margin " << C.Margin
                                      << " glyph " << C.GlyphIndex << " pressed " << C.Pressed);
    TlxBitmap Target, Expect;
    MakeTarget(Target, 170, 110, clWhite);
    MakeTarget(Expect, 170, 110, clWhite);
    Target.Canvas()->Brush()->SetStyle(bsSolid);
    DrawButtonContent(Target.Canvas(), R, C.Margin, 4, C.Layout, Caption, C.GlyphIndex, &List,
                      C.Pressed, true, false, clRed);
    EXPECT_EQ(Target.Canvas()->Brush()->Style(), bsClear);

    const bool Glyph = C.GlyphIndex == 0;
    const int GW = Glyph ? 12 : 0, GH = Glyph ? 10 : 0;
    TRect T{0, 0, R.Width(), R.Height()};
    if (C.Layout == lxblGlyphTop || C.Layout == lxblGlyphBottom)
      T.Bottom -= GH;
    else
      T.Right -= GW;
    Expect.Canvas()->TextRect(T, Caption, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    int TX, TY, GX, GY;
    LayoutGlyphAndText(C.Layout, R, GW, GH, T.Width(), T.Height(), 4, C.Margin, TX, TY, GX, GY);
    const int Shift = C.Pressed ? 1 : 0;
    TRect Text{TX + Shift, TY + Shift, TX + Shift + T.Width() + 2, TY + Shift + T.Height()};
    Expect.Canvas()->TextRect(Text, Caption, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS);
    if (Glyph) Expect.FillRect(Bounds(GX + Shift, GY + Shift, 12, 10), 0xFF2040FFu);
    for (int Y = 0; Y < 110; ++Y)
      for (int X = 0; X < 170; ++X)
        ASSERT_EQ(Target.GetPixel(X, Y) & 0xFFFFFF, Expect.GetPixel(X, Y) & 0xFFFFFF)
            << X << "," << Y;
  }
}

TEST(GlowTextButtonContent, UnderlinesUnderTheGlyphOrFillWithoutContent) {
  TImageList List;
  List.SetSize(8, 8);
  List.Add(EntryBitmap(8, 8, 0xFF000000u).get());
  TlxBitmap Target;
  MakeTarget(Target, 40, 40);
  DrawButtonContent(Target.Canvas(), Bounds(0, 0, 40, 40), -1, 0, lxblGlyphLeft, "", 0, &List,
                    false, true, true, clRed);
  // Glyph at (16, 16): lines at rows 22, 23 and 24, columns 16 to 23.
  for (int Y = 14; Y < 27; ++Y)
    for (int X = 14; X < 26; ++X) {
      const bool Line = Y >= 22 && Y <= 24 && X >= 16 && X < 24;
      EXPECT_EQ(Target.GetPixel(X, Y) & 0xFFFFFF, Line ? 0xFF0000u : 0u) << X << "," << Y;
    }

  MakeTarget(Target, 40, 40);
  DrawButtonContent(Target.Canvas(), Bounds(0, 0, 40, 40), -1, 0, lxblGlyphLeft, "", -1, &List,
                    false, true, true, clLime);
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 40; ++X) {
      const bool Filled = X >= 4 && X < 38 && Y >= 4 && Y < 36;
      EXPECT_EQ(Target.GetPixel(X, Y) & 0xFFFFFF, Filled ? 0x00FF00u : 0u) << X << "," << Y;
    }
}

TEST(GlowTextImageList, SecondLoadEqualsAFreshOne) {
  TImageList List;
  List.SetSize(6, 4);
  List.Add(EntryBitmap(6, 4, 0xFFFF0000u).get());
  // Transparent with a half-transparent green square.
  List.Add(EntryBitmap(6, 4, 0x00000000u, Bounds(1, 1, 3, 2), 0x8000FF00u).get());
  TlxBitmap Reused, Fresh;
  LoadBitmapFromImageList(&Reused, &List, 0);
  EXPECT_EQ(Reused.GetPixel(5, 3), 0xFFFF0000u);
  EXPECT_FALSE(Reused.AlphaBlend());
  LoadBitmapFromImageList(&Reused, &List, 1);
  LoadBitmapFromImageList(&Fresh, &List, 1);
  ASSERT_EQ(Reused.Width(), 6);
  ASSERT_EQ(Reused.Height(), 4);
  EXPECT_EQ(std::vector<TlxColor>(Reused.Bits(), Reused.Bits() + 24),
            std::vector<TlxColor>(Fresh.Bits(), Fresh.Bits() + 24));
  EXPECT_EQ(Reused.GetPixel(0, 0) >> 24, 0u);
  EXPECT_GT(Reused.GetPixel(2, 1) >> 24, 0u);
  EXPECT_TRUE(Reused.AlphaBlend());
}

TEST(GlowTextImageList, GlyphMaskOfAPlainListIsThePictureDrawnThreeTimes) {
  TImageList List;
  List.SetSize(8, 8);
  // White background (the top-left pixel) with a blue 2 x 2 square at (3, 3).
  List.Add(EntryBitmap(8, 8, 0xFFFFFFFFu, Bounds(3, 3, 2, 2), 0xFF0000FFu).get());
  TlxBitmap Mask;
  Mask.SetSize(12, 12);
  DrawGlyphMask(&Mask, &List, 0, 2);
  // The square at (5, 5), and moved by (-1, -1) and (+1, +1).
  for (int Y = 0; Y < 12; ++Y)
    for (int X = 0; X < 12; ++X) {
      bool Red = false;
      for (int D : {-1, 0, 1}) Red = Red || Bounds(5 + D, 5 + D, 2, 2).Contains(X, Y);
      EXPECT_EQ(Mask.GetPixel(X, Y), Red ? 0xFFFF0000u : 0u) << X << "," << Y;
    }
  TlxBitmap Untouched;
  Untouched.SetSize(4, 4);
  DrawGlyphMask(&Untouched, &List, 7, 0);
  EXPECT_EQ(Untouched.GetPixel(1, 1), 0u);
}

// A list whose entries are PNG pictures of their own size, larger than the list.
class TOversizedPngList : public TCustomImageList {
 public:
  TOversizedPngList() {
    SetSize(8, 8);
    Png.CreateBlank(COLOR_RGBALPHA, 8, 64, 48);
    for (int Y = 0; Y < 48; ++Y)
      for (int X = 0; X < 64; ++X) Png.AlphaScanline(Y)[X] = (X + Y) % 3 ? 255 : 0;
  }
  int Count() const override { return 1; }
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool) override {
    if (Index == 0) Canvas->Draw(X, Y, &Png);
  }
  TlxPngImage Png;
};

TlxPngImage* OversizedEntry(TCustomImageList* List, int Index) {
  auto* L = dynamic_cast<TOversizedPngList*>(List);
  return L != nullptr && Index == 0 ? &L->Png : nullptr;
}

// The halo is sized from the list; the PNG entry is larger and its mask is cut off at the
// halo's edges (the sanitizer build checks that nothing is written outside).
TEST(GlowTextImageList, OversizedPngEntryWithGlowStaysInsideItsHalo) {
  // The start-up sets the library's own lookup: start first, then put this test's in its place.
  Initialize();
  SetPngEntryLookup(OversizedEntry);
  TOversizedPngList List;
  TlxBitmap Target;
  MakeTarget(Target, 120, 80, clWhite);
  DrawGlowButtonContent(Target.Canvas(), Bounds(10, 10, 100, 60), -1, 4, lxblGlyphTop, "Go", 0,
                        &List, false, true, false, clRed, clYellow, 3);
  TlxBitmap Mask;
  Mask.SetSize(10, 10);
  DrawGlyphMask(&Mask, &List, 0, 1);
  RegisterPngListGlyphMasks();  // the library's lookup again, for the tests that follow
  // The mask follows the picture's alpha: (x + y) % 3 != 0 at (1 + x, 1 + y).
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X) {
      const bool Red = X >= 1 && Y >= 1 && (X - 1 + Y - 1) % 3 != 0;
      EXPECT_EQ(Mask.GetPixel(X, Y), Red ? 0xFFFF0000u : 0u) << X << "," << Y;
    }
  // The glow shows around the glyph's place: yellow over black above the caption.
  int Glowing = 0;
  for (int Y = 0; Y < 80; ++Y)
    for (int X = 0; X < 120; ++X) {
      const TlxColor C = Target.GetPixel(X, Y) & 0xFFFFFF;
      Glowing +=
          (C & 0xFF) == 0 && ((C >> 16) & 0xFF) > 0 && ((C >> 16) & 0xFF) == ((C >> 8) & 0xFF);
    }
  EXPECT_GT(Glowing, 20);
}

}  // namespace
}  // namespace lx
