// The mask effects' circle walk as it is defined, one step at a time: the reference that the
// drawing primitive is held against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lx::testing_support {

// The steps of the walk of radius r, as it is defined: Step(x, y) for each step x with its row y,
// while it returns true. Returns whether the walk ran to its end.
template <class StepFn>
bool ForEachCircleStep(std::int64_t r, StepFn Step) {
  std::int64_t x = 0, y = r, d = 3 - 2 * r;
  while (x < y) {
    if (!Step(x, y)) return false;
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      y -= 1;
    }
    x += 1;
  }
  return x != y || Step(x, y);
}

// Sets to v the cells of the circle of radius r around (ox, oy) that lie inside the W x H
// mask m. Steps beyond the farthest row or column of the mask set nothing (every cell of step x
// lies at least x rows and x columns from the centre), so the walk stops there, and a circle
// whose bounding box misses the mask is not walked: huge circles around far centres stay cheap.
inline void WalkCircle(std::vector<std::uint8_t>& m, int W, int H, std::int64_t ox, std::int64_t oy,
                       std::int64_t r, std::uint8_t v) {
  using I64 = std::int64_t;
  auto plot = [&](I64 x, I64 y) {
    if (x >= 0 && x < W && y >= 0 && y < H) m[static_cast<std::size_t>(y * W + x)] = v;
  };
  if (ox + r + 1 < 0 || ox - r - 1 >= W || oy + r < 0 || oy - r >= H) return;
  const I64 Far = std::min(std::max(std::llabs(ox), std::llabs(W - 1 - ox)),
                           std::max(std::llabs(oy), std::llabs(H - 1 - oy)));
  ForEachCircleStep(r, [&](I64 x, I64 y) {
    if (x > Far) return false;
    for (I64 e = x; e <= x + 1; ++e)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) plot(ox + sx * e, oy + sy * y);
    for (I64 e = y; e <= y + 1; ++e)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) plot(ox + sx * e, oy + sy * x);
    return true;
  });
}

}  // namespace lx::testing_support
