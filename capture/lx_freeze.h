// Freeze overlays: a window laid over a control that shows a still picture of it while the
// application changes the control underneath, and on whose canvas transitions are played.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"

namespace lx {

// The overlay over a control that has a parent: a sibling of the control.
class TlxLockControl : public TCustomControl {
 public:
  LX_CLASS(TlxLockControl)
  // An overlay without a picture; FreezeControlArea places it.
  explicit TlxLockControl(TComponent* AOwner = nullptr) : TCustomControl(AOwner) {}
  // The picture shown on every repaint; not owned.
  TlxBitmap* FrozenImage() const { return FFrozenImage; }
  // Sets the picture shown on every repaint (not owned; null shows nothing).
  void SetFrozenImage(TlxBitmap* Value) { FFrozenImage = Value; }

 protected:
  // Draws the frozen picture.
  void Paint() override;
  // Skips background erasing: the picture covers the whole overlay.
  void WndProc(TMessage& Message) override;
  TlxBitmap* FFrozenImage = nullptr;
};

// The overlay over a top-level form: a top-most tool window that never takes the activation.
class TlxLockPopup : public TlxLockControl {
 public:
  LX_CLASS(TlxLockPopup)
  // A popup overlay without a picture; FreezeControlArea places it.
  explicit TlxLockPopup(TComponent* AOwner = nullptr) : TlxLockControl(AOwner) {}

 protected:
  // Makes the window a parentless popup tool window.
  void CreateParams(TCreateParams& Params) override;
  // Refuses activation by the mouse and draws no frame.
  void WndProc(TMessage& Message) override;
};

// The bookkeeping of one frozen control.
class TFreezeItem : public TObject {
 public:
  LX_CLASS(TFreezeItem)
  TFreezeItem() = default;
  ~TFreezeItem() override;
  // The frozen control.
  TControl* Control() const { return FControl; }
  // The overlay over the control (owned by the freeze machinery).
  TlxLockControl* FreezeWindow() const { return FFreezeWindow; }
  // Routes the control's messages through the item while it is frozen.
  void HookControl();
  // Gives the control its own message handler back.
  void UnHookControl();

 private:
  friend TCanvas* FreezeControlArea(TWinControl*, const TRect&, TlxBitmap*);
  friend void UnfreezeControl(TWinControl*, bool);
  friend class TFreezeGuard;
  void NewWndProc(TMessage& Message);

  bool FHookControl = false;
  TWinControl* FControl = nullptr;
  TlxLockControl* FFreezeWindow = nullptr;
  TWndMethod FOldWindowProc;
  int FLeft = -1;
  int FTop = -1;
};

// Covers ARect (AControl's own coordinates, its outer top-left is 0, 0) with an overlay showing
// AImage (not owned; it must live until the control is unfrozen). Answers the overlay's canvas,
// or null when AControl is frozen already.
TCanvas* FreezeControlArea(TWinControl* AControl, const TRect& ARect, TlxBitmap* AImage);
// Removes AControl's overlay; nothing when it is not frozen. AShowControl shows the control and
// lets it repaint at once.
void UnfreezeControl(TWinControl* AControl, bool AShowControl);
// The frozen controls.
const std::vector<std::unique_ptr<TFreezeItem>>& FreezeList();
// The item of a control, or null.
TFreezeItem* FindFreezeItem(const TControl* AControl);

// The freeze module's part of the library's start-up: creates the (empty) list of frozen
// controls. Stop, at shutdown, takes the overlays off the controls still frozen.
void StartFreezeList();
// Takes the overlays off the controls still frozen and frees the list (shutdown).
void StopFreezeList();

}  // namespace lx
