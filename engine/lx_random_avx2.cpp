// The AVX2 variant of RandomDraws: eight lanes of the generator, each jumped eight draws at a
// time, and the values' multiplications eight at a time. Compiled with -mavx2 and only called
// after the processor check; it holds no initialisation code.
#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "engine/lx_random.h"

namespace lx::detail {

#if defined(__AVX2__)

void RandomDrawsAvx2(std::uint32_t State, std::uint64_t N, int Count, std::uint32_t* States,
                     std::uint32_t* Values) {
  const std::uint32_t Start = State;
  // The generator advanced by eight draws at once: state * Jump + Add.
  std::uint32_t Jump = 1, Add = 0;
  alignas(32) std::uint32_t First[8];
  for (int I = 0; I < 8; ++I) {
    Jump *= 134775813u;
    Add = Add * 134775813u + 1u;
    State = State * 134775813u + 1u;
    First[I] = State;
  }
  __m256i Lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(First));
  const __m256i JumpV = _mm256_set1_epi32(static_cast<int>(Jump));
  const __m256i AddV = _mm256_set1_epi32(static_cast<int>(Add));
  const __m256i NV = _mm256_set1_epi64x(static_cast<long long>(N));
  int I = 0;
  for (; I + 8 <= Count; I += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(States + I), Lanes);
    // The high halves of the 64-bit products of the even lanes and of the odd ones.
    const __m256i Even = _mm256_srli_epi64(_mm256_mul_epu32(Lanes, NV), 32);
    const __m256i Odd = _mm256_mul_epu32(_mm256_srli_epi64(Lanes, 32), NV);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Values + I),
                        _mm256_blend_epi32(Even, Odd, 0xAA));
    Lanes = _mm256_add_epi32(_mm256_mullo_epi32(Lanes, JumpV), AddV);
  }
  // The last few draws one by one, from the state before them.
  if (I < Count)
    RandomDrawsScalar(I > 0 ? States[I - 1] : Start, N, Count - I, States + I, Values + I);
}

extern const bool GRandomDrawsAvx2Built = true;

#else

void RandomDrawsAvx2(std::uint32_t, std::uint64_t, int, std::uint32_t*, std::uint32_t*) {}

extern const bool GRandomDrawsAvx2Built = false;

#endif

}  // namespace lx::detail
