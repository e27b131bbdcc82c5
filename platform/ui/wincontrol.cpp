// TWinControl and TCustomControl: controls with a window of their own.
#include <algorithm>
#include <unordered_map>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/typed_char.h"

namespace lx {

namespace {

std::unordered_map<HWND, TWinControl*>& ControlOfWindow() {
  // Never freed: forms destroyed at exit still leave it.
  static auto& Map = *new std::unordered_map<HWND, TWinControl*>();
  return Map;
}

// Covers WM_MOUSEMOVE and the button messages from WM_LBUTTONDOWN through WM_MBUTTONUP by their
// message-number range; the wheel message is not in it.
bool IsMouseMessage(UINT Msg) {
  return Msg == WM_MOUSEMOVE || (Msg >= WM_LBUTTONDOWN && Msg <= WM_MBUTTONUP);
}

}  // namespace

// The window procedure of a windowed control: it learns the window from the first message
// (WM_NCCREATE arrives before CreateWindowEx returns) and hands every message to the control.
class TWinControlProcedure : public TWindowProcedure {
 public:
  explicit TWinControlProcedure(TWinControl* Control) : FControl(Control) {}
  // The control's handlers leave the answer in M.Result, which becomes the window procedure's
  // return value.
  LRESULT Call(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) override {
    TMessage M{Msg, wParam, lParam, 0};
    FControl->MainWndProc(Wnd, M);
    return M.Result;
  }

 private:
  TWinControl* FControl;
};

// Answers null for a handle that no control holds, such as one whose WM_NCDESTROY has already
// erased it from the map.
TWinControl* FindControl(HWND Wnd) {
  auto It = ControlOfWindow().find(Wnd);
  return It != ControlOfWindow().end() ? It->second : nullptr;
}

// Finds the windowed control under the screen point, then the child under that point in its client
// area. When no child is hit, the windowed control itself is the target. Answers null when the
// window belongs to no control.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  TWinControl* W = FindControl(WindowFromPoint(Pos));
  if (W == nullptr) return nullptr;
  TControl* C = W->ControlAtPos(W->ScreenToClient(Pos), AllowDisabled);
  return C != nullptr ? C : W;
}

// The background brush starts in the control's colour; CM_COLORCHANGED keeps it in step later.
TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
  FBrush->SetColor(FColor);
}

// Children are removed from the last index down, so each removal leaves the lower indexes valid.
// RemoveControl clears each child's FParent before the delete, so the child's own destructor does
// not leave this control again. The window goes last, after the children's handles.
TWinControl::~TWinControl() {
  Destroying();
  // Leave the parent while still a windowed control, so that it looks in the right list.
  if (FParent != nullptr) FParent->RemoveControl(this);
  // A parent frees its children, whoever owns them.
  while (ControlCount() > 0) {
    TControl* C = Controls(ControlCount() - 1);
    RemoveControl(C);
    delete C;
  }
  DestroyHandle();
}

// Runs for every message of the window. The first message records the handle and the map entry,
// which can happen before CreateWindowEx returns. Exceptions from the handlers go to Application
// and do not cross the message queue.
void TWinControl::MainWndProc(HWND Wnd, TMessage& M) {
  if (FHandle == nullptr && M.Msg != WM_NCDESTROY) {
    FHandle = Wnd;
    ControlOfWindow()[Wnd] = this;
  }
  try {
    // While the control is being destroyed only its own handling is safe: replaced
    // procedures may belong to objects that are already gone.
    if (HasState(csDestroying)) {
      TWinControl::WndProc(M);
    } else if (WindowProc) {
      WindowProc(M);
    }
  } catch (const std::exception& E) {
    Application->HandleException(E);
  }
  // This is checked after the handlers so that WM_NCDESTROY handling still sees the handle. It is
  // guarded by FHandle == Wnd so that a stale window's last message does not clear a newer handle.
  if (M.Msg == WM_NCDESTROY && FHandle == Wnd) {
    TControlCanvas::FreeDeviceContexts(Wnd);
    ControlOfWindow().erase(Wnd);
    FHandle = nullptr;
  }
}

// Creates the window on first use; code that must not create one tests FHandle instead.
HWND TWinControl::Handle() {
  if (FHandle == nullptr) CreateHandle();
  return FHandle;
}

// Only a control without a parent control uses FParentWindow. Its window is destroyed so that the
// next Handle() call makes it again under the new parent window.
void TWinControl::SetParentWindow(HWND Value) {
  if (FParentWindow == Value) return;
  FParentWindow = Value;
  if (FParent == nullptr && FHandle != nullptr) DestroyHandle();
}

