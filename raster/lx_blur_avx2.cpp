// The AVX2 column filters of the stack blur: the kernel of lx_blur_lines.h over 32 byte
// lanes (the bytes of 8 pixels) at a time, bit-identical with the scalar reference.
// This file is compiled with -mavx2: nothing here may run before the processor check, so it
// holds no initialisation code and uses no inline functions shared with other files.
#include <cstddef>
#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "raster/lx_blur.h"

namespace lx::detail {

#if defined(__AVX2__)

namespace {

#include "raster/lx_blur_lines.h"

void Lines16Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                 bool Opaque) {
  BlurLanes<std::uint16_t, 32>(In, InStride, Out, OutStride, N, R, M, Sh1, Sh2, Opaque);
}

void Lines32Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                 bool Opaque) {
  BlurLanes<std::uint32_t, 32>(In, InStride, Out, OutStride, N, R, M, Sh1, Sh2, Opaque);
}

void Rows16Avx2(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
                int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, void* State) {
  auto* S = static_cast<std::uint16_t*>(State);
  BlurRows<std::uint16_t>(In, Out, Stride, Lanes, N, R, M, Sh1, Sh2, Opaque, S, S + Lanes,
                          S + 2 * Lanes);
}

void Rows32Avx2(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
                int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, void* State) {
  auto* S = static_cast<std::uint32_t*>(State);
  BlurRows<std::uint32_t>(In, Out, Stride, Lanes, N, R, M, Sh1, Sh2, Opaque, S, S + Lanes,
                          S + 2 * Lanes);
}

// Eight rows of eight pixels become eight columns (pixel k of every row, in row order).
inline void Transpose8(__m256i R[8]) {
  const __m256i T0 = _mm256_unpacklo_epi32(R[0], R[1]), T1 = _mm256_unpackhi_epi32(R[0], R[1]);
  const __m256i T2 = _mm256_unpacklo_epi32(R[2], R[3]), T3 = _mm256_unpackhi_epi32(R[2], R[3]);
  const __m256i T4 = _mm256_unpacklo_epi32(R[4], R[5]), T5 = _mm256_unpackhi_epi32(R[4], R[5]);
  const __m256i T6 = _mm256_unpacklo_epi32(R[6], R[7]), T7 = _mm256_unpackhi_epi32(R[6], R[7]);
  const __m256i U0 = _mm256_unpacklo_epi64(T0, T2), U1 = _mm256_unpackhi_epi64(T0, T2);
  const __m256i U2 = _mm256_unpacklo_epi64(T1, T3), U3 = _mm256_unpackhi_epi64(T1, T3);
  const __m256i U4 = _mm256_unpacklo_epi64(T4, T6), U5 = _mm256_unpackhi_epi64(T4, T6);
  const __m256i U6 = _mm256_unpacklo_epi64(T5, T7), U7 = _mm256_unpackhi_epi64(T5, T7);
  R[0] = _mm256_permute2x128_si256(U0, U4, 0x20);
  R[1] = _mm256_permute2x128_si256(U1, U5, 0x20);
  R[2] = _mm256_permute2x128_si256(U2, U6, 0x20);
  R[3] = _mm256_permute2x128_si256(U3, U7, 0x20);
  R[4] = _mm256_permute2x128_si256(U0, U4, 0x31);
  R[5] = _mm256_permute2x128_si256(U1, U5, 0x31);
  R[6] = _mm256_permute2x128_si256(U2, U6, 0x31);
  R[7] = _mm256_permute2x128_si256(U3, U7, 0x31);
}

// Rows (1 to 8) rows of W pixels, Pitch pixels apart, into W records of 8 pixels; missing rows
// repeat the last one.
void GatherAvx2(const std::uint32_t* Bits, std::ptrdiff_t Pitch, int Rows, int W,
                std::uint32_t* Rec) {
  const std::uint32_t* Row[8];
  for (int G = 0; G < 8; ++G) Row[G] = Bits + (G < Rows ? G : Rows - 1) * Pitch;
  int X = 0;
  for (; X + 8 <= W; X += 8) {
    __m256i R[8];
    for (int G = 0; G < 8; ++G)
      R[G] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row[G] + X));
    Transpose8(R);
    for (int K = 0; K < 8; ++K)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Rec + (X + K) * 8), R[K]);
  }
  for (; X < W; ++X)
    for (int G = 0; G < 8; ++G) Rec[X * 8 + G] = Row[G][X];
}

// The way back: W records of 8 pixels into Rows rows.
void ScatterAvx2(const std::uint32_t* Rec, std::uint32_t* Bits, std::ptrdiff_t Pitch, int Rows,
                 int W) {
  int X = 0;
  for (; X + 8 <= W; X += 8) {
    __m256i R[8];
    for (int K = 0; K < 8; ++K)
      R[K] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Rec + (X + K) * 8));
    Transpose8(R);
    for (int G = 0; G < Rows; ++G)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Bits + G * Pitch + X), R[G]);
  }
  for (; X < W; ++X)
    for (int G = 0; G < Rows; ++G) Bits[G * Pitch + X] = Rec[X * 8 + G];
}

}  // namespace

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {
    32, Lines16Avx2, Lines32Avx2, Rows16Avx2, Rows32Avx2, GatherAvx2, ScatterAvx2};

#else

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {0,       nullptr, nullptr, nullptr,
                                                            nullptr, nullptr, nullptr};

#endif

}  // namespace lx::detail
