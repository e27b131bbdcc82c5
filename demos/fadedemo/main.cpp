// The demonstration: a form whose picture changes through a series of transitions, each played
// by the animation component's freeze-change-play cycle (freeze the view, change its picture,
// execute, restore). With a display (X11) it runs live until the form is closed or --seconds
// pass; without one it runs on the headless screen and writes every frame the form showed as a
// PNG file, then prints where they are.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/lx_ani.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/timer.h"
#include "raster/lx_sample_pictures.h"

using namespace lx;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;

const char* const kEffects[] = {
    "[ FADE ] - Fade",          "[ FADE ] - SmoothDiagonal", "[ FADE ] - CircleSmoothOut",
    "[ FADE ] - DiamondFadeIn", "[ FADE ] - Plasma",         "[ SLIDE ] - Interlace",
    "[ MANUAL ] - Push",        "[ MANUAL ] - Blur",
};

// Shows one picture, unscaled.
class TPictureView : public TCustomControl {
 public:
  explicit TPictureView(TComponent* AOwner) : TCustomControl(AOwner) {}
  void SetPicture(TlxBitmap* Value) {
    FPicture = Value;
    Invalidate();
  }

 protected:
  void Paint() override {
    if (FPicture != nullptr) FPicture->Draw(Canvas(), 0, 0);
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_ERASEBKGND) {
      M.Result = 1;  // the picture covers the whole view
      return;
    }
    TCustomControl::WndProc(M);
  }

 private:
  TlxBitmap* FPicture = nullptr;
};

struct TOptions {
  std::string OutDir = "out/fade";
  double Seconds = 0;  // 0: until the form is closed
};

TOptions ParseArguments(int argc, char** argv) {
  TOptions O;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--seconds") == 0 && I + 1 < argc) {
      O.Seconds = std::atof(argv[++I]);
    } else {
      O.OutDir = argv[I];
    }
  }
  return O;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions Options = ParseArguments(argc, argv);
  try {
    const bool Live = StartBackend() == bkX11;
    if (!Live) {
      headless::Start(kWidth + 80, kHeight + 100);
      std::filesystem::create_directories(Options.OutDir);
    }

    TlxBitmap Pictures[2];
    PaintSunset(Pictures[0], kWidth, kHeight);
    PaintSea(Pictures[1], kWidth, kHeight);

    TForm Form;
    Form.SetBorderStyle(bsSingle);
    Form.SetPosition(poScreenCenter);
    Form.SetClientSize(kWidth, kHeight);
    Form.SetCaption("Lumivex");
    auto* View = new TPictureView(&Form);
    View->SetParent(&Form);
    View->SetAlign(alClient);
    View->SetPicture(&Pictures[0]);
    bool Closed = false;
    Form.OnClose = [&](TObject*, TCloseAction&) { Closed = true; };
    Form.Show();
    Application->ProcessMessages();

    // Headless: a picture of the form every 20 ms while a transition plays, the engine's cadence.
    int Frame = 0;
    auto SaveFrame = [&] {
      char Name[32];
      std::snprintf(Name, sizeof Name, "frame%04d.png", Frame++);
      headless::SaveWindowShot(Form.Handle(),
                               (std::filesystem::path(Options.OutDir) / Name).string());
    };
    TTimer Recorder(nullptr);
    Recorder.SetEnabled(false);
    Recorder.SetInterval(20);
    Recorder.SetOnTimer([&](TObject*) { SaveFrame(); });

    TlxAnimation Animation;
    Animation.SetTime(800);
    Animation.OnStart = [&](TObject*) {
      if (!Live) Recorder.SetEnabled(true);
    };
    Animation.OnFinish = [&](TObject*) {
      Recorder.SetEnabled(false);
      if (!Live) SaveFrame();  // the exact new look
    };

    // Live, a steady tick keeps the pauses between transitions waking up on time.
    TTimer Ticker(nullptr);
    Ticker.SetInterval(50);
    Ticker.SetEnabled(Live);
    Ticker.SetOnTimer([](TObject*) {});

    const std::uint64_t Start = GetTickCount64();
    auto TimeIsUp = [&] {
      return Options.Seconds > 0 && GetTickCount64() - Start >= Options.Seconds * 1000;
    };
    if (!Live) SaveFrame();
    int Shown = 0, Played = 0;
    for (int Round = 0; !Closed && !Application->Terminated() && !TimeIsUp(); ++Round) {
      const char* Effect = kEffects[Round % std::size(kEffects)];
      if (!Live && Round == static_cast<int>(std::size(kEffects))) break;
      Form.SetCaption(std::string("Lumivex: ") + Effect);
      Animation.SetEffect(Effect);
      Animation.FreezeControlClient(View, View->ClientRect());
      Shown = 1 - Shown;
      View->SetPicture(&Pictures[Shown]);
      Animation.Execute();
      Animation.Restore();
      ++Played;
      if (Live) {
        // A pause between transitions, with the form responsive.
        const std::uint64_t Until = GetTickCount64() + 700;
        while (!Closed && !Application->Terminated() && GetTickCount64() < Until && !TimeIsUp())
          Application->HandleMessage();
      }
    }
    if (Live) {
      std::printf("fadedemo: played %d transitions\n", Played);
    } else {
      std::printf(
          "fadedemo: played %d transitions on the headless screen and wrote %d frames to %s\n",
          Played, Frame, std::filesystem::absolute(Options.OutDir).string().c_str());
    }
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "fadedemo: %s\n", E.what());
    return 1;
  }
}
