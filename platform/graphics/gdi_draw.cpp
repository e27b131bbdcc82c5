// Pixel access and the drawing operations of device contexts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/pixel_math.h"

namespace lx {

// ---- Palette matching ------------------------------------------------------------------------

namespace {

// Returns the palette entry with the smallest squared RGB distance to P; P's alpha byte is
// ignored. On a tie the earliest index wins, and an exact match stops the scan. With Count 0 the
// result is 0. Example: for P = 0x00FF0000 against the entries black and red, the distances are
// 65025 and 0, so the result is 1.
int NearestIndex(const RGBQUAD* Colors, int Count, TPixel P) {
  int R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
  int Best = 0;
  int BestDist = INT32_MAX;
  for (int i = 0; i < Count; ++i) {
    int dr = Colors[i].rgbRed - R, dg = Colors[i].rgbGreen - G, db = Colors[i].rgbBlue - B;
    int Dist = dr * dr + dg * dg + db * db;
    if (Dist < BestDist) {
      BestDist = Dist;
      Best = i;
      if (Dist == 0) break;
    }
  }
  return Best;
}

// Position and width of a channel mask.
struct TChannel {
  int Shift = 0;
  int Bits = 0;
};

// Counts the zero bits below the mask, then the run of one bits above them. Any bits above that
// first run are ignored. A zero mask gives Shift 0 and Bits 0, which callers treat as an absent
// channel. Example: 0x07E0 gives Shift 5 and Bits 6.
TChannel ChannelOf(DWORD Mask) {
  TChannel C;
  if (!Mask) return C;
  while (!(Mask & 1)) {
    Mask >>= 1;
    ++C.Shift;
  }
  while (Mask & 1) {
    Mask >>= 1;
    ++C.Bits;
  }
  return C;
}

// Scales a masked field to 0..255. A field wider than 8 bits loses its low bits. A narrower field
// is scaled with rounding. Example: a 5-bit value of 31 gives (31*255+15)/31 = 255, and 16 gives
// (4080+15)/31 = 132.
DWORD ExtractChannel(DWORD V, DWORD Mask) {
  TChannel C = ChannelOf(Mask);
  if (!C.Bits) return 0;
  DWORD X = (V & Mask) >> C.Shift;
  if (C.Bits >= 8) return X >> (C.Bits - 8);
  DWORD Max = (1u << C.Bits) - 1;
  return (X * 255 + Max / 2) / Max;
}

// The inverse of ExtractChannel, rounding to the nearest field value. The final mask trims
// anything shifted past the field. Example: 200 into a 6-bit green at 0x07E0 gives
// (200*63+127)/255 = 49, and 49 << 5 = 0x620.
DWORD InsertChannel(DWORD Value8, DWORD Mask) {
  TChannel C = ChannelOf(Mask);
  if (!C.Bits) return 0;
  DWORD X;
  if (C.Bits >= 8) {
    X = Value8 << (C.Bits - 8);
  } else {
    DWORD Max = (1u << C.Bits) - 1;
    X = (Value8 * Max + 127) / 255;
  }
  return (X << C.Shift) & Mask;
}

// Reads the raw value of pixel X in a row. 1-bit rows hold the leftmost pixel in the top bit, and
// 4-bit rows hold it in the high nibble. 16-, 24- and 32-bit values are little-endian. Any
// BitCount other than 1, 4, 8, 16 or 24 is read as 32 bits, and memcpy keeps that read free of
// alignment needs.
DWORD LoadRaw(const BYTE* Row, int X, int BitCount) {
  switch (BitCount) {
    case 1: return (Row[X >> 3] >> (7 - (X & 7))) & 1;
    case 4: return (Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 15;
    case 8: return Row[X];
    case 16: return Row[2 * X] | (static_cast<DWORD>(Row[2 * X + 1]) << 8);
    case 24: {
      const BYTE* p = Row + 3 * X;
      return p[0] | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
    }
    default: {
      DWORD V;
      std::memcpy(&V, Row + 4 * X, 4);
      return V;
    }
  }
}

// Mirrors LoadRaw. For 1- and 4-bit rows the other pixels that share the byte are kept. V is cut
// to the field width.
void StoreRaw(BYTE* Row, int X, int BitCount, DWORD V) {
  switch (BitCount) {
    case 1: {
      BYTE Bit = static_cast<BYTE>(0x80 >> (X & 7));
      Row[X >> 3] = static_cast<BYTE>(V & 1 ? Row[X >> 3] | Bit : Row[X >> 3] & ~Bit);
      break;
    }
    case 4: {
      BYTE& b = Row[X >> 1];
      b = static_cast<BYTE>((X & 1) ? (b & 0xF0) | (V & 15) : (b & 0x0F) | ((V & 15) << 4));
      break;
    }
    case 8: Row[X] = static_cast<BYTE>(V); break;
    case 16:
      Row[2 * X] = static_cast<BYTE>(V);
      Row[2 * X + 1] = static_cast<BYTE>(V >> 8);
      break;
    case 24:
      Row[3 * X] = static_cast<BYTE>(V);
      Row[3 * X + 1] = static_cast<BYTE>(V >> 8);
      Row[3 * X + 2] = static_cast<BYTE>(V >> 16);
      break;
    default: std::memcpy(Row + 4 * X, &V, 4); break;
  }
}

}  // namespace

// Keeps the pointer rather than a copy, so Colors must stay alive while the matcher is in use. The
// cache is cleared because its indexes belong to the previous palette.
void TPaletteMatcher::Reset(const RGBQUAD* Colors, int Count) {
  FColors = Colors;
  FCount = Count;
  FCache.clear();
}

// Alpha is masked off so that colours differing only in alpha share one cache entry. The cache is
// bounded: once it passes 65536 entries it is dropped whole before the new entry is added.
BYTE TPaletteMatcher::Nearest(TPixel P) {
  P &= 0xFFFFFF;
  auto It = FCache.find(P);
  if (It != FCache.end()) return It->second;
  if (FCache.size() > 65536) FCache.clear();
  BYTE Index = static_cast<BYTE>(NearestIndex(FColors, FCount, P));
  FCache.emplace(P, Index);
  return Index;
}

// ---- Pixel views -----------------------------------------------------------------------------

bool TPixelView::SameMemory(const TPixelView& Other) const {
  // Tests whether the byte ranges of the two views overlap. Each range runs from its lowest row
  // start to one pitch past its highest row, so bottom-up views with a negative Pitch work through
  // min and max. An invalid view never overlaps. The ranges are half-open, so views that merely
  // touch do not count.
  if (!Valid() || !Other.Valid()) return false;
  auto Span = [](const TPixelView& V) {
    const BYTE* A = V.Row(0);
    const BYTE* B = V.Row(V.Height - 1);
    return std::pair<const BYTE*, const BYTE*>(std::min(A, B), std::max(A, B) + std::abs(V.Pitch));
  };
  auto [A0, A1] = Span(*this);
  auto [B0, B1] = Span(Other);
  return A0 < B1 && B0 < A1;
}

// Converts a 0xAARRGGBB pixel to the raw value of this format. Palette formats use the cached
// matcher when one is attached and a full scan otherwise. Masked formats place each channel by its
// mask and drop alpha. 24 bits drops alpha, and unmasked 32 bits stores P as it is, alpha
// included.
DWORD TPixelView::Pack(TPixel P) const {
  switch (BitCount) {
    case 1:
    case 4:
    case 8:
      if (Matcher) return Matcher->Nearest(P);
      return static_cast<DWORD>(NearestIndex(Colors, ColorCount, P));
    case 16:
      if (Masks[0] | Masks[1] | Masks[2])
        return InsertChannel((P >> 16) & 0xFF, Masks[0]) |
               InsertChannel((P >> 8) & 0xFF, Masks[1]) | InsertChannel(P & 0xFF, Masks[2]);
      // Unmasked 16 bits is 5-5-5 from the top five bits of each channel. Example: 0xFF8040 gives
      // (31<<10)|(16<<5)|8 = 0x7E08.
      return (((P >> 19) & 31) << 10) | (((P >> 11) & 31) << 5) | ((P >> 3) & 31);
    case 24: return P & 0xFFFFFF;
    default:
      if (Masks[0] | Masks[1] | Masks[2])
        return InsertChannel((P >> 16) & 0xFF, Masks[0]) |
               InsertChannel((P >> 8) & 0xFF, Masks[1]) | InsertChannel(P & 0xFF, Masks[2]);
      return P;
  }
}

// Converts a raw value back to a pixel. A palette index past ColorCount gives opaque black. Masked
// and 16- or 24-bit formats come back opaque, while unmasked 32 bits keeps its stored alpha.
TPixel TPixelView::Unpack(DWORD V) const {
  switch (BitCount) {
    case 1:
    case 4:
    case 8: {
      if (static_cast<int>(V) >= ColorCount) return 0xFF000000u;
      const RGBQUAD& Q = Colors[V];
      return 0xFF000000u | (static_cast<TPixel>(Q.rgbRed) << 16) |
             (static_cast<TPixel>(Q.rgbGreen) << 8) | Q.rgbBlue;
    }
    case 16: {
      if (Masks[0] | Masks[1] | Masks[2])
        return 0xFF000000u | (ExtractChannel(V, Masks[0]) << 16) |
               (ExtractChannel(V, Masks[1]) << 8) | ExtractChannel(V, Masks[2]);
      // Repeats the top bits in the low bits so that 31 maps to 255 and 16 maps to (128 | 4) =
      // 132.
      auto Expand = [](DWORD x) { return (x << 3) | (x >> 2); };
      return 0xFF000000u | (Expand((V >> 10) & 31) << 16) | (Expand((V >> 5) & 31) << 8) |
             Expand(V & 31);
    }
    case 24: return 0xFF000000u | V;
    default:
      if (Masks[0] | Masks[1] | Masks[2])
        return 0xFF000000u | (ExtractChannel(V, Masks[0]) << 16) |
               (ExtractChannel(V, Masks[1]) << 8) | ExtractChannel(V, Masks[2]);
      return V;
  }
}

// Coordinates are not checked here, so callers such as TPaint must clip first.
TPixel TPixelView::Get(int X, int Y) const { return Unpack(LoadRaw(Row(Y), X, BitCount)); }

void TPixelView::Set(int X, int Y, TPixel P) { StoreRaw(Row(Y), X, BitCount, Pack(P)); }

// Two fast paths exist. Unmasked 32 bits copies memory, keeping stored alpha. 24 bits expands each
// blue, green, red triple and sets alpha to 255, which matches Unpack. memmove tolerates Out
// overlapping the row.
void TPixelView::ReadRow(int X, int Y, int Count, TPixel* Out) const {
  const BYTE* R = Row(Y);
  if (BitCount == 32 && !(Masks[0] | Masks[1] | Masks[2])) {
    std::memmove(Out, R + 4 * X, static_cast<std::size_t>(Count) * 4);
    return;
  }
  if (BitCount == 24) {
    const BYTE* p = R + 3 * X;
    for (int i = 0; i < Count; ++i, p += 3)
      Out[i] =
          0xFF000000u | p[0] | (static_cast<TPixel>(p[1]) << 8) | (static_cast<TPixel>(p[2]) << 16);
    return;
  }
  for (int i = 0; i < Count; ++i) Out[i] = Unpack(LoadRaw(R, X + i, BitCount));
}

// The 24-bit path drops alpha, as Pack does. Unmasked 32 bits writes the pixels as given.
void TPixelView::WriteRow(int X, int Y, int Count, const TPixel* In) {
  BYTE* R = Row(Y);
  if (BitCount == 32 && !(Masks[0] | Masks[1] | Masks[2])) {
    std::memmove(R + 4 * X, In, static_cast<std::size_t>(Count) * 4);
    return;
  }
  if (BitCount == 24) {
    BYTE* p = R + 3 * X;
    for (int i = 0; i < Count; ++i, p += 3) {
      p[0] = static_cast<BYTE>(In[i]);
      p[1] = static_cast<BYTE>(In[i] >> 8);
      p[2] = static_cast<BYTE>(In[i] >> 16);
    }
    return;
  }
  for (int i = 0; i < Count; ++i) StoreRaw(R, X + i, BitCount, Pack(In[i]));
}

// The colour is packed once, so a palette search is paid once per run instead of once per pixel.
void TPixelView::FillRow(int X, int Y, int Count, TPixel P) {
  BYTE* R = Row(Y);
  if (BitCount == 32 && !(Masks[0] | Masks[1] | Masks[2])) {
    std::fill_n(reinterpret_cast<TPixel*>(R) + X, Count, P);
    return;
  }
  DWORD V = Pack(P);
  for (int i = 0; i < Count; ++i) StoreRaw(R, X + i, BitCount, V);
}

// ---- The device side of an operation ---------------------------------------------------------

namespace {

// What fills an area: a colour, or a hatch over a background.
struct TFill {
  // Used as the solid colour, or as the colour of the hatch lines.
  TPixel Color = 0;
  int Hatch = -1;       // HS_ value, -1 for solid
  bool Opaque = false;  // hatch background drawn
  TPixel Background = 0;
  bool Empty = false;  // nothing to draw
};

// Hatch lines repeat every 8 pixels. With two's complement, & 7 also works for negative
// coordinates: X = -3, Y = 5 gives X - Y = -8, which is a hit. Any Hatch value not listed draws
// both diagonals. Callers pass device coordinates, so the pattern is anchored to the device
// origin.
bool HatchHit(int Hatch, int X, int Y) {
  switch (Hatch) {
    case HS_HORIZONTAL: return (Y & 7) == 0;
    case HS_VERTICAL: return (X & 7) == 0;
    case HS_FDIAGONAL: return ((X - Y) & 7) == 0;
    case HS_BDIAGONAL: return ((X + Y) & 7) == 0;
    case HS_CROSS: return (Y & 7) == 0 || (X & 7) == 0;
    default: return ((X - Y) & 7) == 0 || ((X + Y) & 7) == 0;
  }
}

// A null brush or a BS_NULL brush yields an Empty fill, which every drawing routine skips. A
// hatched brush takes its background mode and colour from the DC at the time of the call. Every
// other style fills solid with the brush colour.
TFill BrushFill(TDeviceContext* D, TGdiBrush* B) {
  TFill F;
  if (!B || B->Style == BS_NULL) {
    F.Empty = true;
    return F;
  }
  F.Color = ColorRefToPixel(B->Color);
  if (B->Style == BS_HATCHED) {
    F.Hatch = B->Hatch;
    F.Opaque = D->State.BkMode == OPAQUE;
    F.Background = ColorRefToPixel(D->State.BkColor);
  }
  return F;
}

// A drawing operation on one device context: its pixels, the device-to-surface offset and
// the clip, in device coordinates; tells the target what changed when it ends.
class TPaint {
 public:
  // A DC with a target draws onto the target's surface, offset by the DC's origin. Otherwise it
  // draws onto the selected bitmap with no offset. Without either, the view stays invalid, the
  // clip stays empty and Ok() is false.
  explicit TPaint(TDeviceContext* D) : FDC(D) {
    if (D->Target) {
      View = D->Target->Surface();
      OX = D->Origin.X;
      OY = D->Origin.Y;
    } else if (D->State.Bitmap) {
      View = D->State.Bitmap->View();
    }
    if (View.Valid()) Clip = EffectiveClip(D).Rects();
  }
  // Reports the bounding box of everything touched, moved into surface coordinates, and only to a
  // target; bitmaps get no report. The object therefore has to live until the last pixel of the
  // operation is drawn.
  ~TPaint() {
    if (FDC->Target && !FDirty.IsEmpty()) FDC->Target->Changed(FDirty.Offset(OX, OY));
  }
  TPaint(const TPaint&) = delete;
  TPaint& operator=(const TPaint&) = delete;

