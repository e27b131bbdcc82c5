/*
 * Drives a TlxToolBarEx on a borderless form on a headless 1000 x 600 screen, with five 48-pixel
 * disc icons spaced 25 apart, and checks layout, scrolling, selection, hover events, hints,
 * spacing and height rules, reflections, animation and a form-data round trip. SetUp builds
 * everything and routes each item's OnClick and the bar's OnChange into Log, so tests compare
 * event order as strings. Input goes through headless mouse calls at screen points, and results
 * are read from item fields or from painted pixels via ControlColor. Pump must follow any input or
 * resize before results are read, and Run advances the virtual clock in engine ticks.
 */
#include "controls/lx_toolbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/lx_effect.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "support/headless_screen.h"
#include "support/test_icons.h"

namespace lx {
namespace {

using testing_support::ControlColor;
using testing_support::MakeDiscList;

// Fill colours of the five discs in item order; pixel checks at an icon's centre compare against
// these.
constexpr TColor kIcons[] = {clRed, clLime, clBlue, clYellow, clFuchsia};

class ToolBar : public testing::Test {
 protected:
  void SetUp() override {
    // The session comes first so the form is created on the headless screen; TearDown frees in
    // reverse order.
    Session = std::make_unique<testing_support::THeadlessSession>(1000, 600);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 200, 700, 300);
    Form->SetColor(clWhite);
    Icons = MakeDiscList(Form.get(), 48, kIcons);
    Bar = new TlxToolBarEx(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetColor(clGray);
    // 642 is exactly 2 + 5*48 + 4*25 + 2, so all five icons fit and nothing scrolls; 84 is the
    // height rule for 48-pixel icons with reflection.
    Bar->SetBounds(0, 0, 642, 84);
    Bar->SetItemSpacing(25);
    Bar->SetImages(Icons);
    for (int i = 0; i < 5; ++i) {
      TlxToolBarExItem* Item = Bar->Items()->Add();
      Item->SetImageIndex(i);
      Item->SetHint("Item " + std::to_string(i));
      // i is captured by value so each handler logs its own index; the sender must be the bar, not
      // the item.
      Item->OnClick = [this, i](TObject* Sender) {
        EXPECT_EQ(Sender, Bar);
        Log.push_back("click " + std::to_string(i));
      };
    }
    Bar->OnChange = [this](TObject*) { Log.push_back("change"); };
    Form->Show();
    // Lets the first layout and paint happen, so ItemRect and pixels are valid when a test starts.
    Pump();
  }
  void TearDown() override {
    // The form owns the bar and the icon list, so resetting it frees them before the session goes.
    Form.reset();
    Session.reset();
  }
  void Pump() { Application->ProcessMessages(); }
  // Lets Ms of virtual time pass, one engine tick at a time.
  void Run(int Ms) {
    // Whole 20 ms ticks, so a duration that is not a multiple of 20 rounds up; Run(100) is five
    // ticks.
    for (; Ms > 0; Ms -= 20) {
      AdvanceVirtualClockMs(20);
      Pump();
    }
  }
  TPoint ItemCentre(int I) const {
    const TRect& R = Bar->Items()->Items(I)->ItemRect;
    // Screen coordinates, because the headless mouse calls take screen points.
    return Bar->ClientToScreen({R.Left + R.Width() / 2, R.Top + R.Height() / 2});
  }
  TColor ItemColour(int I) const {
    const TRect& R = Bar->Items()->Items(I)->ItemRect;
    // The offset 24 is half of the 48-pixel icon, so this samples the icon's centre.
    return ControlColor(Bar, R.Left + 24, R.Top + 24);
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TlxPngImageList* Icons = nullptr;
  TlxToolBarEx* Bar = nullptr;
  std::vector<std::string> Log;
};

TEST_F(ToolBar, FiveIconsSitCentredOnA642WideBar) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TlxToolBarExItem* Item = Bar->Items()->Items(i);
    EXPECT_TRUE(Item->IsVisible);
    // Left 151 = 321 - 340 div 2 centres the row; the stride 73 is the icon width 48 plus spacing
    // 25.
    EXPECT_EQ(Item->ItemRect, (TRect{151 + 73 * i, 10, 199 + 73 * i, 58}));
    EXPECT_EQ(ItemColour(i), kIcons[i]);
  }
  EXPECT_EQ(Bar->ScrollMax(), 0);
  // x 140 lies left of the first icon at 151, so it shows the bar's background.
  EXPECT_EQ(ControlColor(Bar, 140, 30), clGray);
}

TEST_F(ToolBar, NarrowBarScrollsThroughTheItems) {
  Bar->SetWidth(200);
  Pump();
  // At width 200 three icons fit, leaving 5 - 3 = 2 scroll steps.
  EXPECT_EQ(Bar->ScrollMax(), 2);
  // The arrows sit in the bottom strip 58..84, just inside each two-pixel margin.
  EXPECT_EQ(Bar->ArrowRect(0), (TRect{2, 58, 9, 84}));
  EXPECT_EQ(Bar->ArrowRect(1), (TRect{191, 58, 198, 84}));
  auto Shown = [&] {
    std::vector<int> V;
    for (int i = 0; i < 5; ++i)
      if (Bar->Items()->Items(i)->IsVisible) V.push_back(i);
    return V;
  };
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  // A click on the right arrow scrolls by one.
  const TPoint Right = Bar->ClientToScreen({194, 70});
  // (194, 70) is inside the right arrow rectangle {191, 58, 198, 84}.
  headless::Click(Right.X, Right.Y);
  Pump();
  EXPECT_EQ(Bar->ScrollIndex(), 1);
  Bar->IncScroll();
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4}));
  // At index 2 items 2..4 show, starting at 3 = 100 - 194 div 2.
  EXPECT_EQ(Bar->Items()->Items(2)->ItemRect, (TRect{3, 10, 51, 58}));
  EXPECT_EQ(ItemColour(4), kIcons[4]);
  // Already at ScrollMax, so the index stays at 2.
  Bar->IncScroll();
  EXPECT_EQ(Bar->ScrollIndex(), 2);
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4}));
  Bar->DecScroll();
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ToolBar, GrowingBackPlacesEveryIconInOnePaint) {
  Bar->SetWidth(200);
  Pump();
  Bar->IncScroll();
  Bar->IncScroll();
  // One Pump after growing must reset the scroll index and place all five icons in a single paint.
  Bar->SetWidth(642);
  Pump();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Bar->Items()->Items(i)->ItemRect, (TRect{151 + 73 * i, 10, 199 + 73 * i, 58}));
    EXPECT_EQ(ItemColour(i), kIcons[i]);
  }
  EXPECT_EQ(Bar->ScrollIndex(), 0);
  EXPECT_EQ(Bar->ScrollMax(), 0);
}

