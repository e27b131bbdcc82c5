// The X11 back end on a real display (scripts/x11_test.sh runs these under Xvfb). A second
// connection, the probe, reads the root window and sends events, as another client would.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "animation/lx_form.h"
#include "platform/backends/x11/x11.h"
#include "platform/backends/x11/x11_keys.h"
#include "platform/ui/application.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace lx {
namespace {

// Background the suite gives the root window; any pixel not covered by one of the test's windows
// reads back as this value.
constexpr unsigned long kRootColour = 0x304050;
// Colours of the three window classes registered in SetUpTestSuite; a window of a class shows its
// colour, which the pixel checks compare against.
constexpr COLORREF kRed = RGB(200, 30, 40);
constexpr COLORREF kBlue = RGB(20, 60, 220);
constexpr COLORREF kGreen = RGB(40, 180, 70);

// Turns a COLORREF into the 0x00RRGGBB layout RootPixel and CopiedPixel return, with red in the
// high byte. For example, kRed RGB(200, 30, 40) gives 0xC81E28.
unsigned long Rgb(COLORREF C) {
  return (static_cast<unsigned long>(GetRValue(C)) << 16) |
         (static_cast<unsigned long>(GetGValue(C)) << 8) | GetBValue(C);
}

// One 8-bit channel of a 0x00RRGGBB value: Shift 16 is red, 8 is green and 0 is blue.
unsigned long Channel(unsigned long P, int Shift) { return (P >> Shift) & 0xFF; }

// One input message as RecordProc received it, kept so tests can check which window got it and
// with what parameters.
struct TRecorded {
  HWND Wnd;
  UINT Msg;
  WPARAM wParam;
  LPARAM lParam;
};
// Log of recorded input in arrival order. SetUp clears it for each test, and tests clear it again
// before a phase whose messages they count.
std::vector<TRecorded> gRecorded;

// Logs the keyboard range from WM_KEYDOWN to WM_CHAR and the mouse range from WM_MOUSEMOVE to
// WM_MOUSEWHEEL, and then hands every message to DefWindowProc so windows keep their default
// behaviour. The tests rely on key up and the button messages falling inside these ranges.
LRESULT RecordProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if ((Msg >= WM_KEYDOWN && Msg <= WM_CHAR) || (Msg >= WM_MOUSEMOVE && Msg <= WM_MOUSEWHEEL)) {
    gRecorded.push_back({Wnd, Msg, wParam, lParam});
  }
  return DefWindowProc(Wnd, Msg, wParam, lParam);
}

// Returns the first logged message of this kind for this window, or null. The pointer refers into
// gRecorded, so a later push_back or clear can leave it dangling; read it before pumping again.
const TRecorded* FindRecorded(HWND Wnd, UINT Msg) {
  for (const TRecorded& R : gRecorded) {
    if (R.Wnd == Wnd && R.Msg == Msg) return &R;
  }
  return nullptr;
}

// Runs each test against the running back end. A second connection, Probe, sees the server as
// another client would and can read pixels or send events.
class X11Test : public ::testing::Test {
 protected:
  // The probe connection, shared by all tests of the suite. It is separate from the back end's own
  // connection, so its requests need their own XSync.
  static inline Display* Probe = nullptr;
  // Whether x11::Start succeeded; SetUp checks it before every test.
  static inline bool Started = false;

  // Starts the back end before opening the probe. If the probe cannot connect, the remaining setup
  // is skipped and SetUp fails every test.
  static void SetUpTestSuite() {
    Started = x11::Start();
    Probe = XOpenDisplay(nullptr);
    if (Probe == nullptr) return;
    // A plain root, so that what shows through is known.
    XSetWindowBackground(Probe, DefaultRootWindow(Probe), kRootColour);
    // Setting the background alone does not repaint; clearing the root paints it in the new
    // colour. XSync makes sure the server has done this before any test reads a pixel.
    XClearWindow(Probe, DefaultRootWindow(Probe));
    XSync(Probe, False);
    // Reports which display and which picture path the back end uses, so the log shows what a run
    // exercised.
    std::printf("X11 back end on %s, pictures through %s\n", x11::DisplayName().c_str(),
                x11::UsesSharedMemory() ? "MIT-SHM" : "XPutImage");
    // Each class is registered once for the whole suite, and every window Make creates uses one of
    // them.
    RegisterWindowClass("X11Red", true, kRed);
    RegisterWindowClass("X11Blue", true, kBlue);
    RegisterWindowClass("X11Green", true, kGreen);
  }

  // Stops the back end before the probe goes, and resets Probe so that no later call uses a closed
  // display.
  static void TearDownTestSuite() {
    x11::Stop();
    if (Probe != nullptr) XCloseDisplay(Probe);
    Probe = nullptr;
  }

  // A failed assertion in SetUp ends the test before its body runs. Clearing the log means
  // FindRecorded sees only this test's input.
  void SetUp() override {
    ASSERT_TRUE(Started && Probe != nullptr)
        << "needs an X display (scripts/x11_test.sh starts Xvfb)";
    gRecorded.clear();
  }

  // Tests may destroy their own windows, or have them closed, so only windows that still exist are
  // destroyed. Pumping and syncing afterwards make the destruction reach the server before the
  // next test reads the root.
  void TearDown() override {
    for (HWND W : FWindows) {
      if (IsWindow(W)) DestroyWindow(W);
    }
    Application->ProcessMessages();
    x11::Sync();
  }

  // Creates a window whose messages go through RecordProc and remembers it, so that TearDown can
  // destroy it. R gives the left and top corner and the size.
  HWND Make(const char* Class, DWORD Style, DWORD ExStyle, TRect R, HWND Parent = nullptr,
            const char* Text = "") {
    HWND W = CreateWindowEx(ExStyle, Class, Text, Style, R.Left, R.Top, R.Width(), R.Height(),
                            Parent, MakeProcInstance(&RecordProc), nullptr);
    FWindows.push_back(W);
    return W;
  }

