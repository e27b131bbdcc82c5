// The hint window and the application's hint handling: a control with ShowHint shows its Hint
// in a small top-most window after the mouse has rested on it for a while.
#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace lx {

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clInfoBk;
  FBrush->SetColor(FColor);
  FFont->SetColor(clInfoText);
  FControlStyle &= ~csCaptureMouse;
}

void THintWindow::CreateParams(TCreateParams& P) {
  TCustomControl::CreateParams(P);
  P.Style = WS_POPUP | WS_BORDER;
  P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  P.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
  TRect R{0, 0, MaxWidth, 0};
  HDC DC = Canvas()->Handle();
  SelectObject(DC, FFont->Handle());
  DrawText(DC, AHint, &R, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Room for the border and a margin around the text.
  R.Right += 6;
  R.Bottom += 2;
  return R;
}

void THintWindow::ActivateHint(const TRect& Rect, const std::string& AHint) {
  SetCaption(AHint);
  TRect R = Rect;
  // Kept on the screen.
  const TSize S = ScreenSize();
  if (R.Right > S.cx) R = R.Offset(S.cx - R.Right, 0);
  if (R.Bottom > S.cy) R = R.Offset(0, S.cy - R.Bottom);
  if (R.Left < 0) R = R.Offset(-R.Left, 0);
  if (R.Top < 0) R = R.Offset(0, -R.Top);
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  SetWindowPos(Handle(), HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FVisible = true;
  Invalidate();
}

void THintWindow::Paint() {
  TRect R = ClientRect();
  R = {R.Left + 2, R.Top + 1, R.Right - 2, R.Bottom - 1};
  Canvas()->Font()->Assign(FFont.get());
  Canvas()->Brush()->SetColor(FColor);
  Canvas()->FillRect(ClientRect());
  HDC DC = Canvas()->Handle();
  SetBkMode(DC, TRANSPARENT);
  DrawText(DC, FText, &R, DrawTextBiDiModeFlags(DT_LEFT | DT_NOPREFIX | DT_WORDBREAK));
}

void THintWindow::WndProc(TMessage& M) {
  // The hint never takes the mouse: it passes through to what lies below.
  if (M.Msg == WM_NCHITTEST) {
    M.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(M);
}

// ---- The application's hint handling ----------------------------------------------------

namespace {
constexpr std::uintptr_t kHintTimerId = 0x48494E54;  // a thread timer of its own
}

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHintControl) {
    FHintControl = nullptr;
    CancelHint();
  }
  if (AComponent == FHintWindow) FHintWindow = nullptr;
  if (AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::CancelHint() {
  if (FHintTimer != 0) {
    KillTimer(nullptr, FHintTimer);
    FHintTimer = 0;
  }
  if (FHintWindow != nullptr && FHintShowing) FHintWindow->ReleaseHandle();
  FHintShowing = false;
  if (FHintControl != nullptr) {
    FHintControl->RemoveFreeNotification(this);
    FHintControl = nullptr;
  }
}

void TApplication::HintTimerProc(HWND, UINT, std::uintptr_t, DWORD) {
  if (TApplication* App = GetApplication()) App->HintTimerExpired();
}

void TApplication::HintTimerExpired() {
  KillTimer(nullptr, FHintTimer);
  FHintTimer = 0;
  if (FHintShowing) {
    // Shown long enough.
    if (FHintWindow != nullptr) FHintWindow->ReleaseHandle();
    FHintShowing = false;
    return;
  }
  if (FHintControl == nullptr) return;
  POINT P;
  GetCursorPos(&P);
  ActivateHint(P);
}

void TApplication::ActivateHint(TPoint CursorPos) {
  if (FHintControl == nullptr || FHintControl->Hint().empty()) return;
  if (FHintWindow == nullptr) {
    FHintWindow = new THintWindow(this);
    FHintWindow->FreeNotification(this);
  }
  FHintWindow->SetColor(FHintColor);
  const std::string Text = FHintControl->Hint();
  TRect R = FHintWindow->CalcHintRect(ScreenSize().cx / 3, Text, nullptr);
  // Below the cursor's hot spot, as the arrow cursor is about 20 pixels tall.
  R = R.Offset(CursorPos.X, CursorPos.Y + 20);
  FHintWindow->ActivateHint(R, Text);
  FHintShowing = true;
  FHintTimer = SetTimer(nullptr, kHintTimerId, FHintHidePause, &HintTimerProc);
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  if (Message.Msg != WM_MOUSEMOVE) return;
  TControl* Target = Control;
  if (!FShowHint || Target == nullptr || !Target->ShowHint() || Target->Hint().empty()) {
    if (FHintControl != nullptr) CancelHint();
    return;
  }
  if (Target == FHintControl) return;  // resting or moving on the same control
  CancelHint();
  SetComponentReference(FHintControl, Target);
  FHintTimer = SetTimer(nullptr, kHintTimerId, FHintPause, &HintTimerProc);
}

void TApplication::HintMouseLeave(TControl* Control) {
  if (Control == FHintControl) CancelHint();
}

}  // namespace lx