TEST_F(ToolBar, SelectingTheSameItemAgainClicksButDoesNotChange) {
  Bar->SetItemIndex(3);
  // The same index again raises a click but no change.
  Bar->SetItemIndex(3);
  // An out-of-range index is stored but raises neither event, as the Log check shows.
  Bar->SetItemIndex(9);  // stored, no events
  EXPECT_EQ(Bar->ItemIndex(), 9);
  EXPECT_EQ(Log, (std::vector<std::string>{"click 3", "change", "click 3"}));
}

TEST_F(ToolBar, MouseSelectsOnReleaseOrWithHoldOnPress) {
  const TPoint P = ItemCentre(1);
  headless::MouseMove(P.X, P.Y);
  headless::MouseDown(P.X, P.Y);
  Pump();
  // Without holding, a press alone selects nothing; the release selects.
  EXPECT_EQ(Bar->ItemIndex(), -1);
  headless::MouseUp(P.X, P.Y);
  Pump();
  EXPECT_EQ(Bar->ItemIndex(), 1);

  Bar->SetHoldSelectedItem(true);
  const TPoint Q = ItemCentre(2);
  headless::MouseMove(Q.X, Q.Y);
  headless::MouseDown(Q.X, Q.Y);
  Pump();
  // With holding on, the press itself selects.
  EXPECT_EQ(Bar->ItemIndex(), 2);
  headless::MouseUp(Q.X, Q.Y);
  // Held: item 2 stays lit (its glow left of the icon) after the mouse has gone; item 1,
  // selected without holding, is not lit.
  headless::MouseMove(Q.X, Q.Y + 200);
  Pump();
  const TRect R1 = Bar->Items()->Items(1)->ItemRect, R2 = Bar->Items()->Items(2)->ItemRect;
  // Three pixels left of the icon is where the glow is drawn; the bar's grey there means no glow.
  EXPECT_NE(ControlColor(Bar, R2.Left - 3, R2.Top + 24), clGray);
  EXPECT_EQ(ControlColor(Bar, R1.Left - 3, R1.Top + 24), clGray);
  // A right click selects nothing.
  const TPoint R = ItemCentre(4);
  headless::MouseMove(R.X, R.Y);
  headless::Click(R.X, R.Y, headless::mbRight);
  Pump();
  EXPECT_EQ(Bar->ItemIndex(), 2);
  // The release after the held press and the right click add nothing to Log.
  EXPECT_EQ(Log, (std::vector<std::string>{"click 1", "change", "click 2", "change"}));
}

