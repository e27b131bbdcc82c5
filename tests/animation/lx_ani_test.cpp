#include "animation/lx_ani.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "capture/lx_freeze.h"
#include "platform/backends/headless/headless.h"
#include "support/headless_screen.h"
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

class Animation : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    Form->SetColor(clWhite);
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
    Form.reset();
    Session.reset();
  }
  // The panel's client point (X, Y) on the screen.
  TPoint At(int X, int Y) const { return Panel->ClientToScreen({X, Y}); }

  std::unique_ptr<TForm> Form;
  TPane* Panel = nullptr;
  TPane* Button = nullptr;
  TPoster* Poster = nullptr;
  std::unique_ptr<TlxAnimation> Ani;
  std::unique_ptr<testing_support::THeadlessSession> Session;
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
  const TPoint P = At(20, 15);  // where the button was, panel now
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

  RegisterAnimationClasses();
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
    EXPECT_EQ(testing_support::ScreenRgb(Where.X, Where.Y), 0x000080u);  // 100 percent: the new look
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

}  // namespace
}  // namespace lx
