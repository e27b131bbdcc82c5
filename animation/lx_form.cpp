/*
 * Hooks the owning form's window procedure so that showing and hiding the form run transitions or
 * opacity fades, and can shape the form by a mask picture. InitFormHandle puts an object instance
 * in place of the window procedure, and its callback goes through a shared TlxFormHookLink: while
 * the link's Owner is set, FormWndProc sees each message; otherwise the link only forwards to the
 * replaced procedure. A show is prepared on WM_WINDOWPOSCHANGING, posted back as
 * FormShowExecuteMessage and played in PlayShow, while a hide runs inside WM_WINDOWPOSCHANGING
 * through PlayHide. FAlive, a shared flag cleared by the destructor, lets every step that runs
 * messages notice that the component was freed meanwhile.
 */
#include "animation/lx_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "capture/lx_grab.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "raster/lx_utils.h"
#include "raster/lx_winapi.h"

namespace lx {

namespace {

// The fades step at this spacing; the opacity of each step follows the time really passed, so
// a slow machine shows fewer steps but keeps the duration.
constexpr DWORD FadeStepMs = 10;

// Milliseconds on the high-resolution counter since Start, rounded to whole milliseconds.
int ElapsedMs(std::int64_t Start) {
  // Frequency starts at 1 and is kept positive, so the division below never divides by zero even
  // when the query fails or reports zero.
  std::int64_t Now = 0, Frequency = 1;
  QueryPerformanceCounter(&Now);
  QueryPerformanceFrequency(&Frequency);
  if (Frequency <= 0) Frequency = 1;
  // Example: at 10,000,000 ticks per second with 123,456 ticks passed, 123456 * 1000 / 1e7 =
  // 12.3456, which rounds to 12 ms.
  return static_cast<int>(
      std::llround(static_cast<double>(Now - Start) * 1000.0 / static_cast<double>(Frequency)));
}

// T / Time of Target, rounded to nearest with ties to even.
BYTE RampValue(int T, int Time, BYTE Target) {
  // Fade only calls this while T < Time, so Time is positive here. Example: T 5, Time 200, Target
  // 255 gives 6.375, rounded to 6; T 100 gives 127.5, which rounds to even, 128.
  const double V = std::nearbyint(static_cast<double>(T) / Time * Target);
  // Keeps the result in 0..Target before the narrowing cast, so a T outside 0..Time can never wrap
  // the byte.
  return static_cast<BYTE>(std::clamp(V, 0.0, static_cast<double>(Target)));
}

}  // namespace

// What the window procedure instance shares with its component. While the component lives it
// handles the messages; once the component is gone (Owner null) the instance only forwards
// them to the procedure it replaced, and frees itself when its window goes.
struct TlxFormHookLink {
  TlxAnimationForm* Owner = nullptr;
  WNDPROC Prev = nullptr;
  // Self is the instance installed as the procedure; each place that frees it clears it, so it is
  // freed exactly once.
  WNDPROC Self = nullptr;
  HWND Wnd = nullptr;

  // Called by the instance for every message. L is the lambda's own shared copy, so the link
  // outlives the component.
  static void Handle(const std::shared_ptr<TlxFormHookLink>& L, TMessage& M) {
    if (L->Owner != nullptr) {
      L->Owner->FormWndProc(M);
      return;
    }
    PassThrough(L, M);
  }

  static void PassThrough(const std::shared_ptr<TlxFormHookLink>& L, TMessage& M) {
    const HWND Wnd = L->Wnd;
    const WNDPROC Prev = L->Prev;
    // Restores Prev only while this instance is the window's procedure, so a procedure subclassed
    // above it is never cut out of the chain.
    if (M.Msg == WM_DESTROY && L->Self != nullptr && GetWindowProc(Wnd) == L->Self) {
      // Still on top: step aside now (the instance lives until this call has unwound).
      SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Prev));
      FreeObjectInstance(L->Self);
      L->Self = nullptr;
    }
    M.Result = CallWindowProc(Prev, Wnd, M.Msg, M.WParam, M.LParam);
    // Self still set here means another procedure sat above this one at WM_DESTROY, so freeing
    // waited for the window's last message.
    if (M.Msg == WM_NCDESTROY && L->Self != nullptr) {
      // The window's last message: no procedure above can call this one any more.
      FreeObjectInstance(L->Self);
      L->Self = nullptr;
    }
  }
};