  // An empty clip means nothing can show; it also covers an invalid view.
  bool Ok() const { return !Clip.empty(); }
  // The rows any span can reach (the clip's bands are sorted from the top); a shape's rows
  // outside them are skipped, so a huge shape costs what shows of it.
  int ClipTop() const { return Clip.empty() ? 0 : Clip.front().Top; }
  // The maximum over all bands. An empty clip gives 0, so loops bounded by ClipTop and ClipBottom
  // run no rows.
  int ClipBottom() const {
    int Bottom = 0;
    for (const TRect& C : Clip) Bottom = std::max(Bottom, C.Bottom);
    return Bottom;
  }

  // Grows a single bounding rectangle, so a diagonal line reports its whole bounding box.
  void Touch(const TRect& R) {
    if (R.IsEmpty()) return;
    if (FDirty.IsEmpty()) {
      FDirty = R;
    } else {
      FDirty = {std::min(FDirty.Left, R.Left), std::min(FDirty.Top, R.Top),
                std::max(FDirty.Right, R.Right), std::max(FDirty.Bottom, R.Bottom)};
    }
  }

  // Pixels X0 <= x < X1 of row Y (device coordinates).
  void Span(int Y, int X0, int X1, const TFill& F) {
    // The bands are sorted by top, so the scan stops at the first band that starts below Y. The
    // hatch is tested in device coordinates, while pixels are written in surface coordinates.
    if (F.Empty || X0 >= X1) return;
    for (const TRect& C : Clip) {
      if (C.Top > Y) break;
      if (Y >= C.Bottom) continue;
      int L = std::max(X0, C.Left), R = std::min(X1, C.Right);
      if (L >= R) continue;
      Touch({L, Y, R, Y + 1});
      if (F.Hatch < 0) {
        View.FillRow(L + OX, Y + OY, R - L, F.Color);
      } else {
        for (int X = L; X < R; ++X) {
          if (HatchHit(F.Hatch, X, Y))
            View.Set(X + OX, Y + OY, F.Color);
          else if (F.Opaque)
            View.Set(X + OX, Y + OY, F.Background);
        }
      }
    }
  }

