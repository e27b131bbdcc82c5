#include "raster/lx_bitmaplink.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/typinfo.h"
#include "raster/lx_utils.h"

namespace lx {

namespace {

// Names are captions; a longer one marks a corrupt stream.
constexpr std::int32_t kMaxLinkNameLength = 1 << 20;

bool CountsAsTransparent(TlxColor Value) {
  return Value != MaskNeutralColor && (Value == TransparentKeyColor || (Value >> 24) < 255);
}

// A half-open rectangle in 64 bits: link rectangles may reach anywhere in the integer range.
struct TSpan {
  std::int64_t Left, Top, Right, Bottom;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// Whether the absolute area A holds a position that counts as transparent. Positions outside
// the picture read as 0, which counts, so an area reaching past the picture answers at once;
// otherwise only pixels of the picture are read.
bool AreaMasked(const TlxBitmap& Image, const TSpan& A) {
  if (A.IsEmpty()) return false;
  if (A.Left < 0 || A.Top < 0 || A.Right > Image.Width() || A.Bottom > Image.Height()) return true;
  for (std::int64_t y = A.Top; y < A.Bottom; ++y) {
    const TlxColor* row = Image.GetScanLine(static_cast<int>(y));
    for (std::int64_t x = A.Left; x < A.Right; ++x)
      if (CountsAsTransparent(row[x])) return true;
  }
  return false;
}

}  // namespace

void TlxBitmapLink::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TlxBitmapLink*>(Source)) {
    FImage = other->FImage;
    FRect = other->FRect;
    FName = other->FName;
    FMaskedBorder = other->FMaskedBorder;
    FMaskedAngles = other->FMaskedAngles;
    FMasked = other->FMasked;
    return;
  }
  TPersistent::Assign(Source);
}

bool TlxBitmapLink::Assigned() const {
  return FImage != nullptr && std::int64_t{FRect.Right} - FRect.Left > 0 &&
         std::int64_t{FRect.Bottom} - FRect.Top > 0;
}

void TlxBitmapLink::Draw(TCanvas* Canvas, int X, int Y) const {
  if (Assigned() && !FImage->Empty()) FImage->Draw(Canvas, X, Y, FRect);
}

void TlxBitmapLink::Draw(TlxBitmap* Bitmap, int X, int Y) const {
  if (Assigned() && !FImage->Empty()) FImage->Draw(Bitmap, X, Y, FRect);
}

void TlxBitmapLink::CheckingMasked() { CheckingMasked(TRect{0, 0, 0, 0}); }

void TlxBitmapLink::CheckingMasked(const TRect& Margin) {
  FMaskedBorder = FMaskedAngles = FMasked = false;
  if (!FImage || FImage->Empty()) return;
  const std::int64_t left = FRect.Left, top = FRect.Top;
  const std::int64_t w = std::int64_t{FRect.Right} - left, h = std::int64_t{FRect.Bottom} - top;
  if (w <= 0 || h <= 0) return;

  // A part in coordinates relative to the rectangle, clipped to it, then made absolute.
  auto area = [&](std::int64_t L, std::int64_t T, std::int64_t R, std::int64_t B) {
    return TSpan{left + std::clamp<std::int64_t>(L, 0, w), top + std::clamp<std::int64_t>(T, 0, h),
                 left + std::clamp<std::int64_t>(R, 0, w), top + std::clamp<std::int64_t>(B, 0, h)};
  };
  if (Margin.Left == 0 && Margin.Top == 0 && Margin.Right == 0 && Margin.Bottom == 0) {
    FMasked = AreaMasked(*FImage, area(0, 0, w, h));
    return;
  }
  // A position may lie in several parts (wide margins); each part sets its own flag.
  const std::int64_t ml = Margin.Left, mt = Margin.Top, mr = Margin.Right, mb = Margin.Bottom;
  const TSpan corners[] = {area(0, 0, ml, mt), area(w - mr, 0, w, mt), area(w - mr, h - mb, w, h),
                           area(0, h - mb, ml, h)};
  const TSpan borders[] = {area(ml, 0, w - mr, mt), area(ml, h - mb, w - mr, h),
                           area(0, mt, ml, h - mb), area(w - mr, mt, w, h - mb)};
  for (const TSpan& a : corners)
    if (AreaMasked(*FImage, a)) {
      FMaskedAngles = true;
      break;
    }
  for (const TSpan& a : borders)
    if (AreaMasked(*FImage, a)) {
      FMaskedBorder = true;
      break;
    }
  FMasked = AreaMasked(*FImage, area(ml, mt, w - mr, h - mb));
}

void TlxBitmapLink::SaveToStream(TStream* Stream) const {
  WriteStreamString(Stream, FName);
  Stream->WriteInt32(FRect.Left);
  Stream->WriteInt32(FRect.Top);
  Stream->WriteInt32(FRect.Right);
  Stream->WriteInt32(FRect.Bottom);
}

void TlxBitmapLink::LoadFromStream(TStream* Stream) {
  std::string name = ReadStreamString(Stream, kMaxLinkNameLength);
  TRect r;
  r.Left = Stream->ReadInt32();
  r.Top = Stream->ReadInt32();
  r.Right = Stream->ReadInt32();
  r.Bottom = Stream->ReadInt32();
  FName = std::move(name);
  FRect = r;
}

void RegisterBitmapLinkProperties() {
  Published<TlxBitmapLink>("TlxBitmapLink")
      .Parent("TPersistent")
      .String("Name", &TlxBitmapLink::Name, &TlxBitmapLink::SetName)
      .Integer("Left", &TlxBitmapLink::Left, &TlxBitmapLink::SetLeft)
      .Integer("Top", &TlxBitmapLink::Top, &TlxBitmapLink::SetTop)
      .Integer("Right", &TlxBitmapLink::Right, &TlxBitmapLink::SetRight)
      .Integer("Bottom", &TlxBitmapLink::Bottom, &TlxBitmapLink::SetBottom);
}

// ---- TlxBitmap's links ------------------------------------------------------------------------

std::unique_ptr<TlxBitmapLink> TlxBitmap::GetBitmapLink(const TRect& Rect) {
  auto link = std::make_unique<TlxBitmapLink>();
  link->SetImage(this);
  link->SetName(FName);
  link->SetRect(Rect);
  return link;
}

std::unique_ptr<TlxBitmapLink> TlxBitmap::GetBitmapLink(const std::string& Rect) {
  return GetBitmapLink(StrToRect(Rect));
}

}  // namespace lx