TEST_F(ToolBar, HoverRaisesItemEventsAndTheHandCursor) {
  std::vector<std::string> Hover;
  Bar->OnMouseEnterItem = [&](TlxToolBarExItem* I) { Hover.push_back("in " + I->Hint()); };
  Bar->OnMouseLeaveItem = [&](TlxToolBarExItem* I) { Hover.push_back("out " + I->Hint()); };
  Bar->SetShowHandPointCursor(true);
  const TPoint A = ItemCentre(0), B = ItemCentre(1);
  headless::MouseMove(A.X, A.Y);
  Pump();
  EXPECT_TRUE(Bar->Items()->Items(0)->Active);
  EXPECT_EQ(Bar->Cursor(), crHandPoint);
  headless::MouseMove(B.X, B.Y);
  Pump();
  headless::MouseMove(B.X, B.Y + 200);  // off the bar
  Pump();
  // Moving straight from item 0 to item 1 raises the leave of 0 before the enter of 1.
  EXPECT_EQ(Hover,
            (std::vector<std::string>{"in Item 0", "out Item 0", "in Item 1", "out Item 1"}));
  EXPECT_EQ(Bar->Cursor(), crDefault);
  EXPECT_FALSE(Bar->Items()->Items(1)->Active);
  // A disabled item is not hovered.
  Bar->Items()->Items(3)->SetEnabled(false);
  const TPoint D = ItemCentre(3);
  headless::MouseMove(D.X, D.Y);
  Pump();
  // A disabled item neither becomes MouseInItem nor raises enter or leave.
  EXPECT_EQ(Bar->MouseInItem, -1);
  EXPECT_EQ(Hover.size(), 4u);
}

TEST_F(ToolBar, ClearingTheItemsInsideTheEnterEventIsSafe) {
  Bar->SetShowItemHints(true);
  // The handler empties the list while the bar is still handling the move that entered item 2.
  Bar->OnMouseEnterItem = [&](TlxToolBarExItem*) { Bar->Items()->Clear(); };
  const TPoint A = ItemCentre(2);
  headless::MouseMove(A.X, A.Y);
  Pump();
  EXPECT_EQ(Bar->Items()->Count(), 0);
  EXPECT_EQ(Bar->MouseInItem, -1);
  headless::MouseMove(A.X, A.Y + 200);
  Pump();
  // Both hover indexes must be reset, not left pointing at a deleted item, and no hint may remain.
  EXPECT_EQ(Bar->OldMouseInItem, -1);
  EXPECT_FALSE(Bar->HintWindow()->Visible());
}

