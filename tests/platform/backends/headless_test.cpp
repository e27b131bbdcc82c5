/*
 * Drives the headless backend with synthetic mouse, key and wheel input, and checks which window
 * gets each message and in what coordinates, as well as its screenshots. Each test window's
 * procedure is a TInputLog that appends entries to the fixture's shared Log. Take pumps the
 * message queue before handing over and clearing what was logged, so queued messages are always
 * counted. SetUp starts a 640 x 480 screen with the pointer in a corner. TearDown destroys the
 * windows in reverse creation order, pumps, then sets the screen size and clock mode back.
 */
#include "platform/backends/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/ui/clock.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace lx {
namespace {

// Logs input messages as "name what x,y" and lets a test react to them.
class TInputLog : public TWindowProcedure {
 public:
  // ALog must outlive the procedure; here it points at the fixture's Log.
  TInputLog(std::string AName, std::vector<std::string>* ALog)
      : Name(std::move(AName)), Log(ALog) {}
  LRESULT Call(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) override {
    // Computed for every message but used only by the mouse entries.
    const std::string At =
        " " + std::to_string(GetXLParam(lParam)) + "," + std::to_string(GetYLParam(lParam));
    switch (Msg) {
      case CM_MOUSEENTER: Log->push_back(Name + " enter"); break;
      case CM_MOUSELEAVE: Log->push_back(Name + " leave"); break;
      case WM_MOUSEMOVE: Log->push_back(Name + " move" + At); break;
      case WM_LBUTTONDOWN: Log->push_back(Name + " down" + At); break;
      case WM_LBUTTONUP: Log->push_back(Name + " up" + At); break;
      case WM_CAPTURECHANGED: Log->push_back(Name + " capturechanged"); break;
      case WM_SETFOCUS: Log->push_back(Name + " setfocus"); break;
      case WM_KILLFOCUS: Log->push_back(Name + " killfocus"); break;
      case WM_KEYDOWN: Log->push_back(Name + " keydown " + std::to_string(wParam)); break;
      case WM_KEYUP: Log->push_back(Name + " keyup " + std::to_string(wParam)); break;
      case WM_CHAR: Log->push_back(Name + " char " + std::string(1, char(wParam))); break;
      case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of wParam, so a delta of -120 is logged as -120.
        Log->push_back(Name + " wheel " + std::to_string(std::int16_t(wParam >> 16)));
        break;
      default: break;
    }
    // The test hook runs after the entry is logged, so a capture taken on button-down follows the
    // "down" entry.
    if (OnMessage) OnMessage(Wnd, Msg);
    // A Fill of 0 or more paints the client area in that colour and returns without DefWindowProc;
    // -1 leaves painting to the default.
    if (Msg == WM_PAINT && Fill >= 0) {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(Wnd, &PS);
      RECT R;
      GetClientRect(Wnd, &R);
      HBRUSH B = CreateSolidBrush(static_cast<COLORREF>(Fill));
      FillRect(DC, &R, B);
      DeleteObject(B);
      EndPaint(Wnd, &PS);
      return 0;
    }
    return DefWindowProc(Wnd, Msg, wParam, lParam);
  }
  std::string Name;
  std::vector<std::string>* Log;
  int Fill = -1;
  std::function<void(HWND, UINT)> OnMessage;
};

class Headless : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    headless::Start(640, 480);
    // The corner (639, 479) lies outside every test window, so a test's first move produces an
    // enter.
    headless::MouseMove(639, 479);  // the pointer starts over no window
    Pump();
  }
  void TearDown() override {
    // Reverse order destroys children before the parents they were created under.
    for (auto It = Made.rbegin(); It != Made.rend(); ++It) DestroyWindow(*It);
    Pump();
    SetScreenSize(1280, 800);
    UseVirtualClock(WasVirtual);
  }
  void Pump() {
    TMsg M;
    while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&M);
  }
  // Takes the log so far.
  std::vector<std::string> Take() {
    Pump();
    std::vector<std::string> L;
    L.swap(Log);
    return L;
  }
  // R is relative to Parent, so the child at (10, 10) in a form at (100, 100) sits at screen (110,
  // 110). Made is used for teardown and Handles for indexing by creation order.
  TInputLog* Make(const std::string& Name, DWORD Style, TRect R, HWND Parent, int Fill = -1) {
    Procs.push_back(std::make_unique<TInputLog>(Name, &Log));
    TInputLog* P = Procs.back().get();
    P->Fill = Fill;
    HWND W = CreateWindowEx(0, "HeadlessTest", Name, Style, R.Left, R.Top, R.Width(), R.Height(),
                            Parent, P, nullptr);
    Made.push_back(W);
    Handles.push_back(W);
    return P;
  }

  std::vector<std::string> Log;
  std::vector<std::unique_ptr<TInputLog>> Procs;
  std::vector<HWND> Made, Handles;
  bool WasVirtual = false;
};

