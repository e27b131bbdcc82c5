// effectsdemo: the showcase of the library. One borderless window with a glowing toolbar of
// five entries and a page viewer whose pages show image transitions, the controls, the labels,
// animated changes of ordinary controls and an About page.
//
// With a display (X11) it is a real window: drag it by its background, hover, click; the close
// button ends it. Without one (or with --tour DIR) a scripted user drives it on the headless
// screen's virtual clock: a key closes the splash, the main form shows, each toolbar entry in
// turn, every button of the pages, the editor, a tab of the page control, the check boxes, the
// About panel, a drag of the window, the close button. Every frame the screen showed is written
// as a PNG file (into out/effectsdemo unless a folder is given), the whole tour as one animated
// PNG, with one picture of the window per page and of the splash; the steps are printed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "animation/lx_anidesignerform.h"
#include "capture/lx_freeze.h"
#include "controls/lx_image.h"
#include "controls/lx_pageviewer.h"
#include "controls/lx_panel.h"
#include "controls/lx_pngbutton.h"
#include "controls/lx_pngimagepanel.h"
#include "controls/lx_pngimageview.h"
#include "controls/lx_toolbar.h"
#include "demos/effectsdemo/unit1.h"
#include "demos/effectsdemo/unit2.h"
#include "raster/lx_apng.h"
#include "engine/lx_effect.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/clock.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/screen.h"
#include "platform/ui/shell.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

using namespace lx;
using namespace lx::effectsdemo;

namespace {

constexpr const char* kUsage =
    "Usage: effectsdemo [--tour DIR] [--help]\n"
    "  With a display: opens the demo window (the splash first; any key closes it).\n"
    "  --tour DIR  drives the demo on the headless screen as a person would (the default\n"
    "              without a display, into out/effectsdemo): writes every frame the screen\n"
    "              showed as PNG into DIR/frames, the whole tour as DIR/tour.png (an animated\n"
    "              PNG at half size), one picture per page and of the splash, and prints each\n"
    "              step with the frames it showed.\n"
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

// The animated PNG of the whole tour, kept to a few megabytes: frames at half size (a box filter
// over 2 x 2 pixels) and at most ten a second of virtual time. Frames that come sooner after
// the one shown replace it (the latest look wins, so every transition ends on its final
// picture); each frame is shown until the next one, at most two seconds.
class THalfSizeMovie {
 public:
  THalfSizeMovie(int W, int H) : FWriter(W / 2, H / 2) { FHalf.SetSize(W / 2, H / 2); }
  void Add(const TlxBitmap& Shot, DWORD Now) {
    if (!FPending || Now - FSince >= kStepMs) {
      Flush(Now);
      FSince = Now;
    }
    for (int Y = 0; Y < FHalf.Height(); ++Y)
      for (int X = 0; X < FHalf.Width(); ++X) {
        const TlxColor P[4] = {Shot.GetPixel(2 * X, 2 * Y), Shot.GetPixel(2 * X + 1, 2 * Y),
                               Shot.GetPixel(2 * X, 2 * Y + 1),
                               Shot.GetPixel(2 * X + 1, 2 * Y + 1)};
        TlxColor Out = 0xFF000000u;
        for (int Shift : {0, 8, 16}) {
          unsigned Sum = 2;
          for (TlxColor C : P) Sum += (C >> Shift) & 0xFF;
          Out |= static_cast<TlxColor>(Sum / 4) << Shift;
        }
        FHalf.SetPixel(X, Y, Out);
      }
    FPending = true;
  }
  // Adds the frame waiting for its duration.
  void Flush(DWORD Now) {
    if (!FPending) return;
    const int Delay = static_cast<int>(std::clamp<DWORD>(Now - FSince, kStepMs, 2000));
    FWriter.AddFrame(FHalf, Delay, true);
    FPending = false;
  }
  int Frames() const { return FWriter.FrameCount(); }
  void Save(const std::string& File) const { FWriter.SaveToFile(File); }

