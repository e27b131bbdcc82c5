// The mask effects' circle walk as it is defined, one step at a time: the reference that the
// drawing primitive is held against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lx::testing_support {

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
  auto octants = [&](I64 x, I64 y) {
    for (I64 e = x; e <= x + 1; ++e)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) plot(ox + sx * e, oy + sy * y);
    for (I64 e = y; e <= y + 1; ++e)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) plot(ox + sx * e, oy + sy * x);
  };
  if (ox + r + 1 < 0 || ox - r - 1 >= W || oy + r < 0 || oy - r >= H) return;
  const I64 Far = std::min(std::max(std::llabs(ox), std::llabs(W - 1 - ox)),
                           std::max(std::llabs(oy), std::llabs(H - 1 - oy)));
  I64 x = 0, y = r, d = 3 - 2 * r;
  while (x < y) {
    if (x > Far) return;
    octants(x, y);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      y -= 1;
    }
    x += 1;
  }
  if (x == y) octants(x, y);
}

}  // namespace lx::testing_support