TEST_F(ToolBar, HintOfABottomBarOpensAboveItCentred) {
  Bar->SetAlign(alBottom);
  Bar->SetShowItemHints(true);
  Pump();
  const TPoint A = ItemCentre(3);
  headless::MouseMove(A.X, A.Y);
  Pump();
  TlxToolBarHintWindow* HW = Bar->HintWindow();
  ASSERT_TRUE(HW->Visible());
  EXPECT_EQ(HW->Caption(), "Item 3");
  const TPoint Origin = Bar->ClientToScreen({0, 0});
  // A bottom bar's hint ends exactly at the bar's top edge.
  EXPECT_EQ(HW->Top() + HW->Height(), Origin.Y);
  // Doubled centres avoid halving odd widths; a difference of at most 2 means within one pixel.
  const int HintCentre2 = 2 * HW->Left() + HW->Width();
  EXPECT_LE(std::abs(HintCentre2 - 2 * A.X), 2);
  // Switching hints off takes the shown hint away.
  Bar->SetShowItemHints(false);
  EXPECT_FALSE(HW->Visible());
}

TEST_F(ToolBar, HintOfATopBarOpensBelowIt) {
  Bar->SetShowItemHints(true);
  const TPoint A = ItemCentre(0);
  headless::MouseMove(A.X, A.Y);
  Pump();
  TlxToolBarHintWindow* HW = Bar->HintWindow();
  ASSERT_TRUE(HW->Visible());
  // A top bar's hint starts exactly at the bar's bottom edge.
  EXPECT_EQ(HW->Top(), Bar->ClientToScreen({0, 0}).Y + Bar->Height());
  headless::MouseDown(A.X, A.Y);  // a press takes the hint away
  Pump();
  EXPECT_FALSE(HW->Visible());
  // The release completes the press so no button stays down into TearDown.
  headless::MouseUp(A.X, A.Y);
  Pump();
}

TEST_F(ToolBar, SpacingRulesWithAnimationAndGlow) {
  auto* Anim = new TlxAnimation(Form.get());
  Bar->SetItemSpacing(10);
  Bar->SetItemAnimation(Anim);
  // With an animation and the glow shown, spacing below 20, including negative values, is raised
  // to 20.
  EXPECT_EQ(Bar->ItemSpacing(), 20);
  Bar->SetItemSpacing(15);
  EXPECT_EQ(Bar->ItemSpacing(), 20);
  Bar->SetItemSpacing(-3);
  EXPECT_EQ(Bar->ItemSpacing(), 20);
  Bar->SetShowGlow(false);
  Bar->SetItemSpacing(15);
  // With the glow off the minimum no longer applies.
  EXPECT_EQ(Bar->ItemSpacing(), 15);
}

TEST_F(ToolBar, HeightRuleFollowsReflectionAndAutoSize) {
  Bar->SetAutoSize(true);
  EXPECT_EQ(Bar->Height(), 84);
  Bar->SetShowReflection(false);
  // Auto-size follows the height rule: 84 with reflection, 83 without.
  EXPECT_EQ(Bar->Height(), 83);
}

TEST_F(ToolBar, ReflectionsFollowTheIndexesAndTheList) {
  TlxToolBarExItem* Item = Bar->Items()->Items(0);
  EXPECT_EQ(Item->ReflectionBitmap()->Width(), 48);
  // An item's active reflection stays empty until it has an active image index.
  EXPECT_EQ(Item->ReflectionActiveBitmap()->Width(), 0);
  Item->SetActiveImageIndex(4);
  EXPECT_EQ(Item->ReflectionActiveBitmap()->Width(), 48);
  Bar->SetImages(nullptr);
  // Removing the image list empties the reflections; setting it again rebuilds them.
  EXPECT_EQ(Item->ReflectionBitmap()->Width(), 0);
  Bar->SetImages(Icons);
  EXPECT_EQ(Item->ReflectionBitmap()->Width(), 48);
  // Under icon 0 its reflection: red faded into the grey.
  Pump();
  // Six pixels below icon 0, whose bottom is at 58 and centre at x 175.
  const TColor Below = ControlColor(Bar, 151 + 24, 58 + 6);
  EXPECT_NE(Below, clGray);
  EXPECT_NE(Below, clRed);
  // In TColor's byte order the low byte is red, so red must outweigh green there.
  EXPECT_GT(Below & 0xFF, (Below >> 8) & 0xFF);
}

