// The pixel-line operators: the few loops that every draw, fill and transition frame reduces
// to. Each has a scalar reference and, where the processor has them, SSE2 and AVX2 variants
// that give bit-identical results; the best one is bound once at start-up.
#pragma once

#include <cstdint>

namespace lx {

// One pixel of a surface, the unit every line operator works in.
using TlxColor = std::uint32_t;  // 0xAARRGGBB; in memory blue, green, red, alpha

// Source-over blend by the source alpha a: a = 0 keeps the destination, a = 255 copies the
// source (alpha included), otherwise each colour byte becomes s*a/255 + d*(255-a)/255, each
// product rounded as (x*a + 127) / 255, and the destination keeps its alpha.
using TBlendLineProc = void (*)(const TlxColor* Src, TlxColor* Dst, int Count);
// Copies every source pixel except those whose colour bytes equal the key colour 0x7F007F.
using TTransparentCopyLineProc = void (*)(const TlxColor* Src, TlxColor* Dst, int Count);
// Sets the alpha byte to 0 in every pixel whose three colour bytes equal those of Key.
using TClearKeyAlphaLineProc = void (*)(TlxColor* Run, int Count, TlxColor Key);
// Sets Count pixels to Value.
using TFillLineProc = void (*)(TlxColor* Run, int Count, TlxColor Value);
// One row of a transition's mask frame in one pass: Dest's colour gets alpha Alpha[i] (or
// ConstAlpha everywhere when Alpha is null; 0 for the key colour) and the result, blended over
// the source row Src as BlendLine does, is written to Work.
using TMaskRowProc = void (*)(const TlxColor* Src, TlxColor* Dest, TlxColor* Work,
                              const std::uint8_t* Alpha, std::uint8_t ConstAlpha, int Count);

// One variant of the operators: its name and one procedure per operator.
struct TlxPixelOps {
  const char* Name;  // "scalar", "sse2", "avx2", "avx512"
  TBlendLineProc BlendLine;
  TTransparentCopyLineProc TransparentCopyLine;
  TClearKeyAlphaLineProc ClearKeyAlphaLine;
  TFillLineProc FillLine;
  TMaskRowProc MaskRow;
};

// The variants this processor can run, the scalar reference first.
int PixelOpsVariantCount();
// Variant Index (0 .. PixelOpsVariantCount() - 1), for tests and benchmarks that compare them.
const TlxPixelOps& PixelOpsVariant(int Index);
// The variant bound at start-up (the fastest one available).
const TlxPixelOps& ActivePixelOps();
// Binds the operators now (part of the library's start-up; the first draw would otherwise).
void SelectPixelOperators();

// The bound operators.
void BlendLine(const TlxColor* Src, TlxColor* Dst, int Count);
// Copies Src to Dst except pixels of the key colour, with the bound variant.
void TransparentCopyLine(const TlxColor* Src, TlxColor* Dst, int Count);
// Clears the alpha of pixels whose colour equals Key's, with the bound variant.
void ClearKeyAlphaLine(TlxColor* Run, int Count, TlxColor Key);
// Sets Count pixels to Value, with the bound variant.
void FillLine(TlxColor* Run, int Count, TlxColor Value);
// A block move; runs may overlap.
void CopyLine(const TlxColor* Src, TlxColor* Dst, int Count);
// Top over bottom by the top's alpha (the rounding of BlendLine; the bottom's alpha stays).
TlxColor MergePixel(TlxColor Top, TlxColor Bottom);

}  // namespace lx
