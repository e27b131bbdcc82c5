#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "support/form_fixture.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/extctrls.h"
#include "raster/lx_bitmap.h"

namespace lx {
namespace {

std::vector<std::string>* gLog = nullptr;
void Note(const std::string& S) {
  if (gLog != nullptr) gLog->push_back(S);
}

// A windowed control painted in one colour.
class TBox : public TCustomControl {
 public:
  LX_CLASS(TBox)
  explicit TBox(TComponent* AOwner = nullptr) : TCustomControl(AOwner) {}
  TColor Fill = clBlue;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == CM_MOUSEENTER) Note(Name() + " enter");
    if (M.Msg == CM_MOUSELEAVE) Note(Name() + " leave");
    TCustomControl::WndProc(M);
  }
};

// A graphic control that paints past its own bounds (its parent must clip it) and logs the
// mouse as it sees it.
class TSpot : public TGraphicControl {
 public:
  LX_CLASS(TSpot)
  explicit TSpot(TComponent* AOwner = nullptr) : TGraphicControl(AOwner) {}
  TColor Fill = clRed;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect({-50, -50, Width() + 50, Height() + 50});
  }
  void WndProc(TMessage& M) override {
    const std::string At =
        " " + std::to_string(GetXLParam(M.LParam)) + "," + std::to_string(GetYLParam(M.LParam));
    if (M.Msg == CM_MOUSEENTER) Note(Name() + " enter");
    if (M.Msg == CM_MOUSELEAVE) Note(Name() + " leave");
    if (M.Msg == WM_LBUTTONDOWN) Note(Name() + " down" + At);
    if (M.Msg == WM_LBUTTONUP) Note(Name() + " up" + At);
    TGraphicControl::WndProc(M);
  }
};

class Controls : public testing_support::TFormFixture {
 protected:
  Controls() : TFormFixture(300, 200) {}
  void SetUp() override {
    TFormFixture::SetUp();
    gLog = &Log;
  }
  void TearDown() override {
    TFormFixture::TearDown();
    gLog = nullptr;
  }
  std::vector<std::string> Take() {
    Application->ProcessMessages();
    std::vector<std::string> L;
    L.swap(Log);
    return L;
  }

  std::vector<std::string> Log;
};

TEST_F(Controls, PaintOrderClipsGraphicChildrenAndPutsWindowsAbove) {
  auto* Panel = new TBox(Form.get());
  Panel->SetParent(Form.get());
  Panel->SetBounds(10, 10, 200, 150);
  auto* Spot = new TSpot(Form.get());
  Spot->SetParent(Panel);
  Spot->SetBounds(20, 20, 60, 40);
  auto* Over = new TBox(Form.get());
  Over->Fill = clLime;
  Over->SetParent(Panel);
  Over->SetBounds(50, 30, 40, 20);
  Form->Show();
  Application->ProcessMessages();

  // Screen = form (100, 100) + panel (10, 10) + child position.
  const struct {
    int X, Y;
    TColor Want;
  } Cases[] = {
      {100 + 5, 100 + 5, clWhite},   // form, outside the panel
      {110 + 5, 110 + 5, clBlue},    // panel, beside the spot (the spot's overdraw clipped)
      {110 + 20, 110 + 20, clRed},   // the spot's corner
      {110 + 79, 110 + 59, clRed},   // its last pixel
      {110 + 80, 110 + 55, clBlue},  // just right of it: clipped
      {110 + 55, 110 + 35, clLime},  // the windowed child above the graphic one
  };
  for (const auto& C : Cases)
    EXPECT_EQ(testing_support::ScreenColor(C.X, C.Y), C.Want) << C.X << "," << C.Y;

  // Printing the panel into a memory bitmap at an offset gives the same pixels.
  TBitmap Mem;
  Mem.SetPixelFormat(pf32bit);
  Mem.SetSize(220, 170);
  Panel->PaintTo(Mem.Canvas()->Handle(), 10, 10);
  for (const auto& C : Cases) {
    if (C.Want == clWhite) continue;
    EXPECT_EQ(Mem.Canvas()->Pixel(C.X - 110 + 10, C.Y - 110 + 10), C.Want) << C.X << "," << C.Y;
  }
}