// Example: a visible, enabled tab-stop control with a parent gets WS_CLIPCHILDREN,
// WS_CLIPSIBLINGS, WS_CHILD, WS_VISIBLE and WS_TABSTOP. WS_VISIBLE is left out while csCreating is
// set. Asking for the parent's Handle creates the parent's window first, so windows are made from
// the top down.
void TWinControl::CreateParams(TCreateParams& P) {
  P.Caption = FText;
  P.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (FParent != nullptr || FParentWindow != nullptr) {
    P.Style |= WS_CHILD;
  } else {
    P.Style |= WS_POPUP;
  }
  if (FVisible && !(FControlState & csCreating)) P.Style |= WS_VISIBLE;
  if (!FEnabled) P.Style |= WS_DISABLED;
  if (FTabStop) P.Style |= WS_TABSTOP;
  P.X = FLeft;
  P.Y = FTop;
  P.Width = FWidth;
  P.Height = FHeight;
  P.WndParent = FParent != nullptr ? FParent->Handle() : FParentWindow;
  P.WinClassName = ClassName();
}

// Throws when a child style finds no parent window. The procedure object is made once and kept
// across recreations, and this control is passed as the creation data. A failed CreateWindowEx
// leaves FHandle null and throws.
void TWinControl::CreateWnd() {
  TCreateParams P;
  CreateParams(P);
  if ((P.Style & WS_CHILD) && P.WndParent == nullptr) {
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  }
  if (!FObjectInstance) FObjectInstance = std::make_unique<TWinControlProcedure>(this);
  RegisterWindowClass(P.WinClassName, P.HasBackground, 0, true);
  HWND Wnd = CreateWindowEx(P.ExStyle, P.WinClassName, P.Caption, P.Style, P.X, P.Y, P.Width,
                            P.Height, P.WndParent, FObjectInstance.get(), this);
  if (Wnd == nullptr) {
    FHandle = nullptr;
    throw EOutOfResources("Error creating window");
  }
  FHandle = Wnd;
  ControlOfWindow()[Wnd] = this;
}

// FLastClientSize is primed so that the first BoundsChanged compares with the real client size.
// The loop runs over a copy of FWinControls, so changes to the list while children create their
// windows do not disturb it.
void TWinControl::CreateHandle() {
  if (FHandle != nullptr) return;
  CreateWnd();
  FLastClientSize = {ClientRect().Width(), ClientRect().Height()};
  for (TWinControl* C : std::vector<TWinControl*>(FWinControls))
    if (C->FVisible) C->HandleNeeded();
  AlignControls(nullptr);
}

// Only asks for the window to be destroyed; FHandle is cleared later, when MainWndProc sees
// WM_NCDESTROY.
void TWinControl::DestroyWnd() {
  if (FHandle != nullptr) DestroyWindow(FHandle);
}

// FHandleDestroying stops re-entry from messages sent while the windows go. Children's handles are
// destroyed before this window's, and csDestroyingHandle is set for the whole of it.
void TWinControl::DestroyHandle() {
  if (FHandle == nullptr || FHandleDestroying) return;
  FHandleDestroying = true;
  FControlState |= csDestroyingHandle;
  for (TWinControl* C : FWinControls) C->DestroyHandle();
  DestroyWnd();
  FControlState &= ~csDestroyingHandle;
  FHandleDestroying = false;
}

// Indexes the graphic controls first, then the windowed ones. Example: with 2 in FControls and 3
// in FWinControls, index 3 is FWinControls[1] and index 5 throws EListError.
TControl* TWinControl::Controls(int Index) const {
  const int N = static_cast<int>(FControls.size());
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return Index < N ? FControls[Index] : FWinControls[Index - N];
}

// Walks up the parent chain from Control, so a control counts as containing itself.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* C = Control; C != nullptr; C = C->Parent())
    if (C == this) return true;
  return false;
}

namespace {
// Controls leave their parent mostly last added first (an owner frees last created first):
// searching from the back keeps freeing many controls linear.
template <class T>
void EraseFromBack(std::vector<T*>& List, T* Item) {
  // next(It).base() turns the reverse iterator into the forward iterator of the same element; an
  // absent Item leaves the list unchanged.
  const auto It = std::find(List.rbegin(), List.rend(), Item);
  if (It != List.rend()) List.erase(std::next(It).base());
}
}  // namespace

