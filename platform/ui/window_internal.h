// Inside the window manager: the window record and what the painting, input and screen parts
// share. Only for platform/ui; back ends use toplevel_view.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/gdi_internal.h"
#include "platform/ui/toplevel_view.h"
#include "platform/ui/window.h"

namespace lx {

class TWindowTarget;

class TWindow {
 public:
  TWindow* Parent = nullptr;       // WS_CHILD windows only
  TWindow* Owner = nullptr;        // top-level windows only
  std::vector<TWindow*> Children;  // topmost first
  DWORD Style = 0;
  DWORD ExStyle = 0;
  WNDPROC Proc = nullptr;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  std::string ClassName;
  std::string Text;
  TRect Rect;    // parent's client coordinates (children) or screen coordinates
  TRect Client;  // window coordinates
  bool HasRegion = false;
  TRegionData Region;  // window coordinates
  bool Dead = false;
  bool Redraw = true;

  // Painting: the invalid area in client coordinates and what BeginPaint has to do.
  TRegionData Update;
  bool EraseNeeded = false;
  bool InternalPaint = false;
  bool FrameDirty = false;

  // Top-level windows: the backing surface (window size) and the DC target over it.
  std::vector<TPixel> Pixels;
  int SurfaceWidth = 0;
  int SurfaceHeight = 0;
  std::shared_ptr<TWindowTarget> Target;

  // Layered windows: the constant alpha, and the per-pixel picture of UpdateLayeredWindow
  // (premultiplied, window size) which replaces the surface while it is set.
  BYTE LayerAlpha = 255;
  DWORD LayerFlags = 0;
  COLORREF LayerKey = 0;
  bool HasLayerPixels = false;
  std::vector<TPixel> LayerPixels;

  bool IsChildWindow() const { return (Style & WS_CHILD) != 0 && Parent != nullptr; }
};

// The surface of a top-level window as device contexts see it.
class TWindowTarget : public TDcTarget {
 public:
  explicit TWindowTarget(TWindow* W) : Wnd(W) {}
  TPixelView Surface() override;
  void Changed(const TRect& Rect) override;
  TWindow* Wnd;  // null once the window is gone
};

// (CheckWindow, DesktopWindow, TopLevelOf, OriginInTop: see toplevel_view.h.)
// Where W's top-left corner lies on the screen.
TPoint ScreenOrigin(TWindow* W);
// W and every parent up to its top-level window have WS_VISIBLE.
bool VisibleChain(TWindow* W);
// The window's outline (rectangle and region) in its parent's client coordinates.
TRegionData WindowShape(TWindow* W);

// RedrawWindow over a region in W's client coordinates (null: all of it).
BOOL RedrawArea(HWND Wnd, const TRegionData* Area, UINT Flags);

// Drops what the input side remembers of a window that is going.
void ForgetWindowInput(TWindow* W);
// Whether windows of the class were registered to get double clicks.
bool ClassHasDoubleClicks(const std::string& ClassName);

}  // namespace lx
