// TlxPngImage: the library's PNG picture, a TGraphic that holds one image with its header's
// colour type, an optional alpha plane and single-colour transparency, read and written as a
// complete PNG file through libpng.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"

namespace lx {

// Colour types of the PNG header.
constexpr BYTE COLOR_GRAYSCALE = 0;
constexpr BYTE COLOR_RGB = 2;
constexpr BYTE COLOR_PALETTE = 3;
constexpr BYTE COLOR_GRAYSCALEALPHA = 4;
constexpr BYTE COLOR_RGBALPHA = 6;

// The image header as held. Samples are kept at 8 bits at most, so an image read from a
// 16-bit file reports (and is written with) BitDepth 8.
struct TlxPngHeader {
  int Width = 0;
  int Height = 0;
  BYTE BitDepth = 0;
  BYTE ColorType = 0;
  BYTE CompressionMethod = 0;
  BYTE FilterMethod = 0;
  BYTE InterlaceMethod = 0;  // 0 none, 1 Adam7; kept when the image is written
};

// Whether a PNG's pixels can be see-through: not at all, by one colour or entry, or partly.
enum TlxPngTransparencyMode { ptmNone, ptmBit, ptmPartial };

// A PNG picture in its own colour type and depth, with palette, tRNS and alpha plane kept.
class TlxPngImage : public TGraphic {
 public:
  LX_CLASS(TlxPngImage)
  TlxPngImage();
  ~TlxPngImage() override;

  // From a TlxPngImage: a full copy. From a TBitmap: a true-colour image of its size and
  // pixels. Null: empty.
  void Assign(TPersistent* Source) override;

  int Width() const override { return FState.Header.Width; }
  int Height() const override { return FState.Header.Height; }
  bool Empty() const override { return FState.Header.Width == 0 || FState.Header.Height == 0; }
  // Resizes keeping the pixels of the common area; new pixels are black and, with an alpha
  // plane, transparent. An empty image becomes true colour at 8 bits. A zero side empties.
  void SetSize(int AWidth, int AHeight) override;

  // A new image of the given type and depth with every sample 0; a palette image starts with
  // one black entry. Raises EInvalidGraphic for a combination PNG does not allow or a size
  // outside the limits.
  void CreateBlank(BYTE ColorType, BYTE BitDepth, int AWidth, int AHeight);

  // The image header: size, bit depth, colour type and methods.
  const TlxPngHeader& Header() const { return FState.Header; }

  // Whether pixels can be see-through: not at all, by one colour or palette entry, or partly.
  TlxPngTransparencyMode TransparencyMode() const;
  // The single transparent colour (0x00BBGGRR) in ptmBit mode, else clNone.
  TColor TransparentColor() const;
  // Grey and true colour: makes Value (grey: its grey level) the tRNS colour. Palette: every
  // entry of exactly this colour becomes fully transparent. Raises EInvalidGraphic for an
  // image with an alpha plane, which cannot carry a tRNS entry.
  void SetTransparentColor(TColor Value);
  // Drops tRNS and the alpha plane (colour types 4 and 6 become 0 and 2).
  void RemoveTransparency();

  // Colour of a pixel as 0x00BBGGRR (0 outside the image). Writing leaves the alpha plane
  // alone; grey images take the grey level of the colour (at their bit depth), palette
  // images the exact entry, a new entry while the depth has room, else the nearest entry.
  TColor Pixels(int X, int Y) const;
  // Sets a pixel's colour as Pixels describes; ignored outside the image.
  void SetPixels(int X, int Y, TColor Value);

  // Row Y of the alpha plane (Width bytes), or null when the image has none or Y is outside.
  BYTE* AlphaScanline(int Y);
  // Row Y of the alpha plane, read-only; null when there is none or Y is outside.
  const BYTE* AlphaScanline(int Y) const;
  // Gives the image an alpha plane: grey becomes grey with alpha, true colour and palette
  // become true colour with alpha; alpha is 255 except where tRNS made a pixel transparent.
  void CreateAlpha();

  // The palette of a palette image (0 entries for other types).
  int PaletteCount() const { return static_cast<int>(FState.PaletteCount); }
  // The colour of palette entry Index (0x00BBGGRR); 0 outside 0..255.
  TColor PaletteColor(int Index) const;
  // The alpha of palette entry Index (255 where tRNS gives none or outside 0..255).
  BYTE PaletteAlpha(int Index) const;
  // Sets entry Index (0 .. 2^BitDepth - 1) of a palette image, growing the palette as needed.
  void SetPaletteEntry(int Index, TColor Color, BYTE Alpha = 255);

  // Reads a complete PNG file from the stream's position, leaving it after IEND. Raises
  // EInvalidGraphic for data that is not a valid PNG or exceeds the limits; then the image is
  // unchanged.
  void LoadFromStream(TStream* Stream) override;
  // Writes a complete PNG file in the image's colour type; an empty image writes nothing.
  void SaveToStream(TStream* Stream) override;

  // Draws scaled into Rect, blending by per-pixel alpha (alpha plane or tRNS) over what the
  // canvas holds.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

  // The largest image accepted: width * height.
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;

 private:
  struct TState {
    TlxPngHeader Header;
    std::vector<BYTE> Samples;             // 1 (grey, index) or 3 (R, G, B) bytes per pixel
    std::vector<BYTE> Alpha;               // one byte per pixel for colour types 4 and 6
    std::array<BYTE, 256 * 3> Palette{};   // R, G, B per entry
    std::array<BYTE, 256> PaletteAlpha{};  // tRNS per palette entry, 255 where not given
    unsigned PaletteCount = 0;
    bool HasTransparentColor = false;                  // tRNS of a grey or true-colour image
    BYTE TransRed = 0, TransGreen = 0, TransBlue = 0;  // grey: all three the grey level
  };

  static void Decode(TStream* Stream, TState& State);
  static void Encode(const TState& State, TStream* Stream);

  int Channels() const;
  std::size_t PixelIndex(int X, int Y) const {
    return static_cast<std::size_t>(Y) * static_cast<std::size_t>(FState.Header.Width) +
           static_cast<std::size_t>(X);
  }
  // Alpha of one pixel from the alpha plane, palette tRNS or the tRNS colour.
  BYTE PixelAlpha(std::size_t Index) const;
  BYTE QuantizeGrey(int Grey) const;
  int FindOrAddPaletteEntry(BYTE R, BYTE G, BYTE B);
  void AssignFromBitmap(TBitmap* Source);

  TState FState;
};

// Registers TlxPngImage with TPicture's file formats ("png") and publishes its Data for form
// data (the whole PNG file; a byte count in front of the signature is accepted too). Part of
// the library's start-up; the picture class of the platform never names this one.
void RegisterPngImageFileFormat();

}  // namespace lx
