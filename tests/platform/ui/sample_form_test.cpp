// The sample form with one of each standard widget, read from its form data and driven by
// synthetic input the way a user works it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "capture/lx_grab.h"
#include "demos/controlsample/sample_form.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/screen.h"
#include "platform/ui/stdctrls.h"

namespace lx {
namespace {

// Each test starts the headless backend on a 640x420 screen and reads a fresh form from the sample
// form data; TearDown frees it and puts back the screen size and clock mode.
class SampleForm : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    headless::Start(640, 420);
    // Puts the pointer on the screen's last pixel, (639, 419), before any window is shown.
    headless::MouseMove(639, 419);
    Root.reset(ReadComponentText(sample::kSampleFormData));
    // The form data's root must be a TForm; the fatal assert ends SetUp so no test runs with a
    // null Form.
    Form = dynamic_cast<TForm*>(Root.get());
    ASSERT_NE(Form, nullptr);
  }
  void TearDown() override {
    // The form is freed first, so the drain of pending messages runs with its windows already
    // gone.
    Root.reset();
    Application->ProcessMessages();
    // Puts the screen back to 1280x800 after headless::Start set 640x420.
    SetScreenSize(1280, 800);
    UseVirtualClock(WasVirtual);
  }
  template <class T>
  T* Find(const char* Name) {
    // A missing name or a component of another type gives null and a non-fatal failure naming it.
    auto* C = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(C, nullptr) << Name;
    return C;
  }
  void ClickOn(TControl* C, TPoint At) {
    // Headless input takes screen coordinates, so the point in the control's client area is
    // converted first.
    const TPoint P = C->ClientToScreen(At);
    headless::Click(P.X, P.Y);
    Application->ProcessMessages();
  }
  void Type(const std::string& Text) {
    // The cast to unsigned char keeps bytes above 0x7F from turning into negative character codes.
    for (char Ch : Text) headless::Char(static_cast<unsigned char>(Ch));
    Application->ProcessMessages();
  }
  void Press(UINT Key) {
    headless::KeyDown(Key);
    Application->ProcessMessages();
    headless::KeyUp(Key);
    Application->ProcessMessages();
  }

  std::unique_ptr<TComponent> Root;
  TForm* Form = nullptr;
  bool WasVirtual = false;
};

TEST_F(SampleForm, AUserWorksEveryWidget) {
  Form->Show();
  Application->ProcessMessages();

  // Typing into the edit replaces its selected text.
  auto* Edit = Find<TEdit>("Edit1");
  int EditChanges = 0;
  Edit->OnChange = [&](TObject*) { ++EditChanges; };
  ClickOn(Edit, {5, 5});
  Press(VK_END);
  Type(" now");
  EXPECT_EQ(Edit->Text(), "Type here now");
  // One OnChange per typed character of " now": four; the End key itself changes nothing.
  EXPECT_EQ(EditChanges, 4);

  // Checking the box.
  auto* Check = Find<TCheckBox>("CheckBox1");
  ClickOn(Check, {5, 8});
  EXPECT_TRUE(Check->Checked());

  // Choosing a combo item from its drop-down list.
  auto* Combo = Find<TComboBox>("ComboBox1");
  int ComboChanges = 0;
  Combo->OnChange = [&](TObject*) { ++ComboChanges; };
  // Clicks 8 pixels in from the combo's right edge to open its drop-down list.
  ClickOn(Combo, {Combo->Width() - 8, 10});
  ASSERT_TRUE(Combo->DroppedDown());
  TCustomListBox* Drop = Combo->DropList();
  ASSERT_NE(Drop, nullptr);
  // The third item; the click lands 5 by 3 pixels inside it.
  const TRect Item = Drop->ItemRect(2);
  ClickOn(Drop, {Item.Left + 5, Item.Top + 3});
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Text(), "Push");
  EXPECT_EQ(ComboChanges, 1);

  // Scrolling the memo with the wheel.
  auto* Memo = Find<TMemo>("Memo1");
  const TPoint M = Memo->ClientToScreen({20, 20});
  headless::MouseMove(M.X, M.Y);
  ClickOn(Memo, {20, 20});
  headless::Wheel(M.X, M.Y, -120);
  Application->ProcessMessages();
  EXPECT_GT(Memo->TopLine(), 0);

  // Switching tabs, which OnChanging may refuse.
  auto* Pages = Find<TPageControl>("PageControl1");
  bool Allow = false;
  int Changes = 0;
  // The first click is refused, so the page stays at 0 and OnChange does not fire; only the second
  // switch counts.
  Pages->OnChanging = [&](TObject*, bool& AllowChange) { AllowChange = Allow; };
  Pages->OnChange = [&](TObject*) { ++Changes; };
  const TRect Tab = Pages->TabRect(1);
  ClickOn(Pages, {Tab.Left + 5, Tab.Top + 5});
  EXPECT_EQ(Pages->ActivePageIndex(), 0);
  Allow = true;
  ClickOn(Pages, {Tab.Left + 5, Tab.Top + 5});
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Find<TListBox>("ListBox1")->Showing());
  EXPECT_FALSE(Edit->Showing());
}

TEST_F(SampleForm, ButtonsCloseTheModalForm) {
  const struct {
    const char* Name;
    TModalResult Want;
  } Cases[] = {{"Button1", mrOk}, {"Button2", mrCancel}};
  for (const auto& C : Cases) {
    auto* Button = Find<TButton>(C.Name);
    // The click is queued when the modal form activates and is handled inside ShowModal's loop,
    // which then returns the button's modal result.
    Form->OnActivate = [&](TObject*) {
      const TPoint P = Button->ClientToScreen({10, 10});
      headless::Click(P.X, P.Y);
    };
    EXPECT_EQ(Form->ShowModal(), C.Want) << C.Name;
  }
  // Return presses the default button, Escape the cancel button.
  Form->OnActivate = [&](TObject*) {
    headless::KeyDown(VK_ESCAPE);
    headless::KeyUp(VK_ESCAPE);
  };
  EXPECT_EQ(Form->ShowModal(), mrCancel);
}

TEST_F(SampleForm, CapturedPicturesEqualTheScreen) {
  Form->Show();
  Application->ProcessMessages();
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  for (const char* Name : {"PageControl1", "GroupBox1", "Edit1", "Memo1", "GroupBox2", "CheckBox1",
                           "ComboBox1", "ScrollBar1", "Panel1", "Button1", "Button2"}) {
    auto* C = Find<TWinControl>(Name);
    RECT W;
    GetWindowRect(C->Handle(), &W);
    auto Picture = GrabControlImage(C, {0, 0, W.Width(), W.Height()});
    int Differ = 0;
    for (int Y = 0; Y < W.Height(); ++Y)
      for (int X = 0; X < W.Width(); ++X)
        Differ += (Picture->GetPixel(X, Y) & 0xFFFFFF) !=
                  (Shot.GetPixel(W.Left + X, W.Top + Y) & 0xFFFFFF);
    EXPECT_EQ(Differ, 0) << Name;
  }
}

}  // namespace
}  // namespace lx
