// AVX2 row kernel of the transition engine's mask frame: source copy, alpha writing, key
// clearing and blend of one row in one pass (the MaskRow entry of the AVX2 pixel operators).
// Compiled with -mavx2 and only called through that table (after the processor check), so it
// holds no initialisation code and no inline functions shared with other files.
#include <cstdint>

#include "platform/graphics/pixel_math.h"
#include "raster/lx_pixel_ops.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace lx::detail {

#if defined(__AVX2__)

namespace {

constexpr std::uint32_t kKey = 0x007F007Fu;

// One pixel: the destination pixel gets alpha A (0 for the key colour) and is blended over the
// source pixel as BlendLine does.
inline void MaskPixel(TlxColor S, TlxColor& D, TlxColor& W, std::uint32_t A) {
  const TlxColor C = D & 0x00FFFFFFu;
  if (C == kKey) A = 0;
  const TlxColor N = C | (A << 24);
  D = N;
  if (A == 0) {
    W = S;
    return;
  }
  if (A == 255) {
    W = N;
    return;
  }
  TlxColor R = S & 0xFF000000u;
  for (int Shift = 0; Shift < 24; Shift += 8) {
    const std::uint32_t X = (N >> Shift) & 0xFF;
    const std::uint32_t Y = (S >> Shift) & 0xFF;
    R |= (MulDiv255(X, A) + MulDiv255(Y, 255 - A)) << Shift;
  }
  W = R;
}

// x * a / 255 rounded, on 16-bit lanes (x * a + 128 + ((x * a + 128) >> 8)) >> 8: exact for
// x, a in 0..255.
inline __m256i MulDiv255(__m256i X, __m256i A) {
  const __m256i T = _mm256_add_epi16(_mm256_mullo_epi16(X, A), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(T, _mm256_srli_epi16(T, 8)), 8);
}

// Four pixels on 16-bit lanes: Top over Bottom by Top's alpha lane.
inline __m256i BlendHalf(__m256i Top, __m256i Bottom) {
  const __m256i A = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(Top, 0xFF), 0xFF);
  const __m256i NA = _mm256_sub_epi16(_mm256_set1_epi16(255), A);
  return _mm256_add_epi16(MulDiv255(Top, A), MulDiv255(Bottom, NA));
}

// (x * a + 127) div 255 on 16-bit lanes for a constant a: x * a + 127 < 65536, and
// t div 255 = (t * 0x8081) >> 23 for every 16-bit t.
inline __m256i MulDiv255Const(__m256i X, __m256i A) {
  const __m256i T = _mm256_add_epi16(_mm256_mullo_epi16(X, A), _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(T, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The row with one alpha value for every pixel but those of the key colour.
void ConstRow(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, std::uint8_t Alpha, int Count) {
  const __m256i ColourMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i AlphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i Key = _mm256_set1_epi32(static_cast<int>(kKey));
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i A24 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(Alpha) << 24));
  const __m256i A = _mm256_set1_epi16(Alpha);
  const __m256i NA = _mm256_set1_epi16(static_cast<short>(255 - Alpha));
  int I = 0;
  for (; I + 8 <= Count; I += 8) {
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dest + I));
    const __m256i S = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + I));
    const __m256i C = _mm256_and_si256(D, ColourMask);
    const __m256i IsKey = _mm256_cmpeq_epi32(C, Key);
    const __m256i N = _mm256_or_si256(C, _mm256_andnot_si256(IsKey, A24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest + I), N);
    __m256i R;
    if (Alpha == 0) {
      R = S;
    } else if (Alpha == 255) {
      R = _mm256_blendv_epi8(N, S, IsKey);
    } else {
      const __m256i Lo = _mm256_add_epi16(MulDiv255Const(_mm256_unpacklo_epi8(N, Zero), A),
                                          MulDiv255Const(_mm256_unpacklo_epi8(S, Zero), NA));
      const __m256i Hi = _mm256_add_epi16(MulDiv255Const(_mm256_unpackhi_epi8(N, Zero), A),
                                          MulDiv255Const(_mm256_unpackhi_epi8(S, Zero), NA));
      R = _mm256_or_si256(_mm256_andnot_si256(AlphaMask, _mm256_packus_epi16(Lo, Hi)),
                          _mm256_and_si256(S, AlphaMask));
      // Key-colour pixels have alpha 0: the source shows.
      R = _mm256_blendv_epi8(R, S, IsKey);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Work + I), R);
  }
  for (; I < Count; ++I) MaskPixel(Src[I], Dest[I], Work[I], Alpha);
}

}  // namespace

// Src: the source row; Dest: the destination row (alpha written); Work: the frame row.
// Alpha: one byte a pixel, or null for ConstAlpha everywhere.
void MaskRowAvx2(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                 std::uint8_t ConstAlpha, int Count) {
  if (!Alpha) {
    ConstRow(Src, Dest, Work, ConstAlpha, Count);
    return;
  }
  const __m256i ColourMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i AlphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i Key = _mm256_set1_epi32(static_cast<int>(kKey));
  const __m256i Full = _mm256_set1_epi32(255);
  const __m256i Zero = _mm256_setzero_si256();
  int I = 0;
  for (; I + 8 <= Count; I += 8) {
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dest + I));
    const __m256i S = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + I));
    std::uint64_t Eight;
    __builtin_memcpy(&Eight, Alpha + I, 8);
    __m256i A = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(Eight)));
    const __m256i C = _mm256_and_si256(D, ColourMask);
    const __m256i IsKey = _mm256_cmpeq_epi32(C, Key);
    A = _mm256_andnot_si256(IsKey, A);
    const __m256i N = _mm256_or_si256(C, _mm256_slli_epi32(A, 24));
    // Unchanged destination pixels are not stored: their cache lines stay clean, and from one
    // frame to the next most of a mask is.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(N, D)) != -1)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest + I), N);
    // Most masks are 0 over wide areas, where the blend gives the source.
    if (Eight == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Work + I), S);
      continue;
    }
    // Cells of 0 and 255 only (hard-edged and dissolving masks): a choice per pixel.
    const __m256i IsFull = _mm256_cmpeq_epi32(A, Full);
    if (_mm256_movemask_epi8(_mm256_or_si256(IsFull, _mm256_cmpeq_epi32(A, Zero))) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Work + I), _mm256_blendv_epi8(S, N, IsFull));
      continue;
    }
    const __m256i Lo = BlendHalf(_mm256_unpacklo_epi8(N, Zero), _mm256_unpacklo_epi8(S, Zero));
    const __m256i Hi = BlendHalf(_mm256_unpackhi_epi8(N, Zero), _mm256_unpackhi_epi8(S, Zero));
    __m256i R = _mm256_or_si256(_mm256_andnot_si256(AlphaMask, _mm256_packus_epi16(Lo, Hi)),
                                _mm256_and_si256(S, AlphaMask));
    // Alpha 255 copies the pixel with its alpha; alpha 0 gives the source exactly already.
    R = _mm256_blendv_epi8(R, N, IsFull);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Work + I), R);
  }
  for (; I < Count; ++I) MaskPixel(Src[I], Dest[I], Work[I], Alpha[I]);
}

#endif

}  // namespace lx::detail