 private:
  static constexpr DWORD kStepMs = 100;
  TlxBitmap FHalf;
  TlxApngWriter FWriter;
  bool FPending = false;
  DWORD FSince = 0;
};

// Writes the screen as the next frame whenever the display shows a changed picture, counts the
// frames of the current step, and notes where freeze overlays stood during the step.
class TFrameRecorder : public TBackendHooks {
 public:
  TFrameRecorder(std::filesystem::path Dir, int W, int H) : Movie(W, H), FDir(std::move(Dir)) {}
  void PumpEvents() override {
    for (const auto& Item : FreezeList()) {
      TControl* Overlay = Item->FreezeWindow();
      if (Overlay == nullptr) continue;
      const TPoint P = Overlay->ClientToScreen({0, 0});
      const TRect R{P.X, P.Y, P.X + Overlay->Width(), P.Y + Overlay->Height()};
      OverlayArea =
          OverlayArea.IsEmpty()
              ? R
              : TRect{std::min(OverlayArea.Left, R.Left), std::min(OverlayArea.Top, R.Top),
                      std::max(OverlayArea.Right, R.Right), std::max(OverlayArea.Bottom, R.Bottom)};
    }
    TlxBitmap Shot;
    headless::ScreenShot(Shot);
    const TlxColor* P = Shot.Bits();
    const std::size_t N = static_cast<std::size_t>(Shot.Width()) * Shot.Height();
    if (FLast.size() == N && std::equal(P, P + N, FLast.begin())) return;
    FLast.assign(P, P + N);
    char Name[32];
    std::snprintf(Name, sizeof Name, "frame%04d.png", Frames++);
    headless::SaveScreenShot((FDir / Name).string());
    Movie.Add(Shot, GetTickCount());
    ++StepFrames;
  }
  int Frames = 0;
  int StepFrames = 0;
  TRect OverlayArea;  // the union of the overlays seen in this step (empty: none)
  THalfSizeMovie Movie;

