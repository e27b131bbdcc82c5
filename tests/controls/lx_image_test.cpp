/*
 * Tests TlxImage, which shows the entry at ImageIndex from an image list or a picture collection.
 * Once an animation is set, it changes pictures through that animation's transition. The fixture
 * builds a white 200 x 200 form, a list of red, lime and blue 40 x 40 pictures, a 100 ms fade and
 * a 40 x 40 image control at (20, 20). The fade's OnStart counts Starts and then calls the test's
 * OnStart hook. Tests use that hook and timers to act in the middle of a transition: changing the
 * index again, deleting the control, or freeing the animation. They then check the index, the
 * count of starts, the running slots and the colour on screen.
 */
#include "controls/lx_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/lx_effect.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/timer.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

using testing_support::ControlColor;

// List entries 0 red, 1 lime, 2 blue (40 x 40 each).
constexpr TColor kEntries[] = {clRed, clLime, clBlue};

// Builds a W x H bitmap filled with C and sets it as the picture's graphic. The default 40 x 40
// matches the control.
void FillPicture(TPicture* P, TColor C, int W = 40, int H = 40) {
  TBitmap B(W, H);
  B.Canvas()->Brush()->SetColor(C);
  B.Canvas()->FillRect(TRect{0, 0, W, H});
  P->SetGraphic(&B);
}

// A white form with a 40 x 40 image control at (20, 20), a list of three pictures and a fade.
class Image : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 200, 200);
    Form->SetColor(clWhite);
    List = new TlxImageList(Form.get());
    for (TColor C : kEntries) FillPicture(List->Images()->Add()->Picture(), C);
    Anim = new TlxAnimation(Form.get());
    Anim->SetEffect("[ FADE ] - Fade");
    Anim->SetTime(100);
    // Starts counts every transition that begins, including one that is abandoned at once.
    Anim->OnStart = [this](TObject*) {
      ++Starts;
      if (OnStart) OnStart();
    };
    Img = new TlxImage(Form.get());
    Img->SetParent(Form.get());
    Img->SetBounds(20, 20, 40, 40);
    Img->SetImages(List);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    Form.reset();
    Session.reset();
  }
  void Pump() { Application->ProcessMessages(); }
  // Pumps first so pending paints land, then reads the control's centre pixel.
  TColor Shown() {
    Pump();
    return ControlColor(Img, 20, 20);
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TlxImageList* List = nullptr;
  TlxAnimation* Anim = nullptr;
  TlxImage* Img = nullptr;
  int Starts = 0;
  // Set by a test; hooks that must act only once clear it themselves.
  std::function<void()> OnStart;
};

TEST_F(Image, WithoutAnimationTheIndexPicksTheListPicture) {
  Img->SetImageIndex(2);
  EXPECT_EQ(Img->ImageIndex(), 2);
  EXPECT_EQ(Shown(), clBlue);
  // Without an animation, a change of index starts nothing and shows the picture at once.
  EXPECT_EQ(Starts, 0);
}

TEST_F(Image, IndexOutsideTheListBecomesMinusOneAndKeepsThePicture) {
  Img->SetAnimation(Anim);
  Img->SetImageIndex(1);
  ASSERT_EQ(Starts, 1);
  // With three entries, 3 is one past the last index and 5 and -2 lie outside too. Each becomes
  // -1, keeps lime and starts nothing.
  for (int Bad : {5, 3, -2}) {
    Img->SetImageIndex(Bad);
    EXPECT_EQ(Img->ImageIndex(), -1) << Bad;
    EXPECT_EQ(Shown(), clLime) << Bad;
  }
  EXPECT_EQ(Starts, 1);
}

TEST_F(Image, AutoSizeOrAClearedPictureStartsNoTransition) {
  Img->SetAnimation(Anim);
  Img->SetImageIndex(0);
  ASSERT_EQ(Starts, 1);
  // Clearing the graphic starts no transition.
  Img->Picture()->SetGraphic(nullptr);
  EXPECT_EQ(Starts, 1);
  EXPECT_FALSE(AnyMultiAnimationActive());
  // With AutoSize on, a new index is shown directly rather than played.
  Img->SetAutoSize(true);
  Img->SetImageIndex(1);
  EXPECT_EQ(Starts, 1);
  EXPECT_FALSE(AnyMultiAnimationActive());
  EXPECT_EQ(Shown(), clLime);
}