// A windowed child joins FWinControls and the end of the tab list. If it has a handle and this
// window exists, it is moved under this window; if this window does not exist, its handle is
// destroyed to be made later. A visible child without a handle gets one once this window exists.
void TWinControl::InsertControl(TControl* C) {
  C->FParent = this;
  if (auto* W = dynamic_cast<TWinControl*>(C)) {
    FWinControls.push_back(W);
    FTabList.push_back(W);
    if (W->FHandle != nullptr) {
      if (FHandle != nullptr) {
        ::lx::SetParent(W->FHandle, FHandle);
      } else {
        W->DestroyHandle();
      }
    } else if (FHandle != nullptr && W->FVisible) {
      W->HandleNeeded();
    }
  } else {
    FControls.push_back(C);
    C->Invalidate();
  }
  C->UpdateAnchorRules();
  if (C->FAlign != alNone) AlignControls(C);
}

// Ignores controls of another parent. Clearing FMouseControl keeps mouse tracking from pointing at
// a removed control. No re-alignment is done while this control is being destroyed.
void TWinControl::RemoveControl(TControl* C) {
  if (C->FParent != this) return;
  if (FMouseControl == C) FMouseControl = nullptr;
  if (auto* W = dynamic_cast<TWinControl*>(C)) {
    W->DestroyHandle();
    EraseFromBack(FWinControls, W);
    EraseFromBack(FTabList, W);
  } else {
    C->Invalidate();
    EraseFromBack(FControls, C);
  }
  C->FParent = nullptr;
  if (C->FAlign != alNone && !HasState(csDestroying)) AlignControls(nullptr);
}

// Pos is in client coordinates. Windowed children are searched first, and each list from the last
// added, which lies on top. CM_HITTEST gets the point in the child's own frame: Pos (50,30) in a
// child at (40,20) becomes (10,10). A zero answer lets the point fall through to controls below.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
  auto Hits = [&](TControl* C) {
    if (!C->FVisible || (!C->FEnabled && !AllowDisabled)) return false;
    const TRect B = C->BoundsRect();
    if (!B.Contains(Pos.X, Pos.Y)) return false;
    return C->Perform(CM_HITTEST, 0, MakeLParam(Pos.X - B.Left, Pos.Y - B.Top)) != 0;
  };
  if (AllowWinControls) {
    for (auto It = FWinControls.rbegin(); It != FWinControls.rend(); ++It)
      if (Hits(*It)) return *It;
  }
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
    if (Hits(*It)) return *It;
  return nullptr;
}

// Lists the children owned by Root in Controls order, graphic controls first.
void TWinControl::GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C->Owner() == Root) Children.push_back(C);
  }
}

// Values are clamped before the comparison, so a request that clamps to the current bounds does
// nothing. With a window, the fields change only when WM_WINDOWPOSCHANGED reaches
// HandleWindowPosChanged; without one they are set here.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ALeft = ClampControlCoordinate(ALeft);
  ATop = ClampControlCoordinate(ATop);
  AWidth = ClampControlSize(AWidth);
  AHeight = ClampControlSize(AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  if (FHandle != nullptr) {
    // The window tells us its new place in WM_WINDOWPOSCHANGED.
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
  }
  UpdateAnchorRules();
  RequestAlign();
}

// With a window, answers the system's client rectangle; without one, the stored size from (0,0).
TRect TWinControl::ClientRect() const {
  if (FHandle != nullptr) {
    RECT R;
    GetClientRect(FHandle, &R);
    return R;
  }
  return {0, 0, FWidth, FHeight};
}

TPoint TWinControl::ClientOrigin() const {
  if (FHandle != nullptr) {
    POINT P{0, 0};
    ::lx::ClientToScreen(FHandle, &P);
    return P;
  }
  return TControl::ClientOrigin();
}

// Without a window, the control must be visible and its parent chain showing, so a control with
// neither a window nor a parent never shows.
bool TWinControl::Showing() const {
  if (FHandle != nullptr) return IsWindowVisible(FHandle) != 0;
  return FVisible && FParent != nullptr && FParent->Showing();
}

