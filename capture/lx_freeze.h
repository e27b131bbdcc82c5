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
  explicit TlxLockControl(TComponent* AOwner = nullptr) : TCustomControl(AOwner) {}
  // The picture shown on every repaint; not owned.
  TlxBitmap* FrozenImage() const { return FFrozenImage; }
  void SetFrozenImage(TlxBitmap* Value) { FFrozenImage = Value; }

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  TlxBitmap* FFrozenImage = nullptr;
};

// The overlay over a top-level form: a top-most tool window that never takes the activation.
class TlxLockPopup : public TlxLockControl {
 public:
  LX_CLASS(TlxLockPopup)
  explicit TlxLockPopup(TComponent* AOwner = nullptr) : TlxLockControl(AOwner) {}

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
};

// The bookkeeping of one frozen control.
class TFreezeItem : public TObject {
 public:
  LX_CLASS(TFreezeItem)
  TFreezeItem() = default;
  ~TFreezeItem() override;
  TControl* Control() const { return FControl; }
  TlxLockControl* FreezeWindow() const { return FFreezeWindow; }
  void HookControl();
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
void StopFreezeList();

}  // namespace lx
