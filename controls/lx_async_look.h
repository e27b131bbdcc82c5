// The asynchronous look of a control: a control that animates changes of its own look (a
// label's caption, a button's hot state, a toolbar item, an image view's picture) plays them
// through one engine slot without blocking. One instance per animated area:
//
//   TlxAsyncLook FLook{this};                      // in the control: reserves a slot
//   ...
//   FLook.Play(Canvas(), 0, 0, Width(), Height(), FAnimation,
//              [&](TlxBitmap* B) { DrawFace(B, OldState); },
//              [&](TlxBitmap* B) { DrawFace(B, NewState); });
//
// Play stops what runs in the slot, draws the old and the new look into the two pictures it
// keeps, and starts the transition on the canvas; it returns at once and the engine's shared
// timer draws the frames. When no transition starts (no animation, a label that names no
// effect, no free slot, a zero size, a control that is not showing, or one being designed or
// loaded) the control is repainted at once, so its new look always shows: the control's own
// state must already be the new one when Play is called.
//
// A slot is reserved at construction and released at destruction. When every slot was taken at
// construction (AniIndex -1), each Play borrows a free slot and the next Play or the destructor
// stops that one (only while it still runs on this piece's pictures).
//
// Ownership: the two pictures belong to this piece and live as long as it does; the engine
// only points at them while the slot runs. The canvas and the animation are the caller's: the
// control registers for the animation's free notification and passes a removed component to
// Forget, which stops a transition that still plays with it.
#pragma once

#include <functional>
#include <memory>

#include "engine/lx_effect.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"

namespace lx {

// The one piece that every control animating its own look uses (see above).
class TlxAsyncLook {
 public:
  // Draws one look into a picture already sized to the area (its top-left is the area's).
  using TDrawLook = std::function<void(TlxBitmap* Target)>;

  // Reserves a slot. Control is the control whose look changes: it is repainted when no
  // transition starts and must outlive this piece (make the piece a member of the control).
  explicit TlxAsyncLook(TControl* Control);
  // Ends the running transition (no final frame) and gives the reserved slot back.
  ~TlxAsyncLook();
  TlxAsyncLook(const TlxAsyncLook&) = delete;
  TlxAsyncLook& operator=(const TlxAsyncLook&) = delete;

  // The reserved slot, or -1 when none was free at construction.
  int AniIndex() const { return FAniIndex; }
  // The pictures of the old and the new look of the last Play (empty before it).
  TlxBitmap* SourceImage() const { return FSource.get(); }
  // The picture of the new look of the last Play, or null.
  TlxBitmap* DestImage() const { return FDest.get(); }

  // Whether a transition of this piece is running.
  bool Active() const;
  // Ends the running transition without drawing its final frame.
  void Stop();
  // Stops the running transition when it plays with Removed (call from Notification, opRemove).
  void Forget(TComponent* Removed);

  // Stops what runs, sizes both pictures to Width x Height, draws DrawOld into the source and
  // DrawNew into the destination, and starts the transition on Canvas at (X, Y). True when a
  // transition runs; false when none started, after repainting the control.
  bool Play(TCanvas* Canvas, int X, int Y, int Width, int Height, TlxAnimationRec* Animation,
            const TDrawLook& DrawOld, const TDrawLook& DrawNew);

 private:
  // The slot that runs (or last ran) this piece's transition: the reserved one, or the one
  // borrowed by the last Play.
  int RunningIndex() const;

  TControl* FControl;
  int FAniIndex = -1;
  int FBorrowed = -1;
  std::unique_ptr<TlxBitmap> FSource;
  std::unique_ptr<TlxBitmap> FDest;
};

}  // namespace lx
