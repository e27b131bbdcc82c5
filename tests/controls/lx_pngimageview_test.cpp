/*
 * Tests a PNG view that draws an entry from a storage or a list, optionally centred, auto-sized,
 * mirrored below as a reflection, half transparent when disabled, and faded between indices in a
 * multi-animation slot. At pumps before reading a colour so pending paints land first, and Run
 * advances the virtual clock in 20 ms steps so animation ticks fire. The animated fixture sets up
 * the storage and index before it attaches a 100 ms fade, so no transition plays during setup. The
 * last test writes the form as form data, reads it back, and checks that loading starts no
 * animation.
 */
#include "controls/lx_pngimageview.h"

#include <gtest/gtest.h>

#include <memory>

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
using testing_support::MakeDiscIcon;

// A white form with a storage of 64 x 64 discs (red, lime) and a list of 64 x 64 discs (blue,
// yellow, fuchsia), and a view at (10, 10) that does not size itself.
class PngImageView : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 300);
    Form->SetColor(clWhite);
    Storage = new TlxPngImageStorage(Form.get());
    for (TColor C : {clRed, clLime}) {
      TlxPngImage Png;
      MakeDiscIcon(Png, 64, C);
      Storage->PngImages()->Add()->SetPngImage(&Png);
    }
    List = new TlxPngImageList(Form.get());
    List->SetPngWidth(64);
    List->SetPngHeight(64);
    for (TColor C : {clBlue, clYellow, clFuchsia}) {
      TlxPngImage Png;
      MakeDiscIcon(Png, 64, C);
      List->PngImages()->Add()->SetPngImage(&Png);
    }
    View = new TlxPngImageView(Form.get());
    View->SetParent(Form.get());
    View->SetAutoSize(false);
    // A height of 101 is the 64-pixel picture plus room for a reflection (64 + 64 / 2 + 5), so
    // later reflection tests fit inside a view that does not resize itself.
    View->SetBounds(10, 10, 64, 101);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    Form.reset();
    Session.reset();
  }
  TColor At(int X, int Y) {
    Pump();
    return ControlColor(View, X, Y);
  }
  void Pump() { Application->ProcessMessages(); }
  void Run(int Ms) {
    for (; Ms > 0; Ms -= 20) {
      AdvanceVirtualClockMs(20);
      Pump();
    }
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TlxPngImageStorage* Storage = nullptr;
  TlxPngImageList* List = nullptr;
  TlxPngImageView* View = nullptr;
};

TEST_F(PngImageView, StorageWinsOverListWhileItHasTheIndex) {
  View->SetPngImageList(List);
  View->SetPngImageStorage(Storage);
  struct Case {
    int Index;
    TColor Expected;
  };
  // Storage has 0 and 1; index 2 exists only in the list; 3 nowhere.
  for (const Case& C : {Case{0, clRed}, Case{1, clLime}, Case{2, clFuchsia}, Case{3, clWhite}}) {
    View->SetImageIndex(C.Index);
    EXPECT_EQ(At(32, 32), C.Expected) << "index " << C.Index;
  }
  // Removing the storage leaves the list.
  View->SetImageIndex(0);
  View->SetPngImageStorage(nullptr);
  // After the storage is removed, a repaint is forced so the list's index 0 (blue) is drawn.
  View->Invalidate();
  EXPECT_EQ(At(32, 32), clBlue);
}

TEST_F(PngImageView, AutoSizeWithReflectionAddsHalfAndFive) {
  View->SetPngImageStorage(Storage);
  View->SetImageIndex(0);
  View->SetAutoSize(true);
  EXPECT_EQ(View->Width(), 64);
  EXPECT_EQ(View->Height(), 64);
  View->SetReflectionEffect(true);
  EXPECT_EQ(View->Width(), 64);
  // 64 + 64 / 2 + 5 = 101.
  EXPECT_EQ(View->Height(), 101);
  View->SetReflectionEffect(false);
  EXPECT_EQ(View->Height(), 64);
  // Turning the reflection off also frees its image.
  EXPECT_EQ(View->ReflectionImage(), nullptr);
}

TEST_F(PngImageView, CentredPictureAndReflectionArePlacedByTheirCombinedHeight) {
  View->SetPngImageStorage(Storage);
  View->SetImageIndex(0);
  View->SetReflectionEffect(true);
  View->SetCenter(true);
  ASSERT_NE(View->ReflectionImage(), nullptr);
  // X is 0 because the picture is exactly as wide as the view.
  EXPECT_EQ(View->PicturePosition(), (TPoint{0, 2}));
  // The disc's top row is transparent, its second row is red at the centre column.
  EXPECT_EQ(At(32, 2), clWhite);
  EXPECT_EQ(At(32, 3), clRed);
  EXPECT_EQ(At(32, 34), clRed);
  EXPECT_EQ(At(32, 65), clRed);  // the picture's last opaque row
  // The reflection starts at y 66 with the mirrored bottom of the disc, fading into white.
  const TColor R = At(32, 66);
  EXPECT_NE(R, clRed);
  EXPECT_NE(R, clWhite);
  // A red reflection fading into white keeps its red channel at 255 throughout.
  EXPECT_EQ(GetRValue(R), 255);
  // By y 100 the fade has reached the background.
  EXPECT_EQ(At(32, 100), clWhite);
}

