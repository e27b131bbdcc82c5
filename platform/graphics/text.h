// The font engine under the text functions of gdi.h: a font description resolved through
// fontconfig to an installed face, opened with FreeType at a pixel size, with its metrics and
// anti-aliased glyphs. Not for use outside platform/. Single-threaded (the UI thread).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/gdi.h"

struct FT_FaceRec_;  // FreeType's face record

namespace lx {

// The installed face chosen for a face name and style.
struct TFaceMatch {
  std::string Family;  // empty when no face could be found at all
  std::string File;
  int Index = 0;  // face index inside the file
  // Weight and slant: as fontconfig answers (which counts styles it would make up); in
  // TTextFont::Face those of the face file itself.
  int Weight = FW_NORMAL;
  bool Italic = false;
  bool Fallback = false;  // the face name is not installed; a default face stands in
};

// Resolves a face name (any case; empty: the default sans face) with a weight and slant.
// Answers are cached; failures of fontconfig give the default sans face or no face.
TFaceMatch MatchFace(const std::string& FaceName, int Weight, bool Italic);

// A rasterised glyph. The coverage bitmap's top-left pixel lies Left pixels right of the pen
// position and Top pixels above the baseline.
struct TGlyph {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Advance = 0;             // whole pixels
  std::vector<BYTE> Coverage;  // Width x Height bytes, rows top-down
};

// One font at one pixel size: its metrics and a bounded glyph cache.
class TTextFont {
 public:
  // Picks the face that best matches Font at its pixel height; a default face stands in for none.
  explicit TTextFont(const LOGFONT& Font);
  ~TTextFont();
  TTextFont(const TTextFont&) = delete;
  TTextFont& operator=(const TTextFont&) = delete;

  // The metrics of the font at its pixel size.
  const TEXTMETRIC& Metrics() const { return FMetrics; }
  // Which face file was chosen for the font, and whether it stands in for a missing one.
  const TFaceMatch& Face() const { return FMatch; }
  // The em height in pixels (the character height).
  int PixelSize() const { return FPixelSize; }
  // Underline and strike-out bars: first row relative to the baseline (positive: below it)
  // and thickness.
  int UnderlineOffset() const { return FUnderlineOffset; }
  // The strike-out bar's first row relative to the baseline (negative: above it).
  int StrikeOutOffset() const { return FStrikeOffset; }
  // The thickness in pixels of the underline and strike-out bars.
  int LineThickness() const { return FLineThickness; }

  // The glyph of a code point (control characters are empty and take no room). The reference
  // stays valid until the next call.
  const TGlyph& Glyph(char32_t C);
  // How far the pen moves after C, in whole pixels.
  int Advance(char32_t C) { return Glyph(C).Advance; }
  // Pair kerning in whole pixels (0 when the face has no kerning table).
  int Kerning(char32_t Left, char32_t Right);

 private:
  void Render(char32_t C, TGlyph& G);
  TFaceMatch FMatch;
  FT_FaceRec_* FFace = nullptr;
  int FPixelSize = 0;
  long FEmbolden = 0;  // 26.6 pixels of synthetic bold, 0 for none
  bool FHasKerning = false;
  TEXTMETRIC FMetrics;
  int FUnderlineOffset = 1;
  int FStrikeOffset = 0;
  int FLineThickness = 1;
  std::unordered_map<char32_t, TGlyph> FGlyphs;
};

// The font for a description, from a bounded cache of recently used fonts.
std::shared_ptr<TTextFont> GetTextFont(const LOGFONT& Font);

// UTF-8 to code points; invalid sequences become U+FFFD.
std::u32string DecodeUtf8(const std::string& Text);

}  // namespace lx
