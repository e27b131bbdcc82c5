/*
 * Tests the capture calls. GrabControlImage paints a control and its visible children into a
 * bitmap, GrabScreenImage reads the screen, and PaintControlToBitmap draws a single control into a
 * caller's bitmap. A grabber registry picks a grabber class for each control. TMarked fills with
 * its colour and adds a black 4 x 4 corner mark, so captures can be checked pixel by pixel against
 * the screen. TSelfPainting answers the grab query itself and logs the messages that the capture
 * sends it. The fixture creates a headless 640 x 480 session and a bordered white form at (50,
 * 40); each test adds controls to it and then shows it.
 */
#include "capture/lx_grab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/lx_grabclass.h"
#include "platform/backends/headless/headless.h"
#include "support/headless_screen.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/screen.h"

namespace lx {
namespace {

// A windowed control that erases in its colour and paints a dark square at its corner.
class TMarked : public TCustomControl {
 public:
  LX_CLASS(TMarked)
  explicit TMarked(TComponent* AOwner, TColor AColor) : TCustomControl(AOwner) { SetColor(AColor); }

 protected:
  // The background is filled by erasing in the control's colour, so Paint adds only the 4 x 4
  // black mark that captures are probed for.
  void Paint() override {
    Canvas()->Brush()->SetColor(clBlack);
    Canvas()->FillRect({0, 0, 4, 4});
  }
};

// A control that paints itself for a capture and logs what it is sent.
class TSelfPainting : public TCustomControl {
 public:
  LX_CLASS(TSelfPainting)
  explicit TSelfPainting(TComponent* AOwner) : TCustomControl(AOwner) {}
  // Messages received, in order of arrival; the test clears it before capturing.
  std::vector<std::string> Log;
  // The device context that arrived in WParam of the grab query.
  HDC Seen = nullptr;

 protected:
  // Erase and paint are logged only when WParam carries a device context. The query is answered
  // with GrabQueryReply and kept from the base class. The done message is logged and also kept
  // from the base class. The test below expects this reply to bring erase, paint and done, in that
  // order.
  void WndProc(TMessage& M) override {
    const bool WithDC = M.WParam != 0;
    switch (M.Msg) {
      case GrabQueryMessage:
        M.Result = GrabQueryReply;
        Seen = reinterpret_cast<HDC>(M.WParam);
        return;
      case WM_ERASEBKGND:
        if (WithDC) Log.push_back("erase");
        break;
      case WM_PAINT:
        if (WithDC) Log.push_back("paint");
        break;
      case WM_PRINT: Log.push_back("print"); break;
      case GrabDoneMessage: Log.push_back("done"); return;
      default: break;
    }
    TCustomControl::WndProc(M);
  }
};

class Grab : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsSingle);
    Form->SetBounds(50, 40, 320, 240);
    Form->SetColor(clWhite);
  }
  // Frees the form first, then the session, which reverses the order of creation.
  void TearDown() override {
    Form.reset();
    Session.reset();
  }
  // The form is the owner whatever the parent is, so the form frees every added control.
  TMarked* Add(TWinControl* Parent, TRect R, TColor C) {
    auto* M = new TMarked(Form.get(), C);
    M->SetParent(Parent);
    M->SetBoundsRect(R);
    return M;
  }
  std::unique_ptr<TForm> Form;
  std::unique_ptr<testing_support::THeadlessSession> Session;
};

