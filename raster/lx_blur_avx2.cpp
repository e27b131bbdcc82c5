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

// Division of 16 lanes by the constant (multiply-high, round-down variant).
struct TDiv16 {
  __m256i M;
  __m128i Sh1, Sh2;
};

inline __m256i Div16(__m256i N, const TDiv16& D) {
  const __m256i T = _mm256_mulhi_epu16(N, D.M);
  return _mm256_srl_epi16(_mm256_add_epi16(T, _mm256_srl_epi16(_mm256_sub_epi16(N, T), D.Sh1)),
                          D.Sh2);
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

TDiv16 Divisor16(const TlxBlurDivisor& Div) {
  return {_mm256_set1_epi16(static_cast<short>(Div.M)), _mm_cvtsi32_si128(Div.Sh1),
          _mm_cvtsi32_si128(Div.Sh2)};
}

void Lines16Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div, bool Opaque) {
  alignas(32) std::uint16_t S[32], I[32], O[32];
  StartSums<std::uint16_t>(TLineRecords{In, InStride}, 32, N, R, 0, S, I, O);
  const TDiv16 D = Divisor16(Div);
  const __m256i Alpha = AlphaBytes(Opaque);
  __m256i S0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(S));
  __m256i S1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(S + 16));
  __m256i I0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(I));
  __m256i I1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(I + 16));
  __m256i O0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(O));
  __m256i O1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(O + 16));
  for (int Y = 0;; ++Y) {
    const __m256i Q = Narrow(Div16(S0, D), Div16(S1, D));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + Y * OutStride), _mm256_or_si256(Q, Alpha));
    if (Y == N - 1) break;
    const std::uint8_t* Lv = In + static_cast<std::ptrdiff_t>(Y - R > 0 ? Y - R : 0) * InStride;
    const std::uint8_t* C = In + static_cast<std::ptrdiff_t>(Y + 1) * InStride;
    const std::uint8_t* E =
        In + static_cast<std::ptrdiff_t>(Y + R + 1 < N - 1 ? Y + R + 1 : N - 1) * InStride;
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

// One step of 8 lanes whose sums live at PS, PI, PO: the quotients of the current sums are
// returned, the sums moved on by the entering, centre and leaving bytes at E, C and Lv.
template <class Divide>
inline __m256i Step32(__m256i* PS, __m256i* PI, __m256i* PO, const std::uint8_t* E,
                      const std::uint8_t* C, const std::uint8_t* Lv, const Divide& D) {
  const __m256i S = _mm256_loadu_si256(PS), I = _mm256_loadu_si256(PI), O = _mm256_loadu_si256(PO);
  const __m256i Ev = Widen32(E), Cv = Widen32(C), Lvv = Widen32(Lv);
  _mm256_storeu_si256(PS, _mm256_sub_epi32(_mm256_add_epi32(S, _mm256_add_epi32(I, Ev)), O));
  _mm256_storeu_si256(PO, _mm256_sub_epi32(_mm256_add_epi32(O, Cv), Lvv));
  _mm256_storeu_si256(PI, _mm256_sub_epi32(_mm256_add_epi32(I, Ev), Cv));
  return D(S);
}

// 32 lanes at once: four steps of 8, their quotients stored as 32 bytes at Dst.
template <class Divide>
inline void Step32x4(std::uint32_t* S, std::uint32_t* I, std::uint32_t* O, const std::uint8_t* E,
                     const std::uint8_t* C, const std::uint8_t* Lv, const Divide& D, __m256i Alpha,
                     std::uint8_t* Dst) {
  auto* PS = reinterpret_cast<__m256i*>(S);
  auto* PI = reinterpret_cast<__m256i*>(I);
  auto* PO = reinterpret_cast<__m256i*>(O);
  const __m256i Q0 = Step32(PS, PI, PO, E, C, Lv, D);
  const __m256i Q1 = Step32(PS + 1, PI + 1, PO + 1, E + 8, C + 8, Lv + 8, D);
  const __m256i Q2 = Step32(PS + 2, PI + 2, PO + 2, E + 16, C + 16, Lv + 16, D);
  const __m256i Q3 = Step32(PS + 3, PI + 3, PO + 3, E + 24, C + 24, Lv + 24, D);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst),
                      _mm256_or_si256(Narrow32(Q0, Q1, Q2, Q3), Alpha));
}

