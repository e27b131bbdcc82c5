// The grabber for windowed controls: it knows how each kind of standard control must be asked
// to paint itself (printing, paint messages, frames), and the styled parts that only a custom
// style would draw (never active on this platform, so those return at once).
#pragma once

#include "capture/lx_grab.h"

namespace lx {

// The grabber of windowed controls, the one used when no other grabber matches.
class TlxWControlGrabber : public TlxGrabber {
 public:
  LX_CLASS(TlxWControlGrabber)
  void GrabToBitmap(TBitmap* ABitmap, int X, int Y, TControl* AControl,
                    const TRect& ARect) override;
  // TWinControl: the grabber is for every windowed control.
  static std::optional<TlxGrabberControlClass> GetGrabberClassType();
  // "twincontrol;tcustomcontrol".
  static std::string GetGrabberClassName();
};

// Registers the library's own grabber (part of the library's start-up).
void RegisterStandardGrabbers();

// Styled parts: drawn only while a custom style is active.
void PaintStyledScrollBar(TWinControl* Ctl, HDC DC);
// Draws the styled scroll bars of Ctl; nothing while no custom style is active.
void PaintStyledScrollBars(TWinControl* Ctl, HDC DC);
// Draws a styled list-view header; nothing while no custom style is active.
void PaintStyledListViewHeader(TWinControl* Ctl, HDC DC);
// Draws a styled extended combo box; nothing while no custom style is active.
void PaintStyledComboBoxEx(TWinControl* Ctl, HDC DC);
// Draws a styled combo box; nothing while no custom style is active.
void PaintStyledComboBox(TWinControl* Ctl, HDC DC);

// Whether a control is of a class or derives from it, by the class's published ancestry.
bool IsControlOfClass(const TControl* Ctl, std::string_view ClassName);

}  // namespace lx
