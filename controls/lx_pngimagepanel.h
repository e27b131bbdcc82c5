// TlxPngImagePanel: a windowed container whose face is one picture with alpha (from an image
// collection, a virtual image list, a PNG storage or a PNG list) drawn over its parent's
// background. A change of ImageIndex can play as a transition; ExecuteAnimation lets the
// application change anything on the panel under one. Mouse enter and leave are reported for
// the panel together with its windowed children.
#pragma once

#include <memory>

#include "animation/lx_ani.h"
#include "controls/lx_panel.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"

namespace lx {

class TlxPngImageList;
class TlxPngImageStorage;

// A windowed container whose face is one picture with alpha over its parent's background;
// see the top of this file.
class TlxPngImagePanel : public TCustomControl {
 public:
  LX_CLASS(TlxPngImagePanel)
  // A 150 x 150 panel with no picture sources.
  explicit TlxPngImagePanel(TComponent* AOwner = nullptr);
  ~TlxPngImagePanel() override;

  // Freezes the panel under Animation, calls OnPrepareAnimation, plays and restores. Nothing
  // without Animation; while the animation is busy elsewhere the handler runs alone.
  void ExecuteAnimation();

  // Whether the panel takes the size of its picture source's entries.
  bool AutoSize() const { return FAutoSize; }
  // Sizes the panel at once when turned on.
  void SetAutoSize(bool Value);
  // The transition of ExecuteAnimation; not owned, cleared when it goes away.
  TlxAnimation* Animation() const { return FAnimation; }
  // Listens for the animation's removal.
  void SetAnimation(TlxAnimation* Value);
  // The first source of the picture; not owned, cleared when it goes away.
  TCustomImageCollection* ImageCollection() const { return FImageCollection; }
  // Repaints when the value changed.
  void SetImageCollection(TCustomImageCollection* Value);
  // Whether the collection picture keeps its aspect ratio inside the panel.
  bool ImageCollectionProportional() const { return FLayout.Proportional(); }
  // Repaints when the value changed.
  void SetImageCollectionProportional(bool Value);
  // The second source of the picture; the panel repaints when the list changes.
  TVirtualImageList* VirtualImageList() const { return FVirtualImageList; }
  // Follows the new list's changes, sizes the panel (AutoSize) and repaints.
  void SetVirtualImageList(TVirtualImageList* Value);
  // The transition of SetImageIndex; not owned, cleared when it goes away.
  TlxAnimation* ChangeImageAnimation() const { return FChangeImageAnimation; }
  // Listens for the animation's removal.
  void SetChangeImageAnimation(TlxAnimation* Value);
  // The last source of the picture.
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  // Listens for the list's removal; the panel uses it at its next paint.
  void SetPngImageList(TlxPngImageList* Value);
  // The third source of the picture (pictures at their own size).
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  // Listens for the storage's removal; the panel uses it at its next paint.
  void SetPngImageStorage(TlxPngImageStorage* Value);
  // The entry shown from the first source that has it, or -1.
  int ImageIndex() const { return FImageIndex; }
  // Not compared: the same index again plays a transition between equal pictures.
  void SetImageIndex(int Value);

  // The mouse is over the panel or one of its windowed children (the leave-watch timer runs).
  bool MouseIn() const { return FMouseIn; }
  // A mouse button went down on the panel and has not come up.
  bool Down() const { return FDown; }
  // Whether the cursor is over the panel, a visible windowed child or the overlay of the
  // panel's own transition.
  bool MouseOverPanel();

  TNotifyEvent OnPrepareAnimation;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Paints the parent's background and the picture of the first source that has ImageIndex.
  void Paint() override;
  // Skips erasing, repaints when moved or sized, and keeps the hover state by the leave watch.
  void WndProc(TMessage& Message) override;
  // Notes the pressed state.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // While pressed, reports leaving and entering the panel's rectangle.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Ends the pressed state.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Clears the references to a component that is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void AdjustSize();
  void CMMouseEnter();
  void CMMouseLeave();
  void WMTimer();
  void StopWatch();
  // After a transition: the overlay hid where the mouse went, so the hover state is brought up
  // to date now.
  void RecheckHover();

  bool FDown = false;
  bool FAutoSize = false;
  bool FMouseIn = false;
  bool FTimerOn = false;
  TlxAnimation* FAnimation = nullptr;
  TlxAnimation* FChangeImageAnimation = nullptr;
  TlxPngImageList* FPngImageList = nullptr;
  TlxPngImageStorage* FPngImageStorage = nullptr;
  int FImageIndex = -1;
  TCustomImageCollection* FImageCollection = nullptr;
  // The collection picture is stretched over the whole panel and drawn straight over what lies
  // beneath: of the background settings only Proportional is the panel's to choose.
  TlxBGLayout FLayout;
  TVirtualImageList* FVirtualImageList = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

// Publishes TlxPngImagePanel and registers the class for form data.
void RegisterPngImagePanel();

}  // namespace lx
