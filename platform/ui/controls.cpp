// TControl, TControlCanvas and TGraphicControl: what every control has, windowed or not.
#include "platform/ui/controls.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"

namespace lx {

namespace {

// The control that asked for mouse capture; it may be a graphic control, in which case its
// parent's window holds the native capture. GetCaptureControl checks this against the real capture
// before handing it out.
TControl* gCaptureControl = nullptr;

// Ties each cursor value to its identifier in form data and to the shape name that CursorShape
// returns.
struct TCursorName {
  TCursor Cursor;
  const char* Ident;
  const char* Shape;
};
// Lookups scan from the front and stop at the first match, so order matters only where values
// repeat. crDefault and crArrow share the "arrow" shape but keep separate identifiers.
constexpr std::array<TCursorName, 16> kCursors{{
    {crDefault, "crDefault", "arrow"},
    {crNone, "crNone", "none"},
    {crArrow, "crArrow", "arrow"},
    {crCross, "crCross", "cross"},
    {crIBeam, "crIBeam", "ibeam"},
    {crSizeNESW, "crSizeNESW", "sizenesw"},
    {crSizeNS, "crSizeNS", "sizens"},
    {crSizeNWSE, "crSizeNWSE", "sizenwse"},
    {crSizeWE, "crSizeWE", "sizewe"},
    {crUpArrow, "crUpArrow", "uparrow"},
    {crHourGlass, "crHourGlass", "wait"},
    {crNo, "crNo", "no"},
    {crAppStart, "crAppStart", "appstart"},
    {crHelp, "crHelp", "help"},
    {crHandPoint, "crHandPoint", "hand"},
    {crSizeAll, "crSizeAll", "sizeall"},
}};

}  // namespace

// Any cursor value missing from the table gets the arrow shape.
HCURSOR CursorShape(TCursor Cursor) {
  for (const TCursorName& C : kCursors)
    if (C.Cursor == Cursor) return C.Shape;
  return "arrow";
}

// Matches through SameText and writes Cursor only on success. On failure Cursor keeps whatever the
// caller passed in.
bool IdentToCursor(const std::string& Ident, int& Cursor) {
  for (const TCursorName& C : kCursors) {
    if (SameText(Ident, C.Ident)) {
      Cursor = C.Cursor;
      return true;
    }
  }
  return false;
}

// The reverse of IdentToCursor. Ident is left untouched when the value has no entry.
bool CursorToIdent(int Cursor, std::string& Ident) {
  for (const TCursorName& C : kCursors) {
    if (C.Cursor == Cursor) {
      Ident = C.Ident;
      return true;
    }
  }
  return false;
}

// Turns the modifier bits carried by a mouse message's wParam into a shift state. Those bits have
// no Alt flag, so Alt is read from the live keyboard state.
TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState S = 0;
  if (Keys & MK_SHIFT) S |= ssShift;
  if (Keys & MK_CONTROL) S |= ssCtrl;
  if (Keys & MK_LBUTTON) S |= ssLeft;
  if (Keys & MK_RBUTTON) S |= ssRight;
  if (Keys & MK_MBUTTON) S |= ssMiddle;
  // GetKeyState sets the high bit of its SHORT result while the key is down, so a down key reads
  // as negative.
  if (GetKeyState(VK_MENU) < 0) S |= ssAlt;
  return S;
}

// Builds the same kind of set as KeysToShiftState, for callers with no mouse message. It reads
// every key and button from the current keyboard state.
TShiftState KeyboardStateToShiftState() {
  TShiftState S = 0;
  if (GetKeyState(VK_SHIFT) < 0) S |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) S |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) S |= ssAlt;
  if (GetKeyState(VK_LBUTTON) < 0) S |= ssLeft;
  if (GetKeyState(VK_RBUTTON) < 0) S |= ssRight;
  if (GetKeyState(VK_MBUTTON) < 0) S |= ssMiddle;
  return S;
}

