// The mask effects: each procedure draws, for a percent done from 0 to 100, a mask of one byte
// per cell (0 shows the source, 255 the destination) into a zero-filled buffer of W x H bytes.
#pragma once

#include <cstdint>

#include "engine/lx_effect.h"
#include "engine/lx_effect_list.h"

namespace lx {

// Shared drawing primitives of the family.
void MaskLine(std::uint8_t* Mask, int W, int H, int x1, int y1, int x2, int y2, std::uint8_t v);
void MaskCircle(std::uint8_t* Mask, int W, int H, int ox, int oy, int r, std::uint8_t v);

// The individual mask effects (all of the TlxMaskProc shape), declared from the effect list.
#define LX_DECLARE_MASK_EFFECT(Proc, Name) \
  void Proc(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
LX_EFFECT_LIST(LX_DECLARE_MASK_EFFECT, LX_EFFECT_IGNORE, LX_EFFECT_IGNORE)
#undef LX_DECLARE_MASK_EFFECT

// One registrable mask effect: its bare name (as in the effect label) and its procedure.
struct TlxMaskEffect {
  const char* Name;
  TlxMaskProc Proc;
};

// The 54 mask effects in registration order, "SmoothDiagonal" first and "Plasma" last.
extern const TlxMaskEffect kMaskEffects[kMaskEffectCount];

// Looks a mask effect up by its bare name (exact spelling); null when there is none.
TlxMaskProc FindMaskEffect(const char* Name);

}  // namespace lx