template <class Divide>
void Lines32Loop(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const Divide& D, bool Opaque) {
  alignas(32) std::uint32_t S[32], I[32], O[32];
  StartSums<std::uint32_t>(TLineRecords{In, InStride}, 32, N, R, 0, S, I, O);
  const __m256i Alpha = AlphaBytes(Opaque);
  for (int Y = 0; Y < N; ++Y) {
    const bool Last = Y == N - 1;
    const std::uint8_t* Lv = In + static_cast<std::ptrdiff_t>(Y - R > 0 ? Y - R : 0) * InStride;
    const std::uint8_t* C = In + static_cast<std::ptrdiff_t>(Last ? Y : Y + 1) * InStride;
    const std::uint8_t* E =
        In + static_cast<std::ptrdiff_t>(Y + R + 1 < N - 1 ? Y + R + 1 : N - 1) * InStride;
    Step32x4(S, I, O, E, C, Lv, D, Alpha, Out + Y * OutStride);
  }
}

void Lines32Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div, bool Opaque) {
  if (Div.Reciprocal > 0)
    Lines32Loop(In, InStride, Out, OutStride, N, R, TDivFloat32(Div), Opaque);
  else
    Lines32Loop(In, InStride, Out, OutStride, N, R, TDivMulHi32(Div), Opaque);
}

void Rows16Avx2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes;
  const int Wide = Lanes / 32 * 32;  // the lanes done 32 at a time; the rest as the template does
  auto* S = static_cast<std::uint16_t*>(State);
  std::uint16_t* I = S + Lanes;
  std::uint16_t* O = S + 2 * Lanes;
  if (Wide < Lanes)
    BlurRows<std::uint16_t>(TailLanes(C, Wide), Y0, Y1, Start, S + Wide, I + Wide, O + Wide);
  if (Wide == 0) return;
  const TRingRows Row{C.In, C.InStride, C.Ring};
  if (Start) StartSums<std::uint16_t>(Row, Wide, C.N, C.R, Y0, S, I, O);
  const TDiv16 D = Divisor16(C.Div);
  const __m256i Alpha = AlphaBytes(C.Opaque);
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* Dst = C.Out + Y * C.OutStride;
    const TBlurStepRows Step = StepRows(Row, Y, C.N, C.R);
    const std::uint8_t* E = Step.Entering;
    const std::uint8_t* Ce = Step.Centre;
    const std::uint8_t* Lv = Step.Leaving;
    for (int L = 0; L < Wide; L += 32) {
      auto* PS = reinterpret_cast<__m256i*>(S + L);
      auto* PI = reinterpret_cast<__m256i*>(I + L);
      auto* PO = reinterpret_cast<__m256i*>(O + L);
      const __m256i S0 = _mm256_loadu_si256(PS), S1 = _mm256_loadu_si256(PS + 1);
      const __m256i I0 = _mm256_loadu_si256(PI), I1 = _mm256_loadu_si256(PI + 1);
      const __m256i O0 = _mm256_loadu_si256(PO), O1 = _mm256_loadu_si256(PO + 1);
      const __m256i Q = Narrow(Div16(S0, D), Div16(S1, D));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + L), _mm256_or_si256(Q, Alpha));
      const __m256i E0 = Widen(E + L), E1 = Widen(E + L + 16);
      const __m256i C0 = Widen(Ce + L), C1 = Widen(Ce + L + 16);
      const __m256i L0 = Widen(Lv + L), L1 = Widen(Lv + L + 16);
      _mm256_storeu_si256(PS, _mm256_sub_epi16(_mm256_add_epi16(S0, _mm256_add_epi16(I0, E0)), O0));
      _mm256_storeu_si256(PS + 1,
                          _mm256_sub_epi16(_mm256_add_epi16(S1, _mm256_add_epi16(I1, E1)), O1));
      _mm256_storeu_si256(PO, _mm256_sub_epi16(_mm256_add_epi16(O0, C0), L0));
      _mm256_storeu_si256(PO + 1, _mm256_sub_epi16(_mm256_add_epi16(O1, C1), L1));
      _mm256_storeu_si256(PI, _mm256_sub_epi16(_mm256_add_epi16(I0, E0), C0));
      _mm256_storeu_si256(PI + 1, _mm256_sub_epi16(_mm256_add_epi16(I1, E1), C1));
    }
  }
}

