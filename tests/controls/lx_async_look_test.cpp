#include "controls/lx_async_look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/lx_effect_internal.h"
#include "animation/lx_ani.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

using testing_support::ScreenRgb;

// A graphic control that paints itself in its current colour and plays the change of colour
// through the asynchronous piece.
class TSwatch : public TGraphicControl {
 public:
  explicit TSwatch(TComponent* AOwner) : TGraphicControl(AOwner), Look(this) {}
  // Changes the colour (0xRRGGBB) through a transition from the old to the new colour.
  bool Change(TlxColor Rgb, TlxAnimationRec* Animation) {
    const TlxColor Old = FRgb;
    FRgb = Rgb;
    ++Changes;
    return Look.Play(
        Canvas(), 0, 0, Width(), Height(), Animation,
        [Old](TlxBitmap* B) { B->Clear(0xFF000000u | Old); },
        [Rgb](TlxBitmap* B) { B->Clear(0xFF000000u | Rgb); });
  }
  TlxAsyncLook Look;
  int Paints = 0;
  int Changes = 0;

 protected:
  void Paint() override {
    ++Paints;
    const TColor C = static_cast<TColor>(((FRgb & 0xFF) << 16) | (FRgb & 0xFF00) | (FRgb >> 16));
    Canvas()->Brush()->SetColor(C);
    Canvas()->FillRect(ClientRect());
  }

 private:
  TlxColor FRgb = 0xFF0000;
};

constexpr TlxColor kRed = 0xFF0000, kBlue = 0x0000FF;

class AsyncLook : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(320, 240);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 200, 120);
    Form->SetColor(clWhite);
    Swatch = new TSwatch(Form.get());
    Swatch->SetParent(Form.get());
    Swatch->SetBounds(10, 10, 40, 30);
    Form->Show();
    Application->ProcessMessages();
    Fade = std::make_unique<TlxAnimation>();
    Fade->SetEffect("[ FADE ] - Fade");
    Fade->SetTime(100);
  }
  void TearDown() override {
    Fade.reset();
    Form.reset();
    Session.reset();
  }
  // Lets Ms of virtual time pass in steps of the engine's 20 ms tick (the platform delivers
  // one timer message however many intervals a single jump of the clock spans).
  static void Pass(int Ms) {
    for (; Ms > 0; Ms -= 20) {
      AdvanceVirtualClockMs(static_cast<std::uint64_t>(std::min(Ms, 20)));
      Application->ProcessMessages();
    }
  }
  // The screen colour at a point of the swatch.
  TlxColor At(int X, int Y) const {
    const TPoint P = Swatch->ClientToScreen({X, Y});
    return ScreenRgb(P.X, P.Y);
  }
  static int ActiveSlotsOn(const TlxBitmap* Dest) {
    int N = 0;
    for (int I = 0; I < MultiSlotCount; ++I)
      if (IsMultiAnimationActive(I) && MultiSlots(I).DestImage == Dest) ++N;
    return N;
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TSwatch* Swatch = nullptr;
  std::unique_ptr<TlxAnimation> Fade;
};

TEST_F(AsyncLook, ReservesASlotAndPlaysWithoutBlocking) {
  const int Index = Swatch->Look.AniIndex();
  ASSERT_GE(Index, 0);
  EXPECT_TRUE(MultiSlots(Index).Reserved);
  ASSERT_TRUE(Swatch->Change(kBlue, Fade.get()));
  EXPECT_TRUE(IsMultiAnimationActive(Index));
  EXPECT_EQ(At(5, 5), kRed);  // nothing drawn before the first tick
  Pass(20);
  // Fade at 20 percent: mask 51, red 255 * 204 / 255, blue 255 * 51 / 255.
  EXPECT_EQ(At(5, 5), 0xCC0033u);
  EXPECT_EQ(At(39, 29), 0xCC0033u);
  Pass(80);
  EXPECT_EQ(At(5, 5), kBlue);
  EXPECT_FALSE(Swatch->Look.Active());
  EXPECT_FALSE(IsMultiAnimationActive(Index));
}