  // Runs messages and shows what was painted until Done holds or the time is up.
  static bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 3000) {
    // The deadline is checked after Done, so a condition that holds at the last moment still
    // counts, and Done is evaluated at least once even with a zero timeout.
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    // A 10 ms thread timer wakes WaitMessage even when no X event arrives; without it the wait
    // could block long past the deadline. It is killed before returning, whatever the outcome.
    const std::uintptr_t Tick = SetTimer(nullptr, 0, 10, nullptr);
    bool Ok = false;
    // Each pass runs the queued messages, syncs so that what was painted reaches the server, and
    // only then asks Done, so pixel checks see the current state.
    for (;;) {
      Application->ProcessMessages();
      x11::Sync();
      if (Done()) {
        Ok = true;
        break;
      }
      if (std::chrono::steady_clock::now() > Until) break;
      WaitMessage();
    }
    KillTimer(nullptr, Tick);
    return Ok;
  }

  // Done never holds, so this pumps for the full Ms and returns false. It is used to let late
  // server answers or extra input arrive.
  static void PumpFor(int Ms) {
    PumpUntil([] { return false; }, Ms);
  }

  // One pass of messages and a sync, with no waiting. It suffices only where the change completes
  // within that pass; other checks use PumpUntil.
  static void Settle() {
    Application->ProcessMessages();
    x11::Sync();
  }

  // Reads one pixel of the root through the probe. The image of the root includes the mapped
  // windows over it, so this is what the screen shows. It is masked to 24 bits to match Rgb
  // values.
  static unsigned long RootPixel(int X, int Y) {
    XImage* I = XGetImage(Probe, DefaultRootWindow(Probe), X, Y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long P = XGetPixel(I, 0, 0) & 0xFFFFFF;
    XDestroyImage(I);
    return P;
  }

  // The same pixel through the library: GetDC(0) and BitBlt into a bitmap.
  static unsigned long CopiedPixel(int X, int Y) {
    // The library's own path to the screen. The old object is selected back before the bitmap is
    // deleted, because a bitmap still selected into a DC cannot be deleted.
    HDC Screen = GetDC(nullptr);
    HDC Mem = CreateCompatibleDC(nullptr);
    HBITMAP B = CreateCompatibleBitmap(nullptr, 1, 1);
    HGDIOBJ Old = SelectObject(Mem, B);
    BitBlt(Mem, 0, 0, 1, 1, Screen, X, Y, SRCCOPY);
    const COLORREF C = GetPixel(Mem, 0, 0);
    SelectObject(Mem, Old);
    DeleteObject(B);
    DeleteDC(Mem);
    ReleaseDC(nullptr, Screen);
    return Rgb(C);
  }

  // Sends a synthetic button event to the X window of Top. The event's x and y are relative to
  // Top's window rect and the root coordinates are the screen point. Button1 is the left button,
  // Button3 the right and Button4 a wheel step up.
  static void SendButton(HWND Top, int ScreenX, int ScreenY, unsigned Button, bool Down) {
    RECT R;
    GetWindowRect(Top, &R);
    XEvent E{};
    E.xbutton.type = Down ? ButtonPress : ButtonRelease;
    E.xbutton.display = Probe;
    E.xbutton.window = x11::XWindowOf(Top);
    E.xbutton.root = DefaultRootWindow(Probe);
    E.xbutton.x = ScreenX - R.Left;
    E.xbutton.y = ScreenY - R.Top;
    E.xbutton.x_root = ScreenX;
    E.xbutton.y_root = ScreenY;
    E.xbutton.button = Button;
    E.xbutton.same_screen = True;
    // The mask matches the event type so that the back end's selection on its window receives it.
    // XSync puts the event on the server before the caller starts pumping.
    XSendEvent(Probe, E.xbutton.window, False, Down ? ButtonPressMask : ButtonReleaseMask, &E);
    XSync(Probe, False);
  }

  // Sends a synthetic key event with no modifier state, and the keycode taken from the probe's
  // keymap for Sym, to Top's X window.
  static void SendKey(HWND Top, KeySym Sym, bool Down) {
    XEvent E{};
    E.xkey.type = Down ? KeyPress : KeyRelease;
    E.xkey.display = Probe;
    E.xkey.window = x11::XWindowOf(Top);
    E.xkey.root = DefaultRootWindow(Probe);
    E.xkey.keycode = XKeysymToKeycode(Probe, Sym);
    E.xkey.same_screen = True;
    XSendEvent(Probe, E.xkey.window, False, Down ? KeyPressMask : KeyReleaseMask, &E);
    XSync(Probe, False);
  }

  // Every window Make created, in creation order, for TearDown.
  std::vector<HWND> FWindows;
};

TEST_F(X11Test, WindowShowsAtItsPlaceWithItsPixels) {
  // A popup of 80 x 40 at (50, 60) covers screen x 50..129 and y 60..99. Its child at client (10,
  // 10), of size 20 x 15, covers x 60..79 and y 70..84.
  HWND Top = Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(50, 60, 80, 40));
  Make("X11Blue", WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 20, 15), Top);
  Settle();
  // Once it is shown, the window has a server-side X window, and its geometry is what the server
  // holds.
  ASSERT_NE(x11::XWindowOf(Top), 0u);
  Window Root;
  int X, Y;
  unsigned W, H, Border, Depth;
  XGetGeometry(Probe, x11::XWindowOf(Top), &Root, &X, &Y, &W, &H, &Border, &Depth);
  EXPECT_EQ(X, 50);
  EXPECT_EQ(Y, 60);
  EXPECT_EQ(W, 80u);
  EXPECT_EQ(H, 40u);
  // Pixels on the first and last row and column of each window, and one pixel past each edge. The
  // root and the library's screen copy must agree on all of them.
  struct {
    int X, Y;
    unsigned long Expected;
  } const Cases[] = {
      {50, 60, Rgb(kRed)}, {129, 99, Rgb(kRed)},  {60, 70, Rgb(kBlue)},   {79, 84, Rgb(kBlue)},
      {80, 85, Rgb(kRed)}, {49, 60, kRootColour}, {130, 60, kRootColour}, {50, 100, kRootColour},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(RootPixel(C.X, C.Y), C.Expected) << C.X << "," << C.Y;
    EXPECT_EQ(CopiedPixel(C.X, C.Y), C.Expected) << C.X << "," << C.Y;
  }
}

// On a display of any true-colour depth (scripts/x11_test.sh runs this at 16 and 30 bits too)
// the window's colours reach the screen rounded to the visual's channels, and a copy of the
// screen reads them back as the nearest 8-bit colours.
TEST_F(X11Test, ColoursShowOnTheDisplaysDepth) {
  HWND Top = Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(50, 60, 80, 40));
  Make("X11Green", WS_CHILD | WS_VISIBLE, 0, Bounds(10, 10, 20, 15), Top);
  Settle();
  const Visual* V = DefaultVisual(Probe, DefaultScreen(Probe));
  std::printf("display depth %d, masks %lx %lx %lx\n", DefaultDepth(Probe, DefaultScreen(Probe)),
              V->red_mask, V->green_mask, V->blue_mask);
  const unsigned long Masks[3] = {V->red_mask, V->green_mask, V->blue_mask};
  // Samples red at the popup's inside and corner and green inside the child, at (65, 75) in screen
  // coordinates.
  for (const auto& [X, Y, Colour] :
       {std::tuple{55, 65, kRed}, std::tuple{65, 75, kGreen}, std::tuple{129, 99, kRed}}) {
    XImage* I = XGetImage(Probe, DefaultRootWindow(Probe), X, Y, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(I, nullptr);
    const unsigned long P = XGetPixel(I, 0, 0);
    XDestroyImage(I);
    const unsigned long Bytes[3] = {GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)};
    unsigned long Back = 0;
    for (int C = 0; C < 3; ++C) {
      int Shift = 0;
      while (!((Masks[C] >> Shift) & 1)) ++Shift;
      const unsigned long Max = Masks[C] >> Shift;
      // The 8-bit byte is scaled to the channel and rounded to the nearest value. For example, red
      // 200 on 5 bits gives (200 * 31 + 127) / 255 = 24.
      const unsigned long Want = (Bytes[C] * Max + 127) / 255;
      EXPECT_EQ((P & Masks[C]) >> Shift, Want) << X << "," << Y << " channel " << C;
      // Scales the channel value back to 8 bits with rounding and places it at bit 16, 8 or 0. For
      // example, 24 of 31 gives (24 * 255 + 15) / 31 = 197, which the screen copy must read.
      Back |= ((Want * 255 + Max / 2) / Max) << (16 - 8 * C);
    }
    EXPECT_EQ(CopiedPixel(X, Y), Back) << X << "," << Y;
  }
}

