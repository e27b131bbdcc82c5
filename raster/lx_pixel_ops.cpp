// Scalar reference of the pixel-line operators and the start-up choice among the variants.
#include "raster/lx_pixel_ops.h"

#include "platform/graphics/pixel_math.h"

#include <cstring>

namespace lx {

namespace detail {
// Defined in the variant files; a table whose BlendLine is null was not compiled in.
extern const TlxPixelOps GPixelOpsSse2;
extern const TlxPixelOps GPixelOpsAvx2;
// The reference, which the variants also use for the pixels left after their last full vector.
extern const TlxPixelOps GPixelOpsScalar;
// lx_mask_row_avx512.cpp: the mask row on AVX-512 with byte permutes, and whether it was
// compiled in.
void MaskRowAvx512(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                   std::uint8_t ConstAlpha, int Count);
extern const bool GMaskRowAvx512Built;
}  // namespace detail

namespace {

inline TlxColor BlendPixel(TlxColor S, TlxColor D) {
  const std::uint32_t a = S >> 24;
  if (a == 0) return D;
  if (a == 255) return S;
  TlxColor r = D & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t s = (S >> shift) & 0xFF;
    const std::uint32_t d = (D >> shift) & 0xFF;
    r |= (MulDiv255(s, a) + MulDiv255(d, 255 - a)) << shift;
  }
  return r;
}

void BlendLineScalar(const TlxColor* Src, TlxColor* Dst, int Count) {
  for (int i = 0; i < Count; ++i) Dst[i] = BlendPixel(Src[i], Dst[i]);
}

void TransparentCopyLineScalar(const TlxColor* Src, TlxColor* Dst, int Count) {
  for (int i = 0; i < Count; ++i)
    if ((Src[i] & 0x00FFFFFFu) != 0x007F007Fu) Dst[i] = Src[i];
}

void ClearKeyAlphaLineScalar(TlxColor* Run, int Count, TlxColor Key) {
  const TlxColor key = Key & 0x00FFFFFFu;
  for (int i = 0; i < Count; ++i)
    if ((Run[i] & 0x00FFFFFFu) == key) Run[i] &= 0x00FFFFFFu;
}

void FillLineScalar(TlxColor* Run, int Count, TlxColor Value) {
  for (int i = 0; i < Count; ++i) Run[i] = Value;
}

// The definition of a mask frame's row: the destination pixel gets the alpha (0 where its
// colour is the key) and is blended over the source pixel into the work row.
void MaskRowScalar(const TlxColor* Src, TlxColor* Dest, TlxColor* Work, const std::uint8_t* Alpha,
                   std::uint8_t ConstAlpha, int Count) {
  for (int i = 0; i < Count; ++i) {
    const TlxColor c = Dest[i] & 0x00FFFFFFu;
    const std::uint32_t a = c == 0x007F007Fu ? 0u : (Alpha ? Alpha[i] : ConstAlpha);
    Dest[i] = c | (a << 24);
    Work[i] = BlendPixel(Dest[i], Src[i]);
  }
}

}  // namespace

extern constinit const TlxPixelOps detail::GPixelOpsScalar = {
    "scalar",       BlendLineScalar, TransparentCopyLineScalar, ClearKeyAlphaLineScalar,
    FillLineScalar, MaskRowScalar};

namespace {
using detail::GPixelOpsScalar;

struct TVariants {
  const TlxPixelOps* List[4];
  int Count;
};

const TVariants& Variants() {
  static const TVariants variants = [] {
    TVariants v{{&GPixelOpsScalar, nullptr, nullptr, nullptr}, 1};
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (detail::GPixelOpsSse2.BlendLine && __builtin_cpu_supports("sse2"))
      v.List[v.Count++] = &detail::GPixelOpsSse2;
    if (detail::GPixelOpsAvx2.BlendLine && __builtin_cpu_supports("avx2")) {
      v.List[v.Count++] = &detail::GPixelOpsAvx2;
      // The AVX2 operators with the mask row on AVX-512: the line operators are bound by
      // memory already, the mask row by its arithmetic.
      static TlxPixelOps Avx512 = detail::GPixelOpsAvx2;
      Avx512.Name = "avx512";
      Avx512.MaskRow = detail::MaskRowAvx512;
      if (detail::GMaskRowAvx512Built && __builtin_cpu_supports("avx512f") &&
          __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        v.List[v.Count++] = &Avx512;
    }
#endif
    return v;
  }();
  return variants;
}

}  // namespace

int PixelOpsVariantCount() { return Variants().Count; }

const TlxPixelOps& PixelOpsVariant(int Index) {
  const TVariants& v = Variants();
  if (Index < 0 || Index >= v.Count) return *v.List[0];
  return *v.List[Index];
}

const TlxPixelOps& ActivePixelOps() {
  static const TlxPixelOps& active = *Variants().List[Variants().Count - 1];
  return active;
}

void SelectPixelOperators() { ActivePixelOps(); }

void BlendLine(const TlxColor* Src, TlxColor* Dst, int Count) {
  ActivePixelOps().BlendLine(Src, Dst, Count);
}

void TransparentCopyLine(const TlxColor* Src, TlxColor* Dst, int Count) {
  ActivePixelOps().TransparentCopyLine(Src, Dst, Count);
}

void ClearKeyAlphaLine(TlxColor* Run, int Count, TlxColor Key) {
  ActivePixelOps().ClearKeyAlphaLine(Run, Count, Key);
}

void FillLine(TlxColor* Run, int Count, TlxColor Value) {
  ActivePixelOps().FillLine(Run, Count, Value);
}

void CopyLine(const TlxColor* Src, TlxColor* Dst, int Count) {
  if (Count > 0) std::memmove(Dst, Src, static_cast<std::size_t>(Count) * sizeof(TlxColor));
}

TlxColor MergePixel(TlxColor Top, TlxColor Bottom) { return BlendPixel(Top, Bottom); }

}  // namespace lx
