// AVX-512 row kernel of the transition engine's mask frame (the MaskRow entry of the AVX-512
// pixel operators), sixteen pixels a step. With one alpha for the whole row the two products
// of the blend are looked up in 256-byte tables by byte permutes instead of multiplied.
// Compiled for AVX-512 and only called through that table (after the processor check), so it
// holds no initialisation code and no inline functions shared with other files.
#include <cstdint>

#include "platform/graphics/pixel_math.h"
#include "raster/lx_pixel_ops.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VBMI__)
#include <immintrin.h>
#endif

namespace lx::detail {

// lx_mask_row_avx2.cpp: the pixels after the last full step.
void MaskRowAvx2(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                 std::uint8_t ConstAlpha, int Count);

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VBMI__)

namespace {

constexpr std::uint32_t kKey = 0x007F007Fu;
constexpr __mmask64 kAlphaBytes = 0x8888888888888888ull;

// x * a / 255 rounded for every byte x, as four 64-byte registers.
struct TProductTable {
  __m512i Part[4];
};

TProductTable ProductTable(std::uint32_t A) {
  alignas(64) std::uint8_t Bytes[256];
  for (std::uint32_t X = 0; X < 256; ++X) Bytes[X] = static_cast<std::uint8_t>(MulDiv255(X, A));
  TProductTable T;
  for (int P = 0; P < 4; ++P) T.Part[P] = _mm512_load_si512(Bytes + 64 * P);
  return T;
}

// T[x] for every byte x of X: the low seven bits pick within a half, the top bit the half.
inline __m512i Lookup(const TProductTable& T, __m512i X) {
  const __m512i Low = _mm512_permutex2var_epi8(T.Part[0], X, T.Part[1]);
  const __m512i High = _mm512_permutex2var_epi8(T.Part[2], X, T.Part[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(X), Low, High);
}

// x * a / 255 rounded on 16-bit lanes: (x * a + 128 + ((x * a + 128) >> 8)) >> 8.
inline __m512i MulDiv255(__m512i X, __m512i A) {
  const __m512i T = _mm512_add_epi16(_mm512_mullo_epi16(X, A), _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(T, _mm512_srli_epi16(T, 8)), 8);
}

// Four pixels a 128-bit lane on 16-bit lanes: Top over Bottom by Top's alpha lane.
inline __m512i BlendHalf(__m512i Top, __m512i Bottom) {
  const __m512i A = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(Top, 0xFF), 0xFF);
  const __m512i NA = _mm512_sub_epi16(_mm512_set1_epi16(255), A);
  return _mm512_add_epi16(MulDiv255(Top, A), MulDiv255(Bottom, NA));
}

// The product tables of Alpha and 255 - Alpha (1 .. 254), kept for the last alpha on this
// thread: a frame's rows all use the same one.
struct TBlendTables {
  TProductTable Top, Bottom;
};
const TBlendTables& BlendTables(std::uint8_t Alpha) {
  thread_local int TableAlpha = -1;
  thread_local TBlendTables Tables;
  if (TableAlpha != Alpha) {
    Tables.Top = ProductTable(Alpha);
    Tables.Bottom = ProductTable(255u - Alpha);
    TableAlpha = Alpha;
  }
  return Tables;
}

// The colour bytes of N over S by alpha (the tables'), the alpha byte of S: the two rounded
// products added (at most 255).
inline __m512i TableBlend(const TBlendTables& T, __m512i N, __m512i S) {
  const __m512i Sum = _mm512_add_epi8(Lookup(T.Top, N), Lookup(T.Bottom, S));
  return _mm512_mask_blend_epi8(kAlphaBytes, Sum, S);
}

void ConstRow(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, std::uint8_t Alpha, int Count) {
  // A copy in registers: the stores below could alias the thread's tables in memory.
  const TBlendTables Tables = Alpha != 0 && Alpha != 255 ? BlendTables(Alpha) : TBlendTables{};
  const __m512i ColourMask = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i Key = _mm512_set1_epi32(static_cast<int>(kKey));
  const __m512i A24 = _mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(Alpha) << 24));
  int I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i D = _mm512_loadu_si512(Dest + I);
    const __m512i S = _mm512_loadu_si512(Src + I);
    const __m512i C = _mm512_and_si512(D, ColourMask);
    const __mmask16 IsKey = _mm512_cmpeq_epi32_mask(C, Key);
    const __m512i N = _mm512_mask_or_epi32(C, static_cast<__mmask16>(~IsKey), C, A24);
    _mm512_storeu_si512(Dest + I, N);
    __m512i R;
    if (Alpha == 0) {
      R = S;
    } else if (Alpha == 255) {
      R = _mm512_mask_blend_epi32(IsKey, N, S);
    } else {
      // Key-colour pixels have alpha 0, so the source shows.
      R = _mm512_mask_blend_epi32(IsKey, TableBlend(Tables, N, S), S);
    }
    _mm512_storeu_si512(Work + I, R);
  }
  if (I < Count) MaskRowAvx2(Src + I, Dest + I, Work + I, nullptr, Alpha, Count - I);
}