void RegisterFormAnimationClasses() {
  // The names follow TlxMaskMode's value order: mmExclude is 0 and mmInclude is 1.
  const TEnumInfo& Modes = EnumType("TlxMaskMode", {"mmExclude", "mmInclude"});
  Published<TlxAnimationForm>("TlxAnimationForm")
      .Parent("TComponent")
      .Boolean("ShowAnimationExecOnce", &TlxAnimationForm::ShowAnimationExecOnce,
               &TlxAnimationForm::SetShowAnimationExecOnce, false)
      .Boolean("HideAnimationExecOnce", &TlxAnimationForm::HideAnimationExecOnce,
               &TlxAnimationForm::SetHideAnimationExecOnce, false)
      .Object("Mask", &TlxAnimationForm::Mask, &TlxAnimationForm::SetMask)
      .Color("MaskColor", &TlxAnimationForm::MaskColor, &TlxAnimationForm::SetMaskColor, 0)
      .Enum("MaskMode", &TlxAnimationForm::MaskMode, &TlxAnimationForm::SetMaskMode, Modes,
            mmExclude)
      .Component("ShowAnimation", &TlxAnimationForm::ShowAnimation,
                 &TlxAnimationForm::SetShowAnimation)
      .Component("HideAnimation", &TlxAnimationForm::HideAnimation,
                 &TlxAnimationForm::SetHideAnimation);
  RegisterClass<TlxAnimationForm>("TlxAnimationForm");
}

// ---- Life ------------------------------------------------------------------------------------

TlxAnimationForm::TlxAnimationForm(TComponent* AOwner)
    : TComponent(AOwner), FMask(std::make_unique<TPicture>()) {}

// FAlive is cleared first, so a fade or transition still on the stack, holding its own copy of the
// flag, stops touching this object once control returns to it.
TlxAnimationForm::~TlxAnimationForm() {
  *FAlive = false;
  Unhook();
  if (FRegion != nullptr) DeleteObject(FRegion);
  FRegion = nullptr;
}

TCustomForm* TlxAnimationForm::Form() const {
  // An owner on its way out is no form any more (its window part may be gone already).
  TComponent* O = Owner();
  if (O == nullptr || O->HasState(csDestroying)) return nullptr;
  return dynamic_cast<TCustomForm*>(O);
}

// The form is sized to the mask before the hook goes on, both after the streamed properties are in
// place.
void TlxAnimationForm::Loaded() {
  TComponent::Loaded();
  ResizeToMask();
  InitFormHandle();
}

void TlxAnimationForm::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Both fields may hold the same animation, so each one is checked on its own.
  if (AComponent == FShowAnimation) FShowAnimation = nullptr;
  if (AComponent == FHideAnimation) FHideAnimation = nullptr;
}

