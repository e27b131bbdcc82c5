/*
 * Tests a panel that draws a PNG storage picture over its parent and reports mouse entry and exit,
 * treating a windowed child as part of itself. Each test runs on a headless screen with a virtual
 * clock: Pump delivers queued messages and Run advances the clock so timers fire. A leave that
 * passes through the child is caught by the panel's timer 1, and WatchRuns probes that timer by
 * killing it. The animated fixture swaps pictures on enter and leave through a fade, and its
 * DuringTransition hook runs inside the fade's start to inject mouse moves or free the panel
 * mid-transition.
 */
#include "controls/lx_pngimagepanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/lx_effect.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/stdctrls.h"
#include "support/headless_screen.h"
#include "support/test_icons.h"

namespace lx {
namespace {

using testing_support::ControlColor;
using testing_support::MakeDiscIcon;

// A white form at (100, 100) with a 100 x 100 panel at (50, 50) showing storage discs (0 red,
// 1 lime) and a 30 x 30 windowed child at (10, 10) of the panel.
class PngImagePanel : public testing::Test {
 protected:
  void SetUp() override {
    // The session comes first so the form's window has a screen to live on; TearDown releases them
    // in the opposite order.
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 300);
    Form->SetColor(clWhite);
    Storage = new TlxPngImageStorage(Form.get());
    for (TColor C : {clRed, clLime}) {
      TlxPngImage Png;
      MakeDiscIcon(Png, 100, C);
      Storage->PngImages()->Add()->SetPngImage(&Png);
    }
    Panel = new TlxPngImagePanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(50, 50, 100, 100);
    Panel->SetPngImageStorage(Storage);
    Panel->SetImageIndex(0);
    Child = new TPanel(Form.get());
    Child->SetParent(Panel);
    Child->SetBounds(10, 10, 30, 30);
    // Both handlers check the sender, so an event raised for the child instead of the panel fails
    // the test.
    Panel->OnMouseEnter = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Panel);
      ++Enters;
    };
    Panel->OnMouseLeave = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Panel);
      ++Leaves;
    };
    Form->Show();
    // Pumping after Show lets the first paint finish before any test reads screen colours.
    Pump();
  }
  // Storage, panel and child are owned by the form and are freed with it.
  void TearDown() override {
    Form.reset();
    Session.reset();
  }
  void Pump() { Application->ProcessMessages(); }
  void Run(int Ms) {
    // Steps of 20 ms, so Run(1000) is 50 ticks and a count that is not a multiple of 20 rounds up
    // to the next step.
    for (; Ms > 0; Ms -= 20) {
      AdvanceVirtualClockMs(20);
      Pump();
    }
  }
  // Moves the mouse to panel coordinates (X, Y).
  void MoveTo(int X, int Y) {
    // Coordinates are panel-relative, so (150, 150) lies outside the 100 x 100 panel but still on
    // the form.
    const TPoint P = Panel->ClientToScreen({X, Y});
    headless::MouseMove(P.X, P.Y);
    Pump();
  }
  // Whether the panel's leave watch still runs (killing it answers so, and ends it).
  bool WatchRuns() { return KillTimer(Panel->Handle(), 1) != 0; }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TlxPngImageStorage* Storage = nullptr;
  TlxPngImagePanel* Panel = nullptr;
  TPanel* Child = nullptr;
  int Enters = 0;
  int Leaves = 0;
};

TEST_F(PngImagePanel, ShowsTheStoragePictureOverTheParent) {
  EXPECT_EQ(ControlColor(Panel, 50, 50), clRed);
  EXPECT_EQ(ControlColor(Panel, 0, 0), clWhite);  // transparent corner shows the form
  Panel->SetImageIndex(1);
  Pump();
  EXPECT_EQ(ControlColor(Panel, 50, 80), clLime);
  Panel->SetImageIndex(7);  // no such picture: the background alone
  Pump();
  EXPECT_EQ(ControlColor(Panel, 50, 80), clWhite);
}

TEST_F(PngImagePanel, ChildCountsAsPanelAndTimerCatchesLeaveThroughIt) {
  MoveTo(70, 70);
  EXPECT_EQ(Enters, 1);
  EXPECT_TRUE(Panel->MouseIn());
  MoveTo(20, 20);  // onto the windowed child
  EXPECT_EQ(Leaves, 0);
  EXPECT_TRUE(Panel->MouseIn());
  // From the child straight out of the panel: the panel itself is not told.
  const TPoint Out = Panel->ClientToScreen({-30, -30});
  headless::MouseMove(Out.X, Out.Y);
  Pump();
  // Only the watch timer can notice that the pointer is gone, so the leave appears after virtual
  // time passes, and the watch then stops itself.
  Run(1000);
  EXPECT_EQ(Leaves, 1);
  EXPECT_EQ(Enters, 1);
  EXPECT_FALSE(Panel->MouseIn());
  EXPECT_FALSE(WatchRuns());
}

