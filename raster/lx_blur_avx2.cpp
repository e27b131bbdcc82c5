// The AVX2 column filters of the stack blur: the kernel of lx_blur_lines.h over 32 byte
// lanes (the bytes of 8 pixels) at a time, bit-identical with the scalar reference.
// This file is compiled with -mavx2: nothing here may run before the processor check, so it
// holds no initialisation code and uses no inline functions shared with other files.
#include <cstddef>
#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "raster/lx_blur.h"

namespace lx::detail {

#if defined(__AVX2__)

namespace {

#include "raster/lx_blur_lines.h"

// Division of 16 lanes of 16 bits by the constant: multiply-high, round-down variant.
struct TDivMulHi16 {
  __m256i M;
  __m128i Sh1, Sh2;
  explicit TDivMulHi16(const TlxBlurDivisor& Div)
      : M(_mm256_set1_epi16(static_cast<short>(Div.M))),
        Sh1(_mm_cvtsi32_si128(Div.Sh1)),
        Sh2(_mm_cvtsi32_si128(Div.Sh2)) {}
  __m256i operator()(__m256i N) const {
    const __m256i T = _mm256_mulhi_epu16(N, M);
    return _mm256_srl_epi16(_mm256_add_epi16(T, _mm256_srl_epi16(_mm256_sub_epi16(N, T), Sh1)),
                            Sh2);
  }
};

// The same by one multiply-high and a shift, where the divisor has such a form.
struct TDivShort16 {
  __m256i M;
  __m128i Sh;
  explicit TDivShort16(const TlxBlurDivisor& Div)
      : M(_mm256_set1_epi16(static_cast<short>(Div.ShortM))), Sh(_mm_cvtsi32_si128(Div.ShortSh)) {}
  __m256i operator()(__m256i N) const { return _mm256_srl_epi16(_mm256_mulhi_epu16(N, M), Sh); }
};

// Calls F with the division of 16-bit lanes that the divisor allows.
template <class Fn>
void WithDivide16(const TlxBlurDivisor& Div, const Fn& F) {
  if (Div.ShortM != 0)
    F(TDivShort16(Div));
  else
    F(TDivMulHi16(Div));
}

inline __m256i Widen(const std::uint8_t* P) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)));
}

// 32 quotients back to bytes, in lane order.
inline __m256i Narrow(__m256i A, __m256i B) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(A, B), 0xD8);
}

inline __m256i AlphaBytes(bool Opaque) {
  return Opaque ? _mm256_set1_epi32(static_cast<int>(0xFF000000u)) : _mm256_setzero_si256();
}

// The sums of a line of 16-bit sums stay in registers.
template <class Divide>
void Lines16Loop(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const Divide& D, bool Opaque) {
  alignas(32) std::uint16_t S[32], I[32], O[32];
  StartSums<std::uint16_t>(TLineRecords{In, InStride}, 32, N, R, 0, S, I, O);
  const __m256i Alpha = AlphaBytes(Opaque);
  __m256i S0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(S));
  __m256i S1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(S + 16));
  __m256i I0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(I));
  __m256i I1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(I + 16));
  __m256i O0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(O));
  __m256i O1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(O + 16));
  for (int Y = 0;; ++Y) {
    const __m256i Q = Narrow(D(S0), D(S1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + Y * OutStride), _mm256_or_si256(Q, Alpha));
    if (Y == N - 1) break;
    const TBlurStepRows Step = StepRows(TLineRecords{In, InStride}, Y, N, R);
    const std::uint8_t *Lv = Step.Leaving, *C = Step.Centre, *E = Step.Entering;
    const __m256i E0 = Widen(E), E1 = Widen(E + 16);
    const __m256i C0 = Widen(C), C1 = Widen(C + 16);
    const __m256i L0 = Widen(Lv), L1 = Widen(Lv + 16);
    S0 = _mm256_sub_epi16(_mm256_add_epi16(S0, _mm256_add_epi16(I0, E0)), O0);
    S1 = _mm256_sub_epi16(_mm256_add_epi16(S1, _mm256_add_epi16(I1, E1)), O1);
    O0 = _mm256_sub_epi16(_mm256_add_epi16(O0, C0), L0);
    O1 = _mm256_sub_epi16(_mm256_add_epi16(O1, C1), L1);
    I0 = _mm256_sub_epi16(_mm256_add_epi16(I0, E0), C0);
    I1 = _mm256_sub_epi16(_mm256_add_epi16(I1, E1), C1);
  }
}

void Lines16Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div, bool Opaque) {
  WithDivide16(Div,
               [&](const auto& D) { Lines16Loop(In, InStride, Out, OutStride, N, R, D, Opaque); });
}

