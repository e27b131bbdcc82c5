// Input: hit testing, mouse routing with capture and enter/leave tracking, activation, focus,
// keys and the cursor.
#include <array>
#include <cstdlib>

#include "platform/ui/clock.h"

#include "platform/ui/backend_hooks.h"
#include "platform/ui/window_internal.h"

namespace lx {

namespace {

// Keeps one process-wide input state (capture, focus, active and hover windows, cursor position
// and shape, a key-down table and the last left press) and turns back-end pointer, key and
// character events into posted window messages. Mouse events enter through InputMouseMove,
// InputMouseButton and InputMouseWheel, which update the cursor and key table before RouteMouse
// picks a target: the capture window if there is one, otherwise the deepest enabled window under
// the point, handed up past HTTRANSPARENT answers. SetActiveWindow and SetFocus call each other,
// and both check windows again with CheckWindow after sent messages, because handlers can destroy
// them. ForgetWindowInput clears any stored pointer to a window that is going.
struct TInputState {
  TWindow* Capture = nullptr;
  TWindow* Focus = nullptr;
  TWindow* Active = nullptr;
  TWindow* Hover = nullptr;  // the window under the pointer, for CM_MOUSEENTER/CM_MOUSELEAVE
  TPoint Cursor;
  HCURSOR Shape = "arrow";
  // Indexed by virtual-key code (0 to 255); true while the key is down. Mouse buttons are stored
  // here too, by InputMouseButton.
  std::array<bool, 256> Keys{};
  // The last left press, so that a second one soon after at the same place is a double click.
  TWindow* LastDownWindow = nullptr;
  TPoint LastDownAt;
  DWORD LastDownTime = 0;
};

TInputState& Input() {
  static TInputState* S = new TInputState;  // outlives the static destructors at exit
  return *S;
}

// The platform's double-click time and the distance the pointer may move between the clicks.
constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

// A left press on the window that took the last one, within the time and distance, becomes
// WM_LBUTTONDBLCLK (once: a third press starts again).
UINT DoubleClickOf(TWindow* Target, UINT ClientMsg) {
  TInputState& S = Input();
  // Other messages, and classes without double clicks, pass through unchanged and leave the
  // last-press record alone.
  if (ClientMsg != WM_LBUTTONDOWN || !ClassHasDoubleClicks(Target->ClassName)) return ClientMsg;
  const DWORD Now = GetTickCount();
  // Unsigned subtraction keeps the time test right across a tick-counter wrap. Example: a press at
  // 1000 ms at (10,10), then one at 1300 ms at (13,12): 300 <= 500, dx 3 and dy 2 are within 4, so
  // it is a double click.
  const bool Double = S.LastDownWindow == Target && Now - S.LastDownTime <= kDoubleClickTime &&
                      std::abs(S.Cursor.X - S.LastDownAt.X) <= kDoubleClickDistance &&
                      std::abs(S.Cursor.Y - S.LastDownAt.Y) <= kDoubleClickDistance;
  // Clearing the window makes the press after a double click an ordinary press.
  S.LastDownWindow = Double ? nullptr : Target;
  S.LastDownAt = S.Cursor;
  S.LastDownTime = Now;
  return Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

// InParent must be in W's parent's client coordinates, like Rect; Region is in window coordinates,
// hence the subtraction of Rect's corner.
bool ShapeContains(TWindow* W, TPoint InParent) {
  if (!W->Rect.Contains(InParent.X, InParent.Y)) return false;
  if (W->HasRegion && !W->Region.Contains(InParent.X - W->Rect.Left, InParent.Y - W->Rect.Top)) {
    return false;
  }
  return true;
}

// A layered window lets the mouse through where it is fully transparent, and everywhere when
// it is also WS_EX_TRANSPARENT.
bool TopAccepts(TWindow* T, TPoint Screen) {
  if (!(T->ExStyle & WS_EX_LAYERED)) return true;
  if (T->ExStyle & WS_EX_TRANSPARENT) return false;
  // Without a per-pixel picture, only a constant alpha of 0 lets the mouse through.
  if (!T->HasLayerPixels) return T->LayerAlpha != 0;
  const int X = Screen.X - T->Rect.Left, Y = Screen.Y - T->Rect.Top;
  if (X < 0 || Y < 0 || X >= T->SurfaceWidth || Y >= T->SurfaceHeight) return false;
  // LayerPixels is window-sized and row-major, and the top byte of a pixel is tested as its alpha.
  return (T->LayerPixels[static_cast<std::size_t>(Y) * T->SurfaceWidth + X] >> 24) != 0;
}

// Each round converts the point to W's client coordinates; a point on the frame stops at W.
// Children are topmost first, so the first visible child containing the point wins.
TWindow* DeepestAt(TWindow* W, TPoint Screen) {
  for (;;) {
    POINT P = Screen;
    ScreenToClient(W, &P);
    if (!TRect{0, 0, W->Client.Width(), W->Client.Height()}.Contains(P.X, P.Y)) return W;
    TWindow* Next = nullptr;
    for (TWindow* C : W->Children) {
      if ((C->Style & WS_VISIBLE) && ShapeContains(C, P)) {
        Next = C;
        break;
      }
    }
    if (Next == nullptr) return W;
    W = Next;
  }
}

// Hover is updated before any message, so routing that re-enters from a leave handler sends no
// second leave; enter is sent only if that handler left Hover unchanged.
void TrackHover(TWindow* Under) {
  TInputState& S = Input();
  if (S.Hover == Under) return;
  TWindow* Old = S.Hover;
  S.Hover = Under;
  if (CheckWindow(Old)) SendMessage(Old, CM_MOUSELEAVE, 0, 0);
  if (CheckWindow(Under) && S.Hover == Under) SendMessage(Under, CM_MOUSEENTER, 0, 0);
}

WPARAM MouseKeys() {
  const TInputState& S = Input();
  WPARAM K = 0;
  if (S.Keys[VK_LBUTTON]) K |= MK_LBUTTON;
  if (S.Keys[VK_RBUTTON]) K |= MK_RBUTTON;
  if (S.Keys[VK_MBUTTON]) K |= MK_MBUTTON;
  if (S.Keys[VK_SHIFT]) K |= MK_SHIFT;
  if (S.Keys[VK_CONTROL]) K |= MK_CONTROL;
  return K;
}

// Border hit codes get resize cursors, with opposite edges and corners sharing one shape; all
// other codes get the arrow.
HCURSOR CursorForHit(LRESULT Hit) {
  switch (Hit) {
    case HTLEFT:
    case HTRIGHT: return "sizewe";
    case HTTOP:
    case HTBOTTOM: return "sizens";
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return "sizenwse";
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return "sizenesw";
    default: return "arrow";
  }
}

// Disabled windows get no mouse input; it goes to the nearest enabled parent instead.
TWindow* EnabledTarget(TWindow* W) {
  while (W != nullptr && (W->Style & WS_DISABLED)) W = W->IsChildWindow() ? W->Parent : nullptr;
  // Null when a disabled top-level window is reached, which drops the event.
  return W;
}

// Routes one mouse message (client form) at the current cursor position.
void RouteMouse(UINT ClientMsg, WPARAM Extra) {
  TInputState& S = Input();
  const TPoint Pt = S.Cursor;
  // Hover follows the raw window under the pointer, even during capture or over disabled windows.
  TrackHover(WindowFromPoint(Pt));
  // Under capture, every message goes to the capture window as HTCLIENT, with no WM_NCHITTEST.
  TWindow* Target = CheckWindow(S.Capture);
  LRESULT Hit = HTCLIENT;
  if (Target == nullptr) {
    Target = EnabledTarget(WindowFromPoint(Pt));
    // Windows that answer HTTRANSPARENT hand the point to their parent.
    while (Target != nullptr) {
      Hit = SendMessage(Target, WM_NCHITTEST, 0, MakeLParam(Pt.X, Pt.Y));
      // The loop also stops when the target died during the hit test or is top-level, which then
      // keeps its own answer.
      if (Hit != HTTRANSPARENT || !CheckWindow(Target) || !Target->IsChildWindow()) break;
      Target = Target->Parent;
    }
  }
  if (Target == nullptr || !CheckWindow(Target)) return;
  // A zero reply to WM_SETCURSOR means the window set no cursor, so the default for the hit code
  // is applied.
  if (ClientMsg == WM_MOUSEMOVE &&
      SendMessage(Target, WM_SETCURSOR, reinterpret_cast<WPARAM>(Target),
                  MakeLParam(static_cast<int>(Hit), static_cast<int>(ClientMsg))) == 0) {
    S.Shape = CursorForHit(Hit);
    BackendHooks().CursorChanged(S.Shape);
  }
  if (!CheckWindow(Target)) return;
  const bool Down =
      ClientMsg == WM_LBUTTONDOWN || ClientMsg == WM_RBUTTONDOWN || ClientMsg == WM_MBUTTONDOWN;
  // Activation is tried only for presses without capture.
  if (Down && S.Capture == nullptr) {
    TWindow* Top = TopLevelOf(Target);
    const LRESULT MA = SendMessage(Target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Top),
                                   MakeLParam(static_cast<int>(Hit), static_cast<int>(ClientMsg)));
    if ((MA == MA_ACTIVATE || MA == MA_ACTIVATEANDEAT) && CheckWindow(Top) &&
        !(Top->ExStyle & WS_EX_NOACTIVATE)) {
      SetActiveWindow(Top);
    }
    // The eating answers swallow the press: no button message is posted and no double-click record
    // is kept.
    if (MA == MA_ACTIVATEANDEAT || MA == MA_NOACTIVATEANDEAT) return;
    if (!CheckWindow(Target)) return;
  }
  if (ClientMsg == WM_MOUSEWHEEL) {
    // Delta in the high word, key flags in the low one. Example: a delta of -120 becomes 0xFF88,
    // so wParam is 0xFF880000 plus the flags.
    const WPARAM W = (static_cast<WPARAM>(static_cast<std::uint16_t>(Extra)) << 16) | MouseKeys();
    // The wheel goes to the focus window when there is one; lParam stays in screen coordinates.
    TWindow* To = CheckWindow(S.Focus) ? S.Focus : Target;
    PostMessage(To, WM_MOUSEWHEEL, W, MakeLParam(Pt.X, Pt.Y));
    return;
  }
  if (Hit == HTCLIENT) {
    POINT P = Pt;
    ScreenToClient(Target, &P);
    // Client messages carry client coordinates; only here is the double-click record updated.
    PostMessage(Target, DoubleClickOf(Target, ClientMsg), MouseKeys(), MakeLParam(P.X, P.Y));
    return;
  }
  // Nonclient messages keep screen coordinates and carry the hit code; only moves and left presses
  // and releases have a nonclient form here, so other buttons on the frame are dropped.
  UINT NcMsg = 0;
  if (ClientMsg == WM_MOUSEMOVE) NcMsg = WM_NCMOUSEMOVE;
  if (ClientMsg == WM_LBUTTONDOWN) NcMsg = WM_NCLBUTTONDOWN;
  if (ClientMsg == WM_LBUTTONUP) NcMsg = WM_NCLBUTTONUP;
  if (NcMsg != 0) PostMessage(Target, NcMsg, static_cast<WPARAM>(Hit), MakeLParam(Pt.X, Pt.Y));
}

// Bit 0 is a repeat count of one, bits 16 to 23 the key, bit 30 the previous state and bit 31 a
// release. Example: 0x41 held down again gives 0x40410001.
LPARAM KeyLParam(UINT VirtKey, bool Down, bool WasDown) {
  LPARAM L = 1 | (static_cast<LPARAM>(VirtKey & 0xFF) << 16);
  if (WasDown) L |= LPARAM{1} << 30;
  if (!Down) L |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return L;
}

// Keys go to the focus window, else the active window, else nowhere.
TWindow* KeyTarget() {
  TInputState& S = Input();
  if (CheckWindow(S.Focus)) return S.Focus;
  return CheckWindow(S.Active);
}

}  // namespace

// Losing capture this way sends no WM_CAPTURECHANGED; only the back end is told.
void ForgetWindowInput(TWindow* W) {
  TInputState& S = Input();
  if (S.Capture == W) {
    S.Capture = nullptr;
    BackendHooks().CaptureChanged(nullptr);
  }
  if (S.Focus == W) S.Focus = nullptr;
  if (S.Active == W) S.Active = nullptr;
  if (S.Hover == W) S.Hover = nullptr;
  if (S.LastDownWindow == W) S.LastDownWindow = nullptr;
}

// Top-level windows are tried topmost first; the first visible one whose shape holds the point and
// lets the mouse through is searched for its deepest child.
HWND WindowFromPoint(POINT Point) {
  for (TWindow* T : DesktopWindow()->Children) {
    if (!(T->Style & WS_VISIBLE) || !ShapeContains(T, Point) || !TopAccepts(T, Point)) continue;
    return DeepestAt(T, Point);
  }
  return nullptr;
}

// Point is in Parent's client coordinates; children are tested without checking visibility, and a
// point outside the client area gives null.
HWND ChildWindowFromPoint(HWND Parent, POINT Point) {
  TWindow* P = CheckWindow(Parent);
  if (P == nullptr) return nullptr;
  if (!TRect{0, 0, P->Client.Width(), P->Client.Height()}.Contains(Point.X, Point.Y)) {
    return nullptr;
  }
  for (TWindow* C : P->Children) {
    if (ShapeContains(C, Point)) return C;
  }
  return P;
}

HWND SetCapture(HWND Wnd) {
  TInputState& S = Input();
  TWindow* Old = S.Capture;
  // An invalid Wnd clears capture, as a release does.
  S.Capture = CheckWindow(Wnd);
  BackendHooks().CaptureChanged(S.Capture);
  // The old window is told only when capture really moves, with the new one in lParam.
  if (Old != nullptr && Old != S.Capture && CheckWindow(Old)) {
    SendMessage(Old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(S.Capture));
  }
  return Old;
}

BOOL ReleaseCapture() {
  TInputState& S = Input();
  TWindow* Old = S.Capture;
  S.Capture = nullptr;
  BackendHooks().CaptureChanged(nullptr);
  if (CheckWindow(Old)) SendMessage(Old, WM_CAPTURECHANGED, 0, 0);
  // Returns 1 even when nothing held capture.
  return 1;
}

HWND GetCapture() { return CheckWindow(Input().Capture); }

HWND SetFocus(HWND Wnd) {
  TInputState& S = Input();
  TWindow* W = CheckWindow(Wnd);
  // The desktop cannot take focus; asking for it clears focus.
  if (W == DesktopWindow()) W = nullptr;
  TWindow* Old = CheckWindow(S.Focus);
  if (W == Old) return Old;
  if (W != nullptr) {
    TWindow* Top = TopLevelOf(W);
    if (S.Active != Top) {
      // Activation would move the focus to the top-level window; it goes to W right after.
      S.Focus = W;
      SetActiveWindow(Top);
      // Setting Focus to W first stops activation from moving focus to Top; restoring Old lets the
      // code below send WM_KILLFOCUS to it.
      S.Focus = Old;
      if (!CheckWindow(W)) return Old;
    }
  }
  S.Focus = W;
  if (Old != nullptr) SendMessage(Old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(W), 0);
  // A WM_KILLFOCUS handler may already have moved focus; then W gets no WM_SETFOCUS.
  if (W != nullptr && S.Focus == W && CheckWindow(W)) {
    SendMessage(W, WM_SETFOCUS, reinterpret_cast<WPARAM>(Old), 0);
  }
  return Old;
}

HWND GetFocus() { return CheckWindow(Input().Focus); }

HWND GetActiveWindow() { return CheckWindow(Input().Active); }

HWND SetActiveWindow(HWND Wnd) {
  TInputState& S = Input();
  // Any window activates its top-level window.
  TWindow* W = TopLevelOf(CheckWindow(Wnd));
  if (W == DesktopWindow()) W = nullptr;
  TWindow* Old = CheckWindow(S.Active);
  if (W == Old) return Old;
  S.Active = W;
  if (Old != nullptr) {
    SendMessage(Old, WM_NCACTIVATE, 0, 0);
    SendMessage(Old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(W));
  }
  if (W == nullptr || !CheckWindow(W)) return Old;
  // Raised to the top without starting activation again.
  SetWindowPos(W, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessage(W, WM_NCACTIVATE, 1, 0);
  SendMessage(W, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(Old));
  TWindow* F = CheckWindow(S.Focus);
  // Focus moves to W only if it is not already W or inside W, and only while W is still active
  // after the handlers.
  if (CheckWindow(W) && S.Active == W && F != W && !IsChild(W, F)) SetFocus(W);
  return Old;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND Wnd) {
  if (CheckWindow(Wnd) == nullptr) return 0;
  SetActiveWindow(Wnd);
  return 1;
}

BOOL GetCursorPos(POINT* Point) {
  if (Point == nullptr) return 0;
  *Point = Input().Cursor;
  return 1;
}

BOOL SetCursorPos(int X, int Y) {
  // Routed like a real move, so hover, cursor and move messages all follow.
  InputMouseMove({X, Y});
  return 1;
}

std::int16_t GetKeyState(int VirtKey) {
  // Only the down bit, 0x8000, is reported; codes out of range read as up.
  if (VirtKey < 0 || VirtKey > 255) return 0;
  return Input().Keys[static_cast<std::size_t>(VirtKey)] ? static_cast<std::int16_t>(0x8000)
                                                         : std::int16_t{0};
}

std::int16_t GetAsyncKeyState(int VirtKey) { return GetKeyState(VirtKey); }

HCURSOR SetCursor(HCURSOR Cursor) {
  HCURSOR Old = Input().Shape;
  Input().Shape = Cursor;
  // The back end is told on every call, even when the shape is unchanged.
  BackendHooks().CursorChanged(Cursor);
  return Old;
}

HCURSOR GetCursor() { return Input().Shape; }

namespace {
UINT gCaretBlinkTime = 530;
}

UINT GetCaretBlinkTime() { return gCaretBlinkTime; }

BOOL SetCaretBlinkTime(UINT Milliseconds) {
  // Zero is refused and the old time kept.
  if (Milliseconds == 0) return 0;
  gCaretBlinkTime = Milliseconds;
  return 1;
}

void InputMouseMove(TPoint Screen) {
  Input().Cursor = Screen;
  RouteMouse(WM_MOUSEMOVE, 0);
}

void InputMouseButton(TPoint Screen, UINT Button, bool Down) {
  TInputState& S = Input();
  // A change of position goes out first as its own move, so hover and cursor are current before
  // the button.
  if (S.Cursor != Screen) InputMouseMove(Screen);
  UINT Msg = 0;
  switch (Button) {
    case VK_LBUTTON: Msg = Down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case VK_RBUTTON: Msg = Down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case VK_MBUTTON: Msg = Down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    // Other buttons are ignored and leave the key table alone.
    default: return;
  }
  // Set before routing, so MouseKeys includes a pressed button and omits a released one.
  S.Keys[Button] = Down;
  RouteMouse(Msg, 0);
}

void InputMouseWheel(TPoint Screen, int Delta) {
  if (Input().Cursor != Screen) InputMouseMove(Screen);
  // The delta is cut to 16 bits in two's complement.
  RouteMouse(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(Delta)));
}

void InputKey(UINT VirtKey, bool Down) {
  TInputState& S = Input();
  // Masking keeps every code inside the 256-entry table.
  VirtKey &= 0xFF;
  const bool Was = S.Keys[VirtKey];
  S.Keys[VirtKey] = Down;
  // The key table is updated even when no window gets the key.
  if (TWindow* T = KeyTarget()) {
    PostMessage(T, Down ? WM_KEYDOWN : WM_KEYUP, VirtKey, KeyLParam(VirtKey, Down, Was));
  }
}

void InputChar(unsigned Char) {
  TWindow* T = KeyTarget();
  if (T == nullptr) return;
  // Characters beyond the first plane go as their two UTF-16 units, as the messages define.
  if (Char >= 0x10000 && Char <= 0x10FFFF) {
    // Example: U+1F600 gives V = 0xF600, so 0xD83D and then 0xDE00 are posted. Values above
    // 0x10FFFF are posted as they are.
    const unsigned V = Char - 0x10000;
    PostMessage(T, WM_CHAR, 0xD800 + (V >> 10), 1);
    PostMessage(T, WM_CHAR, 0xDC00 + (V & 0x3FF), 1);
    return;
  }
  PostMessage(T, WM_CHAR, Char, 1);
}

}  // namespace lx
