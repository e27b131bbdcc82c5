/*
 * A container control that paints one picture from the first usable source among an image
 * collection, a virtual image list, a PNG storage and a PNG list, and sizes itself to that picture
 * when AutoSize is on. Setting ImageIndex while ChangeImageAnimation is set changes the index
 * inside RunTransitionCycle; ExecuteAnimation does the same with Animation around
 * OnPrepareAnimation. Hover comes from enter and leave messages checked against the real cursor
 * position, and a one-second timer catches a leave that never arrives. References to other
 * components are held through free notification and cleared in Notification.
 */
#include "controls/lx_pngimagepanel.h"

#include "capture/lx_freeze.h"
#include "controls/lx_transition_cycle.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/gdi.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

namespace {
// The timer id that WndProc matches in WM_TIMER; other ids go to the base class.
constexpr std::uintptr_t kLeaveTimer = 1;
// The leave watch polls the cursor once a second while the panel counts as hovered.
constexpr UINT kLeaveWatchMs = 1000;
}  // namespace

void RegisterPngImagePanel() {
  Published<TlxPngImagePanel>("TlxPngImagePanel")
      .Parent("TCustomControl")
      .Boolean("AutoSize", &TlxPngImagePanel::AutoSize, &TlxPngImagePanel::SetAutoSize)
      .Component("Animation", &TlxPngImagePanel::Animation, &TlxPngImagePanel::SetAnimation)
      .Component("ImageCollection", &TlxPngImagePanel::ImageCollection,
                 &TlxPngImagePanel::SetImageCollection)
      .Boolean("ImageCollectionProportional", &TlxPngImagePanel::ImageCollectionProportional,
               &TlxPngImagePanel::SetImageCollectionProportional)
      .Component("VirtualImageList", &TlxPngImagePanel::VirtualImageList,
                 &TlxPngImagePanel::SetVirtualImageList)
      .Component("ChangeImageAnimation", &TlxPngImagePanel::ChangeImageAnimation,
                 &TlxPngImagePanel::SetChangeImageAnimation)
      .Component("PngImageList", &TlxPngImagePanel::PngImageList,
                 &TlxPngImagePanel::SetPngImageList)
      .Component("PngImageStorage", &TlxPngImagePanel::PngImageStorage,
                 &TlxPngImagePanel::SetPngImageStorage)
      .Integer("ImageIndex", &TlxPngImagePanel::ImageIndex, &TlxPngImagePanel::SetImageIndex, -1)
      .Event("OnPrepareAnimation", &TlxPngImagePanel::OnPrepareAnimation,
             SetMember<&TlxPngImagePanel::OnPrepareAnimation>)
      .Event("OnMouseEnter", &TlxPngImagePanel::OnMouseEnter,
             SetMember<&TlxPngImagePanel::OnMouseEnter>)
      .Event("OnMouseLeave", &TlxPngImagePanel::OnMouseLeave,
             SetMember<&TlxPngImagePanel::OnMouseLeave>);
  RegisterClass<TlxPngImagePanel>("TlxPngImagePanel");
}

TlxPngImagePanel::TlxPngImagePanel(TComponent* AOwner)
    : TCustomControl(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  // csAcceptsControls lets other controls sit on the panel; MouseOverPanel counts their windows as
  // part of it.
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks |
                  csReplicatable;
  // Fires while a virtual image list is set, since its size and pictures may have changed.
  FImageChangeLink->OnChange = [this](TObject*) {
    AdjustSize();
    Repaint();
  };
  SetBounds(Left(), Top(), 150, 150);
}

TlxPngImagePanel::~TlxPngImagePanel() {
  // The leave timer is killed while the window handle still exists.
  StopWatch();
  if (FVirtualImageList != nullptr) FVirtualImageList->UnRegisterChanges(FImageChangeLink.get());
}

// ---- Properties --------------------------------------------------------------------------

