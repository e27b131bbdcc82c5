#include "animation/lx_ani.h"

#include <algorithm>
#include <unordered_set>

#include "capture/lx_freeze.h"
#include "capture/lx_grab.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/application.h"
#include "platform/core/startup.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

namespace {

TlxAnimation::TDesignerProc gDesigner = nullptr;

// Live animations, so that a canvas going away can be forgotten by the ones that use it.
std::unordered_set<TlxAnimation*>& Live() {
  static auto* Set = new std::unordered_set<TlxAnimation*>();
  return *Set;
}

}  // namespace

void RegisterAnimationClasses() {
  // The inherited settings are TlxAnimationRec's, published by the engine.
  Published<TlxAnimation>("TlxAnimation")
      .Parent("TlxAnimationRec")
      .Event("OnStart", &TlxAnimation::OnStart, SetMember<&TlxAnimation::OnStart>)
      .Event("OnFinish", &TlxAnimation::OnFinish, SetMember<&TlxAnimation::OnFinish>);
  Published<TlxAnimationList>("TlxAnimationList").Parent("TComponent");
  RegisterClass<TlxAnimation>("TlxAnimation");
  RegisterClass<TlxAnimationList>("TlxAnimationList");
}

// ---- TlxAnimation ------------------------------------------------------------------------

TlxAnimation::TlxAnimation(TComponent* AOwner) : TlxAnimationRec(AOwner) {
  static const bool Hooked = (TCanvas::AddDestroyHandler(&CanvasDestroyed), true);
  (void)Hooked;
  Live().insert(this);
}

TlxAnimation::~TlxAnimation() {
  *FAlive = false;
  // Left frozen, the overlay would stay on screen showing the old look.
  if (FFreezedControl != nullptr || FControlLost) {
    FForceControlUpdate = false;
    Restore();
  }
  Live().erase(this);
  if (FParent != nullptr) FParent->Remove(this);
}

void TlxAnimation::CanvasDestroyed(TCanvas* Canvas) {
  for (TlxAnimation* A : Live())
    if (A->FFreezeCanvas == Canvas) A->FFreezeCanvas = nullptr;
}

void TlxAnimation::Notification(TComponent* AComponent, TOperation Operation) {
  TlxAnimationRec::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFreezedControl) {
    // The freeze module takes the overlay along; the pictures stay until Restore.
    FFreezedControl = nullptr;
    FFreezeCanvas = nullptr;
    FControlLost = true;
  }
}

bool TlxAnimation::IsControlFrozen(TControl*) const { return FFreezedControl != nullptr; }

void TlxAnimation::FreezeControl(TControl* AControl, TRect ARect, TlxBitmap* ASourceImage) {
  std::unique_ptr<TlxBitmap> Given(ASourceImage);
  if (AControl == nullptr || FFreezedControl != nullptr) return;
  auto* W = dynamic_cast<TWinControl*>(AControl);
  if (W == nullptr) {
    TWinControl* P = AControl->Parent();
    if (P == nullptr) return;
    const TPoint Mine = P->ClientToScreen({AControl->Left(), AControl->Top()});
    const TPoint Outer = P->Parent() != nullptr ? P->Parent()->ClientToScreen({P->Left(), P->Top()})
                                                : TPoint{P->Left(), P->Top()};
    ARect = ARect.Offset(Mine.X - Outer.X, Mine.Y - Outer.Y);
    W = P;
  }
  // A new cycle captures its own new look; a picture left by an earlier ExecuteImage is stale.
  FDestImage.reset();
  FFreezedControl = W;
  FControlLost = false;
  W->FreeNotification(this);
  IntersectRect(FFreezeRect, ARect, {0, 0, W->Width(), W->Height()});
  if (Given) {
    FSourceImage = std::move(Given);
  } else {
    FSourceImage = GrabControlImage(W, FFreezeRect);
  }
  // The freeze pumps messages: this animation, its control or the cycle itself may end there.
  const std::shared_ptr<bool> Alive = FAlive;
  TCanvas* Canvas = FreezeControlArea(W, FFreezeRect, FSourceImage.get());
  if (!*Alive) return;
  if (FFreezedControl != W) return;  // restored, or the control went, during the freeze
  FFreezeCanvas = Canvas;
  if (Canvas == nullptr) {
    // Frozen by someone else already: that overlay is not ours to play on or to remove.
    W->RemoveFreeNotification(this);
    FFreezedControl = nullptr;
    FSourceImage.reset();
  }
}

void TlxAnimation::FreezeControlClient(TControl* AControl, TRect ARect, TlxBitmap* ASourceImage) {
  if (AControl == nullptr) {
    delete ASourceImage;
    return;
  }
  const TPoint O = ClientOffset(AControl);
  IntersectRect(ARect, ARect.Offset(O.X, O.Y), ClientRectInBounds(AControl));
  FreezeControl(AControl, ARect, ASourceImage);
}