// Division of 8 lanes of 32 bits by the constant through its multiply-high constants.
struct TDivMulHi32 {
  __m256i M;
  __m128i Sh1, Sh2;
  explicit TDivMulHi32(const TlxBlurDivisor& Div)
      : M(_mm256_set1_epi32(static_cast<int>(Div.M))),
        Sh1(_mm_cvtsi32_si128(Div.Sh1)),
        Sh2(_mm_cvtsi32_si128(Div.Sh2)) {}
  __m256i operator()(__m256i N) const {
    const __m256i Even = _mm256_srli_epi64(_mm256_mul_epu32(N, M), 32);
    const __m256i Odd = _mm256_mul_epu32(_mm256_srli_epi64(N, 32), M);
    const __m256i T = _mm256_blend_epi32(Even, Odd, 0xAA);
    return _mm256_srl_epi32(_mm256_add_epi32(T, _mm256_srl_epi32(_mm256_sub_epi32(N, T), Sh1)),
                            Sh2);
  }
};

// The same through the float reciprocal, where the divisor has one: three instructions
// instead of nine.
struct TDivFloat32 {
  __m256 Reciprocal;
  explicit TDivFloat32(const TlxBlurDivisor& Div) : Reciprocal(_mm256_set1_ps(Div.Reciprocal)) {}
  __m256i operator()(__m256i N) const {
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(N), Reciprocal));
  }
};

inline __m256i Widen32(const std::uint8_t* P) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(P)));
}

