// TlxBitmapLink: a named rectangle of a TlxBitmap (one element of a larger image, such as a
// part of a skin atlas) that draws that part, streams itself and tells which of its nine parts
// hold transparent pixels.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "raster/lx_bitmap.h"

namespace lx {

// Never counted as transparent by the mask tests.
constexpr TlxColor MaskNeutralColor = 0x33333333;

class TlxBitmapLink : public TPersistent {
 public:
  LX_CLASS(TlxBitmapLink)

  // From another link: image reference, rectangle, name and flags; anything else raises.
  void Assign(TPersistent* Source) override;

  // Draws the part Rect of the image at natural size with its top-left at (X, Y); nothing when
  // the image is missing or empty or the rectangle has no area.
  void Draw(TCanvas* Canvas, int X, int Y) const;
  void Draw(TlxBitmap* Bitmap, int X, int Y) const;

  // Sets the three flags. Margin holds the widths of the left, top, right and bottom borders;
  // with all four 0 only Masked is computed, for the whole rectangle. Positions of the
  // rectangle outside the picture count as transparent. Without an image, or with an image
  // that has no pixels, all flags stay false.
  void CheckingMasked(const TRect& Margin);
  void CheckingMasked();

  // The name (character count, UTF-16LE), then Left, Top, Right, Bottom as 32-bit integers.
  // Neither the image nor the flags are stored. LoadFromStream changes the link only once the
  // whole record has been read.
  void SaveToStream(TStream* Stream) const;
  void LoadFromStream(TStream* Stream);

  // The picture is referenced, not owned: it must outlive the link or be reset first.
  TlxBitmap* Image() const { return FImage; }
  void SetImage(TlxBitmap* Value) { FImage = Value; }
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& Value) { FRect = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int Left() const { return FRect.Left; }
  void SetLeft(int Value) { FRect.Left = Value; }
  int Top() const { return FRect.Top; }
  void SetTop(int Value) { FRect.Top = Value; }
  int Right() const { return FRect.Right; }
  void SetRight(int Value) { FRect.Right = Value; }
  int Bottom() const { return FRect.Bottom; }
  void SetBottom(int Value) { FRect.Bottom = Value; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value) { FMasked = Value; }
  bool MaskedBorder() const { return FMaskedBorder; }
  void SetMaskedBorder(bool Value) { FMaskedBorder = Value; }
  bool MaskedAngles() const { return FMaskedAngles; }
  void SetMaskedAngles(bool Value) { FMaskedAngles = Value; }
  // An image is set and the rectangle has a positive width and a positive height.
  bool Assigned() const;

 private:
  TlxBitmap* FImage = nullptr;
  TRect FRect{0, 0, 0, 0};
  std::string FName;
  bool FMaskedBorder = false;
  bool FMaskedAngles = false;
  bool FMasked = false;
};

// The published properties Name, Left, Top, Right and Bottom.
void RegisterBitmapLinkProperties();

}  // namespace lx
