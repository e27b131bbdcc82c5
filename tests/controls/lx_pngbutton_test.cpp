/*
 * Drives a PNG image button on a headless form with real mouse input. It checks which storage
 * picture and caption colour the button shows when normal, hot, pressed, and pressed with the
 * mouse outside. The storage's pictures are coloured by index from kFaces, so the colour at the
 * button's centre tells which index is drawn. Further tests cover index fallbacks, the margin
 * limit, form-data loading that resizes the button to its picture, references cleared when their
 * components are freed, design mode, a virtual image list as the picture source, and fade
 * transitions run in an animation slot given by AniIndex.
 */
#include "controls/lx_pngbutton.h"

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
#include "support/form_fixture.h"
#include "support/test_icons.h"

namespace lx {
namespace {

using testing_support::ControlColor;
using testing_support::MakeDiscStorage;

// Picture colours by storage index: 0 normal, 1 hot, 2 pressed, the rest filler, 7 another.
constexpr TColor kFaces[] = {clRed,    clLime,   clBlue,   clYellow,
                             clYellow, clYellow, clYellow, clFuchsia};

// A white 300 x 200 form at (100, 100) with a 30 x 30 button at (20, 20) on storage discs.
class PngButton : public testing_support::TFormFixture {
 protected:
  PngButton() : TFormFixture(300, 200) {}
  void SetUp() override {
    TFormFixture::SetUp();
    // One 30-pixel picture for each kFaces entry, so storage indexes 0 to 7 exist.
    Storage = MakeDiscStorage(Form.get(), 30, kFaces);
    Button = Make<TlxPngXButton>(20, 20, 30, 30);
    Button->SetPngImageStorage(Storage);
    Button->SetImageNormalIndex(0);
    Button->SetImageHotIndex(1);
    Button->SetImageDownIndex(2);
    Button->OnClick = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Button);
      ++Clicks;
    };
    // Shown only after configuration, so the first paint already uses the normal picture.
    ShowForm();
  }
  // The button's centre on the screen, and the colour shown there.
  TPoint Centre() const { return Button->ClientToScreen({15, 15}); }
  TColor Shown() const { return ControlColor(Button, 15, 15); }

  TlxPngImageStorage* Storage = nullptr;
  TlxPngXButton* Button = nullptr;
  int Clicks = 0;
};

TEST_F(PngButton, PressOutInReleaseShowsEachStateAndClicksOnce) {
  const TPoint C = Centre();
  const TPoint Out{C.X + 100, C.Y};
  // Before any mouse input, the normal picture (index 0) shows.
  EXPECT_EQ(Shown(), clRed);
  headless::MouseMove(C.X, C.Y);
  Pump();
  EXPECT_EQ(Button->ImageIndex(), 1);
  EXPECT_EQ(Shown(), clLime);

  struct Step {
    bool Down, Up;
    TPoint At;
    int Index;
    TColor Color;
  } Steps[] = {
      {true, false, C, 2, clBlue},    // pressed
      {false, false, Out, 0, clRed},  // out: normal
      {false, false, C, 2, clBlue},   // back in: pressed again
      {false, true, C, 1, clLime},    // released inside: hot
  };
  // Each step sends one event, pumps messages, then checks both the image index and the centre
  // colour.
  for (const Step& S : Steps) {
    if (S.Down) {
      headless::MouseDown(S.At.X, S.At.Y);
    } else if (S.Up) {
      headless::MouseUp(S.At.X, S.At.Y);
    } else {
      headless::MouseMove(S.At.X, S.At.Y);
    }
    Pump();
    EXPECT_EQ(Button->ImageIndex(), S.Index);
    EXPECT_EQ(Shown(), S.Color);
  }
  // Only the release inside clicks. Leaving and re-entering while pressed does not.
  EXPECT_EQ(Clicks, 1);
}

TEST_F(PngButton, ReleaseOutsideDoesNotClick) {
  const TPoint C = Centre();
  headless::MouseMove(C.X, C.Y);
  headless::MouseDown(C.X, C.Y);
  headless::MouseMove(C.X + 100, C.Y);
  headless::MouseUp(C.X + 100, C.Y);
  Pump();
  EXPECT_EQ(Clicks, 0);
  // Releasing outside clears both Down and MouseIn and returns to the normal picture.
  EXPECT_FALSE(Button->Down());
  EXPECT_FALSE(Button->MouseIn());
  EXPECT_EQ(Button->ImageIndex(), 0);
  EXPECT_EQ(Shown(), clRed);
}