void TWinControl::SetParentBackground(bool Value) {
  if (ParentBackground() == Value) return;
  if (Value) {
    FControlStyle |= csParentBackground;
  } else {
    FControlStyle &= ~csParentBackground;
  }
  // Children that show this background change with it.
  if (FHandle != nullptr)
    RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Position in the parent's tab list; -1 without a parent or when the control is not listed.
int TWinControl::TabOrder() const {
  if (FParent == nullptr) return -1;
  const auto& L = FParent->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  return It != L.end() ? static_cast<int>(It - L.begin()) : -1;
}

// Current is the forward index: rend minus the reverse iterator, less one. Example: in a list of
// 4, Value 9 clamps to 3 and moves the control to the end; -2 clamps to 0.
void TWinControl::SetTabOrder(int Value) {
  if (FParent == nullptr) return;
  auto& L = FParent->FTabList;
  // Searched from the back, and left alone when already in place: form data sets the tab
  // order of each control just after adding it, at the end.
  const auto It = std::find(L.rbegin(), L.rend(), this);
  if (It == L.rend()) return;
  const int Current = static_cast<int>(L.rend() - It) - 1;
  Value = std::clamp(Value, 0, static_cast<int>(L.size()) - 1);
  if (Value == Current) return;
  L.erase(L.begin() + Current);
  L.insert(L.begin() + Value, this);
}

// Depth first: each control is followed by its own tab list, so the list holds the whole subtree
// in tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* C : FTabList) {
    List.push_back(C);
    C->GetTabOrderList(List);
  }
}

// Every control from this one up to the top of the parent chain must be visible and enabled.
bool TWinControl::CanFocus() const {
  const TWinControl* W = this;
  for (; W != nullptr; W = W->FParent) {
    if (!W->FVisible || !W->FEnabled) return false;
    if (W->FParent == nullptr) break;
  }
  return true;
}

bool TWinControl::Focused() const { return FHandle != nullptr && GetFocus() == FHandle; }

// Goes through the parent form when there is one, so the form records the focus. Otherwise the
// window is focused directly and is created if needed.
void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (TCustomForm* F = GetParentForm(this)) {
    F->FocusControl(this);
  } else {
    ::lx::SetFocus(Handle());
  }
}

// Draws the control and its windowed children into DC at (X, Y). The non-client part comes from
// WM_PRINT, then background and client through Perform. Each visible child recurses at its own
// position, all inside the saved DC state.
void TWinControl::PaintTo(HDC DC, int X, int Y) {
  if (FHandle == nullptr) HandleNeeded();
  const int Saved = SaveDC(DC);
  MoveWindowOrg(DC, X, Y);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  SendMessage(FHandle, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
  POINT Origin{0, 0};
  ::lx::ClientToScreen(FHandle, &Origin);
  RECT W;
  GetWindowRect(FHandle, &W);
  // The client's screen origin minus the window's top-left is the border offset. Example: a client
  // at screen (105,130) in a window at (100,100) shifts the origin by (5,30).
  MoveWindowOrg(DC, Origin.X - W.Left, Origin.Y - W.Top);
  const TRect C = ClientRect();
  IntersectClipRect(DC, 0, 0, C.Width(), C.Height());
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  for (TWinControl* Child : FWinControls)
    if (Child->FVisible) Child->PaintTo(DC, Child->FLeft, Child->FTop);
  RestoreDC(DC, Saved);
}

// Opaque controls ask for no erase because they paint their whole area.
void TWinControl::Invalidate() {
  if (FHandle != nullptr) InvalidateRect(FHandle, nullptr, !(FControlStyle & csOpaque));
}

void TWinControl::Update() {
  if (FHandle != nullptr) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// Equal factors or a zero divisor change nothing. csAligning keeps the children's scaled bounds
// from re-laying out this control until it has scaled itself.
void TWinControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  FControlState |= csAligning;
  for (int I = 0; I < ControlCount(); ++I) Controls(I)->ChangeScale(M, D);
  FControlState &= ~csAligning;
  TControl::ChangeScale(M, D);
}

// Sends M to each child in Controls order and stops at the first non-zero answer, which becomes
// M's result. Answers 0 when no child takes it.
LRESULT TWinControl::Broadcast(TMessage& M) {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    const LRESULT R = C->Perform(M.Msg, M.WParam, M.LParam);
    if (R != 0) {
      M.Result = R;
      return R;
    }
  }
  return 0;
}

// ---- Alignment and anchors ---------------------------------------------------------------

