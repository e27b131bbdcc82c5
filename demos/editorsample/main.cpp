// The editor sample: the animation editor dialog on an animation with the "[ FADE ] - Fade"
// effect. With a display (X11) the dialog runs until closed; without one the preview is started
// and a screenshot of the headless screen is saved halfway through it (to the given file,
// editor.png by default).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "demos/common/usage.h"
#include "animation/lx_anidesignerform.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"

using namespace lx;

// The usage --help prints.
constexpr const char* kUsage =
    "Usage: editorsample [FILE.png]\n"
    "  With a display: runs the animation editor dialog until it is closed.\n"
    "  Without one: starts the preview and saves a screenshot halfway through it to FILE.png\n"
    "  (editor.png by default).\n"
    "  --help  prints this text.\n";

int main(int argc, char** argv) {
  lx::demos::CheckArguments(argc, argv, kUsage);
  const std::string Shot = argc > 1 ? argv[1] : "editor.png";
  try {
    const bool Live = StartBackend() == bkX11;
    if (!Live) headless::Start(440, 400);
    TlxAnimation Animation;
    Animation.SetEffect("[ FADE ] - Fade");
    Animation.SetTime(1000);
    if (Live) {
      Animation.ShowDesigner();
      std::printf("editorsample: closed\n");
      return 0;
    }
    std::unique_ptr<TlxAnimationDesignerForm> Editor(
        TlxAnimationDesignerForm::CreateDesigner(GetApplication()));
    Editor->SetAnimationItem(&Animation);
    Editor->SetCaption("Animation editor");
    Editor->FillAniList();
    Editor->FillControls();
    Editor->Show();
    Application->ProcessMessages();
    bool Saved = false;
    TTimer Halfway(nullptr);
    Halfway.SetEnabled(false);
    Halfway.SetInterval(500);
    Halfway.SetOnTimer([&](TObject*) {
      Halfway.SetEnabled(false);
      Saved = headless::SaveScreenShot(Shot);
    });
    Animation.OnStart = [&](TObject*) { Halfway.SetEnabled(true); };
    const TPoint P = Editor->PreviewButton()->ClientToScreen({30, 12});
    headless::Click(P.X, P.Y);
    Application->ProcessMessages();
    if (!Saved) throw Exception("cannot write " + Shot);
    std::printf("editorsample: wrote %s\n", std::filesystem::absolute(Shot).string().c_str());
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "editorsample: %s\n", E.what());
    return 1;
  }
}