TEST_F(ToolBar, ItemAssignCopiesThroughTheSetters) {
  TlxToolBarExItem* A = Bar->Items()->Items(0);
  TlxToolBarExItem* B = Bar->Items()->Items(1);
  B->SetActiveImageIndex(4);
  B->SetGlowColor(clRed);
  B->SetEnabled(false);
  A->Assign(B);
  EXPECT_EQ(A->ImageIndex(), 1);
  EXPECT_EQ(A->ActiveImageIndex(), 4);
  EXPECT_FALSE(A->Enabled());
  EXPECT_EQ(A->GlowColor(), clRed);
  EXPECT_EQ(A->Hint(), "Item 1");
  // The active reflection is rebuilt because Assign goes through the setters.
  EXPECT_EQ(A->ReflectionActiveBitmap()->Width(), 48);
}

TEST_F(ToolBar, VirtualImageListAsIconSource) {
  auto* Pictures = new TPictureCollection(Form.get());
  for (TColor C : {clRed, clLime, clBlue}) {
    TBitmap B(16, 16);
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect(TRect{0, 0, 16, 16});
    // Three plain 16 x 16 squares in the same first three colours as kIcons.
    Pictures->Add("", &B);
  }
  auto* Virtual = new TVirtualImageList(Form.get());
  Virtual->SetSize(32, 32);
  Virtual->SetImageCollection(Pictures);
  Bar->SetImages(nullptr);
  Bar->Items()->Delete(4);
  // Deleting 4 before 3 keeps the second index valid; three items remain for three pictures.
  Bar->Items()->Delete(3);
  Bar->SetVirtualImages(Virtual);
  Pump();
  // The rule uses the virtual list's 32-pixel size, not the 16-pixel pictures.
  EXPECT_EQ(Bar->Height(), 10 + 32 + 16 + 2);  // the height rule follows the list
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TRect& R = Bar->Items()->Items(i)->ItemRect;
    // Three 32-pixel icons with spacing 25 span 146, so the row starts at 248 with a stride of 57.
    EXPECT_EQ(R, (TRect{248 + 57 * i, 10, 280 + 57 * i, 42}));  // 321 - 146 div 2
    EXPECT_EQ(ControlColor(Bar, R.Left + 16, R.Top + 16), kIcons[i]);
    EXPECT_EQ(Bar->Items()->Items(i)->ReflectionBitmap()->Width(), 32);
  }
  Bar->SetShowReflection(false);
  // Without reflection: 3 * 10 + 32 = 62.
  EXPECT_EQ(Bar->Height(), 3 * 10 + 32);
  delete Virtual;  // the bar lets go of the list
  // Freeing the list clears the bar's reference; the repaint then runs with no icon source.
  EXPECT_EQ(Bar->VirtualImages(), nullptr);
  Bar->Repaint();
}

class ToolBarAnimated : public ToolBar {
 protected:
  void SetUp() override {
    ToolBar::SetUp();
    Anim = new TlxAnimation(Form.get());
    Anim->SetEffect("[ FADE ] - Fade");
    // 100 ms of fade, which Run(100) covers in five ticks.
    Anim->SetTime(100);
    Bar->SetItemAnimation(Anim);
    Pump();
  }
  TlxAnimation* Anim = nullptr;
};

