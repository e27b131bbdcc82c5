// The process-wide pseudo-random generator: a 32-bit linear congruential generator whose state is
// public, so that callers can replay a sequence by setting the state themselves.
#pragma once

#include <cstdint>

namespace lx {

// The generator's state. Setting it replays the sequence that follows from that value.
extern std::uint32_t RandSeed;

// Seeds the generator from the monotonic clock.
void Randomize();

// Advances the state (state * 134775813 + 1, modulo 2^32) and returns a value in 0 .. N - 1,
// taken from the high bits of state * N.
int Random(int N);

}  // namespace lx
