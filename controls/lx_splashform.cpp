// The layered splash form.
#include "controls/lx_splashform.h"

#include <algorithm>

#include "imagelists/lx_pngimagelist.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "raster/lx_glowtext.h"

namespace lx {

namespace {

constexpr std::uintptr_t kFadeInTimer = 1;

// The owner as a form: null stays null, anything else but a form is refused before the
// component is made.
TComponent* CheckOwner(TComponent* AOwner) {
  if (AOwner != nullptr && dynamic_cast<TCustomForm*>(AOwner) == nullptr)
    throw EInvalidCast("Invalid class typecast");
  return AOwner;
}

bool Designing(const TComponent* C) { return C->HasState(csDesigning); }

}  // namespace

TlxLayeredSplashForm::TlxLayeredSplashForm(TComponent* AOwner)
    : TComponent(CheckOwner(AOwner)),
      FLayerImage(std::make_unique<TlxBitmap>()),
      FAlive(std::make_shared<bool>(true)) {
  FHostForm = dynamic_cast<TCustomForm*>(AOwner);
  if (FHostForm == nullptr) return;
  FHostForm->SetBorderStyle(bsNone);
  if (Designing(FHostForm)) return;
  FHostWndProc = FHostForm->WindowProc;
  FHostForm->WindowProc = [this](TMessage& M) { SplashWndProc(M); };
  FHooked = true;
  const HWND Wnd = FHostForm->Handle();
  SetWindowLongPtr(Wnd, GWL_EXSTYLE, GetWindowLongPtr(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  // A layered window shows nothing until it is given a picture or an alpha.
  SetLayeredWindowAttributes(Wnd, 0, 0, LWA_ALPHA);
  FAlpha = 0;
}

TlxLayeredSplashForm::~TlxLayeredSplashForm() {
  *FAlive = false;
  FLayerImage.reset();
  // A form that is being destroyed has taken its window (and its window procedure) down
  // already; only a living form gets its own procedure back.
  if (FHooked && FHostForm != nullptr && !FHostForm->HasState(csDestroying)) {
    StopFadeInTimer();
    FHostForm->WindowProc = std::move(FHostWndProc);
  }
}

void TlxLayeredSplashForm::SetPngImageStorage(TlxPngImageStorage* Value) {
  if (FPngImageStorage == Value) return;
  if (FPngImageStorage != nullptr) FPngImageStorage->RemoveFreeNotification(this);
  FPngImageStorage = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxLayeredSplashForm::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPngImageStorage) FPngImageStorage = nullptr;
}

void TlxLayeredSplashForm::Loaded() {
  TComponent::Loaded();
  UpdateSplashImage();
}

void TlxLayeredSplashForm::LoadLayeredBitmap(TlxBitmap* Bitmap, TlxPngImage* Png) {
  if (Bitmap == nullptr || Png == nullptr || Png->Empty()) return;
  const bool Blend = Bitmap->AlphaBlend();
  LoadBitmapFromPng(Bitmap, Png);
  Bitmap->SetAlphaBlend(Blend);
  Bitmap->CheckRGBA();
}

void TlxLayeredSplashForm::UpdateSplashImage() {
  if (FHostForm == nullptr || Designing(this) || !FHooked) return;
  TlxPngImage* Png = nullptr;
  if (FPngImageStorage != nullptr && FPngImageIndex >= 0 &&
      FPngImageIndex < FPngImageStorage->PngImages()->Count())
    Png = FPngImageStorage->PngImages()->Items(FPngImageIndex)->PngImage();
  if (Png == nullptr || Png->Empty()) return;
  FLayerImage->SetAlphaBlend(true);
  LoadLayeredBitmap(FLayerImage.get(), Png);
  FHostForm->SetBounds(FHostForm->Left(), FHostForm->Top(), Png->Width(), Png->Height());
  ShowLayer(255);
}

void TlxLayeredSplashForm::SetSplashAlpha(std::uint8_t Alpha) {
  if (FHostForm == nullptr || Designing(this) || !FHooked || FLayerImage->Width() == 0) return;
  ShowLayer(Alpha);
}

void TlxLayeredSplashForm::ShowLayer(std::uint8_t Alpha) {
  POINT Dst{FHostForm->Left(), FHostForm->Top()};
  TSize Size{FLayerImage->Width(), FLayerImage->Height()};
  POINT Src{0, 0};
  BLENDFUNCTION Blend{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
  UpdateLayeredWindow(FHostForm->Handle(), nullptr, &Dst, &Size, FLayerImage->DC(), &Src, 0, &Blend,
                      ULW_ALPHA);
  FAlpha = Alpha;
}

void TlxLayeredSplashForm::StopFadeInTimer() {
  if (!FFadeInPending) return;
  FFadeInPending = false;
  if (FHostForm != nullptr && FHostForm->HandleAllocated())
    KillTimer(FHostForm->Handle(), kFadeInTimer);
}

void TlxLayeredSplashForm::Fade(bool In) {
  const std::shared_ptr<bool> Alive = FAlive;
  // A fade-out starts from what the window shows (full opacity after a fade-in), so that a
  // window hidden before its fade-in began does not flash up.
  int Alpha = In ? 0 : FAlpha;
  DWORD Last = 0;
  bool First = true;
  while (In ? Alpha < 255 : Alpha > 0) {
    if (!First) {
      // The next step once more than kFadeStepMs have passed since the previous one.
      for (;;) {
        const DWORD Passed = GetTickCount() - Last;
        if (Passed > kFadeStepMs) break;
        Sleep(kFadeStepMs + 1 - Passed);
      }
    }
    First = false;
    Last = GetTickCount();
    Alpha = In ? std::min(Alpha + kFadeStep, 255) : std::max(Alpha - kFadeStep, 0);
    SetSplashAlpha(static_cast<std::uint8_t>(Alpha));
    // Lets a display show the step at once; nothing is dispatched.
    TMsg Peeked;
    PeekMessage(&Peeked, nullptr, 0, 0, PM_NOREMOVE);
    if (!*Alive || FHostForm == nullptr || !FHostForm->HandleAllocated()) return;
  }
}

void TlxLayeredSplashForm::SplashWndProc(TMessage& M) {
  const std::shared_ptr<bool> Alive = FAlive;
  switch (M.Msg) {
    case WM_SHOWWINDOW:
      if (static_cast<std::intptr_t>(M.WParam) > 0) {
        FShowSeen = true;
        if (FOnShowAnimation) {
          SetSplashAlpha(0);
          if (FHostWndProc) FHostWndProc(M);
          if (!*Alive || !FHostForm->HandleAllocated()) return;
          SetTimer(FHostForm->Handle(), kFadeInTimer, 1, nullptr);
          FFadeInPending = true;
          return;
        }
        // After a faded hide the picture is at alpha 0: a plain show shows it whole.
        if (FAlpha != 255) SetSplashAlpha(255);
      } else {
        StopFadeInTimer();
        if (FShowSeen) {
          FShowSeen = false;
          if (FOnHideAnimation) {
            Fade(false);
            if (!*Alive) return;
          }
        }
      }
      break;
    case WM_TIMER:
      // Only the show's own timer starts the fade-in, once; other timers of the form are its own.
      if (M.WParam == kFadeInTimer && FFadeInPending) {
        StopFadeInTimer();
        Fade(true);
        if (!*Alive) return;
      }
      break;
    default: break;
  }
  if (FHostWndProc) FHostWndProc(M);
}

void RegisterLayeredSplashForm() {
  Published<TlxLayeredSplashForm>("TlxLayeredSplashForm")
      .Parent("TComponent")
      .Boolean("OnShowAnimation", &TlxLayeredSplashForm::OnShowAnimation,
               &TlxLayeredSplashForm::SetOnShowAnimation, false)
      .Boolean("OnHideAnimation", &TlxLayeredSplashForm::OnHideAnimation,
               &TlxLayeredSplashForm::SetOnHideAnimation, false)
      .Component("PngImageStorage", &TlxLayeredSplashForm::PngImageStorage,
                 &TlxLayeredSplashForm::SetPngImageStorage)
      .Integer("PngImageIndex", &TlxLayeredSplashForm::PngImageIndex,
               &TlxLayeredSplashForm::SetPngImageIndex, -1);
  RegisterClass<TlxLayeredSplashForm>("TlxLayeredSplashForm");
}

}  // namespace lx
