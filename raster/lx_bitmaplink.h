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

// A named rectangle of a TlxBitmap that draws that part, streams itself and knows its see-through
// parts.
class TlxBitmapLink : public TPersistent {
 public:
  LX_CLASS(TlxBitmapLink)

  // From another link: image reference, rectangle, name and flags; anything else raises.
  void Assign(TPersistent* Source) override;

  // Draws the part Rect of the image at natural size with its top-left at (X, Y); nothing when
  // the image is missing or empty or the rectangle has no area.
  void Draw(TCanvas* Canvas, int X, int Y) const;
  // Draws the part at natural size onto another surface at (X, Y); nothing when not Assigned.
  void Draw(TlxBitmap* Bitmap, int X, int Y) const;

  // Sets the three flags. Margin holds the widths of the left, top, right and bottom borders;
  // with all four 0 only Masked is computed, for the whole rectangle. Positions of the
  // rectangle outside the picture count as transparent. Without an image, or with an image
  // that has no pixels, all flags stay false.
  void CheckingMasked(const TRect& Margin);
  // CheckingMasked with no margins: only Masked, for the whole rectangle.
  void CheckingMasked();

  // The name (character count, UTF-16LE), then Left, Top, Right, Bottom as 32-bit integers.
  // Neither the image nor the flags are stored. LoadFromStream changes the link only once the
  // whole record has been read.
  void SaveToStream(TStream* Stream) const;
  // Reads what SaveToStream wrote; a cut record raises EReadError and changes nothing.
  void LoadFromStream(TStream* Stream);

  // The picture is referenced, not owned: it must outlive the link or be reset first.
  TlxBitmap* Image() const { return FImage; }
  // Sets the picture the link refers to (not owned); null detaches.
  void SetImage(TlxBitmap* Value) { FImage = Value; }
  // The rectangle of the picture, right and bottom exclusive.
  const TRect& Rect() const { return FRect; }
  // Sets the rectangle of the picture.
  void SetRect(const TRect& Value) { FRect = Value; }
  // The name the link is found by.
  const std::string& Name() const { return FName; }
  // Sets the name.
  void SetName(const std::string& Value) { FName = Value; }
  // The rectangle's left edge.
  int Left() const { return FRect.Left; }
  // Sets the rectangle's left edge.
  void SetLeft(int Value) { FRect.Left = Value; }
  // The rectangle's top edge.
  int Top() const { return FRect.Top; }
  // Sets the rectangle's top edge.
  void SetTop(int Value) { FRect.Top = Value; }
  // The rectangle's right edge (exclusive).
  int Right() const { return FRect.Right; }
  // Sets the rectangle's right edge.
  void SetRight(int Value) { FRect.Right = Value; }
  // The rectangle's bottom edge (exclusive).
  int Bottom() const { return FRect.Bottom; }
  // Sets the rectangle's bottom edge.
  void SetBottom(int Value) { FRect.Bottom = Value; }
  // Whether the centre part (inside the margins) holds transparent pixels.
  bool Masked() const { return FMasked; }
  // Sets the Masked flag.
  void SetMasked(bool Value) { FMasked = Value; }
  // Whether one of the four border strips holds transparent pixels.
  bool MaskedBorder() const { return FMaskedBorder; }
  // Sets the MaskedBorder flag.
  void SetMaskedBorder(bool Value) { FMaskedBorder = Value; }
  // Whether one of the four corners holds transparent pixels.
  bool MaskedAngles() const { return FMaskedAngles; }
  // Sets the MaskedAngles flag.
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
