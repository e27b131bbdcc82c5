// Frame composition with a chosen mask path and pixel-operator set, for the tests that hold
// the row-wise path against the step-by-step one and for the benchmarks of each variant.
#pragma once

#include <cstdint>

#include "engine/lx_effect_internal.h"
#include "raster/lx_pixel_ops.h"

namespace lx {

// How a mask frame is composed: the reference path over whole surfaces, or a fused row path.
enum class TlxMaskPath {
  // Step by step over whole surfaces: ScaleMaskToAlpha per tile, ClearKeyAlphaLine over the
  // destination, then the blend through TlxBitmap::Draw. The reference.
  Plain,
  // Source copy, alpha writing, key clearing and blend done row by row while a row is in
  // cache, with the given operators. Bit-identical to Plain.
  Fused,
};

// ComposeSlotFrame with the mask kinds composed by Path using Ops (other kinds ignore both).
void ComposeSlotFrameWith(TlxMultiSlot& Slot, std::uint8_t Percent, TlxMaskPath Path,
                          const TlxPixelOps& Ops);

// Builds the tables of the fused path for the slot's current destination and settings
// (allocates; done once per transition).
void PrepareMaskMaps(TlxMultiSlot& Slot);

// Fills Mask and Mask2 from the settings' Bitmap stretched to the grid (bitmap-driven start).
void PrepareBitmapMap(TlxMultiSlot& Slot);

}  // namespace lx