  // Each intersection lies inside its own clip rectangle, so Span passes it through unchanged.
  // With disjoint clip rectangles, each pixel is written once.
  void Fill(const TRect& R, const TFill& F) {
    if (F.Empty || R.IsEmpty()) return;
    for (const TRect& C : Clip) {
      TRect I;
      if (!IntersectRect(I, R, C)) continue;
      for (int Y = I.Top; Y < I.Bottom; ++Y) Span(Y, I.Left, I.Right, F);
    }
  }

  // Uses the same early stop as Span, relying on the bands being sorted by top.
  bool Inside(int X, int Y) const {
    for (const TRect& C : Clip) {
      if (C.Top > Y) break;
      if (C.Contains(X, Y)) return true;
    }
    return false;
  }

  // Single pixels are clipped, recorded as changed, then written through the view's format
  // conversion.
  void Plot(int X, int Y, TPixel P) {
    if (!Inside(X, Y)) return;
    Touch({X, Y, X + 1, Y + 1});
    View.Set(X + OX, Y + OY, P);
  }

  // These members are public because the block transfer and coverage code write rows directly,
  // adding OX and OY themselves.
  TPixelView View;
  int OX = 0;
  int OY = 0;
  std::vector<TRect> Clip;

 private:
  TDeviceContext* FDC;
  TRect FDirty{};
};

// Orders the corners. Example: (10, 5, 2, 8) gives {2, 5, 10, 8}.
TRect Normalized(int L, int T, int R, int B) {
  return {std::min(L, R), std::min(T, B), std::max(L, R), std::max(T, B)};
}

// ---- Lines -----------------------------------------------------------------------------------

// Dash patterns of 1-pixel pens: lengths of on and off runs.
const std::vector<int>& DashPattern(int Style) {
  // Run lengths are in pixel steps, alternating on and off. Solid is empty, which means no pattern
  // at all.
  static const std::vector<int> Solid, Dash{18, 6}, Dot{3, 3}, DashDot{9, 6, 3, 6},
      DashDotDot{9, 3, 3, 3, 3, 3};
  switch (Style) {
    case PS_DASH: return Dash;
    case PS_DOT: return Dot;
    case PS_DASHDOT: return DashDot;
    case PS_DASHDOTDOT: return DashDotDot;
    default: return Solid;
  }
}

// Draws from A towards B in device coordinates, B itself excluded.
void DrawLine(TPaint& P, TGdiPen* Pen, POINT A, POINT B) {
  // Uses Bresenham's algorithm over all octants. Dashes apply only to 1-pixel pens, and wider pens
  // draw solid squares of W by W at each step, shifted up and left by W/2. Example: W = 3 at (10,
  // 10) fills {9, 9, 12, 12}. The pattern restarts on every call, and when A equals B nothing is
  // drawn.
  if (!Pen || Pen->Style == PS_NULL) return;
  TPixel C = ColorRefToPixel(Pen->Color);
  int W = Pen->Width;
  const std::vector<int>& Pattern = W == 1 ? DashPattern(Pen->Style) : DashPattern(PS_SOLID);
  std::size_t Phase = 0;
  int Left = Pattern.empty() ? 0 : Pattern[0];
  TFill F;
  F.Color = C;
  int dx = std::abs(B.X - A.X), dy = -std::abs(B.Y - A.Y);
  int sx = A.X < B.X ? 1 : -1, sy = A.Y < B.Y ? 1 : -1;
  int Err = dx + dy;
  int X = A.X, Y = A.Y;
  while (X != B.X || Y != B.Y) {
    // Even phases are the on runs.
    bool On = Pattern.empty() || Phase % 2 == 0;
    if (On) {
      if (W == 1)
        P.Plot(X, Y, C);
      else
        P.Fill({X - W / 2, Y - W / 2, X - W / 2 + W, Y - W / 2 + W}, F);
    }
    // The countdown runs on every step, off pixels included, so gaps have the same lengths as
    // dashes.
    if (!Pattern.empty() && --Left == 0) {
      Phase = (Phase + 1) % Pattern.size();
      Left = Pattern[Phase];
    }
    // When E2 passes both tests, both axes advance in one step, giving a diagonal move.
    int E2 = 2 * Err;
    if (E2 >= dy) {
      Err += dy;
      X += sx;
    }
    if (E2 <= dx) {
      Err += dx;
      Y += sy;
    }
  }
}

// ---- Block transfers -------------------------------------------------------------------------

enum TTransferMode { tmCopy, tmTransparent, tmBlend };

struct TTransfer {
  TTransferMode Mode = tmCopy;
  TPixel Key = 0;  // tmTransparent: colour bytes of the key
  TBlendKind Blend = bkPremultiplied;
  BYTE ConstantAlpha = 255;
};

// Combines source S over destination D. In premultiplied mode, the constant alpha first scales all
// four source channels. Then each channel becomes S plus D times (255 minus source alpha), clamped
// at 255 for colour values above their alpha.
TPixel BlendPixel(TPixel S, TPixel D, const TTransfer& T) {
  DWORD CA = T.ConstantAlpha;
  switch (T.Blend) {
    case bkPremultiplied: {
      if (CA != 255) {
        S = (MulDiv255(S >> 24, CA) << 24) | (MulDiv255((S >> 16) & 0xFF, CA) << 16) |
            (MulDiv255((S >> 8) & 0xFF, CA) << 8) | MulDiv255(S & 0xFF, CA);
      }
      DWORD Inv = 255 - (S >> 24);
      TPixel R = 0;
      for (int Shift = 0; Shift < 32; Shift += 8) {
        DWORD V = ((S >> Shift) & 0xFF) + MulDiv255((D >> Shift) & 0xFF, Inv);
        R |= std::min<DWORD>(V, 255) << Shift;
      }
      return R;
    }
    case bkStraight: {
      // Straight alpha: the effective alpha is source alpha times the constant alpha. At zero, D
      // is returned unchanged. At 255, each colour channel comes out exactly as the source: (s*255
      // + d*0 + 127)/255 = s.
      DWORD A = MulDiv255(S >> 24, CA);
      if (A == 0) return D;
      DWORD Inv = 255 - A;
      TPixel R = (A + MulDiv255(D >> 24, Inv)) << 24;
      for (int Shift = 0; Shift < 24; Shift += 8)
        R |= ((((S >> Shift) & 0xFF) * A + ((D >> Shift) & 0xFF) * Inv + 127) / 255) << Shift;
      return R;
    }
    default: {
      // Any other kind interpolates all four channels by the constant alpha alone and ignores
      // source alpha.
      DWORD Inv = 255 - CA;
      TPixel R = 0;
      for (int Shift = 0; Shift < 32; Shift += 8)
        R |= ((((S >> Shift) & 0xFF) * CA + ((D >> Shift) & 0xFF) * Inv + 127) / 255) << Shift;
      return R;
    }
  }
}

// The source side of a transfer: its pixels and the surface rectangle that may be read.
struct TSource {
  TPixelView View;
  TRect Valid;               // surface coordinates
  POINT Offset;              // device to surface
  std::vector<TPixel> Copy;  // snapshot when source and destination share memory
};

// For a window DC, only the part of the DC's extent that lies on the surface can be read. A bitmap
// can be read whole with no offset. The result is false when nothing can be read.
bool GetSource(TDeviceContext* S, TSource& Out) {
  if (S->Target) {
    Out.View = S->Target->Surface();
    Out.Offset = S->Origin;
    TRect Area{S->Origin.X, S->Origin.Y, S->Origin.X + S->Extent.cx, S->Origin.Y + S->Extent.cy};
    if (!Out.View.Valid() || !IntersectRect(Out.Valid, Area, Out.View.Bounds())) return false;
  } else {
    if (!S->State.Bitmap) return false;
    Out.View = S->State.Bitmap->View();
    Out.Offset = {};
    Out.Valid = Out.View.Bounds();
  }
  return Out.View.Valid();
}

// Copies, keys or blends a source rectangle onto the destination. Bad handles return 0; every case
// that draws nothing returns 1. Each destination column and row is mapped once to a source column
// and row, so scaling and mirroring cost nothing per pixel.
BOOL Transfer(HDC Dest, int X, int Y, int W, int H, HDC Src, int SX, int SY, int SW, int SH,
              const TTransfer& T) {
  TDeviceContext* D = CheckDC(Dest);
  TDeviceContext* S = CheckDC(Src);
  if (!D || !S) return 0;
  bool MirrorX = false, MirrorY = false;
  // A negative extent counts leftwards (upwards) from the given pixel and mirrors.
  if (W < 0) {
    // Example: X = 10 with W = -4 becomes X = 7 with W = 4, covering 7..10 mirrored. A negative
    // width on both sides mirrors twice and cancels.
    X += W + 1;
    W = -W;
    MirrorX = !MirrorX;
  }
  if (H < 0) {
    Y += H + 1;
    H = -H;
    MirrorY = !MirrorY;
  }
  if (SW < 0) {
    SX += SW + 1;
    SW = -SW;
    MirrorX = !MirrorX;
  }
  if (SH < 0) {
    SY += SH + 1;
    SH = -SH;
    MirrorY = !MirrorY;
  }
  // A zero extent counts as success with nothing drawn.
  if (W == 0 || H == 0 || SW == 0 || SH == 0) return 1;
  TPaint P(D);
  if (!P.Ok()) return 1;
  TSource Src0;
  if (!GetSource(S, Src0)) return 1;
  TRect DR = D->ToDevice(TRect{X, Y, X + W, Y + H});
  POINT SP = S->ToDevice(SX, SY);
  int SLeft = SP.X + Src0.Offset.X, STop = SP.Y + Src0.Offset.Y;  // surface coordinates

  // Source column and row of every destination column and row (nearest neighbour, sampled
  // at pixel centres).
  std::vector<int> Cols(static_cast<std::size_t>(W)), Rows(static_cast<std::size_t>(H));
  // Destination column k samples source column (2k+1)*SW/(2W). Example: SW = 3 and W = 6 give 0,
  // 0, 1, 1, 2, 2. The 64-bit product keeps 2k*SW from overflowing on large extents.
  for (int i = 0; i < W; ++i) {
    int k = MirrorX ? W - 1 - i : i;
    Cols[i] = SLeft + static_cast<int>((2 * static_cast<std::int64_t>(k) + 1) * SW /
                                       (2 * static_cast<std::int64_t>(W)));
  }
  for (int j = 0; j < H; ++j) {
    int k = MirrorY ? H - 1 - j : j;
    Rows[j] = STop + static_cast<int>((2 * static_cast<std::int64_t>(k) + 1) * SH /
                                      (2 * static_cast<std::int64_t>(H)));
  }

  // Reading and writing the same pixels: work from a copy of the source area.
  TPixelView SV = Src0.View;
  TRect Valid = Src0.Valid;
  int CopyX = 0, CopyY = 0;
  // Only the part of the requested source area that can be read is snapshotted. If none of it can
  // be read, nothing is drawn. Cols and Rows are then shifted to the copy, and Valid becomes the
  // copy's bounds, so the loops below read only the snapshot.
  if (SV.SameMemory(P.View)) {
    TRect Need{SLeft, STop, SLeft + SW, STop + SH};
    if (!IntersectRect(Need, Need, Valid)) return 1;
    Src0.Copy.resize(static_cast<std::size_t>(Need.Width()) * Need.Height());
    for (int y = Need.Top; y < Need.Bottom; ++y)
      SV.ReadRow(Need.Left, y, Need.Width(),
                 Src0.Copy.data() + static_cast<std::size_t>(y - Need.Top) * Need.Width());
    TPixelView C;
    C.Top = reinterpret_cast<BYTE*>(Src0.Copy.data());
    C.Pitch = static_cast<std::ptrdiff_t>(Need.Width()) * 4;
    C.Width = Need.Width();
    C.Height = Need.Height();
    SV = C;
    CopyX = Need.Left;
    CopyY = Need.Top;
    Valid = {0, 0, C.Width, C.Height};
    for (int& c : Cols) c -= CopyX;
    for (int& r : Rows) r -= CopyY;
  }

  // Raw memory copies need both sides in unmasked 32 bits, with no horizontal scaling or
  // mirroring, so that neighbouring destination columns map to neighbouring source columns. Rows
  // are mapped one by one, so vertical scaling and mirroring stay allowed.
  bool Plain = T.Mode == tmCopy && !MirrorX && SW == W && SV.BitCount == 32 &&
               P.View.BitCount == 32 && !(SV.Masks[0] | SV.Masks[1] | SV.Masks[2]) &&
               !(P.View.Masks[0] | P.View.Masks[1] | P.View.Masks[2]);
  std::vector<TPixel> SrcRow, DstRow;
  for (const TRect& C : P.Clip) {
    TRect R;
    if (!IntersectRect(R, DR, C)) continue;
    int i0 = R.Left - DR.Left, i1 = R.Right - DR.Left;  // destination columns [i0, i1)
    // With mirroring the mapped columns decrease, so both ends are ordered. ReadLo and ReadHi then
    // trim them to the readable source.
    int ColLo = std::min(Cols[i0], Cols[i1 - 1]), ColHi = std::max(Cols[i0], Cols[i1 - 1]);
    int ReadLo = std::max(ColLo, Valid.Left), ReadHi = std::min(ColHi + 1, Valid.Right);
    if (ReadLo >= ReadHi) continue;
    for (int y = R.Top; y < R.Bottom; ++y) {
      int sy = Rows[y - DR.Top];
      if (sy < Valid.Top || sy >= Valid.Bottom) continue;
      int dy = y + P.OY;
      if (Plain) {
        // Same size, 32 to 32 bits: whole runs of memory.
        int L = R.Left + (ReadLo - Cols[i0]), Rr = R.Left + (ReadHi - Cols[i0]);
        std::memmove(P.View.Row32(dy) + L + P.OX, SV.Row32(sy) + ReadLo,
                     static_cast<std::size_t>(Rr - L) * 4);
        P.Touch({L, y, Rr, y + 1});
        continue;
      }
      SrcRow.resize(static_cast<std::size_t>(ReadHi - ReadLo));
      SV.ReadRow(ReadLo, sy, ReadHi - ReadLo, SrcRow.data());
      int N = R.Width();
      DstRow.resize(static_cast<std::size_t>(N));
      // The old destination row is read back unless it is a copy whose every column has a source
      // pixel. Columns without source, keyed pixels and blends keep or use the old pixels.
      bool Covered = T.Mode == tmCopy && ColLo >= Valid.Left && ColHi < Valid.Right;
      if (!Covered) P.View.ReadRow(R.Left + P.OX, dy, N, DstRow.data());
      for (int k = 0; k < N; ++k) {
        int c = Cols[i0 + k];
        // Columns whose source falls outside the readable area leave the destination pixel as it
        // was.
        if (c < ReadLo || c >= ReadHi) continue;
        TPixel Sp = SrcRow[static_cast<std::size_t>(c - ReadLo)];
        switch (T.Mode) {
          case tmCopy: DstRow[k] = Sp; break;
          case tmTransparent:
            // Only the colour bytes are compared, so source alpha never affects the key.
            if ((Sp & 0xFFFFFF) != T.Key) DstRow[k] = Sp;
            break;
          case tmBlend: DstRow[k] = BlendPixel(Sp, DstRow[k], T); break;
        }
      }
      // The whole span is written back, including untouched pixels, which were read first.
      P.View.WriteRow(R.Left + P.OX, dy, N, DstRow.data());
      P.Touch({R.Left, y, R.Right, y + 1});
    }
  }
  return 1;
}

// Only BLACKNESS, WHITENESS and PATCOPY are handled; any other code returns 0 without drawing.
// PATCOPY with a null or BS_NULL brush draws nothing and returns 1.
BOOL FillWithRop(HDC DC, const TRect& Logical, DWORD Rop) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  TFill F;
  switch (Rop) {
    case BLACKNESS: F.Color = 0xFF000000u; break;
    case WHITENESS: F.Color = 0xFFFFFFFFu; break;
    case PATCOPY: F = BrushFill(D, D->State.Brush); break;
    default: return 0;
  }
  TPaint P(D);
  if (P.Ok()) P.Fill(D->ToDevice(Logical), F);
  return 1;
}

}  // namespace

BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY, DWORD Rop) {
  // Every code other than SRCCOPY goes to the fill path, which ignores the source.
  if (Rop != SRCCOPY) return FillWithRop(Dest, Normalized(X, Y, X + Width, Y + Height), Rop);
  // Negative sizes are refused for copies but ordered for fills.
  if (Width < 0 || Height < 0) return 0;
  return Transfer(Dest, X, Y, Width, Height, Src, SrcX, SrcY, Width, Height, TTransfer{});
}

BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, DWORD Rop) {
  // Negative extents are passed on and mirror the image.
  if (Rop != SRCCOPY) return FillWithRop(Dest, Normalized(X, Y, X + Width, Y + Height), Rop);
  return Transfer(Dest, X, Y, Width, Height, Src, SrcX, SrcY, SrcWidth, SrcHeight, TTransfer{});
}

BOOL TransparentBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                    int SrcWidth, int SrcHeight, UINT Transparent) {
  // Negative extents are refused here, so this path never mirrors.
  if (Width < 0 || Height < 0 || SrcWidth < 0 || SrcHeight < 0) return 0;
  TTransfer T;
  T.Mode = tmTransparent;
  // Alpha is stripped so that the key matches colour bytes only.
  T.Key = ColorRefToPixel(Transparent) & 0xFFFFFF;
  return Transfer(Dest, X, Y, Width, Height, Src, SrcX, SrcY, SrcWidth, SrcHeight, T);
}

BOOL BlendBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
              int SrcWidth, int SrcHeight, TBlendKind Kind, BYTE ConstantAlpha) {
  if (Width < 0 || Height < 0 || SrcWidth < 0 || SrcHeight < 0) return 0;
  TTransfer T;
  T.Mode = tmBlend;
  T.Blend = Kind;
  T.ConstantAlpha = ConstantAlpha;
  return Transfer(Dest, X, Y, Width, Height, Src, SrcX, SrcY, SrcWidth, SrcHeight, T);
}