// Shifting the window origin by minus the offset makes logical (0,0) land at device (DX,DY). With
// DX=10 and DY=20, a point drawn at (0,0) appears at (10,20) in the window.
void MoveWindowOrg(HDC DC, int DX, int DY) { OffsetWindowOrgEx(DC, -DX, -DY, nullptr); }

// Checks the recorded control against the window that really holds capture. A stale entry is
// cleared here, so callers never see a control whose capture was taken away.
TControl* GetCaptureControl() {
  if (gCaptureControl == nullptr) return nullptr;
  // The capture ended elsewhere (another window took it): the control lost it too.
  TWinControl* Holder = dynamic_cast<TWinControl*>(gCaptureControl);
  if (Holder == nullptr) Holder = gCaptureControl->Parent();
  if (Holder == nullptr || !Holder->HandleAllocated() || GetCapture() != Holder->Handle())
    gCaptureControl = nullptr;
  return gCaptureControl;
}

// Any earlier capture is released and forgotten first, so a null Control simply ends the capture.
void SetCaptureControl(TControl* Control) {
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (Control == nullptr) return;
  TWinControl* Holder = dynamic_cast<TWinControl*>(Control);
  // A graphic control has no window of its own, so its parent's window takes the capture for it. A
  // graphic control without a parent gets no capture at all.
  if (Holder == nullptr) Holder = Control->Parent();
  if (Holder == nullptr) return;
  // Handle() is asked for here, so capturing may create the holder's window.
  SetCapture(Holder->Handle());
  gCaptureControl = Control;
}

// ---- TControl ----------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // Perform sends messages through WindowProc rather than calling WndProc directly, so code that
  // replaces WindowProc sees every message this control gets.
  WindowProc = [this](TMessage& M) { WndProc(M); };
  // Any change made to the font itself goes through FontChanged, which ends font inheritance.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

TControl::~TControl() {
  // Capture, parent link and font callback all still point at this object. Each is undone before
  // the members go away, so nothing calls back into a half-destroyed control.
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  if (FParent != nullptr) FParent->RemoveControl(this);
  FFont->OnChange = nullptr;
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  // Only direct self-parenting is rejected here.
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) {
    AParent->InsertControl(this);
    // The inherited properties are applied only after the control has joined the new parent,
    // because each Apply method reads FParent.
    ApplyParentFont();
    ApplyParentColor();
    ApplyParentShowHint();
    ApplyParentBiDiMode();
  }
}

// Values are clamped before the equality test, so an out-of-range request that clamps to the
// current bounds does nothing.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ALeft = ClampControlCoordinate(ALeft);
  ATop = ClampControlCoordinate(ATop);
  AWidth = ClampControlSize(AWidth);
  AHeight = ClampControlSize(AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The old area is invalidated before the fields change and the new area after, so the parent
  // repaints both where the control was and where it is now.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  InvalidateControl(FVisible, false);
  UpdateAnchorRules();
  BoundsChanged();
  RequestAlign();
}

