// A borderless form on the headless screen at (100, 100), of the size and colour the fixture
// gives, with helpers for synthetic input and screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "raster/lx_bitmap.h"
#include "support/headless_screen.h"

namespace lx::testing_support {

class TFormFixture : public testing::Test {
 protected:
  explicit TFormFixture(int Width = 400, int Height = 300, TColor Color = clWhite)
      : FWidth(Width), FHeight(Height), FColor(Color) {}

  void SetUp() override {
    Session = std::make_unique<THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, FWidth, FHeight);
    Form->SetColor(FColor);
  }
  void TearDown() override {
    Form.reset();
    Session.reset();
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
  // Lets Ms of virtual time pass, one engine tick (20 ms) at a time.
  static void Run(int Ms) {
    for (; Ms > 0; Ms -= 20) {
      AdvanceVirtualClockMs(20);
      Pump();
    }
  }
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
  static TColor ScreenAt(int X, int Y) { return ScreenColor(X, Y); }
  static TColor ControlPixel(TControl* C, int X, int Y) { return ControlColor(C, X, Y); }

  std::unique_ptr<TForm> Form;
  std::unique_ptr<THeadlessSession> Session;

 private:
  int FWidth;
  int FHeight;
  TColor FColor;
};

}  // namespace lx::testing_support
