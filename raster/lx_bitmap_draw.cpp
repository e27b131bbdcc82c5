// TlxBitmap drawing: onto surfaces and device contexts, tiling, merging, graphics and fills.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "raster/lx_bitmap.h"

namespace lx {

namespace {

using TLineOp = void (*)(const TlxColor* Src, TlxColor* Dst, int Count);

// The operator of a source surface's draw mode: blend, else key-colour transparency, else copy.
TLineOp LineOpOf(const TlxBitmap& S) {
  const TlxPixelOps& ops = ActivePixelOps();
  if (S.AlphaBlend()) return ops.BlendLine;
  if (S.Transparent()) return ops.TransparentCopyLine;
  return CopyLine;
}

bool IsOpaqueMode(const TlxBitmap& S) { return !S.AlphaBlend() && !S.Transparent(); }

// Rectangles from callers may reach to the ends of the integer range; their sizes are taken in
// 64 bits, and a rectangle whose size or position cannot be held in int draws nothing.
std::int64_t Width64(const TRect& R) { return std::int64_t{R.Right} - R.Left; }
std::int64_t Height64(const TRect& R) { return std::int64_t{R.Bottom} - R.Top; }

bool FitsInt(std::int64_t V) {
  return V >= std::numeric_limits<int>::min() && V <= std::numeric_limits<int>::max();
}

// Whether both sizes of R can be held in int.
bool SizesFit(const TRect& R) { return FitsInt(Width64(R)) && FitsInt(Height64(R)); }

// (L, T, L + W, T + H) when it fits.
bool SafeBounds(std::int64_t L, std::int64_t T, std::int64_t W, std::int64_t H, TRect& Out) {
  if (!FitsInt(L) || !FitsInt(T) || !FitsInt(L + W) || !FitsInt(T + H)) return false;
  Out = Rect(static_cast<int>(L), static_cast<int>(T), static_cast<int>(L + W),
             static_cast<int>(T + H));
  return true;
}

bool SafeOffset(const TRect& R, std::int64_t DX, std::int64_t DY, TRect& Out) {
  return SafeBounds(R.Left + DX, R.Top + DY, Width64(R), Height64(R), Out);
}

// The pixels a draw reads: a surface, or a copy of the part of it that is read.
struct TSource {
  const TlxColor* Bits;
  int Width;
  int Height;
  TLineOp Op;
  bool Opaque;
  const TlxColor* Pixel(int X, int Y) const {
    return Bits + X + static_cast<std::ptrdiff_t>(Y) * Width;
  }
};

// Rows of a destination: a surface (top-down) or a foreign bottom-up section.
struct TTarget {
  TlxColor* Row0;
  std::ptrdiff_t Stride;  // in pixels; negative for bottom-up memory
  int Width;
  int Height;
  TlxColor* Row(int Y) const { return Row0 + Y * Stride; }
};

TTarget TargetOf(TlxBitmap& T) { return {T.Bits(), T.Width(), T.Width(), T.Height()}; }

bool InsideSource(const TlxBitmap& S, const TRect& SR) {
  return SR.Left >= 0 && SR.Top >= 0 && SR.Right <= S.Width() && SR.Bottom <= S.Height();
}

// Whether the source's pixels and the target's rows share memory (a surface drawn onto
// itself).
bool Overlaps(const TlxBitmap& S, const TTarget& T) {
  if (!S.Bits() || !T.Row0 || T.Height <= 0) return false;
  const auto a0 = reinterpret_cast<std::uintptr_t>(S.Bits());
  const auto a1 = a0 + static_cast<std::uintptr_t>(S.Width()) * S.Height() * sizeof(TlxColor);
  const TlxColor* first = T.Stride >= 0 ? T.Row0 : T.Row(T.Height - 1);
  const TlxColor* last = T.Stride >= 0 ? T.Row(T.Height - 1) : T.Row0;
  const auto b0 = reinterpret_cast<std::uintptr_t>(first);
  const auto b1 = reinterpret_cast<std::uintptr_t>(last + T.Width);
  return a0 < b1 && b0 < a1;
}

// The core of every draw into pixel memory: SR of S into DR of T, nearest-neighbour when the
// sizes differ.
void DrawToTarget(const TlxBitmap& Surface, const TTarget& T, const TRect& DR, TRect SR) {
  if (!SizesFit(DR) || !SizesFit(SR)) return;
  if (SR.Width() <= 0 || SR.Height() <= 0) return;
  TRect C;
  if (!IntersectRect(C, DR, Rect(0, 0, T.Width, T.Height))) return;
  if (!InsideSource(Surface, SR)) return;
  if (!Surface.Bits() || !T.Row0) throw EAssertionFailed("Assertion failure");
  TSource S{Surface.Bits(), Surface.Width(), Surface.Height(), LineOpOf(Surface),
            IsOpaqueMode(Surface)};
  // Onto itself: read the part as it was before the draw, as through a temporary.
  TArrayOflxColor copy;
  if (Overlaps(Surface, T)) {
    copy.resize(static_cast<std::size_t>(SR.Width()) * static_cast<std::size_t>(SR.Height()));
    for (int y = 0; y < SR.Height(); ++y)
      std::memcpy(copy.data() + static_cast<std::size_t>(y) * SR.Width(),
                  Surface.GetPixelPtr(SR.Left, SR.Top + y), sizeof(TlxColor) * SR.Width());
    S.Bits = copy.data();
    S.Width = SR.Width();
    S.Height = SR.Height();
    SR = Rect(0, 0, SR.Width(), SR.Height());
  }
  const TLineOp op = S.Op;

  if (SR.Width() == DR.Width() && SR.Height() == DR.Height()) {
    const int sx = SR.Left + C.Left - DR.Left, sy = SR.Top + C.Top - DR.Top;
    for (int row = 0; row < C.Height(); ++row)
      op(S.Pixel(sx, sy + row), T.Row(C.Top + row) + C.Left, C.Width());
    return;
  }

  // Column map, computed once per draw.
  std::vector<int> cols(static_cast<std::size_t>(C.Width()));
  if (DR.Width() < 2) {
    std::fill(cols.begin(), cols.end(), (SR.Left + SR.Right - 1) / 2);
  } else {
    const float step = static_cast<float>(static_cast<double>(SR.Width() - 1) / (DR.Width() - 1));
    for (int i = 0; i < C.Width(); ++i)
      cols[i] = static_cast<int>(SR.Left + static_cast<double>(i + C.Left - DR.Left) * step);
  }
  const bool oneRow = DR.Height() < 2;
  const float stepY =
      oneRow ? 0.0f : static_cast<float>(static_cast<double>(SR.Height() - 1) / (DR.Height() - 1));
  auto sourceRow = [&](int J) {
    if (oneRow) return (SR.Top + SR.Bottom - 1) / 2;
    return static_cast<int>(SR.Top + static_cast<double>(J + C.Top - DR.Top) * stepY);
  };

  const bool opaque = S.Opaque;
  TArrayOflxColor sampled(opaque ? 0 : cols.size());
  int previous = -1;
  for (int j = 0; j < C.Height(); ++j) {
    const int sy = sourceRow(j);
    TlxColor* dst = T.Row(C.Top + j) + C.Left;
    const TlxColor* src = S.Pixel(0, sy);
    if (opaque) {
      if (sy == previous)
        CopyLine(T.Row(C.Top + j - 1) + C.Left, dst, C.Width());
      else
        for (int i = 0; i < C.Width(); ++i) dst[i] = src[cols[i]];
    } else {
      if (sy != previous)
        for (int i = 0; i < C.Width(); ++i) sampled[i] = src[cols[i]];
      op(sampled.data(), dst, C.Width());
    }
    previous = sy;
  }
}

void DrawToBitmap(const TlxBitmap& S, TlxBitmap* T, const TRect& DR, const TRect& SR) {
  if (T) DrawToTarget(S, TargetOf(*T), DR, SR);
}

TPoint WindowOrigin(HDC DC) {
  POINT origin{};
  GetWindowOrgEx(DC, &origin);
  return origin;
}

// The part of a device context that can be drawn on, in its logical coordinates; false when
// there is none.
bool DeviceArea(HDC DC, TRect& Out) {
  RECT box{};
  const int kind = GetClipBox(DC, &box);
  if (kind == ERROR_REGION || kind == NULLREGION || box.IsEmpty()) return false;
  Out = box;
  return true;
}

// TransparentBlt is used only on a screen deep enough to keep the key colour exact; the
// depth is measured once.
bool UseTransparentBlt() {
  static const bool use = ScreenBitsPerPixel() > 23;
  return use;
}

// The bottom-up 32-bit section selected into a foreign device context, if that is what it has.
bool FindBottomUpSection(HDC DC, TTarget& Out) {
  HGDIOBJ bitmap = GetCurrentObject(DC, OBJ_BITMAP);
  if (!bitmap) return false;
  DIBSECTION ds{};
  if (GetObject(bitmap, sizeof(DIBSECTION), &ds) != static_cast<int>(sizeof(DIBSECTION)))
    return false;
  if (!ds.dsBm.bmBits || ds.dsBm.bmBitsPixel != 32 || ds.dsBmih.biHeight <= 0 ||
      ds.dsBm.bmWidth <= 0 || ds.dsBm.bmHeight <= 0)
    return false;
  const std::ptrdiff_t stride =
      ds.dsBm.bmWidthBytes > 0 ? ds.dsBm.bmWidthBytes / 4 : ds.dsBm.bmWidth;
  auto* bits = static_cast<TlxColor*>(ds.dsBm.bmBits);
  Out = {bits + (ds.dsBm.bmHeight - 1) * stride, -stride, ds.dsBm.bmWidth, ds.dsBm.bmHeight};
  return true;
}

// Calls Draw(tile, source part) for every tile of SR over DR, columns left to right and
// tiles top to bottom within a column; with a non-empty Clip only tiles that meet it. Tiles
// outside Visible (the target's area, in DR's coordinates) would draw nothing and are not
// visited.
template <class TDrawTile>
void ForEachTile(const TRect& DR, const TRect& Clip, const TRect& SR, const TRect& Visible,
                 TDrawTile Draw) {
  if (!SizesFit(DR) || !SizesFit(SR)) return;
  const std::int64_t sw = SR.Width(), sh = SR.Height();
  const std::int64_t dw = DR.Width(), dh = DR.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  TRect area;
  if (!IntersectRect(area, DR, Visible)) return;
  const bool clipped = !Clip.IsEmpty();
  if (clipped && !IntersectRect(area, area, Clip)) return;
  const std::int64_t columns = (dw + sw - 1) / sw + 1;
  const std::int64_t rows = (dh + sh - 1) / sh + 1;
  // The first and last tiles that meet the area.
  const std::int64_t c0 = (std::int64_t{area.Left} - DR.Left) / sw;
  const std::int64_t c1 = std::min(columns - 1, (std::int64_t{area.Right} - 1 - DR.Left) / sw);
  const std::int64_t r0 = (std::int64_t{area.Top} - DR.Top) / sh;
  const std::int64_t r1 = std::min(rows - 1, (std::int64_t{area.Bottom} - 1 - DR.Top) / sh);
  for (std::int64_t c = c0; c <= c1; ++c) {
    for (std::int64_t r = r0; r <= r1; ++r) {
      const std::int64_t left = DR.Left + c * sw, top = DR.Top + r * sh;
      const TRect tile = Rect(static_cast<int>(left), static_cast<int>(top),
                              static_cast<int>(std::min<std::int64_t>(left + sw, DR.Right)),
                              static_cast<int>(std::min<std::int64_t>(top + sh, DR.Bottom)));
      if (tile.IsEmpty()) break;
      TRect common;
      if (clipped && !IntersectRect(common, tile, Clip)) continue;
      Draw(tile, Rect(SR.Left, SR.Top, SR.Left + tile.Width(), SR.Top + tile.Height()));
    }
  }
}

// Everything that int can address: no limit of its own.
constexpr TRect kAnywhere{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

}  // namespace

// ---- Draw -----------------------------------------------------------------------------------

void TlxBitmap::Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect) const {
  if (!SizesFit(DstRect) || !SizesFit(SrcRect)) return;
  if (TlxBitmap* target = FindBitmapByDC(DC)) {
    const TPoint origin = WindowOrigin(DC);
    TRect dr;
    if (SafeOffset(DstRect, -std::int64_t{origin.X}, -std::int64_t{origin.Y}, dr))
      DrawToBitmap(*this, target, dr, SrcRect);
    return;
  }
  if (!DC || !FDC) return;
  const int x = DstRect.Left, y = DstRect.Top, w = DstRect.Width(), h = DstRect.Height();
  const int sx = SrcRect.Left, sy = SrcRect.Top, sw = SrcRect.Width(), sh = SrcRect.Height();
  if (FAlphaBlend || (FTransparent && !UseTransparentBlt())) {
    // Compose over a copy of the device's pixels, then put the result back: only the part of
    // the destination that the device has.
    if (w <= 0 || h <= 0) return;
    TRect device, part;
    if (!DeviceArea(DC, device) || !IntersectRect(part, DstRect, device)) return;
    TlxBitmap temp;
    temp.SetSize(part.Width(), part.Height());
    BitBlt(temp.DC(), 0, 0, part.Width(), part.Height(), DC, part.Left, part.Top, SRCCOPY);
    TRect dr;
    if (!SafeOffset(DstRect, -std::int64_t{part.Left}, -std::int64_t{part.Top}, dr)) return;
    DrawToBitmap(*this, &temp, dr, SrcRect);
    BitBlt(DC, part.Left, part.Top, part.Width(), part.Height(), temp.DC(), 0, 0, SRCCOPY);
  } else if (FTransparent) {
    TransparentBlt(DC, x, y, w, h, FDC, sx, sy, sw, sh, TransparentKeyColor & 0x00FFFFFFu);
  } else {
    SetStretchBltMode(DC, COLORONCOLOR);
    StretchBlt(DC, x, y, w, h, FDC, sx, sy, sw, sh, SRCCOPY);
  }
}

void TlxBitmap::Draw(HDC DC, int X, int Y) const { Draw(DC, X, Y, Rect(0, 0, FWidth, FHeight)); }

void TlxBitmap::Draw(HDC DC, int X, int Y, const TRect& SrcRect) const {
  TRect dr;
  if (SafeBounds(X, Y, Width64(SrcRect), Height64(SrcRect), dr)) Draw(DC, dr, SrcRect);
}

void TlxBitmap::Draw(HDC DC, const TRect& DstRect) const {
  Draw(DC, DstRect, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(TCanvas* Canvas, int X, int Y) const {
  if (Canvas) Draw(Canvas->Handle(), X, Y);
}

void TlxBitmap::Draw(TCanvas* Canvas, int X, int Y, const TRect& SrcRect) const {
  if (Canvas) Draw(Canvas->Handle(), X, Y, SrcRect);
}

void TlxBitmap::Draw(TCanvas* Canvas, const TRect& DstRect) const {
  if (Canvas) Draw(Canvas->Handle(), DstRect);
}

void TlxBitmap::Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) const {
  if (Canvas) Draw(Canvas->Handle(), DstRect, SrcRect);
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, int X, int Y) const {
  Draw(Bitmap, X, Y, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, int X, int Y, const TRect& SrcRect) const {
  TRect dr;
  if (SafeBounds(X, Y, Width64(SrcRect), Height64(SrcRect), dr))
    DrawToBitmap(*this, Bitmap, dr, SrcRect);
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, const TRect& DstRect) const {
  DrawToBitmap(*this, Bitmap, DstRect, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) const {
  DrawToBitmap(*this, Bitmap, DstRect, SrcRect);
}

// ---- Tile and TileClip ----------------------------------------------------------------------

void TlxBitmap::Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect) const {
  if (!DC) return;
  if (TlxBitmap* target = FindBitmapByDC(DC)) {
    const TPoint origin = WindowOrigin(DC);
    TRect visible;
    if (!SafeBounds(origin.X, origin.Y, target->Width(), target->Height(), visible)) return;
    ForEachTile(DstRect, TRect{}, SrcRect, visible, [&](const TRect& D, const TRect& S) {
      DrawToBitmap(*this, target, D.Offset(-origin.X, -origin.Y), S);
    });
    return;
  }
  TTarget section;
  if (FindBottomUpSection(DC, section)) {
    const TPoint origin = WindowOrigin(DC);
    TRect visible;
    if (!SafeBounds(origin.X, origin.Y, section.Width, section.Height, visible)) return;
    ForEachTile(DstRect, TRect{}, SrcRect, visible, [&](const TRect& D, const TRect& S) {
      DrawToTarget(*this, section, D.Offset(-origin.X, -origin.Y), S);
    });
    return;
  }
  TRect device;
  if (!DeviceArea(DC, device)) return;
  ForEachTile(DstRect, TRect{}, SrcRect, device,
              [&](const TRect& D, const TRect& S) { Draw(DC, D, S); });
}

void TlxBitmap::Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) const {
  if (Canvas) Tile(Canvas->Handle(), DstRect, SrcRect);
}

void TlxBitmap::Tile(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) const {
  if (!Bitmap) return;
  ForEachTile(DstRect, TRect{}, SrcRect, Rect(0, 0, Bitmap->Width(), Bitmap->Height()),
              [&](const TRect& D, const TRect& S) { DrawToBitmap(*this, Bitmap, D, S); });
}

void TlxBitmap::TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) const {
  // Draw onto a DC already takes another surface's DC as that surface; foreign sections are
  // written directly only by Tile.
  if (!DC) return;
  TRect visible = kAnywhere;
  if (TlxBitmap* target = FindBitmapByDC(DC)) {
    const TPoint origin = WindowOrigin(DC);
    if (!SafeBounds(origin.X, origin.Y, target->Width(), target->Height(), visible)) return;
  } else if (!DeviceArea(DC, visible)) {
    return;
  }
  ForEachTile(DstRect, DstClip, SrcRect, visible,
              [&](const TRect& D, const TRect& S) { Draw(DC, D, S); });
}

void TlxBitmap::TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) const {
  if (Canvas) TileClip(Canvas->Handle(), DstRect, DstClip, SrcRect);
}

