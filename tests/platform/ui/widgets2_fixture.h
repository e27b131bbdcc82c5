// A borderless white form on the headless screen at (100, 100), with helpers for synthetic
// input and screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "raster/lx_bitmap.h"

namespace lx {

class WidgetTest : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    headless::Start(640, 480);
    headless::MouseMove(639, 479);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetColor(clWhite);
  }
  void TearDown() override {
    Form.reset();
    Application->ProcessMessages();
    SetScreenSize(1280, 800);
    UseVirtualClock(WasVirtual);
  }

  template <class T>
  T* Make(int L, int Top, int W, int H, TWinControl* Parent = nullptr) {
    auto* C = new T(Form.get());
    C->SetParent(Parent != nullptr ? Parent : Form.get());
    C->SetBounds(L, Top, W, H);
    return C;
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  static void Pump() { Application->ProcessMessages(); }
  static void ClickAt(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen({X, Y});
    headless::Click(P.X, P.Y);
    Pump();
  }
  static void Key(UINT K) {
    headless::KeyDown(K);
    headless::KeyUp(K);
    Pump();
  }
  static TColor ScreenAt(int X, int Y) {
    TlxBitmap Shot;
    headless::ScreenShot(Shot);
    const TlxColor C = Shot.Bits()[Y * Shot.Width() + X];
    return static_cast<TColor>(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF));
  }
  // A client point of a control as the screen shows it.
  static TColor ControlPixel(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen({X, Y});
    return ScreenAt(P.X, P.Y);
  }

  std::unique_ptr<TForm> Form;
  bool WasVirtual = false;
};

}  // namespace lx
