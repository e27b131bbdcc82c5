#include "animation/lx_ani.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/lx_effect_internal.h"
#include "capture/lx_freeze.h"
#include "platform/backends/headless/headless.h"
#include "support/form_fixture.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"

namespace lx {
namespace {

// A windowed control in its colour, optionally with a 2-pixel sunken edge.
class TPane : public TCustomControl {
 public:
  explicit TPane(TComponent* AOwner, TColor C, bool Edge = false)
      : TCustomControl(AOwner), FEdge(Edge) {
    SetColor(C);
  }

 protected:
  void CreateParams(TCreateParams& P) override {
    TCustomControl::CreateParams(P);
    if (FEdge) P.ExStyle |= WS_EX_CLIENTEDGE;
  }

 private:
  bool FEdge;
};

class TDot : public TGraphicControl {
 public:
  explicit TDot(TComponent* AOwner) : TGraphicControl(AOwner) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(ClientRect());
  }
};

// Runs a callback when its posted message is handled: something that happens the next time
// the application pumps its messages (a click, a timer).
class TPoster : public TCustomControl {
 public:
  static constexpr UINT kRun = WM_USER + 77;
  explicit TPoster(TComponent* AOwner) : TCustomControl(AOwner) {}
  void PostRun(std::function<void()> F) {
    FRun = std::move(F);
    PostMessage(Handle(), kRun, 0, 0);
  }

 protected:
  void WndProc(TMessage& M) override {
    if (M.Msg == kRun) {
      auto F = std::move(FRun);
      FRun = nullptr;
      if (F) F();
      return;
    }
    TCustomControl::WndProc(M);
  }

 private:
  std::function<void()> FRun;
};

std::unique_ptr<TlxBitmap> Solid8Owned(TlxColor C) {
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(8, 8);
  B->Clear(C);
  return B;
}
TlxBitmap* Solid8(TlxColor C) { return Solid8Owned(C).release(); }

class Animation : public testing_support::TFormFixture {
 protected:
  Animation() : TFormFixture(300, 200) {}
  void SetUp() override {
    TFormFixture::SetUp();
    Panel = new TPane(Form.get(), clBlue, true);
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 10, 200, 150);
    Button = new TPane(Form.get(), clLime);
    Button->SetParent(Panel);
    Button->SetBounds(10, 10, 40, 20);
    Poster = new TPoster(Form.get());
    Poster->SetParent(Form.get());
    Poster->SetBounds(290, 190, 4, 4);
    Form->Show();
    Application->ProcessMessages();
    Ani = std::make_unique<TlxAnimation>();
    Ani->SetEffect("[ FADE ] - Fade");
    Ani->SetTime(400);
  }
  void TearDown() override {
    Ani.reset();
    TFormFixture::TearDown();
  }
  // The panel's client point (X, Y) on the screen.
  TPoint At(int X, int Y) const { return Panel->ClientToScreen({X, Y}); }

  TPane* Panel = nullptr;
  TPane* Button = nullptr;
  TPoster* Poster = nullptr;
  std::unique_ptr<TlxAnimation> Ani;
};

TEST_F(Animation, FreezeChangePlayRestore) {
  Ani->SetForceControlUpdate(true);
  Ani->FreezeControlClient(Panel, Panel->ClientRect());
  ASSERT_TRUE(Ani->IsControlFrozen(nullptr));
  // The client area, shifted by the 2-pixel edge.
  EXPECT_EQ(Ani->FreezeRect(), Rect(2, 2, 198, 148));
  Button->SetLeft(100);
  Panel->SetColor(clYellow);
  Application->ProcessMessages();
  const TPoint P = At(20, 15);                                 // where the button was, panel now
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0x00FF00u);  // 0 percent: the old look

  TlxColor Middle = 0;
  TTimer Probe(nullptr);
  Probe.SetEnabled(false);
  Probe.SetInterval(200);
  Probe.SetOnTimer([&](TObject*) {
    Middle = testing_support::ScreenRgb(P.X, P.Y);
    Probe.SetEnabled(false);
  });
  int Started = 0, Finished = 0;
  Ani->OnStart = [&](TObject*) {
    ++Started;
    Probe.SetEnabled(true);
  };
  Ani->OnFinish = [&](TObject*) { ++Finished; };
  Ani->Execute();
  EXPECT_EQ(Started, 1);
  EXPECT_EQ(Finished, 1);
  // Halfway from lime (0x00FF00) to yellow (0xFFFF00): red near 128, green 255, blue 0.
  const int Red = (Middle >> 16) & 0xFF;
  EXPECT_GT(Red, 90) << std::hex << Middle;
  EXPECT_LT(Red, 166) << std::hex << Middle;
  EXPECT_EQ((Middle >> 8) & 0xFF, 0xFFu);
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0xFFFF00u);  // 100 percent: the new look

  // A second Execute replays the same pictures without grabbing again.
  TlxBitmap* Dest = Ani->DestImage();
  Ani->Execute();
  EXPECT_EQ(Ani->DestImage(), Dest);
  EXPECT_EQ(Finished, 2);

  Ani->Restore();
  EXPECT_FALSE(Ani->ForceControlUpdate());
  EXPECT_FALSE(Ani->IsControlFrozen(nullptr));
  EXPECT_EQ(Ani->SourceImage(), nullptr);
  EXPECT_TRUE(FreezeList().empty());
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0xFFFF00u);
  const TPoint B = Button->ClientToScreen({5, 5});
  EXPECT_EQ(testing_support::ScreenRgb(B.X, B.Y), 0x00FF00u);
}

