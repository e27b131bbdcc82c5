// The control sample: a form with one of each standard widget, read from form data. With a
// display (X11) it runs until the form is closed; without one it saves a screenshot of the
// headless screen (to the given file, controls.png by default) and prints where it is.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "demos/common/usage.h"
#include "demos/controlsample/sample_form.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "startup/lx_startup.h"

using namespace lx;

// The usage --help prints.
constexpr const char* kUsage =
    "Usage: controlsample [FILE.png]\n"
    "  With a display: shows a form with one of each standard widget until it is closed.\n"
    "  Without one: saves a screenshot of the headless screen to FILE.png (controls.png by\n"
    "  default).\n"
    "  --help  prints this text.\n";

int main(int argc, char** argv) {
  lx::demos::CheckArguments(argc, argv, kUsage);
  const std::string Shot = argc > 1 ? argv[1] : "controls.png";
  try {
    const bool Live = StartBackend() == bkX11;
    if (!Live) headless::Start(640, 420);
    Initialize();
    std::unique_ptr<TComponent> Root(ReadComponentText(sample::kSampleFormData));
    auto* Form = dynamic_cast<TForm*>(Root.get());
    if (Form == nullptr) throw Exception("the sample's form data holds no form");
    if (Live) {
      std::printf("controlsample: closed with modal result %d\n", Form->ShowModal());
      return 0;
    }
    Form->Show();
    Application->ProcessMessages();
    if (!headless::SaveScreenShot(Shot)) throw Exception("cannot write " + Shot);
    std::printf("controlsample: wrote %s\n", std::filesystem::absolute(Shot).string().c_str());
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "controlsample: %s\n", E.what());
    return 1;
  }
}