TEST_F(X11Test, MovesHidesAndRestacksFollowTheWindows) {
  // Lower spans 200..259 on both axes and Upper spans 230..289, so (240, 240) lies in the overlap,
  // where whichever window is on top shows.
  HWND Lower = Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(200, 200, 60, 60));
  HWND Upper = Make("X11Blue", WS_POPUP | WS_VISIBLE, 0, Bounds(230, 230, 60, 60));
  Settle();
  EXPECT_EQ(RootPixel(240, 240), Rgb(kBlue));
  BringWindowToTop(Lower);
  Settle();
  EXPECT_EQ(RootPixel(240, 240), Rgb(kRed));

  // Upper now covers x 400..429 and y 210..229. (280, 280) was Upper's alone and shows the root
  // again.
  SetWindowPos(Upper, nullptr, 400, 210, 30, 20, SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(RootPixel(280, 280), kRootColour);
  EXPECT_EQ(RootPixel(400, 210), Rgb(kBlue));
  EXPECT_EQ(RootPixel(429, 229), Rgb(kBlue));
  EXPECT_EQ(RootPixel(430, 229), kRootColour);

  // Quick moves and restacks: late answers of the server do not pull the window back.
  for (int I = 1; I <= 5; ++I) {
    SetWindowPos(Upper, nullptr, 400 + 10 * I, 210, 30, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    // Alternates which window is raised on each move; the last pass raises Lower, which does not
    // reach (450, 210). Only Upper's final place at x 450 is checked.
    BringWindowToTop(I % 2 ? Lower : Upper);
    Application->ProcessMessages();
  }
  // Lets the server's answers to all five moves arrive, so the check below sees any that would
  // move the window back.
  PumpFor(100);
  RECT R;
  GetWindowRect(Upper, &R);
  EXPECT_EQ(R, Bounds(450, 210, 30, 20));
  EXPECT_EQ(RootPixel(450, 210), Rgb(kBlue));

  // A window manager moving the frame says so with a synthetic event in root coordinates.
  XEvent E{};
  E.xconfigure.type = ConfigureNotify;
  // For a synthetic ConfigureNotify, x and y are root coordinates; the back end must take them as
  // the window's new place.
  E.xconfigure.event = E.xconfigure.window = x11::XWindowOf(Upper);
  E.xconfigure.x = 380;
  E.xconfigure.y = 250;
  E.xconfigure.width = 30;
  E.xconfigure.height = 20;
  XSendEvent(Probe, E.xconfigure.window, False, StructureNotifyMask, &E);
  XSync(Probe, False);
  EXPECT_TRUE(PumpUntil([&] {
    RECT Now;
    GetWindowRect(Upper, &Now);
    return Now.Left == 380 && Now.Top == 250;
  }));

  // (210, 210) lies in Lower and no longer in Upper, which is now at (380, 250). A hidden window
  // has no X window here, and SW_SHOWNA shows it again without activating it.
  ShowWindow(Lower, SW_HIDE);
  Settle();
  EXPECT_EQ(RootPixel(210, 210), kRootColour);
  EXPECT_EQ(x11::XWindowOf(Lower), 0u);
  ShowWindow(Lower, SW_SHOWNA);
  Settle();
  EXPECT_EQ(RootPixel(210, 210), Rgb(kRed));
}

TEST_F(X11Test, KindsOfWindowsFollowTheirStyles) {
  // The owner is a captioned window, so that owned popups have something to be transient for.
  HWND Owner = Make("X11Red", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, Bounds(600, 40, 120, 80),
                    nullptr, "Owner form");
  const Atom Motif = XInternAtom(Probe, "_MOTIF_WM_HINTS", False);
  const Atom NetName = XInternAtom(Probe, "_NET_WM_NAME", False);
  const Atom State = XInternAtom(Probe, "_NET_WM_STATE", False);
  const Atom AboveAtom = XInternAtom(Probe, "_NET_WM_STATE_ABOVE", False);
  // Each case gives a style, whether the window is owned, and whether it should be
  // override-redirect, managed without decorations, or asked to be kept above.
  struct {
    DWORD Style, ExStyle;
    bool Owned;
    bool Override, Borderless, KeptAbove;
  } const Cases[] = {
      {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, false, false, false, false},
      {WS_OVERLAPPED | WS_CAPTION, WS_EX_TOPMOST, false, false, false, true},
      {WS_POPUP, 0, false, false, true, false},
      {WS_POPUP, WS_EX_TOOLWINDOW, false, true, false, false},
      {WS_POPUP, WS_EX_TOPMOST, false, true, false, false},
      {WS_POPUP, 0, true, true, false, false},
  };
  int Index = 0;
  // Each case window is destroyed at the end of its pass, so the next one starts alone; TearDown
  // skips these windows because they no longer exist.
  for (const auto& C : Cases) {
    const std::string Caption = "Case " + std::to_string(Index++);
    HWND W = Make("X11Blue", C.Style | WS_VISIBLE, C.ExStyle, Bounds(600, 200, 50, 50),
                  C.Owned ? Owner : nullptr, Caption.c_str());
    Settle();
    const Window Id = x11::XWindowOf(W);
    ASSERT_NE(Id, 0u) << Caption;
    XWindowAttributes A;
    XGetWindowAttributes(Probe, Id, &A);
    EXPECT_EQ(A.override_redirect != 0, C.Override) << Caption;
    Atom Type;
    int Format;
    unsigned long Count, After;
    unsigned char* Data = nullptr;
    // Motif hints come as five longs; flags 2 with decorations 0 means the window is managed but
    // undecorated.
    XGetWindowProperty(Probe, Id, Motif, 0, 5, False, AnyPropertyType, &Type, &Format, &Count,
                       &After, &Data);
    const bool NoDecorations = Data != nullptr && Count == 5 &&
                               reinterpret_cast<long*>(Data)[0] == 2 &&
                               reinterpret_cast<long*>(Data)[2] == 0;
    if (Data != nullptr) XFree(Data);
    EXPECT_EQ(NoDecorations, C.Borderless) << Caption;
    Data = nullptr;
    XGetWindowProperty(Probe, Id, NetName, 0, 64, False, AnyPropertyType, &Type, &Format, &Count,
                       &After, &Data);
    // The title property must carry the caption's bytes, which is how the cases are told apart.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Data), Count), Caption);
    if (Data != nullptr) XFree(Data);
    Data = nullptr;
    XGetWindowProperty(Probe, Id, State, 0, 8, False, XA_ATOM, &Type, &Format, &Count, &After,
                       &Data);
    // Kept above means exactly one state atom, and it is _NET_WM_STATE_ABOVE.
    const bool IsAbove =
        Data != nullptr && Count == 1 && reinterpret_cast<Atom*>(Data)[0] == AboveAtom;
    if (Data != nullptr) XFree(Data);
    EXPECT_EQ(IsAbove, C.KeptAbove) << Caption;
    Window For = 0;
    XGetTransientForHint(Probe, Id, &For);
    EXPECT_EQ(For, C.Owned ? x11::XWindowOf(Owner) : 0u) << Caption;
    DestroyWindow(W);
  }
  // Renaming after creation must update the window's name property as well.
  SetWindowText(Owner, "Renamed");
  Settle();
  XTextProperty Name;
  ASSERT_TRUE(XGetWMName(Probe, x11::XWindowOf(Owner), &Name));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Name.value), Name.nitems), "Renamed");
  XFree(Name.value);
}

