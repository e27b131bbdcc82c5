// TlxPngImagePanel: a windowed container whose face is one picture with alpha (from an image
// collection, a virtual image list, a PNG storage or a PNG list) drawn over its parent's
// background. A change of ImageIndex can play as a transition; ExecuteAnimation lets the
// application change anything on the panel under one. Mouse enter and leave are reported for
// the panel together with its windowed children.
#pragma once

#include <memory>

#include "animation/lx_ani.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"

namespace lx {

class TlxPngImageList;
class TlxPngImageStorage;

class TlxPngImagePanel : public TCustomControl {
 public:
  LX_CLASS(TlxPngImagePanel)
  explicit TlxPngImagePanel(TComponent* AOwner = nullptr);
  ~TlxPngImagePanel() override;

  // Freezes the panel under Animation, calls OnPrepareAnimation, plays and restores. Nothing
  // without Animation; while the animation is busy elsewhere the handler runs alone.
  void ExecuteAnimation();

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  TCustomImageCollection* ImageCollection() const { return FImageCollection; }
  void SetImageCollection(TCustomImageCollection* Value);
  bool ImageCollectionProportional() const { return FImageCollectionProportional; }
  void SetImageCollectionProportional(bool Value);
  TVirtualImageList* VirtualImageList() const { return FVirtualImageList; }
  void SetVirtualImageList(TVirtualImageList* Value);
  TlxAnimation* ChangeImageAnimation() const { return FChangeImageAnimation; }
  void SetChangeImageAnimation(TlxAnimation* Value);
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  void SetPngImageList(TlxPngImageList* Value);
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  void SetPngImageStorage(TlxPngImageStorage* Value);
  int ImageIndex() const { return FImageIndex; }
  // Not compared: the same index again plays a transition between equal pictures.
  void SetImageIndex(int Value);

  // The mouse is over the panel or one of its windowed children (the leave-watch timer runs).
  bool MouseIn() const { return FMouseIn; }
  bool Down() const { return FDown; }
  // Whether the cursor is over the panel, a visible windowed child or the overlay of the
  // panel's own transition.
  bool MouseOverPanel();

  TNotifyEvent OnPrepareAnimation;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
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
  void SetReference(TComponent* Old, TComponent* Value);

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
  bool FImageCollectionProportional = false;
  TVirtualImageList* FVirtualImageList = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

// Publishes TlxPngImagePanel and registers the class for form data.
void RegisterPngImagePanel();

}  // namespace lx