// A form at (100, 100) with two children: A at screen (110, 110)-(210, 190), B at
// (250, 110)-(350, 190). A captures the mouse while its button is down.
TEST_F(Headless, MouseEnterLeaveAndCaptureRouting) {
  Make("form", WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200), nullptr);
  HWND Form = Handles[0];
  TInputLog* A = Make("A", WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 80), Form);
  Make("B", WS_CHILD | WS_VISIBLE, Bounds(150, 10, 100, 80), Form);
  HWND WA = Handles[1];
  A->OnMessage = [WA](HWND, UINT Msg) {
    if (Msg == WM_LBUTTONDOWN) SetCapture(WA);
    if (Msg == WM_LBUTTONUP) ReleaseCapture();
  };
  Take();

  headless::MouseMove(120, 120);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A enter", "A move 10,10"}));
  headless::MouseMove(260, 130);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A leave", "B enter", "B move 10,20"}));
  // Pressing at a new point first moves there, so B's leave, A's enter and A's move all come
  // before the down.
  headless::MouseDown(130, 140);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"B leave", "A enter", "A move 20,30", "A down 20,30"}));
  EXPECT_EQ(GetCapture(), WA);
  EXPECT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0);
  // Captured: the moves and the release go to A, in A's coordinates.
  headless::MouseMove(300, 150);
  // While A holds capture, enter and leave still follow the pointer, but the move goes to A in A's
  // coordinates: 300 - 110 = 190 and 150 - 110 = 40.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A leave", "B enter", "A move 190,40"}));
  headless::MouseUp(300, 150);
  // A's handler releases capture on the up, which sends capturechanged to A.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A up 190,40", "A capturechanged"}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
  headless::MouseMove(301, 150);
  // Without capture the move goes to B: 301 - 250 = 51.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B move 51,40"}));
  // Over the form itself, then off every window.
  headless::MouseMove(105, 105);
  EXPECT_EQ(Take(), (std::vector<std::string>{"B leave", "form enter", "form move 5,5"}));
  headless::MouseMove(5, 5);
  EXPECT_EQ(Take(), (std::vector<std::string>{"form leave"}));
  POINT P;
  GetCursorPos(&P);
  EXPECT_EQ(P, (POINT{5, 5}));
}

// A click on a disabled child is delivered to the form in form coordinates, so (120, 120) becomes
// (20, 20), while WindowFromPoint still returns the child.
TEST_F(Headless, DisabledWindowsPassTheMouseToTheirParent) {
  Make("form", WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200), nullptr);
  Make("A", WS_CHILD | WS_VISIBLE | WS_DISABLED, Bounds(10, 10, 100, 80), Handles[0]);
  Take();
  headless::Click(120, 120);
  const std::vector<std::string> L = Take();
  EXPECT_EQ(std::count(L.begin(), L.end(), "form down 20,20"), 1);
  EXPECT_EQ(std::count(L.begin(), L.end(), "form up 20,20"), 1);
  EXPECT_EQ(WindowFromPoint({120, 120}), Handles[1]);
}