TEST_F(X11Test, ClicksKeysAndWheelReachTheControls) {
  // The form covers x 100..299 and y 300..399; the button at client (20, 30), of size 60 x 25,
  // covers screen x 120..179 and y 330..354.
  HWND Form = Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(100, 300, 200, 100));
  HWND Button = Make("X11Blue", WS_CHILD | WS_VISIBLE, 0, Bounds(20, 30, 60, 25), Form);
  Settle();
  // (130, 340) lies in the button at its client point (10, 10). The click is sent to the form's X
  // window and must be routed to the child, so the form itself gets no button down.
  SendButton(Form, 130, 340, Button1, true);
  SendButton(Form, 130, 340, Button1, false);
  ASSERT_TRUE(PumpUntil([&] { return FindRecorded(Button, WM_LBUTTONUP) != nullptr; }));
  const TRecorded* Down = FindRecorded(Button, WM_LBUTTONDOWN);
  ASSERT_NE(Down, nullptr);
  EXPECT_EQ(GetXLParam(Down->lParam), 10);
  EXPECT_EQ(GetYLParam(Down->lParam), 10);
  EXPECT_EQ(Down->wParam, MK_LBUTTON);
  EXPECT_EQ(FindRecorded(Form, WM_LBUTTONDOWN), nullptr);

  // A click beside the control reaches the form.
  SendButton(Form, 290, 390, Button3, true);
  ASSERT_TRUE(PumpUntil([&] { return FindRecorded(Form, WM_RBUTTONDOWN) != nullptr; }));
  EXPECT_EQ(GetXLParam(FindRecorded(Form, WM_RBUTTONDOWN)->lParam), 190);
  SendButton(Form, 290, 390, Button3, false);
  ASSERT_TRUE(PumpUntil([&] { return FindRecorded(Form, WM_RBUTTONUP) != nullptr; }));

  // Keys go to the library's focus, the button, even though they are sent to the form's X window;
  // the log is cleared so only this phase is counted.
  SetFocus(Button);
  gRecorded.clear();
  SendKey(Form, XK_a, true);
  SendKey(Form, XK_a, false);
  // Return is pressed without a release, so the expected list ends its keys with a key down and a
  // character.
  SendKey(Form, XK_Return, true);
  // A Button4 press over the button is one wheel step up, a delta of 120 in the high word of
  // wParam, and it reaches the control under the pointer.
  SendButton(Form, 130, 340, Button4, true);
  ASSERT_TRUE(PumpUntil([&] { return FindRecorded(Button, WM_MOUSEWHEEL) != nullptr; }));
  struct {
    UINT Msg;
    WPARAM wParam;
  } const Expected[] = {
      {WM_KEYDOWN, 'A'},       {WM_CHAR, 'a'},  {WM_KEYUP, 'A'},
      {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_MOUSEWHEEL, WPARAM{120} << 16},
  };
  // Pointer moves are dropped before comparing, so that only the keys and the wheel are checked,
  // in order.
  std::vector<TRecorded> Seen;
  for (const TRecorded& R : gRecorded) {
    if (R.Msg != WM_MOUSEMOVE) Seen.push_back(R);
  }
  ASSERT_EQ(Seen.size(), std::size(Expected));
  for (std::size_t I = 0; I < Seen.size(); ++I) {
    EXPECT_EQ(Seen[I].Wnd, Button) << I;
    EXPECT_EQ(Seen[I].Msg, Expected[I].Msg) << I;
    EXPECT_EQ(Seen[I].wParam, Expected[I].wParam) << I;
  }
}

TEST_F(X11Test, CaptureGrabsThePointer) {
  HWND Form = Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(100, 450, 80, 80));
  Settle();
  const Window Root = DefaultRootWindow(Probe);
  // Tries to grab the pointer from the probe and releases at once if that worked, so the probe
  // never keeps the pointer. AlreadyGrabbed means another client, the back end, holds it.
  const auto ProbeGrab = [&] {
    const int R = XGrabPointer(Probe, Root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0,
                               0, CurrentTime);
    if (R == GrabSuccess) XUngrabPointer(Probe, CurrentTime);
    XSync(Probe, False);
    return R;
  };
  SetCapture(Form);
  // The back end's grab must reach the server before the probe tries its own.
  x11::Sync();
  EXPECT_EQ(ProbeGrab(), AlreadyGrabbed);
  ReleaseCapture();
  x11::Sync();
  EXPECT_EQ(ProbeGrab(), GrabSuccess);
}

TEST_F(X11Test, ShapedWindowLeavesTheRootOutsideItsRegion) {
  HWND W = Make("X11Green", WS_POPUP | WS_VISIBLE, 0, Bounds(300, 300, 60, 60));
  // An L shape: a bar 60 wide and 20 high along the top, and a stem 20 wide down the left side.
  // The window is at (300, 300), so the bar spans y 300..319 and the stem x 300..319.
  HRGN L = CreateRectRgn(0, 0, 60, 20);
  HRGN Stem = CreateRectRgn(0, 0, 20, 60);
  CombineRgn(L, L, Stem, RGN_OR);
  DeleteObject(Stem);
  SetWindowRgn(W, L, true);
  Settle();
  // Far ends of the bar and the stem show green; the pixels just below the bar's end and right of
  // the stem's foot, and the cut-away square, show the root.
  struct {
    int X, Y;
    unsigned long Expected;
  } const Cases[] = {
      {305, 305, Rgb(kGreen)}, {359, 319, Rgb(kGreen)}, {319, 359, Rgb(kGreen)},
      {359, 320, kRootColour}, {320, 359, kRootColour}, {340, 340, kRootColour},
      {359, 359, kRootColour},
  };
  for (const auto& C : Cases) EXPECT_EQ(RootPixel(C.X, C.Y), C.Expected) << C.X << "," << C.Y;
  // A null region gives the whole rectangle back, so the cut-away square shows green again.
  SetWindowRgn(W, nullptr, true);
  Settle();
  EXPECT_EQ(RootPixel(340, 340), Rgb(kGreen));
}