// When nothing starts, the new look shows at once instead of the old one or nothing.
TEST_F(AsyncLook, ShowsTheNewLookAtOnceWhenNothingStarts) {
  struct TCase {
    const char* Name;
    const char* Effect;
    bool WithAnimation;
  };
  const std::vector<TCase> Cases = {
      {"unknown label", "xyz", true},
      {"no animation", "[ FADE ] - Fade", false},
  };
  TlxColor Next = kBlue;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Fade->SetEffect(C.Effect);
    const int Before = Swatch->Paints;
    EXPECT_FALSE(Swatch->Change(Next, C.WithAnimation ? Fade.get() : nullptr));
    EXPECT_GT(Swatch->Paints, Before);
    EXPECT_EQ(At(5, 5), Next);
    EXPECT_FALSE(Swatch->Look.Active());
    Next = Next == kBlue ? kRed : kBlue;
  }
}

TEST_F(AsyncLook, ZeroSizeOrHiddenStartsNothing) {
  Swatch->SetBounds(10, 10, 0, 30);
  EXPECT_FALSE(Swatch->Change(kBlue, Fade.get()));
  Swatch->SetBounds(10, 10, 40, 30);
  Swatch->Hide();
  Application->ProcessMessages();
  EXPECT_FALSE(Swatch->Change(kRed, Fade.get()));
  EXPECT_FALSE(Swatch->Look.Active());
  Pass(20);
  EXPECT_EQ(At(5, 5), 0xFFFFFFu);  // no frame painted over the form where the swatch hides
}

// A second change stops the first and starts from its own pictures: one slot runs at a time.
TEST_F(AsyncLook, ANewChangeReplacesTheRunningOne) {
  ASSERT_TRUE(Swatch->Change(kBlue, Fade.get()));
  Pass(40);
  ASSERT_TRUE(Swatch->Change(0x00FF00, Fade.get()));
  EXPECT_EQ(ActiveSlotsOn(Swatch->Look.DestImage()), 1);
  Pass(20);
  // From blue to green at 20 percent.
  EXPECT_EQ(At(5, 5), 0x0033CCu);
  Pass(80);
  EXPECT_EQ(At(5, 5), 0x00FF00u);
}

// Moving the control while its transition runs: the next frame lands at the new place.
TEST_F(AsyncLook, FramesFollowTheControlWhenItMoves) {
  ASSERT_TRUE(Swatch->Change(kBlue, Fade.get()));
  Pass(20);
  Swatch->SetBounds(100, 60, 40, 30);
  Application->ProcessMessages();
  Pass(20);
  EXPECT_EQ(At(5, 5), 0x990066u);  // 40 percent: mask 102
  EXPECT_EQ(At(39, 29), 0x990066u);
  // Nothing lands at the old place, which the form shows in its own colour.
  EXPECT_EQ(ScreenRgb(15, 15), 0xFFFFFFu);
}

// What a transition frame relies on: drawing on a graphic control's canvas after the control
// moved or changed size lands in its new rectangle, clipped to it, with no repaint in between.
TEST_F(AsyncLook, GraphicCanvasFollowsNewBounds) {
  TCanvas* C = Swatch->Canvas();
  C->Brush()->SetColor(clLime);
  C->FillRect({0, 0, 40, 30});  // takes a device context for the old bounds
  Swatch->SetBounds(100, 60, 20, 10);
  C->Brush()->SetColor(clBlue);
  C->FillRect({0, 0, 40, 30});
  EXPECT_EQ(ScreenRgb(100, 60), kBlue);
  EXPECT_EQ(ScreenRgb(119, 69), kBlue);
  EXPECT_NE(ScreenRgb(120, 69), kBlue);     // clipped to the new width
  EXPECT_NE(ScreenRgb(119, 70), kBlue);     // and height
  EXPECT_EQ(ScreenRgb(15, 15), 0x00FF00u);  // the old place keeps what was drawn before
}

