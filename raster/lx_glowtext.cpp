// Glow, shadow and reflection text, glyph-and-caption layout, and pictures as surfaces.
#include "raster/lx_glowtext.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/imglist.h"
#include "platform/core/startup.h"
#include "raster/lx_utils.h"

namespace lx {

namespace {

// The pure red in which shapes are drawn for their halos: the coverage lands in the red byte.
constexpr TColor kMaskFontColor = 0x0000FF;
// Full coverage: alpha 255 and 255 in bits 16..23, the byte that ColourHalo and DrawReflectionText
// read as red.
constexpr TlxColor kMaskPixel = 0xFFFF0000u;

// Colour arguments are resolved once at the routines' boundary (see the header).
TColor ResolveColor(TColor Color) { return ColorToRGB(StyleSystemColor(Color)); }

// The canvas that draws the red shape: the caller's font in pure red, no background.
void PrepareMaskCanvas(TlxBitmap& Picture, TCanvas* Source) {
  // Marks are made on Picture's own canvas, so whatever that canvas held before the shape is drawn
  // stays under it.
  TCanvas* C = Picture.Canvas();
  // The caller's font is copied so the mask has the same glyph shapes and size as the text later
  // drawn on the caller's canvas.
  C->Font()->Assign(Source->Font());
  C->Font()->SetColor(kMaskFontColor);
  // A clear brush means TextRect paints only glyph pixels, so red marks coverage and the rest of
  // the surface is not filled.
  C->Brush()->SetStyle(bsClear);
}

void DrawTextInto(TCanvas* Canvas, TRect R, const std::string& Text, UINT Flags) {
  Canvas->TextRect(R, Text, Flags);
}

// The halo colouring step: the colour of HaloRGB everywhere, the red byte as alpha.
void ColourHalo(TlxBitmap& Halo, TColor HaloRGB) {
  // The alpha byte of the colour is masked off so that each pixel can take its own alpha from its
  // red byte.
  const TlxColor Colour = RGBToBitmapColor(HaloRGB) & 0x00FFFFFFu;
  TlxColor* P = Halo.Bits();
  const std::int64_t N = std::int64_t{Halo.Width()} * Halo.Height();
  // After the blur the red byte holds the spread coverage: a pixel with red 128 becomes the halo
  // colour with alpha 128, and red 0 gives alpha 0.
  for (std::int64_t I = 0; I < N; ++I) P[I] = Colour | ((P[I] >> 16) & 0xFFu) << 24;
  Halo.SetAlphaBlend(true);
}

// Draws a blurred copy of the text behind it: the mask surface is Radius larger on each side so
// the blur can spread past R without being cut off.
void DrawHaloText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags, int Offset,
                  TColor HaloColor, int Radius, bool Bolder) {
  if (Canvas == nullptr) return;
  const TColor HaloRGB = ResolveColor(HaloColor);
  // A negative radius is treated as 0, so HW and HH never fall below W and H.
  Radius = std::max(Radius, 0);
  const int W = R.Width(), H = R.Height();
  // For example R of 100 by 20 with Radius 4 gives a 108 by 28 halo, with the text placed at (4,
  // 4) inside it.
  const int HW = W + 2 * Radius, HH = H + 2 * Radius;
  // Without a visible area or text no halo is made, but the text is still drawn below.
  if (W > 0 && H > 0 && !Text.empty()) {
    TlxBitmap Halo;
    Halo.SetSize(HW, HH);
    PrepareMaskCanvas(Halo, Canvas);
    const TRect Place{Radius, Radius, W + Radius, H + Radius};
    DrawTextInto(Halo.Canvas(), Place, Text, Flags);
    // Four extra copies shifted by one pixel left, right, up and down thicken the mask, so the
    // glow is wider and stronger than the shadow.
    if (Bolder) {
      static constexpr int kShifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& S : kShifts) {
        DrawTextInto(Halo.Canvas(), Place.Offset(S[0], S[1]), Text, Flags);
      }
    }
    Halo.Blur(Radius);
    ColourHalo(Halo, HaloRGB);
    // The halo origin moves back by Radius so the placed text lines up with R, shifted by Offset
    // on both axes.
    Halo.Draw(Canvas, R.Left + Offset - Radius, R.Top + Offset - Radius);
  }
  // Text is drawn last and with a clear brush, so it sits over the halo without hiding it behind a
  // filled box.
  Canvas->Brush()->SetStyle(bsClear);
  DrawTextInto(Canvas, R, Text, Flags);
}

}  // namespace