TEST_F(Grab, FormPictureEqualsTheScreenWithVisibleChildrenOnly) {
  TMarked* Panel = Add(Form.get(), {10, 10, 210, 160}, clBlue);
  Add(Panel, {20, 20, 80, 60}, clLime);
  TMarked* Hidden = Add(Panel, {100, 20, 160, 60}, clRed);
  Hidden->SetVisible(false);
  Form->Show();
  Application->ProcessMessages();

  RECT W;
  GetWindowRect(Form->Handle(), &W);
  // The capture covers the whole window rectangle, border included, because the form has a single
  // border.
  auto Picture = GrabControlImage(Form.get(), {0, 0, W.Width(), W.Height()});
  auto Screen = GrabScreenImage(W);
  ASSERT_EQ(Picture->Width(), W.Width());
  ASSERT_EQ(Screen->Height(), W.Height());
  int Differ = 0;
  // Alpha is masked off on both sides, so only RGB has to match.
  for (int Y = 0; Y < W.Height(); ++Y)
    for (int X = 0; X < W.Width(); ++X)
      Differ += (Picture->GetPixel(X, Y) & 0xFFFFFF) != (Screen->GetPixel(X, Y) & 0xFFFFFF);
  EXPECT_EQ(Differ, 0);
  // Where the hidden button would be, the panel shows.
  const TPoint P = Panel->ClientToScreen({120, 40});
  // Panel point (120, 40) lies inside the hidden child's 100..160 x 20..60 rectangle, yet it reads
  // the panel's blue.
  EXPECT_EQ(Screen->GetPixel(P.X - W.Left, P.Y - W.Top) & 0xFFFFFF, 0x0000FFu);

  // A part of the panel, in its own coordinates.
  auto Part = GrabControlImage(Panel, {15, 15, 45, 45});
  ASSERT_EQ(Part->Width(), 30);
  EXPECT_EQ(Part->GetPixel(0, 0) & 0xFFFFFF, 0x0000FFu);    // panel
  EXPECT_EQ(Part->GetPixel(5, 5) & 0xFFFFFF, 0x000000u);    // the child's corner mark
  EXPECT_EQ(Part->GetPixel(10, 10) & 0xFFFFFF, 0x00FF00u);  // the child
  // A zero-width rectangle gives an empty picture.
  EXPECT_TRUE(GrabControlImage(Panel, {5, 5, 5, 50})->Empty());
}

