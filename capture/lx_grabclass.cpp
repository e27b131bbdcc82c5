/*
 * Paints one windowed control into a bitmap's device context by asking its window to draw itself.
 * The capture query message is tried first; otherwise WM_PRINT, WM_ERASEBKGND and WM_PAINT are
 * combined according to whether the control is a form, has a border, or is a list or edit. Class
 * tests go through IsControlOfClass and its published ancestry. The context's origin is moved to
 * the control's outer corner and then to its client corner. The whole grab, and each step that
 * clips, runs inside a saved device-context state, so origin and clip changes do not carry into
 * the next step.
 */
#include "capture/lx_grabclass.h"

#include <cctype>

#include "platform/core/typinfo.h"
#include "platform/ui/forms.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

// When the class has registered properties, the test follows its ancestry, so a subclass matches
// an ancestor's name. A class without them matches only its exact own name, and null matches
// nothing.
bool IsControlOfClass(const TControl* Ctl, std::string_view ClassName) {
  if (Ctl == nullptr) return false;
  const TClassProps* P = FindClassProps(Ctl->ClassName());
  return P != nullptr ? P->InheritsFrom(ClassName) : Ctl->ClassName() == ClassName;
}

std::optional<TlxGrabberControlClass> TlxWControlGrabber::GetGrabberClassType() {
  return ControlClassOf<TWinControl>("TWinControl");
}

