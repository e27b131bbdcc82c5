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

// A pointer-sized integer, the value type of GetWindowLongPtr and SetWindowLongPtr.
using LONG_PTR = std::intptr_t;

// ---- Window procedures -----------------------------------------------------------------------

// A window procedure is an object, so that a procedure can be bound to a component
// (MakeObjectInstance) and still be stored in and read back from the window as one value.
class TWindowProcedure {
 public:
  virtual ~TWindowProcedure() = default;
  // Handles one message sent to Wnd and answers its result.
  virtual LRESULT Call(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) = 0;
};
// A window procedure as the window system stores it; not owned by the window.
using WNDPROC = TWindowProcedure*;

// The message record of the class library: handlers read the arguments and set Result.
struct TMessage {
  // The message number (WM_, CM_ or a control's own).
  UINT Msg = 0;
  // The first argument; its meaning depends on Msg.
  WPARAM WParam = 0;
  // The second argument; its meaning depends on Msg.
  LPARAM LParam = 0;
  // The answer that the sender receives; 0 unless a handler sets it.
  LRESULT Result = 0;
};
// A control's handler of messages (TControl::WindowProc).
using TWndMethod = std::function<void(TMessage& Message)>;

// A window procedure that forwards every message to Method; freed by FreeObjectInstance, which
// may be called from inside the procedure itself: while any window procedure is running the
// instance is only set aside, and deleted once every call has unwound.
WNDPROC MakeObjectInstance(TWndMethod Method);
// Frees a procedure made by MakeObjectInstance (deferred while procedures run); null is ignored.
void FreeObjectInstance(WNDPROC Proc);
// A window procedure over a plain function (lives for the whole program).
WNDPROC MakeProcInstance(LRESULT (*Func)(HWND, UINT, WPARAM, LPARAM));

