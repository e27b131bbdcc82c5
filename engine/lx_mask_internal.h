// Inside the mask effects: what their files share with each other and with their tests.
#pragma once

#include <cstdint>

namespace lx {

// The rows Lo .. Hi - 1 of an H-row mask that the row window of this thread lets the mask
// procedures draw (empty when Lo >= Hi; all rows when no window is in force).
void MaskWindowRows(int H, int& Lo, int& Hi);

// The row offset y of step x of the circle walk of radius r >= 0 (MaskCircle), straight from
// x: the smallest y >= 0 with y (y + 1) >= r^2 - x^2. For the steps that the walk plots.
std::int64_t MaskCircleStepY(std::int64_t r, std::int64_t x);

// The last step x that the circle walk of radius r >= 0 plots (steps 0 .. x are plotted).
std::int64_t MaskCircleLastStep(std::int64_t r);

}  // namespace lx
