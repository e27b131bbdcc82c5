// TlxBitmap drawing: onto surfaces and device contexts, tiling, merging, graphics and fills.
#include <algorithm>
#include <cstring>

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

bool IsOpaqueMode(const TlxBitmap& S) {
  return !S.AlphaBlend() && !S.Transparent();
}

// Rows of a destination: a surface (top-down) or a foreign bottom-up section.
struct TTarget {
  TlxColor* Row0;
  std::ptrdiff_t Stride;  // in pixels; negative for bottom-up memory
  int Width;
  int Height;
  TlxColor* Row(int Y) const { return Row0 + Y * Stride; }
};

TTarget TargetOf(TlxBitmap& T) {
  return {T.Bits(), T.Width(), T.Width(), T.Height()};
}

bool InsideSource(const TlxBitmap& S, const TRect& SR) {
  return SR.Left >= 0 && SR.Top >= 0 && SR.Right <= S.Width() && SR.Bottom <= S.Height();
}

// The core of every draw into pixel memory: SR of S into DR of T, nearest-neighbour when the
// sizes differ.
void DrawToTarget(const TlxBitmap& S, const TTarget& T, const TRect& DR, const TRect& SR) {
  if (SR.Width() <= 0 || SR.Height() <= 0) return;
  TRect C;
  if (!IntersectRect(C, DR, Rect(0, 0, T.Width, T.Height))) return;
  if (!InsideSource(S, SR)) return;
  if (!S.Bits() || !T.Row0) throw EAssertionFailed("Assertion failure");
  const TLineOp op = LineOpOf(S);

  if (SR.Width() == DR.Width() && SR.Height() == DR.Height()) {
    const int sx = SR.Left + C.Left - DR.Left, sy = SR.Top + C.Top - DR.Top;
    for (int row = 0; row < C.Height(); ++row)
      op(S.GetPixelPtr(sx, sy + row), T.Row(C.Top + row) + C.Left, C.Width());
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

  const bool opaque = IsOpaqueMode(S);
  TArrayOflxColor sampled(opaque ? 0 : cols.size());
  int previous = -1;
  for (int j = 0; j < C.Height(); ++j) {
    const int sy = sourceRow(j);
    TlxColor* dst = T.Row(C.Top + j) + C.Left;
    const TlxColor* src = S.GetScanLine(sy);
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
// tiles top to bottom within a column; with a non-empty Clip only tiles that meet it.
template <class TDrawTile>
void ForEachTile(const TRect& DR, const TRect& Clip, const TRect& SR, TDrawTile Draw) {
  const int sw = SR.Width(), sh = SR.Height();
  if (sw <= 0 || sh <= 0 || DR.Width() <= 0 || DR.Height() <= 0) return;
  const int columns = (DR.Width() + sw - 1) / sw + 1;
  const int rows = (DR.Height() + sh - 1) / sh + 1;
  const bool clipped = !Clip.IsEmpty();
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      TRect tile;
      const TRect whole = Bounds(DR.Left + c * sw, DR.Top + r * sh, sw, sh);
      if (!IntersectRect(tile, whole, DR)) break;
      TRect common;
      if (clipped && !IntersectRect(common, tile, Clip)) continue;
      Draw(tile, Rect(SR.Left, SR.Top, SR.Left + tile.Width(), SR.Top + tile.Height()));
    }
  }
}

}  // namespace

// ---- Draw -----------------------------------------------------------------------------------

void TlxBitmap::Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect) {
  if (TlxBitmap* target = FindBitmapByDC(DC)) {
    const TPoint origin = WindowOrigin(DC);
    DrawToBitmap(*this, target, DstRect.Offset(-origin.X, -origin.Y), SrcRect);
    return;
  }
  if (!DC || !FDC) return;
  const int x = DstRect.Left, y = DstRect.Top, w = DstRect.Width(), h = DstRect.Height();
  const int sx = SrcRect.Left, sy = SrcRect.Top, sw = SrcRect.Width(), sh = SrcRect.Height();
  if (FAlphaBlend || (FTransparent && !UseTransparentBlt())) {
    // Compose over a copy of the device's pixels, then put the result back.
    if (w <= 0 || h <= 0) return;
    TlxBitmap temp;
    temp.SetSize(w, h);
    BitBlt(temp.DC(), 0, 0, w, h, DC, x, y, SRCCOPY);
    DrawToBitmap(*this, &temp, Rect(0, 0, w, h), SrcRect);
    BitBlt(DC, x, y, w, h, temp.DC(), 0, 0, SRCCOPY);
  } else if (FTransparent) {
    TransparentBlt(DC, x, y, w, h, FDC, sx, sy, sw, sh, TransparentKeyColor & 0x00FFFFFFu);
  } else {
    SetStretchBltMode(DC, COLORONCOLOR);
    StretchBlt(DC, x, y, w, h, FDC, sx, sy, sw, sh, SRCCOPY);
  }
}