// The alpha V (1 .. 254) when every byte of Alpha[0 .. Count) is 0 or V, with V at least once;
// else 0. Dissolves into one level give such rows; a row of smooth alphas fails within its
// first bytes.
std::uint8_t TwoLevelAlpha(const std::uint8_t* Alpha, int Count) {
  const __m512i Zero = _mm512_setzero_si512();
  int I = 0;
  for (; I + 64 <= Count; I += 64) {
    const __mmask64 Set = _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(Alpha + I), Zero);
    if (Set != 0) {
      I += __builtin_ctzll(Set);
      break;
    }
  }
  while (I < Count && Alpha[I] == 0) ++I;
  if (I == Count || Alpha[I] == 255) return 0;
  const std::uint8_t V = Alpha[I];
  const __m512i Level = _mm512_set1_epi8(static_cast<char>(V));
  for (; I + 64 <= Count; I += 64) {
    const __m512i X = _mm512_loadu_si512(Alpha + I);
    if ((_mm512_cmpneq_epi8_mask(X, Zero) & _mm512_cmpneq_epi8_mask(X, Level)) != 0) return 0;
  }
  for (; I < Count; ++I)
    if (Alpha[I] != 0 && Alpha[I] != V) return 0;
  return V;
}

// A row of alphas 0 and V only: the blend by V through its tables, chosen per pixel.
void TwoLevelRow(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                 std::uint8_t V, int Count) {
  const TBlendTables Tables = BlendTables(V);  // in registers, as in ConstRow
  const __m512i ColourMask = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i Key = _mm512_set1_epi32(static_cast<int>(kKey));
  int I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i D = _mm512_loadu_si512(Dest + I);
    const __m512i S = _mm512_loadu_si512(Src + I);
    const __m512i C = _mm512_and_si512(D, ColourMask);
    const __mmask16 IsKey = _mm512_cmpeq_epi32_mask(C, Key);
    const __m512i A =
        _mm512_maskz_cvtepu8_epi32(static_cast<__mmask16>(~IsKey),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(Alpha + I)));
    const __m512i N = _mm512_or_si512(C, _mm512_slli_epi32(A, 24));
    if (_mm512_cmpneq_epi32_mask(N, D) != 0) _mm512_storeu_si512(Dest + I, N);
    const __mmask16 Blend = _mm512_test_epi32_mask(A, A);
    _mm512_storeu_si512(Work + I, _mm512_mask_blend_epi32(Blend, S, TableBlend(Tables, N, S)));
  }
  if (I < Count) MaskRowAvx2(Src + I, Dest + I, Work + I, Alpha + I, 0, Count - I);
}

}  // namespace

// Src: the source row; Dest: the destination row (alpha written); Work: the frame row.
// Alpha: one byte a pixel, or null for ConstAlpha everywhere.
void MaskRowAvx512(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                   std::uint8_t ConstAlpha, int Count) {
  if (!Alpha) {
    ConstRow(Src, Dest, Work, ConstAlpha, Count);
    return;
  }
  if (const std::uint8_t V = TwoLevelAlpha(Alpha, Count); V != 0) {
    TwoLevelRow(Src, Dest, Work, Alpha, V, Count);
    return;
  }
  const __m512i ColourMask = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i AlphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i Key = _mm512_set1_epi32(static_cast<int>(kKey));
  const __m512i Full = _mm512_set1_epi32(255);
  const __m512i Zero = _mm512_setzero_si512();
  int I = 0;
  for (; I + 16 <= Count; I += 16) {
    const __m512i D = _mm512_loadu_si512(Dest + I);
    const __m512i S = _mm512_loadu_si512(Src + I);
    std::uint64_t First8, Last8;
    __builtin_memcpy(&First8, Alpha + I, 8);
    __builtin_memcpy(&Last8, Alpha + I + 8, 8);
    const __m128i Sixteen =
        _mm_set_epi64x(static_cast<long long>(Last8), static_cast<long long>(First8));
    const __m512i C = _mm512_and_si512(D, ColourMask);
    const __mmask16 IsKey = _mm512_cmpeq_epi32_mask(C, Key);
    const __m512i A = _mm512_maskz_cvtepu8_epi32(static_cast<__mmask16>(~IsKey), Sixteen);
    const __m512i N = _mm512_or_si512(C, _mm512_slli_epi32(A, 24));
    // Unchanged destination pixels are not stored: their cache lines stay clean, and from one
    // frame to the next most of a mask is.
    if (_mm512_cmpneq_epi32_mask(N, D) != 0) _mm512_storeu_si512(Dest + I, N);
    // Most masks are 0 over wide areas, where the blend gives the source.
    if ((First8 | Last8) == 0) {
      _mm512_storeu_si512(Work + I, S);
      continue;
    }
    // Cells of 0 and 255 only (hard-edged and dissolving masks): a choice per pixel.
    const __mmask16 IsFull = _mm512_cmpeq_epi32_mask(A, Full);
    if ((IsFull | _mm512_cmpeq_epi32_mask(A, Zero)) == 0xFFFF) {
      _mm512_storeu_si512(Work + I, _mm512_mask_blend_epi32(IsFull, S, N));
      continue;
    }
    const __m512i Lo = BlendHalf(_mm512_unpacklo_epi8(N, Zero), _mm512_unpacklo_epi8(S, Zero));
    const __m512i Hi = BlendHalf(_mm512_unpackhi_epi8(N, Zero), _mm512_unpackhi_epi8(S, Zero));
    __m512i R = _mm512_or_si512(_mm512_andnot_si512(AlphaMask, _mm512_packus_epi16(Lo, Hi)),
                                _mm512_and_si512(S, AlphaMask));
    // Alpha 255 copies the pixel with its alpha; alpha 0 gives the source exactly already.
    R = _mm512_mask_blend_epi32(IsFull, R, N);
    _mm512_storeu_si512(Work + I, R);
  }
  if (I < Count) MaskRowAvx2(Src + I, Dest + I, Work + I, Alpha + I, ConstAlpha, Count - I);
}

extern const bool GMaskRowAvx512Built = true;

#else

void MaskRowAvx512(const TlxColor*, TlxColor*, TlxColor*, const std::uint8_t*, std::uint8_t, int) {}

extern const bool GMaskRowAvx512Built = false;

#endif

}  // namespace lx::detail
