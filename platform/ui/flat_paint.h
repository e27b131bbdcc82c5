// Small drawing routines shared by the list, combo, page and dialog controls: the flat look of
// the platform's own widgets.
#pragma once

#include "platform/graphics/graphics.h"

namespace lx::flat {

// The grey of field and tab outlines.
constexpr TColor BorderColor = 0xA0A0A0;
// A button face while pressed (a shade darker than clBtnFace).
constexpr TColor PressedFace = 0xD4D4D4;
// The face of tabs that are not selected.
constexpr TColor IdleTabFace = 0xE6E6E6;

// A 1-pixel dotted rectangle just inside R (every other pixel), the keyboard focus mark.
void DrawFocusDots(TCanvas* Canvas, const TRect& R, TColor Color);
// A small filled triangle pointing down, centred in R.
void DrawDownArrow(TCanvas* Canvas, const TRect& R, TColor Color);
// A 1-pixel outline of R.
void Outline(TCanvas* Canvas, const TRect& R, TColor Color);
// One line of text vertically centred in R, clipped to it, starting at R.Left.
void LineText(TCanvas* Canvas, const TRect& R, const std::string& Text, TColor Color,
              UINT Align = DT_LEFT);

}  // namespace lx::flat
