// Desktop composition: whether the screen composes windows with their alpha. The back end
// says so when it starts (the headless screen always composes; on X11 a compositing manager
// must run).
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace lx {

// S_OK with *Enabled set; E_INVALIDARG for a null pointer.
long DwmIsCompositionEnabled(BOOL* Enabled);
// Switches what DwmIsCompositionEnabled reports (tests run with and without composition).
void SetDesktopComposition(bool Enabled);

// How a layered top-level window lies over what is beneath it.
struct TLayerBlend {
  // The row is the per-pixel picture of UpdateLayeredWindow (premultiplied alpha).
  bool PerPixel = false;
  // Pixels of the colour Key (0x00RRGGBB bits) are not shown.
  bool Keyed = false;
  std::uint32_t Key = 0;
  // The constant alpha (255 for a window that is not layered).
  std::uint32_t Alpha = 255;
};

// One row of a top-level window composed over the row beneath it, as the screen shows it:
// Count pixels of From over Under into Out (Out may be Under); every result is opaque. The
// screen's composition and a back end showing a layered window by itself both use it.
void ComposeLayerRow(const std::uint32_t* From, const std::uint32_t* Under, std::uint32_t* Out,
                     int Count, const TLayerBlend& Blend);

}  // namespace lx