// Describes the layout enumeration by the four listed names.
const TEnumInfo& ButtonLayoutType() {
  return EnumType("TlxButtonLayout",
                  {"lxblGlyphLeft", "lxblGlyphRight", "lxblGlyphTop", "lxblGlyphBottom"});
}

// Calls ButtonLayoutType only to have the description built; its result is discarded.
void RegisterGlowTextTypes() { ButtonLayoutType(); }

void DrawShadowText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags,
                    int Offset, TColor HaloColor, int Radius) {
  DrawHaloText(Canvas, R, Text, Flags, Offset, HaloColor, Radius, false);
}

void DrawGlowText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags, int Offset,
                  TColor HaloColor, int Radius) {
  DrawHaloText(Canvas, R, Text, Flags, Offset, HaloColor, Radius, true);
}

// Draws the text mask, then fades it by row and flips it so that a mirror image appears below the
// text.
void DrawReflectionText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags,
                        int Offset, TColor ReflectionColor) {
  if (Canvas == nullptr) return;
  const TColor ReflectionRGB = ResolveColor(ReflectionColor);
  const int W = R.Width(), H = R.Height();
  if (W > 0 && H > 0 && !Text.empty()) {
    TlxBitmap Picture;
    Picture.SetSize(W, H);
    PrepareMaskCanvas(Picture, Canvas);
    DrawTextInto(Picture.Canvas(), TRect{0, 0, W, H}, Text, Flags);
    TRect Measure{0, 0, W, H};
    Picture.Canvas()->TextRect(Measure, Text, Flags | DT_CALCRECT);
    // With Measure starting at 0, its Bottom after DT_CALCRECT is the text height th.
    const int th = Measure.Bottom;
    if (th > 0) {
      const TlxColor Colour = RGBToBitmapColor(ReflectionRGB) & 0x00FFFFFFu;
      for (int Y = 0; Y < H; ++Y) {
        TlxColor* Row = Picture.GetScanLine(Y);
        // Rows past th are cleared, so only the text rows, plus row th, take part in the
        // reflection.
        if (Y > th) {
          std::fill(Row, Row + W, TlxColor{0});
          continue;
        }
        // The factor is computed in double precision and kept in single precision.
        float F = static_cast<float>(0.7 - static_cast<double>(th - Y) / th);
        // For th 20, row 20 gets factor 0.7, row 14 gets 0.4 and rows 6 and above get 0, so the
        // image fades away from the text's bottom edge.
        if (F < 0) F = 0;
        for (int X = 0; X < W; ++X) {
          const auto Red = static_cast<double>((Row[X] >> 16) & 0xFFu);
          // The product is truncated, so full coverage of 255 yields alpha 178 at most.
          const auto A = static_cast<TlxColor>(Red * static_cast<double>(F));
          Row[X] = Colour | A << 24;
        }
      }
      // After the flip, row Y is at H - 1 - Y.
      Picture.FlipVert();
      Picture.SetAlphaBlend(true);
      // With the flip, row th - 1 (the bottom text row) lands at R.Top + th + Offset, the first
      // row under the text, and the rows above it follow below it in reverse order.
      Picture.Draw(Canvas, R.Left, R.Top + th + th + Offset - H);
    }
  }
  Canvas->Brush()->SetStyle(bsClear);
  DrawTextInto(Canvas, R, Text, Flags);
}