void TlxAnimationForm::SetShowAnimation(TlxAnimation* Value) {
  if (FShowAnimation == Value) return;
  // The old animation keeps its free notification while it is still the hide animation, because
  // Notification must still clear that field.
  if (FShowAnimation != nullptr && FShowAnimation != FHideAnimation)
    FShowAnimation->RemoveFreeNotification(this);
  FShowAnimation = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxAnimationForm::SetHideAnimation(TlxAnimation* Value) {
  if (FHideAnimation == Value) return;
  if (FHideAnimation != nullptr && FHideAnimation != FShowAnimation)
    FHideAnimation->RemoveFreeNotification(this);
  FHideAnimation = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxAnimationForm::SetMask(TPicture* Value) {
  // Assign copies into the owned FMask; the caller keeps Value.
  FMask->Assign(Value);
  ResizeToMask();
}

void TlxAnimationForm::ResizeToMask() {
  TCustomForm* F = Form();
  // An empty mask leaves the form's size alone, and so does an owner that is not a live form.
  if (F == nullptr || FMask->Width() <= 0 || FMask->Height() <= 0) return;
  F->SetBounds(F->Left(), F->Top(), FMask->Width(), FMask->Height());
}

// ---- The hook --------------------------------------------------------------------------------

void TlxAnimationForm::InitFormHandle() {
  // At design time nothing is hooked, so the designer's form keeps its own procedure.
  if (HasState(csDesigning)) return;
  TCustomForm* F = Form();
  if (F == nullptr) return;
  // Unhooking first means a second call never stacks two hooks of this component.
  Unhook();
  FShowExec = false;
  FHideExec = false;
  const HWND Wnd = F->Handle();
  // Each hook gets a fresh link, since an old link may still be in use by a forwarding-only
  // instance above.
  FLink = std::make_shared<TlxFormHookLink>();
  FLink->Owner = this;
  FLink->Wnd = Wnd;
  // The lambda holds its own shared_ptr to the link, so the link lives as long as the instance,
  // whatever happens to the component.
  FObjectInst =
      MakeObjectInstance([Link = FLink](TMessage& M) { TlxFormHookLink::Handle(Link, M); });
  FLink->Self = FObjectInst;
  // Prev goes both into the link, for forwarding after the component is gone, and into
  // FPrevWndProc, which Unhook restores.
  FPrevWndProc = GetWindowProc(Wnd);
  FLink->Prev = FPrevWndProc;
  FHookWnd = Wnd;
  // Installed last, so the link is complete before the instance can receive any message.
  SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FObjectInst));
}

void TlxAnimationForm::Unhook() {
  if (FObjectInst == nullptr) return;
  // Owner is cleared in every case, so an instance that survives only forwards.
  FLink->Owner = nullptr;
  if (IsWindow(FHookWnd) && GetWindowProc(FHookWnd) == FObjectInst) {
    SetWindowLongPtr(FHookWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevWndProc));
    FreeObjectInstance(FObjectInst);
    FLink->Self = nullptr;
  } else if (!IsWindow(FHookWnd)) {
    // The window went without telling the hook: nothing can call the instance any more.
    FreeObjectInstance(FObjectInst);
    FLink->Self = nullptr;
  }
  // Otherwise another procedure sits above the hook and calls it: it stays, forwarding only,
  // and frees itself with the window.
  FObjectInst = nullptr;
  FPrevWndProc = nullptr;
  FHookWnd = nullptr;
  FLink.reset();
}

