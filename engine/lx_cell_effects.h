// The cell effects: each procedure says, for every cell of a coarse grid, which cell of the
// destination picture shows there.
#pragma once

#include <cstdint>

#include "engine/lx_effect.h"

namespace lx {

// Rows slide in from alternate sides, even rows from the left and odd rows from the right.
void InterlaceEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent);
// The destination grows out of the top-left corner, its bottom-right part showing first.
void CornerEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent);

}  // namespace lx