BOOL AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, BLENDFUNCTION Blend) {
  // Only source-over is done. With AC_SRC_ALPHA, per-pixel premultiplied alpha combines with the
  // constant alpha; without it, only the constant alpha blends.
  if (Blend.BlendOp != AC_SRC_OVER) return 0;
  return BlendBlt(Dest, X, Y, Width, Height, Src, SrcX, SrcY, SrcWidth, SrcHeight,
                  (Blend.AlphaFormat & AC_SRC_ALPHA) ? bkPremultiplied : bkConstant,
                  Blend.SourceConstantAlpha);
}

BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
  // Negative sizes are ordered, so any corner order fills the same area.
  return FillWithRop(DC, Normalized(X, Y, X + Width, Y + Height), Rop);
}

// ---- Fills and shapes ------------------------------------------------------------------------

int FillRect(HDC DC, const RECT* Rect, HBRUSH Brush) {
  // Returns 0 for a bad DC, a null rectangle or a handle that is not a brush. The rectangle is not
  // reordered, so one that is empty after mapping draws nothing.
  TDeviceContext* D = CheckDC(DC);
  auto* B = static_cast<TGdiBrush*>(CheckObject(Brush));
  if (!D || !Rect || !B || B->Type() != OBJ_BRUSH) return 0;
  TPaint P(D);
  if (P.Ok()) P.Fill(D->ToDevice(*Rect), BrushFill(D, B));
  return 1;
}

