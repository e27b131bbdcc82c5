// The layered splash form on the headless screen: a form read from form data takes the
// picture's size and place, shows straight colours composed over the desktop, fades in and out
// in 15 steps paced by the platform's clock, and gives its window procedure back.
#include "controls/lx_splashform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "imagelists/lx_pngimagelist.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/resources.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "tests/support/headless_screen.h"

namespace lx {

void RegisterControlClasses();

namespace {

using testing_support::ScreenRgb;

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kPicW = 40, kPicH = 30;

// The test picture: opaque red, one mid-grey pixel of alpha 128 at (10, 10), one red pixel of
// alpha 128 at (11, 10), a transparent corner (0, 0).
std::string PictureHex() {
  TlxPngImage Png;
  Png.CreateBlank(COLOR_RGBALPHA, 8, kPicW, kPicH);
  for (int Y = 0; Y < kPicH; ++Y)
    for (int X = 0; X < kPicW; ++X) {
      Png.SetPixels(X, Y, RGB(255, 0, 0));
      Png.AlphaScanline(Y)[X] = 255;
    }
  Png.SetPixels(10, 10, RGB(128, 128, 128));
  Png.AlphaScanline(10)[10] = 128;
  Png.AlphaScanline(10)[11] = 128;
  Png.AlphaScanline(0)[0] = 0;
  TMemoryStream S;
  Png.SaveToStream(&S);
  std::string Hex;
  char Two[3];
  for (std::int64_t I = 0; I < S.Size(); ++I) {
    std::snprintf(Two, sizeof Two, "%02X", S.Memory()[I]);
    Hex += Two;
  }
  return Hex;
}

// The splash form's data: designed at 412 x 182, centred, visible.
std::string SplashFormData(bool ShowAnim, bool HideAnim, int Index, bool Visible = true) {
  std::string T =
      "object SplashTestForm: TSplashTestForm\n"
      "  Left = 0\n  Top = 0\n  BorderStyle = bsNone\n  Caption = 'Form1'\n"
      "  ClientHeight = 182\n  ClientWidth = 412\n  Position = poScreenCenter\n";
  if (Visible) T += "  Visible = True\n";
  T += "  object lxPngImageStorage1: TlxPngImageStorage\n    PngImages = <\n      item\n"
       "        Name = 'PngImage0'\n        PngImage.Data = {" +
       PictureHex() +
       "}\n      end>\n  end\n"
       "  object lxLayeredSplashForm1: TlxLayeredSplashForm\n";
  if (ShowAnim) T += "    OnShowAnimation = True\n";
  if (HideAnim) T += "    OnHideAnimation = True\n";
  T += "    PngImageStorage = lxPngImageStorage1\n    PngImageIndex = " + std::to_string(Index) +
       "\n  end\nend\n";
  return T;
}

class TSplashTestForm : public TForm {
 public:
  LX_CLASS(TSplashTestForm)
  explicit TSplashTestForm(TComponent* AOwner = nullptr) : TForm(AOwner) { InitForm(); }
  bool ShownAtCreate = true;
  int WidthAtCreate = 0;

 protected:
  void DoCreate() override {
    ShownAtCreate = HandleAllocated() && IsWindowVisible(Handle());
    WidthAtCreate = Width();
    TForm::DoCreate();
  }
};

// Remembers the screen's colour at a point every time the display is asked to show what was
// painted and it changed: the frames a viewer would see.
class TRecorder : public TBackendHooks {
 public:
  TRecorder(int X, int Y) : FX(X), FY(Y) {}
  void PumpEvents() override {
    const TlxColor C = ScreenRgb(FX, FY);
    if (C != FLast) Frames.push_back(C);
    FLast = C;
  }
  // Starts a new recording from what the screen shows now.
  void Reset() {
    Frames.clear();
    FLast = ScreenRgb(FX, FY);
  }
  std::vector<TlxColor> Frames;

 private:
  int FX, FY;
  TlxColor FLast = 0xFFFFFFFFu;
};

std::uint32_t Mul(std::uint32_t X, std::uint32_t A) { return (X * A + 127) / 255; }

class LayeredSplash : public ::testing::Test {
 protected:
  void SetUp() override { Published<TSplashTestForm>("TSplashTestForm").Parent("TForm"); }
  void TearDown() override { SetBackendHooks(nullptr); }

  std::unique_ptr<TSplashTestForm> MakeForm(bool ShowAnim, bool HideAnim, int Index = 0,
                                            bool Visible = true) {
    const std::string Text = SplashFormData(ShowAnim, HideAnim, Index, Visible);
    RegisterResource(RT_RCDATA, "TSplashTestForm", Text.data(), Text.size());
    return std::make_unique<TSplashTestForm>();
  }
  static TlxLayeredSplashForm* SplashOf(TForm* F) {
    return dynamic_cast<TlxLayeredSplashForm*>(F->FindComponent("lxLayeredSplashForm1"));
  }
  // Runs the 1 ms show timer and what it starts.
  static void RunTimers() {
    AdvanceVirtualClockMs(2);
    Application->ProcessMessages();
  }

