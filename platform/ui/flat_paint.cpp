/*
 * Pixel-level helpers for the flat look. Each draws onto a caller's canvas through SetPixel,
 * FrameRect or TextRect and returns at once on an empty rectangle where it checks for one. Outline
 * leaves the canvas brush solid in the given colour. LineText changes the font colour and ends
 * with a solid brush.
 */
#include "platform/ui/flat_paint.h"

namespace lx::flat {

void DrawFocusDots(TCanvas* Canvas, const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  // Dots run along the edges so that the pattern is continuous at the corners.
  for (int X = R.Left; X < R.Right; X += 2) {
    Canvas->SetPixel(X, R.Top, Color);
    // The bottom and right edges get a dot only where its parity matches the every-other-pixel
    // grid that starts at the top-left corner.
    if ((X - R.Left + R.Height() - 1) % 2 == 0) Canvas->SetPixel(X, R.Bottom - 1, Color);
  }
  for (int Y = R.Top; Y < R.Bottom; Y += 2) {
    Canvas->SetPixel(R.Left, Y, Color);
    if ((Y - R.Top + R.Width() - 1) % 2 == 0) Canvas->SetPixel(R.Right - 1, Y, Color);
  }
}

void DrawDownArrow(TCanvas* Canvas, const TRect& R, TColor Color) {
  const int W = 7, H = 4;
  const int X = R.Left + (R.Width() - W) / 2;
  const int Y = R.Top + (R.Height() - H) / 2;
  for (int I = 0; I < H; ++I) {
    for (int J = I; J < W - I; ++J) Canvas->SetPixel(X + J, Y + I, Color);
  }
}

void Outline(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FrameRect(R);
}

void LineText(TCanvas* Canvas, const TRect& R, const std::string& Text, TColor Color, UINT Align) {
  if (Text.empty() || R.IsEmpty()) return;
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(Color);
  TRect T = R;
  // A copy is passed because TextRect takes the rectangle by reference.
  Canvas->TextRect(T, Text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | Align);
  // The brush is left solid whatever style it had before the call.
  Canvas->Brush()->SetStyle(bsSolid);
}

}  // namespace lx::flat
