// Inside the GDI stand-in: pixel access, device contexts, the hooks the window system builds
// its device contexts on, and the BMP codec. Not for use outside platform/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/gdi.h"

namespace lx {

// ---- Pixel access ----------------------------------------------------------------------------

// Pixels as the drawing code sees them: 0xAARRGGBB (bytes blue, green, red, alpha).
using TPixel = std::uint32_t;

inline TPixel ColorRefToPixel(COLORREF C) {
  return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}
inline COLORREF PixelToColorRef(TPixel P) {
  return ((P >> 16) & 0xFFu) | (P & 0xFF00u) | ((P & 0xFFu) << 16);
}

// Finds the palette entry nearest to a colour; remembers its answers.
class TPaletteMatcher {
 public:
  void Reset(const RGBQUAD* Colors, int Count);
  BYTE Nearest(TPixel P);

 private:
  const RGBQUAD* FColors = nullptr;
  int FCount = 0;
  std::unordered_map<TPixel, BYTE> FCache;
};

// A block of pixels of 1, 4, 8, 16, 24 or 32 bits in memory, rows in any order. Coordinates
// are in pixels from the top-left corner; callers keep them inside Width x Height.
struct TPixelView {
  BYTE* Top = nullptr;       // first byte of the top row; null: no pixels
  std::ptrdiff_t Pitch = 0;  // bytes from a row to the one below it (negative: bottom-up)
  int Width = 0;
  int Height = 0;
  int BitCount = 32;
  const RGBQUAD* Colors = nullptr;  // palette of 1-, 4- and 8-bit pixels
  int ColorCount = 0;
  TPaletteMatcher* Matcher = nullptr;
  DWORD Masks[3] = {0, 0, 0};  // 16- and 32-bit channel masks (red, green, blue); 0: default

  bool Valid() const { return Top != nullptr && Width > 0 && Height > 0; }
  TRect Bounds() const { return {0, 0, Width, Height}; }
  BYTE* Row(int Y) const { return Top + static_cast<std::ptrdiff_t>(Y) * Pitch; }
  TPixel* Row32(int Y) const { return reinterpret_cast<TPixel*>(Row(Y)); }
  bool SameMemory(const TPixelView& Other) const;

  TPixel Get(int X, int Y) const;
  void Set(int X, int Y, TPixel P);
  // Count pixels from (X, Y) to the right, as 32-bit values.
  void ReadRow(int X, int Y, int Count, TPixel* Out) const;
  void WriteRow(int X, int Y, int Count, const TPixel* In);
  void FillRow(int X, int Y, int Count, TPixel P);

  // The stored form of a pixel (palette index, packed 16 bits, ...) and back.
  DWORD Pack(TPixel P) const;
  TPixel Unpack(DWORD V) const;
};

// ---- Drawing objects -------------------------------------------------------------------------

// A live object of that type, or null (also for deleted or foreign pointers).
TGdiObject* CheckObject(HGDIOBJ Obj);
TGdiBitmap* CheckBitmap(HGDIOBJ Obj);
TGdiRegion* CheckRegion(HGDIOBJ Obj);

// Creates a section like CreateDIBSection from plain values: Colors may be null (all black),
// BottomUp selects the row order. Null when the size or depth is not possible.
HBITMAP CreateSection(int Width, int Height, int BitCount, bool BottomUp,
                      const RGBQUAD* Colors = nullptr, int ColorCount = 0);

// The 1 x 1 bitmap a new memory DC starts with; selecting it lets go of another bitmap.
HBITMAP DefaultBitmap();

// Deletes an object even while device contexts hold it: they get the stock object of its
// kind instead (the drawing tools of the class library free their handles so).
void ForceDeleteObject(HGDIOBJ Obj);

// Deletes a GDI object when it goes out of scope.
struct TGdiDeleter {
  void operator()(TGdiObject* Obj) const { DeleteObject(Obj); }
};
using TBitmapPtr = std::unique_ptr<TGdiBitmap, TGdiDeleter>;

// ---- Device contexts -------------------------------------------------------------------------

// What a device context other than a memory DC draws into: a window's backing surface, the
// composed screen. The window system implements it.
class TDcTarget {
 public:
  virtual ~TDcTarget() = default;
  // The pixels at this moment (read again by every operation, so the surface may be
  // reallocated between operations); a view without pixels makes operations draw nothing.
  virtual TPixelView Surface() = 0;
  // An operation changed the pixels inside Rect (surface coordinates).
  virtual void Changed(const TRect& Rect) { (void)Rect; }
};

// The parts of a device context that SaveDC keeps.
struct TDcState {
  POINT WindowOrg;
  POINT ViewportOrg;
  bool HasClip = false;
  TRegionData Clip;  // device coordinates
  HBITMAP Bitmap = nullptr;
  HBRUSH Brush = nullptr;
  HPEN Pen = nullptr;
  HFONT Font = nullptr;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  int BkMode = OPAQUE;
  int StretchMode = BLACKONWHITE;
  UINT TextAlign = TA_LEFT | TA_TOP;
  POINT PenPos;
};

class TDeviceContext {
 public:
  TDcState State;
  std::vector<TDcState> Saved;

