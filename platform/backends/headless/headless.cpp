/*
 * Drives the headless back end. Start puts the platform on the virtual clock with a screen of the
 * given size. The input functions turn synthetic mouse and key actions into the platform's input
 * calls. The shot functions copy the composed screen, or one window's part of its top-level
 * surface, into a bitmap, which can then be saved as PNG. Save turns any exception from the PNG
 * writer into false.
 */
#include "platform/backends/headless/headless.h"

#include <exception>

#include "platform/ui/clock.h"
#include "platform/ui/screen.h"
#include "platform/ui/toplevel_view.h"
#include "raster/lx_apng.h"

namespace lx::headless {

namespace {

// Any button other than right or middle maps to the left button key.
UINT ButtonKey(TButton B) {
  switch (B) {
    case mbRight: return VK_RBUTTON;
    case mbMiddle: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

bool Save(const TlxBitmap& B, const std::string& FileName) {
  try {
    SavePngFile(B, FileName, true);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void Start(int Width, int Height) {
  UseVirtualClock(true);
  SetScreenSize(Width, Height);
  InstallWindowSystem();
}

void MouseMove(int X, int Y) { InputMouseMove({X, Y}); }
void MouseDown(int X, int Y, TButton Button) { InputMouseButton({X, Y}, ButtonKey(Button), true); }
void MouseUp(int X, int Y, TButton Button) { InputMouseButton({X, Y}, ButtonKey(Button), false); }

void Click(int X, int Y, TButton Button) {
  MouseDown(X, Y, Button);
  MouseUp(X, Y, Button);
}

void Wheel(int X, int Y, int Delta) { InputMouseWheel({X, Y}, Delta); }
void KeyDown(UINT VirtKey) { InputKey(VirtKey, true); }
void KeyUp(UINT VirtKey) { InputKey(VirtKey, false); }
void Char(unsigned Ch) { InputChar(Ch); }

void ScreenShot(TlxBitmap& Out) {
  const TSize S = ScreenSize();
  const std::vector<std::uint32_t>& P = ComposedScreen();
  Out.SetSize(S.cx, S.cy);
  for (int Y = 0; Y < S.cy; ++Y) {
    TlxColor* Row = Out.GetScanLine(Y);
    // ComposedScreen holds one row after another, with S.cx pixels to a row.
    for (int X = 0; X < S.cx; ++X) Row[X] = P[static_cast<std::size_t>(Y) * S.cx + X];
  }
}

bool WindowShot(HWND Wnd, TlxBitmap& Out) {
  TWindow* W = CheckWindow(Wnd);
  TWindow* T = TopLevelOf(W);
  if (W == nullptr || T == nullptr || T == DesktopWindow()) return false;
  const TTopLevelView Top = TopLevelView(T);
  if (Top.Pixels.empty()) return false;
  // O is the window's offset inside its top-level surface. Pixels that fall outside that surface
  // come out opaque black: a window whose origin lies at X = -5 gets 5 black columns on its left.
  const TPoint O = OriginInTop(W);
  const TRect R = TopLevelView(W).Rect;
  Out.SetSize(R.Width(), R.Height());
  for (int Y = 0; Y < Out.Height(); ++Y) {
    TlxColor* Row = Out.GetScanLine(Y);
    for (int X = 0; X < Out.Width(); ++X) {
      const int SX = O.X + X, SY = O.Y + Y;
      const bool Inside = SX >= 0 && SY >= 0 && SX < Top.SurfaceWidth && SY < Top.SurfaceHeight;
      Row[X] =
          Inside ? (Top.Pixels[static_cast<std::size_t>(SY) * Top.SurfaceWidth + SX] | 0xFF000000u)
                 : 0xFF000000u;
    }
  }
  return true;
}

bool SaveScreenShot(const std::string& FileName) {
  TlxBitmap B;
  ScreenShot(B);
  return Save(B, FileName);
}

bool SaveWindowShot(HWND Wnd, const std::string& FileName) {
  TlxBitmap B;
  return WindowShot(Wnd, B) && Save(B, FileName);
}

}  // namespace lx::headless