TEST_F(X11Test, LayeredWindowsComposeOverWhatLiesBehindWithoutACompositor) {
  // The composition checked here is the back end's own, done only when it has found no compositing
  // manager.
  ASSERT_FALSE(x11::HasCompositor());
  // Green ground at x 500..599 and y 100..199, under the per-pixel window and the keyed one.
  Make("X11Green", WS_POPUP | WS_VISIBLE, 0, Bounds(500, 100, 100, 100));
  // Per-pixel alpha: premultiplied red at alpha 128.
  HWND PerPixel =
      Make("X11Blue", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, Bounds(520, 120, 20, 20));
  void* Bits = nullptr;
  BITMAPINFO Info;
  Info.bmiHeader.biWidth = 20;
  Info.bmiHeader.biHeight = -20;
  Info.bmiHeader.biBitCount = 32;
  HBITMAP B = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  // Each 32-bit pixel is alpha 0x80 and premultiplied red 0x80 with no green or blue, in the order
  // alpha, red, green, blue from the high byte; the negative height makes the rows run top-down.
  for (int I = 0; I < 400; ++I) static_cast<std::uint32_t*>(Bits)[I] = 0x80800000u;
  HDC Mem = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(Mem, B);
  // With AC_SRC_ALPHA and constant alpha 255, each pixel's own alpha alone decides the blend.
  BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  POINT Src{0, 0};
  ASSERT_TRUE(
      UpdateLayeredWindow(PerPixel, nullptr, nullptr, nullptr, Mem, &Src, 0, &Blend, ULW_ALPHA));
  SelectObject(Mem, Old);
  DeleteDC(Mem);
  DeleteObject(B);
  ShowWindow(PerPixel, SW_SHOWNA);
  // Constant alpha 64 over the root, and a colour key over the green window.
  HWND Faded =
      Make("X11Blue", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, Bounds(700, 120, 20, 20));
  // Constant alpha 64 for the whole window, which lies over the bare root at x 700..719.
  SetLayeredWindowAttributes(Faded, 0, 64, LWA_ALPHA);
  ShowWindow(Faded, SW_SHOWNA);
  HWND Keyed =
      Make("X11Blue", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, Bounds(560, 160, 20, 20));
  // The key is the class's own colour, so every pixel of the window is transparent.
  SetLayeredWindowAttributes(Keyed, kBlue, 255, LWA_COLORKEY);
  ShowWindow(Keyed, SW_SHOWNA);
  Settle();

  // Over kGreen this gives red 128 + (40 * 127 + 127) / 255 = 148, green 90 and blue 35.
  const auto OverPremultiplied = [](unsigned long Under) {
    // s + d * (255 - 128) / 255 per channel, red 128, green and blue 0.
    const auto M = [](unsigned long D) { return (D * 127 + 127) / 255; };
    return ((128 + M(Channel(Under, 16))) << 16) | (M(Channel(Under, 8)) << 8) |
           M(Channel(Under, 0));
  };
  // A weight of 64 for the window and 191 for what lies under it, rounded. For example, blue 220
  // over the root's blue 0x50 gives (220 * 64 + 80 * 191 + 127) / 255 = 115.
  const auto Faded64 = [](unsigned long Over, unsigned long Under) {
    unsigned long R = 0;
    for (int S = 0; S < 24; S += 8) {
      R |= ((Channel(Over, S) * 64 + Channel(Under, S) * 191 + 127) / 255) << S;
    }
    return R;
  };
  EXPECT_EQ(RootPixel(530, 130), OverPremultiplied(Rgb(kGreen)));
  EXPECT_EQ(RootPixel(710, 130), Faded64(Rgb(kBlue), kRootColour));
  EXPECT_EQ(RootPixel(570, 170), Rgb(kGreen));  // every pixel of it is the key

  // Moved over the bare root, it is composed over what lies there now.
  SetWindowPos(PerPixel, nullptr, 800, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(RootPixel(810, 130), OverPremultiplied(kRootColour));
  // The green window, no longer covered, shows its own colour at the old place.
  EXPECT_EQ(RootPixel(530, 130), Rgb(kGreen));
}

TEST_F(X11Test, WithACompositorLayeredWindowsGetAnAlphaVisualAndTheOpacityProperty) {
  XVisualInfo Info;
  // A per-pixel alpha window needs a 32-bit TrueColor visual; without one the test has nothing to
  // check.
  if (!XMatchVisualInfo(Probe, DefaultScreen(Probe), 32, TrueColor, &Info)) {
    GTEST_SKIP() << "the display has no 32-bit visual";
  }
  // The probe poses as a compositing manager; the back end looks for one when it starts.
  const Window Owner = XCreateSimpleWindow(Probe, DefaultRootWindow(Probe), 0, 0, 1, 1, 0, 0, 0);
  const Atom Selection = XInternAtom(Probe, "_NET_WM_CM_S0", False);
  XSetSelectionOwner(Probe, Selection, Owner, CurrentTime);
  XSync(Probe, False);
  x11::Stop();
  ASSERT_TRUE(x11::Start());
  // On leaving, the selection owner is destroyed first, which frees the selection, and only then
  // is the back end restarted. Later tests, such as the one that asserts there is no compositor,
  // then see none.
  struct TRestart {
    Display* D;
    Window W;
    ~TRestart() {
      XDestroyWindow(D, W);  // gives up the selection
      XSync(D, False);
      x11::Stop();
      x11::Start();
    }
  } Restart{Probe, Owner};
  ASSERT_TRUE(x11::HasCompositor());

  HWND PerPixel =
      Make("X11Blue", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, Bounds(1000, 100, 10, 10));
  HBITMAP B = CreateCompatibleBitmap(nullptr, 10, 10);
  HDC Mem = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(Mem, B);
  // Fills the picture with red 128, which reaches the screen unchanged.
  HBRUSH Half = CreateSolidBrush(RGB(128, 0, 0));
  RECT All{0, 0, 10, 10};
  FillRect(Mem, &All, Half);
  DeleteObject(Half);
  BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  POINT Src{0, 0};
  UpdateLayeredWindow(PerPixel, nullptr, nullptr, nullptr, Mem, &Src, 0, &Blend, ULW_ALPHA);
  SelectObject(Mem, Old);
  DeleteDC(Mem);
  DeleteObject(B);
  ShowWindow(PerPixel, SW_SHOWNA);
  HWND Faded =
      Make("X11Blue", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, Bounds(1000, 200, 10, 10));
  SetLayeredWindowAttributes(Faded, 0, 64, LWA_ALPHA);
  ShowWindow(Faded, SW_SHOWNA);
  Settle();

  XWindowAttributes A;
  XGetWindowAttributes(Probe, x11::XWindowOf(PerPixel), &A);
  EXPECT_EQ(A.depth, 32);
  // The premultiplied pixels go as they are (Xvfb itself shows them without blending).
  EXPECT_EQ(RootPixel(1005, 105), 0x800000u);
  XGetWindowAttributes(Probe, x11::XWindowOf(Faded), &A);
  // Constant alpha alone keeps the default depth; the fade is left to the manager through the
  // opacity property.
  EXPECT_EQ(A.depth, DefaultDepth(Probe, DefaultScreen(Probe)));
  EXPECT_EQ(RootPixel(1005, 205), Rgb(kBlue));
  Atom Type;
  int Format;
  unsigned long Count, After;
  unsigned char* Data = nullptr;
  XGetWindowProperty(Probe, x11::XWindowOf(Faded),
                     XInternAtom(Probe, "_NET_WM_WINDOW_OPACITY", False), 0, 1, False, XA_CARDINAL,
                     &Type, &Format, &Count, &After, &Data);
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Count, 1u);
  // The opacity is the 8-bit alpha scaled to 32 bits by repeating the byte: 64 gives 0x40404040.
  EXPECT_EQ(*reinterpret_cast<unsigned long*>(Data), 64ul * 0x01010101ul);
  XFree(Data);
}

TEST_F(X11Test, ExposedAreasRepaintFromTheBackingSurface) {
  Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(900, 400, 100, 100));
  Settle();
  // Another client's window covers ours and goes; nothing of ours is painted again, the
  // surface is shown again.
  XSetWindowAttributes A{};
  A.override_redirect = True;
  A.background_pixel = 0x00FF00;
  const Window Cover =
      XCreateWindow(Probe, DefaultRootWindow(Probe), 920, 420, 40, 40, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &A);
  XMapRaised(Probe, Cover);
  XSync(Probe, False);
  EXPECT_EQ(RootPixel(930, 430), 0x00FF00u);
  // The screen copy reads the display, other clients' windows included.
  EXPECT_EQ(CopiedPixel(930, 430), 0x00FF00u);
  XDestroyWindow(Probe, Cover);
  XSync(Probe, False);
  // Once the cover goes, the back end must restore the uncovered area from what it already
  // painted; the wait allows for the Expose round trip.
  EXPECT_TRUE(PumpUntil([] { return RootPixel(930, 430) == Rgb(kRed); }));
}

TEST_F(X11Test, TheManagersCloseRequestClosesTheWindow) {
  HWND W = Make("X11Red", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, Bounds(100, 600, 100, 80));
  Settle();
  // The close request a manager sends: WM_PROTOCOLS with WM_DELETE_WINDOW as its first datum. With
  // an empty event mask XSendEvent delivers it to the window's creator, the back end.
  XEvent E{};
  E.xclient.type = ClientMessage;
  E.xclient.window = x11::XWindowOf(W);
  E.xclient.message_type = XInternAtom(Probe, "WM_PROTOCOLS", False);
  E.xclient.format = 32;
  E.xclient.data.l[0] = static_cast<long>(XInternAtom(Probe, "WM_DELETE_WINDOW", False));
  XSendEvent(Probe, E.xclient.window, False, 0, &E);
  XSync(Probe, False);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(W); }));
  // (150, 640) lies inside the closed window, which covered x 100..199 and y 600..679.
  EXPECT_EQ(RootPixel(150, 640), kRootColour);
}

TEST_F(X11Test, AnIdleWaitSleepsInPoll) {
  // Runs pending work first, so it does not count against the CPU time measured below.
  Application->ProcessMessages();
  const std::uintptr_t Id = SetTimer(nullptr, 0, 300, nullptr);
  timespec Cpu0, Cpu1;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Cpu0);
  const auto Wall0 = std::chrono::steady_clock::now();
  TMsg Msg;
  // Messages other than the timer may come first; the loop waits for the timer itself.
  do {
    ASSERT_TRUE(GetMessage(&Msg, nullptr, 0, 0));
  } while (Msg.message != WM_TIMER);
  const auto Wall = std::chrono::steady_clock::now() - Wall0;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Cpu1);
  KillTimer(nullptr, Id);
  const double CpuMs = (Cpu1.tv_sec - Cpu0.tv_sec) * 1e3 + (Cpu1.tv_nsec - Cpu0.tv_nsec) / 1e6;
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Wall).count(), 299);
  // Waiting 300 ms while spinning would cost close to 300 ms of CPU; under 15 ms means the wait
  // slept.
  EXPECT_LT(CpuMs, 15.0);
}

