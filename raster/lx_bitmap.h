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

// A pointer to one pixel.
using PlxColor = TlxColor*;
// An array of pixels.
using TlxColorArray = TlxColor[];
// A pointer to a row or block of pixels.
using PlxColorArray = TlxColor*;
// A vector of pixels.
using TArrayOflxColor = std::vector<TlxColor>;

// The key colour of transparent drawing: red 0x7F, green 0, blue 0x7F, alpha 0.
constexpr TlxColor TransparentKeyColor = 0x007F007F;

// Raised when the surface's storage cannot be created.
LX_EXCEPTION(ElxBitmapError, EInvalidGraphic)

// The library's 32-bit surface (0xAARRGGBB pixels, rows top-down) with its own device context.
class TlxBitmap : public TPersistent {
 public:
  LX_CLASS(TlxBitmap)
  TlxBitmap();
  ~TlxBitmap() override;
  // The storage (pixels, section, device context), the size, the name and the flags move; the
  // canvas stays with its object (the moved-from surface's canvas is left without a device).
  // The moved-from surface is empty.
  TlxBitmap(TlxBitmap&& Other) noexcept;
  // Takes Other's storage as the move constructor does; this surface's old storage is freed.
  TlxBitmap& operator=(TlxBitmap&& Other) noexcept;

  // ---- storage ----
  // Negative sizes count as their absolute values; a zero dimension or the current size
  // changes nothing; any other size gives new storage, all 0x00000000.
  void SetSize(int AWidth, int AHeight);
  // True when the surface has no storage (not sized yet, or moved from).
  bool Empty() const { return FHandle == nullptr; }
  // Sets every pixel to Color; an empty surface stays empty.
  void Clear(TlxColor Color);

  void Assign(TPersistent* Source) override;

  // ---- properties ----
  HBITMAP Handle() const { return FHandle; }
  // The surface's own memory device context, or null while it is empty.
  HDC DC() const { return FDC; }
  // A canvas that draws on the surface's device context; owned by the surface.
  TCanvas* Canvas();
  // The pixels, Width x Height, rows top-down; null while empty.
  PlxColorArray Bits() { return FBits; }
  // The pixels, read-only; null while empty.
  const TlxColor* Bits() const { return FBits; }
  // The width in pixels.
  int Width() const { return FWidth; }
  // The height in pixels.
  int Height() const { return FHeight; }
  // Whether drawing blends by the pixels' alpha (see CheckingAlphaBlend).
  bool AlphaBlend() const { return FAlphaBlend; }
  // Sets whether drawing blends by the pixels' alpha.
  void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
  // Whether drawing skips pixels of TransparentKeyColor (see CheckingTransparent).
  bool Transparent() const { return FTransparent; }
  // Sets whether drawing skips pixels of TransparentKeyColor.
  void SetTransparent(bool Value) { FTransparent = Value; }
  // The name, as the stream format and bitmap links keep it.
  const std::string& Name() const { return FName; }
  // Sets the name.
  void SetName(const std::string& Value) { FName = Value; }

  // ---- alpha and key colour ----
  void SetAlpha(std::uint8_t Alpha);
  // Sets the alpha byte of the pixels inside Rect (clipped to the surface), keeping the colours.
  void SetAlpha(std::uint8_t Alpha, const TRect& Rect);
  // Makes the pixels valid premultiplied colour: each colour byte is cut down to the alpha.
  void CheckRGBA();
  // Sets AlphaBlend when some pixel's alpha is neither 0 nor 255, clears it otherwise.
  void CheckingAlphaBlend();
  // As CheckingAlphaBlend(); the rectangle is accepted but the whole surface is scanned.
  void CheckingAlphaBlend(const TRect& ARect);
  // Replaces pixels within 5 per channel of Color by TransparentKeyColor; sets Transparent if any.
  void CheckingTransparent(TlxColor Color);
  // As CheckingTransparent(Color); the rectangle is accepted but the whole surface is scanned.
  void CheckingTransparent(const TRect& ARect, TlxColor Color);

