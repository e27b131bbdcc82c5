// Inside the transition engine: what a slot holds, the handler of the shared timer, and the
// steps of a frame, for the engine's own files, the frame renderer and the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/lx_effect.h"
#include "engine/lx_mask_effects.h"

namespace lx {

struct TlxMultiSlot {
  int MaskWidth = 0;
  int MaskHeight = 0;
  int BufferSize = 0;
  std::vector<std::uint8_t> Mask;
  std::vector<std::uint8_t> Mask2;
  std::vector<TlxCell> Cells;
  bool Active = false;
  bool Busy = false;
  bool Reserved = false;
  float ElapsedMs = 0;
  TlxAnimationRec* Animation = nullptr;
  TlxBitmap* DestImage = nullptr;
  TlxBitmap* SourceImage = nullptr;
  std::unique_ptr<TlxBitmap> WorkImage;
  TlxProcItem* Item = nullptr;
  bool BitmapDriven = false;  // "[ BITMAP ] - Bitmap Animation"
  TCanvas* Canvas = nullptr;
  int X = 0;
  int Y = 0;

  // A reversed transition (its settings' Reverse at the start) composes the effect backwards
  // between private copies taken at the start: ReverseSource holds the new look (the
  // destination, on the source's size), ReverseDest the old look, whose alpha the composition
  // overwrites; the caller's source is never written.
  bool Reversed = false;
  std::unique_ptr<TlxBitmap> ReverseSource;
  std::unique_ptr<TlxBitmap> ReverseDest;

  // Lookup tables of the row-wise mask composition, built once per transition: for every
  // destination column and row the mask column and row that ScaleMaskToAlpha would read
  // (-1 where no tile covers it). AlphaRow is no longer used (each composing thread expands
  // mask rows into a row of its own).
  std::vector<std::int32_t> ColMap;
  std::vector<std::int32_t> RowMap;
  std::vector<std::uint8_t> AlphaRow;
  int MapDestWidth = 0;
  int MapDestHeight = 0;
  int MapMaskWidth = 0;
  int MapMaskHeight = 0;
  int MapResolution = 0;
  int MapTileCount = 0;
};

// The handler of the shared timer.
class TlxMultiObject : public TObject {
 public:
  LX_CLASS(TlxMultiObject)
  void DoMultiTimer(TObject* Sender);
};

// The slot table and the shared 20 ms timer.
TlxMultiSlot& MultiSlots(int Index);
TTimer* MultiTimer();

// Writes mask bytes into the alpha bytes of 32-bit pixels by nearest-neighbour scaling in
// 16.16 fixed point.
void ScaleMaskToAlpha(TlxColor* Bits, int BitmapWidth, int BitmapHeight, int DstX, int DstY,
                      int DstW, int DstH, int SrcX, int SrcY, int SrcW, int SrcH,
                      const std::uint8_t* Mask);

// Makes Slot ready for a transition without touching the timer or a canvas: stores the
// pictures and the settings, chooses the effect, creates the work surface and the buffers
// and marks the slot active. False when no transition can play (missing or empty picture,
// no settings, a label that names no effect); the slot then stays inactive.
bool PrepareSlot(TlxMultiSlot& Slot, TlxBitmap* SourceImage, TlxBitmap* DestImage,
                 TlxAnimationRec* Animation);
// Ends the transition of Slot (no final frame): clears Active and frees the work surface and
// the buffers (at the end of the step when a step of the slot is under way).
void ReleaseSlot(TlxMultiSlot& Slot);

// Takes the private copies of a reversed transition from the slot's pictures.
void PrepareReverseImages(TlxMultiSlot& Slot);

// While it lives, the slot's SourceImage and DestImage are the pictures the effect composes
// between: the exchanged copies of a reversed transition, else the caller's own.
class TReverseView {
 public:
  explicit TReverseView(TlxMultiSlot& Slot);
  ~TReverseView();
  TReverseView(const TReverseView&) = delete;
  TReverseView& operator=(const TReverseView&) = delete;

 private:
  TlxMultiSlot& FSlot;
  bool FSwapped = false;
  TlxBitmap* FSource = nullptr;
  TlxBitmap* FDest = nullptr;
};

// The colour bits of a pixel, without its alpha.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// C with its alpha replaced by A.
inline TlxColor WithAlpha(TlxColor C, std::uint8_t A) {
  return (C & kColourBits) | (static_cast<TlxColor>(A) << 24);
}

// Whether R turns the picture by a quarter (width and height swap).
inline bool IsQuarterTurn(TlxRotation R) { return R == krRotate90 || R == krRotate270; }

// The slot's settings as the grid uses them (values copied by Assign are not clamped).
inline int ResOf(const TlxMultiSlot& S) {
  return std::max(1, S.Animation ? S.Animation->Resolution() : 1);
}
inline int TilesOf(const TlxMultiSlot& S) {
  return std::max(1, S.Animation ? S.Animation->TileCount() : 1);
}
inline TlxRotation RotationOf(const TlxMultiSlot& S) {
  return S.Animation ? S.Animation->Rotation() : krNone;
}

// Composes the frame of one step at Percent into the slot's WorkImage (source copy, effect,
// composition) without drawing it anywhere; the timer's step and the command-line renderer
// share it.
void ComposeSlotFrame(TlxMultiSlot& Slot, std::uint8_t Percent);

}  // namespace lx
