// Font resolution (fontconfig), faces and glyphs (FreeType), metrics and the caches.
#include "platform/graphics/text.h"

#include "platform/core/utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace lx {

namespace {

// Limits of the caches: when kMaxMatches is reached MatchFace drops every cached answer,
// GetTextFont evicts the least recently used font at kMaxFonts, and Glyph empties a font's whole
// cache at kMaxGlyphs.
constexpr std::size_t kMaxMatches = 256;
constexpr std::size_t kMaxFonts = 24;
constexpr std::size_t kMaxGlyphs = 1024;  // per font
constexpr int kMaxPixelSize = 1024;
constexpr int kDefaultPixelSize = 12;  // lfHeight 0
const char* const kDefaultFamily = "sans-serif";
// Used when fontconfig itself does not work.
const char* const kLastResort[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};

// The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// Process-wide state. Kept for the whole run (never destroyed) so that text drawn by static
// objects' destructors still finds it.
struct TTextSystem {
  // Library stays null when FreeType fails to start; OpenFace then returns null, so every font
  // falls back to the default metrics and half-em advances.
  FT_Library Library = nullptr;
  bool Fontconfig = false;
  // Keyed by lower-case name, weight and slant; failed lookups are stored too, with an empty File.
  std::unordered_map<std::string, TFaceMatch> Matches;
  struct TFontEntry {
    std::string Key;
    std::shared_ptr<TTextFont> Font;
    std::uint64_t LastUse = 0;
  };
  std::vector<TFontEntry> Fonts;
  // Incremented by each GetTextFont call; a font's LastUse records the Tick of its latest use.
  std::uint64_t Tick = 0;
};

TTextSystem& System() {
  // Built on the first call and deliberately leaked.
  static TTextSystem* S = [] {
    auto* T = new TTextSystem;
    if (FT_Init_FreeType(&T->Library) != 0) T->Library = nullptr;
    T->Fontconfig = FcInit() == FcTrue;
    // fontconfig keeps parts of its configuration where leak checkers do not see them; the
    // run ends by releasing it (resolutions already made stay in the cache).
    if (T->Fontconfig)
      std::atexit([] {
        // Clearing the flag first makes any later MatchFace that misses the cache skip fontconfig
        // once FcFini has run and go straight to the last-resort files.
        System().Fontconfig = false;
        FcFini();
      });
    return T;
  }();
  return *S;
}

// Out-of-range weights are clamped to the OpenType range 1..1000 before conversion.
int FcWeightOf(int Weight) { return FcWeightFromOpenType(std::clamp(Weight, 1, 1000)); }

// Asks fontconfig for its best scalable face for the family, weight and slant after the configured
// and default substitutions; returns an empty match when no pattern can be made, nothing matches,
// or the match has no file.
TFaceMatch QueryFontconfig(const std::string& Family, int Weight, bool Italic) {
  TFaceMatch M;
  FcPattern* P = FcPatternCreate();
  if (!P) return M;
  FcPatternAddString(P, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
  FcPatternAddInteger(P, FC_WEIGHT, FcWeightOf(Weight));
  FcPatternAddInteger(P, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(P, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, P, FcMatchPattern);
  FcDefaultSubstitute(P);
  FcResult Result = FcResultNoMatch;
  FcPattern* F = FcFontMatch(nullptr, P, &Result);
  FcPatternDestroy(P);
  if (!F) return M;
  FcChar8* S = nullptr;
  if (FcPatternGetString(F, FC_FILE, 0, &S) == FcResultMatch) M.File = reinterpret_cast<char*>(S);
  if (FcPatternGetString(F, FC_FAMILY, 0, &S) == FcResultMatch)
    M.Family = reinterpret_cast<char*>(S);
  int V = 0;
  double D = 0;
  // Only the low 16 bits are kept; in FreeType's face index those select the face inside the file.
  if (FcPatternGetInteger(F, FC_INDEX, 0, &V) == FcResultMatch) M.Index = V & 0xFFFF;
  // The weight may be stored either as an integer or as a double.
  if (FcPatternGetInteger(F, FC_WEIGHT, 0, &V) == FcResultMatch)
    M.Weight = FcWeightToOpenType(V);
  else if (FcPatternGetDouble(F, FC_WEIGHT, 0, &D) == FcResultMatch)
    M.Weight = FcWeightToOpenType(static_cast<int>(D));
  if (FcPatternGetInteger(F, FC_SLANT, 0, &V) == FcResultMatch) M.Italic = V != FC_SLANT_ROMAN;
  // The face answers to the name when any of its family names is the one asked for.
  bool Named = false;
  std::string Want = Lower(Family);
  // Checks every family name of the match without regard to case, so a substitute such as a
  // generic sans face gets Fallback set.
  for (int i = 0; FcPatternGetString(F, FC_FAMILY, i, &S) == FcResultMatch; ++i)
    if (Lower(reinterpret_cast<char*>(S)) == Want) Named = true;
  M.Fallback = !Named;
  FcPatternDestroy(F);
  // A match without a file is treated as no match at all.
  if (M.File.empty()) M = TFaceMatch{};
  return M;
}

// Returns null when FreeType did not start, the path is empty or the file fails to open; the
// caller releases the face with FT_Done_Face.
FT_Face OpenFace(const std::string& File, int Index) {
  FT_Library Lib = System().Library;
  if (!Lib || File.empty()) return nullptr;
  FT_Face Face = nullptr;
  if (FT_New_Face(Lib, File.c_str(), Index, &Face) != 0) return nullptr;
  return Face;
}

// Font units to pixels, rounded to nearest. Example: 1638 units at 12 px with 2048 units per em
// gives 9.6, so 10.
int Scale(long Units, int PixelSize, int UnitsPerEm) {
  return static_cast<int>(std::lround(static_cast<double>(Units) * PixelSize / UnitsPerEm));
}

}  // namespace

TFaceMatch MatchFace(const std::string& FaceName, int Weight, bool Italic) {
  TTextSystem& S = System();
  // The name is lower-cased, so "Arial" and "arial" share a cache entry.
  std::string Key = Lower(FaceName) + '|' + std::to_string(Weight) + (Italic ? "|i" : "|r");
  auto It = S.Matches.find(Key);
  if (It != S.Matches.end()) return It->second;
  TFaceMatch M;
  if (S.Fontconfig) {
    M = QueryFontconfig(FaceName.empty() ? kDefaultFamily : FaceName, Weight, Italic);
    // When the named family gives no file, the default family is tried and marked as a fallback;
    // an empty name is never a fallback.
    if (M.File.empty() && !FaceName.empty()) {
      M = QueryFontconfig(kDefaultFamily, Weight, Italic);
      M.Fallback = true;
    }
    if (FaceName.empty()) M.Fallback = false;
  }
  // Without fontconfig, or when it found nothing, the fixed files are opened directly and the
  // first that opens wins.
  if (M.File.empty()) {
    for (const char* Path : kLastResort) {
      if (FT_Face F = OpenFace(Path, 0)) {
        M.File = Path;
        M.Family = F->family_name ? F->family_name : "";
        M.Fallback = !FaceName.empty();
        FT_Done_Face(F);
        break;
      }
    }
  }
  if (S.Matches.size() >= kMaxMatches) S.Matches.clear();
  S.Matches.emplace(std::move(Key), M);
  return M;
}

// ---- TTextFont -------------------------------------------------------------------------------

TTextFont::TTextFont(const LOGFONT& Font) {
  // Zero or negative lfWeight means normal weight.
  int Weight = Font.lfWeight > 0 ? static_cast<int>(Font.lfWeight) : FW_NORMAL;
  bool Italic = Font.lfItalic != 0;
  FMatch = MatchFace(Font.lfFaceName, Weight, Italic);
  FFace = OpenFace(FMatch.File, FMatch.Index);
  // If the matched file will not open, the default face stands in and is marked as a fallback.
  if (!FFace && !Font.lfFaceName.empty()) {
    FMatch = MatchFace("", Weight, Italic);
    FMatch.Fallback = true;
    FFace = OpenFace(FMatch.File, FMatch.Index);
  }
  if (!FFace) FMatch = TFaceMatch{};

  // Ascent and descent of the face in font units: the platform's (OS/2 "win") values where
  // the face has them.
  int Upem = 1000;
  // Placeholder metrics for a 1000-unit em, used as they stand when no face could be opened.
  long Asc = 900, Desc = 250, LineHeight = 1150, AvgWidth = 0, MaxWidth = 1000;
  long StrikePos = 300, StrikeSize = 0, UnderPos = -100, UnderSize = 50;
  if (FFace) {
    Upem = FFace->units_per_EM > 0 ? FFace->units_per_EM : 1000;
    Asc = FFace->ascender;
    Desc = -FFace->descender;
    LineHeight = FFace->height;
    MaxWidth = FFace->max_advance_width;
    UnderPos = FFace->underline_position;
    UnderSize = FFace->underline_thickness;
    StrikePos = Upem * 3 / 10;
    // The face's own style (fontconfig reports the styles it would make up as present).
    FMatch.Weight = (FFace->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    FMatch.Italic = (FFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // FreeType marks a missing OS/2 table with version 0xFFFF; then the face's own ascender and
    // descender are kept.
    if (auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
        Os2 && Os2->version != 0xFFFF) {
      if (Os2->usWinAscent + Os2->usWinDescent > 0) {
        Asc = Os2->usWinAscent;
        Desc = Os2->usWinDescent;
      }
      AvgWidth = Os2->xAvgCharWidth;
      if (Os2->usWeightClass > 0) FMatch.Weight = Os2->usWeightClass;
      if (Os2->yStrikeoutSize > 0) {
        StrikePos = Os2->yStrikeoutPosition;
        StrikeSize = Os2->yStrikeoutSize;
      }
    }
  }
  // Keeps the division below away from zero.
  if (Asc + Desc <= 0) Asc = Upem, Desc = 0;

  // Negative heights are the em height, positive ones the cell height.
  double Size = kDefaultPixelSize;
  // Example: lfHeight 16 with 2048 units per em and ascent plus descent of 2400 gives 16 * 2048 /
  // 2400 = 13.65, so a 14 px em; lfHeight -16 gives 16 px.
  if (Font.lfHeight < 0)
    Size = -static_cast<double>(Font.lfHeight);
  else if (Font.lfHeight > 0)
    Size = std::round(static_cast<double>(Font.lfHeight) * Upem / static_cast<double>(Asc + Desc));
  FPixelSize = static_cast<int>(std::clamp(Size, 1.0, static_cast<double>(kMaxPixelSize)));

  // Setting a pixel size can fail for bitmap-only faces; the first fixed strike is then used, and
  // without one the face is dropped.
  if (FFace && FT_Set_Pixel_Sizes(FFace, 0, static_cast<FT_UInt>(FPixelSize)) != 0) {
    if (FFace->num_fixed_sizes <= 0 || FT_Select_Size(FFace, 0) != 0) {
      FT_Done_Face(FFace);
      FFace = nullptr;
      FMatch = TFaceMatch{};
    }
  }
  if (FFace) {
    FHasKerning = FT_HAS_KERNING(FFace);
    // Styles the face lacks are made up: bold by widening the outlines, italic by shearing.
    if (Weight >= FW_SEMIBOLD && FMatch.Weight < FW_SEMIBOLD)
      FEmbolden = 64L * std::max(1, (FPixelSize + 12) / 24);
    if (Italic && !FMatch.Italic) {
      FT_Matrix Shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
      // The transform applies to every later glyph load on this face.
      FT_Set_Transform(FFace, &Shear, nullptr);
    }
  }

  TEXTMETRIC& M = FMetrics;
  M.tmAscent = Scale(Asc, FPixelSize, Upem);
  M.tmDescent = Scale(Desc, FPixelSize, Upem);
  M.tmHeight = std::max(1, M.tmAscent + M.tmDescent);
  M.tmInternalLeading = std::max(0, M.tmHeight - FPixelSize);
  M.tmExternalLeading = std::max(0, Scale(LineHeight - Asc - Desc, FPixelSize, Upem));
  // With no OS/2 average width, the advance of 'x' is used; that loads the glyph through Glyph, so
  // the face must already be sized and FEmbolden set.
  M.tmAveCharWidth = AvgWidth > 0 ? Scale(AvgWidth, FPixelSize, Upem) : Advance(U'x');
  M.tmAveCharWidth = std::max<LONG>(1, M.tmAveCharWidth + (FEmbolden >> 6));
  M.tmMaxCharWidth = std::max(1, Scale(MaxWidth, FPixelSize, Upem)) + (FEmbolden >> 6);
  // The larger of the requested weight and the face's own.
  M.tmWeight = std::max(Weight, FMatch.Weight);
  M.tmItalic = Font.lfItalic ? 1 : 0;
  M.tmUnderlined = Font.lfUnderline ? 1 : 0;
  M.tmStruckOut = Font.lfStrikeOut ? 1 : 0;
  // Following the GDI convention, the TMPF_FIXED_PITCH bit is set for proportional faces and when
  // there is no face.
  M.tmPitchAndFamily = FFace && FT_IS_FIXED_WIDTH(FFace) ? 0 : TMPF_FIXED_PITCH;
  M.tmCharSet = Font.lfCharSet;

  // Bars stay inside the cell: the underline in the descent, the strike-out in the ascent.
  FLineThickness = std::max(1, Scale(std::max(UnderSize, StrikeSize), FPixelSize, Upem));
  FLineThickness = std::min(FLineThickness, std::max(1, M.tmDescent / 2));
  // Centres the underline on the face's position, then clamps it so the whole bar lies between one
  // row below the baseline and the bottom of the descent.
  FUnderlineOffset = Scale(-UnderPos, FPixelSize, Upem) - FLineThickness / 2;
  FUnderlineOffset = std::clamp(FUnderlineOffset, 1, std::max(1, M.tmDescent - FLineThickness));
  // Negative, placing the strike-out bar at least one thickness above the baseline and no higher
  // than the ascent.
  FStrikeOffset = -std::clamp(Scale(StrikePos, FPixelSize, Upem), FLineThickness,
                              std::max<int>(FLineThickness, M.tmAscent));
}

TTextFont::~TTextFont() {
  if (FFace) FT_Done_Face(FFace);
}

const TGlyph& TTextFont::Glyph(char32_t C) {
  auto It = FGlyphs.find(C);
  if (It != FGlyphs.end()) return It->second;
  // Reaching the limit drops the whole cache, which invalidates earlier references; callers copy
  // what they need before the next call.
  if (FGlyphs.size() >= kMaxGlyphs) FGlyphs.clear();
  // The entry is inserted before Render, so a glyph that fails to render stays cached with
  // whatever Render filled in.
  TGlyph& G = FGlyphs[C];
  Render(C, G);
  return G;
}

void TTextFont::Render(char32_t C, TGlyph& G) {
  // C0 and C1 control codes get an empty glyph with zero advance.
  if (C < 0x20 || (C >= 0x7F && C < 0xA0)) return;  // control characters: nothing
  if (!FFace) {
    // Without a face, every printable code point is a blank half-em advance.
    G.Advance = std::max(1, FPixelSize / 2);
    return;
  }
  FT_UInt Index = FT_Get_Char_Index(FFace, C);
  constexpr FT_Int32 Flags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
  // FT_Load_Glyph returns nonzero on failure; a failed load is retried with glyph 0, and if that
  // also fails, or the index was already 0, the glyph becomes a blank half-em advance.
  if (FT_Load_Glyph(FFace, Index, Flags) != 0 && (Index == 0 || FT_Load_Glyph(FFace, 0, Flags))) {
    G.Advance = std::max(1, FPixelSize / 2);
    return;
  }
  FT_GlyphSlot Slot = FFace->glyph;
  // Only outlines are emboldened, and before both the advance and the rendering, so both include
  // the extra width.
  if (FEmbolden && Slot->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_EmboldenXY(&Slot->outline, FEmbolden, 0);
  // The 26.6 advance is rounded to whole pixels. Example: 460 gives (460 + 32) >> 6 = 7.
  G.Advance = static_cast<int>((Slot->advance.x + 32) >> 6) + static_cast<int>(FEmbolden >> 6);
  // A failed render keeps the advance but leaves no bitmap.
  if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& B = Slot->bitmap;
  if (B.width == 0 || B.rows == 0 || !B.buffer) return;
  // Pixel modes other than gray and mono give no bitmap.
  if (B.pixel_mode != FT_PIXEL_MODE_GRAY && B.pixel_mode != FT_PIXEL_MODE_MONO) return;
  G.Left = Slot->bitmap_left;
  G.Top = Slot->bitmap_top;
  G.Width = static_cast<int>(B.width);
  G.Height = static_cast<int>(B.rows);
  G.Coverage.assign(static_cast<std::size_t>(G.Width) * G.Height, 0);
  // Gray levels are scaled to 0..255. Example: num_grays 5 maps levels 0..4 by multiplying by 255
  // / 4; 256 levels are copied unchanged.
  int Grays = B.num_grays > 1 ? B.num_grays - 1 : 255;
  for (int y = 0; y < G.Height; ++y) {
    const unsigned char* Src = B.buffer + static_cast<std::ptrdiff_t>(y) * B.pitch;
    BYTE* Dst = G.Coverage.data() + static_cast<std::size_t>(y) * G.Width;
    for (int x = 0; x < G.Width; ++x) {
      // Mono rows pack one bit per pixel, most significant bit first.
      if (B.pixel_mode == FT_PIXEL_MODE_MONO)
        Dst[x] = (Src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        Dst[x] = static_cast<BYTE>(Grays == 255 ? Src[x] : Src[x] * 255 / Grays);
    }
  }
}

int TTextFont::Kerning(char32_t Left, char32_t Right) {
  if (!FHasKerning) return 0;
  FT_Vector V{0, 0};
  // Kerning is a 26.6 vector rounded to whole pixels; any error gives 0.
  if (FT_Get_Kerning(FFace, FT_Get_Char_Index(FFace, Left), FT_Get_Char_Index(FFace, Right),
                     FT_KERNING_DEFAULT, &V) != 0)
    return 0;
  return static_cast<int>((V.x + 32) >> 6);
}

// ---- Cache -----------------------------------------------------------------------------------

std::shared_ptr<TTextFont> GetTextFont(const LOGFONT& Font) {
  TTextSystem& S = System();
  // The key holds every LOGFONT field this code reads, so fonts that differ only in other fields
  // share an entry.
  std::string Key = Lower(Font.lfFaceName) + '|' + std::to_string(Font.lfHeight) + '|' +
                    std::to_string(Font.lfWeight) + '|' + std::to_string(Font.lfItalic) +
                    std::to_string(Font.lfUnderline) + std::to_string(Font.lfStrikeOut) + '|' +
                    std::to_string(Font.lfCharSet);
  ++S.Tick;
  for (auto& E : S.Fonts) {
    if (E.Key == Key) {
      E.LastUse = S.Tick;
      return E.Font;
    }
  }
  // The least recently used font is evicted; the shared_ptr keeps it alive for callers that still
  // hold it.
  if (S.Fonts.size() >= kMaxFonts) {
    auto Oldest =
        std::min_element(S.Fonts.begin(), S.Fonts.end(),
                         [](const auto& A, const auto& B) { return A.LastUse < B.LastUse; });
    S.Fonts.erase(Oldest);
  }
  auto F = std::make_shared<TTextFont>(Font);
  S.Fonts.push_back({std::move(Key), F, S.Tick});
  return F;
}

std::u32string DecodeUtf8(const std::string& Text) {
  std::u32string Out;
  Out.reserve(Text.size());
  char32_t C;
  // Each failed decode step adds one U+FFFD.
  for (std::size_t I = 0; I < Text.size();) Out.push_back(DecodeUtf8(Text, I, C) ? C : 0xFFFD);
  return Out;
}

}  // namespace lx
