// AVX2 variants of the pixel-line operators, bit-identical with the scalar reference.
// This file is compiled with -mavx2: nothing here may run before the processor check, so it
// holds no initialisation code and uses no inline functions shared with other files.
#include "raster/lx_pixel_ops.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace lx::detail {

// The reference operators, for the pixels after the last full vector.
extern const TlxPixelOps GPixelOpsScalar;

#if defined(__AVX2__)

namespace {

// x*a/255 rounded on 16-bit lanes; see the SSE2 variant for why this is exact.
inline __m256i MulDiv255(__m256i X, __m256i A) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(X, A), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

inline __m256i BlendHalf(__m256i S, __m256i D) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(S, 0xFF), 0xFF);
  __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(MulDiv255(S, a), MulDiv255(D, na));
}

void BlendLineAvx2(const TlxColor* Src, TlxColor* Dst, int Count) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i));
    const __m256i sa = _mm256_and_si256(s, alphaMask);
    const __m256i opaque = _mm256_cmpeq_epi32(sa, alphaMask);
    const int opaqueBits = _mm256_movemask_epi8(opaque);
    if (opaqueBits == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), s);
      continue;
    }
    if (opaqueBits == 0 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
    // Unpack and pack work within each 128-bit lane, so the pixel order survives.
    const __m256i lo = BlendHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = BlendHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i r = _mm256_or_si256(_mm256_andnot_si256(alphaMask, _mm256_packus_epi16(lo, hi)),
                                _mm256_and_si256(d, alphaMask));
    r = _mm256_blendv_epi8(r, s, opaque);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), r);
  }
  GPixelOpsScalar.BlendLine(Src + i, Dst + i, Count - i);
}

void TransparentCopyLineAvx2(const TlxColor* Src, TlxColor* Dst, int Count) {
  const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i key = _mm256_set1_epi32(0x007F007F);
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i));
    const __m256i isKey = _mm256_cmpeq_epi32(_mm256_and_si256(s, colourMask), key);
    // Branch-free: on mixed runs a test per group mispredicts more than it saves.
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), _mm256_blendv_epi8(s, d, isKey));
  }
  GPixelOpsScalar.TransparentCopyLine(Src + i, Dst + i, Count - i);
}

void ClearKeyAlphaLineAvx2(TlxColor* Run, int Count, TlxColor Key) {
  const TlxColor keyColour = Key & 0x00FFFFFFu;
  const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i key = _mm256_set1_epi32(static_cast<int>(keyColour));
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    __m256i* p = reinterpret_cast<__m256i*>(Run + i);
    const __m256i v = _mm256_loadu_si256(p);
    const __m256i isKey = _mm256_cmpeq_epi32(_mm256_and_si256(v, colourMask), key);
    _mm256_storeu_si256(p, _mm256_andnot_si256(_mm256_and_si256(isKey, alphaMask), v));
  }
  GPixelOpsScalar.ClearKeyAlphaLine(Run + i, Count - i, Key);
}

void FillLineAvx2(TlxColor* Run, int Count, TlxColor Value) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(Value));
  int i = 0;
  for (; i + 16 <= Count; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Run + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Run + i + 8), v);
  }
  for (; i + 8 <= Count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(Run + i), v);
  for (; i < Count; ++i) Run[i] = Value;
}

}  // namespace

// lx_mask_row_avx2.cpp
void MaskRowAvx2(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                 std::uint8_t ConstAlpha, int Count);

extern constinit const TlxPixelOps GPixelOpsAvx2 = {
    "avx2",       BlendLineAvx2, TransparentCopyLineAvx2, ClearKeyAlphaLineAvx2,
    FillLineAvx2, MaskRowAvx2};

#else

extern constinit const TlxPixelOps GPixelOpsAvx2 = {"avx2",  nullptr, nullptr,
                                                    nullptr, nullptr, nullptr};

#endif

}  // namespace lx::detail