TRect TControl::ClientRect() const { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientSize(int AWidth, int AHeight) {
  const TRect C = ClientRect();
  // The new outer size adds the gap between the requested and current client size to the current
  // bounds. The sums are done in 64 bits and then clamped, so extreme requests cannot overflow
  // int.
  SetBounds(FLeft, FTop,
            ClampControlSize(std::int64_t{FWidth} + AWidth - (std::int64_t{C.Right} - C.Left)),
            ClampControlSize(std::int64_t{FHeight} + AHeight - (std::int64_t{C.Bottom} - C.Top)));
}

// Adds each ancestor's left and top on the way up. A control without a parent uses its own
// position as the origin.
TPoint TControl::ClientOrigin() const {
  if (FParent == nullptr) return {FLeft, FTop};
  const TPoint P = FParent->ClientOrigin();
  return {P.X + FLeft, P.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  const TPoint O = ClientOrigin();
  return {P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  const TPoint O = ClientOrigin();
  return {P.X - O.X, P.Y - O.Y};
}

// Goes through screen coordinates, so AParent need not be a direct ancestor. A null AParent yields
// screen coordinates.
TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) const {
  const TPoint S = ClientToScreen(P);
  return AParent != nullptr ? AParent->ScreenToClient(S) : S;
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  // A control stretched across the parent's width by alignment also gets left and right anchors.
  // Anchors already set are never removed here.
  if (Value == alClient || Value == alTop || Value == alBottom) FAnchors |= akLeft | akRight;
  // A control that stops being aligned leaves room the aligned ones take up again.
  if (Value == alNone && FParent != nullptr && !(FParent->FControlState & csAligning))
    FParent->AlignControls(nullptr);
  else
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

// Records the bounds and parent client size that anchoring measures against. It is skipped during
// the parent's alignment pass, so moves made by alignment do not reset that base.
void TControl::UpdateAnchorRules() {
  if (FParent == nullptr || (FParent->FControlState & csAligning)) return;
  FAnchorBase = BoundsRect();
  const TRect C = FParent->ClientRect();
  FAnchorParentSize = {C.Width(), C.Height()};
  FAnchorValid = true;
}

void TControl::RequestAlign() {
  // The csAligning test keeps the parent's alignment pass from being started again by SetBounds
  // calls that it makes itself.
  if (FParent != nullptr && !(FParent->FControlState & csAligning)) FParent->AlignControls(this);
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // VisibleChanging runs while the old visibility is still in place.
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  RequestAlign();
}

// A control with no parent never counts as showing, even when Visible is set.
bool TControl::Showing() const { return FVisible && FParent != nullptr && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
  // Any direct change to Font ends inheriting the parent's font. ApplyParentFont detaches this
  // callback while it copies, so inherited fonts do not trip it.
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  ApplyParentFont();
}

void TControl::ApplyParentFont() {
  if (!FParentFont || FParent == nullptr) return;
  // Copying the parent's font raises OnChange, which would clear ParentFont.
  FFont->OnChange = nullptr;
  FFont->Assign(FParent->Font());
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  // Setting the same colour still goes through while ParentColor is on, so that explicitly
  // assigning a colour always ends inheritance.
  if (FColor == Value && !FParentColor) return;
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  ApplyParentColor();
}

void TControl::ApplyParentColor() {
  if (!FParentColor || FParent == nullptr) return;
  FColor = FParent->Color();
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  // Unlike the other setters this one has no early return, so every call reaches the children.
  FShowHint = Value;
  FParentShowHint = false;
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  ApplyParentShowHint();
}

void TControl::ApplyParentShowHint() {
  if (!FParentShowHint || FParent == nullptr) return;
  FShowHint = FParent->ShowHint();
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  // As with SetColor, an equal value still ends BiDiMode inheritance.
  if (FBiDiMode == Value && !FParentBiDiMode) return;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  ApplyParentBiDiMode();
}

void TControl::ApplyParentBiDiMode() {
  if (!FParentBiDiMode || FParent == nullptr) return;
  FBiDiMode = FParent->BiDiMode();
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const {
  // DT_LEFT is zero, so text flagged neither centre nor right is left-aligned and becomes
  // right-aligned. Text flagged DT_RIGHT loses the flag and so becomes left-aligned.
  if (UseRightToLeftAlignment()) {
    // Left and right alignment swap; centred text stays centred.
    if ((Flags & (DT_CENTER | DT_RIGHT)) == 0) {
      Flags |= DT_RIGHT;
    } else if (Flags & DT_RIGHT) {
      Flags &= ~DT_RIGHT;
    }
  }
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  return Flags;
}

void TControl::SetText(const std::string& Value) {
  if (FText == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The result stays 0 when no WindowProc is set, or when the handler does not set it.
  TMessage M{Msg, WParam, LParam, 0};
  if (WindowProc) WindowProc(M);
  return M.Result;
}

void TControl::NotifyControls(UINT Msg) {
  // Only windowed controls have children, so for a graphic control this does nothing.
  TWinControl* W = dynamic_cast<TWinControl*>(this);
  if (W == nullptr) return;
  for (int I = 0; I < W->ControlCount(); ++I) W->Controls(I)->Perform(Msg, 0, 0);
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  (void)IsOpaque;
  if (!IsVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  // BoundsRect is in the parent's client coordinates, so the parent's window is invalidated over
  // exactly the control's area, with background erase.
  const TRect R = BoundsRect();
  InvalidateRect(FParent->Handle(), &R, true);
}

void TControl::Invalidate() { InvalidateControl(FVisible, (FControlStyle & csOpaque) != 0); }

void TControl::Update() {
  // Painting happens through the parent's window, so bringing a control up to date means updating
  // its parent.
  if (FParent != nullptr) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  Invalidate();
  Update();
}

namespace {
// Moves an element of a z-order list to its top (the end) or bottom (the front).
template <class T>
bool MoveInList(std::vector<T*>& List, T* Item, bool ToTop) {
  // The back of a list is the top of the z-order and the front is the bottom. Returns false when
  // Item is not in the list.
  auto It = std::find(List.begin(), List.end(), Item);
  if (It == List.end()) return false;
  List.erase(It);
  if (ToTop) {
    List.push_back(Item);
  } else {
    List.insert(List.begin(), Item);
  }
  return true;
}
}  // namespace

void TControl::BringToFront() {
  if (FParent == nullptr) return;
  // The parent keeps windowed and graphic children in separate lists. A windowed child also has
  // its native window reordered, while a graphic child only needs its area repainted.
  if (auto* W = dynamic_cast<TWinControl*>(this)) {
    MoveInList(FParent->FWinControls, W, true);
    if (W->HandleAllocated())
      SetWindowPos(W->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  if (MoveInList(FParent->FControls, this, true)) Invalidate();
}

void TControl::SendToBack() {
  if (FParent == nullptr) return;
  if (auto* W = dynamic_cast<TWinControl*>(this)) {
    MoveInList(FParent->FWinControls, W, false);
    if (W->HandleAllocated())
      SetWindowPos(W->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  if (MoveInList(FParent->FControls, this, false)) Invalidate();
}

// Edges are scaled rather than sizes, so rounding keeps neighbouring controls touching. With M=3
// and D=2, left 1 and width 1 become left 2 (MulDiv rounds 1.5 up) and right 3, giving width 1.
void TControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  const int L = MulDiv(FLeft, M, D), T = MulDiv(FTop, M, D);
  const int W = MulDiv(FLeft + FWidth, M, D) - L, H = MulDiv(FTop + FHeight, M, D) - T;
  SetBounds(L, T, W, H);
  // An inherited font is left alone here and reaches the control again through the parent.
  if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // Parents that are not windowed controls are ignored.
  if (auto* W = dynamic_cast<TWinControl*>(Value)) SetParent(W);
}

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

void TControl::Loaded() {
  // Streamed values may have been read before the parent was set, so the inherited properties and
  // the anchor base are brought up to date once loading ends.
  TComponent::Loaded();
  ApplyParentFont();
  ApplyParentColor();
  ApplyParentShowHint();
  ApplyParentBiDiMode();
  UpdateAnchorRules();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::HandleMouseDown(TMessage& M, TMouseButton Button, TShiftState Extra) {
  if (Button == mbLeft) {
    // The control is marked clicked on a left press. HandleMouseUp raises Click only if that mark
    // is still set at release.
    if (FControlStyle & csCaptureMouse) SetCaptureControl(this);
    FControlState |= csLButtonDown | csClicked;
  }
  if (!(FControlStyle & csNoStdEvents)) {
    // Extra adds flags the message itself does not carry, such as ssDouble for the second press of
    // a double click.
    MouseDown(Button, KeysToShiftState(M.WParam) | Extra, GetXLParam(M.LParam),
              GetYLParam(M.LParam));
  }
}

void TControl::HandleMouseUp(TMessage& M, TMouseButton Button) {
  const int X = GetXLParam(M.LParam), Y = GetYLParam(M.LParam);
  if (Button == mbLeft) {
    const bool WasClicked = (FControlState & csClicked) != 0;
    FControlState &= ~(csLButtonDown | csClicked);
    // Capture is released before Click runs, so a handler that opens a modal window does not find
    // the mouse still captured.
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    // A click counts only if the release lands inside the client area. Pressing, dragging out and
    // releasing gives MouseUp but no Click.
    if (WasClicked && (FControlStyle & csClickEvents) && ClientRect().Contains(X, Y)) Click();
  }
  if (!(FControlStyle & csNoStdEvents)) MouseUp(Button, KeysToShiftState(M.WParam), X, Y);
}

void TControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN: HandleMouseDown(M, mbLeft, 0); return;
    case WM_RBUTTONDOWN: HandleMouseDown(M, mbRight, 0); return;
    case WM_MBUTTONDOWN: HandleMouseDown(M, mbMiddle, 0); return;
    case WM_LBUTTONDBLCLK:
      // Controls without double clicks take the second press as a plain one.
      if (!(FControlStyle & csDoubleClicks)) {
        HandleMouseDown(M, mbLeft, 0);
        return;
      }
      // DblClick fires before the press is handled, and the press then carries ssDouble.
      DblClick();
      HandleMouseDown(M, mbLeft, ssDouble);
      return;
    case WM_LBUTTONUP: HandleMouseUp(M, mbLeft); return;
    case WM_RBUTTONUP: HandleMouseUp(M, mbRight); return;
    case WM_MBUTTONUP: HandleMouseUp(M, mbMiddle); return;
    case WM_MOUSEMOVE:
      if (GetApplication() != nullptr) Application->HintMouseMessage(this, M);
      if (!(FControlStyle & csNoStdEvents))
        MouseMove(KeysToShiftState(M.WParam), GetXLParam(M.LParam), GetYLParam(M.LParam));
      return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      Invalidate();
      // Each change to the control's own font or colour is passed on to the children, which copy
      // it only if they inherit it.
      if (M.Msg == CM_FONTCHANGED) NotifyControls(CM_PARENTFONTCHANGED);
      if (M.Msg == CM_COLORCHANGED) NotifyControls(CM_PARENTCOLORCHANGED);
      return;
    case CM_BIDIMODECHANGED: NotifyControls(CM_PARENTBIDIMODECHANGED); return;
    case CM_VISIBLECHANGED: InvalidateControl(true, false); return;
    case CM_PARENTFONTCHANGED: ApplyParentFont(); return;
    case CM_PARENTCOLORCHANGED: ApplyParentColor(); return;
    case CM_PARENTSHOWHINTCHANGED: ApplyParentShowHint(); return;
    case CM_PARENTBIDIMODECHANGED: ApplyParentBiDiMode(); return;
    // Answers that the whole client area belongs to the control.
    case CM_HITTEST: M.Result = HTCLIENT; return;
    case CM_MOUSELEAVE:
      if (GetApplication() != nullptr) Application->HintMouseLeave(this);
      return;
    case CM_MOUSEENTER:
    case CM_TEXTCHANGED:
    case CM_CURSORCHANGED: return;
    default: DefaultHandler(M);
  }
}

void TControl::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    // The length is the number of chars in the text.
    case WM_GETTEXTLENGTH: M.Result = static_cast<LRESULT>(GetText().size()); return;
    default: return;
  }
}

// ---- TControlCanvas ----------------------------------------------------------------------

namespace {
// Canvases holding a device context of a window, so that a window going away can take them.
std::vector<TControlCanvas*>& CanvasList() {
  // Each registered canvas removes itself in FreeHandle, so the list holds only canvases that
  // currently own a device context.
  static auto& List = *new std::vector<TControlCanvas*>();  // outlives controls freed at exit
  return List;
}
}  // namespace

TControlCanvas::~TControlCanvas() {
  // Observers are told before the device context goes away.
  NotifyDestroying();
  FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::FreeHandle() {
  if (FDeviceContext == nullptr) return;
  // The canvas lets go of the DC before it is released, so nothing draws through a released
  // handle.
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  auto& L = CanvasList();
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

void TControlCanvas::PaintOn(HDC DC, const std::function<void()>& Paint) {
  // A DC this canvas got for itself is given back first. The borrowed one is only selected in and
  // is never released here, since the caller owns it.
  FreeHandle();
  Lock();
  SetHandle(DC);
  // The guard deselects the borrowed DC and unlocks the canvas even if Paint throws.
  struct TGiveBack {
    TControlCanvas* Canvas;
    ~TGiveBack() {
      Canvas->SetHandle(nullptr);
      Canvas->Unlock();
    }
  } GiveBack{this};
  Paint();
}

void TControlCanvas::FreeDeviceContexts(HWND Wnd) {
  // FreeHandle erases from the list, so the loop runs over a copy.
  const std::vector<TControlCanvas*> Copy = CanvasList();
  for (TControlCanvas* C : Copy)
    if (C->FWindowHandle == Wnd) C->FreeHandle();
}

void TControlCanvas::CreateHandle() {
  if (FControl == nullptr) return;
  HWND Wnd = nullptr;
  TPoint Offset;
  TRect Clip;
  // A windowed control draws on its own window. A graphic control borrows its parent's window,
  // with the origin moved to its corner and drawing clipped to its size.
  if (auto* W = dynamic_cast<TWinControl*>(FControl)) {
    Wnd = W->Handle();
  } else if (FControl->Parent() != nullptr) {
    Wnd = FControl->Parent()->Handle();
    Offset = {FControl->Left(), FControl->Top()};
    Clip = FControl->ClientRect();
  }
  // With no control window or no parent, the canvas stays without a handle.
  if (Wnd == nullptr) return;
  HDC DC = GetDC(Wnd);
  if (DC == nullptr) return;
  // A windowed control's DC needs neither offset nor clip, so it is left as GetDC returned it.
  if (Offset.X != 0 || Offset.Y != 0 || !Clip.IsEmpty()) {
    MoveWindowOrg(DC, Offset.X, Offset.Y);
    IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
  }
  FDeviceContext = DC;
  FWindowHandle = Wnd;
  // The canvas is registered so that FreeDeviceContexts can take the DC back when the window goes
  // away.
  CanvasList().push_back(this);
  SetHandle(DC);
}

// ---- TGraphicControl ---------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  // The canvas takes its device context from this control, which for a graphic control means the
  // parent's window.
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  // The canvas may hold the parent window's device context.
  FCanvas->FreeHandle();
}

void TGraphicControl::SetParent(TWinControl* AParent) {
  // The canvas's device context belongs to the old parent's window.
  if (AParent != Parent()) FCanvas->FreeHandle();
  // The old DC is freed before the parent changes, while the old window is still the one it came
  // from.
  TControl::SetParent(AParent);
}

void TGraphicControl::BoundsChanged() {
  // Whoever draws on the canvas next (a transition frame, a handler) gets a device context
  // with the new origin and clip.
  FCanvas->FreeHandle();
  // Freeing the DC means the next CreateHandle computes the origin and clip from the new bounds.
  TControl::BoundsChanged();
}

void TGraphicControl::WndProc(TMessage& M) {
  // A nonzero WParam is the DC the parent paints with. Other paint messages fall through to
  // TControl.
  if (M.Msg == WM_PAINT && M.WParam != 0) {
    // Painted by the parent: its device context, origin at our corner, clipped to us.
    FCanvas->PaintOn(reinterpret_cast<HDC>(M.WParam), [this] { Paint(); });
    return;
  }
  TControl::WndProc(M);
}

}  // namespace lx
