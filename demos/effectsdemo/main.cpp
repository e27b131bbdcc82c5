// effectsdemo: the showcase of the library. One borderless window with a glowing toolbar of
// five entries and a page viewer whose pages show image transitions, the controls, the labels,
// animated changes of ordinary controls and an About page.
//
// With a display (X11) it is a real window: drag it by its background, hover, click; the close
// button ends it. Without one (or with --tour DIR) a scripted user drives it on the headless
// screen's virtual clock: each toolbar entry in turn, the buttons of the pages, the close
// button. Every frame the screen showed is written as a PNG file (into out/effectsdemo unless a
// folder is given), with one picture of the window per page, and the steps are printed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "capture/lx_freeze.h"
#include "controls/lx_image.h"
#include "controls/lx_pageviewer.h"
#include "controls/lx_panel.h"
#include "controls/lx_pngbutton.h"
#include "controls/lx_pngimagepanel.h"
#include "controls/lx_pngimageview.h"
#include "controls/lx_toolbar.h"
#include "demos/effectsdemo/unit1.h"
#include "engine/lx_effect.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/shell.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

using namespace lx;
using namespace lx::effectsdemo;

namespace {

constexpr const char* kUsage =
    "Usage: effectsdemo [--tour DIR] [--help]\n"
    "  With a display: opens the demo window.\n"
    "  --tour DIR  drives the demo on the headless screen (the default without a display,\n"
    "              into out/effectsdemo) and writes every frame it showed as PNG into DIR.\n"
    "  --help      prints this text.\n";

struct TOptions {
  bool Help = false;
  bool Tour = false;
  std::string OutDir = "out/effectsdemo";
};

TOptions ParseArguments(int argc, char** argv) {
  TOptions O;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--help") == 0 || std::strcmp(argv[I], "-h") == 0) {
      O.Help = true;
    } else if (std::strcmp(argv[I], "--tour") == 0) {
      if (I + 1 >= argc) throw Exception("--tour needs a folder");
      O.Tour = true;
      O.OutDir = argv[++I];
    } else {
      throw Exception(std::string("unknown argument '") + argv[I] + "'\n" + kUsage);
    }
  }
  return O;
}

// Writes the screen as the next frame whenever the display shows a changed picture, and counts
// the frames of the current step.
class TFrameRecorder : public TBackendHooks {
 public:
  explicit TFrameRecorder(std::filesystem::path Dir) : FDir(std::move(Dir)) {}
  void PumpEvents() override {
    TlxBitmap Shot;
    headless::ScreenShot(Shot);
    const TlxColor* P = Shot.Bits();
    const std::size_t N = static_cast<std::size_t>(Shot.Width()) * Shot.Height();
    if (FLast.size() == N && std::equal(P, P + N, FLast.begin())) return;
    FLast.assign(P, P + N);
    char Name[32];
    std::snprintf(Name, sizeof Name, "frame%04d.png", Frames++);
    headless::SaveScreenShot((FDir / Name).string());
    ++StepFrames;
  }
  int Frames = 0;
  int StepFrames = 0;

 private:
  std::filesystem::path FDir;
  std::vector<TlxColor> FLast;
};

// Clicks the middle of a control as a person would: move there, press, release.
void ClickControl(TControl* C) {
  if (C == nullptr) return;
  const TPoint P = C->ClientToScreen({C->Width() / 2, C->Height() / 2});
  headless::MouseMove(P.X, P.Y);
  headless::Click(P.X, P.Y);
}