// With every slot taken at construction, each change borrows a free slot and the next change
// stops it; a borrowed slot that has ended and serves someone else is left alone.
TEST_F(AsyncLook, WithoutAReservedSlotBorrowsAndStopsOnlyItsOwn) {
  // Every free slot reserved for the test, and given back however it ends.
  struct TTaken {
    std::vector<int> List;
    ~TTaken() {
      for (int I : List) ReleaseAniIndex(I);
    }
  } Held;
  std::vector<int>& Taken = Held.List;
  for (int I = ReserveAniIndex(); I != -1; I = ReserveAniIndex()) Taken.push_back(I);
  auto* Late = new TSwatch(Form.get());
  Late->SetParent(Form.get());
  Late->SetBounds(100, 10, 40, 30);
  // Give two slots back for borrowing.
  ReleaseAniIndex(Taken.back());
  Taken.pop_back();
  ReleaseAniIndex(Taken.back());
  Taken.pop_back();
  Application->ProcessMessages();
  EXPECT_EQ(Late->Look.AniIndex(), -1);

  ASSERT_TRUE(Late->Change(kBlue, Fade.get()));
  ASSERT_TRUE(Late->Change(kRed, Fade.get()));
  EXPECT_EQ(ActiveSlotsOn(Late->Look.DestImage()), 1);
  Pass(100);
  EXPECT_FALSE(Late->Look.Active());

  // Someone else now runs in the slot that Late used; Late's stop must not end it.
  auto Src = std::make_unique<TlxBitmap>(), Dst = std::make_unique<TlxBitmap>();
  Src->SetSize(4, 4);
  Dst->SetSize(4, 4);
  TlxBitmap Target;
  Target.SetSize(4, 4);
  const int Other =
      StartMultiAnimation(Target.Canvas(), 0, 0, Src.get(), Dst.get(), Fade.get(), -1);
  ASSERT_TRUE(IsMultiAnimationActive(Other));
  Late->Look.Stop();
  EXPECT_TRUE(IsMultiAnimationActive(Other));
  StopMultiAnimation(Other, false);
}

TEST_F(AsyncLook, FreedPiecesGiveTheirSlotsBack) {
  for (int I = 0; I < 500; ++I) {
    auto S = std::make_unique<TSwatch>(nullptr);
    ASSERT_GE(S->Look.AniIndex(), 0) << "piece " << I;
  }
  auto* Fresh = new TSwatch(Form.get());
  Fresh->SetParent(Form.get());
  Fresh->SetBounds(100, 60, 20, 20);
  Application->ProcessMessages();
  EXPECT_TRUE(Fresh->Change(kBlue, Fade.get()));
}

// Freeing a piece while it plays ends its slot; so does an animation freed elsewhere, once the
// control passes it to Forget.
TEST_F(AsyncLook, DestructionAndForgetEndTheTransition) {
  ASSERT_TRUE(Swatch->Change(kBlue, Fade.get()));
  const int Index = Swatch->Look.AniIndex();
  Swatch->Look.Forget(nullptr);
  auto Other = std::make_unique<TlxAnimation>();
  Swatch->Look.Forget(Other.get());
  EXPECT_TRUE(IsMultiAnimationActive(Index));
  Swatch->Look.Forget(Fade.get());
  EXPECT_FALSE(IsMultiAnimationActive(Index));

  ASSERT_TRUE(Swatch->Change(kRed, Fade.get()));
  delete Swatch;
  Swatch = nullptr;
  EXPECT_FALSE(IsMultiAnimationActive(Index));
  EXPECT_FALSE(MultiSlots(Index).Reserved);
  Pass(40);  // the timer finds nothing to draw
}

}  // namespace
}  // namespace lx
