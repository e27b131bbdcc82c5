// TCustomForm, TFrame and the screen object.
#include "platform/ui/forms.h"

#include <algorithm>

#include "platform/core/formdata.h"
#include "platform/core/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace lx {

// Looks up an RCDATA resource named after the class in the main module and reads it as form data
// into Instance. Returns false when there is no such resource, leaving the component as
// constructed.
bool InitInheritedComponent(TComponent* Instance) {
  HRSRC Res = FindResourceW(MainInstance(), Instance->ClassName(), RT_RCDATA);
  if (Res == nullptr) return false;
  const auto* Data = static_cast<const char*>(LockResource(LoadResource(MainInstance(), Res)));
  ReadRootComponentText(Instance, std::string_view(Data, SizeofResource(MainInstance(), Res)));
  return true;
}

// Walks the parent chain, starting with Control itself. Without TopForm it returns the nearest
// form; with TopForm it keeps climbing and returns the outermost one. Returns nullptr when no form
// is found.
TCustomForm* GetParentForm(const TControl* Control, bool TopForm) {
  TCustomForm* Found = nullptr;
  for (const TControl* C = Control; C != nullptr; C = C->Parent()) {
    if (auto* F = dynamic_cast<TCustomForm*>(const_cast<TControl*>(C))) {
      Found = F;
      if (!TopForm) break;
    }
  }
  return Found;
}

// ---- TScreen -----------------------------------------------------------------------------

TScreen* GetScreen() {
  // Created on first use and never deleted.
  static TScreen* Instance = new TScreen();
  return Instance;
}

int TScreen::Width() const { return ScreenSize().cx; }
int TScreen::Height() const { return ScreenSize().cy; }

void TScreen::SetCursor(TCursor Value) {
  FCursor = Value;
  ::lx::SetCursor(CursorShape(Value));
}

TCustomForm* TScreen::ActiveForm() const {
  TWinControl* W = FindControl(GetActiveWindow());
  return dynamic_cast<TCustomForm*>(W);
}

TWinControl* TScreen::ActiveControl() const { return FindControl(GetFocus()); }

// ---- TCustomForm -------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  // Forms start hidden; Show, or Visible in the form data, makes them appear.
  FVisible = false;
  FControlStyle |= csAcceptsControls | csSetCaption | csDoubleClicks;
  FControlStyle &= ~csCaptureMouse;
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FWidth = 320;
  FHeight = 240;
  // Every form joins the screen's list, which ShowModal walks; the destructor removes it again.
  GetScreen()->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  Destroying();
  if (OnDestroy) {
    // An exception from OnDestroy goes to the application's handler instead of leaving the
    // destructor.
    try {
      OnDestroy(this);
    } catch (const std::exception& E) {
      Application->HandleException(E);
    }
  }
  auto& L = GetScreen()->FForms;
  L.erase(std::remove(L.begin(), L.end(), this), L.end());
  // The application is told only while an application object exists.
  if (GetApplication() != nullptr) Application->FormDestroyed(this);
  FCanvas->FreeHandle();
}

