// What a back end sees of the window manager: the top-level windows, read-only, and the entry
// points through which it delivers input and tells of screen changes. A window stays an opaque
// handle (TWindow*, the HWND); its state is read through TopLevelView.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/gdi_internal.h"
#include "platform/ui/window.h"

namespace lx {

class TWindow;

// A read-only view of one window's state as a back end needs it; valid until the window
// manager next runs (take a new one each time).
struct TTopLevelView {
  TWindow* Owner;  // top-level windows only (a handle, as HWND)
  // WS_ styles of the window.
  DWORD Style;
  // WS_EX_ styles of the window.
  DWORD ExStyle;
  TRect Rect;  // screen coordinates (top-level windows)
  // The window's text (its title).
  const std::string& Text;
  // Whether the window has a window region (Region).
  bool HasRegion;
  const TRegionData& Region;  // window coordinates
  // The backing surface (window size) of a top-level window.
  const std::vector<TPixel>& Pixels;
  // Width of the backing surface in pixels.
  int SurfaceWidth;
  // Height of the backing surface in pixels.
  int SurfaceHeight;
  // Layered windows: constant alpha, flags and key, and the per-pixel picture
  // (premultiplied, window size) that replaces the surface while HasLayerPixels.
  BYTE LayerAlpha;
  // LWA_ or ULW_ flags of a layered window.
  DWORD LayerFlags;
  // Key colour of a layered window (with the colour-key flag).
  COLORREF LayerKey;
  // Whether LayerPixels replaces the surface.
  bool HasLayerPixels;
  // The per-pixel picture of a layered window while HasLayerPixels.
  const std::vector<TPixel>& LayerPixels;
};

// Takes the view of a top-level window's state; W must be a live window.
TTopLevelView TopLevelView(const TWindow* W);

// The top-level windows, topmost first.
const std::vector<TWindow*>& TopLevelWindows();
// A live window (not destroyed), or null.
TWindow* CheckWindow(HWND Wnd);
// The top-level window that holds W (W itself when it is one); null for null.
TWindow* TopLevelOf(TWindow* W);
// The desktop (the root of the top-level windows).
TWindow* DesktopWindow();
// Where W's top-left corner lies on its top-level window's surface.
TPoint OriginInTop(TWindow* W);

// The composed screen is stale (a window changed, moved, appeared or went).
void ScreenChanged();
// Input as a back end delivers it, in screen coordinates, routed as real input is: mouse
// messages are posted to the window under the pointer (or the capture window), keys to the
// focus window. Button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void InputMouseMove(TPoint Screen);
// Presses or releases a mouse button at a screen point (down and up messages, double clicks).
void InputMouseButton(TPoint Screen, UINT Button, bool Down);
// Turns the wheel at a screen point by Delta (120 per notch, positive away from the user).
void InputMouseWheel(TPoint Screen, int Delta);
// Presses or releases a key (VK_ code); the focus window gets WM_KEYDOWN or WM_KEYUP.
void InputKey(UINT VirtKey, bool Down);
// Types a character code; the focus window gets WM_CHAR with it.
void InputChar(unsigned Char);
// Installs the dispatcher and the paint source in the message queue (again each time, as
// the queue's hooks are shared).
void InstallWindowSystem();

}  // namespace lx