// 32 quotients of four vectors back to bytes, in lane order.
inline __m256i Narrow32(__m256i A, __m256i B, __m256i C, __m256i D) {
  const __m256i P = _mm256_packus_epi16(_mm256_packus_epi32(A, B), _mm256_packus_epi32(C, D));
  return _mm256_permutevar8x32_epi32(P, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// Calls F with the division of 8 lanes of 32 bits that the divisor allows: through its float
// reciprocal where it has one, else through its multiply-high constants.
template <class Fn>
void WithDivide32(const TlxBlurDivisor& Div, const Fn& F) {
  if (Div.Reciprocal > 0)
    F(TDivFloat32(Div));
  else
    F(TDivMulHi32(Div));
}

// The step kernels below do 32 lanes: they store the quotients of the window sums S as 32 bytes
// at Dst (with Alpha's bytes set), then move the sums S, I and O on by the bytes of lanes
// L .. L + 31 of the rows of Step.

// All sums in 16 bits.
template <class Divide>
inline void Step16x2(std::uint16_t* S, std::uint16_t* I, std::uint16_t* O,
                     const TBlurStepRows& Step, int L, __m256i Alpha, std::uint8_t* Dst,
                     const Divide& D) {
  auto* PS = reinterpret_cast<__m256i*>(S);
  auto* PI = reinterpret_cast<__m256i*>(I);
  auto* PO = reinterpret_cast<__m256i*>(O);
  const __m256i S0 = _mm256_loadu_si256(PS), S1 = _mm256_loadu_si256(PS + 1);
  const __m256i I0 = _mm256_loadu_si256(PI), I1 = _mm256_loadu_si256(PI + 1);
  const __m256i O0 = _mm256_loadu_si256(PO), O1 = _mm256_loadu_si256(PO + 1);
  const __m256i Q = Narrow(D(S0), D(S1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst), _mm256_or_si256(Q, Alpha));
  const __m256i E0 = Widen(Step.Entering + L), E1 = Widen(Step.Entering + L + 16);
  const __m256i C0 = Widen(Step.Centre + L), C1 = Widen(Step.Centre + L + 16);
  const __m256i L0 = Widen(Step.Leaving + L), L1 = Widen(Step.Leaving + L + 16);
  _mm256_storeu_si256(PS, _mm256_sub_epi16(_mm256_add_epi16(S0, _mm256_add_epi16(I0, E0)), O0));
  _mm256_storeu_si256(PS + 1, _mm256_sub_epi16(_mm256_add_epi16(S1, _mm256_add_epi16(I1, E1)), O1));
  _mm256_storeu_si256(PO, _mm256_sub_epi16(_mm256_add_epi16(O0, C0), L0));
  _mm256_storeu_si256(PO + 1, _mm256_sub_epi16(_mm256_add_epi16(O1, C1), L1));
  _mm256_storeu_si256(PI, _mm256_sub_epi16(_mm256_add_epi16(I0, E0), C0));
  _mm256_storeu_si256(PI + 1, _mm256_sub_epi16(_mm256_add_epi16(I1, E1), C1));
}

// All sums in 32 bits, four vectors of 8 lanes each.
template <class Divide>
inline void Step32x4(std::uint32_t* S, std::uint32_t* I, std::uint32_t* O,
                     const TBlurStepRows& Step, int L, __m256i Alpha, std::uint8_t* Dst,
                     const Divide& D) {
  __m256i Q[4];
  for (int V = 0; V < 4; ++V) {
    auto* PS = reinterpret_cast<__m256i*>(S + 8 * V);
    auto* PI = reinterpret_cast<__m256i*>(I + 8 * V);
    auto* PO = reinterpret_cast<__m256i*>(O + 8 * V);
    const __m256i Sv = _mm256_loadu_si256(PS), Iv = _mm256_loadu_si256(PI);
    const __m256i Ov = _mm256_loadu_si256(PO);
    const __m256i Ev = Widen32(Step.Entering + L + 8 * V), Cv = Widen32(Step.Centre + L + 8 * V);
    const __m256i Lv = Widen32(Step.Leaving + L + 8 * V);
    _mm256_storeu_si256(PS, _mm256_sub_epi32(_mm256_add_epi32(Sv, _mm256_add_epi32(Iv, Ev)), Ov));
    _mm256_storeu_si256(PO, _mm256_sub_epi32(_mm256_add_epi32(Ov, Cv), Lv));
    _mm256_storeu_si256(PI, _mm256_sub_epi32(_mm256_add_epi32(Iv, Ev), Cv));
    Q[V] = D(Sv);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst),
                      _mm256_or_si256(Narrow32(Q[0], Q[1], Q[2], Q[3]), Alpha));
}

// Window sums in 32 bits (four vectors of 8), half sums I and O in 16 (two vectors of 16):
// up to kBlurMixedRadius the step I + E - O fits 16 signed bits too and is widened onto S.
template <class Divide>
inline void MixedStep(std::uint32_t* S, std::uint16_t* I, std::uint16_t* O,
                      const TBlurStepRows& Step, int L, __m256i Alpha, std::uint8_t* Dst,
                      const Divide& D) {
  auto* PS = reinterpret_cast<__m256i*>(S);
  auto* PI = reinterpret_cast<__m256i*>(I);
  auto* PO = reinterpret_cast<__m256i*>(O);
  const __m256i S0 = _mm256_loadu_si256(PS), S1 = _mm256_loadu_si256(PS + 1);
  const __m256i S2 = _mm256_loadu_si256(PS + 2), S3 = _mm256_loadu_si256(PS + 3);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst),
                      _mm256_or_si256(Narrow32(D(S0), D(S1), D(S2), D(S3)), Alpha));
  const __m256i I0 = _mm256_loadu_si256(PI), I1 = _mm256_loadu_si256(PI + 1);
  const __m256i O0 = _mm256_loadu_si256(PO), O1 = _mm256_loadu_si256(PO + 1);
  const __m256i E0 = Widen(Step.Entering + L), E1 = Widen(Step.Entering + L + 16);
  const __m256i C0 = Widen(Step.Centre + L), C1 = Widen(Step.Centre + L + 16);
  const __m256i L0 = Widen(Step.Leaving + L), L1 = Widen(Step.Leaving + L + 16);
  const __m256i T0 = _mm256_sub_epi16(_mm256_add_epi16(I0, E0), O0);
  const __m256i T1 = _mm256_sub_epi16(_mm256_add_epi16(I1, E1), O1);
  _mm256_storeu_si256(PS, _mm256_add_epi32(S0, _mm256_cvtepi16_epi32(_mm256_castsi256_si128(T0))));
  _mm256_storeu_si256(PS + 1,
                      _mm256_add_epi32(S1, _mm256_cvtepi16_epi32(_mm256_extracti128_si256(T0, 1))));
  _mm256_storeu_si256(PS + 2,
                      _mm256_add_epi32(S2, _mm256_cvtepi16_epi32(_mm256_castsi256_si128(T1))));
  _mm256_storeu_si256(PS + 3,
                      _mm256_add_epi32(S3, _mm256_cvtepi16_epi32(_mm256_extracti128_si256(T1, 1))));
  _mm256_storeu_si256(PO, _mm256_sub_epi16(_mm256_add_epi16(O0, C0), L0));
  _mm256_storeu_si256(PO + 1, _mm256_sub_epi16(_mm256_add_epi16(O1, C1), L1));
  _mm256_storeu_si256(PI, _mm256_sub_epi16(_mm256_add_epi16(I0, E0), C0));
  _mm256_storeu_si256(PI + 1, _mm256_sub_epi16(_mm256_add_epi16(I1, E1), C1));
}

