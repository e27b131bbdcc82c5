#include "animation/lx_ani.h"

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace lx