// Calls Proc for the window and answers its result; 0 for a null Proc.
LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default handling of every message (painting the frame, WM_ERASEBKGND with the class
// brush, WM_PRINT, activation, closing, ...).
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// ---- Styles ----------------------------------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
// A top-level window without frame or caption (unless WS_CAPTION is added).
constexpr DWORD WS_POPUP = 0x80000000;
// A window inside its parent's client area, clipped to it and moved with it.
constexpr DWORD WS_CHILD = 0x40000000;
// The window is shown (changed through ShowWindow only).
constexpr DWORD WS_VISIBLE = 0x10000000;
// The window takes no mouse or key input.
constexpr DWORD WS_DISABLED = 0x08000000;
// Siblings above the window are left out of what it paints.
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
// Child windows are left out of what the window paints.
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
// A title bar (border included).
constexpr DWORD WS_CAPTION = 0x00C00000;
// A one-pixel frame.
constexpr DWORD WS_BORDER = 0x00800000;
// A dialog frame without sizing.
constexpr DWORD WS_DLGFRAME = 0x00400000;
// A vertical scroll bar that the control draws in its own frame (memos).
constexpr DWORD WS_VSCROLL = 0x00200000;
// A horizontal scroll bar (stored only; no control here draws one).
constexpr DWORD WS_HSCROLL = 0x00100000;
// A window menu in the title bar (stored only).
constexpr DWORD WS_SYSMENU = 0x00080000;
// A sizing frame.
constexpr DWORD WS_THICKFRAME = 0x00040000;
// The Tab key stops at the window.
constexpr DWORD WS_TABSTOP = 0x00010000;
// A minimise button in the title bar (stored only).
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
// A maximise button in the title bar (stored only).
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

// A dialog's double frame (stored only).
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
// The window stays above every window without this style.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
// A layered window with this style lets every mouse event through to what lies below.
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
// A tool window; window managers are told it is a utility window.
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
// A raised edge (stored only).
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
// A sunken two-pixel edge around the client area (edits, lists).
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// Marks a window whose children share one Tab order (set on forms; stored only).
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
// The window gets a task-bar entry even when owned (stored only).
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// The window is composited with a constant opacity, a key colour or per-pixel alpha.
constexpr DWORD WS_EX_LAYERED = 0x00080000;
// Showing or clicking the window does not activate it.
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// GetWindowLongPtr index of the WS_ styles.
constexpr int GWL_STYLE = -16;
// GetWindowLongPtr index of the WS_EX_ styles.
constexpr int GWL_EXSTYLE = -20;
// GetWindowLongPtr index of the window procedure (a WNDPROC).
constexpr int GWLP_WNDPROC = -4;
// GetWindowLongPtr index of a value free for the window's user.
constexpr int GWLP_USERDATA = -21;
// GetWindowLongPtr index of the window's id.
constexpr int GWLP_ID = -12;
// GetWindowLongPtr index of the parent (child) or owner (top-level window).
constexpr int GWLP_HWNDPARENT = -8;

// ---- Messages --------------------------------------------------------------------------------

constexpr UINT WM_CREATE = 0x0001;
// Sent to a window being destroyed, before its children get theirs.
constexpr UINT WM_DESTROY = 0x0002;
// Sent after the window moved; lParam the client origin (parent's client or screen coordinates).
constexpr UINT WM_MOVE = 0x0003;
// Sent after the window was sized; lParam the new client width and height.
constexpr UINT WM_SIZE = 0x0005;
// Sent when a top-level window becomes active or inactive (wParam WA_ACTIVE or WA_INACTIVE).
constexpr UINT WM_ACTIVATE = 0x0006;
// Sent to a window that received the keyboard focus (wParam the window that lost it).
constexpr UINT WM_SETFOCUS = 0x0007;
// Sent to a window that is losing the keyboard focus (wParam the window gaining it).
constexpr UINT WM_KILLFOCUS = 0x0008;
// Sent after the window was enabled (wParam 1) or disabled (0).
constexpr UINT WM_ENABLE = 0x000A;
// wParam 0 stops the window's painting, 1 lets it paint again.
constexpr UINT WM_SETREDRAW = 0x000B;
// Sets the window's text; lParam points to a null-terminated string.
constexpr UINT WM_SETTEXT = 0x000C;
// Message number for copying the window's text into a buffer; not handled (use GetWindowText).
constexpr UINT WM_GETTEXT = 0x000D;
// Answers the length of the window's text in bytes.
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Paint the invalid area (BeginPaint), or into wParam's device context when it is set.
constexpr UINT WM_PAINT = 0x000F;
// Asks the window to close; DefWindowProc destroys it.
constexpr UINT WM_CLOSE = 0x0010;
// Erase the background into wParam's device context; non-zero when done.
constexpr UINT WM_ERASEBKGND = 0x0014;
// Sent before the window is shown (wParam 1) or hidden (0).
constexpr UINT WM_SHOWWINDOW = 0x0018;
// Message number for the application's activation; this window system does not send it.
constexpr UINT WM_ACTIVATEAPP = 0x001C;
// Asks the window under the mouse to set the cursor; non-zero when it did.
constexpr UINT WM_SETCURSOR = 0x0020;
// Asks a clicked inactive window whether to activate (answer an MA_ value).
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// Sent before a move, size or z-order change; lParam a WINDOWPOS that may be changed.
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// Sent after a move, size or z-order change; lParam the WINDOWPOS.
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
// The first message a new window gets; answering 0 stops its creation.
constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window gets before its handle dies.
constexpr UINT WM_NCDESTROY = 0x0082;
// Turn lParam's RECT, the window's rectangle, into the client rectangle.
constexpr UINT WM_NCCALCSIZE = 0x0083;
// Asks what lies at a screen point (lParam); answer an HT value.
constexpr UINT WM_NCHITTEST = 0x0084;
// Paint the frame and caption.
constexpr UINT WM_NCPAINT = 0x0085;
// Repaint the caption as active (wParam 1) or inactive (0).
constexpr UINT WM_NCACTIVATE = 0x0086;
// Message number for asking a control which keys it takes; not sent (controls use WantsKey).
constexpr UINT WM_GETDLGCODE = 0x0087;
// The mouse moved over the frame or caption (wParam the HT value).
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
// The left button went down on the frame or caption (wParam the HT value).
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
// The left button went up on the frame or caption (wParam the HT value).
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
// A key went down (wParam the VK_ code).
constexpr UINT WM_KEYDOWN = 0x0100;
// A key went up (wParam the VK_ code).
constexpr UINT WM_KEYUP = 0x0101;
// A character was typed (wParam its code).
constexpr UINT WM_CHAR = 0x0102;
// A key down with Alt held; input here sends WM_KEYDOWN instead (Alt is in the key state).
constexpr UINT WM_SYSKEYDOWN = 0x0104;
// A key up with Alt held; input here sends WM_KEYUP instead (Alt is in the key state).
constexpr UINT WM_SYSKEYUP = 0x0105;
// A character typed with Alt held (accelerators); input here sends WM_CHAR instead.
constexpr UINT WM_SYSCHAR = 0x0106;
// Message number of a control's or menu's command; this window system does not send it.
constexpr UINT WM_COMMAND = 0x0111;
// Message number of a window-menu command; this window system does not send it.
constexpr UINT WM_SYSCOMMAND = 0x0112;
// Message number of a horizontal scroll step; this window system does not send it.
constexpr UINT WM_HSCROLL = 0x0114;
// Message number of a vertical scroll step; this window system does not send it.
constexpr UINT WM_VSCROLL = 0x0115;
// The mouse moved (lParam the client point, wParam MK_ keys).
constexpr UINT WM_MOUSEMOVE = 0x0200;
// The left button went down (lParam the client point, wParam MK_ keys).
constexpr UINT WM_LBUTTONDOWN = 0x0201;
// The left button went up (lParam the client point, wParam MK_ keys).
constexpr UINT WM_LBUTTONUP = 0x0202;
// A second left press soon after the first, in a class with double clicks.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
// The right button went down (lParam the client point, wParam MK_ keys).
constexpr UINT WM_RBUTTONDOWN = 0x0204;
// The right button went up (lParam the client point, wParam MK_ keys).
constexpr UINT WM_RBUTTONUP = 0x0205;
// Message number of a right double click; this window system does not send it.
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
// The middle button went down (lParam the client point, wParam MK_ keys).
constexpr UINT WM_MBUTTONDOWN = 0x0207;
// The middle button went up (lParam the client point, wParam MK_ keys).
constexpr UINT WM_MBUTTONUP = 0x0208;
// The wheel turned: high word of wParam the signed distance (120 a notch), lParam the screen point.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Sent to the window that lost the mouse capture (lParam the new holder).
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// Message number of the mouse leaving; not sent (CM_MOUSELEAVE is).
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Paint the window into wParam's device context (lParam PRF_ flags).
constexpr UINT WM_PRINT = 0x0317;
// Paint the client area into wParam's device context.
constexpr UINT WM_PRINTCLIENT = 0x0318;

// Queries that list boxes answer.
constexpr UINT LB_GETCURSEL = 0x0188;
// Answers the number of items of a list box.
constexpr UINT LB_GETCOUNT = 0x018B;
// Answers the first item shown by a list box.
constexpr UINT LB_GETTOPINDEX = 0x018E;
// Answers the item height of a list box in pixels.
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;

// Notifications of the class library: CM_BASE is the first of their message numbers.
constexpr UINT CM_BASE = 0xB000;
// Message number of an application-activation notification; nothing sends it yet.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
// Message number of an application-deactivation notification; nothing sends it yet.
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
// Sent to the form for a navigation key (Tab, arrows, Return, Escape); non-zero consumes it.
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
// Sent to the form for a typed character (accelerators); non-zero consumes it.
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
// Message number of a focus-change notification; nothing sends it yet.
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
// Sent to children after their parent's font changed, so ParentFont ones follow it.
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
// Sent to children after their parent's colour changed, so ParentColor ones follow it.
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
// Asks a control whether a point (lParam, its client coordinates) hits it; non-zero for a hit.
constexpr UINT CM_HITTEST = CM_BASE + 10;
// Sent to a control after its Visible changed (wParam 1: shown).
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;  // 0xB00B
// Sent to a control after its Enabled changed.
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;  // 0xB00C
// Sent to a control after its Color changed; it repaints and tells its children.
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
// Sent to a control after its Font changed; it repaints and tells its children.
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
// Sent to a control after its Cursor changed.
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
// Sent to a control after its Text changed.
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
// Sent to a window or graphic control when the mouse comes over it.
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;  // 0xB013
// Sent to a window or graphic control when the mouse leaves it.
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;  // 0xB014
// Message number of a showing-change notification; nothing sends it yet.
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 33;
// Message number of a window-recreation request; nothing sends it yet.
constexpr UINT CM_RECREATEWND = CM_BASE + 39;
// Message number of a child-added-or-removed notification; nothing sends it yet.
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
// Message number of a child-key notification; nothing sends it yet.
constexpr UINT CM_CHILDKEY = CM_BASE + 55;

// WM_PRINT flags.
constexpr LPARAM PRF_CHECKVISIBLE = 0x01;
// WM_PRINT: paint the frame and caption.
constexpr LPARAM PRF_NONCLIENT = 0x02;
// WM_PRINT: paint the client area.
constexpr LPARAM PRF_CLIENT = 0x04;
// WM_PRINT: erase the background first.
constexpr LPARAM PRF_ERASEBKGND = 0x08;
// WM_PRINT: paint the visible child windows too.
constexpr LPARAM PRF_CHILDREN = 0x10;
// WM_PRINT: paint the owned windows too (not acted on).
constexpr LPARAM PRF_OWNED = 0x20;

// Mouse-key state in wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// The right button is down.
constexpr WPARAM MK_RBUTTON = 0x0002;
// The Shift key is down.
constexpr WPARAM MK_SHIFT = 0x0004;
// The Ctrl key is down.
constexpr WPARAM MK_CONTROL = 0x0008;
// The middle button is down.
constexpr WPARAM MK_MBUTTON = 0x0010;

// Packs two 16-bit values (low, high) into an lParam, as mouse messages carry a point.
constexpr LPARAM MakeLParam(int Lo, int Hi) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((Lo & 0xFFFF) | ((Hi & 0xFFFF) << 16)));
}
// The signed x coordinate (low 16 bits) of a mouse message's lParam.
constexpr int GetXLParam(LPARAM L) { return static_cast<std::int16_t>(L & 0xFFFF); }
// The signed y coordinate (high 16 bits) of a mouse message's lParam.
constexpr int GetYLParam(LPARAM L) { return static_cast<std::int16_t>((L >> 16) & 0xFFFF); }

