// TlxBitmap: the library's 32-bit pixel surface, its drawing and compositing, and its filters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "raster/lx_pixel_ops.h"

namespace lx {

class TlxBitmapLink;

using PlxColor = TlxColor*;
using TlxColorArray = TlxColor[];
using PlxColorArray = TlxColor*;
using TArrayOflxColor = std::vector<TlxColor>;

// The key colour of transparent drawing: red 0x7F, green 0, blue 0x7F, alpha 0.
constexpr TlxColor TransparentKeyColor = 0x007F007F;

// Raised when the surface's storage cannot be created.
LX_EXCEPTION(ElxBitmapError, EInvalidGraphic)

class TlxBitmap : public TPersistent {
 public:
  LX_CLASS(TlxBitmap)
  TlxBitmap();
  ~TlxBitmap() override;
  // The storage (pixels, section, device context), the size, the name and the flags move; the
  // canvas stays with its object (the moved-from surface's canvas is left without a device).
  // The moved-from surface is empty.
  TlxBitmap(TlxBitmap&& Other) noexcept;
  TlxBitmap& operator=(TlxBitmap&& Other) noexcept;

  // ---- storage ----
  // Negative sizes count as their absolute values; a zero dimension or the current size
  // changes nothing; any other size gives new storage, all 0x00000000.
  void SetSize(int AWidth, int AHeight);
  bool Empty() const { return FHandle == nullptr; }
  void Clear(TlxColor Color);

  void Assign(TPersistent* Source) override;

  // ---- properties ----
  HBITMAP Handle() const { return FHandle; }
  HDC DC() const { return FDC; }
  TCanvas* Canvas();
  PlxColorArray Bits() { return FBits; }
  const TlxColor* Bits() const { return FBits; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }

  // ---- alpha and key colour ----
  void SetAlpha(std::uint8_t Alpha);
  void SetAlpha(std::uint8_t Alpha, const TRect& Rect);
  void CheckRGBA();
  void CheckingAlphaBlend();
  void CheckingAlphaBlend(const TRect& ARect);
  void CheckingTransparent(TlxColor Color);
  void CheckingTransparent(const TRect& ARect, TlxColor Color);

  // ---- pixel access (GetPixel and SetPixel are bounds-checked, the others are not) ----
  PlxColorArray GetScanLine(int Y) { return FBits + static_cast<std::ptrdiff_t>(Y) * FWidth; }
  const TlxColor* GetScanLine(int Y) const {
    return FBits + static_cast<std::ptrdiff_t>(Y) * FWidth;
  }
  PlxColor GetPixelPtr(int X, int Y) { return FBits + X + static_cast<std::ptrdiff_t>(Y) * FWidth; }
  const TlxColor* GetPixelPtr(int X, int Y) const {
    return FBits + X + static_cast<std::ptrdiff_t>(Y) * FWidth;
  }
  TlxColor GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TlxColor Value);

  // ---- streams and resources ----
  void SaveToStream(TStream* Stream) const;
  void LoadFromStream(TStream* Stream);
  void LoadFromResource(const std::string& ResFileName, const std::string& ResName);
  // A 256-colour PCX picture from the stream's position; the palette is the stream's last 769
  // bytes. A first byte other than 10 (not a PCX picture) loads nothing and raises nothing.
  // A cut header raises EReadError; bad sizes or a missing palette raise EInvalidGraphic; either
  // way the surface stays as it was. Pixels end opaque; the name and the flags are not touched.
  void LoadFromPcxStream(TStream* Stream);
  void LoadFromPcxFile(const std::string& FileName);

  // A new link to the part Rect of this surface, named after it; the caller owns it. The text
  // form reads the rectangle with StrToRect.
  std::unique_ptr<TlxBitmapLink> GetBitmapLink(const TRect& Rect);
  std::unique_ptr<TlxBitmapLink> GetBitmapLink(const std::string& Rect);

