// The mask effects: each procedure draws, for a percent done from 0 to 100, a mask of one byte
// per cell (0 shows the source, 255 the destination) into a zero-filled buffer of W x H bytes.
#pragma once

#include <cstdint>

#include "engine/lx_effect.h"
#include "engine/lx_effect_list.h"

namespace lx {

// Shared drawing primitives of the family.
void MaskLine(std::uint8_t* Mask, int W, int H, int x1, int y1, int x2, int y2, std::uint8_t v);
// Sets the cells of a circle's outline around (ox, oy) of radius r, two cells wide, to v.
void MaskCircle(std::uint8_t* Mask, int W, int H, int ox, int oy, int r, std::uint8_t v);

// The individual mask effects (all of the TlxMaskProc shape), declared from the effect list.
#define LX_DECLARE_MASK_EFFECT(Proc, Name) \
  void Proc(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
LX_EFFECT_LIST(LX_DECLARE_MASK_EFFECT, LX_EFFECT_IGNORE, LX_EFFECT_IGNORE)
#undef LX_DECLARE_MASK_EFFECT

// While it lives, the mask procedures called on this thread write only the rows Y0 .. Y1 - 1
// of the masks they are given, and exactly the cells there that a call without a window would
// write: a mask can be drawn in bands of rows, one band per thread, with the result of one
// call over the whole mask. Windows nest (the previous one comes back at the end). The random
// dissolves and Stream draw the whole mask whatever the window (see MaskEffectDrawsInBands).
class TlxMaskRowWindow {
 public:
  // Limits mask drawing on this thread to rows [Y0, Y1) until the window is destroyed.
  TlxMaskRowWindow(int Y0, int Y1);
  // Brings back the window that was in force before.
  ~TlxMaskRowWindow();
  TlxMaskRowWindow(const TlxMaskRowWindow&) = delete;
  TlxMaskRowWindow& operator=(const TlxMaskRowWindow&) = delete;

 private:
  int FY0, FY1;
};

// Whether Proc honours a TlxMaskRowWindow. False for the dissolves that draw cells in the order
// of the shared random generator (Pixel, Pixel fade, Pixel line, Stream): their whole mask is
// drawn in one call, on one thread.
bool MaskEffectDrawsInBands(TlxMaskProc Proc);

// Whether Proc draws circles: a band walks again the steps of every circle that crosses it (a
// circle whole in the mask takes one plain loop), so such a mask is cut into no more bands than
// there are threads to draw them.
bool MaskEffectDrawsCircles(TlxMaskProc Proc);

// One registrable mask effect: its bare name (as in the effect label) and its procedure.
struct TlxMaskEffect {
  // The bare name, as in the effect label.
  const char* Name;
  // The procedure.
  TlxMaskProc Proc;
};

// The 54 mask effects in registration order, "SmoothDiagonal" first and "Plasma" last.
extern const TlxMaskEffect kMaskEffects[kMaskEffectCount];

// Looks a mask effect up by its bare name (exact spelling); null when there is none.
TlxMaskProc FindMaskEffect(const char* Name);

}  // namespace lx
