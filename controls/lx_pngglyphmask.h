// Glows around the glyphs of a TlxPngImageList follow each picture's own alpha at its own size:
// this lets the glyph-mask routine of the raster layer reach the pictures of PNG lists.
#pragma once

namespace lx {

// Makes DrawGlyphMask take the picture of a TlxPngImageList entry (see SetPngEntryLookup).
void RegisterPngListGlyphMasks();

}  // namespace lx