// Places the glyph and the caption in R. Margin -1 centres them both as one block; any other
// Margin sets the glyph's distance from its edge, with the text after it, Spacing away.
void LayoutGlyphAndText(TlxButtonLayout Layout, const TRect& R, int GlyphWidth, int GlyphHeight,
                        int TextWidth, int TextHeight, int Spacing, int Margin, int& TextX,
                        int& TextY, int& GlyphX, int& GlyphY) {
  // Without a glyph there is no gap to leave, so the text is not shifted by Spacing.
  if (GlyphWidth == 0) Spacing = 0;
  const int CX = R.Left + R.Width() / 2;
  const int CY = R.Top + R.Height() / 2;
  if (Margin == -1) {
    // Half the block: with CX 50, text 40, glyph 16 and spacing 4, HW is 30, so the glyph starts
    // at 20 and the text at 40, 4 pixels after the glyph's end at 36.
    const int HW = (TextWidth + GlyphWidth + Spacing) / 2;
    const int HH = (TextHeight + GlyphHeight + Spacing) / 2;
    switch (Layout) {
      case lxblGlyphLeft:
        GlyphX = CX - HW;
        GlyphY = CY - GlyphHeight / 2;
        TextX = CX + HW - TextWidth;
        TextY = CY - TextHeight / 2;
        break;
      case lxblGlyphRight:
        GlyphX = CX + HW - GlyphWidth;
        GlyphY = CY - GlyphHeight / 2;
        TextX = CX - HW;
        TextY = CY - TextHeight / 2;
        break;
      case lxblGlyphTop:
        GlyphX = CX - GlyphWidth / 2;
        GlyphY = CY - HH;
        TextX = CX - TextWidth / 2;
        TextY = CY + HH - TextHeight;
        break;
      case lxblGlyphBottom:
        GlyphX = CX - GlyphWidth / 2;
        GlyphY = CY + HH - GlyphHeight;
        TextX = CX - TextWidth / 2;
        TextY = CY - HH;
        break;
    }
    return;
  }
  // Here only the glyph side uses Margin; the other axis is centred on R.
  const int M = Margin;
  switch (Layout) {
    case lxblGlyphLeft:
      GlyphX = R.Left + M;
      GlyphY = CY - GlyphHeight / 2;
      TextX = GlyphX + GlyphWidth + Spacing;
      TextY = CY - TextHeight / 2;
      break;
    case lxblGlyphRight:
      GlyphX = R.Right - GlyphWidth - M;
      GlyphY = CY - GlyphHeight / 2;
      TextX = GlyphX - Spacing - TextWidth;
      TextY = CY - TextHeight / 2;
      break;
    case lxblGlyphTop:
      GlyphX = CX - GlyphWidth / 2;
      GlyphY = R.Top + M;
      TextX = CX - TextWidth / 2;
      TextY = GlyphY + GlyphHeight + Spacing;
      break;
    case lxblGlyphBottom:
      GlyphX = CX - GlyphWidth / 2;
      GlyphY = R.Bottom - GlyphHeight - M;
      TextX = CX - TextWidth / 2;
      TextY = GlyphY - Spacing - TextHeight;
      break;
  }
}

namespace {

// The alpha of every pixel of Png, row by row: the alpha plane when there is one; the
// transparency of a tRNS colour or a palette's alpha table otherwise; else none (all opaque).
// Alpha of the second kind comes from a copy of the picture given an alpha plane.
class TPngAlpha {
 public:
  // A copy is made only when the picture has no alpha plane but a transparency mode; CreateAlpha
  // on the copy leaves the caller's picture unchanged.
  explicit TPngAlpha(TlxPngImage* Png) : FPng(Png) {
    if (Png->AlphaScanline(0) == nullptr && Png->TransparencyMode() != ptmNone) {
      FCopy = std::make_unique<TlxPngImage>();
      FCopy->Assign(Png);
      FCopy->CreateAlpha();
    }
  }
  // Row Y of alpha values, or null when every pixel is opaque.
  const BYTE* Row(int Y) const {
    // std::as_const selects the const overload of AlphaScanline on either picture.
    return FCopy ? std::as_const(*FCopy).AlphaScanline(Y) : std::as_const(*FPng).AlphaScanline(Y);
  }

 private:
  // Not owned: the picture must outlive this object.
  TlxPngImage* FPng;
  std::unique_ptr<TlxPngImage> FCopy;
};

}  // namespace

void LoadBitmapFromPng(TlxBitmap* Bitmap, TlxPngImage* Png) {
  // Nothing is changed for a missing bitmap or an empty picture.
  if (Bitmap == nullptr || Png == nullptr || Png->Empty()) return;
  const int W = Png->Width(), H = Png->Height();
  Bitmap->SetSize(W, H);
  // If the surface did not take the requested size, the pixel loop is skipped rather than writing
  // past its rows.
  if (Bitmap->Width() != W || Bitmap->Height() != H) return;
  const TPngAlpha Alpha(Png);
  for (int Y = 0; Y < H; ++Y) {
    TlxColor* Row = Bitmap->GetScanLine(Y);
    const BYTE* A = Alpha.Row(Y);
    for (int X = 0; X < W; ++X) {
      const TlxColor C = MakeBitmapColor(Png->Pixels(X, Y), 255) & 0x00FFFFFFu;
      // The colour's own alpha is dropped and replaced by the row's value, or by 255 when the row
      // is null.
      Row[X] = C | static_cast<TlxColor>(A ? A[X] : 255) << 24;
    }
  }
  Bitmap->CheckingAlphaBlend();
}

