#include "engine/lx_random.h"

#include <chrono>

namespace lx {

std::uint32_t RandSeed = 0;

void Randomize() {
  auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Fold the 64-bit tick count so that both fast-changing and slow-changing bits matter.
  ticks ^= ticks >> 33;
  ticks *= 0xFF51AFD7ED558CCDull;
  ticks ^= ticks >> 33;
  RandSeed = static_cast<std::uint32_t>(ticks);
}

int Random(int N) {
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<std::int64_t>(RandSeed) * N) >> 32);
}

}  // namespace lx
