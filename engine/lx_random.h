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

// Count successive draws from the state State, as Random makes them but without touching
// RandSeed: the state after draw i in States[i] and its value (States[i] * N) >> 32, over 64
// bits, in Values[i]. For the dissolves, which draw millions a frame; processors with AVX2 make
// eight at a time.
void RandomDraws(std::uint32_t State, std::uint64_t N, int Count, std::uint32_t* States,
                 std::uint32_t* Values);

namespace detail {
// The variants of RandomDraws, for tests: the plain loop, and the AVX2 one (for N below 2^32,
// and only where the processor has AVX2 and the library was built with it).
void RandomDrawsScalar(std::uint32_t State, std::uint64_t N, int Count, std::uint32_t* States,
                       std::uint32_t* Values);
// Eight lanes, each jumped eight draws at a time.
void RandomDrawsAvx2(std::uint32_t State, std::uint64_t N, int Count, std::uint32_t* States,
                     std::uint32_t* Values);
// Whether RandomDrawsAvx2 was compiled in and this processor can run it.
bool RandomDrawsAvx2Usable();
}  // namespace detail

}  // namespace lx