// Keys pressed by another client (xdotool through XTest) with the server's keyboard set to
// Russian, Polish and German layouts: each character arrives whole, and Control combinations
// give their control character only, also on a Cyrillic layout.
TEST_F(X11Test, KeysOfEveryLayoutTypeTheirCharacters) {
  // The shell's command -v exits non-zero when a tool is missing, and the test is then skipped.
  if (std::system("command -v xdotool > /dev/null && command -v setxkbmap > /dev/null") != 0) {
    GTEST_SKIP() << "xdotool or setxkbmap is not installed (scripts/setup.sh installs them)";
  }
  HWND Form = Make("X11Red", WS_POPUP | WS_VISIBLE, 0, Bounds(100, 300, 200, 100));
  Settle();
  SetFocus(Form);
  // Keys pressed through XTest go to the server's input focus, so the X focus is set as well as
  // the library's.
  XSetInputFocus(Probe, x11::XWindowOf(Form), RevertToParent, CurrentTime);
  XSync(Probe, False);
  // The keys to press on each layout and the WM_CHAR values they must give, in order; a Control
  // combination yields only its control character.
  struct {
    const char* Layout;
    const char* Keys;
    std::vector<WPARAM> Chars;
  } const Cases[] = {
      {"ru",
       "Cyrillic_a Cyrillic_zhe Cyrillic_ZHE Cyrillic_ya ctrl+Cyrillic_es",
       {0x430, 0x436, 0x416, 0x44F, 0x03}},
      {"pl", "aogonek lstroke ctrl+a ctrl+v", {0x105, 0x142, 0x01, 0x16}},
      {"de", "EuroSign ctrl+z ctrl+x", {0x20AC, 0x1A, 0x18}},
  };
  auto Chars = [&] {
    std::vector<WPARAM> Out;
    for (const TRecorded& R : gRecorded) {
      if (R.Msg == WM_CHAR) Out.push_back(R.wParam);
    }
    return Out;
  };
  for (const auto& C : Cases) {
    // A layout the server cannot load skips its case rather than failing the test.
    const std::string SetLayout = std::string("setxkbmap ") + C.Layout;
    if (std::system(SetLayout.c_str()) != 0) {
      std::printf("layout %s is not available here\n", C.Layout);
      continue;
    }
    Settle();
    gRecorded.clear();
    const std::string Press = std::string("xdotool key --delay 20 ") + C.Keys;
    ASSERT_EQ(std::system(Press.c_str()), 0) << Press;
    // Waits until at least as many characters as expected have arrived, then pumps 100 ms more so
    // that any extra character would show in the comparison.
    EXPECT_TRUE(PumpUntil([&] { return Chars().size() >= C.Chars.size(); })) << C.Layout;
    PumpFor(100);  // nothing more arrives
    EXPECT_EQ(Chars(), C.Chars) << C.Layout;
  }
  // Puts the US layout back, so later tests press keys on the usual map.
  ASSERT_EQ(std::system("setxkbmap us"), 0);
  Settle();
}

// The clipboard and the primary selection are the display's: text another program (xclip)
// put there is read here, and text copied here is read by it while our loop serves it.
TEST_F(X11Test, ClipboardIsSharedWithOtherPrograms) {
  if (std::system("command -v xclip > /dev/null") != 0) {
    GTEST_SKIP() << "xclip is not installed (scripts/setup.sh installs it)";
  }
  char Dir[] = "/tmp/lx_clip_XXXXXX";
  ASSERT_NE(mkdtemp(Dir), nullptr);
  const std::string Out = std::string(Dir) + "/out";
  // Reads the whole output file, or returns empty if it does not exist yet.
  auto ReadOut = [&] {
    std::string S;
    if (FILE* F = std::fopen(Out.c_str(), "rb")) {
      char Buf[256];
      std::size_t N;
      while ((N = std::fread(Buf, 1, sizeof(Buf), F)) > 0) S.append(Buf, N);
      std::fclose(F);
    }
    return S;
  };
  const struct {
    const char* Name;
    TClipboard* Board;
  } Boards[] = {{"clipboard", Clipboard()}, {"primary", PrimarySelection()}};
  for (const auto& B : Boards) {
    // xclip stays in the background as the owner until someone else takes the selection.
    const std::string In =
        std::string("printf '\\320\\266 \\304\\205 x' | xclip -selection ") + B.Name + " -i";
    const Atom Sel =
        XInternAtom(Probe, B.Name == std::string("clipboard") ? "CLIPBOARD" : "PRIMARY", False);
    // The owner before the copy, so the wait below sees a change of owner rather than an owner
    // already there.
    const Window Before = XGetSelectionOwner(Probe, Sel);
    ASSERT_EQ(std::system(In.c_str()), 0);
    // xclip takes the selection in its background process, after the command returned.
    ASSERT_TRUE(PumpUntil([&] {
      const Window W = XGetSelectionOwner(Probe, Sel);
      return W != 0 && W != Before;
    })) << B.Name;
    // The same checks run for the clipboard and for the primary selection.
    EXPECT_TRUE(B.Board->HasText()) << B.Name;
    EXPECT_EQ(B.Board->AsText(), "\u0436 \u0105 x") << B.Name;

    B.Board->SetAsText("\u20AC copied");
    EXPECT_EQ(B.Board->AsText(), "\u20AC copied");
    // Removing the old file first keeps the previous round's text from satisfying the wait.
    std::remove(Out.c_str());
    // The reader runs in the background, so system returns at once; our loop must keep running to
    // answer its request, which PumpUntil does.
    const std::string Read = std::string("xclip -selection ") + B.Name + " -o > " + Out + " &";
    ASSERT_EQ(std::system(Read.c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return ReadOut() == "\u20AC copied"; }))
        << B.Name << ": " << ReadOut();
  }
  // Cleared, the clipboard has no owner and no text; a read returns at once.
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasText());
  EXPECT_EQ(Clipboard()->AsText(), "");
  std::remove(Out.c_str());
  rmdir(Dir);
}

// Texts larger than one request go between programs in pieces (INCR), both ways.
TEST_F(X11Test, LargeClipboardTextsGoInPieces) {
  if (std::system("command -v xclip > /dev/null") != 0) {
    GTEST_SKIP() << "xclip is not installed (scripts/setup.sh installs it)";
  }
  char Dir[] = "/tmp/lx_clip_XXXXXX";
  ASSERT_NE(mkdtemp(Dir), nullptr);
  const std::string In = std::string(Dir) + "/in", Out = std::string(Dir) + "/out";
  auto ReadFile = [](const std::string& Name) {
    std::string S;
    if (FILE* F = std::fopen(Name.c_str(), "rb")) {
      char Buf[65536];
      std::size_t N;
      while ((N = std::fread(Buf, 1, sizeof(Buf), F)) > 0) S.append(Buf, N);
      std::fclose(F);
    }
    return S;
  };
  // Ours about 1 MB, many times what we put in one request; theirs about 5 MB, more than xclip
  // puts in one even with big requests.
  std::string Theirs, Ours;
  // Theirs gets 250000 numbered lines and Ours 60000, both with non-ASCII characters, so
  // multi-byte text crosses the piece boundaries.
  for (int I = 0; I < 250000; ++I) {
    Theirs += "\u0436 \u0105 \u20AC " + std::to_string(I) + "\n";
    if (I < 60000) Ours += "line " + std::to_string(I) + " \u00E9\n";
  }
  if (FILE* F = std::fopen(In.c_str(), "wb")) {
    std::fwrite(Theirs.data(), 1, Theirs.size(), F);
    std::fclose(F);
  }
  const Atom Sel = XInternAtom(Probe, "CLIPBOARD", False);
  const Window Before = XGetSelectionOwner(Probe, Sel);
  ASSERT_EQ(std::system(("xclip -selection clipboard -i < " + In).c_str()), 0);
  ASSERT_TRUE(PumpUntil([&] {
    const Window W = XGetSelectionOwner(Probe, Sel);
    return W != 0 && W != Before;
  }));
  const std::string Read = Clipboard()->AsText();
  EXPECT_EQ(Read.size(), Theirs.size());
  // EXPECT_TRUE does not print both strings on failure, so a mismatch does not flood the log with
  // megabytes of text.
  EXPECT_TRUE(Read == Theirs);

  Clipboard()->SetAsText(Ours);
  ASSERT_EQ(std::system(("xclip -selection clipboard -o > " + Out + " &").c_str()), 0);
  // The background reader writes as the pieces come, so the wait is for the full size before the
  // contents are compared.
  EXPECT_TRUE(PumpUntil([&] { return ReadFile(Out).size() == Ours.size(); }))
      << ReadFile(Out).size();
  EXPECT_TRUE(ReadFile(Out) == Ours);
  Clipboard()->Clear();
  std::remove(In.c_str());
  std::remove(Out.c_str());
  rmdir(Dir);
}