void TlxBitmap::TileClip(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) const {
  if (!Bitmap) return;
  ForEachTile(DstRect, DstClip, SrcRect, Rect(0, 0, Bitmap->Width(), Bitmap->Height()),
              [&](const TRect& D, const TRect& S) { DrawToBitmap(*this, Bitmap, D, S); });
}

// ---- MergeDraw, DrawGraphic, FillRect -------------------------------------------------------

void TlxBitmap::MergeDraw(TlxBitmap* Bitmap, int X, int Y, TRect SrcRect) {
  if (!Bitmap || !Bitmap->Bits() || !FBits) return;
  if (SrcRect.Left < 0) {
    X -= SrcRect.Left;
    SrcRect.Left = 0;
  }
  if (SrcRect.Top < 0) {
    Y -= SrcRect.Top;
    SrcRect.Top = 0;
  }
  SrcRect.Right = std::min(SrcRect.Right, Bitmap->Width());
  SrcRect.Bottom = std::min(SrcRect.Bottom, Bitmap->Height());
  for (int x = SrcRect.Left; x < SrcRect.Right; ++x) {
    const int dx = X + x - SrcRect.Left;
    if (dx < 0 || dx >= FWidth) continue;
    for (int y = SrcRect.Top; y < SrcRect.Bottom; ++y) {
      const int dy = Y + y - SrcRect.Top;
      if (dy < 0 || dy >= FHeight) continue;
      TlxColor& d = *GetPixelPtr(dx, dy);
      const TlxColor a = d >> 24;
      if (a == 0)
        d = *Bitmap->GetPixelPtr(x, y);
      else if (a < 255)
        d = MergePixel(d, *Bitmap->GetPixelPtr(x, y));
    }
  }
}

