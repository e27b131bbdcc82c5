// splashdemo: a borderless per-pixel-alpha splash window of a 400 x 400 badge in the middle of
// the screen, fading in when shown and out when closed by a click, Enter or Escape.
//
// With a display (X11) it is a real window (--seconds N closes it after N seconds). Without one
// it plays on the headless screen: a scripted user presses Space (the splash stays), then
// closes it (--close escape, enter or click; Escape by default); every frame the screen showed
// is written as a PNG file (into out/splash unless a folder is given) and what happened is
// printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demos/common/usage.h"
#include "controls/lx_splashform.h"
#include "demos/splashdemo/badge.h"
#include "demos/splashdemo/unit1.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/application.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/controls.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

using namespace lx;
using namespace lx::splashdemo;

namespace {

struct TOptions {
  std::string OutDir = "out/splash";
  std::string Close = "escape";
  double Seconds = 0;
};

TOptions ParseArguments(int argc, char** argv) {
  TOptions O;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--seconds") == 0 && I + 1 < argc) {
      O.Seconds = std::atof(argv[++I]);
    } else if (std::strcmp(argv[I], "--close") == 0 && I + 1 < argc) {
      O.Close = argv[++I];
      if (O.Close != "escape" && O.Close != "enter" && O.Close != "click")
        throw Exception("--close takes escape, enter or click, not '" + O.Close + "'");
    } else {
      O.OutDir = argv[I];
    }
  }
  return O;
}

// The headless screen's viewer: whenever the display is asked to show what was painted and the
// screen changed, it writes the screen as the next frame and counts the change in the current
// phase. The probe point (the badge's centre) tells how opaque the splash is.
class TFrameRecorder : public TBackendHooks {
 public:
  TFrameRecorder(std::string Dir, int ProbeX, int ProbeY)
      : FDir(std::move(Dir)), FProbeX(ProbeX), FProbeY(ProbeY) {}
  void PumpEvents() override {
    TlxBitmap Shot;
    headless::ScreenShot(Shot);
    const TlxColor* P = Shot.Bits();
    const std::size_t N = static_cast<std::size_t>(Shot.Width()) * Shot.Height();
    if (FLast.size() == N && std::equal(P, P + N, FLast.begin())) return;
    FLast.assign(P, P + N);
    Probe = Shot.GetPixel(FProbeX, FProbeY) & 0xFFFFFF;
    if (Frames > 0) Steps.push_back(Probe);
    char Name[32];
    std::snprintf(Name, sizeof Name, "frame%04d.png", Frames++);
    headless::SaveScreenShot((std::filesystem::path(FDir) / Name).string());
  }
  int Frames = 0;
  std::vector<TlxColor> Steps;  // the probe's colour in each frame of the current phase
  TlxColor Probe = 0;

 private:
  std::string FDir;
  int FProbeX, FProbeY;
  std::vector<TlxColor> FLast;
};

// The green byte of the badge's centre in each frame of a phase.
void PrintSteps(const char* Phase, const std::vector<TlxColor>& Steps) {
  std::printf("splashdemo: %s, the centre's green in each frame:", Phase);
  for (TlxColor C : Steps) std::printf(" %u", static_cast<unsigned>((C >> 8) & 0xFF));
  std::printf("\n");
}

const char* CloseName(const std::string& Close) {
  if (Close == "enter") return "Enter";
  if (Close == "click") return "A click";
  return "Escape";
}

}  // namespace

// The usage --help prints.
constexpr const char* kUsage =
    "Usage: splashdemo [--seconds N] [--close escape|enter|click] [DIR]\n"
    "  With a display: the splash fades in; a click, Enter or Escape fades it out (or after N\n"
    "  seconds).\n"
    "  Without one: a scripted user presses Space, then closes it (--close, Escape by default);\n"
    "  every frame is written as PNG into DIR (out/splash by default).\n"
    "  --help  prints this text.\n";