TEST_F(Headless, KeysGoToTheFocusWindow) {
  Make("form", WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200), nullptr);
  Make("A", WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 80), Handles[0]);
  Make("B", WS_CHILD | WS_VISIBLE, Bounds(150, 10, 100, 80), Handles[0]);
  SetFocus(Handles[1]);
  Take();
  headless::KeyDown('X');
  EXPECT_NE(GetKeyState('X') & 0x8000, 0);
  headless::Char('x');
  headless::KeyUp('X');
  EXPECT_EQ(GetKeyState('X'), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A keydown 88", "A char x", "A keyup 88"}));
  SetFocus(Handles[2]);
  // The window losing focus is told before the window gaining it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A killfocus", "B setfocus"}));
  EXPECT_EQ(GetFocus(), Handles[2]);
  headless::Wheel(120, 120, -120);
  // The wheel event first moves the pointer to (120, 120), so A logs enter and move, but the wheel
  // itself goes to the focus window B.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A enter", "A move 10,10", "B wheel -120"}));
}

// Reads the big-endian width and height at bytes 16 to 23, after the 8-byte signature. It returns
// false for a file shorter than 24 bytes or one without the PNG signature.
bool ReadPngSize(const std::string& File, std::uint32_t& W, std::uint32_t& H) {
  std::ifstream In(File, std::ios::binary);
  unsigned char B[24] = {};
  if (!In.read(reinterpret_cast<char*>(B), sizeof B)) return false;
  const unsigned char Sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(Sig, Sig + 8, B)) return false;
  W = (B[16] << 24) | (B[17] << 16) | (B[18] << 8) | B[19];
  H = (B[20] << 24) | (B[21] << 16) | (B[22] << 8) | B[23];
  return true;
}

TEST_F(Headless, ScreenshotsOfTheScreenAndOfOneWindow) {
  Make("form", WS_POPUP | WS_VISIBLE | WS_BORDER, Bounds(10, 10, 50, 40), nullptr,
       RGB(200, 30, 30));
  Make("box", WS_CHILD | WS_VISIBLE, Bounds(5, 5, 10, 10), Handles[0], RGB(0, 0, 255));
  Pump();

  TlxBitmap Screen;
  headless::ScreenShot(Screen);
  ASSERT_EQ(Screen.Width(), 640);
  ASSERT_EQ(Screen.Height(), 480);
  // The form's RGB(200, 30, 30) reads back as 0xFFC81E1E: full alpha, then 0xC8 red and 0x1E for
  // green and blue.
  EXPECT_EQ(Screen.GetPixel(40, 40), 0xFFC81E1Eu);
  EXPECT_EQ(Screen.GetPixel(18, 18), 0xFF0000FFu);
  // (5, 5) is outside the form at (10, 10), so it shows the desktop.
  EXPECT_EQ(Screen.GetPixel(5, 5), DesktopPixel(5, 5));

  TlxBitmap Box;
  ASSERT_TRUE(headless::WindowShot(Handles[1], Box));
  EXPECT_EQ(Box.Width(), 10);
  EXPECT_EQ(Box.GetPixel(0, 0), 0xFF0000FFu);
  // A null handle gives no window shot.
  EXPECT_FALSE(headless::WindowShot(nullptr, Box));

  const std::filesystem::path Dir = std::filesystem::temp_directory_path();
  // The process id in the name keeps separate test processes from writing the same file.
  const std::string File = (Dir / ("lx_headless_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(headless::SaveScreenShot(File));
  std::uint32_t W = 0, H = 0;
  EXPECT_TRUE(ReadPngSize(File, W, H));
  EXPECT_EQ(W, 640u);
  EXPECT_EQ(H, 480u);
  ASSERT_TRUE(headless::SaveWindowShot(Handles[0], File));
  EXPECT_TRUE(ReadPngSize(File, W, H));
  EXPECT_EQ(W, 50u);
  EXPECT_EQ(H, 40u);
  std::filesystem::remove(File);
  // Saving into a directory that does not exist fails.
  EXPECT_FALSE(headless::SaveScreenShot((Dir / "no such dir" / "x.png").string()));
}

}  // namespace
}  // namespace lx
