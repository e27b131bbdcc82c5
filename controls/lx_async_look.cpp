// The asynchronous look of a control: one engine slot, two pictures, play without blocking.
#include "controls/lx_async_look.h"

namespace lx {

TlxAsyncLook::TlxAsyncLook(TControl* Control)
    : FControl(Control),
      FAniIndex(ReserveAniIndex()),
      FSource(std::make_unique<TlxBitmap>()),
      FDest(std::make_unique<TlxBitmap>()) {}

TlxAsyncLook::~TlxAsyncLook() {
  Stop();
  ReleaseAniIndex(FAniIndex);
}

int TlxAsyncLook::RunningIndex() const {
  if (FAniIndex >= 0) return FAniIndex;
  // A borrowed slot may have ended and been taken by someone else since: it is ours only
  // while it still runs on our pictures.
  if (FBorrowed >= 0 && IsMultiAnimationPlaying(FBorrowed, FSource.get(), FDest.get()))
    return FBorrowed;
  return -1;
}

bool TlxAsyncLook::Active() const { return IsMultiAnimationActive(RunningIndex()); }

void TlxAsyncLook::Stop() {
  StopMultiAnimation(RunningIndex(), false);
  FBorrowed = -1;
}

void TlxAsyncLook::Forget(TComponent* Removed) {
  const int I = RunningIndex();
  if (Removed != nullptr && MultiAnimationSettings(I) == Removed) Stop();
}

bool TlxAsyncLook::Play(TCanvas* Canvas, int X, int Y, int Width, int Height,
                        TlxAnimationRec* Animation, const TDrawLook& DrawOld,
                        const TDrawLook& DrawNew) {
  Stop();
  const bool Quiet = FControl != nullptr &&
                     (FControl->ComponentState() & (csDesigning | csLoading | csReading)) != 0;
  bool Started = false;
  if (Animation != nullptr && Canvas != nullptr && Width > 0 && Height > 0 && !Quiet &&
      (FControl == nullptr || FControl->Showing())) {
    FSource->SetSize(Width, Height);
    FDest->SetSize(Width, Height);
    // The engine writes the destination's alpha and blend flag while it runs; each look starts
    // as an opaque picture.
    FSource->SetAlphaBlend(false);
    FDest->SetAlphaBlend(false);
    FSource->Clear(0xFF000000u);
    FDest->Clear(0xFF000000u);
    if (DrawOld) DrawOld(FSource.get());
    if (DrawNew) DrawNew(FDest.get());
    const int I =
        StartMultiAnimation(Canvas, X, Y, FSource.get(), FDest.get(), Animation, FAniIndex);
    Started = IsMultiAnimationActive(I);
    if (FAniIndex < 0 && Started) FBorrowed = I;
  }
  if (!Started && FControl != nullptr) FControl->Repaint();
  return Started;
}

}  // namespace lx
