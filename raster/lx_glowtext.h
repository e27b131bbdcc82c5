// Text with a soft glow, a drop shadow or a fading mirror reflection; the placement of a glyph
// and a caption inside a button rectangle; and PNG pictures and image-list entries turned into
// surfaces, with the solid masks from which glows around glyphs are made. The owner-drawn
// controls paint with these.
//
// Every halo is made the same way: the shape is drawn in pure red on a transparent black
// surface, blurred, and the blurred red intensity becomes the alpha of a solid halo colour,
// which is then blended onto the canvas before the sharp text is drawn on top.
//
// Colours: a halo, shadow, glow or reflection colour may be a system colour (clBtnFace, ...).
// The routines of this header are the boundary: each resolves its colour arguments to RGB once
// on entry (through StyleSystemColor and ColorToRGB); the halo colouring inside then uses that
// RGB value as it stands. Plain RGB colours pass unchanged.
//
// Pictures: every routine frees the temporary surfaces it makes before it returns; it neither
// keeps nor frees the canvas, the pictures or the lists handed to it.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_pngimage.h"

namespace lx {

class TEnumInfo;
class TCustomImageList;

// Where the glyph stands relative to the caption. Streamed by these names.
enum TlxButtonLayout { lxblGlyphLeft, lxblGlyphRight, lxblGlyphTop, lxblGlyphBottom };

// The value names of TlxButtonLayout for form data (registered on the first call).
const TEnumInfo& ButtonLayoutType();
// Registers the stream names of TlxButtonLayout.
void RegisterGlowTextTypes();

// The blurred halo of Text (drawn with Flags, the platform's DT_ flags, into R of Canvas in the
// canvas font) shifted by (Offset, Offset) in HaloColor, then the sharp text at R in the font
// colour. Radius is the blur radius and the halo's margin on every side (below 0 counts as 0;
// 0 gives a sharp copy of the text). Leaves the canvas brush clear.
void DrawShadowText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags,
                    int Offset, TColor HaloColor, int Radius);
// As DrawShadowText with the text made one pixel bolder in the four directions before the blur
// (a stronger halo); callers pass Offset 0.
void DrawGlowText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags, int Offset,
                  TColor HaloColor, int Radius);
// The text at R and below it its mirror image in ReflectionColor, fading out downwards, Offset
// pixels further down. With text height th the mirror of text row y lands on canvas row
// R.Top + 2 th + Offset - 1 - y with alpha trunc(coverage * max(0, 0.7 - (th - y) / th)).
void DrawReflectionText(TCanvas* Canvas, const TRect& R, const std::string& Text, UINT Flags,
                        int Offset, TColor ReflectionColor);

// Places a GlyphWidth x GlyphHeight glyph and a TextWidth x TextHeight caption in R with
// Spacing between them (ignored when GlyphWidth is 0). Margin -1 centres the pair; any other
// value is the distance of the glyph from R's edge on its side (negative moves outwards).
void LayoutGlyphAndText(TlxButtonLayout Layout, const TRect& R, int GlyphWidth, int GlyphHeight,
                        int TextWidth, int TextHeight, int Spacing, int Margin, int& TextX,
                        int& TextY, int& GlyphX, int& GlyphY);

// The glyph GlyphIndex of GlyphList (none when the list is null or the index outside it) and
// Caption laid out in R; Pressed moves both by (1, 1); Enabled picks the list's enabled or
// disabled look; Underline draws three lines in UnderlineColor under the glyph (or the
// caption), or fills the inside of R without either.
void DrawButtonContent(TCanvas* Canvas, const TRect& R, int Margin, int Spacing,
                       TlxButtonLayout Layout, const std::string& Caption, int GlyphIndex,
                       TCustomImageList* GlyphList, bool Pressed, bool Enabled, bool Underline,
                       TColor UnderlineColor);
// As DrawButtonContent with a GlowSize halo in GlowColor behind the glyph and the caption.
void DrawGlowButtonContent(TCanvas* Canvas, const TRect& R, int Margin, int Spacing,
                           TlxButtonLayout Layout, const std::string& Caption, int GlyphIndex,
                           TCustomImageList* GlyphList, bool Pressed, bool Enabled, bool Underline,
                           TColor UnderlineColor, TColor GlowColor, int GlowSize);

// Bitmap becomes the picture with its alpha: the alpha plane, or the transparency of a tRNS
// colour or a palette's alpha table, else 255; then CheckingAlphaBlend. An empty or null
// picture leaves Bitmap as it is.
void LoadBitmapFromPng(TlxBitmap* Bitmap, TlxPngImage* Png);
// Bitmap becomes entry Index of List at the list's size, drawn enabled onto a cleared surface;
// then CheckingAlphaBlend.
void LoadBitmapFromImageList(TlxBitmap* Bitmap, TCustomImageList* List, int Index);
// A solid red (0xFFFF0000) silhouette of entry Index of List drawn into Bitmap, Border pixels
// from its edges. PNG lists (see SetPngEntryLookup) give their picture's non-transparent
// pixels; other lists their entry's pixels that differ from its top-left pixel, drawn three
// times (at Border, and one pixel up-left and down-right of it).
void DrawGlyphMask(TlxBitmap* Bitmap, TCustomImageList* List, int Index, int Border);
// Every non-transparent pixel (x, y) of Png becomes 0xFFFF0000 at (Border + x, Border + y) of
// Bitmap, where that lies inside Bitmap; then CheckingAlphaBlend.
void DrawPngMask(TlxBitmap* Bitmap, TlxPngImage* Png, int Border);

// Lists that hold PNG pictures (a layer above this one) hand out the picture of an entry so
// that glyph masks follow the picture's own alpha at its own size. The lookup answers the
// picture of entry Index (owned by the list) or null when List is not such a list or Index
// is outside it. One lookup is held; null removes it.
using TPngEntryLookup = TlxPngImage* (*)(TCustomImageList* List, int Index);
void SetPngEntryLookup(TPngEntryLookup Lookup);

}  // namespace lx
