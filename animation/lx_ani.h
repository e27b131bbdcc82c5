// The animation component: the settings of one transition plus the freeze-change-play cycle
// that makes any control change its look through a transition; and the list that holds
// animations in form data.
#pragma once

#include <memory>
#include <vector>

#include "engine/lx_effect.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"

namespace lx {

class TlxAnimationList;

enum TlxAnimationState { asNormal, asExecuting };

class TlxAnimation : public TlxAnimationRec {
 public:
  LX_CLASS(TlxAnimation)
  explicit TlxAnimation(TComponent* AOwner = nullptr);
  // A frozen control is restored first, so that no overlay stays on screen.
  ~TlxAnimation() override;

  // True while a control is frozen by this animation (the argument is not consulted).
  bool IsControlFrozen(TControl* AControl) const;
  // Covers ARect (the control's own coordinates, outer top-left 0, 0) with an overlay showing
  // ASourceImage (taken over) or a picture of the control. A graphic control freezes its parent
  // over its rectangle. Nothing when this animation holds a frozen control already; when the
  // control is frozen by another animation, this one holds nothing (and frees the picture).
  void FreezeControl(TControl* AControl, TRect ARect, TlxBitmap* ASourceImage = nullptr);
  // The same with ARect in the control's client coordinates.
  void FreezeControlClient(TControl* AControl, TRect ARect, TlxBitmap* ASourceImage = nullptr);
  // Removes the overlay and frees both pictures (also those set for ExecuteImage without a
  // freeze); repaints the control at once when ForceControlUpdate was set (which then goes back
  // to false).
  void Restore();
  // Plays the transition from the old look to the new one on the overlay.
  void Execute();
  // Plays from SourceImage to DestImage (grabbing the new look of a frozen control when there
  // is none) on Canvas at X, Y, and leaves the exact new look drawn there.
  void ExecuteImage(TCanvas* Canvas, int X, int Y);
  // Opens the animation editor on this animation (does nothing until an editor is installed).
  void ShowDesigner();
  using TDesignerProc = void (*)(TlxAnimation* Animation);
  static void SetDesigner(TDesignerProc Proc);

  TlxAnimationList* Parent() const { return FParent; }
  TlxBitmap* SourceImage() const { return FSourceImage.get(); }
  TlxBitmap* DestImage() const { return FDestImage.get(); }
  // Takes the surface over and makes it opaque.
  void SetSourceImage(TlxBitmap* Value);
  void SetDestImage(TlxBitmap* Value);
  TlxAnimationState State() const { return FState; }
  void SetState(TlxAnimationState Value) { FState = Value; }
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }
  TControl* FreezedControl() const { return FFreezedControl; }
  const TRect& FreezeRect() const { return FFreezeRect; }

  void SetName(const std::string& NewName) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnStart;
  TNotifyEvent OnFinish;
  TNotifyEvent OnInternalChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TlxAnimationList;
  static void CanvasDestroyed(TCanvas* Canvas);
  TlxAnimationList* FParent = nullptr;
  std::unique_ptr<TlxBitmap> FDestImage;
  std::unique_ptr<TlxBitmap> FSourceImage;
  TWinControl* FFreezedControl = nullptr;
  TRect FFreezeRect;
  TCanvas* FFreezeCanvas = nullptr;
  TlxAnimationState FState = asNormal;
  bool FForceControlUpdate = false;
  bool FControlLost = false;  // the frozen control was destroyed before Restore
  // Shared with a running ExecuteImage, which must not touch the animation once it is gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TlxAnimationList : public TComponent {
 public:
  LX_CLASS(TlxAnimationList)
  explicit TlxAnimationList(TComponent* AOwner = nullptr);
  // Frees every animation it holds, the last first.
  ~TlxAnimationList() override;
  int Count() const { return static_cast<int>(FAnimationList.size()); }
  TlxAnimation* Items(int Index) const;
  TlxAnimation* GetItem(int Index) const { return Items(Index); }
  void Insert(TlxAnimation* Item);
  void Remove(TlxAnimation* Item);
  void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const override;

 private:
  std::vector<TlxAnimation*> FAnimationList;
};

// Publishes TlxAnimation and TlxAnimationList for form data (part of the library's start-up).
void RegisterAnimationClasses();

}  // namespace lx