void TlxBitmap::Draw(HDC DC, int X, int Y) {
  Draw(DC, X, Y, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(HDC DC, int X, int Y, const TRect& SrcRect) {
  Draw(DC, Bounds(X, Y, SrcRect.Width(), SrcRect.Height()), SrcRect);
}

void TlxBitmap::Draw(HDC DC, const TRect& DstRect) {
  Draw(DC, DstRect, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(TCanvas* Canvas, int X, int Y) {
  Draw(Canvas->Handle(), X, Y);
}

void TlxBitmap::Draw(TCanvas* Canvas, int X, int Y, const TRect& SrcRect) {
  Draw(Canvas->Handle(), X, Y, SrcRect);
}

void TlxBitmap::Draw(TCanvas* Canvas, const TRect& DstRect) {
  Draw(Canvas->Handle(), DstRect);
}

void TlxBitmap::Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
  Draw(Canvas->Handle(), DstRect, SrcRect);
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, int X, int Y) {
  Draw(Bitmap, X, Y, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, int X, int Y, const TRect& SrcRect) {
  DrawToBitmap(*this, Bitmap, Bounds(X, Y, SrcRect.Width(), SrcRect.Height()), SrcRect);
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, const TRect& DstRect) {
  DrawToBitmap(*this, Bitmap, DstRect, Rect(0, 0, FWidth, FHeight));
}

void TlxBitmap::Draw(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
  DrawToBitmap(*this, Bitmap, DstRect, SrcRect);
}

// ---- Tile and TileClip ----------------------------------------------------------------------

void TlxBitmap::Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect) {
  if (TlxBitmap* target = FindBitmapByDC(DC)) {
    const TPoint origin = WindowOrigin(DC);
    ForEachTile(DstRect, TRect{}, SrcRect, [&](const TRect& D, const TRect& S) {
      DrawToBitmap(*this, target, D.Offset(-origin.X, -origin.Y), S);
    });
    return;
  }
  TTarget section;
  if (DC && FindBottomUpSection(DC, section)) {
    const TPoint origin = WindowOrigin(DC);
    ForEachTile(DstRect, TRect{}, SrcRect, [&](const TRect& D, const TRect& S) {
      DrawToTarget(*this, section, D.Offset(-origin.X, -origin.Y), S);
    });
    return;
  }
  ForEachTile(DstRect, TRect{}, SrcRect, [&](const TRect& D, const TRect& S) { Draw(DC, D, S); });
}

void TlxBitmap::Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
  Tile(Canvas->Handle(), DstRect, SrcRect);
}

void TlxBitmap::Tile(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
  ForEachTile(DstRect, TRect{}, SrcRect,
              [&](const TRect& D, const TRect& S) { DrawToBitmap(*this, Bitmap, D, S); });
}

void TlxBitmap::TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) {
  // Draw onto a DC already takes another surface's DC as that surface; foreign sections are
  // written directly only by Tile.
  ForEachTile(DstRect, DstClip, SrcRect, [&](const TRect& D, const TRect& S) { Draw(DC, D, S); });
}

void TlxBitmap::TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) {
  TileClip(Canvas->Handle(), DstRect, DstClip, SrcRect);
}

void TlxBitmap::TileClip(TlxBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) {
  ForEachTile(DstRect, DstClip, SrcRect,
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
int TlxBitmap::DrawText(const std::string&, const TRect&, std::uint32_t) {
  return 0;
}
int TlxBitmap::DrawText(const std::string&, int, int) {
  return 0;
}
int TlxBitmap::DrawVerticalText(const std::string&, const TRect&, std::uint32_t, bool) {
  return 0;
}
int TlxBitmap::TextWidth(const std::string&, std::uint32_t) {
  return 0;
}
int TlxBitmap::TextHeight(const std::string&) {
  return 0;
}

}  // namespace lx