void TlxAnimationForm::FormWndProc(TMessage& M) {
  // Link, Wnd and Alive are copied to locals because the steps below can run messages that unhook
  // or free this component. Afterwards only these locals are read, and a Link->Owner other than
  // this means the hook was replaced.
  const std::shared_ptr<TlxFormHookLink> Link = FLink;
  const HWND Wnd = FHookWnd;
  const std::shared_ptr<bool> Alive = FAlive;
  if (M.Msg == WM_DESTROY) {
    // The hook ends with the window: the procedure it replaced handles this and what follows.
    FObjectInst = nullptr;
    FPrevWndProc = nullptr;
    FHookWnd = nullptr;
    FLink.reset();
    // FLink is reset while Link keeps the struct alive for PassThrough, which restores Prev or
    // leaves freeing to WM_NCDESTROY.
    Link->Owner = nullptr;
    TlxFormHookLink::PassThrough(Link, M);
    return;
  }
  // A WM_SHOWWINDOW that makes the window visible warns the form that a show may be prepared. It
  // is skipped once exec-once has fired, and also while a fade calls ShowWindow itself. The form's
  // handler may free or unhook the component, so the check follows.
  if (M.Msg == WM_SHOWWINDOW && M.WParam != 0 && !FShowExec && !FFading) {
    SendMessage(Wnd, FormShowStartMessage, 0, 0);
    if (!*Alive || Link->Owner != this) {
      TlxFormHookLink::PassThrough(Link, M);
      return;
    }
  }
  // Both transitions start before the window changes state: a show is prepared while the window is
  // still hidden, and a hide plays while it is still visible.
  if (M.Msg == WM_WINDOWPOSCHANGING && M.LParam != 0) {
    const UINT Flags = reinterpret_cast<const WINDOWPOS*>(M.LParam)->flags;
    const bool Shown = IsWindowVisible(Wnd) != 0;
    if ((Flags & SWP_SHOWWINDOW) && !FShowExec && !Shown) PrepareShow();
    // PrepareShow may have run messages, so the hide checks Alive and Owner again.
    if (*Alive && Link->Owner == this && (Flags & SWP_HIDEWINDOW) && !FHideExec && Shown)
      PlayHide();
    if (!*Alive || Link->Owner != this) {
      // Freed (or unhooked) by what the transition ran: only forward from here on.
      TlxFormHookLink::PassThrough(Link, M);
      return;
    }
  }
  M.Result = CallWindowProc(Link->Prev, Wnd, M.Msg, M.WParam, M.LParam);
  if (!*Alive || Link->Owner != this) return;
  switch (M.Msg) {
    case WM_WINDOWPOSCHANGED: {
      if (M.LParam == 0) break;
      const UINT Flags = reinterpret_cast<const WINDOWPOS*>(M.LParam)->flags;
      // Posted rather than run here, so the transition plays once showing has finished. Example:
      // with ShowAnimationExecOnce true and ShowAnimation set, the first show posts and sets
      // FShowExec, and later shows neither prepare nor post.
      if ((Flags & SWP_SHOWWINDOW) && !FShowExec) {
        PostMessage(Wnd, FormShowExecuteMessage, 0, 0);
        if (FShowAnimationExecOnce && FShowAnimation != nullptr) FShowExec = true;
      }
      if ((Flags & SWP_HIDEWINDOW) && !FHideExec) {
        PostMessage(Wnd, FormHideDoneMessage, 0, 0);
        if (FHideAnimationExecOnce && FHideAnimation != nullptr) FHideExec = true;
      }
      break;
    }
    case FormShowExecuteMessage: PlayShow(); break;
    // After a hide both complete flags are cleared, so the next show and the next hide play again.
    case FormHideDoneMessage:
      FShowAnimationComplete = false;
      FHideAnimationComplete = false;
      break;
    default: break;
  }
}

// ---- Regions ---------------------------------------------------------------------------------

bool TlxAnimationForm::PictureTransitionWanted() {
  // No form gives false; a borderless form or a desktop without composition gives true; otherwise
  // the form answers the query, and an ordinary form's 0 means no.
  TCustomForm* F = Form();
  if (F == nullptr) return false;
  if (F->BorderStyle() == bsNone || !DwmCompositionEnabled()) return true;
  return SendMessage(FHookWnd, FormCaptureQueryMessage, 0, 0) == FormCaptureYes;
}

// The previous region is always freed first. FRegion then holds the mask outline, a form-sized
// region filled from the window's own region, or null.
void TlxAnimationForm::UpdateRegion(bool PictureWanted) {
  TCustomForm* F = Form();
  if (FRegion != nullptr) DeleteObject(FRegion);
  FRegion = nullptr;
  if (F == nullptr) return;
  const int W = F->Width(), H = F->Height();
  FRegion = CreateRegionFromPicture(FMask.get(), W, H, FMaskColor, FMaskMode == mmInclude);
  if (FRegion != nullptr) {
    HRGN Shape = CreateRectRgn(0, 0, W, H);
    // Clips a copy of the outline to the form. Example: for a 300 x 200 form, an outline reaching
    // 400 wide is cut at 300, while FRegion keeps the uncut outline.
    CombineRgn(Shape, Shape, FRegion, RGN_AND);
    SetWindowRgn(FHookWnd, Shape, true);  // the window owns Shape from now on
  } else if (PictureWanted) {
    FRegion = CreateRectRgn(0, 0, W, H);
    GetWindowRgn(FHookWnd, FRegion);
  }
}

// ---- Showing ---------------------------------------------------------------------------------