// WM_NCHITTEST answers.
constexpr LRESULT HTTRANSPARENT = -1;
// Over nothing of the window (the desktop).
constexpr LRESULT HTNOWHERE = 0;
// Over the client area.
constexpr LRESULT HTCLIENT = 1;
// Over the title bar.
constexpr LRESULT HTCAPTION = 2;
// Over the left sizing edge.
constexpr LRESULT HTLEFT = 10;
// Over the right sizing edge.
constexpr LRESULT HTRIGHT = 11;
// Over the top sizing edge.
constexpr LRESULT HTTOP = 12;
// Over the top-left sizing corner.
constexpr LRESULT HTTOPLEFT = 13;
// Over the top-right sizing corner.
constexpr LRESULT HTTOPRIGHT = 14;
// Over the bottom sizing edge.
constexpr LRESULT HTBOTTOM = 15;
// Over the bottom-left sizing corner.
constexpr LRESULT HTBOTTOMLEFT = 16;
// Over the bottom-right sizing corner.
constexpr LRESULT HTBOTTOMRIGHT = 17;
// Over a frame that does not size.
constexpr LRESULT HTBORDER = 18;

// WM_MOUSEACTIVATE answers.
constexpr LRESULT MA_ACTIVATE = 1;
// Activate the window and drop the click.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
// Leave the window inactive; the click goes through.
constexpr LRESULT MA_NOACTIVATE = 3;
// Leave the window inactive and drop the click.
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_ACTIVATE states.
constexpr WPARAM WA_INACTIVE = 0;
// Activated other than by a click.
constexpr WPARAM WA_ACTIVE = 1;
// Activated by a mouse click (not sent: every activation reports WA_ACTIVE).
constexpr WPARAM WA_CLICKACTIVE = 2;

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01;
// The right mouse button.
constexpr UINT VK_RBUTTON = 0x02;
// The middle mouse button.
constexpr UINT VK_MBUTTON = 0x04;
// The Backspace key.
constexpr UINT VK_BACK = 0x08;
// The Tab key.
constexpr UINT VK_TAB = 0x09;
// The Return (Enter) key.
constexpr UINT VK_RETURN = 0x0D;
// Either Shift key.
constexpr UINT VK_SHIFT = 0x10;
// Either Ctrl key.
constexpr UINT VK_CONTROL = 0x11;
// Either Alt key.
constexpr UINT VK_MENU = 0x12;
// The Escape key.
constexpr UINT VK_ESCAPE = 0x1B;
// The space bar.
constexpr UINT VK_SPACE = 0x20;
// The Page Up key.
constexpr UINT VK_PRIOR = 0x21;
// The Page Down key.
constexpr UINT VK_NEXT = 0x22;
// The End key.
constexpr UINT VK_END = 0x23;
// The Home key.
constexpr UINT VK_HOME = 0x24;
// The left arrow key.
constexpr UINT VK_LEFT = 0x25;
// The up arrow key.
constexpr UINT VK_UP = 0x26;
// The right arrow key.
constexpr UINT VK_RIGHT = 0x27;
// The down arrow key.
constexpr UINT VK_DOWN = 0x28;
// The Delete key.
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
// Whether Wnd names a live window (not destroyed).
BOOL IsWindow(HWND Wnd);
// Whether Wnd lies anywhere below Parent through child windows.
BOOL IsChild(HWND Parent, HWND Wnd);