// Draws a 1-pixel frame with the brush. The side strips skip the top and bottom rows. Example: {0,
// 0, 4, 3} fills row 0, row 2, and columns 0 and 3 on row 1.
int FrameRect(HDC DC, const RECT* Rect, HBRUSH Brush) {
  TDeviceContext* D = CheckDC(DC);
  auto* B = static_cast<TGdiBrush*>(CheckObject(Brush));
  if (!D || !Rect || !B || B->Type() != OBJ_BRUSH) return 0;
  TRect R = D->ToDevice(*Rect);
  if (R.IsEmpty()) return 1;
  TPaint P(D);
  if (!P.Ok()) return 1;
  TFill F = BrushFill(D, B);
  P.Fill({R.Left, R.Top, R.Right, R.Top + 1}, F);
  P.Fill({R.Left, R.Bottom - 1, R.Right, R.Bottom}, F);
  P.Fill({R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, F);
  P.Fill({R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1}, F);
  return 1;
}

// Region rectangles are in logical coordinates and are mapped one by one.
BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush) {
  TDeviceContext* D = CheckDC(DC);
  TGdiRegion* R = CheckRegion(Rgn);
  auto* B = static_cast<TGdiBrush*>(CheckObject(Brush));
  if (!D || !R || !B || B->Type() != OBJ_BRUSH) return 0;
  TPaint P(D);
  if (!P.Ok()) return 1;
  TFill F = BrushFill(D, B);
  for (const TRect& Q : R->Data.Rects()) P.Fill(D->ToDevice(Q), F);
  return 1;
}