BYTE TlxAnimationForm::OwnOpacity() const {
  // A window that is not layered counts as fully opaque.
  if ((GetWindowLongPtr(FHookWnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return 255;
  BYTE Alpha = 255;
  DWORD Flags = 0;
  // Only an alpha set with LWA_ALPHA counts; a layered window using only a colour key also gives
  // 255.
  if (GetLayeredWindowAttributes(FHookWnd, nullptr, &Alpha, &Flags) && (Flags & LWA_ALPHA))
    return Alpha;
  return 255;
}

bool TlxAnimationForm::Fade(int Time, BYTE Target, bool Rising) {
  const std::shared_ptr<bool> Alive = FAlive;
  const HWND Wnd = FHookWnd;
  std::int64_t Start = 0;
  QueryPerformanceCounter(&Start);
  int T = 0;
  while (T < Time) {
    // Example: Time 200, Target 255, rising: T 0 gives alpha 0 and T 100 gives 128. The loop ends
    // once 200 ms have passed without ever setting 255, so the caller sets the final value. Time 0
    // returns true at once.
    const BYTE V = RampValue(T, Time, Target);
    SetLayeredWindowAttributes(Wnd, 0, Rising ? V : static_cast<BYTE>(Target - V), LWA_ALPHA);
    // Messages run between steps so the application stays responsive; they may destroy the window
    // or free this component, which the next line checks.
    Application->ProcessMessages();
    if (!*Alive || !IsWindow(Wnd) || FHookWnd != Wnd) return false;
    Sleep(FadeStepMs);
    // T comes from the clock, not from a step count, so late steps shorten the ramp rather than
    // lengthen it.
    T = ElapsedMs(Start);
  }
  return true;
}

void TlxAnimationForm::PrepareShow() {
  TCustomForm* F = Form();
  // Nothing is prepared twice: FShowAnimationComplete stays set until a hide is done, and a form
  // the animation has already frozen is left alone.
  if (F == nullptr || FShowAnimation == nullptr || FShowAnimationComplete ||
      FShowAnimation->IsControlFrozen(F))
    return;
  const bool PictureWanted = PictureTransitionWanted();
  UpdateRegion(PictureWanted);
  const HWND Wnd = FHookWnd;
  if (PictureWanted || FRegion != nullptr) {
    TRect R = F->BoundsRect();
    FDesktopImage = GrabScreenImage(R);
    // Makes the rectangle relative to the form. Example: bounds 100,50,500,350 become 0,0,400,300.
    R = R.Offset(-R.Left, -R.Top);
    // The animation takes the desktop picture over, frozen or not.
    FShowAnimation->FreezeControl(F, R, FDesktopImage.release());
    return;
  }
  // Fade path: the window is made layered and fully transparent before it is shown, then faded up
  // to its own opacity.
  const LONG_PTR SavedEx = GetWindowLongPtr(Wnd, GWL_EXSTYLE);
  const BYTE Target = OwnOpacity();
  SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx | WS_EX_LAYERED);
  SetLayeredWindowAttributes(Wnd, 0, 0, LWA_ALPHA);
  // Set before ShowWindow, so the nested messages of the show do not prepare again; FFading also
  // stops the start message.
  FShowAnimationComplete = true;
  const std::shared_ptr<bool> Alive = FAlive;
  FFading = true;
  ShowWindow(Wnd, SW_SHOW);
  // ShowWindow runs this hook again, and the component may be gone afterwards.
  if (!*Alive) return;
  FFading = false;
  // Read again because the messages above may have cleared the animation; a Time of 0 makes Fade
  // return at once.
  const int Time = FShowAnimation != nullptr ? FShowAnimation->Time() : 0;
  if (!Fade(Time, Target, true)) return;
  if (!IsWindow(Wnd)) return;
  // The final opacity is set explicitly because the fade stops short of Target. A window that was
  // layered before gets its alpha back after the style is restored.
  SetLayeredWindowAttributes(Wnd, 0, Target, LWA_ALPHA);
  SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx);
  if (SavedEx & WS_EX_LAYERED) SetLayeredWindowAttributes(Wnd, 0, Target, LWA_ALPHA);
  FShowAnimationComplete = true;
}

void TlxAnimationForm::PlayShow() {
  TCustomForm* F = Form();
  // Plays only what PrepareShow froze for this form; after the fade path FShowAnimationComplete is
  // set, so it returns here.
  if (F == nullptr || FShowAnimation == nullptr || FShowAnimationComplete ||
      FShowAnimation->FreezedControl() != F)
    return;
  const std::shared_ptr<bool> Alive = FAlive;
  FShowAnimation->Execute();
  if (!*Alive) return;
  Sleep(50);
  // Read again because Execute may run messages that clear the animation.
  if (FShowAnimation != nullptr) FShowAnimation->Restore();
  if (FRegion != nullptr) DeleteObject(FRegion);
  FRegion = nullptr;
  // The form hears that the show has finished only after the outline is freed.
  if (IsWindow(FHookWnd)) SendMessage(FHookWnd, FormShowDoneMessage, 0, 0);
}

// ---- Hiding ----------------------------------------------------------------------------------

void TlxAnimationForm::PlayHide() {
  TCustomForm* F = Form();
  // Both paths make the window layered, so layered windows are required for either.
  if (F == nullptr || !LayeredWindowsAvailable() || FHideAnimation == nullptr ||
      FHideAnimationComplete || FHideAnimation->IsControlFrozen(F))
    return;
  // Set before anything runs messages, so a nested hide request cannot start a second one;
  // FormHideDoneMessage clears it.
  FHideAnimationComplete = true;
  const HWND Wnd = FHookWnd;
  const std::shared_ptr<bool> Alive = FAlive;
  const LONG_PTR SavedEx = GetWindowLongPtr(Wnd, GWL_EXSTYLE);
  const BYTE Own = OwnOpacity();
  if (DwmCompositionEnabled()) {
    // Every form fades out on a composing desktop, bordered or not.
    SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx | WS_EX_LAYERED);
    // When the fade was cut short, the window, its style and its opacity are left as they are.
    if (!Fade(FHideAnimation->Time(), Own, false)) return;
    ShowWindow(Wnd, SW_HIDE);
    if (!*Alive || !IsWindow(Wnd)) return;
    SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx);
    if (SavedEx & WS_EX_LAYERED) SetLayeredWindowAttributes(Wnd, 0, Own, LWA_ALPHA);
    return;
  }
  TRect R = F->BoundsRect();
  // true forces a region even when the mask yields no outline.
  UpdateRegion(true);
  // Made fully transparent, so that the screen shows the desktop behind the form.
  SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx | WS_EX_LAYERED);
  SetLayeredWindowAttributes(Wnd, 0, 0, LWA_ALPHA);
  Sleep(50);
  try {
    FDesktopImage = GrabScreenImage(R);
  } catch (...) {
    SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx);
    if (SavedEx & WS_EX_LAYERED) SetLayeredWindowAttributes(Wnd, 0, Own, LWA_ALPHA);
    throw;
  }
  SetWindowLongPtr(Wnd, GWL_EXSTYLE, SavedEx);
  if (SavedEx & WS_EX_LAYERED) SetLayeredWindowAttributes(Wnd, 0, Own, LWA_ALPHA);
  R = R.Offset(-R.Left, -R.Top);
  TlxAnimation* A = FHideAnimation;
  // Frozen with no picture; the grabbed desktop is handed over afterwards as the destination
  // image.
  A->FreezeControl(F, R, nullptr);
  if (!*Alive) return;
  if (!A->IsControlFrozen(F) || A->FreezedControl() != F) {
    FDesktopImage.reset();  // nothing took it over
    return;
  }
  A->SetDestImage(FDesktopImage.release());
  A->Execute();
  if (!*Alive) return;
  // The window is hidden only after the transition. ShowWindow re-enters the hook, hence the Alive
  // check after it.
  if (IsWindow(Wnd)) ShowWindow(Wnd, SW_HIDE);
  if (!*Alive) return;
  if (FHideAnimation != nullptr) FHideAnimation->Restore();
}

}  // namespace lx
