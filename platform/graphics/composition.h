// Desktop composition: whether the screen composes windows with their alpha. The back end
// says so when it starts (the headless screen always composes; on X11 a compositing manager
// must run).
#pragma once

#include "platform/core/types.h"

namespace lx {

// S_OK with *Enabled set; E_INVALIDARG for a null pointer.
long DwmIsCompositionEnabled(BOOL* Enabled);
void SetDesktopComposition(bool Enabled);

}  // namespace lx