// The parent of a child window, the owner of a top-level one; null for a dead handle.
HWND GetParent(HWND Wnd);
// Reparents Child (NewParent null: top-level); answers the old parent, null on a cycle.
HWND SetParent(HWND Child, HWND NewParent);
// The owner of a top-level window (popups stay above their owner).
HWND GetWindowOwner(HWND Wnd);
// The class name the window was created with; empty for a dead handle.
std::string GetClassName(HWND Wnd);

// GetWindow: the topmost sibling.
constexpr UINT GW_HWNDFIRST = 0;
// GetWindow: the bottom sibling.
constexpr UINT GW_HWNDLAST = 1;
// GetWindow: the sibling just below.
constexpr UINT GW_HWNDNEXT = 2;
// GetWindow: the sibling just above.
constexpr UINT GW_HWNDPREV = 3;
// GetWindow: the owner of a top-level window.
constexpr UINT GW_OWNER = 4;
// GetWindow: the topmost child.
constexpr UINT GW_CHILD = 5;
// Siblings in z-order, topmost first (GW_HWNDNEXT goes down); GW_CHILD: the topmost child.
HWND GetWindow(HWND Wnd, UINT Cmd);
// The topmost child of Wnd (null: of the screen), or null when it has none.
HWND GetTopWindow(HWND Wnd);
// The top-level windows of the screen, topmost first.
HWND GetDesktopWindow();