namespace {

// Width of the outline: the pen's, or 0 for no outline.
int OutlineWidth(TGdiPen* Pen) { return !Pen || Pen->Style == PS_NULL ? 0 : Pen->Width; }

// A null pen gives black, but callers use this only when the outline width is above zero, which
// needs a pen.
TFill PenFill(TGdiPen* Pen) {
  TFill F;
  F.Color = ColorRefToPixel(Pen ? Pen->Color : 0);
  return F;
}

}  // namespace

// The outline lies inside the rectangle. Its width is capped at half of each side, rounded up.
// Example: 5 by 3 with a 4-pixel pen gives min(4, 3, 2) = 2, and the interior becomes {2, 2, 3,
// 1}, which is empty. The brush fills first, then the pen strips.
BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  TRect R = D->ToDevice(Normalized(Left, Top, Right, Bottom));
  if (R.IsEmpty()) return 1;
  TPaint P(D);
  if (!P.Ok()) return 1;
  int W = std::min({OutlineWidth(D->State.Pen), (R.Width() + 1) / 2, (R.Height() + 1) / 2});
  P.Fill({R.Left + W, R.Top + W, R.Right - W, R.Bottom - W}, BrushFill(D, D->State.Brush));
  if (W > 0) {
    TFill F = PenFill(D->State.Pen);
    P.Fill({R.Left, R.Top, R.Right, R.Top + W}, F);
    P.Fill({R.Left, R.Bottom - W, R.Right, R.Bottom}, F);
    P.Fill({R.Left, R.Top + W, R.Left + W, R.Bottom - W}, F);
    P.Fill({R.Right - W, R.Top + W, R.Right, R.Bottom - W}, F);
  }
  return 1;
}

namespace {

// Columns [X0, X1) whose pixel centres lie inside the ellipse inscribed in R, on row Y.
bool EllipseSpan(const TRect& R, int Y, int& X0, int& X1) {
  // A pixel is inside when its centre is. Example: R = {0, 0, 4, 4} on row 0 gives hw ≈ 1.32, X0 =
  // ceil(0.18) = 1 and X1 = floor(2.82) + 1 = 3, so columns 1 and 2.
  double rx = R.Width() / 2.0, ry = R.Height() / 2.0;
  if (rx <= 0 || ry <= 0) return false;
  double cx = R.Left + rx, cy = R.Top + ry;
  double dy = (Y + 0.5 - cy) / ry;
  if (dy * dy > 1) return false;
  double hw = rx * std::sqrt(1 - dy * dy);
  X0 = static_cast<int>(std::ceil(cx - hw - 0.5));
  X1 = static_cast<int>(std::floor(cx + hw - 0.5)) + 1;
  return X0 < X1;
}

}  // namespace

// The outline is the band between the ellipse of R and the ellipse shrunk by the pen width on each
// side. Rows where the inner ellipse has no span get pen colour across. Rows are limited to the
// clip's bands.
BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  TRect R = D->ToDevice(Normalized(Left, Top, Right, Bottom));
  if (R.IsEmpty()) return 1;
  TPaint P(D);
  if (!P.Ok()) return 1;
  int W = OutlineWidth(D->State.Pen);
  TRect Inner{R.Left + W, R.Top + W, R.Right - W, R.Bottom - W};
  TFill Brush = BrushFill(D, D->State.Brush), Pen = PenFill(D->State.Pen);
  const int Last = std::min(R.Bottom, P.ClipBottom());
  for (int Y = std::max(R.Top, P.ClipTop()); Y < Last; ++Y) {
    int A0, A1, B0, B1;
    if (!EllipseSpan(R, Y, A0, A1)) continue;
    if (W == 0) {
      P.Span(Y, A0, A1, Brush);
    } else if (Inner.IsEmpty() || !EllipseSpan(Inner, Y, B0, B1)) {
      P.Span(Y, A0, A1, Pen);
    } else {
      P.Span(Y, A0, B0, Pen);
      P.Span(Y, B0, B1, Brush);
      P.Span(Y, B1, A1, Pen);
    }
  }
  return 1;
}

