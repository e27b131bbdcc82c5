// A borderless white form on the headless screen at (100, 100), with helpers for synthetic
// input and screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "support/headless_screen.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "raster/lx_bitmap.h"

namespace lx {

class WidgetTest : public testing::Test {
 protected:
  // The headless 640 by 480 session is made before the form, so the form is created on its screen.
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetColor(clWhite);
  }
  // The form is destroyed before the session that hosts it.
  void TearDown() override {
    Form.reset();
    Session.reset();
  }

  template <class T>
  T* Make(int L, int Top, int W, int H, TWinControl* Parent = nullptr) {
    // The form is the control's owner and its default parent; the caller gets only a raw pointer.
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
  // X and Y are client coordinates of C, turned into screen coordinates for the headless click;
  // the loop then runs so the click is handled before returning.
  static void ClickAt(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen({X, Y});
    headless::Click(P.X, P.Y);
    Pump();
  }
  // Sends a full press and release of K, then runs the loop.
  static void Key(UINT K) {
    headless::KeyDown(K);
    headless::KeyUp(K);
    Pump();
  }
  static TColor ScreenAt(int X, int Y) { return testing_support::ScreenColor(X, Y); }
  static TColor ControlPixel(TControl* C, int X, int Y) {
    return testing_support::ControlColor(C, X, Y);
  }

  std::unique_ptr<TForm> Form;
  std::unique_ptr<testing_support::THeadlessSession> Session;
};

}  // namespace lx
