// The SSE2 column filters of the stack blur: the kernel of lx_blur_lines.h over 16 byte
// lanes (the bytes of 4 pixels) at a time, bit-identical with the scalar reference.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/lx_blur.h"

namespace lx::detail {

#if defined(__SSE2__)

namespace {

#include "raster/lx_blur_lines.h"

// Division of 8 lanes by the constant (multiply-high, round-down variant).
struct TDiv16 {
  __m128i M;
  __m128i Sh1, Sh2;
};

inline __m128i Div16(__m128i N, const TDiv16& D) {
  const __m128i T = _mm_mulhi_epu16(N, D.M);
  return _mm_srl_epi16(_mm_add_epi16(T, _mm_srl_epi16(_mm_sub_epi16(N, T), D.Sh1)), D.Sh2);
}

// The 16 bytes at P as two vectors of 8 lanes.
inline void Widen(const std::uint8_t* P, __m128i& Lo, __m128i& Hi) {
  const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
  const __m128i Z = _mm_setzero_si128();
  Lo = _mm_unpacklo_epi8(V, Z);
  Hi = _mm_unpackhi_epi8(V, Z);
}

inline __m128i AlphaBytes(bool Opaque) {
  return Opaque ? _mm_set1_epi32(static_cast<int>(0xFF000000u)) : _mm_setzero_si128();
}

// One step of 16 lanes whose sums live at PS, PI, PO (two vectors each): returns the 16
// quotients of the current sums as bytes and moves the sums on.
inline __m128i Step16(__m128i* PS, __m128i* PI, __m128i* PO, const std::uint8_t* E,
                      const std::uint8_t* C, const std::uint8_t* Lv, const TDiv16& D) {
  const __m128i S0 = _mm_loadu_si128(PS), S1 = _mm_loadu_si128(PS + 1);
  const __m128i I0 = _mm_loadu_si128(PI), I1 = _mm_loadu_si128(PI + 1);
  const __m128i O0 = _mm_loadu_si128(PO), O1 = _mm_loadu_si128(PO + 1);
  __m128i E0, E1, C0, C1, L0, L1;
  Widen(E, E0, E1);
  Widen(C, C0, C1);
  Widen(Lv, L0, L1);
  _mm_storeu_si128(PS, _mm_sub_epi16(_mm_add_epi16(S0, _mm_add_epi16(I0, E0)), O0));
  _mm_storeu_si128(PS + 1, _mm_sub_epi16(_mm_add_epi16(S1, _mm_add_epi16(I1, E1)), O1));
  _mm_storeu_si128(PO, _mm_sub_epi16(_mm_add_epi16(O0, C0), L0));
  _mm_storeu_si128(PO + 1, _mm_sub_epi16(_mm_add_epi16(O1, C1), L1));
  _mm_storeu_si128(PI, _mm_sub_epi16(_mm_add_epi16(I0, E0), C0));
  _mm_storeu_si128(PI + 1, _mm_sub_epi16(_mm_add_epi16(I1, E1), C1));
  return _mm_packus_epi16(Div16(S0, D), Div16(S1, D));
}

TDiv16 Divisor16(const TlxBlurDivisor& Div) {
  return {_mm_set1_epi16(static_cast<short>(Div.M)), _mm_cvtsi32_si128(Div.Sh1),
          _mm_cvtsi32_si128(Div.Sh2)};
}

void Lines16Sse2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div, bool Opaque) {
  alignas(16) std::uint16_t S[16], I[16], O[16];
  StartSums<std::uint16_t>(TLineRecords{In, InStride}, 16, N, R, 0, S, I, O);
  const TDiv16 D = Divisor16(Div);
  const __m128i Alpha = AlphaBytes(Opaque);
  for (int Y = 0; Y < N; ++Y) {
    const TBlurStepRows Step = StepRows(TLineRecords{In, InStride}, Y, N, R);
    const std::uint8_t *Lv = Step.Leaving, *C = Step.Centre, *E = Step.Entering;
    const __m128i Q = Step16(reinterpret_cast<__m128i*>(S), reinterpret_cast<__m128i*>(I),
                             reinterpret_cast<__m128i*>(O), E, C, Lv, D);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + Y * OutStride), _mm_or_si128(Q, Alpha));
  }
}

void Lines32Sse2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, const TlxBlurDivisor& Div, bool Opaque) {
  BlurLanes<std::uint32_t, 16>(In, InStride, Out, OutStride, N, R, Div, Opaque);
}