void TlxAnimation::Restore() {
  FState = asNormal;
  if (FFreezedControl == nullptr) {
    // No overlay to remove; the cycle's pictures (also those handed to ExecuteImage) go all
    // the same, so that the next cycle starts afresh.
    FControlLost = false;
    FForceControlUpdate = false;
    FFreezeCanvas = nullptr;
    FSourceImage.reset();
    FDestImage.reset();
    return;
  }
  TWinControl* C = FFreezedControl;
  const bool Force = FForceControlUpdate && C->HandleAllocated();
  if (Force) SendMessage(C->Handle(), WM_SETREDRAW, 0, 0);
  UnfreezeControl(C, false);
  if (Force) {
    SendMessage(C->Handle(), WM_SETREDRAW, 1, 0);
    RedrawWindow(C->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  C->RemoveFreeNotification(this);
  FForceControlUpdate = false;
  FFreezeCanvas = nullptr;
  FFreezedControl = nullptr;
  FSourceImage.reset();
  FDestImage.reset();
}

void TlxAnimation::Execute() {
  if (FFreezedControl != nullptr && FFreezeCanvas != nullptr) ExecuteImage(FFreezeCanvas, 0, 0);
}

void TlxAnimation::ExecuteImage(TCanvas* Canvas, int X, int Y) {
  if (!FSourceImage || FSourceImage->Empty()) return;
  FSourceImage->SetAlpha(255);
  const std::shared_ptr<bool> Alive = FAlive;
  // Decided before any message is pumped: the overlay's canvas dies with the overlay (the
  // control freed or restored meanwhile), and Canvas then points at nothing.
  const bool OnOverlay = Canvas != nullptr && Canvas == FFreezeCanvas;
  auto CanvasGone = [&] { return OnOverlay && FFreezeCanvas != Canvas; };
  if (FFreezeCanvas != nullptr && !FDestImage) {
    Application->ProcessMessages();
    if (!*Alive) return;
    if (FFreezedControl == nullptr || CanvasGone()) return;
    FDestImage = GrabControlImage(FFreezedControl, FFreezeRect);
    FDestImage->SetAlpha(255);
  }
  if (!FDestImage || FDestImage->Empty()) return;
  if (OnStart) {
    OnStart(this);
    if (!*Alive) return;
    Application->ProcessMessages();
    if (!*Alive) return;
  }
  FState = asExecuting;
  // A handler may also have restored (freeing both pictures) while OnStart pumped.
  if (!CanvasGone() && FSourceImage && FDestImage) {
    PlayAnimation(Canvas, X, Y, FSourceImage.get(), FDestImage.get(), this);
    if (!*Alive) return;
  }
  if (!CanvasGone() && Canvas != nullptr && FDestImage) FDestImage->Draw(Canvas, X, Y);
  FState = asNormal;
  if (OnFinish) OnFinish(this);
}

void TlxAnimation::ShowDesigner() {
  Initialize();  // installs the editor
  if (gDesigner != nullptr) gDesigner(this);
}

void TlxAnimation::SetDesigner(TDesignerProc Proc) { gDesigner = Proc; }

void TlxAnimation::SetSourceImage(TlxBitmap* Value) {
  FSourceImage.reset(Value);
  if (Value != nullptr) Value->SetAlpha(255);
}

void TlxAnimation::SetDestImage(TlxBitmap* Value) {
  FDestImage.reset(Value);
  if (Value != nullptr) Value->SetAlpha(255);
}

void TlxAnimation::SetName(const std::string& NewName) {
  TlxAnimationRec::SetName(NewName);
  if (OnInternalChange) OnInternalChange(this);
}

TComponent* TlxAnimation::GetParentComponent() const { return FParent; }

void TlxAnimation::SetParentComponent(TComponent* Value) {
  if (FParent != nullptr) FParent->Remove(this);
  if (auto* L = dynamic_cast<TlxAnimationList*>(Value)) L->Insert(this);
}

// ---- TlxAnimationList --------------------------------------------------------------------

TlxAnimationList::TlxAnimationList(TComponent* AOwner) : TComponent(AOwner) {}

TlxAnimationList::~TlxAnimationList() {
  Destroying();
  while (!FAnimationList.empty()) delete FAnimationList.back();  // each removes itself
}

TlxAnimation* TlxAnimationList::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FAnimationList[static_cast<std::size_t>(Index)];
}

void TlxAnimationList::Insert(TlxAnimation* Item) {
  if (Item == nullptr) return;
  // An animation is in one list at most; both lists would free it.
  if (Item->FParent != nullptr) Item->FParent->Remove(Item);
  Item->FParent = this;
  FAnimationList.push_back(Item);
}

void TlxAnimationList::Remove(TlxAnimation* Item) {
  Item->FParent = nullptr;
  FAnimationList.erase(std::remove(FAnimationList.begin(), FAnimationList.end(), Item),
                       FAnimationList.end());
}

void TlxAnimationList::GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const {
  for (TlxAnimation* A : FAnimationList) Children.push_back(A);
  TComponent::GetChildren(Children, Root);
}

}  // namespace lx