  // ---- drawing ----
  // A null target, an empty rectangle or one that reaches beyond the integer range draws
  // nothing. Drawing a surface onto itself reads the pixels as they were before the draw.
  void Draw(HDC DC, int X, int Y) const;
  void Draw(HDC DC, int X, int Y, const TRect& SrcRect) const;
  void Draw(HDC DC, const TRect& DstRect) const;
  void Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect) const;
  void Draw(TCanvas* Canvas, int X, int Y) const;
  void Draw(TCanvas* Canvas, int X, int Y, const TRect& SrcRect) const;
  void Draw(TCanvas* Canvas, const TRect& DstRect) const;
  void Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) const;
  void Draw(TlxBitmap* Bitmap, int X, int Y) const;
  void Draw(TlxBitmap* Bitmap, int X, int Y, const TRect& SrcRect) const;
  void Draw(TlxBitmap* Bitmap, const TRect& DstRect) const;
  void Draw(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) const;

  // Tiles that lie outside the target are skipped.
  void Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect) const;
  void Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) const;
  void Tile(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) const;
  void TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) const;
  void TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip,
                const TRect& SrcRect) const;
  void TileClip(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip,
                const TRect& SrcRect) const;

  // Lays the part SrcRect of Bitmap under this surface's pixels at (X, Y).
  void MergeDraw(TlxBitmap* Bitmap, int X, int Y, TRect SrcRect);
  // Draws a platform graphic stretched into DstRect of this surface.
  void DrawGraphic(TGraphic* Graphic, const TRect& DstRect);
  // Fills a rectangle, blending by Color's alpha when AlphaBlend is set.
  void FillRect(TRect R, TlxColor Color);

  // Canvas-style members kept for interface compatibility: they draw nothing and the integer
  // functions answer 0 (text and shapes are drawn through Canvas).
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y, TlxColor Color);
  void FillRoundRect(const TRect& R, int Radius, TlxColor Color);
  void FillHalftoneRect(const TRect& R, TlxColor Color, TlxColor HalfColor);
  void FillGradientRect(const TRect& Rect, TlxColor BeginColor, TlxColor EndColor, bool Vertical);
  void FillRadialGradientRect(const TRect& Rect, TlxColor BeginColor, TlxColor EndColor,
                              TPoint Pos);
  void FillEllipse(const TRect& R, TlxColor Color);
  void FillPolygon(const std::vector<TPoint>& Points, TlxColor Color);
  void FillHalftonePolygon(const std::vector<TPoint>& Points, TlxColor Color, TlxColor HalfColor);
  void DrawEdge(const TRect& R, TlxColor RaisedColor, TlxColor SunkenColor);
  void DrawBevel(const TRect& R, TlxColor Color, int Width, bool Down);
  void DrawRect(const TRect& R, TlxColor Color);
  void DrawFocusRect(const TRect& R, TlxColor Color);
  void DrawRoundRect(const TRect& R, int Radius, TlxColor Color);
  void DrawLine(const TRect& R, TlxColor Color);
  void DrawEllipse(const TRect& R, TlxColor Color);
  void DrawPolygon(const std::vector<TPoint>& Points, TlxColor Color);
  int DrawText(const std::string& AText, const TRect& Bounds, std::uint32_t Flag);
  int DrawText(const std::string& AText, int X, int Y);
  int DrawVerticalText(const std::string& AText, const TRect& Bounds, std::uint32_t Flag,
                       bool FromTop);
  int TextWidth(const std::string& AText, std::uint32_t Flags);
  int TextHeight(const std::string& AText);

  // ---- filters (in place, whole surface) ----
  void ChangeBitmapBrightness(int DeltaBrightness);
  void SetBitmapHue(int Hue);
  void ChangeBitmapSat(int DeltaSat);
  void ChangeBitmapHue(int DeltaHue);
  void FlipVert();
  void Reflection();
  void Reflection2();
  void Reflection3();
  // Stack blur of the colour channels (used inside the library).
  void Blur(int Radius);

  // Called for every surface that is being destroyed, so that code which keeps raw surface
  // pointers (running transitions) can let go of it.
  using TDestroyHandler = void (*)(TlxBitmap* Bitmap);
  static void AddDestroyHandler(TDestroyHandler Handler);
  static void RemoveDestroyHandler(TDestroyHandler Handler);

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void ReleaseStorage();

  PlxColorArray FBits = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  std::string FName;
  BITMAPINFO FBitmapInfo{};
  HBITMAP FHandle = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;  // the DC's own bitmap, selected back before deletion
  std::unique_ptr<TCanvas> FCanvas;
  bool FAlphaBlend = false;
  bool FTransparent = false;
};

// The surface whose device context is DC (the first found, in creation order), or null.
TlxBitmap* FindBitmapByDC(HDC DC);

// Platform colour 0x00BBGGRR to the opaque pixel 0xFFRRGGBB.
TlxColor RGBToBitmapColor(TColor Value);
// A platform colour (system colours resolved) with the given alpha.
TlxColor MakeBitmapColor(TColor Color, std::uint8_t Alpha);

// The filters' routine for the controls: the same stack blur as TlxBitmap::Blur.
void BlurBitmap(TlxBitmap* Bitmap, int Radius);

}  // namespace lx