TEST_F(Animation, GraphicControlsFreezeTheirParentOverTheirRectangle) {
  auto* Dot = new TDot(Form.get());
  Dot->SetParent(Panel);
  Dot->SetBounds(60, 40, 30, 20);
  Application->ProcessMessages();
  Ani->FreezeControl(Dot, {0, 0, 30, 20});
  EXPECT_EQ(Ani->FreezedControl(), Panel);
  EXPECT_EQ(Ani->FreezeRect(), Rect(62, 42, 92, 62));  // in the panel's outer coordinates
  EXPECT_EQ(Ani->SourceImage()->GetPixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  // A second freeze is ignored (and the picture it was given is not leaked).
  Ani->FreezeControl(Button, {0, 0, 10, 10}, new TlxBitmap());
  EXPECT_EQ(Ani->FreezedControl(), Panel);
  Ani->Restore();
}

TEST_F(Animation, TheFrozenControlMayDisappearDuringTheTransition) {
  Ani->FreezeControlClient(Panel, Panel->ClientRect());
  Panel->SetColor(clYellow);
  TTimer Closer(nullptr);
  Closer.SetEnabled(false);
  Closer.SetInterval(100);
  Closer.SetOnTimer([&](TObject*) {
    Closer.SetEnabled(false);
    delete Panel;  // as a click that closes the page would
    Panel = nullptr;
  });
  int Finished = 0;
  Ani->OnStart = [&](TObject*) { Closer.SetEnabled(true); };
  Ani->OnFinish = [&](TObject*) { ++Finished; };
  Ani->Execute();
  EXPECT_EQ(Finished, 1);
  EXPECT_EQ(Panel, nullptr);
  EXPECT_TRUE(FreezeList().empty());
  Ani->Restore();
  EXPECT_EQ(Ani->SourceImage(), nullptr);
}

TEST_F(Animation, DestroyingAFrozenAnimationRemovesItsOverlay) {
  Ani->FreezeControlClient(Panel, Panel->ClientRect());
  ASSERT_FALSE(FreezeList().empty());
  Ani.reset();
  EXPECT_TRUE(FreezeList().empty());
  Application->ProcessMessages();
  const TPoint P = At(100, 100);
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0x0000FFu);
}

TEST(AnimationList, HoldsItsAnimationsInFormData) {
  auto List = std::make_unique<TlxAnimationList>();
  auto* A = new TlxAnimation(List.get());
  A->SetParentComponent(List.get());
  auto* B = new TlxAnimation(List.get());
  B->SetParentComponent(List.get());
  EXPECT_EQ(List->Count(), 2);
  delete A;
  EXPECT_EQ(List->Count(), 1);
  EXPECT_EQ(List->Items(0), B);
  List.reset();  // frees B too (ASan would see a leak or a double free)

  const std::string Text =
      "object List1: TlxAnimationList\n"
      "  object Ani1: TlxAnimation\n"
      "    Effect = '[ FADE ] - Fade'\n"
      "    Time = 600\n"
      "  end\n"
      "  object Ani2: TlxAnimation\n"
      "    Effect = '[ FADE ] - SmoothDiagonal'\n"
      "    Resolution = 3\n"
      "  end\n"
      "  object Ani3: TlxAnimation\n"
      "    Effect = 'Slide'\n"
      "    Rotation = krRotate90\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* L = dynamic_cast<TlxAnimationList*>(Root.get());
  ASSERT_NE(L, nullptr);
  ASSERT_EQ(L->Count(), 3);
  EXPECT_EQ(L->Items(0)->Name(), "Ani1");
  EXPECT_EQ(L->Items(0)->Time(), 600);
  EXPECT_EQ(L->Items(1)->Resolution(), 3);
  EXPECT_EQ(L->Items(2)->Rotation(), krRotate90);
  EXPECT_EQ(WriteComponentText(L), Text);
}