void TWinControl::AlignList(TAlign Align, TRect& Rect) {
  // Rect is the space still free; each control placed takes its strip off it, so later sides and
  // alClient get what remains.
  std::vector<TControl*> List;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C->FAlign == Align && C->FVisible) List.push_back(C);
  }
  // Controls of one side keep their order along it.
  std::stable_sort(List.begin(), List.end(), [Align](TControl* A, TControl* B) {
    // alBottom and alRight sort by far edge, largest first, so the control nearest that edge is
    // placed first.
    switch (Align) {
      case alTop: return A->FTop < B->FTop;
      case alBottom: return A->FTop + A->FHeight > B->FTop + B->FHeight;
      case alLeft: return A->FLeft < B->FLeft;
      case alRight: return A->FLeft + A->FWidth > B->FLeft + B->FWidth;
      default: return false;
    }
  });
  for (TControl* C : List) {
    const int W = C->FWidth, H = C->FHeight;
    switch (Align) {
      case alTop:
        C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), H);
        // Rect shrinks by FHeight read after SetBounds, so a control takes only the size it really
        // got. Example: Rect top 0 with alTop controls of 20 and 30 places them at tops 0 and 20
        // and leaves Rect top at 50.
        Rect.Top += C->FHeight;
        break;
      case alBottom:
        C->SetBounds(Rect.Left, Rect.Bottom - H, Rect.Width(), H);
        Rect.Bottom -= C->FHeight;
        break;
      case alLeft:
        C->SetBounds(Rect.Left, Rect.Top, W, Rect.Height());
        Rect.Left += C->FWidth;
        break;
      case alRight:
        C->SetBounds(Rect.Right - W, Rect.Top, W, Rect.Height());
        Rect.Right -= C->FWidth;
        break;
      case alClient: C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
      default: break;
    }
  }
}

// csAligning stops re-entry when a child's SetBounds calls back here. Sides go in the fixed order
// top, bottom, left, right, client, so top and bottom strips span the full width and left and
// right fit between them.
void TWinControl::AlignControls(TControl* AControl) {
  if (FControlState & csAligning) return;
  // The aligned controls do not depend on an unaligned one: its moves need no new layout
  // (which would make placing many controls cost their number squared).
  if (AControl != nullptr && AControl->FAlign == alNone) return;
  FControlState |= csAligning;
  TRect R = ClientRect();
  AdjustClientRect(R);
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) AlignList(A, R);
  FControlState &= ~csAligning;
}

// Each anchored child is placed from the bounds and the parent client size recorded with its
// anchors, not from its current bounds, so halved offsets do not add up over many resizes.
// Example: the client grows from 300 to 400 wide. An akRight control at left 200 moves to 300;
// with both sides it widens by 100; with neither it shifts by 50.
void TWinControl::ApplyAnchors() {
  if (HasState(csLoading)) return;
  const TRect Client = ClientRect();
  FControlState |= csAligning;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    // Aligned controls, those without a valid base and those with the plain left-top anchors keep
    // their place.
    if (C->FAlign != alNone || !C->FAnchorValid || C->FAnchors == (akLeft | akTop)) continue;
    const TRect& B = C->FAnchorBase;
    const int DW = Client.Width() - C->FAnchorParentSize.cx;
    const int DH = Client.Height() - C->FAnchorParentSize.cy;
    int L = B.Left, T = B.Top, W = B.Width(), H = B.Height();
    if ((C->FAnchors & akLeft) && (C->FAnchors & akRight)) {
      W += DW;
    } else if (C->FAnchors & akRight) {
      L += DW;
    } else if (!(C->FAnchors & akLeft)) {
      L += DW / 2;
    }
    if ((C->FAnchors & akTop) && (C->FAnchors & akBottom)) {
      H += DH;
    } else if (C->FAnchors & akBottom) {
      T += DH;
    } else if (!(C->FAnchors & akTop)) {
      T += DH / 2;
    }
    C->SetBounds(L, T, W, H);
  }
  FControlState &= ~csAligning;
}

// Does nothing unless the client size really changed, so a move alone does not lay the children
// out again.
void TWinControl::BoundsChanged() {
  const TRect C = ClientRect();
  const TSize Size{C.Width(), C.Height()};
  if (Size == FLastClientSize) return;
  FLastClientSize = Size;
  ApplyAnchors();
  AlignControls(nullptr);
}

// After form data is read, records the client size for later BoundsChanged comparisons and aligns
// the children once.
void TWinControl::Loaded() {
  TControl::Loaded();
  FLastClientSize = {ClientRect().Width(), ClientRect().Height()};
  AlignControls(nullptr);
}

// ---- Painting ----------------------------------------------------------------------------