void TlxPngImagePanel::SetReference(TComponent* Old, TComponent* Value) {
  // Only moves the free notification from the old component to the new one; each caller stores the
  // field itself. Passing the same component twice does nothing.
  if (Old == Value) return;
  if (Old != nullptr) Old->RemoveFreeNotification(this);
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxPngImagePanel::SetAutoSize(bool Value) {
  // Turning AutoSize off keeps the current size; turning it on resizes at once.
  FAutoSize = Value;
  if (FAutoSize) AdjustSize();
}

void TlxPngImagePanel::SetAnimation(TlxAnimation* Value) {
  SetReference(FAnimation, Value);
  FAnimation = Value;
}

void TlxPngImagePanel::SetImageCollection(TCustomImageCollection* Value) {
  if (FImageCollection == Value) return;
  SetReference(FImageCollection, Value);
  FImageCollection = Value;
  Repaint();
}

void TlxPngImagePanel::SetImageCollectionProportional(bool Value) {
  if (FImageCollectionProportional == Value) return;
  FImageCollectionProportional = Value;
  Repaint();
}

void TlxPngImagePanel::SetVirtualImageList(TVirtualImageList* Value) {
  if (FVirtualImageList == Value) return;
  // The old list drops the link before the field changes, so only the current list resizes the
  // panel.
  if (FVirtualImageList != nullptr) FVirtualImageList->UnRegisterChanges(FImageChangeLink.get());
  SetReference(FVirtualImageList, Value);
  FVirtualImageList = Value;
  if (Value != nullptr) Value->RegisterChanges(FImageChangeLink.get());
  AdjustSize();
  Repaint();
}

void TlxPngImagePanel::SetChangeImageAnimation(TlxAnimation* Value) {
  SetReference(FChangeImageAnimation, Value);
  FChangeImageAnimation = Value;
}

void TlxPngImagePanel::SetPngImageList(TlxPngImageList* Value) {
  SetReference(FPngImageList, Value);
  FPngImageList = Value;
}

void TlxPngImagePanel::SetPngImageStorage(TlxPngImageStorage* Value) {
  SetReference(FPngImageStorage, Value);
  FPngImageStorage = Value;
}

void TlxPngImagePanel::SetImageIndex(int Value) {
  // Without a transition, or at design or load time, the index changes and the panel repaints
  // directly.
  if (FChangeImageAnimation == nullptr || HasState(csDesigning) || HasState(csLoading)) {
    FImageIndex = Value;
    Repaint();
    return;
  }
  // The index changes inside the cycle rather than before it; false means the panel no longer
  // exists and must not be touched.
  const bool Alive = RunTransitionCycle(FChangeImageAnimation, this, [&] { FImageIndex = Value; });
  // The transition pumped messages: the panel may be gone.
  if (!Alive) return;
  Repaint();
  // The cursor may have moved during the transition, so the hover state is checked again.
  RecheckHover();
}

void TlxPngImagePanel::ExecuteAnimation() {
  // Nothing happens without Animation; OnPrepareAnimation runs inside the cycle to change what the
  // panel shows.
  if (FAnimation == nullptr) return;
  const bool Alive = RunTransitionCycle(FAnimation, this, [&] {
    if (OnPrepareAnimation) OnPrepareAnimation(this);
  });
  if (Alive) RecheckHover();
}

void TlxPngImagePanel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAnimation) FAnimation = nullptr;
  if (AComponent == FChangeImageAnimation) FChangeImageAnimation = nullptr;
  if (AComponent == FPngImageList) FPngImageList = nullptr;
  if (AComponent == FPngImageStorage) FPngImageStorage = nullptr;
  if (AComponent == FImageCollection) FImageCollection = nullptr;
  // The list has let go of the change link in its own destructor already.
  if (AComponent == FVirtualImageList) FVirtualImageList = nullptr;
}

void TlxPngImagePanel::AdjustSize() {
  // The virtual list wins over the storage item at the current index, which wins over the PNG
  // list; an image collection never sets the size.
  if (!FAutoSize) return;
  if (FVirtualImageList != nullptr) {
    SetBounds(Left(), Top(), FVirtualImageList->Width(), FVirtualImageList->Height());
  } else if (FPngImageStorage != nullptr && FImageIndex >= 0 &&
             FImageIndex < FPngImageStorage->PngImages()->Count()) {
    TlxPngStorageImageItem* Item = FPngImageStorage->PngImages()->Items(FImageIndex);
    SetBounds(Left(), Top(), Item->PngWidth(), Item->PngHeight());
  } else if (FPngImageList != nullptr) {
    SetBounds(Left(), Top(), FPngImageList->Width(), FPngImageList->Height());
  }
}

// ---- Painting ----------------------------------------------------------------------------

void TlxPngImagePanel::Paint() {
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  TBitmap Buffer(W, H);
  TCanvas* C = Buffer.Canvas();
  PaintParentBackground(this, C);
  const int I = FImageIndex;
  // The collection fills the whole client rect, kept in proportion when
  // ImageCollectionProportional is on; the other sources draw at 0,0 at their own size.
  if (FImageCollection != nullptr && FImageCollection->IsIndexAvailable(I)) {
    FImageCollection->Draw(C, TRect{0, 0, W, H}, I, FImageCollectionProportional);
  } else if (FVirtualImageList != nullptr && FVirtualImageList->Count() > 0 && I >= 0 &&
             I < FVirtualImageList->Count() && FVirtualImageList->Width() > 0 &&
             FVirtualImageList->Height() > 0) {
    FVirtualImageList->Draw(C, 0, 0, I, Enabled());
  } else if (FPngImageStorage != nullptr && I >= 0 && I < FPngImageStorage->PngImages()->Count()) {
    FPngImageStorage->Draw(I, C, 0, 0, Enabled());
  } else if (FPngImageList != nullptr && FPngImageList->Count() > 0 && I >= 0 &&
             I < FPngImageList->Count() && FPngImageList->Width() > 0 &&
             FPngImageList->Height() > 0) {
    FPngImageList->Draw(C, 0, 0, I, Enabled());
  }
  Canvas()->Draw(0, 0, &Buffer);
}

