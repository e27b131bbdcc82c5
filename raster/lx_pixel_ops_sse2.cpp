// SSE2 variants of the pixel-line operators, bit-identical with the scalar reference.
#include "raster/lx_pixel_ops.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lx::detail {

// The reference operators, for the pixels after the last full vector.
extern const TlxPixelOps GPixelOpsScalar;

#if defined(__SSE2__)

namespace {

// x*a/255 rounded, on 16-bit lanes: with t = x*a + 128 (below 65536), (t * 257) >> 16 equals
// (x*a + 127) / 255 for every x, a in 0..255 (the exhaustive test checks it).
inline __m128i MulDiv255(__m128i X, __m128i A) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(X, A), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Blends two pixels held as 16-bit lanes; the alpha lanes are replaced by the caller.
inline __m128i BlendHalf(__m128i S, __m128i D) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(S, 0xFF), 0xFF);
  __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(MulDiv255(S, a), MulDiv255(D, na));
}

void BlendLineSse2(const TlxColor* Src, TlxColor* Dst, int Count) {
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    const __m128i sa = _mm_and_si128(s, alphaMask);
    const __m128i opaque = _mm_cmpeq_epi32(sa, alphaMask);
    const int opaqueBits = _mm_movemask_epi8(opaque);
    if (opaqueBits == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), s);
      continue;
    }
    if (opaqueBits == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    const __m128i lo = BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i r = _mm_or_si128(_mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi)),
                             _mm_and_si128(d, alphaMask));
    r = _mm_or_si128(_mm_andnot_si128(opaque, r), _mm_and_si128(opaque, s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), r);
  }
  GPixelOpsScalar.BlendLine(Src + i, Dst + i, Count - i);
}

void TransparentCopyLineSse2(const TlxColor* Src, TlxColor* Dst, int Count) {
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i key = _mm_set1_epi32(0x007F007F);
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(s, colourMask), key);
    // Branch-free: on mixed runs a test per group mispredicts more than it saves.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i),
                     _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, s)));
  }
  GPixelOpsScalar.TransparentCopyLine(Src + i, Dst + i, Count - i);
}

void ClearKeyAlphaLineSse2(TlxColor* Run, int Count, TlxColor Key) {
  const TlxColor keyColour = Key & 0x00FFFFFFu;
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i key = _mm_set1_epi32(static_cast<int>(keyColour));
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(Run + i);
    const __m128i v = _mm_loadu_si128(p);
    const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(v, colourMask), key);
    _mm_storeu_si128(p, _mm_andnot_si128(_mm_and_si128(isKey, alphaMask), v));
  }
  GPixelOpsScalar.ClearKeyAlphaLine(Run + i, Count - i, Key);
}

void FillLineSse2(TlxColor* Run, int Count, TlxColor Value) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(Value));
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Run + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Run + i + 4), v);
  }
  for (; i + 4 <= Count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(Run + i), v);
  for (; i < Count; ++i) Run[i] = Value;
}

// A mask frame's row, four pixels a step: the destination's alpha (0 for the key colour) and
// the blend of the destination over the source into the work row.
void MaskRowSse2(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                 std::uint8_t ConstAlpha, int Count) {
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i key = _mm_set1_epi32(0x007F007F);
  const __m128i full = _mm_set1_epi32(255);
  const __m128i zero = _mm_setzero_si128();
  const __m128i constant = _mm_set1_epi32(ConstAlpha);
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dest + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    __m128i a = constant;
    if (Alpha) {
      int four;
      std::memcpy(&four, Alpha + i, 4);
      a = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
    }
    const __m128i c = _mm_and_si128(d, colourMask);
    a = _mm_andnot_si128(_mm_cmpeq_epi32(c, key), a);
    const __m128i n = _mm_or_si128(c, _mm_slli_epi32(a, 24));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), n);
    // Alpha 0 gives the source exactly (x * 255 / 255 = x); alpha 255 takes n whole.
    const __m128i lo = BlendHalf(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = BlendHalf(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(s, zero));
    __m128i r = _mm_or_si128(_mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi)),
                             _mm_and_si128(s, alphaMask));
    const __m128i opaque = _mm_cmpeq_epi32(a, full);
    r = _mm_or_si128(_mm_andnot_si128(opaque, r), _mm_and_si128(opaque, n));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Work + i), r);
  }
  GPixelOpsScalar.MaskRow(Src + i, Dest + i, Work + i, Alpha ? Alpha + i : nullptr, ConstAlpha,
                          Count - i);
}

}  // namespace

extern constinit const TlxPixelOps GPixelOpsSse2 = {
    "sse2",       BlendLineSse2, TransparentCopyLineSse2, ClearKeyAlphaLineSse2,
    FillLineSse2, MaskRowSse2};

#else

extern constinit const TlxPixelOps GPixelOpsSse2 = {"sse2",  nullptr, nullptr,
                                                    nullptr, nullptr, nullptr};

#endif

}  // namespace lx::detail
