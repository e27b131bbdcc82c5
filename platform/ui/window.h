// The window system: windows with parents, z-order, styles, regions and layering; messages
// sent and posted to them; painting; mouse and keyboard input; and the screen, which is the
// composition of the visible top-level windows over a desktop picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/types.h"
#include "platform/graphics/gdi.h"
#include "platform/ui/messages.h"

namespace lx {

using LONG_PTR = std::intptr_t;

// ---- Window procedures -----------------------------------------------------------------------

// A window procedure is an object, so that a procedure can be bound to a component
// (MakeObjectInstance) and still be stored in and read back from the window as one value.
class TWindowProcedure {
 public:
  virtual ~TWindowProcedure() = default;
  virtual LRESULT Call(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) = 0;
};
using WNDPROC = TWindowProcedure*;

// The message record of the class library: handlers read the arguments and set Result.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage& Message)>;

// A window procedure that forwards every message to Method; freed by FreeObjectInstance, which
// may be called from inside the procedure itself: while any window procedure is running the
// instance is only set aside, and deleted once every call has unwound.
WNDPROC MakeObjectInstance(TWndMethod Method);
void FreeObjectInstance(WNDPROC Proc);
// A window procedure over a plain function (lives for the whole program).
WNDPROC MakeProcInstance(LRESULT (*Func)(HWND, UINT, WPARAM, LPARAM));

LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default handling of every message (painting the frame, WM_ERASEBKGND with the class
// brush, WM_PRINT, activation, closing, ...).
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// ---- Styles ----------------------------------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_USERDATA = -21;
constexpr int GWLP_ID = -12;
constexpr int GWLP_HWNDPARENT = -8;

// ---- Messages --------------------------------------------------------------------------------

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;

// Queries that list boxes answer.
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;

// Notifications of the class library.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;  // 0xB00B
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;  // 0xB00C
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;  // 0xB013
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;  // 0xB014
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 33;
constexpr UINT CM_RECREATEWND = CM_BASE + 39;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHILDKEY = CM_BASE + 55;

// WM_PRINT flags.
constexpr LPARAM PRF_CHECKVISIBLE = 0x01;
constexpr LPARAM PRF_NONCLIENT = 0x02;
constexpr LPARAM PRF_CLIENT = 0x04;
constexpr LPARAM PRF_ERASEBKGND = 0x08;
constexpr LPARAM PRF_CHILDREN = 0x10;
constexpr LPARAM PRF_OWNED = 0x20;

// Mouse-key state in wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

constexpr LPARAM MakeLParam(int Lo, int Hi) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((Lo & 0xFFFF) | ((Hi & 0xFFFF) << 16)));
}
constexpr int GetXLParam(LPARAM L) { return static_cast<std::int16_t>(L & 0xFFFF); }
constexpr int GetYLParam(LPARAM L) { return static_cast<std::int16_t>((L >> 16) & 0xFFFF); }

// WM_NCHITTEST answers.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;

// WM_MOUSEACTIVATE answers.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_ACTIVATE states.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;

// ---- Windows ---------------------------------------------------------------------------------

// Window classes carry the background that DefWindowProc's WM_ERASEBKGND fills with; a
// class that was never registered (or registered with HasBackground false) erases nothing.
// Registering a name again replaces its background. Windows of a class with DoubleClicks get
// WM_LBUTTONDBLCLK for a second left press soon after the first at the same place.
void RegisterWindowClass(const std::string& ClassName, bool HasBackground, COLORREF Background = 0,
                         bool DoubleClicks = false);

// Creates a window; X, Y are relative to the parent's client area for WS_CHILD windows and
// screen coordinates otherwise. Sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (lParam: Param),
// then shows it when WS_VISIBLE is given. Without WS_CHILD, Parent becomes the owner. A null
// Proc uses DefWindowProc. Null when a child is asked for without a parent, or when
// WM_NCCREATE answers 0 or WM_CREATE answers -1.
HWND CreateWindowEx(DWORD ExStyle, const std::string& ClassName, const std::string& WindowName,
                    DWORD Style, int X, int Y, int Width, int Height, HWND Parent, WNDPROC Proc,
                    void* Param);
// Destroys the window and its children (WM_DESTROY to the window first, then to the children;
// WM_NCDESTROY last), its timers and its owned popups.
BOOL DestroyWindow(HWND Wnd);
BOOL IsWindow(HWND Wnd);
BOOL IsChild(HWND Parent, HWND Wnd);

HWND GetParent(HWND Wnd);
HWND SetParent(HWND Child, HWND NewParent);
// The owner of a top-level window (popups stay above their owner).
HWND GetWindowOwner(HWND Wnd);
std::string GetClassName(HWND Wnd);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// Siblings in z-order, topmost first (GW_HWNDNEXT goes down); GW_CHILD: the topmost child.
HWND GetWindow(HWND Wnd, UINT Cmd);
HWND GetTopWindow(HWND Wnd);
// The top-level windows of the screen, topmost first.
HWND GetDesktopWindow();