// The names are lower-cased at run time, giving "twincontrol;tcustomcontrol".
std::string TlxWControlGrabber::GetGrabberClassName() {
  std::string S = "TWinControl;TCustomControl";
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// The windowed-control grabber matches every TWinControl through its class type.
void RegisterStandardGrabbers() { RegisterGrabberClass(GrabberClassOf<TlxWControlGrabber>()); }

// No custom style is ever active here: the styled parts have nothing to draw.
void PaintStyledScrollBar(TWinControl*, HDC) {}
void PaintStyledScrollBars(TWinControl*, HDC) {}
void PaintStyledListViewHeader(TWinControl*, HDC) {}
void PaintStyledComboBoxEx(TWinControl*, HDC) {}
void PaintStyledComboBox(TWinControl*, HDC) {}

namespace {

// Saves a device context's state and restores it when the scope ends.
class TSaved {
 public:
  explicit TSaved(HDC DC) : FDC(DC), FLevel(SaveDC(DC)) {}
  ~TSaved() { Restore(); }
  // Restore sets the level to 0, so an explicit Restore followed by the destructor restores only
  // once. A failed SaveDC, which returns 0, is never restored.
  void Restore() {
    if (FLevel != 0) RestoreDC(FDC, FLevel);
    FLevel = 0;
  }
  TSaved(const TSaved&) = delete;
  TSaved& operator=(const TSaved&) = delete;

 private:
  HDC FDC;
  int FLevel;
};

// Either the plain border style or the sunken client edge counts as a border; bordered controls
// get their frame drawn separately.
bool HasWindowBorder(HWND W) {
  return (GetWindowLongPtr(W, GWL_STYLE) & WS_BORDER) != 0 ||
         (GetWindowLongPtr(W, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// The match is by ancestry, so subclasses of these classes count too.
bool IsListOrEdit(const TControl* C) {
  for (const char* Name : {"TCustomListBox", "TCustomComboBox", "TCustomMemo", "TCustomListView",
                           "TCustomTreeView", "TCustomEdit", "TCustomComboBoxEx"})
    if (IsControlOfClass(C, Name)) return true;
  return false;
}

// Whether the list box has no items (it then gets its background and no paint message).
bool IsEmptyListBox(TWinControl* C) {
  // Only list boxes qualify. A count of 0 means the grab sends only WM_ERASEBKGND and no WM_PAINT.
  if (!IsControlOfClass(C, "TCustomListBox")) return false;
  return C->Perform(LB_GETCOUNT, 0, 0) == 0;
}

}  // namespace

// Only windowed controls are grabbed; a graphic control returns with nothing drawn. The requested
// rectangle is not consulted: the whole control is painted with its outer corner at (X, Y).
void TlxWControlGrabber::GrabToBitmap(TBitmap* B, int X, int Y, TControl* Ctl, const TRect&) {
  auto* W = dynamic_cast<TWinControl*>(Ctl);
  if (W == nullptr) return;  // graphic controls are painted by their parent
  TCanvas* Canvas = B->Canvas();
  HDC D = Canvas->Handle();
  const WPARAM DC = reinterpret_cast<WPARAM>(D);
  HWND H = W->Handle();
  // The canvas is locked and csPaintCopy is set before any message is sent. TUndo clears the flag
  // and unlocks on every return path below.
  Canvas->Lock();
  W->SetControlState(W->ControlState() | csPaintCopy);
  struct TUndo {
    TCanvas* Canvas;
    TWinControl* W;
    ~TUndo() {
      W->SetControlState(W->ControlState() & ~csPaintCopy);
      Canvas->Unlock();
    }
  } Undo{Canvas, W};

  // S0 is declared after Undo, so it is destroyed first: origin and clip are restored before the
  // flag is cleared and the canvas is unlocked.
  TSaved S0(D);
  const TPoint O = ClientOffset(W);
  MoveWindowOrg(D, X, Y);
  // The clip is applied after the origin has moved to the client corner, so (0, 0)-(ClientWidth,
  // ClientHeight) covers exactly the client area.
  auto ClipToClient = [&] { IntersectClipRect(D, 0, 0, W->ClientWidth(), W->ClientHeight()); };

  // A form that answers the query gets an erase clipped to its client area and an unclipped paint.
  // Any other form gets WM_PRINT of frame, client and background at its outer corner, then
  // WM_PAINT at its client corner.
  if (dynamic_cast<TCustomForm*>(W) != nullptr) {
    // The query runs in its own saved state, which is restored at once, so anything the control
    // does to the context while answering does not reach the painting.
    TSaved S1(D);
    const LRESULT Reply = SendMessage(H, GrabQueryMessage, DC, 0);
    S1.Restore();
    if (Reply == GrabQueryReply) {
      MoveWindowOrg(D, O.X, O.Y);
      {
        TSaved S2(D);
        ClipToClient();
        SendMessage(H, WM_ERASEBKGND, DC, 0);
      }
      SendMessage(H, WM_PAINT, DC, 0);
    } else {
      SendMessage(H, WM_PRINT, DC, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
      MoveWindowOrg(D, O.X, O.Y);
      SendMessage(H, WM_PAINT, DC, 0);
    }
    return;
  }

  TSaved S1(D);
  const LRESULT Reply = SendMessage(H, GrabQueryMessage, DC, 0);
  S1.Restore();
  // A non-form control that answers paints clipped to its client area, then receives
  // GrabDoneMessage while that clip is still in force.
  if (Reply == GrabQueryReply) {
    MoveWindowOrg(D, O.X, O.Y);
    TSaved S2(D);
    ClipToClient();
    SendMessage(H, WM_ERASEBKGND, DC, 0);
    SendMessage(H, WM_PAINT, DC, 0);
    SendMessage(H, GrabDoneMessage, DC, 0);
    return;
  }
  // For borderless controls that are neither lists nor edits, PRF_NONCLIENT prints only the
  // non-client part at the outer corner; the client area is then erased and painted, clipped, at
  // the client corner.
  const bool Bordered = HasWindowBorder(H);
  if (!Bordered && !IsListOrEdit(W)) {
    SendMessage(H, WM_PRINT, DC, PRF_NONCLIENT);
    MoveWindowOrg(D, O.X, O.Y);
    {
      TSaved S2(D);
      ClipToClient();
      SendMessage(H, WM_ERASEBKGND, DC, 0);
      SendMessage(H, WM_PAINT, DC, 0);
    }
    if (IsCustomStyleActive() && IsControlOfClass(W, "TScrollBar")) PaintStyledScrollBar(W, D);
    return;
  }
  // A list view is first filled with its brush colour. The non-client part is printed except for a
  // single-line edit when IsWindows11 holds and no custom style is active.
  if (Bordered) {
    const bool IsListView = IsControlOfClass(W, "TCustomListView");
    const bool IsEdit = IsControlOfClass(W, "TCustomEdit");
    const bool IsMemo = IsControlOfClass(W, "TCustomMemo");
    if (IsListView) FillRectDC(D, 0, 0, W->Width(), W->Height(), ColorToRGB(W->Brush()->Color()));
    if (!(IsWindows11() && IsEdit && !IsMemo && !IsCustomStyleActive()))
      SendMessage(H, WM_PRINT, DC, PRF_NONCLIENT);
    {
      TSaved S2(D);
      // Everything more than 2 pixels inside the outer edge is excluded, so the frame drawing
      // touches only the outer ring. For example, a 100x30 control can draw only outside
      // (2,2)-(98,28).
      ExcludeClipRect(D, 2, 2, W->Width() - 2, W->Height() - 2);
      const bool Framed = IsControlOfClass(W, "TCustomListBox") || IsMemo ||
                          IsControlOfClass(W, "TCustomTreeView") || IsListView || IsEdit;
      const TRect F{0, 0, W->Width(), W->Height()};
      // With themed borders, or a styled edit, the frame is drawn directly for list boxes, memos,
      // tree views, list views and edits. Other bordered controls get PaintTo inside the ring,
      // except scroll boxes, which get nothing there.
      if ((UseThemedBorders() || (IsEdit && StyleServicesEnabled())) && Framed) {
        const bool Focus = W->Focused();
        if (IsWindows11() && IsMemo && !IsCustomStyleActive()) {
          DrawWin11MemoFrame(D, F, Focus);
        } else if (IsWindows11() && !IsEdit && !IsCustomStyleActive()) {
          DrawEditFrame(D, F);
        } else if (IsEdit) {
          DrawStyledEditBorder(D, F, Focus);
        } else {
          DrawStyledEditBorder(D, F, false);
        }
      } else if (!IsControlOfClass(W, "TScrollBox")) {
        W->PaintTo(D, 0, 0);
      }
    }
    if (IsCustomStyleActive()) PaintStyledScrollBars(W, D);
    {
      TSaved S2(D);
      MoveWindowOrg(D, O.X, O.Y);
      ClipToClient();
      SendMessage(H, WM_ERASEBKGND, DC, 0);
      // An empty list box is erased but not sent WM_PAINT.
      if (!IsEmptyListBox(W)) SendMessage(H, WM_PAINT, DC, 0);
    }
    if (IsListView) {
      // A list view's header window has a window of its own; no list view exists on this
      // platform, so there is nothing more to paint.
    }
    return;
  }
  // A list or edit without a border prints itself whole.
  SendMessage(H, WM_PRINT, DC, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  if (IsCustomStyleActive()) {
    PaintStyledScrollBars(W, D);
    // The extended combo box is tested first, so it receives only its own styled drawing.
    if (IsControlOfClass(W, "TCustomComboBoxEx")) {
      PaintStyledComboBoxEx(W, D);
    } else if (IsControlOfClass(W, "TCustomComboBox")) {
      PaintStyledComboBox(W, D);
    }
  }
}

}  // namespace lx