TEST_F(Image, FirstChangeAfterLoadingStartsFromTheStoredPicture) {
  auto* Loaded = new TlxImage(Form.get());
  // Emulates reading from form data: the stored picture comes first, and ImageIndex is read before
  // Images exists.
  Loaded->SetComponentState(csLoading);
  Loaded->SetParent(Form.get());
  Loaded->SetBounds(100, 20, 40, 40);
  FillPicture(Loaded->Picture(), clYellow);  // the picture stored in the form data
  Loaded->SetImageIndex(0);                  // read before Images
  Loaded->SetImages(List);
  Loaded->SetAnimation(Anim);
  Loaded->ClearComponentState(csLoading);
  // Loading keeps index 0 but starts no transition and leaves the stored yellow picture in place.
  Loaded->Loaded();
  EXPECT_EQ(Loaded->ImageIndex(), 0);
  EXPECT_EQ(Starts, 0);
  EXPECT_FALSE(AnyMultiAnimationActive());
  TlxColor From = 0, To = 0;
  OnStart = [&] {
    From = Anim->SourceImage()->GetPixel(20, 20);
    To = Anim->DestImage()->GetPixel(20, 20);
  };
  Loaded->SetImageIndex(1);
  EXPECT_EQ(Starts, 1);
  // Pixels are 0xAARRGGBB: the transition starts from the stored yellow, not from entry 0's red.
  EXPECT_EQ(From, 0xFFFFFF00u);  // yellow
  EXPECT_EQ(To, 0xFF00FF00u);    // lime
  Pump();
  EXPECT_EQ(ControlColor(Loaded, 20, 20), clLime);
}

TEST_F(Image, OpaquePictureOnTransparentControlPlaysOnce) {
  Img->SetAnimation(Anim);
  Img->SetTransparent(true);
  Img->SetImageIndex(2);
  // The opaque blue picture still starts exactly one transition, and its graphic is then marked
  // transparent.
  EXPECT_EQ(Starts, 1);
  EXPECT_TRUE(Img->Picture()->Graphic()->Transparent());
  EXPECT_FALSE(AnyMultiAnimationActive());
}

TEST_F(Image, NewIndexFromOnStartAbandonsTheFirstTransition) {
  Img->SetAnimation(Anim);
  // The hook clears itself before the nested change, so the transition that the nested change
  // starts does not change the index yet again.
  OnStart = [this] {
    OnStart = nullptr;
    Img->SetImageIndex(2);
  };
  Img->SetImageIndex(1);
  // One start for index 1, then another for the index 2 set from inside it.
  EXPECT_EQ(Starts, 2);
  EXPECT_EQ(Img->ImageIndex(), 2);
  EXPECT_FALSE(Img->Animating());
  EXPECT_FALSE(AnyMultiAnimationActive());
  // The abandoned transition leaves the animation with no source image.
  EXPECT_EQ(Anim->SourceImage(), nullptr);
  EXPECT_EQ(Shown(), clBlue);
}

TEST_F(Image, NewIndexWhileTheFramesPlayStopsTheOldSlot) {
  Img->SetAnimation(Anim);
  Img->SetImageIndex(0);
  TTimer T(nullptr);
  T.SetInterval(40);
  // Fires 40 ms into the 100 ms fade, so the change comes while frames are still playing.
  T.SetOnTimer([&](TObject*) {
    T.SetEnabled(false);
    ASSERT_TRUE(Img->Animating());
    Img->SetImageIndex(2);
  });
  OnStart = [&] {
    OnStart = nullptr;
    T.SetEnabled(true);
  };
  Img->SetImageIndex(1);
  // Starts count index 0, then 1, then 2 set by the timer. Because all three have happened when
  // SetImageIndex(1) returns, that call has pumped messages until its transition ended.
  EXPECT_EQ(Starts, 3);
  EXPECT_EQ(Img->ImageIndex(), 2);
  EXPECT_FALSE(AnyMultiAnimationActive());
  EXPECT_EQ(Shown(), clBlue);
}

TEST_F(Image, ControlFreedInsideItsTransitionIsLeftAlone) {
  Img->SetAnimation(Anim);
  OnStart = [this] {
    OnStart = nullptr;
    delete Img;
    Img = nullptr;
  };
  // Kept in a local because the hook sets Img to null.
  TlxImage* I = Img;
  I->SetImageIndex(1);
  // The control was freed inside its own SetImageIndex, and no slot is left running.
  EXPECT_EQ(Img, nullptr);
  EXPECT_FALSE(AnyMultiAnimationActive());
}

TEST_F(Image, AnimationFreedWhileItPlaysEndsTheTransition) {
  Img->SetAnimation(Anim);
  TTimer T(nullptr);
  T.SetInterval(40);
  T.SetOnTimer([&](TObject*) {
    T.SetEnabled(false);
    delete Anim;
    Anim = nullptr;
  });
  OnStart = [&] { T.SetEnabled(true); };
  Img->SetImageIndex(1);
  // Deleting the animation clears the control's reference to it.
  EXPECT_EQ(Img->Animation(), nullptr);
  EXPECT_FALSE(Img->Animating());
  EXPECT_FALSE(AnyMultiAnimationActive());
  Img->SetImageIndex(2);  // no animation: shown at once
  EXPECT_EQ(Shown(), clBlue);
}