TEST_F(Controls, GraphicChildrenGetTheMouseWithEnterLeaveAndCapture) {
  auto* Panel = new TBox(Form.get());
  Panel->SetName("Panel");
  Panel->SetParent(Form.get());
  Panel->SetBounds(0, 0, 300, 200);
  auto* Spot = new TSpot(Form.get());
  Spot->SetName("Spot");
  Spot->SetParent(Panel);
  Spot->SetBounds(20, 20, 60, 40);
  int Clicks = 0;
  Spot->OnClick = [&](TObject*) { ++Clicks; };
  Form->Show();
  Take();

  headless::MouseMove(250, 250);  // panel (150, 150), outside the spot
  EXPECT_EQ(Take(), (std::vector<std::string>{"Panel enter"}));
  headless::MouseMove(130, 130);  // the spot at (10, 10)
  headless::MouseDown(130, 130);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Spot enter", "Spot down 10,10"}));
  // Held down, the spot keeps the mouse even outside the form; a release outside is no click.
  headless::MouseMove(500, 400);
  headless::MouseUp(500, 400);
  const auto L = Take();
  ASSERT_FALSE(L.empty());
  EXPECT_EQ(L.back(), "Spot up 380,280");
  EXPECT_EQ(Clicks, 0);
  headless::Click(125, 125);
  Take();
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // Two presses in quick succession at one place: a click, then a double click.
  int Doubles = 0;
  Spot->OnDblClick = [&](TObject*) { ++Doubles; };
  headless::Click(130, 130);
  headless::Click(131, 131);
  Take();
  EXPECT_EQ(Doubles, 1);
  headless::Click(130, 130);  // a third press starts again
  Take();
  EXPECT_EQ(Doubles, 1);
}

TEST_F(Controls, AlignAndAnchorsFollowTheParent) {
  Form->Show();
  auto Make = [&](TAlign A, int H) {
    auto* C = new TBox(Form.get());
    C->SetParent(Form.get());
    C->SetBounds(0, 0, 50, H);
    C->SetAlign(A);
    return C;
  };
  TControl* Top = Make(alTop, 30);
  TControl* Bottom = Make(alBottom, 20);
  TControl* Client = Make(alClient, 10);
  auto* Pinned = new TSpot(Form.get());
  Pinned->SetParent(Form.get());
  Pinned->SetBounds(250, 150, 40, 30);  // 10 from the right, 20 from the bottom
  Pinned->SetAnchors(akRight | akBottom);

  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 300, 30));
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 180, 300, 200));
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 30, 300, 180));
  Form->SetBounds(100, 100, 400, 260);
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 240, 400, 260));
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 30, 400, 240));
  EXPECT_EQ(Pinned->BoundsRect(), Rect(350, 210, 390, 240));
  // Hiding an aligned control gives its room to the client control.
  Top->SetVisible(false);
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 0, 400, 240));
}