BOOL LineTo(HDC DC, int X, int Y) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  // Both ends are mapped first. The logical pen position moves even when nothing can be drawn.
  POINT From = D->ToDevice(D->State.PenPos.X, D->State.PenPos.Y);
  POINT To = D->ToDevice(X, Y);
  D->State.PenPos = {X, Y};
  TPaint P(D);
  if (P.Ok()) DrawLine(P, D->State.Pen, From, To);
  return 1;
}

BOOL Polygon(HDC DC, const POINT* Points, int Count) {
  TDeviceContext* D = CheckDC(DC);
  // The shape closes itself, so two points draw the same line there and back.
  if (!D || !Points || Count < 2) return 0;
  std::vector<POINT> Pts(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) Pts[i] = D->ToDevice(Points[i].X, Points[i].Y);
  TPaint P(D);
  if (!P.Ok()) return 1;
  TFill Brush = BrushFill(D, D->State.Brush);
  if (!Brush.Empty) {
    // Alternate filling: pixel centres between odd and even crossings of the outline.
    int Top = Pts[0].Y, Bottom = Pts[0].Y;
    for (const POINT& Q : Pts) {
      Top = std::min(Top, Q.Y);
      Bottom = std::max(Bottom, Q.Y);
    }
    std::vector<double> Xs;
    const int Last = std::min(Bottom, P.ClipBottom());
    for (int Y = std::max(Top, P.ClipTop()); Y < Last; ++Y) {
      double yc = Y + 0.5;
      Xs.clear();
      for (int i = 0; i < Count; ++i) {
        POINT A = Pts[i], B = Pts[(i + 1) % Count];
        // An edge counts only when its ends lie on opposite sides of the row's centre line.
        // Horizontal edges never count, and vertices never sit on a centre ending in .5.
        if ((A.Y <= yc) == (B.Y <= yc)) continue;
        Xs.push_back(A.X + (yc - A.Y) * (B.X - A.X) / static_cast<double>(B.Y - A.Y));
      }
      std::sort(Xs.begin(), Xs.end());
      for (std::size_t k = 0; k + 1 < Xs.size(); k += 2) {
        // Pixels whose centres lie between the two crossings are filled. Example: crossings 2.3
        // and 5.5 give X0 = 2 and X1 = 5, with centres 2.5, 3.5 and 4.5.
        int X0 = static_cast<int>(std::ceil(Xs[k] - 0.5));
        int X1 = static_cast<int>(std::ceil(Xs[k + 1] - 0.5));
        P.Span(Y, X0, X1, Brush);
      }
    }
  }
  // The outline is drawn after the fill, so it covers the fill's edge.
  for (int i = 0; i < Count; ++i) DrawLine(P, D->State.Pen, Pts[i], Pts[(i + 1) % Count]);
  return 1;
}

// Blends a solid colour through a coverage mask whose bytes run from 0 to 255. Pitch may be
// negative for bottom-up masks. The colour's own alpha is ignored.
BOOL DrawCoverage(HDC DC, int X, int Y, const BYTE* Coverage, int Width, int Height, int Pitch,
                  COLORREF Color) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Coverage || Width < 0 || Height < 0) return 0;
  TPaint P(D);
  if (!P.Ok()) return 1;
  TRect DR = D->ToDevice(TRect{X, Y, X + Width, Y + Height});
  TPixel C = ColorRefToPixel(Color);
  std::vector<TPixel> Row;
  for (const TRect& Clip : P.Clip) {
    TRect R;
    if (!IntersectRect(R, DR, Clip)) continue;
    Row.resize(static_cast<std::size_t>(R.Width()));
    for (int y = R.Top; y < R.Bottom; ++y) {
      const BYTE* M =
          Coverage + static_cast<std::ptrdiff_t>(y - DR.Top) * Pitch + (R.Left - DR.Left);
      P.View.ReadRow(R.Left + P.OX, y + P.OY, R.Width(), Row.data());
      for (int k = 0; k < R.Width(); ++k) {
        DWORD m = M[k];
        if (m == 0) continue;
        TPixel Dp = Row[k];
        // Alpha moves toward opaque by the coverage. Example: coverage 128 over alpha 0 gives
        // (255*128 + 127)/255 = 128. Coverage 255 gives exactly the colour, fully opaque.
        TPixel Out = ((Dp >> 24) + ((255 - (Dp >> 24)) * m + 127) / 255) << 24;
        for (int Shift = 0; Shift < 24; Shift += 8)
          Out |= ((((C >> Shift) & 0xFF) * m + ((Dp >> Shift) & 0xFF) * (255 - m) + 127) / 255)
                 << Shift;
        Row[k] = Out;
      }
      P.View.WriteRow(R.Left + P.OX, y + P.OY, R.Width(), Row.data());
      P.Touch({R.Left, y, R.Right, y + 1});
    }
  }
  return 1;
}

// Returns the colour read back after the write, so palette or 16-bit rounding shows in the result.
// Pixels outside the clip return CLR_INVALID.
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return CLR_INVALID;
  POINT Q = D->ToDevice(X, Y);
  TPaint P(D);
  if (!P.Ok() || !P.Inside(Q.X, Q.Y)) return CLR_INVALID;
  P.Plot(Q.X, Q.Y, ColorRefToPixel(Color));
  return PixelToColorRef(P.View.Get(Q.X + P.OX, Q.Y + P.OY));
}

// Reads are clipped too, so a pixel outside the clip returns CLR_INVALID even when it is on the
// surface. Nothing is touched, so no change is reported.
COLORREF GetPixel(HDC DC, int X, int Y) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return CLR_INVALID;
  POINT Q = D->ToDevice(X, Y);
  TPaint P(D);
  if (!P.Ok() || !P.Inside(Q.X, Q.Y)) return CLR_INVALID;
  return PixelToColorRef(P.View.Get(Q.X + P.OX, Q.Y + P.OY));
}

}  // namespace lx