TEST_F(Image, TargetRectIsThePlatformPlacement) {
  // A 20 x 10 picture, so stretching and proportion have an effect.
  FillPicture(Img->Picture(), clRed, 20, 10);
  struct Case {
    bool Stretch, Center, Proportional;
  };
  for (const Case& C :
       {Case{false, false, false}, Case{false, true, false}, Case{true, false, false},
        Case{true, true, true}, Case{true, false, true}}) {
    Img->SetStretch(C.Stretch);
    Img->SetCenter(C.Center);
    Img->SetProportional(C.Proportional);
    // For each of these combinations, TargetRect must equal the placement that DestRect reports.
    EXPECT_EQ(Img->TargetRect(20, 10), Img->DestRect()) << C.Stretch << C.Center << C.Proportional;
  }
  Img->SetStretch(true);
  Img->SetCenter(true);
  Img->SetProportional(true);
  // Proportional stretch scales 20 x 10 by 2 to 40 x 20, and centring adds (40 - 20) / 2 = 10 from
  // the top.
  EXPECT_EQ(Img->TargetRect(20, 10), (TRect{0, 10, 40, 30}));
}

TEST_F(Image, ThreeClicksCycleThroughTheListWithFrames) {
  Img->SetAnimation(Anim);
  Img->SetImageIndex(0);
  Starts = 0;
  Img->OnClick = [this](TObject*) {
    // Maps 0 to 1, 1 to 2 and 2 to 0.
    const int Next[] = {1, 2, 0};
    Img->SetImageIndex(Next[Img->ImageIndex()]);
  };
  // Sample the screen at the start of each transition and halfway through it.
  std::vector<TColor> AtStart, Halfway;
  TTimer T(nullptr);
  // 50 ms is halfway through the 100 ms fade.
  T.SetInterval(50);
  T.SetOnTimer([&](TObject*) {
    T.SetEnabled(false);
    Halfway.push_back(ControlColor(Img, 20, 20));
  });
  OnStart = [&] {
    AtStart.push_back(ControlColor(Img, 20, 20));
    T.SetEnabled(true);
  };
  const TPoint P = Img->ClientToScreen({20, 20});
  std::vector<TColor> AtEnd;
  for (int I = 0; I < 3; ++I) {
    headless::Click(P.X, P.Y);
    Pump();
    AtEnd.push_back(Shown());
  }
  // Each click starts one transition; the count was reset after index 0 was set.
  EXPECT_EQ(Starts, 3);
  EXPECT_EQ(AtStart, (std::vector<TColor>{clRed, clLime, clBlue}));
  EXPECT_EQ(AtEnd, (std::vector<TColor>{clLime, clBlue, clRed}));
  ASSERT_EQ(Halfway.size(), 3u);
  for (int I = 0; I < 3; ++I) {
    // The halfway colour must differ from both the starting and the final colour, so frames were
    // drawn in between.
    EXPECT_NE(Halfway[I], AtStart[I]) << I;
    EXPECT_NE(Halfway[I], AtEnd[I]) << I;
  }
}

TEST_F(Image, CollectionIndexPlaysFromTheEntryShownBefore) {
  auto* Coll = new TPictureCollection(Form.get());
  for (TColor C : kEntries) {
    TBitmap B(40, 40);
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect(TRect{0, 0, 40, 40});
    Coll->Add("", &B);
  }
  Img->SetImageCollection(Coll);
  // No animation is set yet, so red shows at once.
  Img->SetImageIndex(0);  // no animation yet: drawn at once
  EXPECT_EQ(Shown(), clRed);
  Img->SetAnimation(Anim);
  TlxColor From = 0, To = 0;
  OnStart = [&] {
    From = Anim->SourceImage()->GetPixel(20, 20);
    To = Anim->DestImage()->GetPixel(20, 20);
  };
  Img->SetImageIndex(2);
  EXPECT_EQ(Starts, 1);
  // From red, the entry shown before, to blue: 0xFF0000 to 0x0000FF in RGB, with full alpha.
  EXPECT_EQ(From, 0xFFFF0000u);
  EXPECT_EQ(To, 0xFF0000FFu);
  EXPECT_EQ(Shown(), clBlue);
  // Setting the index that is already shown starts nothing.
  Img->SetImageIndex(2);  // unchanged: nothing
  EXPECT_EQ(Starts, 1);
  // 9 is outside the three entries, so it becomes -1 without a transition.
  Img->SetImageIndex(9);
  EXPECT_EQ(Img->ImageIndex(), -1);
  EXPECT_EQ(Starts, 1);
  delete Coll;
  // Freeing the collection clears the control's reference to it.
  EXPECT_EQ(Img->ImageCollection(), nullptr);
}

}  // namespace
}  // namespace lx