void TWinControl::PaintWindow(HDC DC) {
  // The plain window paints through DefaultHandler; TCustomControl replaces this to draw through
  // its canvas.
  TMessage M{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(M);
}

// Paints graphic children from First, or all of them when First is null; if First is not in the
// list, none are painted. List order draws later controls over earlier ones. Children outside the
// clip box are skipped, and all of them are when the clip region is empty.
void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto It = FControls.begin();
  if (First != nullptr) It = std::find(FControls.begin(), FControls.end(), First);
  RECT Box;
  const bool HasBox = GetClipBox(DC, &Box) != NULLREGION;
  for (; It != FControls.end(); ++It) {
    TControl* C = *It;
    if (!C->FVisible) continue;
    TRect Meet;
    if (!HasBox || !IntersectRect(Meet, C->BoundsRect(), Box)) continue;
    const int Saved = SaveDC(DC);
    MoveWindowOrg(DC, C->FLeft, C->FTop);
    IntersectClipRect(DC, 0, 0, C->FWidth, C->FHeight);
    C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, Saved);
  }
}

// Windowed children paint in their own windows; only graphic children are drawn here, over this
// window's content.
void TWinControl::PaintHandler(HDC DC) {
  PaintWindow(DC);
  PaintControls(DC, nullptr);
}

// A non-zero WParam is a DC handed in, such as by PaintTo, double buffering or
// DrawParentBackground, and is painted without BeginPaint. EndPaint runs on both the normal and
// the exception path.
void TWinControl::HandlePaint(TMessage& M) {
  if (M.WParam != 0) {
    PaintHandler(reinterpret_cast<HDC>(M.WParam));
    return;
  }
  PAINTSTRUCT PS;
  HDC DC = BeginPaint(FHandle, &PS);
  if (DC == nullptr) return;
  try {
    if (FDoubleBuffered) {
      // Painted off screen first, so the window never shows a half-drawn state.
      const TRect C = ClientRect();
      HDC Mem = CreateCompatibleDC(DC);
      // max(1, …) keeps a zero-sized client area from asking for an empty bitmap.
      HBITMAP B = CreateCompatibleBitmap(DC, std::max(1, C.Width()), std::max(1, C.Height()));
      HGDIOBJ Old = SelectObject(Mem, B);
      // Passing the memory DC as lParam as well marks this erase as the buffered one, which
      // HandleEraseBkgnd lets through.
      Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Mem), reinterpret_cast<LPARAM>(Mem));
      PaintHandler(Mem);
      BitBlt(DC, 0, 0, C.Width(), C.Height(), Mem, 0, 0, SRCCOPY);
      SelectObject(Mem, Old);
      DeleteObject(B);
      DeleteDC(Mem);
    } else {
      PaintHandler(DC);
    }
  } catch (...) {
    EndPaint(FHandle, &PS);
    throw;
  }
  EndPaint(FHandle, &PS);
}

// Shifting the origin by minus this control's position makes the parent paint, in this DC, what
// lies behind this control.
void TWinControl::DrawParentBackground(HDC DC) {
  if (FParent == nullptr) return;
  const int Saved = SaveDC(DC);
  MoveWindowOrg(DC, -FLeft, -FTop);
  FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  FParent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, Saved);
}

void TWinControl::HandleEraseBkgnd(TMessage& M) {
  HDC DC = reinterpret_cast<HDC>(M.WParam);
  // A double-buffered paint erases its memory bitmap itself (lParam = the same DC); the
  // window's own erase is skipped so that the screen does not flicker.
  if (FDoubleBuffered && M.LParam != static_cast<LPARAM>(M.WParam)) {
    M.Result = 1;
    return;
  }
  if (ParentBackground() && FParent != nullptr) {
    DrawParentBackground(DC);
  } else {
    const TRect R = ClientRect();
    FillRect(DC, &R, FBrush->Handle());
  }
  M.Result = 1;
}

// Acts only when the high word is non-zero and the hit-test is HTCLIENT on this window. A
// screen-wide cursor wins; otherwise the cursor of the graphic child under the pointer, then this
// control's own. A result of crDefault is left to the default handling.
void TWinControl::HandleSetCursor(TMessage& M) {
  if (GetYLParam(M.LParam) != 0 && static_cast<LRESULT>(GetXLParam(M.LParam)) == HTCLIENT &&
      reinterpret_cast<HWND>(M.WParam) == FHandle) {
    TCursor Cur = Screen->Cursor();
    if (Cur == crDefault) {
      POINT P;
      GetCursorPos(&P);
      TControl* C = ControlAtPos(ScreenToClient(P), false);
      Cur = C != nullptr ? C->Cursor() : FCursor;
      if (Cur == crDefault && C != nullptr) Cur = FCursor;
    }
    if (Cur != crDefault) {
      ::lx::SetCursor(CursorShape(Cur));
      M.Result = 1;
      return;
    }
  }
  DefaultHandler(M);
}