// Reads a GWL_/GWLP_ value of the window; 0 for a dead handle or an unknown index.
LONG_PTR GetWindowLongPtr(HWND Wnd, int Index);
// Setting GWL_STYLE/GWL_EXSTYLE changes the look at the next frame change (WS_VISIBLE and
// WS_CHILD stay: ShowWindow and SetParent change them); setting WS_EX_LAYERED makes the
// window layered (fully opaque until told otherwise).
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value);
// The window procedure stored in the window.
inline WNDPROC GetWindowProc(HWND Wnd) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtr(Wnd, GWLP_WNDPROC));
}

// Sets the window's text through WM_SETTEXT; 0 for a dead handle.
BOOL SetWindowText(HWND Wnd, const std::string& Text);
// The window's text; empty for a dead handle.
std::string GetWindowText(HWND Wnd);

// Where a window goes: the record of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
  // The window being placed.
  HWND hwnd = nullptr;
  // The window to place it below, or an HWND_ constant.
  HWND hwndInsertAfter = nullptr;
  // New left edge (parent's client coordinates, screen for top-level windows).
  int x = 0;
  // New top edge (parent's client coordinates, screen for top-level windows).
  int y = 0;
  // New width in pixels.
  int cx = 0;
  // New height in pixels.
  int cy = 0;
  // SWP_ flags that say which of the values apply.
  UINT flags = 0;
};