void TlxBitmap::DrawGraphic(TGraphic* Graphic, const TRect& DstRect) {
  if (!Graphic || !FBits) return;
  // Paint over magenta; whatever the graphic leaves magenta stays untouched here.
  constexpr TColor kMagenta = 0xFF00FF;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(FWidth, FHeight);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(kMagenta);
  canvas->Rectangle(-1, -1, FWidth + 1, FHeight + 1);
  canvas->StretchDraw(DstRect, Graphic);
  for (int y = 0; y < FHeight; ++y) {
    const auto* src = static_cast<const TlxColor*>(bitmap.ScanLine(y));
    TlxColor* dst = GetScanLine(y);
    for (int x = 0; x < FWidth; ++x)
      if ((src[x] & 0x00FFFFFFu) != 0x00FF00FFu) dst[x] = src[x];
  }
}

void TlxBitmap::FillRect(TRect R, TlxColor Color) {
  if (!FBits) return;
  R.Left = std::max(R.Left, 0);
  R.Top = std::max(R.Top, 0);
  R.Right = std::min(R.Right, FWidth);
  R.Bottom = std::min(R.Bottom, FHeight);
  if (R.Width() <= 0 || R.Height() <= 0) return;
  const TlxPixelOps& ops = ActivePixelOps();
  if (FAlphaBlend) {
    const TArrayOflxColor run(static_cast<std::size_t>(R.Width()), Color);
    for (int y = R.Top; y < R.Bottom; ++y)
      ops.BlendLine(run.data(), GetPixelPtr(R.Left, y), R.Width());
  } else {
    for (int y = R.Top; y < R.Bottom; ++y) ops.FillLine(GetPixelPtr(R.Left, y), R.Width(), Color);
  }
}

