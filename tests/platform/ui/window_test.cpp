/*
 * Tests the Win32-style window layer: creation and destruction, message order, painting and DC
 * clipping, WM_PRINT, frame metrics, window regions, layered blending, z-order, SetWindowPos,
 * redraw control, subclassing, posted messages and window timers. Windows are made through
 * Windows::Make, each with its own TRecorder as its procedure. The recorders write watched
 * messages into the fixture's shared Log, and they can paint a flat colour or hand messages to a
 * test's handler first. The virtual clock is on throughout, and Pump drains the queue so posted
 * messages, paints and due timers run where a test chooses.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/clock.h"
#include "platform/ui/screen.h"

namespace lx {
namespace {

// Turns a message into the short word the expected logs use; unlisted messages become "msg"
// followed by the number.
std::string MsgName(UINT M) {
  switch (M) {
    case WM_CREATE: return "create";
    case WM_DESTROY: return "destroy";
    case WM_NCDESTROY: return "ncdestroy";
    case WM_PAINT: return "paint";
    case WM_ERASEBKGND: return "erase";
    case WM_SHOWWINDOW: return "show";
    case WM_MOVE: return "move";
    case WM_SIZE: return "size";
    case WM_WINDOWPOSCHANGING: return "poschanging";
    case WM_WINDOWPOSCHANGED: return "poschanged";
    case WM_TIMER: return "timer";
    case WM_PRINTCLIENT: return "printclient";
    default: return "msg" + std::to_string(M);
  }
}

// A window procedure that logs the messages a test watches, paints its client area in one
// colour, and lets a test handle messages first.
class TRecorder : public TWindowProcedure {
 public:
  using THandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
  // Log and Watch are borrowed from the fixture, which holds every recorder in Procs.
  TRecorder(std::string AName, std::vector<std::string>* ALog, const std::set<UINT>* AWatch)
      : Name(std::move(AName)), Log(ALog), Watch(AWatch) {}

  LRESULT Call(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) override {
    // Logging comes before the handler, so a message the handler consumes is still logged.
    if (Watch->contains(Msg)) Log->push_back(Name + " " + MsgName(Msg));
    LRESULT Result = 0;
    // A handler that returns true ends the call with the Result it set; returning false lets the
    // fill and the default handling run.
    if (Handler && Handler(Wnd, Msg, wParam, lParam, Result)) return Result;
    if (Msg == WM_PAINT && HasFill) {
      PAINTSTRUCT PS;
      // A nonzero wParam is used as the DC to draw on; only the zero case goes through BeginPaint,
      // and only that case calls EndPaint below.
      HDC DC = wParam != 0 ? reinterpret_cast<HDC>(wParam) : BeginPaint(Wnd, &PS);
      RECT R;
      GetClientRect(Wnd, &R);
      HBRUSH B = CreateSolidBrush(Fill);
      FillRect(DC, &R, B);
      DeleteObject(B);
      if (wParam == 0) EndPaint(Wnd, &PS);
      return 0;
    }
    // Every other message, and WM_PAINT on a recorder without a fill, goes to the default
    // procedure.
    return DefWindowProc(Wnd, Msg, wParam, lParam);
  }

  std::string Name;
  std::vector<std::string>* Log;
  // Only messages in Watch are logged; an empty set logs nothing.
  const std::set<UINT>* Watch;
  bool HasFill = false;
  COLORREF Fill = 0;
  // Empty by default, in which case the check in Call skips it.
  THandler Handler;
};

class Windows : public testing::Test {
 protected:
  // The earlier clock mode is saved for TearDown, and the screen is fixed at 1280 by 800 for every
  // test.
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    UseVirtualClock(true);
    SetScreenSize(1280, 800);
    Pump();
  }
  void TearDown() override {
    // Latest first, so a child made after its parent is destroyed before the parent. A test that
    // destroys its windows itself clears Made.
    for (auto It = Made.rbegin(); It != Made.rend(); ++It) DestroyWindow(*It);
    // Messages raised by the destruction run while the virtual clock is still on.
    Pump();
    UseVirtualClock(WasVirtual);
  }

  // Runs every pending message (posted ones, paints, due timers).
  void Pump() {
    TMsg M;
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&M);
  }

  // Recorders stay in Procs for the fixture's lifetime, so a window's procedure remains valid even
  // when creation fails.
  TRecorder* Proc(const std::string& Name) {
    Procs.push_back(std::make_unique<TRecorder>(Name, &Log, &Watch));
    return Procs.back().get();
  }

  // A Fill below zero means no fill; any other value is taken as a COLORREF, which is how the
  // colour constants are passed.
  HWND Make(const std::string& Name, DWORD Style, TRect R, HWND Parent, DWORD ExStyle = 0,
            int Fill = -1, TRecorder::THandler Handler = {}) {
    TRecorder* P = Proc(Name);
    P->HasFill = Fill >= 0;
    P->Fill = static_cast<COLORREF>(Fill);
    P->Handler = std::move(Handler);
    // The recorder goes in as the window's procedure; TestWindow is the class that the print test
    // changes with RegisterWindowClass.
    HWND W = CreateWindowEx(ExStyle, "TestWindow", Name, Style, R.Left, R.Top, R.Width(),
                            R.Height(), Parent, P, nullptr);
    // Refused creations are not recorded, so TearDown never gets a null handle.
    if (W != nullptr) Made.push_back(W);
    return W;
  }

  static COLORREF ScreenColor(int X, int Y) {
    HDC DC = GetDC(nullptr);
    COLORREF C = GetPixel(DC, X, Y);
    ReleaseDC(nullptr, DC);
    return C;
  }

  std::vector<std::string> Log;
  std::set<UINT> Watch;
  std::vector<std::unique_ptr<TRecorder>> Procs;
  // Handles in creation order, which TearDown walks backwards.
  std::vector<HWND> Made;
  bool WasVirtual = false;
};

// DesktopPixel packs red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x00C86432
// becomes RGB(200, 100, 50).
COLORREF DesktopColor(int X, int Y) {
  const std::uint32_t P = DesktopPixel(X, Y);
  return RGB(static_cast<BYTE>(P >> 16), static_cast<BYTE>(P >> 8), static_cast<BYTE>(P));
}

// Distinct colours let a single pixel tell which window is on top.
constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr COLORREF kGreen = RGB(30, 180, 60);
constexpr COLORREF kBlue = RGB(40, 60, 210);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A form (gray) with a panel (red) that holds two overlapping boxes: green below, blue above.
class PaintTree : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    Watch = {WM_PAINT};
    // The screen rectangles are: form 100..400 by 100..300, hidden until a test shows it; panel
    // 120..320 by 120..240; low 130..210 by 130..190; high 170..330 by 160..260.
    Form = Make("form", WS_POPUP, Bounds(100, 100, 300, 200), nullptr, 0, kGray);
    Panel = Make("panel", WS_CHILD | WS_VISIBLE, Bounds(20, 20, 200, 120), Form, 0, kRed);
    Low = Make("low", WS_CHILD | WS_VISIBLE, Bounds(10, 10, 80, 60), Panel, 0, kGreen);
    // The upper box reaches out of the panel at the bottom right.
    High = Make("high", WS_CHILD | WS_VISIBLE, Bounds(50, 40, 160, 100), Panel, 0, kBlue);
  }

 public:  // the cases below name them through member pointers
  HWND Form = nullptr, Panel = nullptr, Low = nullptr, High = nullptr;
};

TEST_F(PaintTree, ParentsPaintBeforeChildrenAndUpperSiblingsLast) {
  ASSERT_TRUE(Form && Panel && Low && High);
  ShowWindow(Form, SW_SHOW);
  Pump();
  // Paint order follows the tree: a parent before its children, and among siblings the later,
  // upper one last.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"form paint", "panel paint", "low paint", "high paint"}));

  // Screen points: form only, panel only, low only, where low and high overlap.
  EXPECT_EQ(ScreenColor(105, 105), kGray);
  EXPECT_EQ(ScreenColor(125, 230), kRed);
  EXPECT_EQ(ScreenColor(135, 135), kGreen);
  // Both boxes cover (175, 165); blue is there because high paints after low.
  EXPECT_EQ(ScreenColor(175, 165), kBlue);
  EXPECT_EQ(ScreenColor(400, 100), DesktopColor(400, 100));

  // Invalidating the lower box repaints it, and the upper one where they overlap.
  Log.clear();
  InvalidateRect(Low, nullptr, true);
  Pump();
  // High overlaps low at 170..210 by 160..190, so it must repaint there, or low's green would show
  // through.
  EXPECT_EQ(Log, (std::vector<std::string>{"low paint", "high paint"}));
  EXPECT_EQ(ScreenColor(175, 165), kBlue);
}

// What a DC of one window may draw on: a table of the styles that clip it and of screen
// points with the colour expected there after the window filled its whole DC with white.
TEST_F(PaintTree, WindowDCIsClippedToItsVisibleRegion) {
  struct TCase {
    const char* What;
    // A pointer to one of PaintTree's handles, read for each case with this->*.
    HWND PaintTree::*Wnd;
    DWORD AddStyle;
    std::vector<std::pair<TPoint, COLORREF>> Expect;
  };
  // In the last case, high's fill stops at the panel's client edge at 320, 240. Points (325, 250)
  // and (300, 245) lie outside it and keep the form's gray.
  const std::vector<TCase> Cases = {
      {"child without clip styles draws over its siblings",
       &PaintTree::Low,
       0,
       {{{135, 135}, kWhite}, {{175, 165}, kWhite}, {{125, 125}, kRed}}},
      {"WS_CLIPSIBLINGS keeps the upper sibling",
       &PaintTree::Low,
       WS_CLIPSIBLINGS,
       {{{135, 135}, kWhite}, {{175, 165}, kBlue}}},
      {"parent without WS_CLIPCHILDREN draws over children",
       &PaintTree::Panel,
       0,
       {{{125, 125}, kWhite}, {{135, 135}, kWhite}}},
      {"WS_CLIPCHILDREN keeps the children",
       &PaintTree::Panel,
       WS_CLIPCHILDREN,
       {{{125, 125}, kWhite}, {{135, 135}, kGreen}, {{175, 165}, kBlue}}},
      {"a child is clipped to its parent's client area",
       &PaintTree::High,
       0,
       {{{175, 165}, kWhite}, {{300, 230}, kWhite}, {{325, 250}, kGray}, {{300, 245}, kGray}}},
  };
  // Shown once; each case first repaints the whole tree, which removes the white left by the
  // previous case.
  ShowWindow(Form, SW_SHOW);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    HWND W = this->*C.Wnd;
    const LONG_PTR Old = GetWindowLongPtr(W, GWL_STYLE);
    // The style is added only for this case and restored at the end of the loop body.
    SetWindowLongPtr(W, GWL_STYLE, Old | C.AddStyle);
    RedrawWindow(Form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
    HDC DC = GetDC(W);
    // The rectangle covers every client coordinate the windows have, so only the DC's clipping
    // limits the fill.
    RECT Big{-500, -500, 500, 500};
    HBRUSH B = CreateSolidBrush(kWhite);
    FillRect(DC, &Big, B);
    DeleteObject(B);
    ReleaseDC(W, DC);
    for (const auto& [P, Color] : C.Expect) {
      EXPECT_EQ(ScreenColor(P.X, P.Y), Color) << P.X << "," << P.Y;
    }
    SetWindowLongPtr(W, GWL_STYLE, Old);
  }
}

// WM_PRINT into a memory DC whose origin is shifted gives the pixels that painting on the
// screen gave, frame and children included, at the shifted place.
TEST_F(Windows, PrintIntoMemoryDCMatchesThePaintedWindow) {
  // Changes the TestWindow class for this test; the call at the end puts it back.
  RegisterWindowClass("TestWindow", true, RGB(240, 240, 240));
  // The form has no fill, so its frame, caption and client are drawn by the default handling.
  HWND Form = Make("form", WS_POPUP | WS_CAPTION | WS_THICKFRAME, Bounds(50, 60, 160, 120), nullptr,
                   WS_EX_CLIENTEDGE);
  HWND Box = Make("box", WS_CHILD | WS_VISIBLE, Bounds(10, 8, 50, 30), Form, 0, kBlue);
  // Created without WS_VISIBLE, so printing must leave it out.
  HWND Hidden = Make("hidden", WS_CHILD, Bounds(70, 8, 30, 30), Form, 0, kRed);
  ASSERT_TRUE(Form && Box && Hidden);
  ShowWindow(Form, SW_SHOW);
  Pump();

  constexpr int Shift = 7;
  // A 7-pixel black margin on every side: the bitmap is 174 by 134 around the 160 by 120 window.
  const int W = 160 + 2 * Shift, H = 120 + 2 * Shift;
  HDC Mem = CreateCompatibleDC(nullptr);
  HBITMAP Bmp = CreateCompatibleBitmap(nullptr, W, H);
  HGDIOBJ Old = SelectObject(Mem, Bmp);
  // Black first, so any pixel that WM_PRINT leaves alone stays black.
  PatBlt(Mem, 0, 0, W, H, BLACKNESS);
  // Moving the window origin to (-7, -7) makes drawing at (0, 0) land at bitmap (7, 7).
  SetWindowOrgEx(Mem, -Shift, -Shift, nullptr);
  Watch = {WM_ERASEBKGND, WM_PRINTCLIENT};
  SendMessage(Form, WM_PRINT, reinterpret_cast<WPARAM>(Mem),
              PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
  // Each printed window erases before printing its client, the parent before its child; the hidden
  // child gets no messages.
  EXPECT_EQ(Log, (std::vector<std::string>{"form erase", "form printclient", "box erase",
                                           "box printclient"}));
  // Reset so the reads below use plain bitmap coordinates.
  SetWindowOrgEx(Mem, 0, 0, nullptr);

  HDC Screen = GetDC(nullptr);
  int Differences = 0;
  for (int Y = 0; Y < 120; ++Y) {
    for (int X = 0; X < 160; ++X) {
      // Bitmap (X + 7, Y + 7) must equal the screen pixel where the window sits, (50 + X, 60 + Y).
      Differences += GetPixel(Mem, X + Shift, Y + Shift) != GetPixel(Screen, 50 + X, 60 + Y);
    }
  }
  ReleaseDC(nullptr, Screen);
  EXPECT_EQ(Differences, 0);
  // Nothing outside the window, and the hidden child was not printed.
  EXPECT_EQ(GetPixel(Mem, Shift - 1, Shift - 1), RGB(0, 0, 0));
  // (167, 127) is the first bitmap pixel past the window's bottom-right corner.
  EXPECT_EQ(GetPixel(Mem, W - Shift, H - Shift), RGB(0, 0, 0));
  POINT InHidden{75, 15};
  ClientToScreen(Form, &InHidden);
  // Client point (75, 15) lies inside hidden's bounds. It is moved to screen coordinates, made
  // window-relative by taking off (50, 60), then shifted into the bitmap.
  EXPECT_NE(GetPixel(Mem, InHidden.X - 50 + Shift, InHidden.Y - 60 + Shift), kRed);
  SelectObject(Mem, Old);
  DeleteObject(Bmp);
  DeleteDC(Mem);
  RegisterWindowClass("TestWindow", false);
}

TEST_F(Windows, FrameStylesGiveTheClientArea) {
  const int Border = GetSystemMetrics(SM_CXBORDER), Dlg = GetSystemMetrics(SM_CXDLGFRAME),
            Thick = GetSystemMetrics(SM_CXFRAME), Caption = GetSystemMetrics(SM_CYCAPTION),
            Edge = GetSystemMetrics(SM_CXEDGE);
  struct TCase {
    DWORD Style, ExStyle;
    // Side is the frame width at the left, right and bottom; Top is the frame plus any caption
    // above.
    int Side, Top;
  };
  // For WS_POPUP | WS_CAPTION, the expected client is 100 - 2 * Dlg wide and 80 - 2 * Dlg -
  // Caption high. WS_EX_CLIENTEDGE adds Edge to the border on each side.
  const TCase Cases[] = {
      {WS_POPUP, 0, 0, 0},
      {WS_POPUP | WS_BORDER, 0, Border, Border},
      {WS_POPUP | WS_CAPTION, 0, Dlg, Dlg + Caption},
      {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, Thick, Thick + Caption},
      {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, Border + Edge, Border + Edge},
      {WS_CHILD | WS_THICKFRAME, 0, Thick, Thick},
  };
  HWND Host = Make("host", WS_POPUP, Bounds(0, 0, 400, 400), nullptr);
  for (const TCase& C : Cases) {
    HWND W = Make("w", C.Style, Bounds(10, 10, 100, 80), Host, C.ExStyle);
    RECT R;
    GetClientRect(W, &R);
    EXPECT_EQ(R, Bounds(0, 0, 100 - 2 * C.Side, 80 - C.Top - C.Side)) << std::hex << C.Style;
    POINT P{0, 0};
    ClientToScreen(W, &P);
    RECT WR;
    GetWindowRect(W, &WR);
    // The client origin sits Side to the right of, and Top below, the window's top-left corner.
    EXPECT_EQ(P, (POINT{WR.Left + C.Side, WR.Top + C.Top}));
  }
  // A procedure that answers WM_NCCALCSIZE itself decides the client area.
  HWND Own = Make("own", WS_POPUP | WS_BORDER, Bounds(0, 0, 100, 80), nullptr, 0, -1,
                  [](HWND, UINT M, WPARAM, LPARAM L, LRESULT&) {
                    if (M != WM_NCCALCSIZE) return false;
                    auto* R = reinterpret_cast<RECT*>(L);
                    // Only the top moves. Because the default calculation is skipped, WS_BORDER is
                    // not subtracted and the client is 100 by 50.
                    R->Top += 30;
                    return true;
                  });
  RECT R;
  GetClientRect(Own, &R);
  EXPECT_EQ(R, Bounds(0, 0, 100, 50));
  // Hit testing of the frame.
  HWND Cap = Make("cap", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
                  Bounds(500, 300, 100, 80), nullptr);
  // Cap spans screen 500..600 by 300..380. Two pixels below the top frame is caption, x = 500 is
  // the left edge column, and (599, 379) is the last pixel, at the bottom-right corner.
  EXPECT_EQ(SendMessage(Cap, WM_NCHITTEST, 0, MakeLParam(550, 300 + Thick + 2)), HTCAPTION);
  EXPECT_EQ(SendMessage(Cap, WM_NCHITTEST, 0, MakeLParam(550, 360)), HTCLIENT);
  EXPECT_EQ(SendMessage(Cap, WM_NCHITTEST, 0, MakeLParam(500, 340)), HTLEFT);
  EXPECT_EQ(SendMessage(Cap, WM_NCHITTEST, 0, MakeLParam(599, 379)), HTBOTTOMRIGHT);
}

// The screen shows what lies under a window where its region leaves it out, and the mouse
// finds what lies there too.
TEST_F(Windows, WindowRegionCutsTheWindowOutOfTheScreen) {
  HWND Under = Make("under", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 60, 60), nullptr, 0, kGreen);
  HWND Form = Make("form", WS_POPUP | WS_VISIBLE, Bounds(100, 100, 100, 100), nullptr, 0, kRed);
  ASSERT_TRUE(Under && Form);
  Pump();
  // Region coordinates are relative to the window, so the hole covers screen 125..175 in both
  // directions.
  HRGN Outer = CreateRectRgn(0, 0, 100, 100);
  HRGN Hole = CreateRectRgn(25, 25, 75, 75);
  CombineRgn(Outer, Outer, Hole, RGN_DIFF);
  DeleteObject(Hole);
  SetWindowRgn(Form, Outer, true);
  Pump();

  // Copy the screen around the window with GetDC(0) + BitBlt.
  HDC Mem = CreateCompatibleDC(nullptr);
  HBITMAP Bmp = CreateCompatibleBitmap(nullptr, 120, 120);
  HGDIOBJ Old = SelectObject(Mem, Bmp);
  HDC Screen = GetDC(nullptr);
  // Copies screen 90..210 in both directions, so bitmap point P is screen point P + 90.
  BitBlt(Mem, 0, 0, 120, 120, Screen, 90, 90, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  // On the diagonal, screen 102, 178 and 195 lie on the ring, while 130, 150 and 174 fall in the
  // hole, where the desktop shows because under sits at 0..60.
  const TPoint Points[] = {{12, 12}, {40, 40}, {60, 60}, {84, 84}, {88, 88}, {105, 105}};
  for (TPoint P : Points) {
    const int X = P.X + 90, Y = P.Y + 90;
    const bool InHole = X >= 125 && X < 175 && Y >= 125 && Y < 175;
    const bool InWindow = X >= 100 && X < 200 && Y >= 100 && Y < 200 && !InHole;
    EXPECT_EQ(GetPixel(Mem, P.X, P.Y), InWindow ? kRed : DesktopColor(X, Y)) << X << "," << Y;
    // Hit testing follows the region: over the hole, the point falls through to the desktop and no
    // window is found.
    EXPECT_EQ(WindowFromPoint({X, Y}), InWindow ? Form : nullptr) << X << "," << Y;
  }
  SelectObject(Mem, Old);
  DeleteObject(Bmp);
  DeleteDC(Mem);

  HRGN Copy = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the region into Copy in window coordinates; a ring is a complex region.
  EXPECT_EQ(GetWindowRgn(Form, Copy), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(Copy, 50, 50));
  EXPECT_TRUE(PtInRegion(Copy, 10, 50));
  DeleteObject(Copy);
  EXPECT_EQ(WindowFromPoint({30, 30}), Under);
}

// Layered windows over an opaque one of colour (200, 100, 50); the values are the rounded
// results of the blend formulas.
TEST_F(Windows, LayeredWindowsBlendIntoTheScreen) {
  HWND Under =
      Make("under", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 100), nullptr, 0, RGB(200, 100, 50));
  HWND Glass =
      Make("glass", WS_POPUP, Bounds(10, 10, 20, 20), nullptr, WS_EX_LAYERED, RGB(0, 0, 250));
  ASSERT_TRUE(Under && Glass);
  ShowWindow(Glass, SW_SHOWNA);
  Pump();
  EXPECT_EQ(ScreenColor(15, 15), RGB(0, 0, 250));  // opaque until told otherwise
  // At half alpha, red is (0 * 128 + 200 * 127) / 255 = 99.6, rounded to 100, and blue is (250 *
  // 128 + 50 * 127) / 255 = 150.4, rounded to 150. (5, 5) lies outside the glass and keeps under's
  // colour.
  SetLayeredWindowAttributes(Glass, 0, 128, LWA_ALPHA);
  // (s * 128 + d * 127) / 255 per channel.
  EXPECT_EQ(ScreenColor(15, 15), RGB(100, 50, 150));
  EXPECT_EQ(ScreenColor(5, 5), RGB(200, 100, 50));

  // Per-pixel alpha: half-transparent red (premultiplied 128, 0, 0, alpha 128) and a fully
  // transparent pixel, with two constant alphas.
  HWND Sprite = Make("sprite", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 1, 1), nullptr,
                     WS_EX_LAYERED | WS_EX_TOPMOST);
  ASSERT_TRUE(Sprite);
  HDC Src = CreateCompatibleDC(nullptr);
  BITMAPINFO Info;
  Info.bmiHeader.biWidth = 2;
  // A negative height makes the 2 by 1 DIB top-down.
  Info.bmiHeader.biHeight = -1;
  Info.bmiHeader.biBitCount = 32;
  void* Bits = nullptr;
  HBITMAP Bmp = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  static_cast<std::uint32_t*>(Bits)[0] = 0x80800000u;
  static_cast<std::uint32_t*>(Bits)[1] = 0x00000000u;
  HGDIOBJ Old = SelectObject(Src, Bmp);
  struct TCase {
    BYTE ConstantAlpha;
    COLORREF Expect;
  };
  // With premultiplied source-over at constant 255, red is 128 + 200 * 127 / 255 = 227.6, giving
  // 228. At 128 the source alpha becomes 128 * 128 / 255 = 64.25, and red is 64.25 + 200 * 190.75
  // / 255 = 213.9, giving 214.
  const TCase Cases[] = {{255, RGB(228, 50, 25)}, {128, RGB(214, 75, 37)}};
  for (const TCase& C : Cases) {
    POINT Dst{100, 50}, SrcPos{0, 0};
    TSize Size{2, 1};
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, C.ConstantAlpha, AC_SRC_ALPHA};
    // The call also moves the sprite to (100, 50) and makes it 2 by 1.
    ASSERT_TRUE(
        UpdateLayeredWindow(Sprite, nullptr, &Dst, &Size, Src, &SrcPos, 0, &Blend, ULW_ALPHA));
    EXPECT_EQ(ScreenColor(100, 50), C.Expect) << int(C.ConstantAlpha);
    // The fully transparent pixel leaves under's colour at either constant alpha.
    EXPECT_EQ(ScreenColor(101, 50), RGB(200, 100, 50));
  }
  // The mouse goes through the transparent pixel only.
  EXPECT_EQ(WindowFromPoint({100, 50}), Sprite);
  EXPECT_EQ(WindowFromPoint({101, 50}), Under);
  SelectObject(Src, Old);
  DeleteObject(Bmp);
  DeleteDC(Src);
}

TEST_F(Windows, ZOrderKeepsTopmostAndOwnedWindowsAbove) {
  HWND A = Make("a", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10), nullptr);
  HWND Top = Make("top", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10), nullptr, WS_EX_TOPMOST);
  HWND Popup = Make("popup", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10), A);
  HWND B = Make("b", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10), nullptr);
  auto Order = [&]() {
    std::vector<HWND> V;
    // Walks the whole top-level list from the top, keeping only this test's four windows.
    for (HWND W = GetTopWindow(nullptr); W != nullptr; W = GetWindow(W, GW_HWNDNEXT)) {
      if (W == A || W == Top || W == Popup || W == B) V.push_back(W);
    }
    return V;
  };
  EXPECT_EQ(GetWindowOwner(Popup), A);
  // Topmost comes first. B, made last, is above popup, and popup, owned by a, stays directly above
  // its owner.
  EXPECT_EQ(Order(), (std::vector<HWND>{Top, B, Popup, A}));
  BringWindowToTop(A);
  // Raising a brings its owned popup with it.
  EXPECT_EQ(Order(), (std::vector<HWND>{Top, Popup, A, B}));
  SetWindowPos(A, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // A joins the topmost band above top, and popup still stays above a.
  EXPECT_EQ(Order(), (std::vector<HWND>{Popup, A, Top, B}));
  SetWindowPos(A, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindowLongPtr(A, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(Order().front(), Top);
  SetWindowPos(B, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(Order().back(), B);
}

TEST_F(Windows, SetWindowPosSendsItsMessagesAndTakesChanges) {
  Watch = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_SHOWWINDOW};
  std::vector<TRect> Sizes;
  HWND W = Make("w", WS_POPUP | WS_BORDER, Bounds(10, 10, 100, 50), nullptr, 0, -1,
                [&](HWND, UINT M, WPARAM wParam, LPARAM L, LRESULT&) {
                  if (M == WM_WINDOWPOSCHANGING) {
                    auto* P = reinterpret_cast<WINDOWPOS*>(L);
                    P->cx = std::min(P->cx, 150);  // a window that is never wider than 150
                  }
                  if (M == WM_SIZE) Sizes.push_back(Bounds(0, 0, GetXLParam(L), GetYLParam(L)));
                  if (M == WM_SHOWWINDOW) Sizes.push_back(Bounds(int(wParam), 0, 0, 0));
                  return false;
                });
  ASSERT_TRUE(W);
  Log.clear();
  Sizes.clear();
  // Asks for a width of 400; the handler cuts it to 150 before it is applied.
  SetWindowPos(W, nullptr, 20, 30, 400, 60, SWP_NOZORDER);
  EXPECT_EQ(Log, (std::vector<std::string>{"w poschanging", "w poschanged", "w move", "w size"}));
  RECT R;
  GetWindowRect(W, &R);
  EXPECT_EQ(R, Bounds(20, 30, 150, 60));
  // WM_SIZE reports the client: 150 by 60 less a one-pixel border on each side.
  EXPECT_EQ(Sizes, (std::vector<TRect>{Bounds(0, 0, 148, 58)}));

  Log.clear();
  SetWindowPos(W, nullptr, 40, 40, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  // A pure move sends no WM_SIZE.
  EXPECT_EQ(Log, (std::vector<std::string>{"w poschanging", "w poschanged", "w move"}));

  Log.clear();
  Sizes.clear();
  // Returns the earlier visibility, which was hidden.
  EXPECT_FALSE(ShowWindow(W, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(W));
  EXPECT_EQ(Log.front(), "w show");
  // WM_SHOWWINDOW's wParam, stored here as Left, is 1 for showing.
  EXPECT_EQ(Sizes.front(), Bounds(1, 0, 0, 0));
  HWND Child = Make("child", WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), W);
  ShowWindow(W, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(Child));
  // Hiding the parent hides the child from view but leaves the child's own WS_VISIBLE bit set.
  EXPECT_NE(GetWindowLongPtr(Child, GWL_STYLE) & WS_VISIBLE, 0);
}

TEST_F(Windows, RedrawOffKeepsAWindowFromPainting) {
  Watch = {WM_PAINT};
  HWND W = Make("w", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50), nullptr, 0, kGreen);
  Pump();
  Log.clear();
  SendMessage(W, WM_SETREDRAW, 0, 0);
  InvalidateRect(W, nullptr, true);
  Pump();
  // With redraw off, the invalidation produces no paint.
  EXPECT_TRUE(Log.empty());
  SendMessage(W, WM_SETREDRAW, 1, 0);
  Pump();
  EXPECT_TRUE(Log.empty());  // nothing was invalidated meanwhile
  RedrawWindow(W, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Log, (std::vector<std::string>{"w paint"}));  // painted at once, not queued
  Log.clear();
  Pump();
  EXPECT_TRUE(Log.empty());
  // Validating what was invalidated leaves nothing to paint.
  RECT Part{0, 0, 10, 10};
  InvalidateRect(W, &Part, false);
  ValidateRect(W, &Part);
  Pump();
  EXPECT_TRUE(Log.empty());
}

TEST_F(Windows, SubclassedProcedureSeesMessagesFirst) {
  HWND W = Make("w", WS_POPUP, Bounds(0, 0, 10, 10), nullptr);
  const WNDPROC Original = GetWindowProc(W);
  std::vector<UINT> Seen;
  // MakeObjectInstance wraps the lambda as a WNDPROC; the lambda forwards to the original and adds
  // one to every result.
  WNDPROC Sub = MakeObjectInstance([&](TMessage& M) {
    Seen.push_back(M.Msg);
    M.Result = CallWindowProc(Original, W, M.Msg, M.WParam, M.LParam) + 1;
  });
  // Swapping the procedure returns the one it replaces.
  EXPECT_EQ(SetWindowLongPtr(W, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Sub)),
            reinterpret_cast<LONG_PTR>(Original));
  // WM_GETTEXTLENGTH answers the length, plus one from the subclass.
  SetWindowText(W, "four");
  EXPECT_EQ(GetWindowText(W), "four");
  EXPECT_EQ(SendMessage(W, WM_GETTEXTLENGTH, 0, 0), 5);
  // GetWindowText sent nothing through the subclass; only the two messages appear.
  EXPECT_EQ(Seen, (std::vector<UINT>{WM_SETTEXT, WM_GETTEXTLENGTH}));
  SetWindowLongPtr(W, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
  FreeObjectInstance(Sub);
  // Back on the original procedure, with the instance freed, the plain length comes back.
  EXPECT_EQ(SendMessage(W, WM_GETTEXTLENGTH, 0, 0), 4);
}

// A subclass that takes itself off at WM_DESTROY frees its own instance while that instance is
// running; it is deleted only when the call has unwound, so the rest of the call is safe.
TEST_F(Windows, AProcedureMayFreeItsOwnInstance) {
  HWND W = Make("w", WS_POPUP, Bounds(0, 0, 10, 10), nullptr);
  const WNDPROC Original = GetWindowProc(W);
  auto Log = std::make_shared<std::vector<UINT>>();
  WNDPROC Sub = nullptr;
  // Sub is captured by reference so the lambda can free the instance it runs in; Log is captured
  // by value.
  Sub = MakeObjectInstance([Log, Original, W, &Sub](TMessage& M) {
    if (M.Msg == WM_DESTROY) {
      SetWindowLongPtr(W, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
      FreeObjectInstance(Sub);
    }
    M.Result = CallWindowProc(Original, W, M.Msg, M.WParam, M.LParam);
    Log->push_back(M.Msg);  // the captured state must still be there
  });
  SetWindowLongPtr(W, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Sub));
  const std::weak_ptr<std::vector<UINT>> Watch = Log;
  // The lambda's copy is now the only owner of the log, so its expiry shows the instance itself
  // was deleted.
  Log.reset();
  DestroyWindow(W);
  // Deleted once every call had unwound: the captured log went with it.
  EXPECT_TRUE(Watch.expired());
}

// A message posted by a handler waits until that handler has returned; messages in the
// application's ranges arrive with their arguments untouched.
TEST_F(Windows, PostedMessageArrivesAfterTheHandlerReturns) {
  constexpr UINT kFirst = WM_USER + 1, kSecond = WM_APP + 7;
  std::vector<std::string> Order;
  HWND W = nullptr;
  W = Make("w", WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 0, -1,
           [&](HWND, UINT M, WPARAM wParam, LPARAM lParam, LRESULT&) {
             if (M == kFirst) {
               Order.push_back("first begins");
               // 0xABCD is 43981; the negative lParam checks that the sign survives the queue.
               PostMessage(W, kSecond, 0xABCD, -12345);
               Order.push_back("first ends");
             }
             if (M == kSecond) {
               Order.push_back("second " + std::to_string(wParam) + " " + std::to_string(lParam));
             }
             // Returning true for both messages leaves Result at 0 as the call's answer.
             return M == kFirst || M == kSecond;
           });
  ASSERT_TRUE(W);
  PostMessage(W, kFirst, 0, 0);
  Pump();
  EXPECT_EQ(Order, (std::vector<std::string>{"first begins", "first ends", "second 43981 -12345"}));
  // Sent directly, the handler runs at once and the posted message still waits for the loop.
  Order.clear();
  EXPECT_EQ(SendMessage(W, kFirst, 0, 0), 0);
  // Only the two entries of the first message are logged; the posted second message has not run
  // yet.
  EXPECT_EQ(Order.size(), 2u);
  Pump();
  EXPECT_EQ(Order.back(), "second 43981 -12345");
}

TEST_F(Windows, WindowTimerFiresOnTheVirtualClock) {
  Watch = {WM_TIMER};
  std::vector<WPARAM> Ids;
  HWND W = Make("w", WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 0, -1,
                [&](HWND, UINT M, WPARAM wParam, LPARAM, LRESULT&) {
                  if (M == WM_TIMER) Ids.push_back(wParam);
                  return M == WM_TIMER;
                });
  // Timer id 7, every 100 ms; with no callback it arrives as WM_TIMER at the handler.
  SetTimer(W, 7, 100, nullptr);
  AdvanceVirtualClockMs(99);
  Pump();
  EXPECT_TRUE(Ids.empty());
  AdvanceVirtualClockMs(1);
  Pump();
  EXPECT_EQ(Ids, (std::vector<WPARAM>{7}));
  AdvanceVirtualClockMs(250);
  Pump();
  // Being 250 ms late covers two and a half periods, yet only one more tick arrives.
  EXPECT_EQ(Ids.size(), 2u);  // a late tick does not pile up
  KillTimer(W, 7);
}

TEST_F(Windows, DestroyingAParentDestroysChildrenAndTheirTimers) {
  Watch = {WM_DESTROY, WM_NCDESTROY};
  HWND Parent = Make("parent", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr);
  HWND Child = Make("child", WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 50), Parent);
  HWND Grand = Make("grand", WS_CHILD, Bounds(0, 0, 20, 20), Child);
  HWND Owned = Make("owned", WS_POPUP, Bounds(0, 0, 20, 20), Parent);
  ASSERT_TRUE(Parent && Child && Grand && Owned);
  // Timers, focus, capture and a posted message all point into the subtree about to be destroyed.
  SetTimer(Child, 1, 10, nullptr);
  SetTimer(Grand, 2, 10, nullptr);
  SetFocus(Child);
  SetCapture(Grand);
  PostMessage(Child, WM_USER, 0, 0);
  EXPECT_TRUE(DestroyWindow(Parent));
  // Owned windows go first. Then WM_DESTROY runs from the parent down, and WM_NCDESTROY from the
  // deepest child up.
  EXPECT_EQ(Log, (std::vector<std::string>{"owned destroy", "owned ncdestroy", "parent destroy",
                                           "child destroy", "grand destroy", "grand ncdestroy",
                                           "child ncdestroy", "parent ncdestroy"}));
  for (HWND W : {Parent, Child, Grand, Owned}) EXPECT_FALSE(IsWindow(W));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // Both timers would be due by now, yet nothing for either window, posted or timed, may remain.
  AdvanceVirtualClockMs(100);
  TMsg M;
  EXPECT_FALSE(PeekMessage(&M, Child, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(&M, Grand, 0, 0, PM_NOREMOVE));
  // The handles are already dead, so TearDown must not destroy them again.
  Made.clear();
}

TEST_F(Windows, CreationCanBeRefusedAndChildrenNeedAParent) {
  // A child style with no parent is refused. It is made before Watch is set, so it logs nothing.
  EXPECT_EQ(Make("orphan", WS_CHILD, Bounds(0, 0, 10, 10), nullptr), nullptr);
  Watch = {WM_DESTROY, WM_NCDESTROY};
  HWND W = Make("refused", WS_POPUP, Bounds(0, 0, 10, 10), nullptr, 0, -1,
                [](HWND, UINT M, WPARAM, LPARAM, LRESULT& R) {
                  if (M != WM_CREATE) return false;
                  // Returning -1 from WM_CREATE refuses the window.
                  R = -1;
                  return true;
                });
  EXPECT_EQ(W, nullptr);
  // A refused window still gets both destruction messages.
  EXPECT_EQ(Log, (std::vector<std::string>{"refused destroy", "refused ncdestroy"}));
}

}  // namespace
}  // namespace lx