void TCustomForm::InitForm() {
  // While this flag is set, Loaded defers showing the form until after OnCreate. On failure both
  // flags are reset before rethrowing, so a half-read form is never shown.
  FReadingOwnData = true;
  try {
    InitInheritedComponent(this);
  } catch (...) {
    FReadingOwnData = false;
    FShowAfterCreate = false;
    throw;
  }
  FReadingOwnData = false;
  DoCreate();
  if (FShowAfterCreate) {
    FShowAfterCreate = false;
    Show();
  }
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  // A form with a parent, or one hosted in a foreign window, keeps the child styles; only
  // top-level forms get frame styles.
  if (FParent != nullptr || FParentWindow != nullptr) return;
  P.Style &= ~(WS_POPUP | WS_VISIBLE);
  switch (FBorderStyle) {
    case bsNone: P.Style |= WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: P.Style |= WS_CAPTION | WS_SYSMENU; break;
    case bsSizeable:
    case bsSizeToolWin: P.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU; break;
    case bsDialog:
      P.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
      P.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) P.ExStyle |= WS_EX_TOOLWINDOW;
  if (FFormStyle == fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
  if (FAlphaBlend) P.ExStyle |= WS_EX_LAYERED;
  P.ExStyle |= WS_EX_CONTROLPARENT;
}

void TCustomForm::ApplyFrameStyle() {
  if (FHandle == nullptr) return;
  TCreateParams P;
  CreateParams(P);
  // The current WS_VISIBLE bit is kept so that restyling neither shows nor hides the window.
  const LONG_PTR Visible = GetWindowLongPtr(FHandle, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtr(FHandle, GWL_STYLE, static_cast<LONG_PTR>(P.Style) | Visible);
  SetWindowLongPtr(FHandle, GWL_EXSTYLE, static_cast<LONG_PTR>(P.ExStyle));
  // SWP_FRAMECHANGED makes the new frame take effect, and the Z-order argument applies or drops
  // stay-on-top.
  SetWindowPos(FHandle, FFormStyle == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (FAlphaBlend) SetLayeredWindowAttributes(FHandle, 0, FAlphaBlendValue, LWA_ALPHA);
  // The frame change alters the client area, so the bounds are recomputed.
  BoundsChanged();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  ApplyFrameStyle();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  ApplyFrameStyle();
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  ApplyFrameStyle();
}

void TCustomForm::SetAlphaBlendValue(BYTE Value) {
  FAlphaBlendValue = Value;
  // The value is always stored; if blending is off or there is no handle yet, ApplyFrameStyle
  // applies it later.
  if (FAlphaBlend && FHandle != nullptr) SetLayeredWindowAttributes(FHandle, 0, Value, LWA_ALPHA);
}

void TCustomForm::SetClientSize(int AWidth, int AHeight) {
  // During loading the size is only remembered; ClientRect reports it, and Loaded applies it.
  if (HasState(csLoading)) {
    // Negative means "not given"; the rest is held to the range of control sizes.
    FPendingClientWidth = std::min(AWidth, MaxControlCoordinate);
    FPendingClientHeight = std::min(AHeight, MaxControlCoordinate);
    return;
  }
  HandleNeeded();
  TWinControl::SetClientSize(AWidth, AHeight);
}

TRect TCustomForm::ClientRect() const {
  TRect R = TWinControl::ClientRect();
  // A pending size overrides the window's real client rectangle until Loaded resets it to -1.
  if (FPendingClientWidth >= 0) R.Right = R.Left + FPendingClientWidth;
  if (FPendingClientHeight >= 0) R.Bottom = R.Top + FPendingClientHeight;
  return R;
}

bool TCustomForm::Showing() const {
  if (FParent != nullptr) return TWinControl::Showing();
  // A top-level form is showing only with its flag set, a handle, and a window that is actually
  // visible.
  return FVisible && FHandle != nullptr && IsWindowVisible(FHandle);
}

void TCustomForm::Loaded() {
  // The client size and scaling are settled while csLoading still keeps anchors still, so
  // that the children take their anchor distances from the final size in their own Loaded.
  if (FPendingClientWidth >= 0 || FPendingClientHeight >= 0) {
    HandleNeeded();
    // These read the pending values through ClientRect before they are cleared and applied for
    // real.
    const int W = ClientWidth(), H = ClientHeight();
    FPendingClientWidth = FPendingClientHeight = -1;
    TWinControl::SetClientSize(W, H);
  }
  // After scaling, the value is set to 96 so a second Loaded does not scale again.
  if (FScaled && FPixelsPerInch != 96 && FPixelsPerInch > 0) {
    ChangeScale(96, FPixelsPerInch);
    FPixelsPerInch = 96;
  }
  TWinControl::Loaded();
  if (FVisible) {
    FVisible = false;
    // The root is loaded first: its components (which may still resize or restyle the form)
    // are loaded after it, and OnCreate follows them. The form's own data shows it then.
    if (FReadingOwnData)
      FShowAfterCreate = true;
    else
      Show();
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // FreeNotification in the focus methods registers the form, so a freed active control is dropped
  // here.
  if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::BoundsChanged() {
  TWinControl::BoundsChanged();
  // OnResize is not raised before a handle exists or while loading.
  if (OnResize && FHandle != nullptr && !HasState(csLoading)) OnResize(this);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // Only a control whose nearest form is this one may become active.
  if (Control != nullptr && (Control == this || GetParentForm(Control) != this))
    throw EInvalidOperation("Invalid control for the active control of a form");
  FActiveControl = Control;
  if (Control != nullptr) Control->FreeNotification(this);
  // Otherwise focus waits until the form is shown or activated, where FActiveControl is focused.
  if (Control != nullptr && FVisible && Showing() && Control->CanFocus()) FocusControl(Control);
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (Control == nullptr) return;
  FActiveControl = Control;
  Control->FreeNotification(this);
  if (Showing()) ::lx::SetFocus(Control->Handle());
}

void TCustomForm::FocusChanged(TWinControl* Control) {
  // The form is never its own active control.
  if (Control == this) return;
  if (FActiveControl != Control) {
    FActiveControl = Control;
    if (Control != nullptr) Control->FreeNotification(this);
  }
}

void TCustomForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  if (List.empty()) return;
  const int N = static_cast<int>(List.size());
  // Start is N when CurControl is not in the list, nullptr included.
  int Start = static_cast<int>(std::find(List.begin(), List.end(), CurControl) - List.begin());
  // A missing control thus starts the search at index 0 going forward, or at N - 1 going backward.
  if (Start == N) Start = GoForward ? N - 1 : 0;
  for (int Step = 1; Step <= N; ++Step) {
    // Adding N before the second modulo keeps the index non-negative: Start 0, Step 1, N 5 gives
    // (-1 % 5 + 5) % 5 = 4.
    const int I = ((GoForward ? Start + Step : Start - Step) % N + N) % N;
    TWinControl* C = List[static_cast<std::size_t>(I)];
    // At most one full lap; the search stops on reaching CurControl again.
    if (C == CurControl) break;
    if (C->CanFocus() && (!CheckTabStop || C->TabStop())) {
      FocusControl(C);
      return;
    }
  }
}

void TCustomForm::ApplyPosition() {
  // Positioning runs once, on the first show; later shows keep wherever the form is.
  if (FPositioned) return;
  FPositioned = true;
  int L = FLeft, T = FTop;
  TCustomForm* Center = nullptr;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      L = (ScreenSize().cx - FWidth) / 2;
      T = (ScreenSize().cy - FHeight) / 2;
      break;
    case poMainFormCenter: Center = Application->MainForm(); break;
    case poOwnerFormCenter: Center = dynamic_cast<TCustomForm*>(Owner()); break;
    // Any other position keeps the bounds as they are.
    default: return;
  }
  if (Center != nullptr && Center != this) {
    L = Center->Left() + (Center->Width() - FWidth) / 2;
    T = Center->Top() + (Center->Height() - FHeight) / 2;
  } else if (Center != nullptr || FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    L = (ScreenSize().cx - FWidth) / 2;
    T = (ScreenSize().cy - FHeight) / 2;
  }
  // Clamped so a form larger than the screen keeps its top-left corner on it.
  SetBounds(std::max(0, L), std::max(0, T), FWidth, FHeight);
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::BringToFront() {
  if (FHandle == nullptr || !FVisible) return;
  SetWindowPos(FHandle, FFormStyle == fsStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(FHandle);
}

void TCustomForm::VisibleChanged() {
  // Visibility changes during loading are left to Loaded.
  if (HasState(csLoading)) return;
  if (FParent != nullptr) return;  // a form inside another control is an ordinary child
  if (FVisible) {
    HandleNeeded();
    ApplyPosition();
    DoShow();
    // OnShow may have hidden the form again, in which case the window is not shown.
    if (!FVisible) return;
    ShowWindow(FHandle, SW_SHOW);
    SetActiveWindow(FHandle);
    TWinControl* Focus = FActiveControl;
    // Without a usable active control, the first focusable tab stop gets the focus.
    if (Focus == nullptr || !Focus->CanFocus()) {
      FActiveControl = nullptr;
      SelectNext(nullptr, true, true);
    } else {
      FocusControl(Focus);
    }
  } else {
    DoHide();
    if (FHandle != nullptr) ShowWindow(FHandle, SW_HIDE);
  }
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Close() {
  // In a modal loop, Close only sets a result, mrCancel unless one is already set; ShowModal then
  // runs CloseQuery and OnClose.
  if (FModal) {
    if (FModalResult == mrNone) FModalResult = mrCancel;
    return;  // the modal loop closes the form
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  if (OnClose) OnClose(this, Action);
  if (Action == caNone) return;
  // Closing the main form ends the application whenever OnClose allows any close at all.
  if (GetApplication() != nullptr && Application->MainForm() == this) {
    Application->Terminate();
    Hide();
    return;
  }
  if (Action == caFree) {
    Hide();
    // The form is freed later through CM_RELEASE, not while its own handlers are still running.
    Release();
  } else {
    Hide();
  }
}

TModalResult TCustomForm::ShowModal() {
  if (FVisible || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  // The other forms take no input while this one is up.
  std::vector<HWND> Disabled;
  // Only enabled, visible forms with handles are disabled here, and only those are re-enabled
  // afterwards, so forms that were already disabled stay disabled.
  for (TCustomForm* F : GetScreen()->FForms) {
    if (F != this && F->HandleAllocated() && IsWindowEnabled(F->Handle()) &&
        IsWindowVisible(F->Handle())) {
      EnableWindow(F->Handle(), false);
      Disabled.push_back(F->Handle());
    }
  }
  FModal = true;
  FModalResult = mrNone;
  TModalResult Result = mrCancel;
  try {
    Show();
    for (;;) {
      Application->HandleMessage();
      // A terminating application cancels the dialog.
      if (Application->Terminated()) {
        FModalResult = mrCancel;
      }
      if (FModalResult != mrNone) {
        // Closing asks the form, which may refuse and keep running.
        bool CanClose = CloseQuery();
        TCloseAction Action = caHide;
        if (CanClose && OnClose) OnClose(this, Action);
        if (CanClose && Action != caNone) break;
        // A refused close resets the result and keeps the loop running, except during termination,
        // when the loop ends anyway.
        if (!Application->Terminated()) {
          FModalResult = mrNone;
          continue;
        }
        break;
      }
      // When MessageCanArrive reports false, the loop ends with mrCancel.
      if (!MessageCanArrive()) {
        FModalResult = mrCancel;
        break;
      }
    }
    Result = FModalResult;
  } catch (...) {
    // On an exception, the modal flag and the disabled forms are restored before rethrowing.
    FModal = false;
    for (HWND W : Disabled)
      if (IsWindow(W)) EnableWindow(W, true);
    throw;
  }
  FModal = false;
  Hide();
  for (HWND W : Disabled)
    if (IsWindow(W)) EnableWindow(W, true);
  return Result;
}

// Deletion happens when CM_RELEASE is handled in WndProc, after messages already queued for the
// form.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::PaintWindow(HDC DC) {
  FCanvas->PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case CM_VISIBLECHANGED:
      // A parented form lets TWinControl handle its visibility.
      if (FParent != nullptr) break;
      VisibleChanged();
      return;
    case WM_CLOSE: Close(); return;
    // Nothing of the form may be touched after this message.
    case CM_RELEASE: delete this; return;
    case WM_ACTIVATE:
      // The low word of WParam holds the activation state.
      if ((M.WParam & 0xFFFF) != WA_INACTIVE) {
        if (FActiveControl != nullptr && FActiveControl->CanFocus() &&
            FActiveControl->HandleAllocated() && GetFocus() != FActiveControl->Handle())
          ::lx::SetFocus(FActiveControl->Handle());
        if (OnActivate) OnActivate(this);
      } else if (OnDeactivate) {
        OnDeactivate(this);
      }
      TWinControl::WndProc(M);
      return;
    case WM_SETFOCUS:
      // A form passes the focus on to its active control.
      if (FActiveControl != nullptr && FActiveControl->CanFocus() &&
          FActiveControl->HandleAllocated()) {
        ::lx::SetFocus(FActiveControl->Handle());
        return;
      }
      break;
    default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TFrame ------------------------------------------------------------------------------

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle |= csAcceptsControls | csSetCaption;
  FControlStyle &= ~csCaptureMouse;
  FControlStyle |= csParentBackground;
  FWidth = 320;
  FHeight = 240;
}

void TFrame::InitFrame() { InitInheritedComponent(this); }

}  // namespace lx