int RunTour(const TOptions& Options) {
  const std::filesystem::path Dir = Options.OutDir;
  std::filesystem::create_directories(Dir / "frames");
  TFrameRecorder Recorder(Dir / "frames");
  SetBackendHooks(&Recorder);

  Application->Initialize();
  Application->CreateForm(Form1);
  auto* Bar = Form1->Find<TlxToolBarEx>("lxToolBarEx1");
  auto* Viewer = Form1->Find<TlxPageViewer>("lxPageViewer1");

  // The tour: one step per tick of the script's timer, each a thing a person does.
  std::vector<std::pair<std::string, std::function<void()>>> Steps;
  int OverlaysLeft = 0;
  auto PagePicture = [&](int Page) {
    const std::string File = (Dir / ("page" + std::to_string(Page) + ".png")).string();
    headless::SaveWindowShot(Form1->Handle(), File);
  };
  Steps.emplace_back("the main window shows", [] {});
  for (int Entry : {1, 2, 3, 4, 0}) {
    Steps.emplace_back("toolbar entry " + std::to_string(Entry), [&, Entry] {
      const TRect R = Bar->Items()->Items(Entry)->ItemRect;
      const TPoint P = Bar->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
      headless::MouseMove(P.X, P.Y);
      headless::Click(P.X, P.Y);
    });
    Steps.emplace_back("picture of page " + std::to_string(Entry + 1), [&, Entry] {
      std::printf("effectsdemo: toolbar entry %d shows PageIndex %d\n", Entry, Viewer->PageIndex());
      headless::MouseMove(2, 2);  // off the window, so no item is hot in the picture
      PagePicture(Entry + 1);
    });
    if (Entry == 1) {
      Steps.emplace_back("Change TlxPanel BG",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton5")); });
      Steps.emplace_back("Change TlxPanel BG again", [&] {
        auto* Panel = Form1->Find<TlxPanel>("lxPanel2");
        std::printf("effectsdemo: the small panel shows background %d\n", Panel->BGImageIndex());
        ClickControl(Form1->Find<TControl>("lxPngXButton5"));
      });
      for (int I = 0; I < 2; ++I)
        Steps.emplace_back("<<  Change image", [&, I] {
          if (I > 0)
            std::printf("effectsdemo: the image view shows storage image %d\n",
                        Form1->Find<TlxPngImageView>("lxPngImageView1")->ImageIndex());
          ClickControl(Form1->Find<TControl>("lxPngXButton6"));
        });
      Steps.emplace_back("the check label", [&] {
        std::printf("effectsdemo: the image view shows storage image %d\n",
                    Form1->Find<TlxPngImageView>("lxPngImageView1")->ImageIndex());
        ClickControl(Form1->Find<TControl>("lxButtonLabel4"));
      });
      Steps.emplace_back("the check label again", [&] {
        std::printf(
            "effectsdemo: reflection %s\n",
            Form1->Find<TlxPngImageView>("lxPngImageView1")->ReflectionEffect() ? "on" : "off");
        ClickControl(Form1->Find<TControl>("lxButtonLabel4"));
      });
    } else if (Entry == 3) {
      Steps.emplace_back("<< Execute animation",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton8")); });
      for (int I = 0; I < 2; ++I)
        Steps.emplace_back("Change frame >>", [&, I] {
          if (I > 0)
            std::printf("effectsdemo: Frame31 %s, Frame41 %s\n",
                        Form1->Find<TControl>("Frame31")->Visible() ? "shown" : "hidden",
                        Form1->Find<TControl>("Frame41")->Visible() ? "shown" : "hidden");
          ClickControl(Form1->Find<TControl>("lxPngXButton10"));
        });
      Steps.emplace_back("the panel's check box", [&] {
        std::printf("effectsdemo: Frame31 %s, Frame41 %s\n",
                    Form1->Find<TControl>("Frame31")->Visible() ? "shown" : "hidden",
                    Form1->Find<TControl>("Frame41")->Visible() ? "shown" : "hidden");
        ClickControl(Form1->Find<TControl>("CheckBox1"));
      });
      Steps.emplace_back("the frame's check box", [&] {
        auto* F3 = Form1->Find<TComponent>("Frame31");
        ClickControl(dynamic_cast<TControl*>(F3->FindComponent("CheckBox1")));
      });
    } else if (Entry == 4) {
      Steps.emplace_back("hovering the About panel", [&] {
        auto* Panel = Form1->Find<TControl>("lxPngImagePanel1");
        const TPoint P = Panel->ClientToScreen({20, 20});
        headless::MouseMove(P.X, P.Y);
      });
      Steps.emplace_back("the web link", [&] {
        std::printf("effectsdemo: the About panel shows storage image %d while hovered\n",
                    Form1->Find<TlxPngImagePanel>("lxPngImagePanel1")->ImageIndex());
        ClickControl(Form1->Find<TControl>("lxButtonLabel1"));
      });
      Steps.emplace_back("the mail link",
                         [&] { ClickControl(Form1->Find<TControl>("lxButtonLabel2")); });
      Steps.emplace_back("leaving the About panel", [&] {
        headless::MouseMove(2, 2);
        for (const TShellRequest& R : ShellRequests())
          std::printf("effectsdemo: asked the shell to %s %s\n", R.Operation.c_str(),
                      R.File.c_str());
      });
    } else if (Entry == 2) {
      Steps.emplace_back("Change text",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton7")); });
    } else if (Entry == 0) {
      for (int I = 0; I < 3; ++I)
        Steps.emplace_back("Execute animation...", [&, I] {
          if (I > 0)
            std::printf("effectsdemo: the image shows list entry %d\n",
                        Form1->Find<TlxImage>("lxImage1")->ImageIndex());
          ClickControl(Form1->Find<TControl>("lxPngXButton2"));
        });
      Steps.emplace_back("the image after three clicks", [&] {
        std::printf("effectsdemo: the image shows list entry %d\n",
                    Form1->Find<TlxImage>("lxImage1")->ImageIndex());
      });
    }
  }
  Steps.emplace_back("the close button",
                     [&] { ClickControl(Form1->Find<TControl>("lxPngXButton1")); });

  std::size_t Step = 0;
  TTimer Script(nullptr);
  Script.SetInterval(800);
  Script.SetOnTimer([&](TObject*) {
    if (!FreezeList().empty()) ++OverlaysLeft;
    if (Step > 0)
      std::printf("effectsdemo: step %zu (%s) showed %d frames\n", Step,
                  Steps[Step - 1].first.c_str(), Recorder.StepFrames);
    if (Step >= Steps.size()) {
      // The close button did not end it: stop rather than wait for ever.
      std::printf("effectsdemo: the close button did not close the window\n");
      Application->Terminate();
      return;
    }
    Recorder.StepFrames = 0;
    Steps[Step++].second();
  });
  Script.SetEnabled(true);
  Application->Run();
  Script.SetEnabled(false);
  SetBackendHooks(nullptr);

  if (Step > 0 && Step <= Steps.size())
    std::printf("effectsdemo: step %zu (%s) showed %d frames\n", Step,
                Steps[Step - 1].first.c_str(), Recorder.StepFrames);
  std::printf("effectsdemo: %s\n", OverlaysLeft == 0 && FreezeList().empty()
                                       ? "no overlay left after any step"
                                       : "an overlay was left");
  std::printf("effectsdemo: %s\n",
              AnyMultiAnimationActive() ? "a slot is still active" : "no slot active at the end");
  std::printf("effectsdemo: wrote %d frames to %s and the pages to %s\n", Recorder.Frames,
              std::filesystem::absolute(Dir / "frames").string().c_str(),
              std::filesystem::absolute(Dir).string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const TOptions Options = ParseArguments(argc, argv);
    if (Options.Help) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const bool Live = !Options.Tour && StartBackend() == bkX11;
    if (!Live) headless::Start(800, 600);
    RegisterForm1();
    RegisterForm1Resource();
    if (!Live) return RunTour(Options);

    // On a real desktop the About page's links open the browser and the mail program.
    SetShellLaunchEnabled(true);
    // The start-up block.
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
  } catch (const std::exception& E) {
    SetBackendHooks(nullptr);
    std::fprintf(stderr, "effectsdemo: %s\n", E.what());
    return 1;
  }
}
