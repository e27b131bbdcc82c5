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

// Whether an animation is idle or is playing a transition (ExecuteImage sets it while it plays).
enum TlxAnimationState { asNormal, asExecuting };

// One transition's settings (inherited from TlxAnimationRec) plus the freeze cycle that lets
// an application change any control under an overlay and then play from its old look to
// the new one.
class TlxAnimation : public TlxAnimationRec {
 public:
  LX_CLASS(TlxAnimation)
  // Owned like any component; an animation read from form data usually sits in a list.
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
  // Installs the editor that ShowDesigner opens (null removes it).
  static void SetDesigner(TDesignerProc Proc);

  // The list that holds this animation in form data, or null.
  TlxAnimationList* Parent() const { return FParent; }
  // The old look of the current cycle (owned by the animation until Restore), or null.
  TlxBitmap* SourceImage() const { return FSourceImage.get(); }
  // The new look of the current cycle (owned by the animation until Restore), or null.
  TlxBitmap* DestImage() const { return FDestImage.get(); }
  // Takes the surface over and makes it opaque.
  void SetSourceImage(TlxBitmap* Value);
  // Takes the surface over and makes it opaque.
  void SetDestImage(TlxBitmap* Value);
  // asExecuting while ExecuteImage plays; controls that find it so start no cycle of their own.
  TlxAnimationState State() const { return FState; }
  // Only stores (ExecuteImage and Restore set it themselves).
  void SetState(TlxAnimationState Value) { FState = Value; }
  // Whether Restore repaints the frozen control at once (cleared again by Restore).
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  // Only stores; read by Restore.
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }
  // The windowed control under the overlay of the current cycle, or null.
  TControl* FreezedControl() const { return FFreezedControl; }
  // The frozen rectangle in the coordinates of FreezedControl.
  const TRect& FreezeRect() const { return FFreezeRect; }

  // Also raises OnInternalChange, so that an editor listing animations shows the new name.
  void SetName(const std::string& NewName) override;
  // Streamed as a child of its list, not of the form.
  bool HasParent() const override { return true; }
  // The list that holds it (the parent in form data), or null.
  TComponent* GetParentComponent() const override;
  // Moves the animation into the list Value (leaving its old list); other components only
  // take it out of its list.
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnStart;
  TNotifyEvent OnFinish;
  TNotifyEvent OnInternalChange;

 protected:
  // Notices when the frozen control is destroyed during a cycle.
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

// The container of animations in form data: each animation is written as its child and
// freed with it.
class TlxAnimationList : public TComponent {
 public:
  LX_CLASS(TlxAnimationList)
  // An empty list.
  explicit TlxAnimationList(TComponent* AOwner = nullptr);
  // Frees every animation it holds, the last first.
  ~TlxAnimationList() override;
  // How many animations the list holds.
  int Count() const { return static_cast<int>(FAnimationList.size()); }
  // The animation at Index (in insertion order); raises EListError outside 0 .. Count - 1.
  TlxAnimation* Items(int Index) const;
  // The same as Items.
  TlxAnimation* GetItem(int Index) const { return Items(Index); }
  // Takes Item in (out of any other list first); the list frees it with itself.
  void Insert(TlxAnimation* Item);
  // Takes Item out of the list without freeing it.
  void Remove(TlxAnimation* Item);
  // The held animations, for writing them as children in form data.
  void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const override;

 private:
  std::vector<TlxAnimation*> FAnimationList;
};

// Publishes TlxAnimation and TlxAnimationList for form data (part of the library's start-up).
void RegisterAnimationClasses();

}  // namespace lx