// ---- Mouse -------------------------------------------------------------------------------

bool TlxPngImagePanel::MouseOverPanel() {
  // Answers from the real cursor position: the window under it must be the panel, a visible
  // windowed child of the panel, or the overlay of the panel's own transition. Children without a
  // window of their own lie on the panel's window and match its handle.
  if (!HandleAllocated()) return false;
  TPoint P;
  if (!GetCursorPos(&P)) return false;
  HWND Wnd = WindowFromPoint(P);
  if (Wnd == nullptr) return false;
  if (Wnd == Handle()) return true;
  for (int I = 0; I < ControlCount(); ++I) {
    auto* Child = dynamic_cast<TWinControl*>(Controls(I));
    if (Child != nullptr && Child->HandleAllocated() && Child->Handle() == Wnd &&
        IsWindowVisible(Wnd))
      return true;
  }
  // The overlay of the panel's own transition stands for the panel while it is up.
  TFreezeItem* Item = FindFreezeItem(this);
  return Item != nullptr && Item->FreezeWindow() != nullptr &&
         Item->FreezeWindow()->HandleAllocated() && Item->FreezeWindow()->Handle() == Wnd;
}

void TlxPngImagePanel::StopWatch() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kLeaveTimer);
  // The flag is cleared either way, so the next enter starts a fresh watch.
  FTimerOn = false;
}

void TlxPngImagePanel::CMMouseEnter() {
  // A repeated enter, or a stale one while the cursor is elsewhere, is ignored.
  if (FMouseIn || !MouseOverPanel()) return;
  FMouseIn = true;
  StopWatch();
  // FTimerOn is set only when SetTimer succeeded, so StopWatch kills only a real timer.
  FTimerOn = SetTimer(Handle(), kLeaveTimer, kLeaveWatchMs, nullptr) != 0;
  // FMouseIn is tracked even when the panel is disabled; only the event depends on Enabled().
  if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TlxPngImagePanel::CMMouseLeave() {
  // A leave while the cursor is over a child or the transition overlay is ignored, so moving onto
  // a child keeps the panel hovered.
  if (!FMouseIn || MouseOverPanel()) return;
  StopWatch();
  FMouseIn = false;
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

void TlxPngImagePanel::WMTimer() {
  // Catches a leave message that never came: each tick checks the cursor again and ends hover once
  // the cursor is off the panel.
  if (!FMouseIn || MouseOverPanel()) return;
  FMouseIn = false;
  StopWatch();
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

void TlxPngImagePanel::RecheckHover() {
  // Each branch checks the cursor again itself, so this only brings FMouseIn in line with where
  // the cursor is now.
  if (FMouseIn) {
    CMMouseLeave();
  } else {
    CMMouseEnter();
  }
}

void TlxPngImagePanel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // Paint covers everything; erasing first would only flicker.
      Message.Result = 1;
      return;
    case WM_MOVE:
    case WM_SIZE:
      // What lies under the panel changed with its place.
      TCustomControl::WndProc(Message);
      Invalidate();
      return;
    case WM_TIMER:
      // Only the leave watch's own timer is handled here.
      if (Message.WParam == kLeaveTimer) {
        WMTimer();
        return;
      }
      TCustomControl::WndProc(Message);
      return;
    case CM_MOUSEENTER:
      TCustomControl::WndProc(Message);
      CMMouseEnter();
      return;
    case CM_MOUSELEAVE:
      TCustomControl::WndProc(Message);
      CMMouseLeave();
      return;
    default: TCustomControl::WndProc(Message);
  }
}

void TlxPngImagePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Recorded before the base class handles the press, so MouseMove follows the held button.
  FDown = true;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TlxPngImagePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FDown = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TlxPngImagePanel::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Only a held button is followed; csCaptureMouse lets moves arrive from outside the panel too.
  if (!FDown) return;
  const bool Inside = X >= 0 && Y >= 0 && X <= Width() && Y <= Height();
  // Crossing the edge while held sends enter or leave through WndProc, where MouseOverPanel still
  // checks the cursor.
  if (!Inside && FMouseIn) {
    Perform(CM_MOUSELEAVE, 0, 0);
  } else if (Inside && !FMouseIn) {
    Perform(CM_MOUSEENTER, 0, 0);
  }
}

}  // namespace lx