  // Null for a memory DC, whose device is the selected bitmap.
  std::shared_ptr<TDcTarget> Target;
  POINT Origin;  // target DCs: surface position of device point (0, 0)
  TSize Extent;  // target DCs: size of the device area
  bool HasBaseClip = false;
  TRegionData BaseClip;  // target DCs: device coordinates, outside SelectClipRgn's reach

  POINT ToDevice(int X, int Y) const {
    return {X - State.WindowOrg.X + State.ViewportOrg.X,
            Y - State.WindowOrg.Y + State.ViewportOrg.Y};
  }
  TRect ToDevice(const TRect& R) const {
    POINT P = ToDevice(R.Left, R.Top);
    return {P.X, P.Y, P.X + R.Width(), P.Y + R.Height()};
  }
  // Device-space size: the selected bitmap's, or Extent.
  TSize DeviceSize() const;
};

TDeviceContext* CheckDC(HDC DC);

// A device context whose device is Extent pixels at Origin of Target's surface. BaseClip
// (device coordinates; null for none) bounds everything drawn through it and stays when the
// application selects or removes its own clip region. Delete it with DeleteDC.
HDC CreateTargetDC(std::shared_ptr<TDcTarget> Target, POINT Origin, TSize Extent,
                   const TRegionData* BaseClip);
// Moves a target DC's device area (the window moved, was resized, or its visible part or
// update region changed); the application's state (origins, clip, objects) stays.
void SetTargetDCArea(HDC DC, POINT Origin, TSize Extent, const TRegionData* BaseClip);
// The target of a target DC, null for memory DCs.
TDcTarget* GetDCTarget(HDC DC);

// The effective clip of a DC in device coordinates: device area, base clip, application clip
// and the surface's bounds together.
TRegionData EffectiveClip(TDeviceContext* DC);

// How BlendBlt weighs source and destination; every product x * a / 255 rounds to nearest.
enum TBlendKind {
  bkPremultiplied,  // per-pixel alpha of a premultiplied source: d = s + d * (255 - sa) / 255
  bkStraight,       // per-pixel straight alpha: colour = (s * sa + d * (255 - sa)) / 255,
                    // alpha = sa + da * (255 - sa) / 255
  bkConstant,       // the constant alpha alone: d = (s * ca + d * (255 - ca)) / 255
};
// Alpha composition of a stretched source (AlphaBlend, and TBitmap's straight alpha). The
// constant alpha scales the source's alpha first (bkPremultiplied scales every byte).
BOOL BlendBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
              int SrcWidth, int SrcHeight, TBlendKind Kind, BYTE ConstantAlpha);

// Lays a coverage mask (0..255 per pixel, Pitch bytes per row) of Width x Height in Color at
// logical (X, Y), through the DC's origins and clip: each colour byte becomes
// (c * m + d * (255 - m)) / 255 for mask value m and the alpha byte a + m * (255 - a) / 255,
// which is the premultiplied source-over of the opaque colour at alpha m (text drawn on a
// transparent surface so stays a valid premultiplied picture). This is how anti-aliased
// glyphs are drawn.
BOOL DrawCoverage(HDC DC, int X, int Y, const BYTE* Coverage, int Width, int Height, int Pitch,
                  COLORREF Color);

// ---- BMP data --------------------------------------------------------------------------------

// A decoded BMP picture: a top-down section of 8 (with palette), 24 or 32 bits.
struct TDibImage {
  TBitmapPtr Bitmap;  // null for a 0 x 0 picture
  int Width = 0;
  int Height = 0;
};

// Decodes BMP data. With FileHeader the data starts with the 14-byte file header, otherwise
// with the info header (the packed form of bitmap resources). Raises EInvalidGraphic with the
// reason when the data is not a valid picture; Consumed receives the bytes used.
TDibImage DecodeBmp(const BYTE* Data, std::size_t Size, bool FileHeader, std::size_t& Consumed);
// How many bytes, from its start, the BMP file whose first bytes are Data (with the file
// header) occupies according to its headers: enough to read before DecodeBmp, so that a
// reader never takes more of a stream than the picture. Headers that are cut short or not
// valid give Size (DecodeBmp then says what is wrong).
std::uint64_t BmpFileLength(const BYTE* Data, std::size_t Size);
// A complete BMP file of a section of 8, 24 or 32 bits (other depths are written as 24 or 32).
// AsBits 1 writes a black-and-white file (light pixels white), 16 a 5-5-5 file.
std::vector<BYTE> EncodeBmp(TGdiBitmap* Bitmap, int AsBits = 0);

}  // namespace lx