void Rows16Sse2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  const int Lanes = C.Lanes;
  const int Wide = Lanes / 16 * 16;  // the lanes done 16 at a time; the rest as the template does
  auto* S = static_cast<std::uint16_t*>(State);
  std::uint16_t* I = S + Lanes;
  std::uint16_t* O = S + 2 * Lanes;
  if (Wide < Lanes)
    BlurRows<std::uint16_t>(TailLanes(C, Wide), Y0, Y1, Start, S + Wide, I + Wide, O + Wide);
  if (Wide == 0) return;
  const TRingRows Row{C.In, C.InStride, C.Ring};
  if (Start) StartSums<std::uint16_t>(Row, Wide, C.N, C.R, Y0, S, I, O);
  const TDiv16 D = Divisor16(C.Div);
  const __m128i Alpha = AlphaBytes(C.Opaque);
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* Dst = C.Out + Y * C.OutStride;
    const TBlurStepRows Step = StepRows(Row, Y, C.N, C.R);
    for (int L = 0; L < Wide; L += 16) {
      const __m128i Q = Step16(reinterpret_cast<__m128i*>(S + L), reinterpret_cast<__m128i*>(I + L),
                               reinterpret_cast<__m128i*>(O + L), Step.Entering + L,
                               Step.Centre + L, Step.Leaving + L, D);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + L), _mm_or_si128(Q, Alpha));
    }
  }
}

void Rows32Sse2(const TlxBlurColumns& C, int Y0, int Y1, bool Start, void* State) {
  auto* S = static_cast<std::uint32_t*>(State);
  BlurRows<std::uint32_t>(C, Y0, Y1, Start, S, S + C.Lanes, S + 2 * C.Lanes);
}

// Four rows of four pixels become four columns (pixel k of every row, in row order).
inline void Transpose4(__m128i R[4]) {
  const __m128i T0 = _mm_unpacklo_epi32(R[0], R[1]), T1 = _mm_unpackhi_epi32(R[0], R[1]);
  const __m128i T2 = _mm_unpacklo_epi32(R[2], R[3]), T3 = _mm_unpackhi_epi32(R[2], R[3]);
  R[0] = _mm_unpacklo_epi64(T0, T2);
  R[1] = _mm_unpackhi_epi64(T0, T2);
  R[2] = _mm_unpacklo_epi64(T1, T3);
  R[3] = _mm_unpackhi_epi64(T1, T3);
}

// Rows (1 to 4) rows of W pixels, Pitch pixels apart, into W records of 4 pixels; missing rows
// repeat the last one.
void GatherSse2(const std::uint32_t* Bits, std::ptrdiff_t Pitch, int Rows, int W,
                std::uint32_t* Rec) {
  const std::uint32_t* Row[4];
  for (int G = 0; G < 4; ++G) Row[G] = Bits + (G < Rows ? G : Rows - 1) * Pitch;
  int X = 0;
  for (; X + 4 <= W; X += 4) {
    __m128i R[4];
    for (int G = 0; G < 4; ++G)
      R[G] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row[G] + X));
    Transpose4(R);
    for (int K = 0; K < 4; ++K)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Rec + (X + K) * 4), R[K]);
  }
  for (; X < W; ++X)
    for (int G = 0; G < 4; ++G) Rec[X * 4 + G] = Row[G][X];
}

// The way back: W records of 4 pixels into Rows rows.
void ScatterSse2(const std::uint32_t* Rec, std::uint32_t* Bits, std::ptrdiff_t Pitch, int Rows,
                 int W) {
  int X = 0;
  for (; X + 4 <= W; X += 4) {
    __m128i R[4];
    for (int K = 0; K < 4; ++K)
      R[K] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Rec + (X + K) * 4));
    Transpose4(R);
    for (int G = 0; G < Rows; ++G)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Bits + G * Pitch + X), R[G]);
  }
  for (; X < W; ++X)
    for (int G = 0; G < Rows; ++G) Bits[G * Pitch + X] = Rec[X * 4 + G];
}

}  // namespace

extern constinit const TlxBlurLineKernels GBlurLinesSse2 = {16,          Lines16Sse2, Lines32Sse2,
                                                            Rows16Sse2,  Rows32Sse2,  GatherSse2,
                                                            ScatterSse2, nullptr,     nullptr};

#else

extern constinit const TlxBlurLineKernels GBlurLinesSse2 = {};

#endif

}  // namespace lx::detail
