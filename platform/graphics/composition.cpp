#include "platform/graphics/composition.h"

namespace lx {

namespace {
bool gComposition = true;
}

long DwmIsCompositionEnabled(BOOL* Enabled) {
  if (Enabled == nullptr) return static_cast<long>(0x80070057);  // E_INVALIDARG
  *Enabled = gComposition ? 1 : 0;
  return 0;
}

void SetDesktopComposition(bool Enabled) { gComposition = Enabled; }

}  // namespace lx
