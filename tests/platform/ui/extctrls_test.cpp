/*
 * Checks that the picture and extended controls paint, size and stream correctly on the fixture's
 * shown form. FillQuarters builds a four-colour test bitmap whose quarters later tests look up by
 * position. CaptureMismatches paints one control into memory the way a capture would and compares
 * it pixel by pixel with a headless screenshot. The remaining tests cover shape outlines at chosen
 * points, the rectangle an image computes for each placement mode, chaining the picture's change
 * handler, paint-box clipping, and shape and picture properties surviving a write and read of form
 * text.
 */
#include "platform/ui/extctrls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/formdata.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/listctrls.h"
#include "support/form_fixture.h"

namespace lx {
namespace {

using GraphicControls = testing_support::TFormFixture;

// A small picture with a different colour in each quarter.
void FillQuarters(TBitmap* B, int W, int H) {
  B->SetPixelFormat(pf32bit);
  B->SetSize(W, H);
  // Q % 2 picks the column and Q / 2 the row, so red is top left, lime top right, blue bottom left
  // and yellow bottom right; for 16×10, yellow fills {8, 5, 16, 10}.
  const TColor Colors[] = {clRed, clLime, clBlue, clYellow};
  for (int Q = 0; Q < 4; ++Q) {
    B->Canvas()->Brush()->SetColor(Colors[Q]);
    const int X = (Q % 2) * W / 2, Y = (Q / 2) * H / 2;
    B->Canvas()->FillRect({X, Y, X + W / 2, Y + H / 2});
  }
}

// Paints a control into a memory bitmap the way a capture does (a windowed control prints
// itself; a graphic control is painted by its parent) and counts the pixels that differ from
// the screen.
int CaptureMismatches(TControl* C, const TlxBitmap& Shot) {
  TBitmap Mem;
  Mem.SetPixelFormat(pf32bit);
  Mem.SetSize(C->Width(), C->Height());
  TPoint At;
  // A windowed control prints itself from its own origin, so its screen position comes from its
  // window rectangle.
  if (auto* W = dynamic_cast<TWinControl*>(C)) {
    W->PaintTo(Mem.Canvas()->Handle(), 0, 0);
    RECT R;
    GetWindowRect(W->Handle(), &R);
    At = {R.Left, R.Top};
  } else {
    // A graphic control has no window of its own: the parent is painted shifted by minus the
    // control's position, so the control's area lands at the bitmap's origin.
    C->Parent()->PaintTo(Mem.Canvas()->Handle(), -C->Left(), -C->Top());
    At = C->ClientToScreen({0, 0});
  }
  int Bad = 0;
  for (int Y = 0; Y < C->Height(); ++Y) {
    const auto* Row = static_cast<const std::uint32_t*>(Mem.ScanLine(Y));
    for (int X = 0; X < C->Width(); ++X) {
      // The screenshot is row-major with Width pixels per row; the index assumes the control lies
      // wholly inside it.
      const std::uint32_t S = Shot.Bits()[(At.Y + Y) * Shot.Width() + At.X + X];
      // Only the RGB bytes are compared, because the top byte may differ between a memory bitmap
      // and the screen.
      if ((Row[X] & 0xFFFFFF) != (S & 0xFFFFFF)) ++Bad;
    }
  }
  return Bad;
}

TEST_F(GraphicControls, EveryWidgetPaintsIntoMemoryExactlyAsOnScreen) {
  std::vector<TControl*> All;
  auto* List = Make<TListBox>(8, 8, 110, 70);
  List->Items()->SetItems({"alpha", "beta", "gamma", "delta", "epsilon", "zeta"});
  List->SetItemIndex(1);
  All.push_back(List);
  auto* Combo = Make<TComboBox>(130, 8, 120, 21);
  Combo->SetStyle(csDropDownList);
  Combo->Items()->SetItems({"400", "450"});
  Combo->SetItemIndex(0);
  All.push_back(Combo);
  // A combo box with the default style and typed text stands for an edit field.
  auto* Edit = Make<TComboBox>(130, 40, 120, 21);
  Edit->SetText("typed");
  All.push_back(Edit);
  auto* Pages = Make<TPageControl>(8, 90, 240, 110);
  for (const char* Caption : {"First", "Second", "Third"}) {
    auto* S = new TTabSheet(Form.get());
    S->SetCaption(Caption);
    S->SetPageControl(Pages);
  }
  Make<TListBox>(4, 4, 80, 40, Pages->Pages(0))->Items()->Add("inside");
  All.push_back(Pages);
  auto* Shape = Make<TShape>(270, 8, 60, 40);
  Shape->SetShape(stCircle);
  Shape->Brush()->SetColor(clBlue);
  All.push_back(Shape);
  auto* RoundBox = Make<TShape>(270, 60, 60, 40);
  RoundBox->SetShape(stRoundRect);
  All.push_back(RoundBox);
  auto* Image = Make<TImage>(270, 110, 90, 50);
  FillQuarters(Image->Picture()->Bitmap(), 16, 10);
  Image->SetStretch(true);
  All.push_back(Image);
  auto* Paint = Make<TPaintBox>(270, 170, 90, 40);
  Paint->OnPaint = [Paint](TObject*) {
    Paint->Canvas()->Brush()->SetColor(clAqua);
    Paint->Canvas()->Ellipse(0, 0, 60, 30);
    Paint->Canvas()->Brush()->SetStyle(bsClear);
    Paint->Canvas()->TextOut(10, 20, "Paint");
  };
  All.push_back(Paint);
  ShowForm();
  // The list needs the focus before the screenshot, since the checks below read its selected row
  // in the highlight colour.
  List->SetFocus();
  Pump();

  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  for (TControl* C : All) EXPECT_EQ(CaptureMismatches(C, Shot), 0) << C->ClassName();
  // And the screen shows something: the selected row, the shape's fill, a picture quarter.
  EXPECT_EQ(ControlPixel(List, 60, 16 + 8), ColorToRGB(clHighlight));
  EXPECT_EQ(ControlPixel(Shape, 30, 20), clBlue);
  // The 16×10 picture is stretched to 90×50, so (80, 40) falls in the bottom-right quarter.
  EXPECT_EQ(ControlPixel(Image, 80, 40), clYellow);
}

// The shape is 80×40 with a black pen on the white form. A square or circle is 40 wide and
// centred, so its left edge is at x = 20: (5, 20) is background and (20, 20) is pen. Rounded
// corners leave (0, 0) white, while (40, 0) is still on the top edge.
TEST_F(GraphicControls, ShapesFitTheirBounds) {
  const struct {
    TShapeType Type;
    int X, Y;
    TColor Want;
  } Cases[] = {
      {stRectangle, 0, 0, clBlack},    {stRectangle, 79, 39, clBlack},
      {stRectangle, 40, 20, clRed},    {stSquare, 5, 20, clWhite},
      {stSquare, 20, 20, clBlack},     {stSquare, 40, 20, clRed},
      {stEllipse, 40, 20, clRed},      {stEllipse, 1, 1, clWhite},
      {stCircle, 5, 20, clWhite},      {stCircle, 21, 1, clWhite},
      {stCircle, 40, 20, clRed},       {stRoundRect, 0, 0, clWhite},
      {stRoundRect, 40, 0, clBlack},   {stRoundRect, 40, 20, clRed},
      {stRoundSquare, 5, 20, clWhite}, {stRoundSquare, 40, 20, clRed},
  };
  auto* S = Make<TShape>(10, 10, 80, 40);
  S->Brush()->SetColor(clRed);
  ShowForm();
  for (const auto& C : Cases) {
    S->SetShape(C.Type);
    // The pump lets the repaint reach the screen before the pixel is read.
    Pump();
    EXPECT_EQ(ControlPixel(S, C.X, C.Y), C.Want) << C.Type << " at " << C.X << "," << C.Y;
  }
  // Pen and brush changes repaint.
  S->SetShape(stRectangle);
  S->Pen()->SetColor(clGreen);
  S->Brush()->SetColor(clNavy);
  Pump();
  EXPECT_EQ(ControlPixel(S, 0, 0), clGreen);
  EXPECT_EQ(ControlPixel(S, 40, 20), clNavy);
}

// The image is 100×60. A centred 40×20 picture sits at ((100 − 40) / 2, (60 − 20) / 2) = (30, 20).
// A proportional stretch scales by min(100/40, 60/20) = 2.5 to 100×50, and centring adds (60 − 50)
// / 2 = 5 at the top. Proportional without stretch only shrinks, so 200×100 becomes 100×50 while
// 40×20 stays as it is.
TEST_F(GraphicControls, ImagePlacesItsPicture) {
  const struct {
    int W, H;
    bool Stretch, Center, Proportional;
    TRect Want;
  } Cases[] = {
      {40, 20, false, false, false, {0, 0, 40, 20}},
      {40, 20, false, true, false, {30, 20, 70, 40}},
      {40, 20, true, false, false, {0, 0, 100, 60}},
      {40, 20, true, false, true, {0, 0, 100, 50}},
      {40, 20, true, true, true, {0, 5, 100, 55}},
      {40, 20, false, false, true, {0, 0, 40, 20}},
      {200, 100, false, false, true, {0, 0, 100, 50}},
      {20, 60, true, true, true, {40, 0, 60, 60}},
  };
  auto* I = Make<TImage>(10, 10, 100, 60);
  for (const auto& C : Cases) {
    I->Picture()->Bitmap()->SetSize(C.W, C.H);
    I->SetStretch(C.Stretch);
    I->SetCenter(C.Center);
    I->SetProportional(C.Proportional);
    EXPECT_EQ(I->DestRect(), C.Want)
        << C.W << "x" << C.H << " " << C.Stretch << C.Center << C.Proportional;
  }
}

TEST_F(GraphicControls, ThePictureChangeHandlerCanBeReplacedAndChained) {
  auto* I = Make<TImage>(10, 10, 100, 60);
  I->SetAutoSize(true);
  I->SetTransparent(true);
  // The platform installs its own handler on the picture; it is saved so the replacement can call
  // it first.
  const TNotifyEvent Platform = I->Picture()->OnChange;
  ASSERT_TRUE(Platform);
  int Mine = 0;
  I->Picture()->OnChange = [&](TObject* Sender) {
    Platform(Sender);
    ++Mine;
  };
  FillQuarters(I->Picture()->Bitmap(), 30, 20);
  EXPECT_GT(Mine, 0);
  // AutoSize has resized the control to the 30×20 picture through the chained platform handler.
  EXPECT_EQ(I->BoundsRect(), Bounds(10, 10, 30, 20));
  EXPECT_TRUE(I->Picture()->Graphic()->Transparent());
  // Without the platform's handler the control no longer follows its picture.
  I->Picture()->OnChange = [&](TObject*) { ++Mine; };
  I->Picture()->Bitmap()->SetSize(50, 10);
  // With only the replacement handler, the control keeps its 30 width even though the picture is
  // now 50 wide.
  EXPECT_EQ(I->Width(), 30);
  I->Picture()->OnChange = Platform;
  I->Picture()->Bitmap()->SetSize(50, 10);
  I->Picture()->Bitmap()->SetSize(50, 12);
  EXPECT_EQ(I->BoundsRect(), Bounds(10, 10, 50, 12));
}

TEST_F(GraphicControls, PaintBoxPaintsThroughItsEvent) {
  auto* P = Make<TPaintBox>(20, 20, 50, 50);
  int Paints = 0;
  P->OnPaint = [&](TObject* Sender) {
    EXPECT_EQ(Sender, P);
    ++Paints;
    P->Canvas()->FillRect({5, 5, 20, 20});
    P->Canvas()->Brush()->SetColor(clMaroon);
    P->Canvas()->FillRect({-10, 30, 100, 40});  // clipped to the box
  };
  P->SetColor(clLime);
  ShowForm();
  EXPECT_GT(Paints, 0);
  // The first FillRect runs before the brush is changed, so it uses the canvas's starting brush
  // colour.
  EXPECT_EQ(ControlPixel(P, 10, 10), clLime);  // the canvas brush starts as the box's colour
  EXPECT_EQ(ControlPixel(P, 0, 35), clMaroon);
  // With the form's client origin at screen (100, 100), x = 119 is the column just left of the box
  // and x = 170 the one just right of it, so both columns prove the maroon band was clipped.
  EXPECT_EQ(ScreenAt(100 + 19, 100 + 20 + 35), clWhite);
  EXPECT_EQ(ScreenAt(100 + 70, 100 + 20 + 35), clWhite);
}

TEST_F(GraphicControls, FormDataKeepsShapeStylesAndPictureData) {
  TForm Source;
  Source.SetName("Form1");
  auto* S = new TShape(&Source);
  S->SetName("Shape1");
  S->SetParent(&Source);
  S->SetBounds(171, 11, 49, 49);
  S->SetShape(stCircle);
  S->Brush()->SetColor(clBlue);
  S->Pen()->SetWidth(2);
  auto* I = new TImage(&Source);
  I->SetName("Image1");
  I->SetParent(&Source);
  I->SetBounds(8, 8, 100, 60);
  I->SetStretch(true);
  FillQuarters(I->Picture()->Bitmap(), 8, 6);
  const std::string Text = WriteComponentText(&Source);
  // The expected text fixes the written order: brush colour, pen width, then shape.
  EXPECT_NE(Text.find("    Brush.Color = clBlue\n    Pen.Width = 2\n    Shape = stCircle\n"),
            std::string::npos)
      << Text;
  EXPECT_NE(Text.find("    Picture.Data = {\n"), std::string::npos) << Text;

  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* S2 = dynamic_cast<TShape*>(Root->FindComponent("Shape1"));
  auto* I2 = dynamic_cast<TImage*>(Root->FindComponent("Image1"));
  ASSERT_NE(S2, nullptr);
  ASSERT_NE(I2, nullptr);
  EXPECT_EQ(S2->Shape(), stCircle);
  EXPECT_EQ(S2->Brush()->Color(), clBlue);
  EXPECT_EQ(S2->Pen()->Width(), 2);
  EXPECT_TRUE(I2->Stretch());
  ASSERT_NE(I2->Picture()->Graphic(), nullptr);
  EXPECT_EQ(I2->Picture()->Width(), 8);
  auto* B = dynamic_cast<TBitmap*>(I2->Picture()->Graphic());
  ASSERT_NE(B, nullptr);
  // In the 8×6 bitmap the quarters split at x = 4 and y = 3, so (6, 4) is in the yellow quarter.
  EXPECT_EQ(B->Canvas()->Pixel(6, 4), clYellow);
  // Writing the read-back form must reproduce the first text exactly.
  EXPECT_EQ(WriteComponentText(Root.get()), Text);
}

}  // namespace
}  // namespace lx