// A bordered list box with items is captured with its items, as the screen shows it; without
// items it gets its background only.
TEST_F(Grab, ABorderedListBoxIsCapturedWithItsItems) {
  TMarked* Panel = Add(Form.get(), {10, 10, 210, 160}, clBlue);
  auto* List = new TListBox(Form.get());
  List->SetParent(Panel);
  List->SetBounds(10, 10, 120, 100);
  List->Items()->SetText("First item\nSecond item\nThird item");
  List->SetItemIndex(1);
  Form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(List->Perform(LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(List->Perform(LB_GETCURSEL, 0, 0), 1);

  const TPoint O = Panel->ClientToScreen({0, 0});
  const TRect R = Bounds(O.X, O.Y, Panel->Width(), Panel->Height());
  auto Picture = GrabControlImage(Panel, {0, 0, Panel->Width(), Panel->Height()});
  auto Screen = GrabScreenImage(R);
  int Differ = 0;
  for (int Y = 0; Y < R.Height(); ++Y)
    for (int X = 0; X < R.Width(); ++X)
      Differ += (Picture->GetPixel(X, Y) & 0xFFFFFF) != (Screen->GetPixel(X, Y) & 0xFFFFFF);
  EXPECT_EQ(Differ, 0);
  // The selected item's highlight is in the picture.
  const TRect Item = List->ItemRect(1);
  // The pixel on the selected item must differ from a pixel below the last item, so the selection
  // highlight was captured.
  EXPECT_NE(Picture->GetPixel(12 + Item.Left + 60, 12 + Item.Top + 2) & 0xFFFFFF,
            Picture->GetPixel(12 + Item.Left + 60, 12 + List->ItemRect(2).Bottom + 4) & 0xFFFFFF);

  List->Clear();
  Application->ProcessMessages();
  EXPECT_EQ(List->Perform(LB_GETCOUNT, 0, 0), 0);
  auto Empty = GrabControlImage(List, {0, 0, List->Width(), List->Height()});
  const TlxColor Background = Empty->GetPixel(List->Width() / 2, List->Height() / 2) & 0xFFFFFF;
  // A four-pixel margin leaves out the frame, and every pixel inside it must match the centre.
  for (int Y = 4; Y < List->Height() - 4; ++Y)
    for (int X = 4; X < List->Width() - 4; ++X)
      ASSERT_EQ(Empty->GetPixel(X, Y) & 0xFFFFFF, Background) << X << "," << Y;
}

TEST_F(Grab, ChildrenAreCutAtTheVisibleClientEdgeOfTheirAncestors) {
  TMarked* Outer = Add(Form.get(), {0, 0, 100, 100}, clBlue);
  // Outer is 100 wide, so only Inner's 0..50 range lies inside Outer's client area.
  TMarked* Inner = Add(Outer, {50, 50, 150, 150}, clYellow);  // sticks out of Outer
  Add(Inner, {10, 10, 90, 90}, clLime);
  Form->Show();
  Application->ProcessMessages();
  auto Picture = GrabControlImage(Inner, {0, 0, 100, 100});
  // Inner (30, 30) is inside Outer's edge, so the lime grandchild shows.
  EXPECT_EQ(Picture->GetPixel(30, 30) & 0xFFFFFF, 0x00FF00u);  // inside the visible part
  // Inner (60, 60) is beyond Outer's edge, so the lime child is cut there and Inner's yellow shows
  // instead.
  EXPECT_EQ(Picture->GetPixel(60, 60) & 0xFFFFFF, 0xFFFF00u);  // cut: Inner's own look
}

TEST_F(Grab, SelfPaintingControlGetsEraseThenPaintThenDone) {
  auto* Self = new TSelfPainting(Form.get());
  Self->SetParent(Form.get());
  Self->SetBounds(10, 10, 50, 50);
  Form->Show();
  Application->ProcessMessages();
  TBitmap B;
  B.SetPixelFormat(pf32bit);
  B.SetSize(50, 50);
  // Showing the control logged its own screen painting, which must not count.
  Self->Log.clear();  // what its own painting on screen logged
  PaintControlToBitmap(&B, 0, 0, Self, {0, 0, 50, 50});
  EXPECT_EQ(Self->Log, (std::vector<std::string>{"erase", "paint", "done"}));
  // The query's WParam is the target bitmap's device context.
  EXPECT_EQ(Self->Seen, B.Canvas()->Handle());
  // csPaintCopy must be cleared again once the capture ends.
  EXPECT_EQ(Self->ControlState() & csPaintCopy, 0u);
}

class TSpecial : public TCustomControl {
 public:
  LX_CLASS(TSpecial)
  explicit TSpecial(TComponent* AOwner) : TCustomControl(AOwner) {}
};

// Its name "tspecial" can match the class name TSpecial, so the comparison cannot depend on letter
// case.
class TOwnGrabber : public TlxGrabber {
 public:
  LX_CLASS(TOwnGrabber)
  static std::string GetGrabberClassName() { return "tspecial"; }
};

TEST(GrabRegistry, LaterRegistrationsWinAndNamesMatchAsSubstrings) {
  TSpecial M(nullptr);
  TSelfPainting S(nullptr);
  TControl Plain(nullptr);
  // Before any registration, a plain custom control gets the built-in windowed-control grabber.
  EXPECT_EQ(FindGrabberClass(&M).ClassName, "TlxWControlGrabber");
  // "tcontrol" is part of "twincontrol;tcustomcontrol".
  EXPECT_EQ(FindGrabberClass(&Plain).ClassName, "TlxWControlGrabber");
  RegisterGrabberClass(GrabberClassOf<TOwnGrabber>());
  // The new registration takes precedence over the built-in grabber for TSpecial.
  EXPECT_EQ(FindGrabberClass(&M).ClassName, "TOwnGrabber");
  // "tspecial" is no part of TSelfPainting's name, so that control keeps the built-in grabber.
  EXPECT_EQ(FindGrabberClass(&S).ClassName, "TlxWControlGrabber");
  // The built-in grabber and the new one.
  EXPECT_EQ(GrabberClassList().size(), 2u);
}

}  // namespace
}  // namespace lx