// A line of N records of 32 lanes by a step kernel, with sums S of Sum and I, O of Half.
template <class Sum, class Half, class StepFn>
void LinesLoop(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
               std::ptrdiff_t OutStride, int N, int R, bool Opaque, const StepFn& Step) {
  alignas(32) Sum S[32];
  alignas(32) Half I[32], O[32];
  const TLineRecords Records{In, InStride};
  StartSums<Sum, Half>(Records, 32, N, R, 0, S, I, O);
  const __m256i Alpha = AlphaBytes(Opaque);
  for (int Y = 0; Y < N; ++Y)
    Step(S, I, O, StepRows(Records, Y, N, R), 0, Alpha, Out + Y * OutStride);
}

// Rows [Y0, Y1) of the first Wide lanes of C (a multiple of 32) by a step kernel, with the
// sums S of Sum and I, O of Half kept between calls.
template <class Sum, class Half, class StepFn>
void RowsLoop(const TlxBlurColumns& C, int Y0, int Y1, bool Start, int Wide, Sum* S, Half* I,
              Half* O, const StepFn& Step) {
  const TRingRows Row{C.In, C.InStride, C.Ring};
  if (Start) StartSums<Sum, Half>(Row, Wide, C.N, C.R, Y0, S, I, O);
  const __m256i Alpha = AlphaBytes(C.Opaque);
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* Dst = C.Out + Y * C.OutStride;
    const TBlurStepRows Rows = StepRows(Row, Y, C.N, C.R);
    for (int L = 0; L < Wide; L += 32) Step(S + L, I + L, O + L, Rows, L, Alpha, Dst + L);
  }
}

void Lines32Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div, bool Opaque) {
  WithDivide32(Div, [&](const auto& D) {
    LinesLoop<std::uint32_t, std::uint32_t>(In, InStride, Out, OutStride, N, R, Opaque,
                                            [&D](auto&&... A) { Step32x4(A..., D); });
  });
}

void LinesMixedAvx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                    std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div,
                    bool Opaque) {
  WithDivide32(Div, [&](const auto& D) {
    LinesLoop<std::uint32_t, std::uint16_t>(In, InStride, Out, OutStride, N, R, Opaque,
                                            [&D](auto&&... A) { MixedStep(A..., D); });
  });
}

// The vertical kernels: the lanes past the last multiple of 32 are left to the template, their
// sums after the others' within the 3 Lanes sums of 32 bits the caller gives.

void Rows16Avx2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes, Wide = Lanes / 32 * 32;
  auto* S = static_cast<std::uint16_t*>(State);
  std::uint16_t* I = S + Lanes;
  std::uint16_t* O = S + 2 * Lanes;
  if (Wide < Lanes)
    BlurRows<std::uint16_t>(TailLanes(C, Wide), Y0, Y1, Start, S + Wide, I + Wide, O + Wide);
  if (Wide == 0) return;
  WithDivide16(C.Div, [&](const auto& D) {
    RowsLoop(C, Y0, Y1, Start, Wide, S, I, O, [&D](auto&&... A) { Step16x2(A..., D); });
  });
}

void Rows32Avx2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes, Wide = Lanes / 32 * 32;
  auto* S = static_cast<std::uint32_t*>(State);
  std::uint32_t* I = S + Lanes;
  std::uint32_t* O = S + 2 * Lanes;
  if (Wide < Lanes)
    BlurRows<std::uint32_t>(TailLanes(C, Wide), Y0, Y1, Start, S + Wide, I + Wide, O + Wide);
  if (Wide == 0) return;
  WithDivide32(C.Div, [&](const auto& D) {
    RowsLoop(C, Y0, Y1, Start, Wide, S, I, O, [&D](auto&&... A) { Step32x4(A..., D); });
  });
}

// The state: the window sums of the wide lanes (32 bits), their half sums (16 bits), then the
// template's 32-bit sums of the rest.
void RowsMixedAvx2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes, Wide = Lanes / 32 * 32;
  auto* S = static_cast<std::uint32_t*>(State);
  auto* I = reinterpret_cast<std::uint16_t*>(S + Wide);
  std::uint16_t* O = I + Wide;
  if (Wide < Lanes) {
    std::uint32_t* Tail = reinterpret_cast<std::uint32_t*>(O + Wide);
    const int Rest = Lanes - Wide;
    BlurRows<std::uint32_t>(TailLanes(C, Wide), Y0, Y1, Start, Tail, Tail + Rest, Tail + 2 * Rest);
  }
  if (Wide == 0) return;
  WithDivide32(C.Div, [&](const auto& D) {
    RowsLoop(C, Y0, Y1, Start, Wide, S, I, O, [&D](auto&&... A) { MixedStep(A..., D); });
  });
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
    32,         Lines16Avx2, Lines32Avx2,    Rows16Avx2,   Rows32Avx2,
    GatherAvx2, ScatterAvx2, LinesMixedAvx2, RowsMixedAvx2};

#else

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {};

#endif

}  // namespace lx::detail