// A window without a sizing frame tells the manager its size as least and greatest, also after
// the program sizes it; one with the frame sets no limits.
TEST_F(X11Test, FixedWindowsAskTheManagerForAFixedSize) {
  HWND Fixed = Make("X11Red", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                    Bounds(100, 100, 220, 140));
  HWND Sizable = Make("X11Blue", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 0,
                      Bounds(400, 100, 200, 120));
  Settle();
  // Reads a window's WM size hints through the probe; a failed read is reported but still returns
  // the zeroed hints.
  auto Hints = [&](HWND W) {
    XSizeHints H{};
    long Supplied = 0;
    EXPECT_NE(XGetWMNormalHints(Probe, x11::XWindowOf(W), &H, &Supplied), 0);
    return H;
  };
  XSizeHints H = Hints(Fixed);
  // Without a sizing frame the least and greatest size both equal the window's size, and
  // USPosition asks the manager to keep the program's place.
  ASSERT_TRUE((H.flags & PMinSize) && (H.flags & PMaxSize));
  EXPECT_EQ(H.min_width, 220);
  EXPECT_EQ(H.max_width, 220);
  EXPECT_EQ(H.min_height, 140);
  EXPECT_EQ(H.max_height, 140);
  EXPECT_TRUE(H.flags & USPosition);
  // Resizing the fixed window from the program must move both limits to the new size.
  SetWindowPos(Fixed, nullptr, 0, 0, 260, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  H = Hints(Fixed);
  EXPECT_EQ(H.min_width, 260);
  EXPECT_EQ(H.max_width, 260);
  EXPECT_EQ(H.min_height, 150);
  EXPECT_EQ(H.max_height, 150);
  H = Hints(Sizable);
  // A window with a sizing frame sets neither limit.
  EXPECT_FALSE(H.flags & (PMinSize | PMaxSize));
}

// Under a window manager (scripts/x11_test.sh runs this with openbox): the client area is where
// the program put it, the frame goes around it; the manager sizes a window with a sizing frame
// when asked and leaves one without it as it is.
TEST_F(X11Test, UnderAManagerFixedWindowsKeepTheirSizeAndWindowsTheirPlace) {
  const char* Manager = std::getenv("LX_X11_WM");
  if (Manager == nullptr || *Manager == '\0') {
    GTEST_SKIP() << "needs a window manager (scripts/x11_test.sh starts openbox for it)";
  }
  if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  HWND Fixed = Make("X11Red", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                    Bounds(100, 120, 220, 140));
  HWND Sizable = Make("X11Blue", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 0,
                      Bounds(500, 120, 200, 120));
  Settle();
  const Window RootW = DefaultRootWindow(Probe);
  // The manager's frame: the client's ancestor just below the root.
  auto FrameOf = [&](HWND W) {
    Window Cur = x11::XWindowOf(W);
    for (;;) {
      Window R = 0, Parent = 0, *Kids = nullptr;
      unsigned N = 0;
      if (!XQueryTree(Probe, Cur, &R, &Parent, &Kids, &N)) return Window{0};
      if (Kids != nullptr) XFree(Kids);
      if (Parent == RootW || Parent == 0) return Cur;
      Cur = Parent;
    }
  };
  // A window is framed once its topmost ancestor below the root is not the window itself.
  auto Framed = [&](HWND W) { return FrameOf(W) != x11::XWindowOf(W); };
  // A manager that has just started may still be reading its configuration: it frames the
  // windows once it handles events.
  ASSERT_TRUE(PumpUntil([&] { return Framed(Fixed) && Framed(Sizable); }, 20000)) << Manager;
  // Where the client area is on the screen, as the server has it.
  auto ClientRect = [&](HWND W) {
    int X = 0, Y = 0;
    Window Child = 0, R = 0;
    int GX = 0, GY = 0;
    unsigned GW = 0, GH = 0, B = 0, D = 0;
    XTranslateCoordinates(Probe, x11::XWindowOf(W), RootW, 0, 0, &X, &Y, &Child);
    XGetGeometry(Probe, x11::XWindowOf(W), &R, &GX, &GY, &GW, &GH, &B, &D);
    return Bounds(X, Y, static_cast<int>(GW), static_cast<int>(GH));
  };
  auto WindowRectOf = [](HWND W) {
    RECT R;
    GetWindowRect(W, &R);
    return TRect{R.Left, R.Top, R.Right, R.Bottom};
  };
  EXPECT_TRUE(PumpUntil([&] { return ClientRect(Fixed) == Bounds(100, 120, 220, 140); }, 20000))
      << ClientRect(Fixed).Left << "," << ClientRect(Fixed).Top;
  // The library's window rect is the client area here, because the frame is drawn by the manager
  // around it.
  EXPECT_EQ(WindowRectOf(Fixed), Bounds(100, 120, 220, 140));
  EXPECT_TRUE(PumpUntil([&] { return ClientRect(Sizable) == Bounds(500, 120, 200, 120); }, 20000));

  // Another client asks the manager to size both; it handles the requests in order, so once
  // the second is done the first is too.
  const std::string Ask = "xdotool windowsize " + std::to_string(x11::XWindowOf(Fixed)) +
                          " 300 200 windowsize " + std::to_string(x11::XWindowOf(Sizable)) +
                          " 300 200";
  ASSERT_EQ(std::system(Ask.c_str()), 0);
  // The manager handles the requests in order, so once the sizable window reaches 300, the fixed
  // window's request has also been handled.
  ASSERT_TRUE(PumpUntil([&] { return WindowRectOf(Sizable).Width() == 300; }, 20000));
  // The fixed window's equal least and greatest sizes keep it at 220 x 140.
  EXPECT_EQ(ClientRect(Fixed).Width(), 220);
  EXPECT_EQ(ClientRect(Fixed).Height(), 140);
  EXPECT_EQ(WindowRectOf(Fixed).Width(), 220);
}

TEST(X11Keys, KeySymbolsMapToVirtualKeysAndCharacters) {
  // Each key symbol with its virtual key and its character, 0 where it has none. Symbols of the
  // form 0x01000000 plus a code point are X's Unicode key symbols; a control code or a surrogate
  // among them gives no character.
  struct {
    unsigned long Sym;
    UINT Key;
    unsigned Char;
  } const Cases[] = {
      {XK_a, 'A', 'a'},          {XK_A, 'A', 'A'},
      {XK_7, '7', '7'},          {XK_F5, 0x74, 0},
      {XK_Delete, VK_DELETE, 0}, {XK_Left, VK_LEFT, 0},
      {XK_Shift_L, VK_SHIFT, 0}, {XK_Control_R, VK_CONTROL, 0},
      {XK_KP_3, 0x63, '3'},      {XK_eacute, 0, 0xE9},
      {0x010020AC, 0, 0x20AC},   {XK_comma, 0xBC, ','},
      {XK_EuroSign, 0, 0x20AC},  {0x01000105, 0, 0x105},
      {0x0100001B, 0, 0},        {0x0100D800, 0, 0},
      {XK_Cyrillic_zhe, 0, 0},   {XK_KP_Add, 0x6B, '+'},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(x11::VirtualKeyOfKeySym(C.Sym), C.Key) << std::hex << C.Sym;
    EXPECT_EQ(x11::UcsOfKeySym(C.Sym), C.Char) << std::hex << C.Sym;
  }
  // Letter keys by position (evdev key codes): Q, A, Z, C, V, M; others have none.
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(24), static_cast<UINT>('Q'));
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(38), static_cast<UINT>('A'));
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(52), static_cast<UINT>('Z'));
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(54), static_cast<UINT>('C'));
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(55), static_cast<UINT>('V'));
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(58), static_cast<UINT>('M'));
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(34), 0u);
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(59), 0u);
  EXPECT_EQ(x11::VirtualKeyOfLetterKeycode(9), 0u);
  // Cursor shapes map to X font cursors: an unknown shape gives the left pointer and none gives
  // -1.
  EXPECT_EQ(x11::FontCursorOfShape("hand"), XC_hand2);
  EXPECT_EQ(x11::FontCursorOfShape("sizewe"), XC_sb_h_double_arrow);
  EXPECT_EQ(x11::FontCursorOfShape("no such shape"), XC_left_ptr);
  EXPECT_EQ(x11::FontCursorOfShape("none"), -1);
}

