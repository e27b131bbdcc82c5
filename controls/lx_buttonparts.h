// What the button-like controls share: where glyph and caption are placed (the button label and
// the PNG button publish the same three settings), and how a control with a mouse button held
// on it notices the cursor crossing its edge.
#pragma once

#include "platform/core/types.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "raster/lx_glowtext.h"

namespace lx {

// Where a control places its glyph and caption (see LayoutGlyphAndText). The setters store and
// report whether anything changed, so that each control repaints in its own way.
class TlxButtonContent {
 public:
  // -1 centres glyph and caption; any other value is the glyph's distance from the edge on its
  // side.
  int Margin() const { return FMargin; }
  // Values below -1 are ignored; true when the value changed.
  bool SetMargin(int Value) {
    if (Value == FMargin || Value < -1) return false;
    FMargin = Value;
    return true;
  }
  // The distance between glyph and caption.
  int Spacing() const { return FSpacing; }
  // True when the value changed.
  bool SetSpacing(int Value) {
    if (Value == FSpacing) return false;
    FSpacing = Value;
    return true;
  }
  // Where the glyph stands relative to the caption.
  TlxButtonLayout Layout() const { return FLayout; }
  // True when the value changed.
  bool SetLayout(TlxButtonLayout Value) {
    if (Value == FLayout) return false;
    FLayout = Value;
    return true;
  }
  // A positive margin follows a change of the control's scale; -1 and 0 keep their meaning.
  void ScaleMargin(int M, int D) {
    if (FMargin > 0) FMargin = MulDiv(FMargin, M, D);
  }
  // The spacing follows a change of the control's scale.
  void ScaleSpacing(int M, int D) { FSpacing = MulDiv(FSpacing, M, D); }

 private:
  int FMargin = -1;
  int FSpacing = 1;
  TlxButtonLayout FLayout = lxblGlyphLeft;
};

// While a mouse button is held on Control (Down), the mouse is captured and the platform reports
// no leaving or entering: a move at (X, Y) in client coordinates that crosses the control's edge
// is reported to Control as CM_MOUSELEAVE or CM_MOUSEENTER, as MouseIn says it is needed.
inline void ReportPressedCrossing(TControl* Control, bool MouseIn, bool Down, int X, int Y) {
  if (!Down) return;
  const bool Inside = X >= 0 && X <= Control->Width() && Y >= 0 && Y <= Control->Height();
  if (!Inside && MouseIn) {
    Control->Perform(CM_MOUSELEAVE, 0, 0);
  } else if (Inside && !MouseIn) {
    Control->Perform(CM_MOUSEENTER, 0, 0);
  }
}

}  // namespace lx
