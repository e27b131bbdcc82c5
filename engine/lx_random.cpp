/*
 * Implements the process-wide linear congruential generator. Random advances the shared RandSeed
 * and scales it into 0 .. N - 1. RandomDraws runs the same recurrence from a state the caller
 * gives, into the caller's buffers, and never touches RandSeed. It uses the AVX2 variant when that
 * variant was built and the processor supports it, and the plain loop otherwise.
 */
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
  // Keeping the top 32 bits of state * N maps the state onto 0 .. N - 1 without a modulo: state
  // 2^31 with N = 10 gives 5.
  return static_cast<int>((static_cast<std::int64_t>(RandSeed) * N) >> 32);
}

namespace detail {

extern const bool GRandomDrawsAvx2Built;

void RandomDrawsScalar(std::uint32_t State, std::uint64_t N, int Count, std::uint32_t* States,
                       std::uint32_t* Values) {
  for (int I = 0; I < Count; ++I) {
    State = State * 134775813u + 1u;
    States[I] = State;
    Values[I] = static_cast<std::uint32_t>((static_cast<std::uint64_t>(State) * N) >> 32);
  }
}

bool RandomDrawsAvx2Usable() {
#if defined(__x86_64__) || defined(__i386__)
  // Worked out once, on the first call: both the built variant and the processor feature are
  // needed.
  static const bool usable = [] {
    __builtin_cpu_init();
    return GRandomDrawsAvx2Built && __builtin_cpu_supports("avx2");
  }();
  return usable;
#else
  return false;
#endif
}

}  // namespace detail

void RandomDraws(std::uint32_t State, std::uint64_t N, int Count, std::uint32_t* States,
                 std::uint32_t* Values) {
  // The AVX2 lanes multiply by only the low 32 bits of N, so larger N goes through the 64-bit
  // scalar loop.
  if (N <= 0xFFFFFFFFu && detail::RandomDrawsAvx2Usable())
    detail::RandomDrawsAvx2(State, N, Count, States, Values);
  else
    detail::RandomDrawsScalar(State, N, Count, States, Values);
}

}  // namespace lx