// The cycle on standard widgets: a panel holding an edit and a button, frozen over its client
// area, changed underneath, played with a fade and restored.
TEST(AnimationOnWidgets, PanelWithEditAndButton) {
  testing_support::THeadlessSession Session;
  {
    TForm Form;
    Form.SetBorderStyle(bsSingle);
    Form.SetBounds(60, 40, 360, 260);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 320, 180);
    Panel->SetParentBackground(false);  // its own colour, not the form's background
    Panel->SetColor(clWhite);
    Panel->SetCaption("");
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(Panel);
    Edit->SetBounds(10, 10, 150, 21);
    auto* Button = new TButton(&Form);
    Button->SetParent(Panel);
    Button->SetBounds(10, 50, 75, 25);
    Button->SetCaption("Go");
    Form.Show();
    Application->ProcessMessages();
    const TPoint Where = Panel->ClientToScreen({200, 120});  // plain panel before and after

    TlxAnimation Ani;
    Ani.SetEffect("[ FADE ] - Fade");
    Ani.SetTime(400);
    Ani.SetForceControlUpdate(true);
    Ani.FreezeControlClient(Panel, Panel->ClientRect());
    Button->SetLeft(180);
    Panel->SetColor(clNavy);
    Application->ProcessMessages();
    EXPECT_EQ(testing_support::ScreenRgb(Where.X, Where.Y), 0xFFFFFFu);  // 0 percent: the old look

    TlxColor Middle = 0;
    TTimer Probe(nullptr);
    Probe.SetEnabled(false);
    Probe.SetInterval(200);
    Probe.SetOnTimer([&](TObject*) {
      Middle = testing_support::ScreenRgb(Where.X, Where.Y);
      Probe.SetEnabled(false);
    });
    Ani.OnStart = [&](TObject*) { Probe.SetEnabled(true); };
    Ani.Execute();
    // Halfway from white to navy (0x000080): every channel near the middle of its way.
    const int Red = (Middle >> 16) & 0xFF, Blue = Middle & 0xFF;
    EXPECT_GT(Red, 90) << std::hex << Middle;
    EXPECT_LT(Red, 166) << std::hex << Middle;
    EXPECT_GT(Blue, 170) << std::hex << Middle;
    EXPECT_EQ(testing_support::ScreenRgb(Where.X, Where.Y),
              0x000080u);  // 100 percent: the new look
    Ani.Restore();
    Application->ProcessMessages();
    EXPECT_EQ(testing_support::ScreenRgb(Where.X, Where.Y), 0x000080u);
    const TPoint B = Button->ClientToScreen({3, 3});
    EXPECT_NE(testing_support::ScreenRgb(B.X, B.Y), 0x000080u);  // the button at its new place
  }
}