TEST_F(Controls, TabOrderKeyPreviewAndFocus) {
  std::vector<TBox*> Boxes;
  for (int I = 0; I < 3; ++I) {
    auto* B = new TBox(Form.get());
    B->SetName("B" + std::to_string(I));
    B->SetParent(Form.get());
    B->SetBounds(10 + 60 * I, 10, 50, 50);
    B->SetTabStop(I != 1);
    Boxes.push_back(B);
  }
  Boxes[2]->SetTabOrder(0);  // B2, B0, B1
  std::string Keys;
  Form->SetKeyPreview(true);
  Form->OnKeyPress = [&](TObject*, char& K) {
    Keys += K;
    if (K == 'x') K = 0;  // the form eats it
  };
  Boxes[0]->OnKeyPress = [&](TObject*, char& K) { Keys += std::string("(") + K + ")"; };
  Form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(Form->ActiveControl(), Boxes[2]);  // first in tab order with a tab stop
  headless::KeyDown(VK_TAB);
  headless::KeyUp(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(Boxes[0]->Focused());
  headless::Char('a');
  headless::Char('x');
  Application->ProcessMessages();
  EXPECT_EQ(Keys, "a(a)x");
  headless::KeyDown(VK_TAB);  // B1 has no tab stop: back to B2
  Application->ProcessMessages();
  EXPECT_TRUE(Boxes[2]->Focused());
}

TEST_F(Controls, ShowModalReturnsTheModalResult) {
  Form->Show();
  TForm Dialog;
  Dialog.SetBorderStyle(bsDialog);
  Dialog.SetPosition(poScreenCenter);
  Dialog.SetBounds(0, 0, 200, 100);
  auto* Ok = new TBox(&Dialog);
  Ok->SetParent(&Dialog);
  Ok->SetBounds(10, 10, 50, 30);
  Ok->OnClick = [&](TObject*) { Dialog.SetModalResult(mrOk); };
  bool FormDisabled = false;
  Dialog.OnShow = [&](TObject*) { FormDisabled = !IsWindowEnabled(Form->Handle()); };
  Dialog.OnActivate = [&](TObject*) {
    // Shown now: the click is queued and handled by the modal loop.
    const TPoint P = Ok->ClientToScreen({5, 5});
    headless::Click(P.X, P.Y);
  };
  EXPECT_EQ(Dialog.ShowModal(), mrOk);
  EXPECT_TRUE(FormDisabled);
  EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
  EXPECT_FALSE(Dialog.Visible());
  EXPECT_EQ(Dialog.Left(), (640 - 200) / 2);
  // With nothing left that could end it, the loop gives up with mrCancel.
  Dialog.OnActivate = nullptr;
  EXPECT_EQ(Dialog.ShowModal(), mrCancel);
}

TEST_F(Controls, HintShowsAfterAPauseAndHidesWhenTheMouseLeaves) {
  auto* Spot = new TSpot(Form.get());
  Spot->SetParent(Form.get());
  Spot->SetBounds(20, 20, 60, 40);
  Spot->SetHint("A spot");
  Spot->SetShowHint(true);
  Form->Show();
  Take();
  headless::MouseMove(130, 130);
  Take();
  EXPECT_TRUE(Application->HintWindow() == nullptr ||
              !IsWindowVisible(Application->HintWindow()->Handle()));
  AdvanceVirtualClockMs(Application->HintPause());
  Take();
  ASSERT_NE(Application->HintWindow(), nullptr);
  THintWindow* Hint = Application->HintWindow();
  EXPECT_TRUE(IsWindowVisible(Hint->Handle()));
  EXPECT_EQ(Hint->Caption(), "A spot");
  EXPECT_GE(Hint->Top(), 130);
  headless::MouseMove(250, 150);  // off the spot
  Take();
  EXPECT_FALSE(Hint->HandleAllocated() && IsWindowVisible(Hint->Handle()));
}

TEST_F(Controls, ParentsFreeTheirChildrenAndChildrenLeaveTheirParents) {
  auto* Panel = new TBox(Form.get());
  Panel->SetParent(Form.get());
  auto* A = new TSpot(Form.get());
  A->SetParent(Panel);
  auto* B = new TBox(Form.get());
  B->SetParent(Panel);
  EXPECT_EQ(Panel->ControlCount(), 2);
  EXPECT_EQ(Panel->Controls(0), A);
  EXPECT_EQ(Panel->Controls(1), B);
  delete A;
  EXPECT_EQ(Panel->ControlCount(), 1);
  const int Owned = Form->ComponentCount();
  delete Panel;  // takes B with it
  EXPECT_EQ(Form->ComponentCount(), Owned - 2);
}

TEST_F(Controls, FormDataBuildsTheTreeAndWritesItBack) {
  RegisterClass<TBox>("TBox");
  RegisterClass<TSpot>("TSpot");
  Published<TBox>("TBox").Parent("TCustomControl");
  Published<TSpot>("TSpot").Parent("TGraphicControl");
  const std::string Text =
      "object Form1: TForm\n"
      "  Left = 10\n"
      "  Top = 20\n"
      "  Caption = 'Sample'\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  ClientWidth = 250\n"
      "  ClientHeight = 150\n"
      "  BorderStyle = bsSingle\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object Box1: TBox\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 200\n"
      "    Height = 100\n"
      "    Anchors = [akLeft, akTop, akRight]\n"
      "    Cursor = crHandPoint\n"
      "    TabOrder = 0\n"
      "    object Spot1: TSpot\n"
      "      Left = 4\n"
      "      Top = 4\n"
      "      Width = 20\n"
      "      Height = 10\n"
      "      Hint = 'Here'\n"
      "      ShowHint = True\n"
      "      ParentShowHint = False\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* F = dynamic_cast<TForm*>(Root.get());
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->ClientWidth(), 250);
  EXPECT_EQ(F->ClientHeight(), 150);
  auto* Box = dynamic_cast<TBox*>(F->FindComponent("Box1"));
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->Parent(), F);
  EXPECT_EQ(Box->Cursor(), crHandPoint);
  auto* Spot = dynamic_cast<TSpot*>(F->FindComponent("Spot1"));
  ASSERT_NE(Spot, nullptr);
  EXPECT_EQ(Spot->Parent(), Box);
  EXPECT_EQ(WriteComponentText(F), Text);
  // The anchored box grows with the form once loaded.
  F->SetClientWidth(300);
  EXPECT_EQ(Box->Width(), 250);
}