// ---- canvas-style members: text and shapes go through Canvas ---------------------------------

void TlxBitmap::MoveTo(int, int) {}
void TlxBitmap::LineTo(int, int, TlxColor) {}
void TlxBitmap::FillRoundRect(const TRect&, int, TlxColor) {}
void TlxBitmap::FillHalftoneRect(const TRect&, TlxColor, TlxColor) {}
void TlxBitmap::FillGradientRect(const TRect&, TlxColor, TlxColor, bool) {}
void TlxBitmap::FillRadialGradientRect(const TRect&, TlxColor, TlxColor, TPoint) {}
void TlxBitmap::FillEllipse(const TRect&, TlxColor) {}
void TlxBitmap::FillPolygon(const std::vector<TPoint>&, TlxColor) {}
void TlxBitmap::FillHalftonePolygon(const std::vector<TPoint>&, TlxColor, TlxColor) {}
void TlxBitmap::DrawEdge(const TRect&, TlxColor, TlxColor) {}
void TlxBitmap::DrawBevel(const TRect&, TlxColor, int, bool) {}
void TlxBitmap::DrawRect(const TRect&, TlxColor) {}
void TlxBitmap::DrawFocusRect(const TRect&, TlxColor) {}
void TlxBitmap::DrawRoundRect(const TRect&, int, TlxColor) {}
void TlxBitmap::DrawLine(const TRect&, TlxColor) {}
void TlxBitmap::DrawEllipse(const TRect&, TlxColor) {}
void TlxBitmap::DrawPolygon(const std::vector<TPoint>&, TlxColor) {}
int TlxBitmap::DrawText(const std::string&, const TRect&, std::uint32_t) { return 0; }
int TlxBitmap::DrawText(const std::string&, int, int) { return 0; }
int TlxBitmap::DrawVerticalText(const std::string&, const TRect&, std::uint32_t, bool) { return 0; }
int TlxBitmap::TextWidth(const std::string&, std::uint32_t) { return 0; }
int TlxBitmap::TextHeight(const std::string&) { return 0; }

}  // namespace lx