TEST_F(PngImageView, ReflectionFollowsTheSourceAndNeedsAPicture) {
  View->SetReflectionEffect(true);
  EXPECT_EQ(View->ReflectionImage(), nullptr);
  View->SetImageIndex(0);
  EXPECT_EQ(View->ReflectionImage(), nullptr);  // no source yet
  View->SetPngImageStorage(Storage);
  ASSERT_NE(View->ReflectionImage(), nullptr);
  EXPECT_NE(At(32, 66), clWhite);
  // Freeing the source frees the reflection and nothing mirrored is left on screen.
  delete Storage;
  Storage = nullptr;
  EXPECT_EQ(View->PngImageStorage(), nullptr);
  EXPECT_EQ(View->ReflectionImage(), nullptr);
  EXPECT_EQ(At(32, 66), clWhite);
  EXPECT_EQ(At(32, 32), clWhite);
  // Switching to a list source builds the reflection of the list's picture.
  View->SetPngImageList(List);
  ASSERT_NE(View->ReflectionImage(), nullptr);
  View->Invalidate();
  EXPECT_EQ(At(32, 32), clBlue);
  // Blue fading into white keeps the blue channel at 255.
  EXPECT_EQ(GetBValue(At(32, 66)), 255);
}

TEST_F(PngImageView, DisabledDrawsListPicturesHalfTransparent) {
  View->SetPngImageList(List);
  View->SetImageIndex(0);
  EXPECT_EQ(At(32, 32), clBlue);
  View->SetEnabled(false);
  View->Invalidate();
  const TColor C = At(32, 32);
  EXPECT_EQ(GetBValue(C), 255);
  // Blue at half alpha over white: red and green at about half.
  EXPECT_GE(GetRValue(C), 126);
  EXPECT_LE(GetRValue(C), 129);
  EXPECT_EQ(GetRValue(C), GetGValue(C));
}

class PngImageViewAnimated : public PngImageView {
 protected:
  void SetUp() override {
    PngImageView::SetUp();
    Anim = new TlxAnimation(Form.get());
    Anim->SetEffect("[ FADE ] - Fade");
    // The animation is attached only after the picture is set, so setup starts no fade, and Pump
    // clears what is pending.
    Anim->SetTime(100);
    View->SetPngImageStorage(Storage);
    View->SetImageIndex(0);
    View->SetAnimation(Anim);
    Pump();
  }
  TlxAnimation* Anim = nullptr;
};

TEST_F(PngImageViewAnimated, IndexChangeFadesInTheViewsSlot) {
  // Attaching the animation gives the view a slot.
  ASSERT_NE(View->AniIndex(), -1);
  View->SetImageIndex(1);
  EXPECT_TRUE(IsMultiAnimationActive(View->AniIndex()));
  EXPECT_EQ(At(32, 32), clRed);  // no frame before the first tick
  // Two 20 ms ticks land partway through the 100 ms fade.
  Run(40);
  const TColor Mid = At(32, 32);
  EXPECT_NE(Mid, clRed);
  EXPECT_NE(Mid, clLime);
  // After 140 ms in total the fade is over and its slot is inactive.
  Run(100);
  EXPECT_FALSE(IsMultiAnimationActive(View->AniIndex()));
  EXPECT_EQ(At(32, 32), clLime);
}

TEST_F(PngImageViewAnimated, IndexBelowMinusOneKeepsTheIndexAndPlaysToItself) {
  // The index is rejected, yet a fade from 0 to 0 still runs and ends on red.
  View->SetImageIndex(-5);
  EXPECT_EQ(View->ImageIndex(), 0);
  EXPECT_TRUE(IsMultiAnimationActive(View->AniIndex()));
  Run(140);
  EXPECT_EQ(At(32, 32), clRed);
}

TEST_F(PngImageViewAnimated, NoTransitionWhileLoading) {
  // While csLoading is set, the index change starts no fade; Loaded after clearing the state
  // applies picture 1 directly.
  View->SetComponentState(csLoading);
  View->SetImageIndex(1);
  EXPECT_FALSE(IsMultiAnimationActive(View->AniIndex()));
  View->ClearComponentState(csLoading);
  View->Loaded();
  EXPECT_FALSE(IsMultiAnimationActive(View->AniIndex()));
  EXPECT_EQ(At(32, 32), clLime);
}

TEST_F(PngImageViewAnimated, FreeingTheViewMidTransitionEndsItsSlot) {
  View->SetImageIndex(1);
  const int Slot = View->AniIndex();
  ASSERT_TRUE(IsMultiAnimationActive(Slot));
  // Destroying the view releases its slot, so later ticks have nothing to draw.
  delete View;
  View = nullptr;
  EXPECT_FALSE(IsMultiAnimationActive(Slot));
  Run(140);  // the timer draws nothing for the freed view
}

TEST_F(PngImageViewAnimated, FormDataRoundTripsAndLoadingPlaysNothing) {
  Form->SetName("ViewForm");
  Storage->SetName("Storage1");
  Anim->SetName("Fade1");
  View->SetName("View1");
  View->SetImageIndex(1);
  // Waiting out the fade first means the written state is settled.
  Run(140);
  View->SetReflectionEffect(true);
  View->SetCenter(true);
  const std::string Written = WriteComponentText(Form.get());
  for (const char* Kept : {"ImageIndex = 1", "ReflectionEffect = True", "Center = True",
                           "AutoSize = False", "PngImageStorage = Storage1", "Animation = Fade1"})
    EXPECT_NE(Written.find(Kept), std::string::npos) << Kept;
  std::unique_ptr<TComponent> Root(ReadComponentText(Written));
  auto* Read = dynamic_cast<TlxPngImageView*>(Root->FindComponent("View1"));
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->ImageIndex(), 1);
  EXPECT_NE(Read->Animation(), nullptr);
  EXPECT_NE(Read->PngImageStorage(), nullptr);
  EXPECT_FALSE(IsMultiAnimationActive(Read->AniIndex()));
  // Writing the read-back form produces identical text, so nothing is lost in the round trip.
  EXPECT_EQ(WriteComponentText(Root.get()), Written);
}

}  // namespace
}  // namespace lx
