// Glows around PNG list glyphs: the mask follows the picture at its own size, cut off at the
// halo that the list's size gives (the sanitizer build checks for writes outside it).
#include "controls/lx_pngglyphmask.h"

#include <gtest/gtest.h>

#include "imagelists/lx_pngimagelist.h"
#include "raster/lx_glowtext.h"

namespace lx {
namespace {

TEST(PngListGlyphMask, OversizedEntryWithGlowStaysInsideItsHalo) {
  TlxPngImageList List;
  List.SetPngWidth(8);
  List.SetPngHeight(8);
  TlxPngImage Big;
  Big.CreateBlank(COLOR_RGBALPHA, 8, 64, 48);
  for (int Y = 0; Y < 48; ++Y)
    for (int X = 0; X < 64; ++X) Big.AlphaScanline(Y)[X] = (X * Y) % 5 ? 200 : 0;
  List.PngImages()->Add()->SetPngImage(&Big);
  ASSERT_EQ(List.Count(), 1);

  TlxBitmap Target;
  Target.SetSize(120, 80);
  Target.Clear(0xFF000000u);
  DrawGlowButtonContent(Target.Canvas(), Bounds(10, 10, 100, 60), -1, 4, lxblGlyphLeft, "Go", 0,
                        &List, false, true, true, clRed, clYellow, 4);

  TlxBitmap Mask;
  Mask.SetSize(8 + 2 * 2, 8 + 2 * 2);
  DrawGlyphMask(&Mask, &List, 0, 2);
  for (int Y = 0; Y < Mask.Height(); ++Y)
    for (int X = 0; X < Mask.Width(); ++X) {
      const bool Red = X >= 2 && Y >= 2 && ((X - 2) * (Y - 2)) % 5 != 0;
      EXPECT_EQ(Mask.GetPixel(X, Y), Red ? 0xFFFF0000u : 0u) << X << "," << Y;
    }
  // An index outside the list draws no mask.
  TlxBitmap None;
  None.SetSize(4, 4);
  DrawGlyphMask(&None, &List, 1, 0);
  EXPECT_EQ(None.GetPixel(2, 2), 0u);
}

}  // namespace
}  // namespace lx
