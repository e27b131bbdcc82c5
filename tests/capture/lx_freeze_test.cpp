/*
 * Tests the freeze calls: FreezeControlArea lays an overlay that shows a given bitmap over a
 * control's rectangle and returns a canvas for later frames, FindFreezeItem finds the item that
 * holds the overlay, and UnfreezeControl removes it. The fixture shows a form with a blue panel, a
 * lime sibling that overlaps it, and a red 120 x 80 image for freezing. A child control's overlay
 * is parented to the form above its siblings, while a frozen form gets a popup that follows its
 * form and hides with it. Destroying a frozen control or form takes its overlay and item with it.
 */
#include "capture/lx_freeze.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "support/form_fixture.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace lx {
namespace {

class TPlain : public TCustomControl {
 public:
  explicit TPlain(TComponent* AOwner) : TCustomControl(AOwner) {}
};

class Freeze : public testing_support::TFormFixture {
 protected:
  Freeze() : TFormFixture(300, 200) {}
  void SetUp() override {
    TFormFixture::SetUp();
    Panel = new TPlain(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 10, 120, 80);
    Panel->SetColor(clBlue);
    Sibling = new TPlain(Form.get());
    Sibling->SetParent(Form.get());
    // Panel spans form x 10..130 and Sibling 100..200, so they share x 100..130 and y 20..60.
    Sibling->SetBounds(100, 20, 100, 40);  // overlaps the panel, above it
    Sibling->SetColor(clLime);
    Form->Show();
    Application->ProcessMessages();
    Image.SetSize(120, 80);
    Image.FillRect({0, 0, 120, 80}, MakeBitmapColor(clRed, 255));
  }
  TPlain* Panel = nullptr;
  TPlain* Sibling = nullptr;
  TlxBitmap Image;
};

TEST_F(Freeze, ChildOverlayCoversTheRectangleAboveTheSiblings) {
  // Freezing must happen after the form has been shown and its messages pumped in SetUp.
  TCanvas* Canvas = FreezeControlArea(Panel, {0, 0, 120, 80}, &Image);
  ASSERT_NE(Canvas, nullptr);
  TFreezeItem* Item = FindFreezeItem(Panel);
  ASSERT_NE(Item, nullptr);
  TlxLockControl* Overlay = Item->FreezeWindow();
  EXPECT_EQ(Overlay->Parent(), Form.get());
  // The panel's bounds in form coordinates: left and top 10, plus width 120 and height 80.
  EXPECT_EQ(Overlay->BoundsRect(), Rect(10, 10, 130, 90));
  // Screen x 210 is form x 110, inside both the panel and the sibling, so the overlay's red shows
  // over the sibling.
  EXPECT_EQ(testing_support::ScreenColor(110 + 100, 110 + 20), clRed);   // over the sibling too
  // Form x 130 is the panel's exclusive right edge, so only the sibling is there.
  EXPECT_EQ(testing_support::ScreenColor(110 + 120, 110 + 20), clLime);  // just outside
  // The control changes unseen; a second freeze gives no canvas.
  Panel->SetColor(clYellow);
  Application->ProcessMessages();
  EXPECT_EQ(testing_support::ScreenColor(110 + 5, 110 + 5), clRed);
  // While the panel is frozen, a second FreezeControlArea call returns no canvas.
  EXPECT_EQ(FreezeControlArea(Panel, {0, 0, 120, 80}, &Image), nullptr);
  // Frames painted on the canvas land on the overlay.
  Canvas->Brush()->SetColor(clBlack);
  Canvas->FillRect({0, 0, 10, 10});
  EXPECT_EQ(testing_support::ScreenColor(110 + 5, 110 + 5), clBlack);

  UnfreezeControl(Panel, false);
  Application->ProcessMessages();
  EXPECT_EQ(FindFreezeItem(Panel), nullptr);
  // After unfreezing, the pumped repaint shows the colour the panel was given while it was frozen.
  EXPECT_EQ(testing_support::ScreenColor(110 + 5, 110 + 5), clYellow);
  UnfreezeControl(Panel, false);  // not frozen: nothing
  EXPECT_NE(FreezeControlArea(Panel, {0, 0, 120, 80}, &Image), nullptr);
  // Unfreezes the second freeze so the test leaves no item behind.
  UnfreezeControl(Panel, false);
}

TEST_F(Freeze, PopupFollowsItsFormAndHidesWithIt) {
  TlxBitmap Whole;
  Whole.SetSize(300, 200);
  Whole.FillRect({0, 0, 300, 200}, MakeBitmapColor(clRed, 255));
  ASSERT_NE(FreezeControlArea(Form.get(), {0, 0, 300, 200}, &Whole), nullptr);
  // A whole form is frozen with a popup window rather than a child overlay.
  TlxLockControl* Popup = FindFreezeItem(Form.get())->FreezeWindow();
  ASSERT_NE(dynamic_cast<TlxLockPopup*>(Popup), nullptr);
  // The form's screen rectangle: 300 x 200 placed at (100, 100).
  EXPECT_EQ(Popup->BoundsRect(), Rect(100, 100, 400, 300));
  EXPECT_EQ(testing_support::ScreenColor(150, 150), clRed);
  EXPECT_NE(GetActiveWindow(), Popup->Handle());
  // A click on it does not take the activation from the form.
  headless::Click(150, 150);
  Application->ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), Form->Handle());

  Form->SetBounds(150, 120, 300, 200);
  // Moving the form to (150, 120) moves the popup by the same amount.
  EXPECT_EQ(Popup->BoundsRect(), Rect(150, 120, 450, 320));
  Form->Hide();
  EXPECT_FALSE(Popup->Visible());
  EXPECT_FALSE(IsWindowVisible(Popup->Handle()));
  UnfreezeControl(Form.get(), false);
  EXPECT_EQ(FindFreezeItem(Form.get()), nullptr);
  // Messages reach the form's own procedure again (a stale hook would use the freed item).
  int Moves = 0;
  // Changing only the width from 300 to 310 should raise exactly one resize.
  Form->OnResize = [&](TObject*) { ++Moves; };
  Form->SetBounds(0, 0, 310, 200);
  EXPECT_EQ(Moves, 1);
}

TEST_F(Freeze, DestroyingAFrozenControlTakesItsOverlayAndItem) {
  ASSERT_NE(FreezeControlArea(Panel, {0, 0, 120, 80}, &Image), nullptr);
  const int Before = Form->ControlCount();
  delete Panel;
  // Only the pointer value is compared; the panel has already been freed.
  EXPECT_EQ(FindFreezeItem(Panel), nullptr);
  EXPECT_EQ(Form->ControlCount(), Before - 2);  // the panel and its overlay
  Application->ProcessMessages();
  // After the repaint, the panel's old place shows white.
  EXPECT_EQ(testing_support::ScreenColor(110 + 5, 110 + 5), clWhite);

  // A frozen form destroyed while frozen: the popup goes with it.
  auto* Other = new TForm(nullptr);
  Other->SetBorderStyle(bsNone);
  Other->SetBounds(400, 300, 50, 50);
  Other->Show();
  TlxBitmap Small;
  Small.SetSize(50, 50);
  ASSERT_NE(FreezeControlArea(Other, {0, 0, 50, 50}, &Small), nullptr);
  delete Other;
  // Other had the only remaining item, so its deletion leaves the list empty.
  EXPECT_TRUE(FreezeList().empty());
}

}  // namespace
}  // namespace lx
