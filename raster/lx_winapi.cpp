#include "raster/lx_winapi.h"

#include "platform/core/sysinfo.h"
#include "platform/graphics/composition.h"
#include "raster/lx_utils.h"

namespace lx {

namespace {

// The probe results, in the order they are taken. Every service of this platform is linked in,
// so what a probe finds is there; only the version rules can turn one off.
struct TProbes {
  bool NT = false;
  bool Version4 = false;
  bool Layered = false;
  bool Themes = false;
  bool TransparentBlt = false;
  bool Dwm = false;
};

const TProbes& Probes() {
  static const TProbes P = [] {
    TProbes R;
    const TOSVersion& V = OSVersion();
    R.NT = V.NTFamily;
    R.Version4 = V.Major == 4;
    R.Layered = true;
    R.Themes = StyleServicesEnabled();
    if (!R.Version4 && (R.NT || R.Layered || R.Themes)) R.TransparentBlt = true;
    R.Dwm = true;
    return R;
  }();
  return P;
}

}  // namespace

void ProbePlatformServices() { Probes(); }

bool IsNTFamily() { return Probes().NT; }
bool IsVersion4() { return Probes().Version4; }
bool LayeredWindowsAvailable() { return Probes().Layered; }
bool TransparentBltAvailable() { return Probes().TransparentBlt; }
bool DwmAvailable() { return Probes().Dwm; }

bool DwmCompositionEnabled() {
  if (!DwmAvailable()) return false;
  BOOL On = 0;
  return DwmIsCompositionEnabled(&On) == 0 && On != 0;
}

}  // namespace lx