// ---- Messages ----------------------------------------------------------------------------

bool TWinControl::IsControlMouseMsg(TMessage& M) {
  // While this window holds the capture, the captured graphic child gets the message wherever the
  // pointer is; otherwise the child under the pointer does. Coordinates move into the child's
  // frame, and true means a child handled it.
  TControl* Target = nullptr;
  if (FHandle != nullptr && GetCapture() == FHandle) {
    TControl* C = GetCaptureControl();
    if (C != nullptr && C->FParent == this) Target = C;
  } else {
    Target = ControlAtPos({GetXLParam(M.LParam), GetYLParam(M.LParam)}, false);
  }
  if (Target == nullptr) return false;
  const LPARAM P =
      MakeLParam(GetXLParam(M.LParam) - Target->FLeft, GetYLParam(M.LParam) - Target->FTop);
  M.Result = Target->Perform(M.Msg, M.WParam, P);
  return true;
}

// Leave is sent before enter. The second check skips CM_MOUSEENTER when the leave handler has
// already changed the tracked control.
void TWinControl::TrackMouseControl(TControl* Control) {
  if (FMouseControl == Control) return;
  TControl* Old = FMouseControl;
  FMouseControl = Control;
  if (Old != nullptr) Old->Perform(CM_MOUSELEAVE, 0, 0);
  if (Control != nullptr && FMouseControl == Control) Control->Perform(CM_MOUSEENTER, 0, 0);
}

// The window rectangle is in screen coordinates. For a child window its corner is converted into
// the parent's client coordinates, since FLeft and FTop are parent-relative. BoundsChanged runs
// even when nothing moved and returns early unless the client size changed.
void TWinControl::HandleWindowPosChanged(const WINDOWPOS& Pos) {
  RECT R;
  GetWindowRect(FHandle, &R);
  TPoint TopLeft{R.Left, R.Top};
  if (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) {
    HWND P = GetParent(FHandle);
    if (P != nullptr) ::lx::ScreenToClient(P, &TopLeft);
  }
  const bool Moved = TopLeft.X != FLeft || TopLeft.Y != FTop;
  const bool Sized = R.Width() != FWidth || R.Height() != FHeight;
  (void)Pos;
  if (Moved || Sized) {
    FLeft = TopLeft.X;
    FTop = TopLeft.Y;
    FWidth = R.Width();
    FHeight = R.Height();
  }
  BoundsChanged();
}

// Handlers clear Key to 0 to consume it; true then stops any further handling.
bool TWinControl::DoKeyDown(WORD& Key, TShiftState Shift) {
  KeyDown(Key, Shift);
  return Key == 0;
}