int main(int argc, char** argv) {
  lx::demos::CheckArguments(argc, argv, kUsage, {"--seconds", "--close"});
  try {
    const TOptions Options = ParseArguments(argc, argv);
    const bool Live = StartBackend() == bkX11;
    constexpr int kScreenW = 800, kScreenH = 600;
    if (!Live) {
      headless::Start(kScreenW, kScreenH);
      std::filesystem::create_directories(Options.OutDir);
    }
    RegisterForm1();
    RegisterForm1Resource();

    TFrameRecorder Recorder(Options.OutDir, kScreenW / 2, kScreenH / 2);
    if (!Live) SetBackendHooks(&Recorder);

    // The start-up block.
    Application->Initialize();
    Application->CreateForm(Form1);

    TTimer Script(nullptr);
    int Step = 0, FadeIn = 0;
    bool SpaceKept = false;
    if (Live) {
      std::printf("splashdemo: %d x %d at (%d, %d)\n", Form1->Width(), Form1->Height(),
                  Form1->Left(), Form1->Top());
      std::fflush(stdout);
      Script.SetInterval(Options.Seconds > 0 ? static_cast<UINT>(Options.Seconds * 1000) : 1000);
      Script.SetEnabled(Options.Seconds > 0);
      Script.SetOnTimer([](TObject*) { Form1->Close(); });
    } else {
      // The scripted user, on the headless screen's clock: looks, presses Space, closes.
      Script.SetInterval(300);
      Script.SetOnTimer([&](TObject*) {
        const int CX = Form1->Left() + Form1->Width() / 2, CY = Form1->Top() + Form1->Height() / 2;
        if (Step == 0) {
          FadeIn = static_cast<int>(Recorder.Steps.size());
          PrintSteps("fade-in", Recorder.Steps);
          Recorder.Steps.clear();
          std::printf("splashdemo: the form is %d x %d at (%d, %d) on the %d x %d screen%s\n",
                      Form1->Width(), Form1->Height(), Form1->Left(), Form1->Top(), kScreenW,
                      kScreenH,
                      Form1->Left() == (kScreenW - Form1->Width()) / 2 &&
                              Form1->Top() == (kScreenH - Form1->Height()) / 2
                          ? ", centred"
                          : "");
          std::printf("splashdemo: faded in over %d steps\n", FadeIn);
          headless::KeyDown(VK_SPACE);
          headless::KeyUp(VK_SPACE);
        } else if (Step == 1) {
          SpaceKept = IsWindowVisible(Form1->Handle()) && !Application->Terminated();
          std::printf("splashdemo: Space %s\n", SpaceKept ? "leaves it open" : "closed it");
          Recorder.Steps.clear();
          if (Options.Close == "enter") {
            headless::KeyDown(VK_RETURN);
            headless::KeyUp(VK_RETURN);
          } else if (Options.Close == "click") {
            headless::Click(CX, CY);
          } else {
            headless::KeyDown(VK_ESCAPE);
            headless::KeyUp(VK_ESCAPE);
          }
        } else {
          // Nothing closed it: give up rather than wait for ever.
          std::printf("splashdemo: %s did not close it\n", CloseName(Options.Close));
          Application->Terminate();
        }
        ++Step;
      });
    }

    Application->Run();
    SetBackendHooks(nullptr);
    if (Live) {
      std::printf("splashdemo: closed\n");
    } else {
      PrintSteps("fade-out", Recorder.Steps);
      std::printf("splashdemo: %s faded it out over %d steps and ended the program\n",
                  CloseName(Options.Close), static_cast<int>(Recorder.Steps.size()));
      std::printf("splashdemo: wrote %d frames to %s\n", Recorder.Frames,
                  std::filesystem::absolute(Options.OutDir).string().c_str());
    }
    return 0;
  } catch (const std::exception& E) {
    SetBackendHooks(nullptr);
    std::fprintf(stderr, "splashdemo: %s\n", E.what());
    return 1;
  }
}