TEST_F(PngImagePanel, DirectLeaveStopsTheWatch) {
  MoveTo(70, 70);
  ASSERT_TRUE(Panel->MouseIn());
  MoveTo(150, 150);  // outside, on the form
  EXPECT_EQ(Leaves, 1);
  EXPECT_FALSE(WatchRuns());
  Run(2000);
  EXPECT_EQ(Leaves, 1);
}

TEST_F(PngImagePanel, HeldButtonReportsLeaveAndReturn) {
  MoveTo(70, 70);
  const TPoint P = Panel->ClientToScreen({70, 70});
  headless::MouseDown(P.X, P.Y);
  Pump();
  ASSERT_TRUE(Panel->Down());
  // Column 99 is the panel's last, so this is no leave; 130 is outside even though the held button
  // keeps the pointer captured.
  MoveTo(99, 70);
  EXPECT_EQ(Leaves, 0);
  MoveTo(130, 70);
  EXPECT_EQ(Leaves, 1);
  EXPECT_FALSE(Panel->MouseIn());
  MoveTo(60, 70);
  EXPECT_EQ(Enters, 2);
  EXPECT_TRUE(Panel->MouseIn());
  const TPoint Q = Panel->ClientToScreen({60, 70});
  // Releasing the button keeps the capture from outliving the test.
  headless::MouseUp(Q.X, Q.Y);
  Pump();
}

class PngImagePanelAnimated : public PngImagePanel {
 protected:
  void SetUp() override {
    PngImagePanel::SetUp();
    Anim = new TlxAnimation(Form.get());
    Anim->SetEffect("[ FADE ] - Fade");
    Anim->SetTime(200);
    // OnStart fires when SetImageIndex begins a fade, so DuringTransition runs while the overlay
    // covers the panel.
    Anim->OnStart = [this](TObject*) {
      ++Starts;
      if (DuringTransition) DuringTransition();
    };
    Panel->SetChangeImageAnimation(Anim);
    // The hover swap of the demonstration's About panel.
    Panel->OnMouseEnter = [this](TObject*) {
      ++Enters;
      Panel->SetImageIndex(1);
    };
    Panel->OnMouseLeave = [this](TObject*) {
      ++Leaves;
      Panel->SetImageIndex(0);
    };
  }
  TlxAnimation* Anim = nullptr;
  int Starts = 0;
  std::function<void()> DuringTransition;
};

TEST_F(PngImagePanelAnimated, SameIndexPlaysAgain) {
  Panel->SetImageIndex(0);
  Panel->SetImageIndex(0);
  // Setting the same index twice still starts the fade twice.
  EXPECT_EQ(Starts, 2);
  EXPECT_EQ(Panel->ImageIndex(), 0);
}

TEST_F(PngImagePanelAnimated, MouseMovesOverTheOverlayAreNoLeave) {
  DuringTransition = [this] {
    // The mouse wanders over the panel (now under the overlay) while the fade plays.
    for (int X : {60, 75, 90, 65}) {
      const TPoint P = Panel->ClientToScreen({X, 80});
      headless::MouseMove(P.X, P.Y);
    }
  };
  MoveTo(70, 70);
  // Clearing the hook after the first fade means the wandering happens only once; Starts of 1
  // shows that it caused no leave and re-enter.
  DuringTransition = nullptr;
  Pump();
  Run(1500);
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Leaves, 0);
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(Panel->ImageIndex(), 1);
  EXPECT_TRUE(Panel->MouseIn());
  EXPECT_EQ(ControlColor(Panel, 50, 50), clLime);
}

TEST_F(PngImagePanelAnimated, LeavingDuringTheTransitionIsSeenAfterIt) {
  DuringTransition = [this] {
    DuringTransition = nullptr;
    const TPoint P = Panel->ClientToScreen({150, 150});
    headless::MouseMove(P.X, P.Y);
  };
  MoveTo(70, 70);
  Pump();
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Leaves, 1);
  EXPECT_FALSE(Panel->MouseIn());
  EXPECT_EQ(Panel->ImageIndex(), 0);
  EXPECT_FALSE(WatchRuns());
}

TEST_F(PngImagePanelAnimated, PanelFreedInsideItsTransitionIsLeftAlone) {
  DuringTransition = [this] {
    DuringTransition = nullptr;
    delete Panel;
    Panel = nullptr;
  };
  // With no enter handler, only the explicit SetImageIndex below starts a fade; P keeps the
  // pointer because the hook nulls Panel.
  Panel->OnMouseEnter = nullptr;
  TlxPngImagePanel* P = Panel;
  P->SetImageIndex(1);
  EXPECT_EQ(Panel, nullptr);
  EXPECT_EQ(Starts, 1);
  EXPECT_FALSE(Anim->IsControlFrozen(nullptr));
}

}  // namespace
}  // namespace lx