TEST(X11Keys, KeyPressesTypeCharacters) {
  // Each key symbol, virtual key, Control state and input-method text, with the characters the key
  // must type.
  struct {
    unsigned long Sym;
    UINT Vk;
    bool Ctrl;
    const char* Text;
    std::u32string Typed;
  } const Cases[] = {
      // Control combinations type their control character only, never the letter.
      {XK_a, 'A', true, "\x01", U"\x01"},
      {XK_c, 'C', true, "\x03", U"\x03"},
      {XK_V, 'V', true, "\x16", U"\x16"},
      {XK_x, 'X', true, "", U"\x18"},
      {XK_z, 'Z', true, "\x1a", U"\x1a"},
      {XK_bracketleft, 0xDB, true, "\x1b", U"\x1b"},
      {XK_1, '1', true, "1", U""},
      {XK_F5, 0x74, true, "", U""},
      // On a Cyrillic layout the key's position still makes the shortcut.
      {XK_Cyrillic_es, 'C', true, "\xd1\x81", U"\x03"},
      {XK_Return, VK_RETURN, false, "\r", U"\r"},
      {XK_Return, VK_RETURN, true, "\n", U"\n"},
      {XK_KP_Enter, VK_RETURN, false, "\r", U"\r"},
      {XK_Tab, VK_TAB, false, "\t", U"\t"},
      {XK_Tab, VK_TAB, true, "\t", U""},
      {XK_BackSpace, VK_BACK, false, "\b", U"\b"},
      {XK_Escape, VK_ESCAPE, false, "\x1b", U"\x1b"},
      {XK_Delete, VK_DELETE, false, "\x7f", U""},
      // The input method's text, whole code points, whatever their low byte.
      {XK_Cyrillic_a, 'F', false, "\xd0\xb0", U"\u0430"},
      {XK_Cyrillic_ZHE, 0xBA, false, "\xd0\x96", U"\u0416"},
      {XK_aogonek, 'A', false, "\xc4\x85", U"\u0105"},
      {XK_lstroke, 'L', false, "\xc5\x82", U"\u0142"},
      {XK_EuroSign, 'E', false, "\xe2\x82\xac", U"\u20ac"},
      {0x0101F600, 0, false, "\xf0\x9f\x98\x80", U"\U0001F600"},
      {NoSymbol, 0, false, "\xc3\xa9\xc3\xa8", U"\u00e9\u00e8"},
      // Broken bytes and control codes in the text are dropped.
      {XK_a, 'A', false,
       "a\xff\x05"
       "b",
       U"ab"},
      // Without an input method the key symbol says it.
      {XK_eacute, 0, false, "", U"\u00e9"},
      {0x01000105, 0, false, "", U"\u0105"},
      {XK_F5, 0x74, false, "", U""},
  };
  // Each case must give exactly these code points; an empty result means the key types nothing.
  for (const auto& C : Cases) {
    EXPECT_EQ(x11::CharsOfKey(C.Sym, C.Vk, C.Ctrl, C.Text), C.Typed)
        << std::hex << C.Sym << " ctrl " << C.Ctrl;
  }
}

// The form animation: a masked form appears shaped through XShape, and its show and hide
// transitions play (no compositor here: both are picture transitions).
TEST_F(X11Test, AMaskedFormAppearsShapedAndItsTransitionsPlay) {
  // A 300 x 200 white mask with black 40 x 40 squares in its corners; the black squares are what
  // the shape cuts away.
  TPicture Mask;
  TBitmap* B = Mask.Bitmap();
  B->SetPixelFormat(pf32bit);
  B->SetSize(300, 200);
  B->Canvas()->Brush()->SetColor(clWhite);
  B->Canvas()->FillRect(Rect(0, 0, 300, 200));
  B->Canvas()->Brush()->SetColor(clBlack);
  for (const TRect& R :
       {Rect(0, 0, 40, 40), Rect(260, 0, 300, 40), Rect(0, 160, 40, 200), Rect(260, 160, 300, 200)})
    B->Canvas()->FillRect(R);

  auto Form = std::make_unique<TForm>();
  Form->SetBorderStyle(bsNone);
  // The form is 120 x 80 here; InitFormHandle gives it the mask's size of 300 x 200, so on screen
  // it covers x 400..699 and y 300..499.
  Form->SetBounds(400, 300, 120, 80);
  Form->SetColor(clRed);
  TlxAnimation Ani;
  Ani.SetEffect("[ FADE ] - Fade");
  Ani.SetTime(300);
  int Played = 0;
  // Show and hide use the same animation, so Played counts both starts.
  Ani.OnStart = [&Played](TObject*) { ++Played; };
  auto* FA = new TlxAnimationForm(Form.get());
  FA->SetMask(&Mask);
  FA->SetShowAnimation(&Ani);
  FA->SetHideAnimation(&Ani);
  FA->InitFormHandle();
  ASSERT_EQ(Form->Width(), 300);

  Form->Show();
  // Waits until the show transition has started and the animation has released the form, so the
  // pixels below are the finished form.
  ASSERT_TRUE(PumpUntil([&] { return Played == 1 && !Ani.IsControlFrozen(nullptr); }, 5000));
  ASSERT_TRUE(PumpUntil([&] { return RootPixel(550, 400) == 0xFF0000; }, 5000));
  // The corners are cut away: the root shows there.
  EXPECT_EQ(RootPixel(405, 305), kRootColour);
  EXPECT_EQ(RootPixel(694, 494), kRootColour);
  EXPECT_EQ(RootPixel(450, 305), 0xFF0000u);

  Form->Hide();
  // Hide starts the hide transition at once, before any pumping.
  EXPECT_EQ(Played, 2);
  EXPECT_TRUE(PumpUntil([&] { return RootPixel(550, 400) == kRootColour; }, 5000));
  // The form was not made by Make, so it is destroyed here, and its destruction is processed
  // before TearDown runs.
  Form.reset();
  Application->ProcessMessages();
}

}  // namespace
}  // namespace lx
