/*
 * Checks how TlxAnimationForm animates its form's showing and hiding in a headless session. It
 * covers picture transitions made by freezing the form, opacity fades on a composing desktop,
 * window regions taken from a mask, one-shot animations, and taking the window-procedure hook off
 * again. The FormAnimation fixture builds a red borderless form at (100, 80), 300 by 200, a 400 ms
 * fade animation whose starts are counted in Played, and a TlxAnimationForm on that form. Each
 * test sets show or hide animations and calls InitFormHandle before Show or Hide. TSampler reads
 * the screen or the form's opacity on a timer while a transition runs, and MidwayBetween judges
 * whether a sample is a blend of two colours.
 */
#include "animation/lx_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "capture/lx_freeze.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/graphics/composition.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

using testing_support::ScreenRgb;

constexpr TlxColor kRed = 0xFF0000;  // the form's colour on screen

// Masks off the top byte so desktop pixels compare with the 24-bit values from ScreenRgb and kRed.
TlxColor Desktop(int X, int Y) { return DesktopPixel(X, Y) & 0xFFFFFFu; }

// Each colour channel of C lies strictly between those of A and B, within the middle half.
::testing::AssertionResult MidwayBetween(TlxColor C, TlxColor A, TlxColor B) {
  // Walks the three 8-bit channels, at shifts 0, 8 and 16.
  for (int Shift = 0; Shift < 24; Shift += 8) {
    const int Lo = std::min((A >> Shift) & 0xFF, (B >> Shift) & 0xFF);
    const int Hi = std::max((A >> Shift) & 0xFF, (B >> Shift) & 0xFF);
    const int V = (C >> Shift) & 0xFF;
    // A channel where A and B differ by less than 8 cannot show a blend, so it is not judged.
    if (Hi - Lo < 8) continue;
    // Accepts only the middle half of the range: for Lo 0 and Hi 255 the quarter is 63, so V must
    // lie from 63 to 192.
    if (V < Lo + (Hi - Lo) / 4 || V > Hi - (Hi - Lo) / 4)
      return ::testing::AssertionFailure()
             << std::hex << C << " is not midway between " << A << " and " << B;
  }
  return ::testing::AssertionSuccess();
}

// Reads a value every Interval ms while enabled, up to Max samples.
class TSampler {
 public:
  // The timer starts disabled, so nothing is read before Start. Ticks are handled only while
  // messages are pumped, as inside Show, Hide or ProcessMessages, and the timer turns itself off
  // after Max samples.
  TSampler(int Interval, std::size_t Max, std::function<int()> Read)
      : FTimer(nullptr), FMax(Max), FRead(std::move(Read)) {
    FTimer.SetEnabled(false);
    FTimer.SetInterval(Interval);
    // The handler captures this, so a TSampler must stay where it was built for as long as its
    // timer can fire.
    FTimer.SetOnTimer([this](TObject*) {
      Samples.push_back(FRead());
      if (Samples.size() >= FMax) FTimer.SetEnabled(false);
    });
  }
  void Start() { FTimer.SetEnabled(true); }
  std::vector<int> Samples;

 private:
  TTimer FTimer;
  std::size_t FMax;
  std::function<int()> FRead;
};

