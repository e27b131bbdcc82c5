/*
 * Checks the raster helper functions: parsing and centring rectangles, length-prefixed stream
 * strings, OS version rules, building regions from a key colour, drawing arrows, and copying a
 * parent's background under a control. The tests build their input in memory and compare values or
 * single pixels. Tests that change shared state (the reported OS version, or the headless screen
 * and clock) save it first and restore it at the end. The last test uses the two small control
 * classes defined here as the painted parent and its siblings.
 */
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/core/sysinfo.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "raster/lx_winapi.h"

namespace lx {
namespace {

// Anything that fails to parse yields an empty TRect. The last case shows that other characters
// also separate numbers, and that $ and 0x mark hexadecimal: $10 is 16 and 0x20 is 32.
TEST(LxUtils, StrToRectTakesFourDelimitedIntegers) {
  const struct {
    const char* Text;
    TRect Want;
  } Cases[] = {
      {"10, 20, 110, 70", {10, 20, 110, 70}},
      {"10;20;110;70", {10, 20, 110, 70}},
      {"1,2,3,4", {1, 2, 3, 4}},
      {"(1,2,3,4)", {}},  // an opening delimiter ends the first token at once
      {" 1,2,3,4", {}},   // so does a leading blank
      {"1,2,3", {}},      // three numbers
      {"1,2,x,4", {}},    // not a number
      {"-5=$10:0x20,7", {-5, 16, 32, 7}},
  };
  // Streaming the input text names the failing case in the test output.
  for (const auto& C : Cases) EXPECT_EQ(StrToRect(C.Text), C.Want) << C.Text;
}

TEST(LxUtils, CenterRectMovesInnerIntoOuter) {
  TRect Inner{0, 0, 10, 10};
  // The offset is (25 - 10) / 2 = 7.5, truncated to 7 on each axis.
  EXPECT_EQ(CenterRect(Inner, {0, 0, 25, 25}), Rect(7, 7, 17, 17));
  // CenterRect also moves its first argument in place, not only in the returned value.
  EXPECT_EQ(Inner, Rect(7, 7, 17, 17));
  TRect Big{0, 0, 30, 30};
  // (25 - 30) / 2 = -2.5 becomes -2, so the larger rectangle overhangs by 2 on the left and 3 on
  // the right.
  EXPECT_EQ(CenterRect(Big, {0, 0, 25, 25}), Rect(-2, -2, 28, 28));  // truncated toward zero
}

TEST(LxUtils, StreamStringsRoundTripAndRejectBadLengths) {
  TMemoryStream S;
  WriteStreamString(&S, "Grüße \xF0\x9F\x98\x80");
  // The 4-byte length prefix is followed by 2 bytes per UTF-16 unit: 6 units for "Grüße " plus 2
  // for the emoji.
  EXPECT_EQ(S.Size(), 4 + 2 * 8);  // 7 characters, one of them a surrogate pair
  S.SetPosition(0);
  EXPECT_EQ(ReadStreamString(&S), "Grüße \xF0\x9F\x98\x80");

  // -1 is negative, and 1000 asks for far more than the 4 bytes that follow; both must throw
  // instead of reading.
  for (std::int32_t Bad : {-1, 1000}) {
    TMemoryStream T;
    T.WriteInt32(Bad);
    T.WriteInt32(0);
    T.SetPosition(0);
    EXPECT_THROW(ReadStreamString(&T), EReadError) << Bad;
  }
}

TEST(LxUtils, VersionRulesFollowTheReportedVersion) {
  // The version is global, so it is saved here and restored after the loop for later tests.
  const TOSVersion Saved = OSVersion();
  const struct {
    int Major, Minor, Build;
    bool Eight, Ten, Eleven;
  } Cases[] = {
      {6, 1, 7601, false, false, false}, {6, 2, 9200, true, false, false},
      {6, 3, 9600, false, false, false}, {10, 0, 19045, true, true, false},
      {10, 0, 21999, true, true, false}, {10, 0, 22000, true, true, true},
  };
  for (const auto& C : Cases) {
    SetOSVersion({true, C.Major, C.Minor, C.Build});
    EXPECT_EQ(IsWindows8Version(), C.Eight) << C.Major << "." << C.Minor;
    EXPECT_EQ(IsWindows10Version(), C.Ten) << C.Major << "." << C.Minor;
    // 22000 is the first build counted as Windows 11; 21999 is not.
    EXPECT_EQ(IsWindows11(), C.Eleven) << C.Build;
    EXPECT_FALSE(UseThemedBorders());  // no custom style, no style services
  }
  SetOSVersion(Saved);
  // These capability checks run only after the real version is restored.
  EXPECT_TRUE(LayeredWindowsAvailable());
  EXPECT_TRUE(TransparentBltAvailable());
  EXPECT_TRUE(DwmCompositionEnabled());  // the headless screen composes
  EXPECT_EQ(StyleSystemColor(clBtnFace), clBtnFace);
}

TEST(LxUtils, CreateRegionFromPictureCollectsRunsPerRow) {
  TPicture P;
  TBitmap* B = P.Bitmap();
  B->SetPixelFormat(pf24bit);
  B->SetSize(8, 2);
  B->Canvas()->Brush()->SetColor(clFuchsia);
  B->Canvas()->FillRect({0, 0, 8, 2});
  B->Canvas()->SetPixel(3, 0, clBlack);
  B->Canvas()->SetPixel(4, 0, clBlack);
  // With false, the region covers the pixels that are not the key colour, which here are only the
  // two black pixels at (3,0) and (4,0).
  HRGN Outside = CreateRegionFromPicture(&P, 8, 2, clFuchsia, false);
  ASSERT_NE(Outside, nullptr);
  RECT Box;
  GetRgnBox(Outside, &Box);
  EXPECT_EQ(Box, Rect(3, 0, 5, 1));
  DeleteObject(Outside);
  // With true, the region covers the key-coloured pixels instead, so the black pixel at (3,0)
  // falls outside it.
  HRGN Inside = CreateRegionFromPicture(&P, 8, 2, clFuchsia, true);
  EXPECT_TRUE(PtInRegion(Inside, 0, 0));
  EXPECT_FALSE(PtInRegion(Inside, 3, 0));
  EXPECT_TRUE(PtInRegion(Inside, 7, 1));
  DeleteObject(Inside);
  TPicture Empty;
  // A picture without a graphic yields no region.
  EXPECT_EQ(CreateRegionFromPicture(&Empty, 8, 2, clFuchsia, true), nullptr);
}

TEST(LxUtils, DrawArrowLeftDrawsGrowingColumns) {
  TBitmap B;
  B.SetPixelFormat(pf24bit);
  B.SetSize(20, 20);
  B.Canvas()->Brush()->SetColor(clWhite);
  B.Canvas()->FillRect({0, 0, 20, 20});
  DrawArrow(B.Canvas(), {0, 0, 20, 20}, clBlack, 1, 1.0);
  // Size 1: E = 2, G = 3; columns x = CX - 2 .. CX + 1 of heights 1, 3, 5, 7 around CY = 10.
  for (int C = 0; C <= 3; ++C) {
    // The centre is CX = 10, so the columns are x = 8..11.
    const int X = 10 + C - 2;
    int Height = 0;
    for (int Y = 0; Y < 20; ++Y) Height += B.Canvas()->Pixel(X, Y) == clBlack ? 1 : 0;
    EXPECT_EQ(Height, 2 * C + 1) << X;
    // Column C spans y = 10 - C .. 10 + C.
    EXPECT_EQ(B.Canvas()->Pixel(X, 10 - C), clBlack);
  }
  // The tip ends at CX + 1, so x = 12 stays white.
  EXPECT_EQ(B.Canvas()->Pixel(12, 10), clWhite);
}

// A panel that fills its client area, and graphic controls that fill theirs.
class TFilled : public TCustomControl {
 public:
  explicit TFilled(TComponent* AOwner) : TCustomControl(AOwner) {}
  TColor Fill = clNavy;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect({0, 0, 20, ClientHeight()});  // only a left band: the rest is erased
  }
};
class TBlock : public TGraphicControl {
 public:
  explicit TBlock(TComponent* AOwner) : TGraphicControl(AOwner) {}
  TColor Fill = clRed;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

TEST(LxUtils, PaintParentBackgroundShowsTheParentAndTheGraphicSiblingsBelow) {
  const bool WasVirtual = IsVirtualClock();
  headless::Start(640, 480);
  {
    TForm Form;
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 200, 200);
    // Every control is owned by Form and is freed when Form leaves the inner scope.
    auto* Panel = new TFilled(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 150, 150);
    Panel->SetColor(clYellow);
    auto* Below = new TBlock(&Form);
    Below->SetParent(Panel);
    Below->SetBounds(30, 30, 20, 20);
    auto* Ctl = new TBlock(&Form);
    Ctl->SetParent(Panel);
    Ctl->SetBounds(15, 25, 40, 40);
    auto* Above = new TBlock(&Form);
    Above->Fill = clLime;
    Above->SetParent(Panel);
    Above->SetBounds(15, 25, 5, 5);  // later in z-order: not part of the background
    Form.Show();
    Application->ProcessMessages();

    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(40, 40);
    // The 40x40 bitmap maps onto panel coordinates (15,25)..(55,65), matching Ctl's bounds.
    PaintParentBackground(Ctl, B.Canvas());
    EXPECT_EQ(B.Canvas()->Pixel(0, 0), clNavy);     // panel (15, 25): its painted band
    EXPECT_EQ(B.Canvas()->Pixel(10, 0), clYellow);  // panel (25, 25): erased in its colour
    // Panel point (30,30) minus Ctl's origin (15,25) gives bitmap (15,5).
    EXPECT_EQ(B.Canvas()->Pixel(15, 5), clRed);     // the sibling below at (30, 30)
    EXPECT_EQ(B.Canvas()->Pixel(34, 24), clRed);    // its last pixel (49, 49)
    EXPECT_EQ(B.Canvas()->Pixel(35, 25), clYellow);
    // The call must clear csPaintCopy on the parent once it has copied the background.
    EXPECT_EQ(Panel->ControlState() & csPaintCopy, 0u);
  }
  Application->ProcessMessages();
  // The screen size and clock mode change with headless::Start and are put back here for later
  // tests.
  SetScreenSize(1280, 800);
  UseVirtualClock(WasVirtual);
}

}  // namespace
}  // namespace lx