// Form data with positions and sizes at the ends of int: every value is held within
// +-MaxControlCoordinate, and the form shows and paints. Its window is larger than a surface may
// be (2^28 pixels): it draws the part of itself that its surface holds instead of throwing.
TEST(ControlGeometry, ExtremeFormDataIsClampedAndShows) {
  testing_support::THeadlessSession Session(640, 480);
  const std::string Text =
      "object Form1: TForm\n"
      "  Left = 10\n"
      "  Top = 20\n"
      "  BorderStyle = bsNone\n"
      "  ClientWidth = 2147483647\n"
      "  ClientHeight = 2147483647\n"
      "  Color = clLime\n"
      "  object Button1: TButton\n"
      "    Left = 2147483647\n"
      "    Top = -2147483648\n"
      "    Width = 2147483647\n"
      "    Height = -2147483648\n"
      "  end\n"
      "  object Panel1: TPanel\n"
      "    Left = -2147483648\n"
      "    Top = 2147483647\n"
      "    Width = 2147483647\n"
      "    Height = 2147483647\n"
      "  end\n"
      "  object ScrollBar1: TScrollBar\n"
      "    Left = 30\n"
      "    Top = 40\n"
      "    Width = 200\n"
      "    Height = 17\n"
      "    Min = -2147483648\n"
      "    Max = 2147483647\n"
      "    Position = 2147483647\n"
      "    PageSize = 2147483647\n"
      "  end\n"
      "  object Shape1: TShape\n"
      "    Left = 300\n"
      "    Top = 300\n"
      "    Width = 2147483647\n"
      "    Height = 2147483647\n"
      "    Shape = stEllipse\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* F = dynamic_cast<TForm*>(Root.get());
  ASSERT_NE(F, nullptr);
  auto* B = dynamic_cast<TControl*>(F->FindComponent("Button1"));
  auto* P = dynamic_cast<TControl*>(F->FindComponent("Panel1"));
  auto* S = dynamic_cast<TControl*>(F->FindComponent("Shape1"));
  auto* Bar = dynamic_cast<TScrollBar*>(F->FindComponent("ScrollBar1"));
  ASSERT_TRUE(B && P && S && Bar);
  const int M = MaxControlCoordinate;
  EXPECT_EQ(F->ClientWidth(), M);
  EXPECT_EQ(F->ClientHeight(), M);
  EXPECT_EQ(B->BoundsRect(), (TRect{M, -M, M + M, -M}));
  EXPECT_EQ(P->BoundsRect(), (TRect{-M, M, 0, M + M}));
  EXPECT_EQ(S->Width(), M);
  EXPECT_EQ(Bar->Min(), INT_MIN);
  EXPECT_EQ(Bar->Max(), INT_MAX);
  EXPECT_EQ(Bar->Position(), 1);  // Max - PageSize + 1, the highest a page allows

  EXPECT_NO_THROW(F->Show());
  Application->ProcessMessages();
  EXPECT_EQ(testing_support::ScreenColor(20, 25), clLime);
  EXPECT_EQ(testing_support::ScreenColor(639, 479), clLime);  // the form covers the screen
  // Scrolling from the ends of the range stays inside it.
  Bar->SetPageSize(0);
  Bar->SetPosition(INT_MAX);
  EXPECT_EQ(Bar->Position(), INT_MAX);
  Bar->Perform(WM_KEYDOWN, VK_DOWN, 0);
  Bar->Perform(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(Bar->Position(), INT_MAX);
  Bar->SetPosition(INT_MIN);
  Bar->Perform(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Bar->Position(), INT_MIN);
  Application->ProcessMessages();
}

}  // namespace
}  // namespace lx