TEST_F(ToolBarAnimated, HoverFadesTheItemsGlowInAndOut) {
  TlxToolBarExItem* Item = Bar->Items()->Items(1);
  // -1 would mean the item has no animation slot.
  ASSERT_NE(Item->AniIndex(), -1);
  const TPoint A = ItemCentre(1);
  const TRect R = Item->ItemRect;
  // A glow pixel just left of the icon, inside the strip.
  const int GX = R.Left - 3, GY = R.Top + 24;
  EXPECT_EQ(ControlColor(Bar, GX, GY), clGray);
  headless::MouseMove(A.X, A.Y);
  Pump();
  EXPECT_TRUE(IsMultiAnimationActive(Item->AniIndex()));
  // The animated image is 20 pixels wider than the icon and as tall as the bar, leaving room for
  // the glow.
  EXPECT_EQ(Item->SourceImage()->Width(), 48 + 20);
  EXPECT_EQ(Item->SourceImage()->Height(), Bar->Height());
  Run(100);
  EXPECT_FALSE(IsMultiAnimationActive(Item->AniIndex()));
  const TColor Lit = ControlColor(Bar, GX, GY);
  EXPECT_NE(Lit, clGray);  // the aqua halo over grey
  headless::MouseMove(A.X, A.Y + 200);
  Pump();
  EXPECT_TRUE(IsMultiAnimationActive(Item->AniIndex()));
  Run(100);
  EXPECT_FALSE(IsMultiAnimationActive(Item->AniIndex()));
  EXPECT_EQ(ControlColor(Bar, GX, GY), clGray);
}

TEST_F(ToolBarAnimated, SelectionFadesOnlyAnOldItemOnShow) {
  Bar->SetHoldSelectedItem(true);
  Bar->SetItemIndex(4);
  Bar->SetWidth(200);  // item 4 scrolls out of view
  Pump();
  ASSERT_FALSE(Bar->Items()->Items(4)->IsVisible);
  Bar->SetItemIndex(0);
  // Item 4 lost its hold while scrolled out of view, so no fade starts for it.
  EXPECT_FALSE(IsMultiAnimationActive(Bar->Items()->Items(4)->AniIndex()));
  Bar->SetItemIndex(1);  // item 0 is on show: its glow fades out
  EXPECT_TRUE(IsMultiAnimationActive(Bar->Items()->Items(0)->AniIndex()));
  // Lets the fade finish before TearDown.
  Run(100);
}

TEST_F(ToolBarAnimated, FreeingTheAnimationStopsTheItems) {
  const TPoint A = ItemCentre(2);
  headless::MouseMove(A.X, A.Y);
  Pump();
  const int Slot = Bar->Items()->Items(2)->AniIndex();
  ASSERT_TRUE(IsMultiAnimationActive(Slot));
  delete Anim;
  // Freeing the animation clears the bar's pointer and stops running item slots.
  EXPECT_EQ(Bar->ItemAnimation(), nullptr);
  EXPECT_FALSE(IsMultiAnimationActive(Slot));
}

TEST_F(ToolBar, FormDataRoundTrip) {
  // Names are needed so that references are written by name, as in "Images = Icons1".
  Bar->SetName("Bar1");
  Icons->SetName("Icons1");
  Bar->Items()->Items(2)->SetGlowColor(clYellow);
  Bar->SetShowItemHints(true);
  const std::string Text = WriteComponentText(Form.get());
  EXPECT_NE(Text.find("ShowReflecton = True"), std::string::npos);
  EXPECT_NE(Text.find("Images = Icons1"), std::string::npos);
  // ItemIndex is written before the item collection.
  EXPECT_LT(Text.find("ItemIndex"), Text.find("Items = <"));
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* B = dynamic_cast<TlxToolBarEx*>(Root->FindComponent("Bar1"));
  ASSERT_NE(B, nullptr);
  ASSERT_EQ(B->Items()->Count(), 5);
  EXPECT_EQ(B->Items()->Items(2)->GlowColor(), clYellow);
  EXPECT_EQ(B->Items()->Items(3)->Hint(), "Item 3");
  // Reflections are rebuilt on load once the image list is resolved.
  EXPECT_EQ(B->Items()->Items(4)->ReflectionBitmap()->Width(), 48);
  // Writing the loaded form again gives the identical text.
  EXPECT_EQ(WriteComponentText(Root.get()), Text);
}

}  // namespace
}  // namespace lx