// Marks with kMaskPixel each pixel of Png that is not fully transparent, at Border pixels right
// and down of its own place in Bitmap.
void DrawPngMask(TlxBitmap* Bitmap, TlxPngImage* Png, int Border) {
  if (Bitmap == nullptr || Png == nullptr || Png->Empty() || Bitmap->Empty()) return;
  const TPngAlpha Alpha(Png);
  // Only the part of the picture that lands inside Bitmap is visited: a picture larger than
  // the caller planned for is cut off at the surface's edges.
  const std::int64_t B = Border;
  // The bounds are done in 64 bits so Width minus a large Border cannot overflow; a negative
  // Border skips the columns that would land left of 0.
  const auto X0 = static_cast<int>(std::clamp<std::int64_t>(-B, 0, Png->Width()));
  const auto Y0 = static_cast<int>(std::clamp<std::int64_t>(-B, 0, Png->Height()));
  // For example Bitmap 24 wide, Border 4 and a 30-wide picture give X1 20, so the marks fill
  // columns 4 to 23.
  const auto X1 = static_cast<int>(std::clamp<std::int64_t>(Bitmap->Width() - B, 0, Png->Width()));
  const auto Y1 =
      static_cast<int>(std::clamp<std::int64_t>(Bitmap->Height() - B, 0, Png->Height()));
  for (int Y = Y0; Y < Y1; ++Y) {
    const BYTE* A = Alpha.Row(Y);
    TlxColor* Row = Bitmap->GetScanLine(static_cast<int>(B + Y));
    for (int X = X0; X < X1; ++X) {
      // Transparent pixels leave the surface as it was; only covered ones are set.
      if (A == nullptr || A[X] != 0) Row[B + X] = kMaskPixel;
    }
  }
  Bitmap->CheckingAlphaBlend();
}

