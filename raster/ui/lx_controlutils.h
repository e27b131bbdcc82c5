// Control geometry and parent-background painting (the shared helpers of the library that need
// the platform's controls; the rest is in raster/lx_utils.h).
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/ui/controls.h"

namespace lx {

// The widths of a windowed control's left and top frame; (0, 0) for other controls.
TPoint ClientOffset(TControl* Ctl);
// The client area in the coordinates of the control's outer rectangle.
TRect ClientRectInBounds(TControl* Ctl);
// The bounds in the parent's client coordinates.
TRect ControlBoundsRect(TControl* Ctl);
// The client rectangle cut by the client areas of the ancestors below the form.
TRect VisibleClientRect(TControl* Ctl);

// Paints into Canvas what the parent and the graphic controls beneath Ctl show in Ctl's
// rectangle, with Ctl's top-left corner at the canvas origin.
void PaintParentBackground(TControl* Ctl, TCanvas* Canvas);

}  // namespace lx
