// Tests on the headless screen: a session that starts it (virtual clock, pointer off every
// window) and puts the previous state back, and the colour the screen shows at a point.
#pragma once

#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/screen.h"
#include "raster/lx_bitmap.h"

namespace lx::testing_support {

class THeadlessSession {
 public:
  explicit THeadlessSession(int Width = 640, int Height = 480) : FWasVirtual(IsVirtualClock()) {
    headless::Start(Width, Height);
    headless::MouseMove(Width - 1, Height - 1);
  }
  ~THeadlessSession() {
    Application->ProcessMessages();
    SetScreenSize(1280, 800);
    UseVirtualClock(FWasVirtual);
  }
  THeadlessSession(const THeadlessSession&) = delete;
  THeadlessSession& operator=(const THeadlessSession&) = delete;

 private:
  bool FWasVirtual;
};

// The screen's pixel at a point as 0x00RRGGBB, and as a platform colour (0x00BBGGRR).
inline TlxColor ScreenRgb(int X, int Y) {
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  return Shot.GetPixel(X, Y) & 0xFFFFFF;
}
inline TColor ScreenColor(int X, int Y) {
  const TlxColor C = ScreenRgb(X, Y);
  return static_cast<TColor>(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF));
}
// A client point of a control as the screen shows it.
inline TColor ControlColor(TControl* C, int X, int Y) {
  const TPoint P = C->ClientToScreen({X, Y});
  return ScreenColor(P.X, P.Y);
}

}  // namespace lx::testing_support