namespace {

// Null until SetPngEntryLookup is called; DrawGlyphMask uses the bitmap path while it is null or
// finds no picture.
TPngEntryLookup GPngEntryLookup = nullptr;

constexpr UINT kCaptionFlags = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS;

// True only for an index inside the list's count, so a missing list or a negative index means no
// glyph.
bool HasGlyph(TCustomImageList* List, int Index) {
  return List != nullptr && Index >= 0 && Index < List->Count();
}

// The shared body of the two button-content routines; GlowSize < 0 draws without glow.
void DrawContent(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TlxButtonLayout Layout,
                 const std::string& Caption, int GlyphIndex, TCustomImageList* GlyphList,
                 bool Pressed, bool Enabled, bool Underline, TColor UnderlineColor, bool Glow,
                 TColor GlowColor, int GlowSize) {
  if (Canvas == nullptr) return;
  const bool Glyph = HasGlyph(GlyphList, GlyphIndex);
  const int GW = Glyph ? GlyphList->Width() : 0;
  const int GH = Glyph ? GlyphList->Height() : 0;
  int TW = 0, TH = 0;
  if (!Caption.empty()) {
    // The space left for the caption is R minus the glyph's extent along the layout axis, so
    // wrapping leaves room for the glyph.
    TRect T{0, 0, R.Width(), R.Height()};
    if (Layout == lxblGlyphTop || Layout == lxblGlyphBottom)
      T.Bottom -= GH;
    else
      T.Right -= GW;
    // With DT_CALCRECT nothing is drawn; T only shrinks or grows to the wrapped text's size.
    Canvas->TextRect(T, Caption, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    TW = T.Width();
    TH = T.Height();
  }
  Canvas->Brush()->SetStyle(bsClear);
  int TextX, TextY, GlyphX, GlyphY;
  LayoutGlyphAndText(Layout, R, GW, GH, TW, TH, Spacing, Margin, TextX, TextY, GlyphX, GlyphY);
  // A pressed button moves text and glyph together one pixel down and right.
  if (Pressed) {
    ++TextX;
    ++TextY;
    ++GlyphX;
    ++GlyphY;
  }
  if (Glow && Glyph) {
    TlxBitmap Halo;
    // The mask surface is GlowSize larger on each side, and DrawGlyphMask is given the same value
    // as its Border, so the glyph sits centred with room for the blur.
    Halo.SetSize(GW + 2 * GlowSize, GH + 2 * GlowSize);
    DrawGlyphMask(&Halo, GlyphList, GlyphIndex, GlowSize);
    Halo.Blur(GlowSize);
    ColourHalo(Halo, GlowColor);
    Halo.Draw(Canvas, GlyphX - GlowSize, GlyphY - GlowSize);
  }
  // The caption box is 2 pixels wider than the measured text.
  const TRect T{TextX, TextY, TextX + TW + 2, TextY + TH};
  if (!Caption.empty()) {
    if (Glow)
      DrawGlowText(Canvas, T, Caption, kCaptionFlags, 0, GlowColor, GlowSize);
    else
      DrawTextInto(Canvas, T, Caption, kCaptionFlags);
  }
  if (Glyph) {
    GlyphList->Draw(Canvas, GlyphX, GlyphY, GlyphIndex, Enabled);
    if (Underline) {
      Canvas->Pen()->SetColor(UnderlineColor);
      // Three lines: the glyph's last two rows and the row just below it.
      for (int Y = GlyphY + GH - 2; Y <= GlyphY + GH; ++Y) {
        Canvas->MoveTo(GlyphX, Y);
        Canvas->LineTo(GlyphX + GW, Y);
      }
    }
  } else if (Underline) {
    if (!Caption.empty()) {
      Canvas->Pen()->SetColor(UnderlineColor);
      // Three lines centred on the caption box's bottom edge.
      for (int Y = T.Bottom - 1; Y <= T.Bottom + 1; ++Y) {
        Canvas->MoveTo(T.Left, Y);
        Canvas->LineTo(T.Right, Y);
      }
    } else {
      // With neither glyph nor caption, the underline colour fills an inset block of R instead,
      // and the brush is set back to clear afterwards.
      Canvas->Brush()->SetStyle(bsSolid);
      Canvas->Brush()->SetColor(UnderlineColor);
      Canvas->FillRect(TRect{R.Left + 4, R.Top + 4, R.Right - 2, R.Bottom - 4});
      Canvas->Brush()->SetStyle(bsClear);
    }
  }
}

}  // namespace

void SetPngEntryLookup(TPngEntryLookup Lookup) { GPngEntryLookup = Lookup; }

void DrawButtonContent(TCanvas* Canvas, const TRect& R, int Margin, int Spacing,
                       TlxButtonLayout Layout, const std::string& Caption, int GlyphIndex,
                       TCustomImageList* GlyphList, bool Pressed, bool Enabled, bool Underline,
                       TColor UnderlineColor) {
  DrawContent(Canvas, R, Margin, Spacing, Layout, Caption, GlyphIndex, GlyphList, Pressed, Enabled,
              Underline, UnderlineColor, false, 0, 0);
}

void DrawGlowButtonContent(TCanvas* Canvas, const TRect& R, int Margin, int Spacing,
                           TlxButtonLayout Layout, const std::string& Caption, int GlyphIndex,
                           TCustomImageList* GlyphList, bool Pressed, bool Enabled, bool Underline,
                           TColor UnderlineColor, TColor GlowColor, int GlowSize) {
  // The colour is resolved and a negative size set to 0 here, because DrawContent passes GlowColor
  // to ColourHalo unresolved.
  DrawContent(Canvas, R, Margin, Spacing, Layout, Caption, GlyphIndex, GlyphList, Pressed, Enabled,
              Underline, UnderlineColor, true, ResolveColor(GlowColor), std::max(GlowSize, 0));
}

void LoadBitmapFromImageList(TlxBitmap* Bitmap, TCustomImageList* List, int Index) {
  if (Bitmap == nullptr || List == nullptr) return;
  Bitmap->SetSize(List->Width(), List->Height());
  if (Bitmap->Empty()) return;
  // A surface of the same size keeps its storage: without clearing, the entry would be drawn
  // over the previous picture.
  Bitmap->Clear(0);
  List->Draw(Bitmap->Canvas(), 0, 0, Index, true);
  Bitmap->CheckingAlphaBlend();
}

void DrawGlyphMask(TlxBitmap* Bitmap, TCustomImageList* List, int Index, int Border) {
  if (Bitmap == nullptr || List == nullptr || Bitmap->Empty()) return;
  Initialize();  // sets the lookup of the PNG lists
  if (GPngEntryLookup != nullptr) {
    if (TlxPngImage* Png = GPngEntryLookup(List, Index)) {
      DrawPngMask(Bitmap, Png, Border);
      return;
    }
  }
  TBitmap Entry;
  // A failed or empty entry leaves Bitmap untouched.
  if (!List->GetBitmap(Index, &Entry) || Entry.Empty()) return;
  TlxBitmap M;
  M.Assign(&Entry);
  if (M.Empty()) return;
  // Alpha is set to 255 first, so the comparison with the top-left pixel, taken as background, is
  // made on colour alone.
  M.SetAlpha(255);
  M.SetAlphaBlend(true);
  const TlxColor Background = M.GetPixel(0, 0);
  TlxColor* P = M.Bits();
  for (std::int64_t I = 0, N = std::int64_t{M.Width()} * M.Height(); I < N; ++I)
    if (P[I] != Background) P[I] = kMaskPixel;
  M.CheckingTransparent(Background);
  // Three draws offset by -1, 0 and +1 on both axes thicken the mask by a pixel along the
  // diagonal.
  for (int D : {0, -1, 1}) M.Draw(Bitmap->Canvas(), Border + D, Border + D);
}

}  // namespace lx