bool TWinControl::DoKeyPress(char& Key) {
  KeyPress(Key);
  return Key == 0;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// A mouse move first updates enter and leave tracking, disabled children included. A mouse message
// goes to a graphic child when one takes it, and to TControl otherwise.
void TWinControl::WndProc(TMessage& M) {
  if (IsMouseMessage(M.Msg)) {
    if (M.Msg == WM_MOUSEMOVE) {
      TrackMouseControl(ControlAtPos({GetXLParam(M.LParam), GetYLParam(M.LParam)}, true));
    }
    if (IsControlMouseMsg(M)) return;
    TControl::WndProc(M);
    return;
  }
  TCustomForm* Form = nullptr;
  switch (M.Msg) {
    case WM_PAINT: HandlePaint(M); return;
    case WM_ERASEBKGND: HandleEraseBkgnd(M); return;
    case WM_SETCURSOR: HandleSetCursor(M); return;
    case WM_WINDOWPOSCHANGED:
      HandleWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(M.LParam));
      DefaultHandler(M);
      return;
    case WM_SETFOCUS:
      if ((Form = GetParentForm(this)) != nullptr) Form->FocusChanged(this);
      DoEnter();
      DefaultHandler(M);
      return;
    case WM_KILLFOCUS:
      DoExit();
      DefaultHandler(M);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD Key = static_cast<WORD>(M.WParam);
      const TShiftState Shift = KeyboardStateToShiftState();
      Form = GetParentForm(this);
      // A form with KeyPreview sees the key first; a key it consumes never reaches this control.
      if (Form != nullptr && Form != this && Form->KeyPreview() && Form->DoKeyDown(Key, Shift))
        return;
      // Tab moves the focus unless the control wants Tab or Ctrl or Alt is held; Shift+Tab moves
      // backwards.
      if (Key == VK_TAB && !WantsKey(VK_TAB) && Form != nullptr && !(Shift & (ssCtrl | ssAlt))) {
        Form->SelectNext(this, !(Shift & ssShift), true);
        return;
      }
      if ((Key == VK_RETURN || Key == VK_ESCAPE) && !WantsKey(Key) && Form != nullptr &&
          Form->Perform(CM_DIALOGKEY, Key, 0) != 0) {
        return;
      }
      // Ctrl+Tab belongs to the page control around the focus, even where Tab is typed.
      if (Key == VK_TAB && (Shift & ssCtrl) && !(Shift & ssAlt) && Form != nullptr &&
          Form->Perform(CM_DIALOGKEY, Key, 0) != 0) {
        return;
      }
      // Handlers may have changed Key, and the changed value is what the default handler receives.
      if (DoKeyDown(Key, Shift)) return;
      M.WParam = Key;
      DefaultHandler(M);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD Key = static_cast<WORD>(M.WParam);
      const TShiftState Shift = KeyboardStateToShiftState();
      Form = GetParentForm(this);
      if (Form != nullptr && Form != this && Form->KeyPreview()) {
        Form->KeyUp(Key, Shift);
        if (Key == 0) return;
      }
      KeyUp(Key, Shift);
      if (Key == 0) return;
      DefaultHandler(M);
      return;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      // Codes above Latin-1 reach key handlers as '?'. The byte after the handlers replaces WParam
      // for the default handler.
      char Key = NarrowTypedChar(static_cast<unsigned>(M.WParam));
      Form = GetParentForm(this);
      if (Form != nullptr && Form != this && Form->KeyPreview() && Form->DoKeyPress(Key)) return;
      // With Alt held, or typed on a control that takes no characters, a character may be the
      // accelerator of a control on the form.
      if ((M.Msg == WM_SYSCHAR || GetKeyState(VK_MENU) < 0 || !WantsKey(0)) && Form != nullptr &&
          Form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(Key), 0) != 0)
        return;
      if (DoKeyPress(Key)) return;
      M.WParam = static_cast<unsigned char>(Key);
      DefaultHandler(M);
      return;
    }
    case CM_DIALOGKEY:
    // Dialog keys and characters are offered to each child until one answers non-zero.
    case CM_DIALOGCHAR: Broadcast(M); return;
    case CM_MOUSELEAVE:
      TrackMouseControl(nullptr);
      TControl::WndProc(M);
      return;
    case CM_VISIBLECHANGED:
      if (FHandle != nullptr) {
        // SW_SHOWNA shows the window without activating it. A newly visible child of a windowed
        // parent gets its window made instead.
        ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
      } else if (FVisible && FParent != nullptr && FParent->FHandle != nullptr) {
        HandleNeeded();
      }
      if (!FVisible && FParent == nullptr) return;
      if (FVisible && FHandle != nullptr) AlignControls(nullptr);
      return;
    case CM_ENABLEDCHANGED:
      if (FHandle != nullptr) EnableWindow(FHandle, FEnabled);
      Invalidate();
      return;
    case CM_COLORCHANGED:
      FBrush->SetColor(FColor);
      TControl::WndProc(M);
      return;
    case CM_TEXTCHANGED:
      // Without a window only FText changes; CreateParams passes it as the caption when the window
      // is made.
      if (FHandle != nullptr) SetWindowText(FHandle, FText);
      return;
    case WM_SETTEXT:
      // Keeps FText in step with text set on the window directly; a null text becomes empty.
      FText = M.LParam != 0 ? reinterpret_cast<const char*>(M.LParam) : "";
      DefaultHandler(M);
      return;
    default: TControl::WndProc(M);
  }
}

// Without a window, the message goes to TControl's default handling.
void TWinControl::DefaultHandler(TMessage& M) {
  if (FHandle != nullptr) {
    M.Result = DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam);
    return;
  }
  TControl::DefaultHandler(M);
}

// ---- TCustomControl ----------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  // The canvas is bound to this control, which it draws on during painting.
  FCanvas->SetControl(this);
}

// Runs before TWinControl's destructor, so the canvas lets go of its handle while the window still
// exists.
TCustomControl::~TCustomControl() { FCanvas->FreeHandle(); }

void TCustomControl::PaintWindow(HDC DC) {
  // Paint draws through FCanvas while PaintOn has it on the DC handed in.
  FCanvas->PaintOn(DC, [this] { Paint(); });
}

}  // namespace lx