  testing_support::THeadlessSession Session{kScreenW, kScreenH};
  const int Left = (kScreenW - kPicW) / 2, Top = (kScreenH - kPicH) / 2;
};

TEST_F(LayeredSplash, FormTakesThePicturesSizeCentredAndShowsAfterOnCreate) {
  auto Form = MakeForm(false, false);
  EXPECT_EQ(Form->Width(), kPicW);
  EXPECT_EQ(Form->Height(), kPicH);
  EXPECT_EQ(Form->Left(), Left);
  EXPECT_EQ(Form->Top(), Top);
  EXPECT_FALSE(Form->ShownAtCreate);
  EXPECT_EQ(Form->WidthAtCreate, kPicW);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(Form->BorderStyle(), bsNone);
  EXPECT_TRUE(GetWindowLongPtr(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

// Colours go to the window straight (not multiplied by alpha) after each channel was lowered to
// its alpha; the screen composes them as premultiplied: grey 128 of alpha 128 over desktop D
// shows 128 + D * 127 / 255, red of alpha 128 becomes (128, 0, 0) first.
TEST_F(LayeredSplash, StraightColoursComposeOverTheDesktop) {
  const TlxColor Grey = ScreenRgb(Left + 10, Top + 10), RedUnder = ScreenRgb(Left + 11, Top + 10);
  const TlxColor Corner = ScreenRgb(Left, Top);
  auto Form = MakeForm(false, false);
  auto Over = [](TlxColor D, TlxColor S) {
    TlxColor R = 0;
    for (int Shift = 0; Shift < 24; Shift += 8)
      R |= (((S >> Shift) & 0xFF) + Mul((D >> Shift) & 0xFF, 127)) << Shift;
    return R;
  };
  EXPECT_EQ(ScreenRgb(Left + 10, Top + 10), Over(Grey, 0x808080));
  EXPECT_EQ(ScreenRgb(Left + 11, Top + 10), Over(RedUnder, 0x800000));
  EXPECT_EQ(ScreenRgb(Left, Top), Corner);
  EXPECT_EQ(ScreenRgb(Left + 20, Top + 20), 0xFF0000u);
  EXPECT_EQ(SplashOf(Form.get())->LayerImage()->GetPixel(11, 10), 0x80800000u);
}

// 15 steps of 17 each way, each frame the red picture at alpha 17k over the desktop D, one
// more than 5 ms after the other on the platform's clock.
TEST_F(LayeredSplash, FadesInAndOutInFifteenPacedSteps) {
  const int X = Left + 20, Y = Top + 20;
  const TlxColor D = ScreenRgb(X, Y);
  auto Expected = [D](int A) {
    TlxColor R = 0;
    const TlxColor S = 0xFF0000;
    for (int Shift = 0; Shift < 24; Shift += 8)
      R |= std::min<TlxColor>(255, Mul((S >> Shift) & 0xFF, A) + Mul((D >> Shift) & 0xFF, 255 - A))
           << Shift;
    return R;
  };
  TRecorder Recorder(X, Y);
  SetBackendHooks(&Recorder);
  auto Form = MakeForm(true, true);
  EXPECT_EQ(ScreenRgb(X, Y), D);  // shown at alpha 0, the fade waits for the timer
  Recorder.Reset();
  const DWORD Before = GetTickCount();
  RunTimers();
  const DWORD FadeIn = GetTickCount() - Before;
  ASSERT_EQ(Recorder.Frames.size(), 15u);
  for (int K = 1; K <= 15; ++K) EXPECT_EQ(Recorder.Frames[K - 1], Expected(17 * K)) << K;
  EXPECT_GE(FadeIn, 14u * 6u);
  EXPECT_LE(FadeIn, 14u * 6u + 3u);

  Recorder.Reset();
  Form->Close();  // not the main form: hides it
  ASSERT_EQ(Recorder.Frames.size(), 15u);
  for (int K = 1; K <= 15; ++K) EXPECT_EQ(Recorder.Frames[K - 1], Expected(255 - 17 * K)) << K;
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
  EXPECT_EQ(ScreenRgb(X, Y), D);
}

TEST_F(LayeredSplash, WithoutAnimationsShowsAndHidesAtOnce) {
  const int X = Left + 20, Y = Top + 20;
  const TlxColor D = ScreenRgb(X, Y);
  TRecorder Recorder(X, Y);
  SetBackendHooks(&Recorder);
  auto Form = MakeForm(false, false);
  RunTimers();
  EXPECT_EQ(ScreenRgb(X, Y), 0xFF0000u);
  Recorder.Reset();
  Form->Hide();
  Application->ProcessMessages();
  EXPECT_EQ(ScreenRgb(X, Y), D);
  EXPECT_LE(Recorder.Frames.size(), 1u);
}

// Only the show's timer 1 starts the fade-in; hiding before it fires stops it; a show without
// animation after a faded hide is fully opaque.
TEST_F(LayeredSplash, TimerAndOpacityAcrossShowsAndHides) {
  const int X = Left + 20, Y = Top + 20;
  const TlxColor D = ScreenRgb(X, Y);
  auto Form = MakeForm(true, true);
  TlxLayeredSplashForm* Splash = SplashOf(Form.get());
  SendMessage(Form->Handle(), WM_TIMER, 7, 0);  // another timer of the form
  EXPECT_EQ(ScreenRgb(X, Y), D);
  Form->Hide();  // before timer 1 fired: no fade-in afterwards, no flash on the way out
  EXPECT_EQ(ScreenRgb(X, Y), D);
  RunTimers();
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));

  Form->Show();
  RunTimers();
  EXPECT_EQ(ScreenRgb(X, Y), 0xFF0000u);
  Form->Hide();  // faded out to alpha 0
  Splash->SetOnShowAnimation(false);
  Form->Show();
  EXPECT_EQ(ScreenRgb(X, Y), 0xFF0000u);
}

TEST_F(LayeredSplash, HidingAFormNeverShownPlaysNoFade) {
  TRecorder Recorder(Left + 20, Top + 20);
  SetBackendHooks(&Recorder);
  auto Form = MakeForm(true, true, 0, false);
  EXPECT_FALSE(IsWindowVisible(Form->Handle()));
  Recorder.Reset();
  const DWORD Before = GetTickCount();
  Form->Hide();
  ShowWindow(Form->Handle(), SW_HIDE);
  EXPECT_EQ(GetTickCount(), Before);
  EXPECT_LE(Recorder.Frames.size(), 1u);
}

// Without a picture the layered window never gets content and stays invisible.
TEST_F(LayeredSplash, NoPictureLeavesTheWindowInvisible) {
  const TlxColor D = ScreenRgb(kScreenW / 2, kScreenH / 2);
  auto Form = MakeForm(false, false, 5);
  EXPECT_EQ(Form->ClientWidth(), 412);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  RunTimers();
  EXPECT_EQ(ScreenRgb(kScreenW / 2, kScreenH / 2), D);
}

TEST_F(LayeredSplash, OwnerMustBeAForm) {
  TlxPngImageStorage NotAForm;
  EXPECT_THROW(TlxLayeredSplashForm Bad(&NotAForm), EInvalidCast);
  EXPECT_EQ(NotAForm.ComponentCount(), 0);
  TlxLayeredSplashForm Alone(nullptr);
  EXPECT_EQ(Alone.HostForm(), nullptr);
  Alone.UpdateSplashImage();
  Alone.SetSplashAlpha(10);
}

TEST_F(LayeredSplash, DestroyingGivesTheFormItsProcedureBackOnlyWhileItLives) {
  auto Form = MakeForm(true, true);
  TlxLayeredSplashForm* Splash = SplashOf(Form.get());
  auto* Storage = dynamic_cast<TlxPngImageStorage*>(Form->FindComponent("lxPngImageStorage1"));
  ASSERT_TRUE(Splash && Storage);
  EXPECT_EQ(Splash->PngImageStorage(), Storage);
  delete Storage;
  EXPECT_EQ(Splash->PngImageStorage(), nullptr);
  delete Splash;  // the form lives on with its own procedure
  bool Shown = false;
  Form->OnShow = [&](TObject*) { Shown = true; };
  Form->Hide();
  Form->Show();
  RunTimers();
  EXPECT_TRUE(Shown);
  Form.reset();  // and a form that goes takes a live splash with it
  auto Second = MakeForm(true, true);
  RunTimers();
  Second.reset();
}

TEST_F(LayeredSplash, PublishedPropertiesRoundTrip) {
  auto Form = MakeForm(true, false);
  const std::string Text = WriteComponentText(Form.get());
  EXPECT_NE(Text.find("OnShowAnimation = True"), std::string::npos);
  EXPECT_EQ(Text.find("OnHideAnimation"), std::string::npos);
  EXPECT_NE(Text.find("PngImageStorage = lxPngImageStorage1"), std::string::npos);
  EXPECT_NE(Text.find("PngImageIndex = 0"), std::string::npos);
}

}  // namespace
}  // namespace lx
