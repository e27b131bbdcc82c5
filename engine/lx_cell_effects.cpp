// The cell effects (kind pkSlide). Each procedure fills a zero-filled grid of W x H cells,
// row-major; a written cell gets Alpha 255 and the column and row of the destination cell that
// shows there, an untouched cell stays Alpha 0 pointing at cell (0, 0). Whether a cell's source
// lies inside the picture is the frame composition's concern, so cells may point outside the grid.

#include "engine/lx_cell_effects.h"

#include "platform/core/types.h"

namespace lx {

void InterlaceEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  if (Percent == 0) return;
  // Lines still to travel; odd rows come in from the right, even rows from the left.
  const int Off = MulDiv(100 - Percent, W, 100);
  for (int j = 0; j < H; ++j) {
    const int Shift = (j % 2 != 0) ? -Off : Off;
    TlxCell* Row = Cells + static_cast<std::ptrdiff_t>(j) * W;
    for (int i = 0; i < W; ++i) {
      Row[i].Alpha = 255;
      Row[i].X = static_cast<std::int16_t>(i + Shift);
      Row[i].Y = static_cast<std::int16_t>(j);
    }
  }
}

void CornerEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  if (Percent == 0) return;
  // The destination's bottom-right block of (c + 1) x (d + 1) cells, shown at the top-left.
  const int c = MulDiv(W - 1, Percent, 100);
  const int d = MulDiv(H - 1, Percent, 100);
  for (int i = 0; i <= c; ++i) {
    for (int j = 0; j <= d; ++j) {
      const int X = W - 1 - c + i;
      const int Y = H - 1 - d + j;
      if (i >= W || j >= H || X < 0 || X >= W || Y < 0 || Y >= H) continue;
      TlxCell& Cell = Cells[static_cast<std::ptrdiff_t>(j) * W + i];
      Cell.Alpha = 255;
      Cell.X = static_cast<std::int16_t>(X);
      Cell.Y = static_cast<std::int16_t>(Y);
    }
  }
}

}  // namespace lx