class FormAnimation : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    // Composition is on by default, and TearDown turns it on again so a test that switched it off
    // leaves no trace.
    SetDesktopComposition(true);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 80, 300, 200);
    Form->SetColor(clRed);
    Ani = std::make_unique<TlxAnimation>();
    Ani->SetEffect("[ FADE ] - Fade");
    Ani->SetTime(400);
    Ani->OnStart = [this](TObject*) { ++Played; };
    // FA is handed the form; the fixture keeps only this raw pointer and does not delete it
    // itself.
    FA = new TlxAnimationForm(Form.get());
  }
  void TearDown() override {
    // The form goes before the animation that FA was given.
    Form.reset();
    Ani.reset();
    SetDesktopComposition(true);
    Session.reset();
  }
  // A window without the layered style counts as fully opaque, 255; otherwise the layered alpha is
  // returned.
  int Opacity() const {
    HWND H = Form->Handle();
    if ((GetWindowLongPtr(H, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return 255;
    BYTE A = 0;
    GetLayeredWindowAttributes(H, nullptr, &A, nullptr);
    return A;
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TlxAnimation> Ani;
  TlxAnimationForm* FA = nullptr;
  int Played = 0;
};

TEST_F(FormAnimation, ABorderlessFormComesFromTheDesktopThroughTheTransition) {
  std::vector<UINT> Told;
  TWndMethod Old = Form->WindowProc;
  // Records the start and done notices on their way to the form's own procedure.
  Form->WindowProc = [&Told, Old](TMessage& M) {
    if (M.Msg == FormShowStartMessage || M.Msg == FormShowDoneMessage) Told.push_back(M.Msg);
    Old(M);
  };
  FA->SetShowAnimation(Ani.get());
  FA->InitFormHandle();
  ASSERT_TRUE(FA->Hooked());
  const int X = 250, Y = 180;
  // Takes one sample 200 ms after OnStart, halfway through the 400 ms transition.
  TSampler Middle(200, 1, [&] { return static_cast<int>(ScreenRgb(X, Y)); });
  Ani->OnStart = [&](TObject*) { Middle.Start(); };

  Form->Show();
  // Shown under an overlay that still shows the desktop.
  EXPECT_EQ(ScreenRgb(X, Y), Desktop(X, Y));
  // Right after Show the form is frozen and only the start notice has arrived; the done notice
  // follows the transition.
  EXPECT_EQ(Told, std::vector<UINT>{FormShowStartMessage});
  EXPECT_TRUE(Ani->IsControlFrozen(Form.get()));

  Application->ProcessMessages();  // the posted message plays the transition
  ASSERT_EQ(Middle.Samples.size(), 1u);
  EXPECT_TRUE(MidwayBetween(static_cast<TlxColor>(Middle.Samples[0]), Desktop(X, Y), kRed));
  EXPECT_EQ(ScreenRgb(X, Y), kRed);
  EXPECT_FALSE(Ani->IsControlFrozen(Form.get()));
  // Once the transition ends, no freeze remains and FA holds no region.
  EXPECT_TRUE(FreezeList().empty());
  EXPECT_EQ(FA->Region(), nullptr);
  EXPECT_EQ(Told, (std::vector<UINT>{FormShowStartMessage, FormShowDoneMessage}));
}

TEST_F(FormAnimation, ABorderedFormFadesInAndOutOnAComposingDesktop) {
  Form->SetBorderStyle(bsSingle);
  Ani->SetTime(400);
  FA->SetShowAnimation(Ani.get());
  FA->SetHideAnimation(Ani.get());
  FA->InitFormHandle();
  TSampler In(100, 3, [this] { return Opacity(); });
  In.Start();
  // Show blocks for the whole fade: at least its 400 ms, and less than one sampling interval more.
  const std::uint64_t T0 = GetTickCount64();
  Form->Show();
  const std::uint64_t Took = GetTickCount64() - T0;
  EXPECT_GE(Took, 400u);
  EXPECT_LT(Took, 400u + 100u);
  // Opacity t / 400 of 255 at about 100, 200 and 300 ms.
  ASSERT_EQ(In.Samples.size(), 3u);
  // At t ms the opacity is about t / 400 of 255, so 100 ms gives 64, hence (I + 1) * 64 within 12.
  for (int I = 0; I < 3; ++I) EXPECT_NEAR(In.Samples[I], (I + 1) * 64, 12) << I;
  EXPECT_EQ(Played, 0);  // a fade, not a picture transition
  // The layered style is removed once the fade ends, leaving a plain window.
  EXPECT_EQ(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  Application->ProcessMessages();
  EXPECT_EQ(ScreenRgb(250, 180), kRed);

  TSampler Out(100, 3, [this] { return Opacity(); });
  Out.Start();
  Form->Hide();
  ASSERT_EQ(Out.Samples.size(), 3u);
  // The hide runs the same ramp downwards: 191, 127 and 63, give or take 12.
  for (int I = 0; I < 3; ++I) EXPECT_NEAR(Out.Samples[I], 255 - (I + 1) * 64, 12) << I;
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(ScreenRgb(250, 180), Desktop(250, 180));
  EXPECT_EQ(Played, 0);
}

TEST_F(FormAnimation, ABorderedFormThatAsksForThePictureTransitionGetsIt) {
  Form->SetBorderStyle(bsSingle);
  TWndMethod Old = Form->WindowProc;
  Form->WindowProc = [Old](TMessage& M) {
    // Answering the capture query here, without calling the old procedure, makes the bordered form
    // take the picture transition instead of a fade.
    if (M.Msg == FormCaptureQueryMessage) {
      M.Result = FormCaptureYes;
      return;
    }
    Old(M);
  };
  FA->SetShowAnimation(Ani.get());
  FA->InitFormHandle();
  Form->Show();
  EXPECT_TRUE(Ani->IsControlFrozen(nullptr));
  Application->ProcessMessages();
  EXPECT_EQ(Played, 1);
  EXPECT_EQ(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(ScreenRgb(250, 180), kRed);
}

TEST_F(FormAnimation, ASemiTransparentFormFadesToItsOwnOpacity) {
  Form->SetBorderStyle(bsSingle);
  Form->HandleNeeded();
  Form->SetAlphaBlend(true);
  Form->SetAlphaBlendValue(128);
  FA->SetShowAnimation(Ani.get());
  FA->SetHideAnimation(Ani.get());
  FA->InitFormHandle();
  // Samples every 50 ms, so index 3 falls near 200 ms, when the ramp to 128 stands at 200 / 400 of
  // 128, which is 64.
  TSampler In(50, 20, [this] { return Opacity(); });
  In.Start();
  Form->Show();
  ASSERT_GE(In.Samples.size(), 6u);
  EXPECT_NEAR(In.Samples[3], 64, 8);  // 200 ms: half of 128
  for (int S : In.Samples) EXPECT_LE(S, 128);
  EXPECT_EQ(Opacity(), 128);
  // The form's own alpha blending keeps it layered after the fade.
  EXPECT_NE(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);

  TSampler Out(50, 20, [this] { return Opacity(); });
  Out.Start();
  Form->Hide();
  ASSERT_GE(Out.Samples.size(), 6u);
  for (int S : Out.Samples) EXPECT_LE(S, 128);
  EXPECT_EQ(Opacity(), 128);  // ready for the next showing
}

TEST_F(FormAnimation, TheHideFadesABorderlessFormToo) {
  FA->SetHideAnimation(Ani.get());
  FA->InitFormHandle();
  Form->Show();
  Application->ProcessMessages();
  // One sample at 200 ms: 255 has fallen by 200 / 400 of 255, to about 128.
  TSampler Out(200, 1, [this] { return Opacity(); });
  Out.Start();
  Form->Hide();
  ASSERT_EQ(Out.Samples.size(), 1u);
  EXPECT_NEAR(Out.Samples[0], 128, 12);
  // OnStart never ran, so a borderless form hides by a fade as well.
  EXPECT_EQ(Played, 0);
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
}

TEST_F(FormAnimation, WithoutCompositionTheHidePlaysFromTheFormToTheDesktop) {
  // Without composition, the hide plays a picture transition instead of a fade.
  SetDesktopComposition(false);
  Form->SetBorderStyle(bsSingle);
  FA->SetHideAnimation(Ani.get());
  FA->InitFormHandle();
  Form->Show();
  Application->ProcessMessages();
  const int X = 250, Y = 180;
  ASSERT_EQ(ScreenRgb(X, Y), kRed);
  TSampler Middle(200, 1, [&] { return static_cast<int>(ScreenRgb(X, Y)); });
  Ani->OnStart = [&](TObject*) {
    ++Played;
    Middle.Start();
  };
  Form->Hide();
  EXPECT_EQ(Played, 1);
  ASSERT_EQ(Middle.Samples.size(), 1u);
  // Between the form and the desktop (a blank start would have given a dark blend).
  EXPECT_TRUE(MidwayBetween(static_cast<TlxColor>(Middle.Samples[0]), kRed, Desktop(X, Y)));
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(ScreenRgb(X, Y), Desktop(X, Y));
  EXPECT_TRUE(FreezeList().empty());
  EXPECT_FALSE(Ani->IsControlFrozen(nullptr));
  EXPECT_EQ(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(FormAnimation, TheMaskShapesTheForm) {
  // 300 x 200, white with black triangles in the corners (X + Y < 40 from each corner).
  TPicture Mask;
  TBitmap* B = Mask.Bitmap();
  B->SetPixelFormat(pf32bit);
  B->SetSize(300, 200);
  B->Canvas()->Brush()->SetColor(clWhite);
  B->Canvas()->FillRect(Rect(0, 0, 300, 200));
  // DX and DY are the distances to the nearest vertical and horizontal edges; (10, 20) gives 30
  // and is black, and (0, 40) gives 40 and is white.
  auto Black = [](int X, int Y) {
    const int DX = std::min(X, 299 - X), DY = std::min(Y, 199 - Y);
    return DX + DY < 40;
  };
  for (int Y = 0; Y < 200; ++Y)
    for (int X = 0; X < 300; ++X)
      if (Black(X, Y)) B->Canvas()->SetPixel(X, Y, clBlack);

  for (TlxMaskMode Mode : {mmExclude, mmInclude}) {
    SCOPED_TRACE(Mode);
    // Uses a fresh form and component for each mode, so the previous mode's shape cannot carry
    // over.
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 80, 120, 90);
    FA = new TlxAnimationForm(Form.get());
    FA->SetMask(&Mask);
    // Setting the mask sizes the form to the mask's 300 by 200, over the 120 by 90 it was given.
    EXPECT_EQ(Form->Width(), 300);
    EXPECT_EQ(Form->Height(), 200);
    FA->SetMaskMode(Mode);
    FA->SetShowAnimation(Ani.get());
    FA->InitFormHandle();
    Form->Show();
    Application->ProcessMessages();
    HRGN Shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Form->Handle(), Shape), ERROR_REGION);
    int Wrong = 0;
    for (int Y = 0; Y < 200; ++Y)
      for (int X = 0; X < 300; ++X)
        if ((PtInRegion(Shape, X, Y) != 0) != (Black(X, Y) == (Mode == mmInclude))) ++Wrong;
    DeleteObject(Shape);
    EXPECT_EQ(Wrong, 0);
    // Hit-testing agrees: screen point (102, 82) lies in a black corner and (250, 180) in the
    // white middle.
    const bool CornerIn = WindowFromPoint({100 + 2, 80 + 2}) == Form->Handle();
    const bool MiddleIn = WindowFromPoint({100 + 150, 80 + 100}) == Form->Handle();
    EXPECT_EQ(CornerIn, Mode == mmInclude);
    EXPECT_EQ(MiddleIn, Mode == mmExclude);
  }
}

TEST_F(FormAnimation, ExecOnceAnimatesTheFirstShowingOnlyUntilHookedAgain) {
  FA->SetShowAnimation(Ani.get());
  FA->SetShowAnimationExecOnce(true);
  FA->InitFormHandle();
  const int X = 250, Y = 180;
  Form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(Played, 1);
  Form->Hide();
  Application->ProcessMessages();
  Form->Show();
  EXPECT_EQ(ScreenRgb(X, Y), kRed);  // at once
  Application->ProcessMessages();
  EXPECT_EQ(Played, 1);
  Form->Hide();
  Application->ProcessMessages();
  // Calling InitFormHandle again re-arms the one-shot show animation, so the next Show plays it.
  FA->InitFormHandle();
  Form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(Played, 2);
}

TEST_F(FormAnimation, TheComponentFreedBeforeItsFormLeavesTheWindowWorking) {
  const HWND H = Form->Handle();
  const WNDPROC Original = GetWindowProc(H);
  FA->SetShowAnimation(Ani.get());
  FA->SetHideAnimation(Ani.get());
  FA->InitFormHandle();
  // InitFormHandle replaces the window procedure with FA's hook.
  ASSERT_NE(GetWindowProc(H), Original);
  delete FA;  // on top: the hook comes off
  EXPECT_EQ(GetWindowProc(H), Original);
  Form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(ScreenRgb(250, 180), kRed);
  Form->Hide();
  EXPECT_EQ(Played, 0);

  // Under another procedure: the hook stays as a pass-through and goes with the window.
  FA = new TlxAnimationForm(Form.get());
  FA->SetShowAnimation(Ani.get());
  FA->InitFormHandle();
  const WNDPROC Hook = GetWindowProc(H);
  int Seen = 0;
  // Installs another procedure above the hook that forwards every message to it, so the hook is no
  // longer on top when FA is freed.
  const WNDPROC Other = MakeObjectInstance([&Seen, Hook, H](TMessage& M) {
    ++Seen;
    M.Result = CallWindowProc(Hook, H, M.Msg, M.WParam, M.LParam);
  });
  SetWindowLongPtr(H, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Other));
  delete FA;
  EXPECT_EQ(GetWindowProc(H), Other);
  Form->Show();
  Application->ProcessMessages();
  // Messages still pass through Other into the hook left behind, which no longer animates.
  EXPECT_GT(Seen, 0);
  EXPECT_EQ(Played, 0);
  EXPECT_EQ(ScreenRgb(250, 180), kRed);
  // The window is destroyed before Other is freed, because it calls Other until then.
  Form.reset();
  FreeObjectInstance(Other);
}

TEST_F(FormAnimation, TheComponentMayBeFreedFromItsOwnWindowProcedure) {
  FA->SetShowAnimation(Ani.get());
  FA->InitFormHandle();
  TWndMethod Old = Form->WindowProc;
  // Deletes FA after the done notice has gone through the original procedure, while FA's hook is
  // still on the call stack, and clears FA so the test sees it gone.
  Form->WindowProc = [this, Old](TMessage& M) {
    Old(M);
    if (M.Msg == FormShowDoneMessage) {
      delete FA;  // the hook is still running below this call
      FA = nullptr;
    }
  };
  Form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(FA, nullptr);
  EXPECT_EQ(Played, 1);
  Form->Hide();
  Form->Show();
  Application->ProcessMessages();
  // With FA gone, the later showing is not animated.
  EXPECT_EQ(Played, 1);
  EXPECT_EQ(ScreenRgb(250, 180), kRed);
}

TEST_F(FormAnimation, FormDataSetsThePropertiesAndHooksTheForm) {
  // Drops the fixture's form, because this test builds its own from form text.
  Form.reset();
  std::unique_ptr<TComponent> Root(ReadComponentText(R"(
object F: TForm
  Left = 10
  Top = 10
  Width = 200
  Height = 100
  BorderStyle = bsNone
  object Show1: TlxAnimation
    Effect = '[ FADE ] - Fade'
  end
  object Look: TlxAnimationForm
    ShowAnimation = Show1
    HideAnimation = Show1
    ShowAnimationExecOnce = True
    MaskColor = clWhite
    MaskMode = mmInclude
  end
end
)"));
  auto* F = dynamic_cast<TForm*>(Root.get());
  ASSERT_NE(F, nullptr);
  auto* L = dynamic_cast<TlxAnimationForm*>(F->FindComponent("Look"));
  ASSERT_NE(L, nullptr);
  // Reading resolves ShowAnimation and HideAnimation by component name, and both point to the same
  // Show1.
  EXPECT_EQ(L->ShowAnimation(), F->FindComponent("Show1"));
  EXPECT_EQ(L->HideAnimation(), L->ShowAnimation());
  EXPECT_TRUE(L->ShowAnimationExecOnce());
  // HideAnimationExecOnce is not in the text, so it keeps its default, false.
  EXPECT_FALSE(L->HideAnimationExecOnce());
  EXPECT_EQ(L->MaskColor(), clWhite);
  EXPECT_EQ(L->MaskMode(), mmInclude);
  // Loading alone hooks the form, without a call to InitFormHandle.
  EXPECT_TRUE(L->Hooked());
  // Freeing the referenced animation clears both references held by the component.
  delete F->FindComponent("Show1");
  EXPECT_EQ(L->ShowAnimation(), nullptr);
  EXPECT_EQ(L->HideAnimation(), nullptr);
}

}  // namespace
}  // namespace lx
