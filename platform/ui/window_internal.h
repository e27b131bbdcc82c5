// Inside the window manager: the window record and what the painting, input and screen parts
// share. Not for use outside platform/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/gdi_internal.h"
#include "platform/ui/window.h"

namespace lx {

class TWindowTarget;

class TWindow {
 public:
  TWindow* Parent = nullptr;  // WS_CHILD windows only
  TWindow* Owner = nullptr;   // top-level windows only
  std::vector<TWindow*> Children;  // topmost first
  DWORD Style = 0;
  DWORD ExStyle = 0;
  WNDPROC Proc = nullptr;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  std::string ClassName;
  std::string Text;
  TRect Rect;        // parent's client coordinates (children) or screen coordinates
  TRect Client;      // window coordinates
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

// A live window (not destroyed), or null.
TWindow* CheckWindow(HWND Wnd);
// The root: its children are the top-level windows, topmost first.
TWindow* DesktopWindow();
TWindow* TopLevelOf(TWindow* W);
// Where W's top-left corner lies on its top-level window's surface, and on the screen.
TPoint OriginInTop(TWindow* W);
TPoint ScreenOrigin(TWindow* W);
// W and every parent up to its top-level window have WS_VISIBLE.
bool VisibleChain(TWindow* W);
// The window's outline (rectangle and region) in its parent's client coordinates.
TRegionData WindowShape(TWindow* W);

// RedrawWindow over a region in W's client coordinates (null: all of it).
BOOL RedrawArea(HWND Wnd, const TRegionData* Area, UINT Flags);

// The composed screen is stale (a window changed, moved, appeared or went).
void ScreenChanged();
// Drops what the input side remembers of a window that is going.
void ForgetWindowInput(TWindow* W);
// Whether windows of the class were registered to get double clicks.
bool ClassHasDoubleClicks(const std::string& ClassName);
// Input as a back end delivers it, in screen coordinates, routed as real input is: mouse
// messages are posted to the window under the pointer (or the capture window), keys to the
// focus window. Button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void InputMouseMove(TPoint Screen);
void InputMouseButton(TPoint Screen, UINT Button, bool Down);
void InputMouseWheel(TPoint Screen, int Delta);
void InputKey(UINT VirtKey, bool Down);
void InputChar(unsigned Char);

// Installs the dispatcher and the paint source in the message queue (again each time, as
// the queue's hooks are shared).
void InstallWindowSystem();

}  // namespace lx