  // ---- pixel access (GetPixel and SetPixel are bounds-checked, the others are not) ----
  PlxColorArray GetScanLine(int Y) { return FBits + static_cast<std::ptrdiff_t>(Y) * FWidth; }
  // Row Y, read-only, unchecked.
  const TlxColor* GetScanLine(int Y) const {
    return FBits + static_cast<std::ptrdiff_t>(Y) * FWidth;
  }
  // The pixel at (X, Y), unchecked.
  PlxColor GetPixelPtr(int X, int Y) { return FBits + X + static_cast<std::ptrdiff_t>(Y) * FWidth; }
  // The pixel at (X, Y), read-only, unchecked.
  const TlxColor* GetPixelPtr(int X, int Y) const {
    return FBits + X + static_cast<std::ptrdiff_t>(Y) * FWidth;
  }
  // The pixel at (X, Y); 0 outside the surface.
  TlxColor GetPixel(int X, int Y) const;
  // Sets the pixel at (X, Y); ignored outside the surface.
  void SetPixel(int X, int Y, TlxColor Value);

  // ---- streams and resources ----
  void SaveToStream(TStream* Stream) const;
  // Reads what SaveToStream wrote; bad sizes or cut data raise EReadError and change nothing.
  void LoadFromStream(TStream* Stream);
  // Loads bitmap resource ResName from a bundle file (else the program's own); none: no change.
  void LoadFromResource(const std::string& ResFileName, const std::string& ResName);
  // A 256-colour PCX picture from the stream's position; the palette is the stream's last 769
  // bytes. A first byte other than 10 (not a PCX picture) loads nothing and raises nothing.
  // A cut header raises EReadError; bad sizes or a missing palette raise EInvalidGraphic; either
  // way the surface stays as it was. Pixels end opaque; the name and the flags are not touched.
  void LoadFromPcxStream(TStream* Stream);
  // LoadFromPcxStream on a file; raises EFOpenError when it cannot be opened.
  void LoadFromPcxFile(const std::string& FileName);

  // A new link to the part Rect of this surface, named after it; the caller owns it. The text
  // form reads the rectangle with StrToRect.
  std::unique_ptr<TlxBitmapLink> GetBitmapLink(const TRect& Rect);
  // GetBitmapLink with the rectangle given as text ("0,0,16,16").
  std::unique_ptr<TlxBitmapLink> GetBitmapLink(const std::string& Rect);

