// Control capture: paints a live control with all its windowed descendants into a picture,
// and copies rectangles of the screen. The painting of one control is delegated to a grabber
// class chosen from a registry, so special kinds of control can bring their own.
#pragma once

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"

namespace lx {

// Messages of the capture protocol, by which a control may paint itself for a capture.
constexpr UINT GrabQueryMessage = 0xB1C9;
constexpr LRESULT GrabQueryReply = 0x3233;
constexpr UINT GrabDoneMessage = 0xB1C8;

// A reference to a control class: its name and a test for its instances.
struct TlxGrabberControlClass {
  std::string Name;
  std::function<bool(const TControl*)> IsInstance;
};
template <class C>
TlxGrabberControlClass ControlClassOf(const std::string& Name) {
  return {Name, [](const TControl* Ctl) { return dynamic_cast<const C*>(Ctl) != nullptr; }};
}

class TlxGrabber : public TObject {
 public:
  LX_CLASS(TlxGrabber)
  // Paints AControl into ABitmap with the control's outer top-left corner at (X, Y).
  virtual void GrabToBitmap(TBitmap* ABitmap, int X, int Y, TControl* AControl, const TRect& ARect);
  // Class functions: the control class a grabber is for (none), and a list of class names.
  static std::optional<TlxGrabberControlClass> GetGrabberClassType() { return std::nullopt; }
  static std::string GetGrabberClassName() { return std::string(); }
};

// A grabber class reference, as the registry keeps it.
struct TlxGrabberClass {
  std::string ClassName;  // the grabber's own
  std::optional<TlxGrabberControlClass> ControlClass;
  std::string ControlClassNames;
  std::function<std::unique_ptr<TlxGrabber>()> Create;
};
template <class G>
TlxGrabberClass GrabberClassOf() {
  return {G().ClassName(), G::GetGrabberClassType(), G::GetGrabberClassName(),
          [] { return std::make_unique<G>(); }};
}

void RegisterGrabberClass(const TlxGrabberClass& GrabberClass);
const std::vector<TlxGrabberClass>& GrabberClassList();
// The grabber class for a control: the last registered that matches, else the windowed
// control grabber.
TlxGrabberClass FindGrabberClass(const TControl* Ctl);

// Paints the visible part of Ctl within R (Ctl's own coordinates, outer top-left 0, 0) and
// of its windowed descendants into B with Ctl's outer top-left corner at (X, Y).
void PaintControlToBitmap(TBitmap* B, int X, int Y, TControl* Ctl, TRect R);
// A new bitmap of R's size with the picture of R of the control; the caller owns it.
std::unique_ptr<TBitmap> GrabControlToBitmap(TWinControl* Ctl, const TRect& R);
std::unique_ptr<TlxBitmap> GrabControlImage(TControl* Ctl, const TRect& R);
// Copies of the screen.
std::unique_ptr<TBitmap> GrabScreenToBitmap(const TRect& R);
std::unique_ptr<TlxBitmap> GrabScreenImage(const TRect& R);

}  // namespace lx
