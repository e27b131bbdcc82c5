#include "platform/ui/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "support/form_fixture.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/clock.h"
#include "platform/ui/screen.h"
#include "raster/lx_bitmap.h"

namespace lx {
namespace {

constexpr UINT kCtrl = VK_CONTROL;
constexpr UINT kShift = VK_SHIFT;

class StdCtrls : public testing_support::TFormFixture {
 protected:
  StdCtrls() : TFormFixture(420, 300, clBtnFace) {}
  template <class T>
  T* Make(TWinControl* Parent, int L, int T0, int W, int H) {
    auto* C = new T(Form.get());
    C->SetParent(Parent);
    C->SetBounds(L, T0, W, H);
    return C;
  }
  static void Run() { Application->ProcessMessages(); }
  static void ClickAt(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen({X, Y});
    headless::Click(P.X, P.Y);
    Run();
  }
  static void Type(const std::string& S) {
    for (char Ch : S) headless::Char(static_cast<unsigned char>(Ch));
    Run();
  }
  static void Key(UINT K, UINT Mod = 0) {
    if (Mod != 0) headless::KeyDown(Mod);
    headless::KeyDown(K);
    // The key state is read when the message is handled: modifiers stay down till then.
    Run();
    headless::KeyUp(K);
    if (Mod != 0) headless::KeyUp(Mod);
    Run();
  }
};

// The screen's pixels of a window's rectangle (frame included) as platform colours.
std::vector<TColor> ScreenPixels(TWinControl* C) {
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  RECT W;
  GetWindowRect(C->Handle(), &W);
  std::vector<TColor> Out;
  for (int Y = W.Top; Y < W.Bottom; ++Y) {
    for (int X = W.Left; X < W.Right; ++X) {
      const TlxColor P = Shot.Bits()[Y * Shot.Width() + X];
      Out.push_back(static_cast<TColor>(((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF)));
    }
  }
  return Out;
}

std::vector<TColor> BitmapPixels(TBitmap& B, int X0, int Y0, int W, int H) {
  std::vector<TColor> Out;
  for (int Y = Y0; Y < Y0 + H; ++Y)
    for (int X = X0; X < X0 + W; ++X) Out.push_back(B.Canvas()->Pixel(X, Y));
  return Out;
}

// Where two pictures of one width first differ, and how ("" when they are equal).
std::string FirstDifference(const std::vector<TColor>& A, const std::vector<TColor>& B, int Width) {
  if (A.size() != B.size()) return "sizes differ";
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (A[I] == B[I]) continue;
    return "at " + std::to_string(static_cast<int>(I) % Width) + "," +
           std::to_string(static_cast<int>(I) / Width) + ": " + std::to_string(A[I]) + " vs " +
           std::to_string(B[I]);
  }
  return "";
}

// Paints a control into DC the way a capture does: the frame by printing the non-client
// area, the client by erase and paint with the origin moved to the client corner; edits and
// memos without a frame print everything at once.
void CaptureLikeGrabber(TWinControl* C, HDC DC) {
  const HWND H = C->Handle();
  POINT O{0, 0};
  ClientToScreen(H, &O);
  RECT W;
  GetWindowRect(H, &W);
  const int OX = O.X - W.Left, OY = O.Y - W.Top;
  const bool Bordered = (GetWindowLongPtr(H, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ||
                        (GetWindowLongPtr(H, GWL_STYLE) & WS_BORDER);
  const int S0 = SaveDC(DC);
  if (!Bordered && dynamic_cast<TCustomEdit*>(C) != nullptr) {
    SendMessage(H, WM_PRINT, reinterpret_cast<WPARAM>(DC),
                PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  } else {
    SendMessage(H, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
    if (Bordered) {
      const int S = SaveDC(DC);
      ExcludeClipRect(DC, 2, 2, C->Width() - 2, C->Height() - 2);
      C->PaintTo(DC, 0, 0);
      RestoreDC(DC, S);
    }
    MoveWindowOrg(DC, OX, OY);
    IntersectClipRect(DC, 0, 0, C->ClientWidth(), C->ClientHeight());
    SendMessage(H, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    SendMessage(H, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
  RestoreDC(DC, S0);
  // Windowed children after their parent, each at its place.
  for (int I = 0; I < C->ControlCount(); ++I) {
    auto* Child = dynamic_cast<TWinControl*>(C->Controls(I));
    if (Child == nullptr || !Child->Visible()) continue;
    const int S = SaveDC(DC);
    MoveWindowOrg(DC, OX + Child->Left(), OY + Child->Top());
    CaptureLikeGrabber(Child, DC);
    RestoreDC(DC, S);
  }
}

TEST_F(StdCtrls, PrintingAndPaintingGiveTheScreenPixels) {
  auto* Edit = Make<TEdit>(Form.get(), 8, 8, 120, 21);
  Edit->SetText("Some text here");
  auto* Flat = Make<TEdit>(Form.get(), 8, 34, 120, 21);
  Flat->SetBorderStyle(bsNone);
  Flat->SetColor(static_cast<TColor>(16772829));
  Flat->SetText("No border");
  auto* Memo = Make<TMemo>(Form.get(), 8, 60, 160, 80);
  Memo->SetScrollBars(ssVertical);
  for (int I = 0; I < 12; ++I) Memo->Lines()->Add("Line " + std::to_string(I) + " of the memo");
  Memo->SetTopLine(3);
  auto* Unwrapped = Make<TMemo>(Form.get(), 8, 230, 120, 40);
  Unwrapped->SetWordWrap(false);
  Unwrapped->SetText("a line too long for the memo's width\nand another");
  Unwrapped->SetSelStart(30);  // scrolled sideways to the caret
  auto* Button = Make<TButton>(Form.get(), 8, 150, 75, 25);
  Button->SetCaption("&Button");
  Button->SetDefault(true);
  auto* Check = Make<TCheckBox>(Form.get(), 90, 150, 120, 22);
  Check->SetCaption("Parent background");
  Check->SetChecked(true);
  auto* Panel = Make<TPanel>(Form.get(), 180, 8, 169, 120);
  Panel->SetColor(clTeal);
  Panel->SetParentBackground(false);
  Panel->SetBevelOuter(bvLowered);
  Panel->SetBevelInner(bvRaised);
  Panel->SetCaption("Panel1");
  auto* Inner = Make<TCheckBox>(Panel, 10, 90, 120, 22);
  Inner->SetCaption("On the panel");
  auto* Group = Make<TGroupBox>(Form.get(), 220, 135, 150, 60);
  Group->SetCaption("GroupBox1");
  auto* HBar = Make<TScrollBar>(Form.get(), 8, 200, 121, 17);
  HBar->SetPosition(40);
  auto* VBar = Make<TScrollBar>(Form.get(), 390, 8, 150, 17);
  VBar->SetKind(sbVertical);  // turned: 17 wide, 150 high
  VBar->SetPageSize(30);
  VBar->SetPosition(70);
  Form->Show();
  Edit->SetFocus();
  Edit->SetSelStart(2);
  Edit->SetSelLength(4);
  Run();

  const std::vector<TWinControl*> All{Edit,  Flat,  Memo,  Unwrapped, Button, Check,
                                      Panel, Inner, Group, HBar,      VBar};
  for (TWinControl* C : All) {
    const std::vector<TColor> Screen = ScreenPixels(C);
    ASSERT_EQ(Screen.size(), static_cast<std::size_t>(C->Width() * C->Height()));
    // The picture is not just the background: the control drew something of its own.
    EXPECT_NE(std::count(Screen.begin(), Screen.end(), Screen.front()),
              static_cast<std::ptrdiff_t>(Screen.size()))
        << C->ClassName();
    TBitmap Mem;
    Mem.SetPixelFormat(pf32bit);
    Mem.SetSize(C->Width() + 10, C->Height() + 10);
    C->PaintTo(Mem.Canvas()->Handle(), 5, 5);
    EXPECT_EQ(FirstDifference(BitmapPixels(Mem, 5, 5, C->Width(), C->Height()), Screen, C->Width()),
              "")
        << C->ClassName() << " (PaintTo)";
    TBitmap Grab;
    Grab.SetPixelFormat(pf32bit);
    Grab.SetSize(C->Width() + 10, C->Height() + 10);
    const int S = SaveDC(Grab.Canvas()->Handle());
    MoveWindowOrg(Grab.Canvas()->Handle(), 3, 7);
    CaptureLikeGrabber(C, Grab.Canvas()->Handle());
    RestoreDC(Grab.Canvas()->Handle(), S);
    EXPECT_EQ(
        FirstDifference(BitmapPixels(Grab, 3, 7, C->Width(), C->Height()), Screen, C->Width()), "")
        << C->ClassName() << " (capture)";
  }
}

TEST_F(StdCtrls, EditTakesTypingSelectionAndTheClipboard) {
  auto* Edit = Make<TEdit>(Form.get(), 10, 10, 150, 21);
  auto* Other = Make<TEdit>(Form.get(), 10, 40, 150, 21);
  int Changes = 0;
  Edit->OnChange = [&](TObject*) { ++Changes; };
  Form->Show();
  ClickAt(Edit, 5, 5);
  ASSERT_TRUE(Edit->Focused());
  Type("hello world");
  EXPECT_EQ(Edit->Text(), "hello world");
  EXPECT_EQ(Changes, 11);

  struct Step {
    UINT Key, Mod;
    const char* Text;
    int SelStart, SelLength;
  } Steps[] = {
      {VK_BACK, 0, "hello worl", 10, 0},
      {VK_LEFT, kCtrl, "hello worl", 6, 0},
      {VK_END, kShift, "hello worl", 6, 4},
      {'C', kCtrl, "hello worl", 6, 4},
      {VK_HOME, 0, "hello worl", 0, 0},
      {'V', kCtrl, "worlhello worl", 4, 0},
      {VK_RIGHT, kShift, "worlhello worl", 4, 1},
      {'X', kCtrl, "worlello worl", 4, 0},
      {VK_DELETE, 0, "worlllo worl", 4, 0},
      {'Z', kCtrl, "worlello worl", 4, 0},  // undo the delete; again: redo it
      {'Z', kCtrl, "worlllo worl", 4, 0},
      {'A', kCtrl, "worlllo worl", 0, 12},
      {VK_LEFT, 0, "worlllo worl", 0, 0},
  };
  for (const Step& S : Steps) {
    Key(S.Key, S.Mod);
    EXPECT_EQ(Edit->Text(), S.Text) << S.Key;
    EXPECT_EQ(Edit->SelStart(), S.SelStart) << S.Key;
    EXPECT_EQ(Edit->SelLength(), S.SelLength) << S.Key;
  }
  EXPECT_EQ(Clipboard()->AsText(), "h");
  // A run of typing is undone at once.
  Key(VK_END);
  Type("xyz");
  Key('Z', kCtrl);
  EXPECT_EQ(Edit->Text(), "worlllo worl");
  // The clipboard is the program's: another edit pastes what this one cut.
  ClickAt(Other, 5, 5);
  Key('V', kCtrl);
  EXPECT_EQ(Other->Text(), "h");

  // MaxLength cuts typing and pasting; ReadOnly refuses changes but still copies.
  Edit->SetText("");
  Edit->SetMaxLength(5);
  Edit->SetFocus();
  Clipboard()->SetAsText("12345678");
  Type("ab");
  Key('V', kCtrl);
  EXPECT_EQ(Edit->Text(), "ab123");
  Type("z");
  EXPECT_EQ(Edit->Text(), "ab123");
  Edit->SetReadOnly(true);
  Key('A', kCtrl);
  Key(VK_DELETE);
  Type("q");
  EXPECT_EQ(Edit->Text(), "ab123");
  Key('C', kCtrl);
  EXPECT_EQ(Clipboard()->AsText(), "ab123");
}

// Characters arrive whole: one whose low byte is a control code (U+0105 ends in 0x05, U+010D
// in Return, U+0109 in Tab) is typed as itself, in an edit and in a memo that wants Return and Tab.
TEST_F(StdCtrls, EditAndMemoTypeWholeCodePoints) {
  auto* Edit = Make<TEdit>(Form.get(), 10, 10, 150, 21);
  auto* Memo = Make<TMemo>(Form.get(), 10, 40, 200, 100);
  Memo->SetWantTabs(true);
  Form->Show();
  const unsigned Typed[] = {0x430, 0x436, 0x416, 0x44F, 0x105,   0x142, 0x20AC,
                            0x10D, 0x109, 0x108, 0x11B, 0x1F600, 'a'};
  const std::string Expected =
      "\u0430\u0436\u0416\u044F\u0105\u0142\u20AC\u010D\u0109\u0108\u011B\U0001F600a";
  for (TCustomEdit* E : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
    E->SetFocus();
    for (unsigned C : Typed) headless::Char(C);
    Run();
    EXPECT_EQ(E->Text(), Expected);
  }
  EXPECT_EQ(Memo->Lines()->Count(), 1);
  // Control codes and code points that are no characters type nothing.
  for (unsigned C : {0x05u, 0x16u, 0x85u, 0xD800u, 0x110000u}) headless::Char(C);
  Run();
  EXPECT_EQ(Memo->Text(), Expected);
  // Ctrl+A selects, then a character replaces the selection.
  Key('A', kCtrl);
  headless::Char(0x01);
  Run();
  EXPECT_EQ(Memo->SelLength(), static_cast<int>(Expected.size()));
  headless::Char(0x17C);
  Run();
  EXPECT_EQ(Memo->Text(), "\u017C");
}

// WM_CHAR carries UTF-16 units: a character beyond U+FFFF comes as its two surrogates and is
// typed whole into edits and combo boxes; a surrogate without its partner types nothing and
// does not swallow the character after it.
TEST_F(StdCtrls, SurrogatePairsOfWmCharAreJoined) {
  auto* Edit = Make<TEdit>(Form.get(), 10, 10, 150, 21);
  auto* Combo = Make<TComboBox>(Form.get(), 10, 40, 150, 21);
  Form->Show();
  const struct {
    std::vector<WPARAM> Units;
    std::string Text;
  } Cases[] = {
      {{0xD83D, 0xDE00}, "\U0001F600"},  // one pair
      {{0xD834, 0xDD1E, 'x', 0xDBFF, 0xDFFF}, "\U0001D11Ex\U0010FFFF"},
      {{0xD83D, 'a'}, "a"},                      // a high one left alone
      {{0xDE00, 'b'}, "b"},                      // a low one without its high
      {{0xD83D, 0xD83D, 0xDE00}, "\U0001F600"},  // the later high one counts
      {{0x1F600}, "\U0001F600"},                 // a whole code point is taken too
  };
  for (TWinControl* C : {static_cast<TWinControl*>(Edit), static_cast<TWinControl*>(Combo)}) {
    for (const auto& Case : Cases) {
      C->SetText("");
      C->SetFocus();
      Run();
      for (WPARAM U : Case.Units) PostMessage(C->Handle(), WM_CHAR, U, 1);
      Run();
      EXPECT_EQ(C->Text(), Case.Text) << C->ClassName() << " " << Case.Units.size();
    }
  }
}

// The caret blinks at the platform's caret blink time while the edit has the focus: one
// column of the edit shows and hides. A move shows it again at once. Without the focus no
// timer runs for it, so nothing wakes the program.
TEST_F(StdCtrls, TheCaretBlinksOnlyWhileTheEditHasTheFocus) {
  auto* Edit = Make<TEdit>(Form.get(), 10, 10, 150, 21);
  auto* Button = Make<TButton>(Form.get(), 10, 40, 80, 25);
  Edit->SetText("ab");
  Form->Show();
  Edit->SetFocus();
  Key(VK_END);
  const UINT Blink = GetCaretBlinkTime();
  ASSERT_EQ(Blink, 530u);
  const std::vector<TColor> Shown = ScreenPixels(Edit);
  AdvanceVirtualClockMs(Blink - 1);
  Run();
  EXPECT_EQ(ScreenPixels(Edit), Shown);
  AdvanceVirtualClockMs(1);
  Run();
  const std::vector<TColor> Hidden = ScreenPixels(Edit);
  RECT W;
  GetWindowRect(Edit->Handle(), &W);
  const int Width = W.Right - W.Left;
  std::vector<int> Columns;
  int Changed = 0;
  for (std::size_t I = 0; I < Shown.size(); ++I) {
    if (Shown[I] == Hidden[I]) continue;
    ++Changed;
    const int X = static_cast<int>(I) % Width;
    if (std::find(Columns.begin(), Columns.end(), X) == Columns.end()) Columns.push_back(X);
    EXPECT_EQ(Shown[I], ColorToRGB(clWindowText));
    EXPECT_EQ(Hidden[I], ColorToRGB(clWindow));
  }
  EXPECT_EQ(Columns.size(), 1u);
  EXPECT_GE(Changed, 10);
  AdvanceVirtualClockMs(Blink);
  Run();
  EXPECT_EQ(ScreenPixels(Edit), Shown);
  // Hidden again, then a key press shows it at once and starts the blink over.
  AdvanceVirtualClockMs(Blink);
  Run();
  EXPECT_EQ(ScreenPixels(Edit), Hidden);
  Key(VK_END);
  EXPECT_EQ(ScreenPixels(Edit), Shown);
  AdvanceVirtualClockMs(Blink - 1);
  Run();
  EXPECT_EQ(ScreenPixels(Edit), Shown);

  // The blink is the edit's window timer: due now while focused, gone with the focus.
  AdvanceVirtualClockMs(1);
  TMsg Msg;
  EXPECT_TRUE(PeekMessage(&Msg, Edit->Handle(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
  Button->SetFocus();
  Run();
  AdvanceVirtualClockMs(10 * Blink);
  EXPECT_FALSE(PeekMessage(&Msg, Edit->Handle(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
  Run();
  const std::vector<TColor> Unfocused = ScreenPixels(Edit);
  AdvanceVirtualClockMs(Blink);
  Run();
  EXPECT_EQ(ScreenPixels(Edit), Unfocused);
}

// What is selected becomes the primary selection; the middle button pastes it where it points
// (headless: the program's own, as on X11 where it is the display's).
TEST_F(StdCtrls, MiddleButtonPastesThePrimarySelection) {
  auto* Edit = Make<TEdit>(Form.get(), 10, 10, 150, 21);
  auto* Other = Make<TEdit>(Form.get(), 10, 40, 150, 21);
  Edit->SetText("alpha beta");
  Other->SetText("xy");
  Form->Show();
  ClickAt(Edit, 3, 5);
  Key('A', kCtrl);
  EXPECT_EQ(PrimarySelection()->AsText(), "alpha beta");
  // A drag selects and offers its text when the button goes up.
  const TPoint P = Edit->ClientToScreen({0, 5});
  headless::MouseDown(P.X, P.Y);
  headless::MouseMove(P.X + 25, P.Y);
  headless::MouseUp(P.X + 25, P.Y);
  Run();
  const std::string Dragged = Edit->SelText();
  EXPECT_FALSE(Dragged.empty());
  EXPECT_NE(Dragged, "alpha beta");
  EXPECT_EQ(PrimarySelection()->AsText(), Dragged);
  // The middle button pastes at the point clicked, leaving the clipboard alone.
  Clipboard()->SetAsText("clip");
  ClickAt(Other, 140, 5);
  const TPoint Q = Other->ClientToScreen({140, 5});
  headless::Click(Q.X, Q.Y, headless::mbMiddle);
  Run();
  EXPECT_EQ(Other->Text(), "xy" + Dragged);
  EXPECT_EQ(Clipboard()->AsText(), "clip");
  // Read-only edits take nothing.
  Other->SetReadOnly(true);
  headless::Click(Q.X, Q.Y, headless::mbMiddle);
  Run();
  EXPECT_EQ(Other->Text(), "xy" + Dragged);
}

TEST_F(StdCtrls, EditSelectsWithTheMouseAndScrollsToTheCaret) {
  auto* Edit = Make<TEdit>(Form.get(), 10, 10, 80, 21);
  Edit->SetText("abcdefghijklmnopqrstuvwxyz");
  Form->Show();
  // A press at the left, dragged right past the end, selects from the start and scrolls.
  const TPoint A = Edit->ClientToScreen({1, 8});
  Edit->SetSelStart(0);
  Run();
  headless::MouseDown(A.X, A.Y);
  Run();
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 0);
  headless::MouseMove(A.X + 300, A.Y);
  headless::MouseUp(A.X + 300, A.Y);
  Run();
  EXPECT_EQ(Edit->SelText(), "abcdefghijklmnopqrstuvwxyz");
  // The end of the text is in view now: a click at the right edge lands near the end.
  ClickAt(Edit, Edit->ClientWidth() - 3, 8);
  EXPECT_GE(Edit->CaretPos(), 24);
  EXPECT_EQ(Edit->SelLength(), 0);
  // Tabbing in selects all.
  auto* Next = Make<TEdit>(Form.get(), 10, 40, 80, 21);
  Next->SetText("next");
  Key(VK_TAB);
  EXPECT_TRUE(Next->Focused());
  EXPECT_EQ(Next->SelText(), "next");
}

TEST_F(StdCtrls, MemoKeepsLinesWrapsAndScrolls) {
  auto* Memo = Make<TMemo>(Form.get(), 10, 10, 200, 100);
  Memo->SetScrollBars(ssVertical);
  Memo->Lines()->Add("first");
  Memo->Lines()->Add("second");
  EXPECT_EQ(Memo->Text(), "first\nsecond");
  Form->Show();
  ClickAt(Memo, 3, 3);
  Key(VK_END);
  Type(
      "\r"
      "third");
  ASSERT_EQ(Memo->Lines()->Count(), 3);
  EXPECT_EQ((*Memo->Lines())[0], "first");
  EXPECT_EQ((*Memo->Lines())[1], "third");
  EXPECT_EQ((*Memo->Lines())[2], "second");
  // Return stays in the memo: it does not reach a default button.
  auto* Ok = Make<TButton>(Form.get(), 250, 10, 75, 25);
  Ok->SetDefault(true);
  int Clicks = 0;
  Ok->OnClick = [&](TObject*) { ++Clicks; };
  Memo->SetFocus();
  Key(VK_RETURN);
  Type("\r");
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Memo->Lines()->Count(), 4);

  // A long line wraps at the width: more visual lines than lines.
  Memo->Lines()->SetText(std::string(40, 'x') + " " + std::string(40, 'y'));
  EXPECT_EQ(Memo->Lines()->Count(), 1);
  EXPECT_GE(Memo->VisualLineCount(), 2);
  Memo->SetWordWrap(false);
  EXPECT_EQ(Memo->VisualLineCount(), 1);
  Memo->SetWordWrap(true);

  std::vector<std::string> Many;
  for (int I = 0; I < 40; ++I) Many.push_back("line " + std::to_string(I));
  Memo->Lines()->SetItems(Many);
  const int Max = Memo->VisualLineCount() - Memo->VisibleLineCount();
  ASSERT_GT(Max, 5);
  EXPECT_EQ(Memo->TopLine(), 0);
  // Wheel: three lines a notch, towards the end when turned towards the user.
  const TPoint C = Memo->ClientToScreen({20, 20});
  Run();
  headless::Wheel(C.X, C.Y, -120);
  Run();
  EXPECT_EQ(Memo->TopLine(), 3);
  // The bar's arrows, its track and its thumb (right of the client area).
  const int BarX = Memo->ClientWidth() + 8;
  const int H = Memo->ClientHeight();
  ClickAt(Memo, BarX, H - 4);  // down arrow
  EXPECT_EQ(Memo->TopLine(), 4);
  ClickAt(Memo, BarX, 4);  // up arrow
  EXPECT_EQ(Memo->TopLine(), 3);
  ClickAt(Memo, BarX, H - 20);  // the track below the thumb: a page
  EXPECT_EQ(Memo->TopLine(), 3 + Memo->VisibleLineCount());
  // Dragging the thumb to the bottom shows the last lines.
  Memo->SetTopLine(0);
  Run();
  const TPoint Thumb = Memo->ClientToScreen({BarX, 16 + 3});
  headless::MouseDown(Thumb.X, Thumb.Y);
  Run();
  headless::MouseMove(Thumb.X, Thumb.Y + 400);
  headless::MouseUp(Thumb.X, Thumb.Y + 400);
  Run();
  EXPECT_EQ(Memo->TopLine(), Max);
  // Keys move the caret and keep it in view.
  Memo->SetFocus();
  Key(VK_HOME, kCtrl);
  EXPECT_EQ(Memo->TopLine(), 0);
  EXPECT_EQ(Memo->CaretPos(), 0);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Memo->CaretPos(), static_cast<int>(std::string("line 0\nline 1\n").size()));
}

TEST_F(StdCtrls, ButtonsCloseAModalFormByMouseAndKeys) {
  const struct {
    const char* How;
    TModalResult Want;
    const char* Clicked;
  } Cases[] = {{"click", mrOk, "ok"},
               {"return", mrOk, "ok"},
               {"escape", mrCancel, "cancel"},
               {"space", mrIgnore, "ignore"}};
  for (const auto& Case : Cases) {
    TForm Dialog;
    Dialog.SetBorderStyle(bsDialog);
    Dialog.SetBounds(100, 100, 300, 120);
    auto* Ok = new TButton(&Dialog);
    Ok->SetParent(&Dialog);
    Ok->SetBounds(10, 10, 75, 25);
    Ok->SetModalResult(mrOk);
    Ok->SetDefault(true);
    auto* Cancel = new TButton(&Dialog);
    Cancel->SetParent(&Dialog);
    Cancel->SetBounds(100, 10, 75, 25);
    Cancel->SetModalResult(mrCancel);
    Cancel->SetCancel(true);
    auto* Ignore = new TButton(&Dialog);
    Ignore->SetParent(&Dialog);
    Ignore->SetBounds(190, 10, 75, 25);
    Ignore->SetModalResult(mrIgnore);
    auto* Edit = new TEdit(&Dialog);
    Edit->SetParent(&Dialog);
    Edit->SetBounds(10, 50, 100, 21);
    const std::string How = Case.How;
    Dialog.OnActivate = [&](TObject*) {
      if (How == "click") {
        const TPoint P = Ok->ClientToScreen({10, 10});
        headless::Click(P.X, P.Y);
        return;
      }
      if (How == "space") {
        Ignore->SetFocus();
        headless::KeyDown(VK_SPACE);
        headless::KeyUp(VK_SPACE);
        return;
      }
      // Return and Escape typed in the edit reach the default and cancel buttons.
      Edit->SetFocus();
      const UINT K = How == "return" ? VK_RETURN : VK_ESCAPE;
      headless::KeyDown(K);
      headless::KeyUp(K);
    };
    std::string Clicked;
    Ok->OnClick = [&](TObject*) { Clicked += "ok"; };
    Cancel->OnClick = [&](TObject*) { Clicked += "cancel"; };
    Ignore->OnClick = [&](TObject*) { Clicked += "ignore"; };
    EXPECT_EQ(Dialog.ShowModal(), Case.Want) << How;
    EXPECT_EQ(Clicked, Case.Clicked) << How;
  }
}

TEST_F(StdCtrls, CheckBoxTogglesByMouseSpaceAccelAndCode) {
  auto* Check = Make<TCheckBox>(Form.get(), 10, 10, 120, 20);
  Check->SetCaption("&Parent background");
  std::vector<bool> Seen;
  Check->OnClick = [&](TObject*) { Seen.push_back(Check->Checked()); };
  Form->Show();
  ClickAt(Check, 5, 10);
  EXPECT_TRUE(Check->Checked());
  EXPECT_TRUE(Check->Focused());
  // A press that leaves the box before the release does nothing.
  const TPoint P = Check->ClientToScreen({5, 10});
  headless::MouseDown(P.X, P.Y);
  Run();
  headless::MouseMove(P.X + 300, P.Y);
  headless::MouseUp(P.X + 300, P.Y);
  Run();
  EXPECT_TRUE(Check->Checked());
  Key(VK_SPACE);
  EXPECT_FALSE(Check->Checked());
  // Alt with the underlined letter.
  headless::KeyDown(VK_MENU);
  headless::Char('p');
  Run();
  headless::KeyUp(VK_MENU);
  Run();
  EXPECT_TRUE(Check->Checked());
  Check->SetChecked(false);
  Check->SetChecked(false);
  EXPECT_EQ(Seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(StdCtrls, ScrollBarArrowsTrackThumbAndKeys) {
  auto* Bar = Make<TScrollBar>(Form.get(), 10, 10, 200, 17);
  Bar->SetParams(0, 0, 100);
  Bar->SetPageSize(10);
  Bar->SetLargeChange(20);
  std::vector<int> Changes;
  Bar->OnChange = [&](TObject*) { Changes.push_back(Bar->Position()); };
  std::vector<TScrollCode> Codes;
  Bar->OnScroll = [&](TObject*, TScrollCode Code, int&) { Codes.push_back(Code); };
  Form->Show();
  ClickAt(Bar, 190, 8);  // right arrow
  ClickAt(Bar, 150, 8);  // track right of the thumb
  ClickAt(Bar, 8, 8);    // left arrow
  EXPECT_EQ(Changes, (std::vector<int>{1, 21, 20}));
  // The thumb dragged to the far end gives the highest position: Max - PageSize + 1.
  Bar->SetPosition(0);
  const TPoint T = Bar->ClientToScreen({17 + 4, 8});
  headless::MouseDown(T.X, T.Y);
  Run();
  headless::MouseMove(T.X + 500, T.Y);
  Run();
  EXPECT_EQ(Bar->Position(), 91);
  headless::MouseMove(T.X + 50, T.Y);
  headless::MouseUp(T.X + 50, T.Y);
  Run();
  EXPECT_GT(Bar->Position(), 0);
  EXPECT_LT(Bar->Position(), 91);
  EXPECT_EQ(Codes.back(), scEndScroll);
  // Held down, an arrow repeats after a delay; a page press stops when the thumb reaches
  // the mouse.
  Bar->SetPosition(0);
  const TPoint Right = Bar->ClientToScreen({190, 8});
  headless::MouseDown(Right.X, Right.Y);
  Run();
  EXPECT_EQ(Bar->Position(), 1);
  AdvanceVirtualClockMs(400);
  Run();
  EXPECT_EQ(Bar->Position(), 2);
  for (int I = 0; I < 3; ++I) {
    AdvanceVirtualClockMs(50);
    Run();
  }
  EXPECT_EQ(Bar->Position(), 5);
  headless::MouseUp(Right.X, Right.Y);
  Run();
  AdvanceVirtualClockMs(1000);
  Run();
  EXPECT_EQ(Bar->Position(), 5);
  Bar->SetPosition(0);
  const TPoint Track = Bar->ClientToScreen({150, 8});
  headless::MouseDown(Track.X, Track.Y);
  Run();
  for (int I = 0; I < 20; ++I) {
    AdvanceVirtualClockMs(100);
    Run();
  }
  headless::MouseUp(Track.X, Track.Y);
  Run();
  EXPECT_EQ(Bar->Position(), 80);  // 0, 20, ... 80: the thumb (at 148..164) is under x = 150
  Key(VK_END);
  EXPECT_EQ(Bar->Position(), 91);
  Key(VK_LEFT);
  EXPECT_EQ(Bar->Position(), 90);
  Bar->SetPosition(1000);
  EXPECT_EQ(Bar->Position(), 91);
  EXPECT_THROW(Bar->SetParams(0, 10, 5), EInvalidOperation);
  // Turning the bar swaps its sides.
  Bar->SetKind(sbVertical);
  EXPECT_EQ(Bar->Width(), 17);
  EXPECT_EQ(Bar->Height(), 200);
}

TEST_F(StdCtrls, PanelAndGroupBoxPlaceChildrenInsideTheirFrames) {
  auto* Panel = Make<TPanel>(Form.get(), 10, 10, 200, 120);
  Panel->SetBevelWidth(2);
  Panel->SetBorderWidth(3);
  Panel->SetColor(clTeal);
  Panel->SetParentBackground(false);
  auto* Filler = Make<TPanel>(Panel, 0, 0, 10, 10);
  Filler->SetAlign(alClient);
  EXPECT_EQ(Filler->BoundsRect(), (TRect{5, 5, 195, 115}));
  Panel->SetBevelInner(bvLowered);
  EXPECT_EQ(Filler->BoundsRect(), (TRect{7, 7, 193, 113}));
  Filler->SetVisible(false);
  auto* Check = Make<TCheckBox>(Panel, 20, 80, 100, 20);
  Check->SetColor(clYellow);  // its own colour, yet the panel's background shows through
  auto* Group = Make<TGroupBox>(Form.get(), 220, 10, 150, 100);
  Group->SetCaption("GroupBox1");
  auto* Top = Make<TPanel>(Group, 0, 0, 10, 20);
  Top->SetAlign(alTop);
  EXPECT_GT(Top->Top(), 5);
  EXPECT_EQ(Top->Left(), 2);
  Form->Show();
  Run();
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  auto At = [&](int X, int Y) {
    const TlxColor P = Shot.Bits()[Y * Shot.Width() + X];
    return static_cast<TColor>(((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF));
  };
  const int PX = 110, PY = 110;  // the panel's corner on screen
  EXPECT_EQ(At(PX, PY), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(At(PX + 199, PY + 119), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(PX + 20, PY + 20), clTeal);
  EXPECT_EQ(At(PX + 20 + 90, PY + 80 + 2), clTeal);  // the check box's empty right end
  Panel->SetColor(clMaroon);
  Run();
  headless::ScreenShot(Shot);
  EXPECT_EQ(At(PX + 20 + 90, PY + 80 + 2), clMaroon);
  // With the parent's background the panel shows the form instead of its colour.
  Panel->SetParentBackground(true);
  Run();
  headless::ScreenShot(Shot);
  EXPECT_EQ(At(PX + 20, PY + 20), ColorToRGB(clBtnFace));
}

TEST_F(StdCtrls, FormDataReadsAndWritesTheControls) {
  const std::string Text =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  ClientWidth = 400\n"
      "  ClientHeight = 300\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object Panel1: TPanel\n"
      "    Left = 8\n"
      "    Top = 48\n"
      "    Width = 169\n"
      "    Height = 153\n"
      "    Caption = 'Panel1'\n"
      "    Color = clTeal\n"
      "    TabOrder = 0\n"
      "    ParentBackground = False\n"
      "    BevelOuter = bvNone\n"
      "    object Button4: TButton\n"
      "      Left = 16\n"
      "      Top = 16\n"
      "      Width = 75\n"
      "      Height = 25\n"
      "      Caption = 'Button'\n"
      "      TabOrder = 0\n"
      "      ModalResult = 1\n"
      "      Default = True\n"
      "    end\n"
      "    object CheckBox1: TCheckBox\n"
      "      Left = 32\n"
      "      Top = 109\n"
      "      Width = 120\n"
      "      Height = 22\n"
      "      Caption = 'Parent background'\n"
      "      TabOrder = 1\n"
      "      Checked = True\n"
      "    end\n"
      "  end\n"
      "  object Edit1: TEdit\n"
      "    Left = 24\n"
      "    Top = 160\n"
      "    Width = 193\n"
      "    Height = 21\n"
      "    Color = 16772829\n"
      "    TabOrder = 1\n"
      "    BorderStyle = bsNone\n"
      "    MaxLength = 100\n"
      "    Text = 'Some Text'\n"
      "  end\n"
      "  object Memo1: TMemo\n"
      "    Left = 8\n"
      "    Top = 213\n"
      "    Width = 329\n"
      "    Height = 80\n"
      "    TabOrder = 2\n"
      "    ReadOnly = True\n"
      "    Lines.Strings = (\n"
      "      'With Lumivex you can apply animation for any controls:'\n"
      "      '')\n"
      "    ScrollBars = ssVertical\n"
      "  end\n"
      "  object GroupBox1: TGroupBox\n"
      "    Left = 200\n"
      "    Top = 8\n"
      "    Width = 153\n"
      "    Height = 57\n"
      "    Caption = 'GroupBox1'\n"
      "    TabOrder = 3\n"
      "  end\n"
      "  object ScrollBar1: TScrollBar\n"
      "    Left = 200\n"
      "    Top = 80\n"
      "    Width = 121\n"
      "    Height = 17\n"
      "    TabOrder = 4\n"
      "    Max = 50\n"
      "    Position = 20\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* F = dynamic_cast<TForm*>(Root.get());
  ASSERT_NE(F, nullptr);
  auto* Memo = dynamic_cast<TMemo*>(F->FindComponent("Memo1"));
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(Memo->Lines()->Count(), 2);
  EXPECT_TRUE(Memo->ReadOnly());
  auto* Edit = dynamic_cast<TEdit*>(F->FindComponent("Edit1"));
  ASSERT_NE(Edit, nullptr);
  EXPECT_EQ(Edit->Text(), "Some Text");
  EXPECT_EQ(Edit->MaxLength(), 100);
  auto* Check = dynamic_cast<TCheckBox*>(F->FindComponent("CheckBox1"));
  ASSERT_NE(Check, nullptr);
  EXPECT_TRUE(Check->Checked());
  EXPECT_EQ(Check->Color(), clTeal);  // the panel's colour, as ParentColor
  auto* Bar = dynamic_cast<TScrollBar*>(F->FindComponent("ScrollBar1"));
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->Position(), 20);
  EXPECT_EQ(WriteComponentText(F), Text);
}

}  // namespace
}  // namespace lx
