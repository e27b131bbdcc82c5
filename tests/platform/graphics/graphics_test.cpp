/*
 * Tests the colour, drawing-tool, canvas and picture classes built over the GDI calls, and checks
 * their results by reading handles back through GetObject or reading raw scan lines. The colour
 * tests round-trip identifiers and resolve system colours. The tool tests count OnChange events.
 * The canvas tests cover destroy handlers registered for every canvas, drawing through a borrowed
 * DC, stretched copies and lock counting. The picture tests check that a held graphic is a
 * separate copy, that changes are forwarded, and that files load by extension.
 */
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/streams.h"
#include "platform/graphics/colors.h"

namespace lx {
namespace {

// ---- Colours ---------------------------------------------------------------------------------

TEST(GraphicsColors, NamesRoundTripAndSystemColoursResolve) {
  // The list mixes plain colours, clNone, clDefault and system colours; each one must convert to
  // an identifier and back to the same value.
  const TColor All[] = {clBlack,
                        clMaroon,
                        clGreen,
                        clOlive,
                        clNavy,
                        clPurple,
                        clTeal,
                        clGray,
                        clSilver,
                        clRed,
                        clLime,
                        clYellow,
                        clBlue,
                        clFuchsia,
                        clAqua,
                        clWhite,
                        clNone,
                        clDefault,
                        clScrollBar,
                        clBackground,
                        clActiveCaption,
                        clInactiveCaption,
                        clMenu,
                        clWindow,
                        clWindowFrame,
                        clMenuText,
                        clWindowText,
                        clCaptionText,
                        clActiveBorder,
                        clInactiveBorder,
                        clAppWorkSpace,
                        clHighlight,
                        clHighlightText,
                        clBtnFace,
                        clBtnShadow,
                        clGrayText,
                        clBtnText,
                        clInactiveCaptionText,
                        clBtnHighlight,
                        cl3DDkShadow,
                        cl3DLight,
                        clInfoText,
                        clInfoBk,
                        clHotLight,
                        clGradientActiveCaption,
                        clGradientInactiveCaption,
                        clMenuHighlight,
                        clMenuBar};
  for (TColor C : All) {
    std::string Name;
    ASSERT_TRUE(ColorToIdent(C, Name)) << std::hex << C;
    TColor Back = 0;
    ASSERT_TRUE(IdentToColor(Name, Back)) << Name;
    EXPECT_EQ(Back, C) << Name;
    // Negative values take the system-colour path: the low byte is the GetSysColor index, and the
    // resolved colour must have no bits set above the 24 RGB bits.
    if (C < 0) {
      EXPECT_EQ(ColorToRGB(C), static_cast<TColor>(GetSysColor(C & 0xFF))) << Name;
      EXPECT_EQ(ColorToRGB(C) & ~0xFFFFFF, 0) << Name;
    }
  }
  std::string Name;
  EXPECT_TRUE(ColorToIdent(clRed, Name));
  EXPECT_EQ(Name, "clRed");
  TColor C;
  // Identifier lookup ignores case, so "clbtnface" finds clBtnFace.
  EXPECT_TRUE(IdentToColor("clbtnface", C));
  EXPECT_EQ(C, clBtnFace);
  EXPECT_FALSE(IdentToColor("clNoSuchColour", C));
  // An RGB value with no name fails to convert to an identifier, yet ColorToRGB returns it
  // unchanged.
  EXPECT_FALSE(ColorToIdent(0x123456, Name));
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
  // This check depends on system colours that give white windows.
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);  // a light theme: white windows
  EXPECT_NE(ColorToRGB(clBtnFace), ColorToRGB(clBtnText));
}

// ---- Drawing tools ---------------------------------------------------------------------------

TEST(GraphicsTools, ChangesAreReportedAndHandlesFollowTheSettings) {
  TPen Pen;
  int Changes = 0;
  Pen.OnChange = [&](TObject*) { ++Changes; };
  HPEN First = Pen.Handle();
  LOGPEN L;
  ASSERT_EQ(GetObject(First, sizeof L, &L), static_cast<int>(sizeof L));
  EXPECT_EQ(L.lopnColor, 0u);
  Pen.SetColor(clRed);
  // Setting a colour equal to the current one fires no event, so the three setter calls produce
  // exactly 2 changes.
  Pen.SetColor(clRed);  // unchanged: no event
  Pen.SetWidth(3);
  EXPECT_EQ(Changes, 2);
  GetObject(Pen.Handle(), sizeof L, &L);
  // clRed reads back as 0x0000FF because a COLORREF holds red in its low byte.
  EXPECT_EQ(L.lopnColor, 0x0000FFu);
  EXPECT_EQ(L.lopnWidth.X, 3);

  TBrush Brush;
  Brush.SetColor(clBtnFace);
  LOGBRUSH LB;
  GetObject(Brush.Handle(), sizeof LB, &LB);
  EXPECT_EQ(LB.lbColor, static_cast<COLORREF>(ColorToRGB(clBtnFace)));

  TFont Font;
  Font.SetSize(9);
  // 9 points at 96 pixels per inch is 9 * 96 / 72 = 12 pixels; the negative sign gives character
  // height rather than cell height.
  EXPECT_EQ(Font.Height(), -12);
  EXPECT_EQ(Font.Size(), 9);
  Font.SetStyle(fsBold | fsItalic);
  LOGFONT LF;
  GetObject(Font.Handle(), sizeof LF, &LF);
  EXPECT_EQ(LF.lfWeight, FW_BOLD);
  EXPECT_EQ(LF.lfItalic, 1);
  EXPECT_EQ(LF.lfHeight, -12);
  TFont Copy;
  Copy.Assign(&Font);
  EXPECT_EQ(Copy.Height(), -12);
  EXPECT_EQ(Copy.Style(), fsBold | fsItalic);
  // Assign accepts only a compatible source; passing a pen to a font throws EConvertError.
  EXPECT_THROW(Copy.Assign(&Pen), EConvertError);
}

// ---- Canvas ----------------------------------------------------------------------------------

int DestroyCalls = 0;
// Callbacks count only when they name this canvas, so canvases created elsewhere during a block
// are ignored.
TCanvas* Watched = nullptr;
void CountDestroy(TCanvas* C) {
  if (C == Watched) ++DestroyCalls;
}

TEST(GraphicsCanvas, DestroyHandlersAreCalledOncePerCanvas) {
  TCanvas::AddDestroyHandler(CountDestroy);
  // A second registration of the same function is ignored, so each destroyed canvas counts once
  // and not twice.
  TCanvas::AddDestroyHandler(CountDestroy);  // registered once
  {
    TCanvas Plain;
    Watched = &Plain;
  }
  EXPECT_EQ(DestroyCalls, 1);
  DestroyCalls = 0;
  {
    // The canvas owned by a bitmap also reports its destruction once, when the bitmap goes out of
    // scope.
    TBitmap B(4, 4);
    Watched = B.Canvas();
    B.Canvas()->FillRect(Rect(0, 0, 2, 2));
  }
  EXPECT_EQ(DestroyCalls, 1);
  TCanvas::RemoveDestroyHandler(CountDestroy);
  DestroyCalls = 0;
  {
    TCanvas Plain;
    Watched = &Plain;
  }
  EXPECT_EQ(DestroyCalls, 0);
  Watched = nullptr;
}

TEST(GraphicsCanvas, DrawsThroughAForeignHandleWithItsTools) {
  TBitmap Target(6, 6);
  Target.SetPixelFormat(pf32bit);
  TCanvas C;
  // The canvas draws on a DC that it did not create; SetHandle(nullptr) at the end detaches it
  // before Target is destroyed.
  C.SetHandle(Target.Canvas()->Handle());
  EXPECT_TRUE(C.HandleAllocated());
  C.Pen()->SetColor(clBlue);
  C.Brush()->SetColor(clLime);
  // The blue outline covers the outermost pixels 0 and 3 and the lime brush fills the inside;
  // right and bottom are exclusive, so (4, 4) stays 0.
  C.Rectangle(0, 0, 4, 4);
  auto Px = [&](int x, int y) { return static_cast<std::uint32_t*>(Target.ScanLine(y))[x]; };
  EXPECT_EQ(Px(0, 0), 0xFF0000FFu);
  EXPECT_EQ(Px(3, 3), 0xFF0000FFu);
  EXPECT_EQ(Px(1, 2), 0xFF00FF00u);
  EXPECT_EQ(Px(4, 4), 0u);
  C.Brush()->SetStyle(bsClear);
  // With bsClear the fill leaves every pixel alone, so (5, 5) is still 0 before SetPixel.
  C.FillRect(Rect(0, 0, 6, 6));  // a clear brush paints nothing
  EXPECT_EQ(Px(5, 5), 0u);
  C.SetPixel(5, 5, clYellow);
  EXPECT_EQ(C.Pixel(5, 5), clYellow);
  C.MoveTo(0, 5);
  // LineTo leaves out its end point, so (3, 5) stays unpainted.
  C.LineTo(3, 5);
  EXPECT_EQ(Px(2, 5), 0xFF0000FFu);
  EXPECT_EQ(Px(3, 5), 0u);
  // Changing the pen while its handle is selected is safe.
  C.Pen()->SetColor(clRed);
  C.MoveTo(0, 4);
  C.LineTo(2, 4);
  EXPECT_EQ(Px(1, 4), 0xFFFF0000u);
  C.SetHandle(nullptr);
  EXPECT_FALSE(C.HandleAllocated());
}

TEST(GraphicsCanvas, CopyRectStretchesWithTheCopyMode) {
  TBitmap Src(2, 1), Dst(4, 2);
  Src.SetPixelFormat(pf32bit);
  Dst.SetPixelFormat(pf32bit);
  static_cast<std::uint32_t*>(Src.ScanLine(0))[0] = 0xFF112233;
  static_cast<std::uint32_t*>(Src.ScanLine(0))[1] = 0xFF445566;
  // Two source columns stretched into four destination columns and doubled in height: source
  // column 0 fills destination columns 0 and 1 in both rows.
  Dst.Canvas()->CopyRect(Rect(0, 0, 4, 2), Src.Canvas(), Rect(0, 0, 2, 1));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(static_cast<std::uint32_t*>(Dst.ScanLine(y))[x], x < 2 ? 0xFF112233u : 0xFF445566u);
  // cmWhiteness ignores the source and paints opaque white.
  Dst.Canvas()->SetCopyMode(cmWhiteness);
  Dst.Canvas()->CopyRect(Rect(0, 0, 1, 1), Src.Canvas(), Rect(0, 0, 1, 1));
  EXPECT_EQ(static_cast<std::uint32_t*>(Dst.ScanLine(0))[0], 0xFFFFFFFFu);
}

TEST(GraphicsCanvas, LockCounting) {
  TCanvas C;
  C.Lock();
  EXPECT_TRUE(C.TryLock());
  EXPECT_EQ(C.LockCount(), 2);
  C.Unlock();
  C.Unlock();
  // An Unlock with no matching Lock is ignored, so the count stops at zero instead of going to -1.
  C.Unlock();  // never below zero
  EXPECT_EQ(C.LockCount(), 0);
}

// ---- Picture ---------------------------------------------------------------------------------

TEST(GraphicsPicture, HoldsCopiesAndForwardsChanges) {
  TPicture P;
  int Changes = 0;
  P.OnChange = [&](TObject*) { ++Changes; };
  TBitmap B(3, 2);
  B.SetPixelFormat(pf32bit);
  static_cast<std::uint32_t*>(B.ScanLine(0))[0] = 0xFF010203;
  // SetGraphic stores a copy, so clearing B's first pixel afterwards leaves the picture's pixel at
  // 0xFF010203.
  P.SetGraphic(&B);
  EXPECT_EQ(Changes, 1);
  ASSERT_NE(P.Graphic(), nullptr);
  EXPECT_NE(P.Graphic(), &B);
  EXPECT_EQ(P.Width(), 3);
  EXPECT_EQ(P.Height(), 2);
  static_cast<std::uint32_t*>(B.ScanLine(0))[0] = 0;
  EXPECT_EQ(static_cast<std::uint32_t*>(P.Bitmap()->ScanLine(0))[0], 0xFF010203u);
  // Drawing on the held bitmap tells the picture.
  P.Bitmap()->Canvas()->FillRect(Rect(0, 0, 1, 1));
  // The exact number of notifications from one FillRect is not fixed, only that at least one
  // reaches the picture.
  EXPECT_GT(Changes, 1);
  // Assign to and from graphics and pictures.
  TBitmap Out;
  Out.Assign(&P);
  EXPECT_EQ(Out.Width(), 3);
  TPicture Q;
  Q.Assign(&P);
  EXPECT_EQ(Q.Height(), 2);
  // Assigning nullptr empties the picture, so its size reads as 0.
  Q.Assign(nullptr);
  EXPECT_EQ(Q.Graphic(), nullptr);
  EXPECT_EQ(Q.Width(), 0);
  ASSERT_NE(TPicture::FindGraphicClass("TBitmap"), nullptr);
  EXPECT_EQ(TPicture::FindGraphicClass("TNoSuchGraphic"), nullptr);
}

TEST(GraphicsPicture, LoadsFilesByExtension) {
  std::string Dir = ::testing::TempDir();
  // The upper-case extension checks that matching by extension ignores case.
  std::string File = Dir + "lx_graphics_picture_test.BMP";
  TBitmap B(4, 3);
  B.SetPixelFormat(pf24bit);
  B.Canvas()->Brush()->SetColor(clTeal);
  B.Canvas()->FillRect(Rect(0, 0, 4, 3));
  B.SaveToFile(File);
  TPicture P;
  P.LoadFromFile(File);
  ASSERT_NE(dynamic_cast<TBitmap*>(P.Graphic()), nullptr);
  EXPECT_EQ(P.Width(), 4);
  EXPECT_EQ(P.Bitmap()->Canvas()->Pixel(3, 2), clTeal);
  std::remove(File.c_str());
  // An unknown extension throws EInvalidGraphic and keeps the loaded bitmap; a missing file throws
  // EFOpenError.
  EXPECT_THROW(P.LoadFromFile(Dir + "picture.xyz"), EInvalidGraphic);
  EXPECT_EQ(P.Width(), 4);  // unchanged
  EXPECT_THROW(P.LoadFromFile(Dir + "lx_no_such_file.bmp"), EFOpenError);
}

}  // namespace
}  // namespace lx