  // ---- drawing ----
  // A null target, an empty rectangle or one that reaches beyond the integer range draws
  // nothing. Drawing a surface onto itself reads the pixels as they were before the draw.
  void Draw(HDC DC, int X, int Y) const;
  // Draws the part SrcRect at (X, Y) on DC, unscaled.
  void Draw(HDC DC, int X, int Y, const TRect& SrcRect) const;
  // Draws the whole surface scaled into DstRect of DC.
  void Draw(HDC DC, const TRect& DstRect) const;
  // Draws the part SrcRect scaled into DstRect of DC: blended, keyed or copied as the flags say.
  void Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect) const;
  // Draws the whole surface at (X, Y) on Canvas; a null canvas draws nothing.
  void Draw(TCanvas* Canvas, int X, int Y) const;
  // Draws the part SrcRect at (X, Y) on Canvas, unscaled.
  void Draw(TCanvas* Canvas, int X, int Y, const TRect& SrcRect) const;
  // Draws the whole surface scaled into DstRect of Canvas.
  void Draw(TCanvas* Canvas, const TRect& DstRect) const;
  // Draws the part SrcRect scaled into DstRect of Canvas.
  void Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) const;
  // Draws the whole surface at (X, Y) onto another surface.
  void Draw(TlxBitmap* Bitmap, int X, int Y) const;
  // Draws the part SrcRect at (X, Y) onto another surface, unscaled.
  void Draw(TlxBitmap* Bitmap, int X, int Y, const TRect& SrcRect) const;
  // Draws the whole surface scaled into DstRect of another surface.
  void Draw(TlxBitmap* Bitmap, const TRect& DstRect) const;
  // Draws the part SrcRect scaled into DstRect of another surface.
  void Draw(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) const;

  // Tiles that lie outside the target are skipped.
  void Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect) const;
  // Repeats the part SrcRect over DstRect of Canvas, from its top-left corner.
  void Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) const;
  // Repeats the part SrcRect over DstRect of another surface, from its top-left corner.
  void Tile(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) const;
  // Tile on DC, but only the tiles that meet DstClip (an empty clip: all).
  void TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) const;
  // Tile on Canvas, but only the tiles that meet DstClip (an empty clip: all).
  void TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip,
                const TRect& SrcRect) const;
  // Tile onto another surface, but only the tiles that meet DstClip (an empty clip: all).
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
  // Draws nothing (see MoveTo).
  void LineTo(int X, int Y, TlxColor Color);
  // Draws nothing (see MoveTo).
  void FillRoundRect(const TRect& R, int Radius, TlxColor Color);
  // Draws nothing (see MoveTo).
  void FillHalftoneRect(const TRect& R, TlxColor Color, TlxColor HalfColor);
  // Draws nothing (see MoveTo).
  void FillGradientRect(const TRect& Rect, TlxColor BeginColor, TlxColor EndColor, bool Vertical);
  // Draws nothing (see MoveTo).
  void FillRadialGradientRect(const TRect& Rect, TlxColor BeginColor, TlxColor EndColor,
                              TPoint Pos);
  // Draws nothing (see MoveTo).
  void FillEllipse(const TRect& R, TlxColor Color);
  // Draws nothing (see MoveTo).
  void FillPolygon(const std::vector<TPoint>& Points, TlxColor Color);
  // Draws nothing (see MoveTo).
  void FillHalftonePolygon(const std::vector<TPoint>& Points, TlxColor Color, TlxColor HalfColor);
  // Draws nothing (see MoveTo).
  void DrawEdge(const TRect& R, TlxColor RaisedColor, TlxColor SunkenColor);
  // Draws nothing (see MoveTo).
  void DrawBevel(const TRect& R, TlxColor Color, int Width, bool Down);
  // Draws nothing (see MoveTo).
  void DrawRect(const TRect& R, TlxColor Color);
  // Draws nothing (see MoveTo).
  void DrawFocusRect(const TRect& R, TlxColor Color);
  // Draws nothing (see MoveTo).
  void DrawRoundRect(const TRect& R, int Radius, TlxColor Color);
  // Draws nothing (see MoveTo).
  void DrawLine(const TRect& R, TlxColor Color);
  // Draws nothing (see MoveTo).
  void DrawEllipse(const TRect& R, TlxColor Color);
  // Draws nothing (see MoveTo).
  void DrawPolygon(const std::vector<TPoint>& Points, TlxColor Color);
  // Draws nothing and answers 0 (see MoveTo).
  int DrawText(const std::string& AText, const TRect& Bounds, std::uint32_t Flag);
  // Draws nothing and answers 0 (see MoveTo).
  int DrawText(const std::string& AText, int X, int Y);
  // Draws nothing and answers 0 (see MoveTo).
  int DrawVerticalText(const std::string& AText, const TRect& Bounds, std::uint32_t Flag,
                       bool FromTop);
  // Answers 0 (see MoveTo).
  int TextWidth(const std::string& AText, std::uint32_t Flags);
  // Answers 0 (see MoveTo).
  int TextHeight(const std::string& AText);

  // ---- filters (in place, whole surface) ----
  // Adds DeltaBrightness to every colour channel (clamped to 0..255); alpha-0 pixels stay.
  void ChangeBitmapBrightness(int DeltaBrightness);
  // Gives every visible pixel the hue Hue (0..255, clamped), keeping saturation and lightness.
  void SetBitmapHue(int Hue);
  // Adds DeltaSat (0..255 scale, wrapping) to every visible pixel's saturation.
  void ChangeBitmapSat(int DeltaSat);
  // Adds DeltaHue (0..255 scale, wrapping) to every visible pixel's hue.
  void ChangeBitmapHue(int DeltaHue);
  // Turns the surface upside down.
  void FlipVert();
  // Makes the surface its reflection: flipped, alpha a third as strong and gone by half-height.
  void Reflection();
  // As Reflection, a quarter strong.
  void Reflection2();
  // As Reflection, half strong.
  void Reflection3();
  // Stack blur of the colour channels (used inside the library).
  void Blur(int Radius);

  // Called for every surface that is being destroyed, so that code which keeps raw surface
  // pointers (running transitions) can let go of it.
  using TDestroyHandler = void (*)(TlxBitmap* Bitmap);
  // Adds a handler told of every surface being destroyed.
  static void AddDestroyHandler(TDestroyHandler Handler);
  // Removes a handler added by AddDestroyHandler.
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