LONG_PTR GetWindowLongPtr(HWND Wnd, int Index);
// Setting GWL_STYLE/GWL_EXSTYLE changes the look at the next frame change (WS_VISIBLE and
// WS_CHILD stay: ShowWindow and SetParent change them); setting WS_EX_LAYERED makes the
// window layered (fully opaque until told otherwise).
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value);
inline WNDPROC GetWindowProc(HWND Wnd) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtr(Wnd, GWLP_WNDPROC));
}

BOOL SetWindowText(HWND Wnd, const std::string& Text);
std::string GetWindowText(HWND Wnd);

struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// Moves, sizes, reorders, shows or hides a window; sends WM_WINDOWPOSCHANGING (which may
// change the WINDOWPOS), WM_NCCALCSIZE on a size or frame change, WM_WINDOWPOSCHANGED (whose
// default handling sends WM_MOVE and WM_SIZE). WM_NCCALCSIZE's lParam points to a RECT, the
// window's rectangle in its parent's client coordinates, which the procedure turns into the
// client rectangle (DefWindowProc takes off the frame, caption and client edge).
BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags);
BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint);
BOOL BringWindowToTop(HWND Wnd);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
// Sends WM_SHOWWINDOW (wParam true when showing) before the change; answers whether the
// window was visible before.
BOOL ShowWindow(HWND Wnd, int CmdShow);
// Visible, and every parent visible too.
BOOL IsWindowVisible(HWND Wnd);
BOOL EnableWindow(HWND Wnd, BOOL Enable);
BOOL IsWindowEnabled(HWND Wnd);

// The whole window in screen coordinates, and the client area in client coordinates
// (Left = Top = 0).
BOOL GetWindowRect(HWND Wnd, RECT* Rect);
BOOL GetClientRect(HWND Wnd, RECT* Rect);
BOOL ClientToScreen(HWND Wnd, POINT* Point);
BOOL ScreenToClient(HWND Wnd, POINT* Point);
// Maps points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND From, HWND To, POINT* Points, UINT Count);

// The window's region in window coordinates; the window takes ownership of Rgn (null: none).
int SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw);
// Copies the window's region into Rgn; ERROR_REGION when it has none.
int GetWindowRgn(HWND Wnd, HRGN Rgn);

// Layered windows.
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;
BOOL SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags);
BOOL GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags);

constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;
// Gives a layered window its whole picture, from SrcDC at SrcPos, with per-pixel alpha
// (premultiplied, AC_SRC_ALPHA) and a constant alpha; Dst and Size move and size the window.
BOOL UpdateLayeredWindow(HWND Wnd, HDC DstDC, const POINT* Dst, const TSize* Size, HDC SrcDC,
                         const POINT* SrcPos, COLORREF Key, const BLENDFUNCTION* Blend,
                         DWORD Flags);

// ---- Messages to windows ---------------------------------------------------------------------

// Calls the window procedure at once and answers its result (0 for a destroyed window).
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// ---- Painting --------------------------------------------------------------------------------

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = false;
  RECT rcPaint;
};

// The device context of the client area, clipped to what of it is visible (children and
// siblings above it cut out when the styles say so); GetDC(nullptr) is the screen.
HDC GetDC(HWND Wnd);
// The whole window, frame included.
HDC GetWindowDC(HWND Wnd);
int ReleaseDC(HWND Wnd, HDC DC);
HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint);
BOOL EndPaint(HWND Wnd, const PAINTSTRUCT* Paint);
BOOL InvalidateRect(HWND Wnd, const RECT* Rect, BOOL Erase);
BOOL InvalidateRgn(HWND Wnd, HRGN Rgn, BOOL Erase);
BOOL ValidateRect(HWND Wnd, const RECT* Rect);
BOOL GetUpdateRect(HWND Wnd, RECT* Rect, BOOL Erase);
// Paints now (WM_PAINT sent) when the window has an invalid area.
BOOL UpdateWindow(HWND Wnd);

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;
BOOL RedrawWindow(HWND Wnd, const RECT* Update, HRGN UpdateRgn, UINT Flags);

// ---- Input -----------------------------------------------------------------------------------

HWND SetCapture(HWND Wnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND Wnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND Wnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND Wnd);
BOOL GetCursorPos(POINT* Point);
BOOL SetCursorPos(int X, int Y);
// The deepest visible, enabled-or-not window under a screen point (regions honoured).
HWND WindowFromPoint(POINT Point);
HWND ChildWindowFromPoint(HWND Parent, POINT Point);
// Key state: high bit set while the key is down.
std::int16_t GetKeyState(int VirtKey);
std::int16_t GetAsyncKeyState(int VirtKey);

// Cursor shapes by name ("arrow", "hand", "ibeam", "wait", "cross", "sizewe", "sizens", ...).
using HCURSOR = const char*;
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();

// How long the caret of a focused edit shows, and then hides, in milliseconds (530 unless set);
// INFINITE: it does not blink.
constexpr UINT INFINITE = 0xFFFFFFFFu;
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT Milliseconds);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
int GetSystemMetrics(int Index);

// A back end whose window manager frames the windows (X11) sets this: top-level windows with a
// caption then have no frame of their own, their whole rectangle is client area, and the
// manager's frame and title bar stand around it.
void SetManagedFrames(bool Value);
bool ManagedFrames();

}  // namespace lx