template <class Divide>
void Rows32Loop(const TlxBlurColumns& C, int Y0, int Y1, int Wide, const Divide& D,
                std::uint32_t* S, std::uint32_t* I, std::uint32_t* O) {
  const TRingRows Row{C.In, C.InStride, C.Ring};
  const __m256i Alpha = AlphaBytes(C.Opaque);
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* Dst = C.Out + Y * C.OutStride;
    const TBlurStepRows Step = StepRows(Row, Y, C.N, C.R);
    for (int L = 0; L < Wide; L += 32)
      Step32x4(S + L, I + L, O + L, Step.Entering + L, Step.Centre + L, Step.Leaving + L, D, Alpha,
               Dst + L);
  }
}

void Rows32Avx2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes;
  const int Wide = Lanes / 32 * 32;  // the lanes done 32 at a time; the rest as the template does
  auto* S = static_cast<std::uint32_t*>(State);
  std::uint32_t* I = S + Lanes;
  std::uint32_t* O = S + 2 * Lanes;
  if (Wide < Lanes)
    BlurRows<std::uint32_t>(TailLanes(C, Wide), Y0, Y1, Start, S + Wide, I + Wide, O + Wide);
  if (Wide == 0) return;
  if (Start)
    StartSums<std::uint32_t>(TRingRows{C.In, C.InStride, C.Ring}, Wide, C.N, C.R, Y0, S, I, O);
  if (C.Div.Reciprocal > 0)
    Rows32Loop(C, Y0, Y1, Wide, TDivFloat32(C.Div), S, I, O);
  else
    Rows32Loop(C, Y0, Y1, Wide, TDivMulHi32(C.Div), S, I, O);
}

// ---- 32-bit window sums with 16-bit half sums ------------------------------------------------

// One step of 32 lanes: the quotients of the window sums S (four vectors of 8) stored as 32
// bytes at Dst, then the sums moved on; the half sums I and O and the step I + E - O (two
// vectors of 16 each) need only 16 bits, the step widened with its sign onto S.
template <class Divide>
inline void MixedStep(std::uint32_t* S, std::uint16_t* I, std::uint16_t* O, const std::uint8_t* E,
                      const std::uint8_t* C, const std::uint8_t* Lv, const Divide& D, __m256i Alpha,
                      std::uint8_t* Dst) {
  auto* PS = reinterpret_cast<__m256i*>(S);
  auto* PI = reinterpret_cast<__m256i*>(I);
  auto* PO = reinterpret_cast<__m256i*>(O);
  const __m256i S0 = _mm256_loadu_si256(PS), S1 = _mm256_loadu_si256(PS + 1);
  const __m256i S2 = _mm256_loadu_si256(PS + 2), S3 = _mm256_loadu_si256(PS + 3);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst),
                      _mm256_or_si256(Narrow32(D(S0), D(S1), D(S2), D(S3)), Alpha));
  const __m256i I0 = _mm256_loadu_si256(PI), I1 = _mm256_loadu_si256(PI + 1);
  const __m256i O0 = _mm256_loadu_si256(PO), O1 = _mm256_loadu_si256(PO + 1);
  const __m256i E0 = Widen(E), E1 = Widen(E + 16);
  const __m256i C0 = Widen(C), C1 = Widen(C + 16);
  const __m256i L0 = Widen(Lv), L1 = Widen(Lv + 16);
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

