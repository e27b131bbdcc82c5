// The direct effects: each procedure composes the work surface itself from the source copy it
// holds and the destination picture.
#pragma once

#include <cstdint>

#include "engine/lx_effect.h"

namespace lx {

struct TlxMultiSlot;

// What a direct frame needs of the source picture, for the frame composition's copy step.
enum class TlxManualSource {
  Copy,    // the work surface must hold the source copy when the procedure runs
  Read,    // the frame reads the source itself: pass it to ComposeManualFrame, skip the copy
  Unused,  // the frame replaces the whole work surface: the copy can be skipped
};

// What the slot's direct frame at Percent needs of its source; PlainSource: the source is a
// plain picture (neither blended nor keyed) of the work surface's size. Push and SlideBack read
// such a source themselves, saving the copy's pass; Blur replaces the work surface.
TlxManualSource ManualFrameSource(const TlxMultiSlot& Slot, std::uint8_t Percent, bool PlainSource);

// Composes a direct frame: the key colour's pixels of the destination get alpha 0, then the
// slot's procedure composes the work surface (which holds the source copy). With Bands > 1
// the key clearing and the blur are done in that many bands on the composing threads. With
// Source (only when ManualFrameSource says Read) the work surface does not hold the source
// copy: the frame reads Source and gives what the copy and the procedure would.
void ComposeManualFrame(TlxMultiSlot& Slot, std::uint8_t Percent, int Bands = 1,
                        const TlxBitmap* Source = nullptr);

// The destination slides in over the source, from the side that Rotation picks.
void SlideEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                 std::uint8_t Percent);
// The destination slides in and pushes the source out ahead of it.
void PushEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation, std::uint8_t Percent);
// The destination, blurred less and less until it is sharp from 91 percent on.
void BlurEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation, std::uint8_t Percent);
// The source slides out, uncovering the destination beneath it.
void SlideBackEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                     std::uint8_t Percent);

// Push and SlideBack exactly as the surface draws compose them, through copies of whole
// surfaces: the reference for the row-wise paths that the two take when the work surface draws
// as a plain copy.
void PushEffectByDraws(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                       std::uint8_t Percent);
// SlideBack through whole-surface draws (see PushEffectByDraws).
void SlideBackEffectByDraws(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                            std::uint8_t Percent);

// The engine's stack blur of radius Radius (nothing below 1): the arithmetic of the surface's
// own Blur, alpha set to 255 everywhere.
void StackBlur(TlxBitmap* Surface, int Radius);

}  // namespace lx