// Whatever ends the cycle while ExecuteImage pumps (a click that closes the page, a handler
// that frees the control or restores) leaves nothing to draw on: no transition plays on the
// dead overlay canvas, and the cycle can still be restored.
TEST_F(Animation, ExecuteSurvivesTheCycleEndingWhileItPumps) {
  enum TWhen { BeforeTheGrab, InOnStart, AfterOnStart };
  enum TWhat { FreeTheControl, RestoreTheCycle };
  struct Case {
    TWhen When;
    TWhat What;
    int Started, Finished;
  };
  const Case Cases[] = {
      {BeforeTheGrab, FreeTheControl, 0, 0}, {BeforeTheGrab, RestoreTheCycle, 0, 0},
      {InOnStart, FreeTheControl, 1, 1},     {InOnStart, RestoreTheCycle, 1, 1},
      {AfterOnStart, FreeTheControl, 1, 1},  {AfterOnStart, RestoreTheCycle, 1, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "when " << C.When << " what " << C.What);
    if (Panel == nullptr) {
      Panel = new TPane(Form.get(), clBlue, true);
      Panel->SetParent(Form.get());
      Panel->SetBounds(10, 10, 200, 150);
      Application->ProcessMessages();
    }
    Ani->FreezeControlClient(Panel, Panel->ClientRect());
    ASSERT_TRUE(Ani->IsControlFrozen(nullptr));
    Panel->SetColor(clYellow);
    auto End = [&] {
      if (C.What == FreeTheControl) {
        delete Panel;
        Panel = nullptr;
      } else {
        Ani->Restore();
      }
    };
    int Started = 0, Finished = 0;
    if (C.When == BeforeTheGrab) Poster->PostRun(End);
    Ani->OnStart = [&](TObject*) {
      ++Started;
      if (C.When == InOnStart) End();
      if (C.When == AfterOnStart) Poster->PostRun(End);
    };
    Ani->OnFinish = [&](TObject*) { ++Finished; };
    Ani->Execute();
    EXPECT_EQ(Started, C.Started);
    EXPECT_EQ(Finished, C.Finished);
    EXPECT_FALSE(AnyMultiAnimationActive());
    EXPECT_EQ(Ani->State(), asNormal);
    Ani->Restore();
    EXPECT_TRUE(FreezeList().empty());
    EXPECT_EQ(Ani->SourceImage(), nullptr);
    EXPECT_EQ(Ani->DestImage(), nullptr);
  }
}

// The freeze pumps messages once to show the overlay: a handler that frees the control or
// restores the cycle there finds the freeze registered and ends it for good.
TEST_F(Animation, FreezeSurvivesTheCycleEndingWhileItPumps) {
  for (bool FreeTheControl : {true, false}) {
    SCOPED_TRACE(FreeTheControl ? "free the control" : "restore the cycle");
    if (Panel == nullptr) {
      Panel = new TPane(Form.get(), clBlue, true);
      Panel->SetParent(Form.get());
      Panel->SetBounds(10, 10, 200, 150);
      Application->ProcessMessages();
    }
    Poster->PostRun([&] {
      if (FreeTheControl) {
        delete Panel;
        Panel = nullptr;
      } else {
        Ani->Restore();
      }
    });
    Ani->FreezeControlClient(Panel, Panel->ClientRect());
    EXPECT_FALSE(Ani->IsControlFrozen(nullptr));
    EXPECT_TRUE(FreezeList().empty());
    Ani->Execute();  // nothing frozen: nothing to play
    Ani->Restore();
    EXPECT_EQ(Ani->SourceImage(), nullptr);
    if (Panel != nullptr) {
      // No overlay is left over the panel: a change shows at once.
      Panel->SetColor(clYellow);
      Application->ProcessMessages();
      const TPoint P = At(100, 100);
      EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0xFFFF00u);
    }
  }
}

// A control frozen by one animation cannot be frozen by another: the second one holds nothing
// and its Restore leaves the first one's overlay alone.
TEST_F(Animation, OnlyTheAnimationHoldingTheOverlayRemovesIt) {
  TlxAnimation Outer;
  Outer.SetEffect("[ FADE ] - Fade");
  Outer.FreezeControlClient(Panel, Panel->ClientRect());
  ASSERT_TRUE(Outer.IsControlFrozen(nullptr));
  Ani->FreezeControlClient(Panel, Panel->ClientRect());
  EXPECT_FALSE(Ani->IsControlFrozen(nullptr));
  EXPECT_EQ(Ani->SourceImage(), nullptr);
  Panel->SetColor(clYellow);
  int Started = 0;
  Ani->OnStart = [&](TObject*) { ++Started; };
  Ani->Execute();
  Ani->Restore();
  EXPECT_EQ(Started, 0);
  ASSERT_EQ(FreezeList().size(), 1u);
  Application->ProcessMessages();
  const TPoint P = At(100, 100);
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0x0000FFu);  // still the old look
  Outer.Execute();
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0xFFFF00u);
  Outer.Restore();
  EXPECT_TRUE(FreezeList().empty());
}

