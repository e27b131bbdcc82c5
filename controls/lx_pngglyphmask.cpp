/*
 * Hooks TlxPngImageList entries into the raster layer's entry lookup, so glyph masks use each
 * entry's own picture.
 */
#include "controls/lx_pngglyphmask.h"

#include "imagelists/lx_pngimagelist.h"
#include "raster/lx_glowtext.h"

namespace lx {

namespace {

TlxPngImage* PngListEntry(TCustomImageList* List, int Index) {
  auto* Png = dynamic_cast<TlxPngImageList*>(List);
  // Any other list type, or an index out of range, answers null.
  if (Png == nullptr || Index < 0 || Index >= Png->PngImages()->Count()) return nullptr;
  return Png->PngImages()->Items(Index)->PngImage();
}

}  // namespace

void RegisterPngListGlyphMasks() { SetPngEntryLookup(PngListEntry); }

}  // namespace lx