 private:
  std::filesystem::path FDir;
  std::vector<TlxColor> FLast;
};

TPoint Middle(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }

// Clicks the middle of a control as a person would: move there, press, release.
void ClickControl(TControl* C) {
  if (C == nullptr) return;
  const TPoint P = Middle(C);
  headless::MouseMove(P.X, P.Y);
  headless::Click(P.X, P.Y);
}

// A key as a person presses it: down, the character, up.
void PressKey(UINT VirtKey, unsigned Char) {
  headless::KeyDown(VirtKey);
  if (Char != 0) headless::Char(Char);
  headless::KeyUp(VirtKey);
}

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

TRect ScreenRect(TControl* C) {
  const TPoint P = C->ClientToScreen({0, 0});
  return TRect{P.X, P.Y, P.X + C->Width(), P.Y + C->Height()};
}

// The colour the screen shows at a point, as #RRGGBB.
std::string ScreenColour(TPoint P) {
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  char Text[16];
  std::snprintf(Text, sizeof Text, "#%06X", Shot.GetPixel(P.X, P.Y) & 0xFFFFFFu);
  return Text;
}

// The animation editor while it is open (the active window), else null.
TlxAnimationDesignerForm* OpenEditor() {
  return dynamic_cast<TlxAnimationDesignerForm*>(FindControl(GetActiveWindow()));
}

int RunTour(const TOptions& Options) {
  const std::filesystem::path Dir = Options.OutDir;
  std::filesystem::create_directories(Dir / "frames");
  for (const auto& Old : std::filesystem::directory_iterator(Dir / "frames"))
    if (Old.path().extension() == ".png") std::filesystem::remove(Old.path());
  TFrameRecorder Recorder(Dir / "frames", ScreenSize().cx, ScreenSize().cy);
  SetBackendHooks(&Recorder);

  auto Say = [](const std::string& Text) { std::printf("effectsdemo: %s\n", Text.c_str()); };
  auto Bar = [] { return Form1->Find<TlxToolBarEx>("lxToolBarEx1"); };
  auto Viewer = [] { return Form1->Find<TlxPageViewer>("lxPageViewer1"); };
  auto Picture = [&](const std::string& Name, HWND Wnd) {
    headless::SaveWindowShot(Wnd, (Dir / (Name + ".png")).string());
  };
  auto FramesText = [] {
    auto* F3 = Form1->Find<TControl>("Frame31");
    auto* F4 = Form1->Find<TControl>("Frame41");
    return std::string("Frame31 ") + (F3->Visible() ? "shown" : "hidden") + ", Frame41 " +
           (F4->Visible() ? "shown" : "hidden");
  };

  // The one-shot timer of the click while TestAnimation2 plays (kept until the tour ends).
  std::unique_ptr<TTimer> Again;
  // The tour: one step per tick of the script's timer, each a thing a person does.
  std::vector<std::pair<std::string, std::function<void()>>> Steps;
  Steps.emplace_back("the splash appears", [] {});
  Steps.emplace_back("a key closes the splash", [&] {
    TRect R = ScreenRect(SplashForm);
    Say("the splash is shown at " + RectText(R));
    // Inside the mask's shape the picture shows; the corner outside it shows the desktop.
    const TPoint Corner{R.Right - 2, R.Top + 2};
    char Desktop[16];
    std::snprintf(Desktop, sizeof Desktop, "#%06X", DesktopPixel(Corner.X, Corner.Y) & 0xFFFFFFu);
    Say("the splash shows " + ScreenColour({R.Left + 84, R.Top + 84}) + " in its badge, " +
        ScreenColour(Corner) + " at its top right corner, where the desktop is " + Desktop);
    // The splash as the screen shows it, in its shape over the desktop.
    TlxBitmap Shot, Part;
    headless::ScreenShot(Shot);
    Part.SetSize(R.Width(), R.Height());
    for (int Y = 0; Y < R.Height(); ++Y)
      for (int X = 0; X < R.Width(); ++X)
        Part.SetPixel(X, Y, Shot.GetPixel(R.Left + X, R.Top + Y) | 0xFF000000u);
    SavePngFile(Part, (Dir / "splash.png").string(), true);
    PressKey('A', 'a');
  });
  // Started by hand once the splash is gone (see below).
  Steps.emplace_back("the main form plays its show animation", [] {});
  const std::size_t ShowStep = Steps.size();
  Steps.emplace_back("the main window shows", [&] {
    Say(std::string("the splash is ") + (SplashForm == nullptr ? "gone" : "still there") +
        ", the main window is " + (Form1->Visible() ? "shown" : "hidden"));
  });
  for (int Entry : {1, 2, 3, 4, 0}) {
    Steps.emplace_back("toolbar entry " + std::to_string(Entry), [&, Entry] {
      const TRect R = Bar()->Items()->Items(Entry)->ItemRect;
      const TPoint P = Bar()->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
      headless::MouseMove(P.X, P.Y);
      headless::Click(P.X, P.Y);
    });
    Steps.emplace_back("picture of page " + std::to_string(Entry + 1), [&, Entry] {
      Say("toolbar entry " + std::to_string(Entry) + " shows PageIndex " +
          std::to_string(Viewer()->PageIndex()));
      headless::MouseMove(2, 2);  // off the window, so no item is hot in the picture
      Picture("page" + std::to_string(Entry + 1), Form1->Handle());
    });
    if (Entry == 1) {
      Steps.emplace_back("Change TlxPanel BG",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton5")); });
      Steps.emplace_back("Change TlxPanel BG again", [&] {
        Say("the small panel shows background " +
            std::to_string(Form1->Find<TlxPanel>("lxPanel2")->BGImageIndex()));
        ClickControl(Form1->Find<TControl>("lxPngXButton5"));
      });
      for (int I = 0; I < 2; ++I)
        Steps.emplace_back("<<  Change image", [&, I] {
          if (I > 0)
            Say("the image view shows storage image " +
                std::to_string(Form1->Find<TlxPngImageView>("lxPngImageView1")->ImageIndex()));
          ClickControl(Form1->Find<TControl>("lxPngXButton6"));
        });
      Steps.emplace_back("the other buttons of page 2", [&] {
        // The large PNG button and the two button labels: their looks change, nothing else.
        for (const char* Name : {"lxPngXButton4", "lxButtonLabel3", "lxButtonLabel5"}) {
          ClickControl(Form1->Find<TControl>(Name));
          Application->ProcessMessages();
        }
        headless::MouseMove(2, 2);
      });
      Steps.emplace_back("the check label", [&] {
        Say("the image view shows storage image " +
            std::to_string(Form1->Find<TlxPngImageView>("lxPngImageView1")->ImageIndex()));
        ClickControl(Form1->Find<TControl>("lxButtonLabel4"));
      });
      Steps.emplace_back("the check label again", [&] {
        Say(std::string("reflection ") +
            (Form1->Find<TlxPngImageView>("lxPngImageView1")->ReflectionEffect() ? "on" : "off"));
        ClickControl(Form1->Find<TControl>("lxButtonLabel4"));
      });
    } else if (Entry == 3) {
      Steps.emplace_back("a look at page 4", [&] {
        // Panel1's teal, right of its button, says that page 4 is the one shown.
        auto* Panel = Form1->Find<TControl>("Panel1");
        Say("Panel1 shows " + ScreenColour(Panel->ClientToScreen({150, 8})));
      });
      Steps.emplace_back("<< Execute animation, and again while it plays", [&] {
        auto* A = Form1->Find<TlxAnimation>("TestAnimation2");
        auto* Button = Form1->Find<TControl>("lxPngXButton8");
        // The second click comes 150 ms after the first, while TestAnimation2 plays.
        Again = std::make_unique<TTimer>(nullptr);
        Again->SetInterval(150);
        Again->SetOnTimer([&, A, Button](TObject*) {
          Again->SetEnabled(false);
          auto* Panel = Form1->Find<TPanel>("Panel1");
          auto* B4 = Form1->Find<TControl>("Button4");
          const bool Playing = A->State() == asExecuting;
          const TColor Colour = Panel->Color();
          const TPoint At{B4->Left(), B4->Top()};
          const unsigned Random = Form1->FRandom;
          ClickControl(Button);
          Application->ProcessMessages();  // the click is handled now
          Say(std::string("a click on << Execute animation while TestAnimation2 ") +
              (Playing ? "plays" : "does not play") + " " +
              (Panel->Color() == Colour && B4->Left() == At.X && B4->Top() == At.Y &&
                       Form1->FRandom == Random
                   ? "changed nothing"
                   : "changed the panel"));
          // "Animation Editor..." of the same page while it still plays: no editor may open.
          // Should one open (modally, inside the click), a watcher closes it again.
          const bool StillPlaying = A->State() == asExecuting;
          bool Opened = false;
          TTimer Watcher(nullptr);
          Watcher.SetInterval(100);
          Watcher.SetOnTimer([&](TObject*) {
            Watcher.SetEnabled(false);
            if (TlxAnimationDesignerForm* Editor = OpenEditor()) {
              Opened = true;
              Editor->SetModalResult(mrCancel);
            }
          });
          Watcher.SetEnabled(true);
          ClickControl(Form1->Find<TControl>("lxPngXButton9"));
          Application->ProcessMessages();
          Watcher.SetEnabled(false);
          Say(std::string("a click on Animation Editor... while TestAnimation2 ") +
              (StillPlaying ? "plays" : "does not play") + " " +
              (Opened ? "opened the editor" : "opened nothing"));
        });
        Again->SetEnabled(true);
        ClickControl(Button);
      });
      for (int I = 0; I < 2; ++I)
        Steps.emplace_back("Change frame >>", [&, I] {
          if (I > 0) Say(FramesText());
          ClickControl(Form1->Find<TControl>("lxPngXButton10"));
        });
      Steps.emplace_back("the panel's check box", [&] {
        Say(FramesText());
        ClickControl(Form1->Find<TControl>("CheckBox1"));
      });
      Steps.emplace_back("the frame's check box", [&] {
        auto* F3 = Form1->Find<TComponent>("Frame31");
        ClickControl(dynamic_cast<TControl*>(F3->FindComponent("CheckBox1")));
      });
      Steps.emplace_back("Animation Editor... (page 4)",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton9")); });
      Steps.emplace_back("the editor: choose an effect", [&] {
        TlxAnimationDesignerForm* Editor = OpenEditor();
        Say(std::string("the editor is ") + (Editor != nullptr ? "open" : "not open"));
        if (Editor == nullptr) return;
        Picture("editor", Editor->Handle());
        // Open the list, two entries down, Enter.
        ClickControl(Editor->AniCombo());
        PressKey(VK_DOWN, 0);
        PressKey(VK_DOWN, 0);
        PressKey(VK_RETURN, 0);
      });
      Steps.emplace_back("the editor: Execute", [&] {
        TlxAnimationDesignerForm* Editor = OpenEditor();
        if (Editor == nullptr) return;
        Say("the editor shows the effect '" + Editor->AniCombo()->Text() +
            "'; TestAnimation2 has '" + Form1->Find<TlxAnimation>("TestAnimation2")->Effect() +
            "'");
        ClickControl(Editor->PreviewButton());
      });
      Steps.emplace_back("the editor: Close", [&] {
        if (TlxAnimationDesignerForm* Editor = OpenEditor()) ClickControl(Editor->CloseButton());
      });
      Steps.emplace_back("a tab of the page control", [&] {
        Say(std::string("the editor is ") + (OpenEditor() != nullptr ? "still open" : "closed"));
        auto* Pages = Form1->Find<TPageControl>("PageControl1");
        const TRect R = Pages->TabRect(1);
        const TPoint P = Pages->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        headless::MouseMove(P.X, P.Y);
        headless::Click(P.X, P.Y);
      });
      Steps.emplace_back("after the tab change", [&] {
        Say("PageControl1 shows tab " +
            std::to_string(Form1->Find<TPageControl>("PageControl1")->ActivePageIndex()));
      });
    } else if (Entry == 4) {
      Steps.emplace_back("hovering the About panel", [&] {
        auto* Panel = Form1->Find<TControl>("lxPngImagePanel1");
        const TPoint P = Panel->ClientToScreen({20, 20});
        headless::MouseMove(P.X, P.Y);
      });
      Steps.emplace_back("the web link", [&] {
        Say("the About panel shows storage image " +
            std::to_string(Form1->Find<TlxPngImagePanel>("lxPngImagePanel1")->ImageIndex()) +
            " while hovered");
        ClickControl(Form1->Find<TControl>("lxButtonLabel1"));
      });
      Steps.emplace_back("the mail link",
                         [&] { ClickControl(Form1->Find<TControl>("lxButtonLabel2")); });
      Steps.emplace_back("leaving the About panel", [&] {
        headless::MouseMove(2, 2);
        for (const TShellRequest& R : ShellRequests())
          Say("asked the shell to " + R.Operation + " " + R.File);
      });
    } else if (Entry == 2) {
      Steps.emplace_back("Change text",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton7")); });
    } else if (Entry == 0) {
      for (int I = 0; I < 3; ++I)
        Steps.emplace_back("Execute animation...", [&, I] {
          if (I > 0)
            Say("the image shows list entry " +
                std::to_string(Form1->Find<TlxImage>("lxImage1")->ImageIndex()));
          ClickControl(Form1->Find<TControl>("lxPngXButton2"));
        });
      Steps.emplace_back("the image after three clicks", [&] {
        Say("the image shows list entry " +
            std::to_string(Form1->Find<TlxImage>("lxImage1")->ImageIndex()));
      });
      Steps.emplace_back("Animation Editor... (page 1)",
                         [&] { ClickControl(Form1->Find<TControl>("lxPngXButton3")); });
      Steps.emplace_back("the editor of TestAnimation: Close", [&] {
        TlxAnimationDesignerForm* Editor = OpenEditor();
        Say(std::string("the editor of page 1 is ") +
            (Editor != nullptr &&
                     Editor->AnimationItem() == Form1->Find<TlxAnimation>("TestAnimation")
                 ? "open on TestAnimation"
                 : "not open on TestAnimation"));
        if (Editor != nullptr) ClickControl(Editor->CloseButton());
      });
    }
  }
  TPoint WindowBefore;
  Steps.emplace_back("a drag of the window by its background", [&] {
    WindowBefore = {Form1->Left(), Form1->Top()};
    // The background between the title area and the close button.
    TPoint P = Form1->ClientToScreen({400, 18});
    // A hand's events come one after another, each handled before the next arrives.
    headless::MouseMove(P.X, P.Y);
    Application->ProcessMessages();
    headless::MouseDown(P.X, P.Y);
    Application->ProcessMessages();
    for (int I = 1; I <= 6; ++I) {
      headless::MouseMove(P.X - 10 * I, P.Y + 6 * I);
      Application->ProcessMessages();
    }
    headless::MouseUp(P.X - 60, P.Y + 36);
  });
  Steps.emplace_back("the close button", [&] {
    Say("the window moved from " + std::to_string(WindowBefore.X) + "," +
        std::to_string(WindowBefore.Y) + " to " + std::to_string(Form1->Left()) + "," +
        std::to_string(Form1->Top()));
    ClickControl(Form1->Find<TControl>("lxPngXButton1"));
  });

  int OverlaysLeft = 0;
  std::size_t Step = 0;
  auto EndStep = [&] {
    if (Step > 0) {
      std::printf("effectsdemo: step %zu (%s) showed %d frames", Step,
                  Steps[Step - 1].first.c_str(), Recorder.StepFrames);
      if (!Recorder.OverlayArea.IsEmpty())
        std::printf(", overlays within %s", RectText(Recorder.OverlayArea).c_str());
      std::printf("\n");
    }
    if (!FreezeList().empty()) ++OverlaysLeft;
    Recorder.StepFrames = 0;
    Recorder.OverlayArea = TRect{};
  };
  TTimer Script(nullptr);
  Script.SetInterval(800);
  Script.SetOnTimer([&](TObject*) {
    if (Step == ShowStep - 1) return;  // the splash's close goes on until the main form shows
    EndStep();
    if (Step >= Steps.size()) {
      // The close button did not end it: stop rather than wait for ever.
      Say("the close button did not close the window");
      Application->Terminate();
      return;
    }
    std::fflush(stdout);
    Steps[Step++].second();
  });

  Application->Initialize();
  Steps[Step++].second();
  Script.SetEnabled(true);
  // The splash shows modally while the main form is created; the script closes it.
  Application->CreateForm(Form1);
  if (Step == ShowStep - 1) {
    EndStep();
    ++Step;
    // A whole interval for the show animation.
    Script.SetEnabled(false);
    Script.SetEnabled(true);
  }
  Application->Run();
  Script.SetEnabled(false);
  SetBackendHooks(nullptr);

  if (Step <= Steps.size()) EndStep();
  Say(OverlaysLeft == 0 && FreezeList().empty() ? "no overlay left after any step"
                                                : "an overlay was left");
  Say(AnyMultiAnimationActive() ? "a slot is still active" : "no slot active at the end");
  Recorder.Movie.Flush(GetTickCount());
  Recorder.Movie.Save((Dir / "tour.png").string());
  Say("wrote " + std::to_string(Recorder.Frames) + " frames to " +
      std::filesystem::absolute(Dir / "frames").string() + ", the tour as an animated PNG of " +
      std::to_string(Recorder.Movie.Frames()) + " frames to " +
      std::filesystem::absolute(Dir / "tour.png").string() + " and the pictures of the pages to " +
      std::filesystem::absolute(Dir).string());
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
    // What a watcher (scripts/x11_test.sh) needs, printed as it happens: where the splash and
    // the main window are, where toolbar entry 2 is, and each page the toolbar selects. The
    // watch timer runs only until the main window shows.
    TTimer Watch(nullptr);
    Watch.SetInterval(100);
    bool SplashSeen = false;
    Watch.SetOnTimer([&](TObject*) {
      if (!SplashSeen && SplashForm != nullptr && SplashForm->Visible()) {
        SplashSeen = true;
        const TPoint P = SplashForm->ClientToScreen({0, 0});
        std::printf("effectsdemo: the splash is shown at %d,%d\n", P.X, P.Y);
        std::fflush(stdout);
      }
      if (Form1 == nullptr || !Form1->Visible() || !Form1->HandleAllocated()) return;
      Watch.SetEnabled(false);
      auto* Bar = Form1->Find<TlxToolBarEx>("lxToolBarEx1");
      const TPoint P = Form1->ClientToScreen({0, 0});
      const TRect R = Bar->Items()->Items(2)->ItemRect;
      const TPoint E = Bar->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
      std::printf("effectsdemo: the main window is shown at %d,%d; toolbar entry 2 at %d %d\n", P.X,
                  P.Y, E.X, E.Y);
      std::fflush(stdout);
    });
    Watch.SetEnabled(true);
    // The start-up block.
    Application->Initialize();
    Application->CreateForm(Form1);
    if (auto* Bar = Form1->Find<TlxToolBarEx>("lxToolBarEx1")) {
      TNotifyEvent Handler = Bar->OnChange;
      Bar->OnChange = [Handler](TObject* Sender) {
        if (Handler) Handler(Sender);
        const int Page = Form1->Find<TlxPageViewer>("lxPageViewer1")->PageIndex();
        std::printf("effectsdemo: page %d shows (PageIndex %d)\n", Page + 1, Page);
        std::fflush(stdout);
      };
    }
    Application->Run();
    Watch.SetEnabled(false);
    std::printf("effectsdemo: closed\n");
    return 0;
  } catch (const std::exception& E) {
    SetBackendHooks(nullptr);
    std::fprintf(stderr, "effectsdemo: %s\n", E.what());
    return 1;
  }
}