// SetWindowPos: keep the size (CX, CY ignored).
constexpr UINT SWP_NOSIZE = 0x0001;
// SetWindowPos: keep the position (X, Y ignored).
constexpr UINT SWP_NOMOVE = 0x0002;
// SetWindowPos: keep the place in the z-order (InsertAfter ignored).
constexpr UINT SWP_NOZORDER = 0x0004;
// SetWindowPos: invalidate nothing.
constexpr UINT SWP_NOREDRAW = 0x0008;
// SetWindowPos: leave activation alone (SetWindowPos never activates here).
constexpr UINT SWP_NOACTIVATE = 0x0010;
// SetWindowPos: the styles changed; compute the client area again.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
// SetWindowPos: show the window.
constexpr UINT SWP_SHOWWINDOW = 0x0040;
// SetWindowPos: hide the window.
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// SetWindowPos: do not keep the old client pixels (accepted and ignored).
constexpr UINT SWP_NOCOPYBITS = 0x0100;
// SetWindowPos: leave owned windows where they are (accepted and ignored).
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// SetWindowPos: do not send WM_WINDOWPOSCHANGING.
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// Z-order target of SetWindowPos: above every sibling.
inline HWND const HWND_TOP = nullptr;
// Z-order target of SetWindowPos: below every sibling.
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
// Z-order target of SetWindowPos: into the topmost band, above every sibling.
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
// Z-order target of SetWindowPos: out of the topmost band, above the ordinary windows.
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// Moves, sizes, reorders, shows or hides a window; sends WM_WINDOWPOSCHANGING (which may
// change the WINDOWPOS), WM_NCCALCSIZE on a size or frame change, WM_WINDOWPOSCHANGED (whose
// default handling sends WM_MOVE and WM_SIZE). WM_NCCALCSIZE's lParam points to a RECT, the
// window's rectangle in its parent's client coordinates, which the procedure turns into the
// client rectangle (DefWindowProc takes off the frame, caption and client edge).
BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags);
// Moves and sizes a window without changing its z-order (SetWindowPos); 0 for a dead handle.
BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint);
// Puts a window above its siblings and activates a top-level one; 0 for a dead handle.
BOOL BringWindowToTop(HWND Wnd);

// ShowWindow: hide the window.
constexpr int SW_HIDE = 0;
// ShowWindow: show and activate the window.
constexpr int SW_SHOWNORMAL = 1;
// ShowWindow: show the window without activating it.
constexpr int SW_SHOWNOACTIVATE = 4;
// ShowWindow: show and activate the window.
constexpr int SW_SHOW = 5;
// ShowWindow: show the window without activating it or changing the z-order.
constexpr int SW_SHOWNA = 8;
// Sends WM_SHOWWINDOW (wParam true when showing) before the change; answers whether the
// window was visible before.
BOOL ShowWindow(HWND Wnd, int CmdShow);
// Visible, and every parent visible too.
BOOL IsWindowVisible(HWND Wnd);
// Enables or disables a window's input (focus and capture leave it); answers: was disabled.
BOOL EnableWindow(HWND Wnd, BOOL Enable);
// Whether the window is alive and not disabled.
BOOL IsWindowEnabled(HWND Wnd);

// The whole window in screen coordinates, and the client area in client coordinates
// (Left = Top = 0).
BOOL GetWindowRect(HWND Wnd, RECT* Rect);
// The client area of the window (Left = Top = 0); 0 for a dead handle or null Rect.
BOOL GetClientRect(HWND Wnd, RECT* Rect);
// Converts a client point of the window to screen coordinates in place; 0 for a dead handle.
BOOL ClientToScreen(HWND Wnd, POINT* Point);
// Converts a screen point to the window's client coordinates in place; 0 for a dead handle.
BOOL ScreenToClient(HWND Wnd, POINT* Point);
// Maps points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND From, HWND To, POINT* Points, UINT Count);

// The window's region in window coordinates; the window takes ownership of Rgn (null: none).
int SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw);
// Copies the window's region into Rgn; ERROR_REGION when it has none.
int GetWindowRgn(HWND Wnd, HRGN Rgn);