TEST_F(PngButton, EnterAndPressFallBackThroughTheGivenIndexes) {
  int Enters = 0;
  Button->OnMouseEnter = [&](TObject*) { ++Enters; };
  // -1 means no hot picture.
  Button->SetImageHotIndex(-1);
  const TPoint C = Centre();
  headless::MouseMove(C.X, C.Y);
  Pump();
  EXPECT_EQ(Button->ImageIndex(), 0);  // no hot picture: the normal one
  EXPECT_EQ(Enters, 1);
  headless::MouseMove(C.X + 1, C.Y);
  Pump();
  // A further move inside does not fire OnMouseEnter again.
  EXPECT_EQ(Enters, 1);

  Button->SetImageHotIndex(7);
  // With no pressed picture, a press falls back to the hot one, index 7, fuchsia.
  Button->SetImageDonwIndex(-1);
  headless::MouseDown(C.X, C.Y);
  Pump();
  EXPECT_EQ(Button->ImageIndex(), 7);
  EXPECT_EQ(Shown(), clFuchsia);
  // Released inside to leave the mouse state clean for teardown.
  headless::MouseUp(C.X, C.Y);
  Pump();
}

TEST_F(PngButton, RightButtonPressesAndClicksToo) {
  const TPoint C = Centre();
  headless::MouseMove(C.X, C.Y);
  headless::MouseDown(C.X, C.Y, headless::mbRight);
  Pump();
  // A right press shows the pressed picture, and the right release clicks.
  EXPECT_EQ(Button->ImageIndex(), 2);
  headless::MouseUp(C.X, C.Y, headless::mbRight);
  Pump();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(PngButton, CaptionColourFollowsTheState) {
  Button->SetBounds(20, 20, 80, 30);
  // All pictures are off so only the caption draws, and a 40-pixel font gives wide runs of text
  // pixels across row 15.
  Button->SetImageNormalIndex(-1);
  Button->SetImageHotIndex(-1);
  Button->SetImageDonwIndex(-1);
  Button->Font()->SetHeight(-40);
  Button->Font()->SetColor(clRed);
  Button->SetActiveFontColor(clBlack);
  Button->SetDownFontColor(clBlue);
  Button->SetCaption("\xE2\x96\x88\xE2\x96\x88");  // two full blocks: solid text pixels
  Pump();
  // Any pixel in the middle row of the button that is the caption's colour.
  auto Has = [&](TColor Want) {
    for (int x = 0; x < 80; ++x)
      if (ControlColor(Button, x, 15) == Want) return true;
    return false;
  };
  EXPECT_TRUE(Has(clRed));
  const TPoint C = Button->ClientToScreen({40, 15});
  headless::MouseMove(C.X, C.Y);
  Pump();
  EXPECT_TRUE(Has(clBlack));
  // Hot replaces the plain colour rather than adding to it.
  EXPECT_FALSE(Has(clRed));
  headless::MouseDown(C.X, C.Y);
  Pump();
  EXPECT_TRUE(Has(clBlue));
  headless::MouseMove(C.X + 200, C.Y);  // pressed but outside: the plain colour
  Pump();
  EXPECT_TRUE(Has(clRed));
  EXPECT_FALSE(Has(clBlue));
  headless::MouseUp(C.X + 200, C.Y);
  Pump();
}

TEST_F(PngButton, MarginBelowMinusOneIsIgnored) {
  // Margin accepts -1 and up. -2 is ignored, leaving 3, while -1 itself is taken.
  Button->SetMargin(3);
  Button->SetMargin(-2);
  EXPECT_EQ(Button->Margin(), 3);
  Button->SetMargin(-1);
  EXPECT_EQ(Button->Margin(), -1);
}

TEST_F(PngButton, FormDataLoadSizesToTheStoragePicture) {
  Button->SetBounds(20, 20, 50, 44);  // a stored size that loading must correct
  Button->SetName("Button1");
  Storage->SetName("Storage1");
  const std::string Text = WriteComponentText(Form.get());
  EXPECT_NE(Text.find("ImageDonwIndex = 2"), std::string::npos);
  EXPECT_NE(Text.find("PngImageStorage = Storage1"), std::string::npos);
  EXPECT_NE(Text.find("Width = 50"), std::string::npos);
  EXPECT_EQ(Text.find("Spacing"), std::string::npos);
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* B = dynamic_cast<TlxPngXButton*>(Root->FindComponent("Button1"));
  ASSERT_NE(B, nullptr);
  // Loading resizes the button to its 30 x 30 storage picture, so the stored 50 x 44 is dropped
  // and not written again.
  EXPECT_EQ(B->Width(), 30);
  EXPECT_EQ(B->Height(), 30);
  // After loading, the shown index is the normal picture's.
  EXPECT_EQ(B->ImageIndex(), 0);
  EXPECT_EQ(B->ImageDonwIndex(), 2);
  EXPECT_EQ(WriteComponentText(Root.get()).find("Width = 50"), std::string::npos);
}

TEST_F(PngButton, EmptyStoragePictureKeepsTheSize) {
  Storage->PngImages()->Add();  // index 8: no picture data
  Button->SetBounds(20, 20, 40, 40);
  // Setting the index under csLoading leaves sizing to Loaded. Loaded finds index 8 empty and
  // keeps 40 x 40.
  Button->SetComponentState(csLoading);
  Button->SetImageNormalIndex(8);
  Button->ClearComponentState(csLoading);
  Button->Loaded();
  EXPECT_EQ(Button->Width(), 40);
  EXPECT_EQ(Button->Height(), 40);
}

TEST_F(PngButton, ReferencesAreClearedWhenTheirComponentsGo) {
  // Made with no owner, so deleting it directly must still clear the button's reference.
  auto* Anim = new TlxAnimation(nullptr);
  Button->SetAnimation(Anim);
  delete Anim;
  EXPECT_EQ(Button->Animation(), nullptr);
  delete Storage;
  Storage = nullptr;
  EXPECT_EQ(Button->PngImageStorage(), nullptr);
  Button->Repaint();  // draws without a picture source
}

TEST_F(PngButton, DesignedButtonIgnoresTheMouse) {
  // In design mode a mouse-enter message must neither set MouseIn nor switch pictures.
  Button->SetDesigning(true);
  Button->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_FALSE(Button->MouseIn());
  EXPECT_EQ(Button->ImageIndex(), 0);
  Button->Repaint();
  // The dashed frame runs along the edge.
  int Dark = 0;
  for (int x = 0; x < 30; ++x)
    if (ControlColor(Button, x, 0) == clBlack) ++Dark;
  // Between 6 and 29 black pixels on the top row means a dashed edge, not a solid or missing one.
  EXPECT_GT(Dark, 5);
  EXPECT_LT(Dark, 30);
}

TEST_F(PngButton, VirtualImageListSizesAndDrawsTheButton) {
  auto* Pictures = new TPictureCollection(Form.get());
  TBitmap B(10, 10);
  B.Canvas()->Brush()->SetColor(clTeal);
  B.Canvas()->FillRect(TRect{0, 0, 10, 10});
  Pictures->Add("", &B);
  auto* Virtual = new TVirtualImageList(Form.get());
  // The list's 40 x 24 size, not the 10 x 10 picture, sizes the button.
  Virtual->SetSize(40, 24);
  Virtual->SetImageCollection(Pictures);
  // Storage removed, so the virtual list is the only picture source.
  Button->SetPngImageStorage(nullptr);
  Button->SetVirtualImageList(Virtual);
  EXPECT_EQ(Button->Width(), 40);
  EXPECT_EQ(Button->Height(), 24);
  Virtual->SetSize(20, 20);  // a change of the list sizes the button again
  EXPECT_EQ(Button->Width(), 20);
  Pump();
  // The teal picture drawn at the list's 20 x 20 covers the button's middle.
  EXPECT_EQ(ControlColor(Button, 10, 10), clTeal);
  delete Virtual;
  EXPECT_EQ(Button->VirtualImageList(), nullptr);
}

class PngButtonAnimated : public PngButton {
 protected:
  void SetUp() override {
    PngButton::SetUp();
    // A 100-long fade given to the button, which then holds an animation slot.
    Anim = new TlxAnimation(Form.get());
    Anim->SetEffect("[ FADE ] - Fade");
    Anim->SetTime(100);
    Button->SetAnimation(Anim);
  }
  TlxAnimation* Anim = nullptr;
};

TEST_F(PngButtonAnimated, EnteringFadesToTheHotFace) {
  ASSERT_NE(Button->AniIndex(), -1);
  const TPoint C = Centre();
  headless::MouseMove(C.X, C.Y);
  Pump();
  EXPECT_TRUE(IsMultiAnimationActive(Button->AniIndex()));
  EXPECT_EQ(Shown(), clRed);  // nothing drawn before the first tick
  // Run(40) and then Run(60) add up to the fade's time of 100. Midway the centre shows a blend
  // that is neither red nor lime.
  Run(40);
  const TColor Mid = Shown();
  EXPECT_NE(Mid, clRed);
  EXPECT_NE(Mid, clLime);
  Run(60);
  EXPECT_FALSE(IsMultiAnimationActive(Button->AniIndex()));
  EXPECT_EQ(Shown(), clLime);
}

TEST_F(PngButtonAnimated, NewNormalPictureDoesNotFlashBeforeItsTransition) {
  Button->SetImageNormalIndex(7);
  // The old face stays until the engine's first frame.
  EXPECT_EQ(Shown(), clRed);
  EXPECT_TRUE(IsMultiAnimationActive(Button->AniIndex()));
  Run(100);
  EXPECT_FALSE(IsMultiAnimationActive(Button->AniIndex()));
  EXPECT_EQ(Shown(), clFuchsia);
}

TEST_F(PngButtonAnimated, UnknownEffectShowsTheNewFaceAtOnce) {
  // An effect name the engine does not know plays nothing, so the new face shows at once.
  Anim->SetEffect("xyz");
  Button->SetImageNormalIndex(7);
  Pump();
  EXPECT_FALSE(IsMultiAnimationActive(Button->AniIndex()));
  EXPECT_EQ(Shown(), clFuchsia);
}

TEST_F(PngButtonAnimated, FreedButtonsGiveTheirSlotsBack) {
  // Creating and freeing 300 buttons must hand each slot back, so a new button still gets one.
  for (int i = 0; i < 300; ++i) delete new TlxPngXButton(nullptr);
  auto* B = new TlxPngXButton(Form.get());
  EXPECT_NE(B->AniIndex(), -1);
}

}  // namespace
}  // namespace lx