// Pictures handed to ExecuteImage belong to the cycle: Restore frees them, and the next
// freeze-change-play captures the new look afresh.
TEST_F(Animation, RestoreReleasesPicturesHandedToExecuteImage) {
  auto Target = std::make_unique<TlxBitmap>();
  Target->SetSize(8, 8);
  auto* Source = new TlxBitmap();
  Source->SetSize(8, 8);
  Source->Clear(0xFF000000u);
  auto* Dest = new TlxBitmap();
  Dest->SetSize(8, 8);
  Dest->Clear(0xFFFFFFFFu);
  Ani->SetSourceImage(Source);
  Ani->SetDestImage(Dest);
  Ani->ExecuteImage(Target->Canvas(), 0, 0);
  EXPECT_EQ(Target->GetPixel(3, 3), 0xFFFFFFFFu);
  Ani->Restore();
  EXPECT_EQ(Ani->SourceImage(), nullptr);
  EXPECT_EQ(Ani->DestImage(), nullptr);

  // A handed destination left without Restore does not stand for the next cycle's new look.
  Ani->SetDestImage(Solid8(0xFFFFFFFFu));
  Ani->FreezeControlClient(Panel, Panel->ClientRect());
  Panel->SetColor(clYellow);
  Ani->Execute();
  ASSERT_NE(Ani->DestImage(), nullptr);
  EXPECT_EQ(Ani->DestImage()->GetPixel(100, 100) & 0xFFFFFF, 0xFFFF00u);
  const TPoint P = At(100, 100);
  EXPECT_EQ(testing_support::ScreenRgb(P.X, P.Y), 0xFFFF00u);
  Ani->Restore();
}

// The repaint of ForceControlUpdate comes without an erase: the standard widgets paint their
// background themselves, so the control after Restore looks exactly like the last frame.
TEST(AnimationOnWidgets, ForcedRepaintAfterRestoreEqualsTheLastFrame) {
  testing_support::THeadlessSession Session;
  TForm Form;
  Form.SetBorderStyle(bsNone);
  Form.SetBounds(50, 50, 340, 220);
  auto* Panel = new TPanel(&Form);
  Panel->SetParent(&Form);
  Panel->SetBounds(10, 10, 320, 200);
  Panel->SetParentBackground(false);
  Panel->SetColor(clWhite);
  Panel->SetCaption("");
  auto* Edit = new TEdit(&Form);
  Edit->SetParent(Panel);
  Edit->SetBounds(10, 10, 150, 21);
  Edit->SetText("Heavy text?");
  auto* Memo = new TMemo(&Form);
  Memo->SetParent(Panel);
  Memo->SetBounds(10, 40, 150, 60);
  Memo->Lines()->SetText("Two lines\nof memo text");
  auto* Check = new TCheckBox(&Form);
  Check->SetParent(Panel);
  Check->SetBounds(10, 110, 150, 20);
  Check->SetCaption("Check box caption");
  Form.Show();
  Application->ProcessMessages();

  TlxAnimation Ani;
  Ani.SetEffect("[ FADE ] - Fade");
  Ani.SetForceControlUpdate(true);
  Ani.FreezeControlClient(Panel, Panel->ClientRect());
  Panel->SetColor(static_cast<TColor>(0xF0CAA6));
  Ani.Execute();
  TlxBitmap LastFrame, Repainted;
  headless::ScreenShot(LastFrame);
  Ani.Restore();
  headless::ScreenShot(Repainted);
  const TPoint O = Panel->ClientToScreen({0, 0});
  int Differ = 0;
  for (int Y = O.Y; Y < O.Y + Panel->ClientHeight(); ++Y)
    for (int X = O.X; X < O.X + Panel->ClientWidth(); ++X)
      Differ += LastFrame.GetPixel(X, Y) != Repainted.GetPixel(X, Y) ? 1 : 0;
  EXPECT_EQ(Differ, 0);
}

TEST(AnimationList, InsertingAnAnimationOfAnotherListMovesIt) {
  auto First = std::make_unique<TlxAnimationList>();
  auto Second = std::make_unique<TlxAnimationList>();
  auto* A = new TlxAnimation();
  First->Insert(A);
  Second->Insert(A);
  EXPECT_EQ(First->Count(), 0);
  ASSERT_EQ(Second->Count(), 1);
  EXPECT_EQ(A->Parent(), Second.get());
  Second->Insert(A);  // again into the same list: still once
  EXPECT_EQ(Second->Count(), 1);
  First.reset();
  Second.reset();  // frees A once (ASan sees a double free otherwise)
}