// Layered windows.
constexpr DWORD LWA_COLORKEY = 0x00000001;
// SetLayeredWindowAttributes: apply the constant opacity.
constexpr DWORD LWA_ALPHA = 0x00000002;
// Gives a layered window a key colour (LWA_COLORKEY) and/or constant opacity (LWA_ALPHA).
BOOL SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags);
// Reads what SetLayeredWindowAttributes set; 0 when the window is not layered that way.
BOOL GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags);

// UpdateLayeredWindow: key-colour transparency (stored only; the picture's alpha decides).
constexpr DWORD ULW_COLORKEY = 0x00000001;
// UpdateLayeredWindow: blend by the picture's alpha (with AC_SRC_ALPHA in the blend).
constexpr DWORD ULW_ALPHA = 0x00000002;
// UpdateLayeredWindow: show the picture opaque, its alpha ignored.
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

// The painting record that BeginPaint fills and EndPaint releases.
struct PAINTSTRUCT {
  // The device context to paint with, clipped to the invalid area.
  HDC hdc = nullptr;
  // False only when WM_ERASEBKGND erased the background; true otherwise.
  BOOL fErase = false;
  // Bounding box of the area to paint, in client coordinates.
  RECT rcPaint;
};

// The device context of the client area, clipped to what of it is visible (children and
// siblings above it cut out when the styles say so); GetDC(nullptr) is the screen.
HDC GetDC(HWND Wnd);
// The whole window, frame included.
HDC GetWindowDC(HWND Wnd);
// Releases a device context from GetDC or GetWindowDC.
int ReleaseDC(HWND Wnd, HDC DC);
// Starts painting: takes the invalid area, erases it when asked, answers a DC clipped to it.
HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint);
// Ends painting begun by BeginPaint and frees its device context.
BOOL EndPaint(HWND Wnd, const PAINTSTRUCT* Paint);
// Adds a client rectangle (null: the whole client area) to the window's invalid area.
BOOL InvalidateRect(HWND Wnd, const RECT* Rect, BOOL Erase);
// Adds a region (client coordinates; null: everything) to the window's invalid area.
BOOL InvalidateRgn(HWND Wnd, HRGN Rgn, BOOL Erase);
// Removes a client rectangle (null: everything) from the window's invalid area.
BOOL ValidateRect(HWND Wnd, const RECT* Rect);
// The bounding box of the invalid area; true when there is one. Erase asks for WM_ERASEBKGND now.
BOOL GetUpdateRect(HWND Wnd, RECT* Rect, BOOL Erase);
// Paints now (WM_PAINT sent) when the window has an invalid area.
BOOL UpdateWindow(HWND Wnd);

// RedrawWindow: add the area to the invalid area.
constexpr UINT RDW_INVALIDATE = 0x0001;
// RedrawWindow: send WM_PAINT even when nothing is invalid.
constexpr UINT RDW_INTERNALPAINT = 0x0002;
// RedrawWindow: erase the background when painting.
constexpr UINT RDW_ERASE = 0x0004;
// RedrawWindow: remove the area from the invalid area.
constexpr UINT RDW_VALIDATE = 0x0008;
// RedrawWindow: cancel a WM_PAINT that RDW_INTERNALPAINT asked for.
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
// RedrawWindow: do not erase the background.
constexpr UINT RDW_NOERASE = 0x0020;
// RedrawWindow: leave the child windows alone.
constexpr UINT RDW_NOCHILDREN = 0x0040;
// RedrawWindow: include every child window.
constexpr UINT RDW_ALLCHILDREN = 0x0080;
// RedrawWindow: paint now rather than from the message loop.
constexpr UINT RDW_UPDATENOW = 0x0100;
// RedrawWindow: erase at once (accepted; erasing happens with the painting).
constexpr UINT RDW_ERASENOW = 0x0200;
// RedrawWindow: repaint the frame too.
constexpr UINT RDW_FRAME = 0x0400;
// RedrawWindow: leave the frame alone.
constexpr UINT RDW_NOFRAME = 0x0800;
// Invalidates or validates an area (RDW_ flags) and with RDW_UPDATENOW paints it at once.
BOOL RedrawWindow(HWND Wnd, const RECT* Update, HRGN UpdateRgn, UINT Flags);

