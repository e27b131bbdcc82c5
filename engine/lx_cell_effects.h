// The cell effects: each procedure says, for every cell of a coarse grid, which cell of the
// destination picture shows there.
#pragma once

#include <cstdint>

#include "engine/lx_effect.h"

namespace lx {

void InterlaceEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent);
void CornerEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent);

}  // namespace lx