template <class Divide>
void LinesMixedLoop(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                    std::ptrdiff_t OutStride, int N, int R, const Divide& D, bool Opaque) {
  alignas(32) std::uint32_t S[32];
  alignas(32) std::uint16_t I[32], O[32];
  StartSums<std::uint32_t, std::uint16_t>(TLineRecords{In, InStride}, 32, N, R, 0, S, I, O);
  const __m256i Alpha = AlphaBytes(Opaque);
  for (int Y = 0; Y < N; ++Y) {
    const bool Last = Y == N - 1;
    const std::uint8_t* Lv = In + static_cast<std::ptrdiff_t>(Y - R > 0 ? Y - R : 0) * InStride;
    const std::uint8_t* C = In + static_cast<std::ptrdiff_t>(Last ? Y : Y + 1) * InStride;
    const std::uint8_t* E =
        In + static_cast<std::ptrdiff_t>(Y + R + 1 < N - 1 ? Y + R + 1 : N - 1) * InStride;
    MixedStep(S, I, O, E, C, Lv, D, Alpha, Out + Y * OutStride);
  }
}

void LinesMixedAvx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                    std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div,
                    bool Opaque) {
  if (Div.Reciprocal > 0)
    LinesMixedLoop(In, InStride, Out, OutStride, N, R, TDivFloat32(Div), Opaque);
  else
    LinesMixedLoop(In, InStride, Out, OutStride, N, R, TDivMulHi32(Div), Opaque);
}

template <class Divide>
void RowsMixedLoop(const TlxBlurColumns& C, int Y0, int Y1, int Wide, const Divide& D,
                   std::uint32_t* S, std::uint16_t* I, std::uint16_t* O) {
  const TRingRows Row{C.In, C.InStride, C.Ring};
  const __m256i Alpha = AlphaBytes(C.Opaque);
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* Dst = C.Out + Y * C.OutStride;
    const TBlurStepRows Step = StepRows(Row, Y, C.N, C.R);
    for (int L = 0; L < Wide; L += 32)
      MixedStep(S + L, I + L, O + L, Step.Entering + L, Step.Centre + L, Step.Leaving + L, D, Alpha,
                Dst + L);
  }
}

// The state: the window sums of the lanes done 32 at a time (32 bits), their half sums (16
// bits each), then the three 32-bit sums of the rest, which the template does: within the
// 3 Lanes sums of 32 bits the caller gives.
void RowsMixedAvx2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes;
  const int Wide = Lanes / 32 * 32;
  auto* S = static_cast<std::uint32_t*>(State);
  auto* I = reinterpret_cast<std::uint16_t*>(S + Wide);
  std::uint16_t* O = I + Wide;
  if (Wide < Lanes) {
    std::uint32_t* Tail = reinterpret_cast<std::uint32_t*>(O + Wide);
    const int Rest = Lanes - Wide;
    BlurRows<std::uint32_t>(TailLanes(C, Wide), Y0, Y1, Start, Tail, Tail + Rest, Tail + 2 * Rest);
  }
  if (Wide == 0) return;
  if (Start)
    StartSums<std::uint32_t, std::uint16_t>(TRingRows{C.In, C.InStride, C.Ring}, Wide, C.N, C.R, Y0,
                                            S, I, O);
  if (C.Div.Reciprocal > 0)
    RowsMixedLoop(C, Y0, Y1, Wide, TDivFloat32(C.Div), S, I, O);
  else
    RowsMixedLoop(C, Y0, Y1, Wide, TDivMulHi32(C.Div), S, I, O);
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