// ---- Input -----------------------------------------------------------------------------------

HWND SetCapture(HWND Wnd);
// Ends the mouse capture; the window that held it gets WM_CAPTURECHANGED.
BOOL ReleaseCapture();
// The window that holds the mouse capture, or null.
HWND GetCapture();
// Gives a window the keyboard focus (activating its top-level window); answers the old one.
HWND SetFocus(HWND Wnd);
// The window that holds the keyboard focus, or null.
HWND GetFocus();
// The active top-level window, or null.
HWND GetActiveWindow();
// Activates a top-level window (WM_NCACTIVATE, WM_ACTIVATE) and raises it; answers the old one.
HWND SetActiveWindow(HWND Wnd);
// Same as GetActiveWindow: this platform has one application.
HWND GetForegroundWindow();
// Activates the window's top-level window; 0 for a dead handle.
BOOL SetForegroundWindow(HWND Wnd);
// The mouse pointer's position in screen coordinates.
BOOL GetCursorPos(POINT* Point);
// Moves the mouse pointer, as a real move does (mouse messages follow).
BOOL SetCursorPos(int X, int Y);
// The deepest visible, enabled-or-not window under a screen point (regions honoured).
HWND WindowFromPoint(POINT Point);
// The child of Parent whose shape holds a client point, Parent itself when none does, null outside.
HWND ChildWindowFromPoint(HWND Parent, POINT Point);
// Key state: high bit set while the key is down.
std::int16_t GetKeyState(int VirtKey);
// Same as GetKeyState: input is synthetic, so both read one key table.
std::int16_t GetAsyncKeyState(int VirtKey);

// Cursor shapes by name ("arrow", "hand", "ibeam", "wait", "cross", "sizewe", "sizens", ...).
using HCURSOR = const char*;
// Shows a cursor shape and answers the previous one.
HCURSOR SetCursor(HCURSOR Cursor);
// The cursor shape shown now.
HCURSOR GetCursor();

// INFINITE: the caret does not blink.
constexpr UINT INFINITE = 0xFFFFFFFFu;
// How long the caret of a focused edit shows, and then hides, in milliseconds (530 unless set).
UINT GetCaretBlinkTime();
// Sets the caret's blink time for every edit; INFINITE stops blinking.
BOOL SetCaretBlinkTime(UINT Milliseconds);

// GetSystemMetrics: width of the screen.
constexpr int SM_CXSCREEN = 0;
// GetSystemMetrics: height of the screen.
constexpr int SM_CYSCREEN = 1;
// GetSystemMetrics: width of a vertical scroll bar (16).
constexpr int SM_CXVSCROLL = 2;
// GetSystemMetrics: height of a horizontal scroll bar (16).
constexpr int SM_CYHSCROLL = 3;
// GetSystemMetrics: height of a title bar (24).
constexpr int SM_CYCAPTION = 4;
// GetSystemMetrics: width of a thin border (1).
constexpr int SM_CXBORDER = 5;
// GetSystemMetrics: height of a thin border (1).
constexpr int SM_CYBORDER = 6;
// GetSystemMetrics: width of a dialog frame (3).
constexpr int SM_CXDLGFRAME = 7;
// GetSystemMetrics: height of a dialog frame (3).
constexpr int SM_CYDLGFRAME = 8;
// GetSystemMetrics: width of a sizing frame (4).
constexpr int SM_CXFRAME = 32;
// GetSystemMetrics: height of a sizing frame (4).
constexpr int SM_CYFRAME = 33;
// GetSystemMetrics: width of a client edge (2).
constexpr int SM_CXEDGE = 45;
// GetSystemMetrics: height of a client edge (2).
constexpr int SM_CYEDGE = 46;
// A size of the screen or of window parts (SM_ constants) in pixels; 0 for unknown indexes.
int GetSystemMetrics(int Index);

// A back end whose window manager frames the windows (X11) sets this: top-level windows with a
// caption then have no frame of their own, their whole rectangle is client area, and the
// manager's frame and title bar stand around it.
void SetManagedFrames(bool Value);
// Whether the back end's window manager draws the frames of top-level windows.
bool ManagedFrames();

}  // namespace lx