// Real use on the virtual clock: anonymous transitions on up to 200 slots drawing on 40
// controls, and freeze-change-play cycles, changes, restores, destroyed and recreated controls
// and clicks posted at random moments, all re-entering one another through the message pumps.
// Nothing may crash or leak (the sanitizer build checks), and at the end no overlay, no
// freeze and no running slot is left.
TEST(AnimationSoak, RandomCyclesSlotsAndClicksLeaveNothingBehind) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kDriverTicks = 500;
#else
  constexpr int kDriverTicks = 2000;
#endif
  constexpr int kPanes = 40, kAnimations = 8, kMaxItems = 200;
  testing_support::THeadlessSession Session(640, 480);
  std::mt19937 Rng(20261213);
  auto Pick = [&Rng](int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); };
  const TColor Colours[] = {clRed, clLime, clBlue, clYellow, clWhite, clNavy, clGray, clFuchsia};

  auto Form = std::make_unique<TForm>();
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(0, 0, 640, 480);
  Form->Show();

  // Anonymous transitions, as the graphic controls start them: pictures owned by the caller.
  struct TItem {
    int Pane;
    std::unique_ptr<TlxBitmap> From, To;
    int Slot = -1;
    bool Running() const {
      return Slot >= 0 && MultiSlots(Slot).Active && MultiSlots(Slot).SourceImage == From.get();
    }
  };
  std::vector<std::unique_ptr<TItem>> Items;
  std::vector<std::unique_ptr<TlxAnimationRec>> Settings;
  for (const char* Effect : {"[ FADE ] - Fade", "[ FADE ] - SmoothDiagonal", "[ FADE ] - Plasma",
                             "[ SLIDE ] - Interlace", "[ MANUAL ] - Push", "[ MANUAL ] - Blur",
                             "[ RANDOM ] - Random selection", "[ BITMAP ] - Bitmap Animation"}) {
    auto A = std::make_unique<TlxAnimationRec>();
    A->SetEffect(Effect);
    A->SetTime(60 + Pick(400));
    A->SetResolution(1 + Pick(3));
    A->SetRotation(static_cast<TlxRotation>(Pick(4)));
    Settings.push_back(std::move(A));
  }

  std::vector<std::unique_ptr<TlxAnimation>> Anis;
  for (int I = 0; I < kAnimations; ++I) {
    auto A = std::make_unique<TlxAnimation>();
    A->SetEffect(Settings[static_cast<std::size_t>(I)]->Effect());
    A->SetTime(100 + 50 * I);
    Anis.push_back(std::move(A));
  }

  std::vector<TPane*> Panes(kPanes, nullptr);
  std::vector<TPane*> Handling;  // panes whose click handler is running
  int Depth = 0, DriverTicks = 0, MaxRunning = 0, Executions = 0, Destroyed = 0, Clicks = 0;
  std::function<void()> RandomAction;
  auto MakePane = [&](int I) {
    auto* P = new TPane(Form.get(), Colours[Pick(8)], I % 3 == 0);
    P->SetParent(Form.get());
    P->SetBounds((I % 8) * 80, (I / 8) * 96, 76, 92);
    if (I % 2 == 1) {
      auto* Child = new TPane(Form.get(), Colours[Pick(8)]);
      Child->SetParent(P);
      Child->SetBounds(6, 6, 24, 18);
    }
    P->OnClick = [&, P](TObject*) {
      ++Clicks;
      // No toolkit lets a control be freed while its own handler runs further up the stack.
      Handling.push_back(P);
      RandomAction();
      Handling.pop_back();
    };
    Panes[static_cast<std::size_t>(I)] = P;
  };
  for (int I = 0; I < kPanes; ++I) MakePane(I);
  Application->ProcessMessages();

  auto DropItemsOf = [&](int Pane) {
    std::erase_if(Items, [Pane](const auto& It) { return It->Pane == Pane; });
  };
  auto StartItem = [&] {
    const int P = Pick(kPanes);
    auto It = std::make_unique<TItem>();
    It->Pane = P;
    const int W = 8 + Pick(24), H = 6 + Pick(20);
    It->From = std::make_unique<TlxBitmap>();
    It->From->SetSize(W, H);
    It->From->Clear(0xFF000000u | Rng());
    It->To = std::make_unique<TlxBitmap>();
    It->To->SetSize(W - Pick(3), H);
    It->To->Clear(0xFF000000u | Rng());
    It->Slot = StartMultiAnimation(Panes[static_cast<std::size_t>(P)]->Canvas(), Pick(40), Pick(60),
                                   It->From.get(), It->To.get(),
                                   Settings[static_cast<std::size_t>(Pick(8))].get(), -1);
    if (It->Running()) Items.push_back(std::move(It));
  };
  RandomAction = [&] {
    if (Depth > 3 || DriverTicks >= kDriverTicks) return;
    ++Depth;
    TlxAnimation* A = Anis[static_cast<std::size_t>(Pick(kAnimations))].get();
    const int P = Pick(kPanes);
    TPane* Pane = Panes[static_cast<std::size_t>(P)];
    switch (Pick(10)) {
      case 0:
        if (!A->IsControlFrozen(nullptr) && A->State() == asNormal) {
          A->SetForceControlUpdate(Pick(2) == 0);
          if (Pick(2) == 0)
            A->FreezeControlClient(Pane, Pane->ClientRect());
          else
            A->FreezeControl(Pane, Rect(Pick(20), Pick(20), 40 + Pick(40), 40 + Pick(60)));
        }
        break;
      case 1:
      case 2:
        Pane->SetColor(Colours[Pick(8)]);
        if (Pane->ControlCount() > 0) Pane->Controls(0)->SetLeft(Pick(50));
        break;
      case 3:
        if (A->IsControlFrozen(nullptr) && A->State() == asNormal) {
          ++Executions;
          A->Execute();  // pumps: everything else goes on meanwhile
        }
        break;
      case 4: A->Restore(); break;
      case 5:
        if (Pick(6) == 0 && std::find(Handling.begin(), Handling.end(), Pane) == Handling.end()) {
          ++Destroyed;
          DropItemsOf(P);
          delete Pane;
          MakePane(P);
        }
        break;
      case 6: {
        const LPARAM At = (10 << 16) | 50;
        PostMessage(Pane->Handle(), WM_LBUTTONDOWN, 0, At);
        PostMessage(Pane->Handle(), WM_LBUTTONUP, 0, At);
        break;
      }
      case 7:
        if (!Items.empty()) {
          auto& It = Items[static_cast<std::size_t>(Pick(static_cast<int>(Items.size())))];
          if (It->Running()) StopMultiAnimation(It->Slot, Pick(2) == 0);
        }
        break;
      default:
        if (!Items.empty() && Pick(4) == 0)
          Items.erase(Items.begin() + Pick(static_cast<int>(Items.size())));  // its owner goes
        break;
    }
    --Depth;
  };

  TTimer Driver(nullptr);
  Driver.SetInterval(10);
  Driver.SetOnTimer([&](TObject*) {
    if (DriverTicks >= kDriverTicks) return;
    ++DriverTicks;
    std::erase_if(Items, [](const auto& It) { return !It->Running(); });
    for (int K = 0; K < 12 && static_cast<int>(Items.size()) < kMaxItems; ++K) StartItem();
    int Running = 0;
    for (int I = 0; I < MultiSlotCount; ++I) Running += MultiSlots(I).Active ? 1 : 0;
    MaxRunning = std::max(MaxRunning, Running);
    RandomAction();
    RandomAction();
  });
  Driver.SetEnabled(true);
  while (DriverTicks < kDriverTicks) {
    Application->ProcessMessages();
    if (DriverTicks < kDriverTicks) WaitMessage();
  }
  Driver.SetEnabled(false);

  for (auto& A : Anis) A->Restore();
  Items.clear();
  Application->ProcessMessages();
  while (AnyMultiAnimationActive()) {
    Application->ProcessMessages();
    if (AnyMultiAnimationActive()) WaitMessage();
  }
  EXPECT_GE(MaxRunning, 150);
  EXPECT_GT(Executions, 20);
  EXPECT_GT(Destroyed, 5);
  EXPECT_GT(Clicks, 20);
  EXPECT_TRUE(FreezeList().empty());
  EXPECT_FALSE(AnyMultiAnimationActive());
  EXPECT_FALSE(MultiTimer()->Enabled());
  int Overlays = 0;
  for (int I = 0; I < GetApplication()->ComponentCount(); ++I)
    Overlays += dynamic_cast<TlxLockControl*>(GetApplication()->Components(I)) != nullptr ? 1 : 0;
  EXPECT_EQ(Overlays, 0);
  for (auto& A : Anis) {
    EXPECT_FALSE(A->IsControlFrozen(nullptr));
    EXPECT_EQ(A->SourceImage(), nullptr);
    EXPECT_EQ(A->State(), asNormal);
  }
  Anis.clear();
  Form.reset();
}

}  // namespace
}  // namespace lx
