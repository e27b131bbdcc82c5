// The direct effects (kind pkManual). On entry Work holds the source copy of this frame and the
// destination's key-colour pixels have alpha 0; each procedure composes Work from the two.
// Offsets come from MulDiv (halves away from zero); clipping is left to the surface's Draw.

#include "engine/lx_manual_effects.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/lx_band_pool.h"
#include "engine/lx_effect_internal.h"
#include "raster/lx_blur.h"
#include "platform/core/types.h"
#include "raster/lx_pixel_ops.h"

namespace lx {

namespace {

// Where the destination's top-left corner lies for the slide-in effects: it enters from the
// left, bottom, right or top by Rotation and covers the work surface at 100 percent.
TPoint IncomingOrigin(TlxRotation Rotation, int Wd, int Ht, int a) {
  switch (Rotation) {
    case krRotate90: return Point(0, Ht - a);
    case krRotate180: return Point(Wd - a, 0);
    case krRotate270: return Point(0, a - Ht);
    case krNone:
    default: return Point(a - Wd, 0);
  }
}

// Where the source's top-left corner lies for SlideBack: it leaves to the side Rotation picks.
TPoint SlideBackOrigin(TlxRotation Rotation, int a) {
  switch (Rotation) {
    case krRotate90: return Point(0, -a);
    case krRotate180: return Point(a, 0);
    case krRotate270: return Point(0, a);
    case krNone:
    default: return Point(-a, 0);
  }
}

// The distance travelled: along the width for the horizontal rotations, the height otherwise.
int Travel(TlxRotation Rotation, int Wd, int Ht, std::uint8_t Percent) {
  const bool Vertical = Rotation == krRotate90 || Rotation == krRotate270;
  return MulDiv(Vertical ? Ht : Wd, Percent, 100);
}

// Draws the destination blended onto the work surface where it has come in by a: destination
// pixels of alpha 0 (the key colour) leave what lies beneath showing.
void DrawIncoming(TlxBitmap* Work, TlxBitmap* Dest, TlxRotation Rotation, int a) {
  const TPoint At = IncomingOrigin(Rotation, Work->Width(), Work->Height(), a);
  Dest->SetAlphaBlend(true);
  Dest->Draw(Work, At.X, At.Y);
}

// A surface drawn in copy mode (neither blended nor keyed): moving its rows by block copies
// gives what drawing it onto itself gives.
bool DrawsAsCopy(const TlxBitmap& B) { return !B.AlphaBlend() && !B.Transparent(); }

// Moves the work surface's content by (DX, DY), one of them 0, as drawing it onto itself there
// does: rows or row parts by block copies in an order that reads nothing already moved.
void ShiftInPlace(TlxBitmap* Work, int DX, int DY) {
  const int Wd = Work->Width();
  const int Ht = Work->Height();
  if (DY != 0) {
    const int Rows = Ht - (DY < 0 ? -DY : DY);
    const std::size_t Bytes = static_cast<std::size_t>(Wd) * sizeof(TlxColor);
    if (DY < 0)
      for (int Y = 0; Y < Rows; ++Y)
        std::memcpy(Work->GetScanLine(Y), Work->GetScanLine(Y - DY), Bytes);
    else
      for (int Y = Ht - 1; Y >= DY; --Y)
        std::memcpy(Work->GetScanLine(Y), Work->GetScanLine(Y - DY), Bytes);
    return;
  }
  const int Keep = Wd - (DX < 0 ? -DX : DX);
  if (Keep <= 0 || DX == 0) return;
  const std::size_t Bytes = static_cast<std::size_t>(Keep) * sizeof(TlxColor);
  for (int Y = 0; Y < Ht; ++Y) {
    TlxColor* Row = Work->GetScanLine(Y);
    if (DX > 0)
      std::memmove(Row + DX, Row, Bytes);
    else
      std::memmove(Row, Row - DX, Bytes);
  }
}

// SlideBack row by row: each work row becomes the row of the destination copy (the work
// surface drawn onto it at At, the destination elsewhere), drawn back in the destination's draw
// mode. Rows are taken in an order that reads no work row already written. With Source (a
// plain picture of the work surface's size) the work surface does not hold the source copy
// yet: its rows are read from Source instead, each copied to its work row just before the
// copy is drawn on it.
void SlideBackRows(TlxBitmap* Work, TlxBitmap* Dest, TPoint At, const TlxBitmap* Source) {
  const TlxPixelOps& Ops = ActivePixelOps();
  const TBlendLineProc Op = Dest->AlphaBlend()    ? Ops.BlendLine
                            : Dest->Transparent() ? Ops.TransparentCopyLine
                                                  : CopyLine;
  Dest->SetAlphaBlend(true);
  const int Wd = Work->Width(), Ht = Work->Height();
  const int DW = Dest->Width(), DH = Dest->Height();
  const int Cols = std::min(Wd, DW), Rows = std::min(Ht, DH);
  // The columns of the copy that the work surface covers, and where they come from.
  const int X0 = std::clamp(At.X, 0, Cols), X1 = std::clamp(At.X + Wd, 0, Cols);
  if (Source) {
    // Nothing read aliases the work row: each part of the copy is drawn straight onto the
    // source row copied there (the draw mode works pixel by pixel).
    const std::size_t RowBytes = static_cast<std::size_t>(Wd) * sizeof(TlxColor);
    for (int Y = 0; Y < Ht; ++Y) {
      TlxColor* WorkRow = Work->GetScanLine(Y);
      std::memcpy(WorkRow, Source->GetScanLine(Y), RowBytes);
      if (Y >= Rows || Cols <= 0) continue;
      const int SY = Y - At.Y;
      const TlxColor* DestRow = Dest->GetScanLine(Y);
      if (SY < 0 || SY >= Ht || X0 >= X1) {
        Op(DestRow, WorkRow, Cols);
        continue;
      }
      Op(DestRow, WorkRow, X0);
      Op(Source->GetScanLine(SY) + (X0 - At.X), WorkRow + X0, X1 - X0);
      Op(DestRow + X1, WorkRow + X1, Cols - X1);
    }
    return;
  }
  if (Cols <= 0 || Rows <= 0) return;
  static thread_local std::vector<TlxColor> Back;
  Back.resize(static_cast<std::size_t>(Cols));
  const bool Down = At.Y > 0;
  for (int I = 0; I < Rows; ++I) {
    const int Y = Down ? Rows - 1 - I : I;
    const int SY = Y - At.Y;
    const TlxColor* DestRow = Dest->GetScanLine(Y);
    TlxColor* WorkRow = Work->GetScanLine(Y);
    if (SY < 0 || SY >= Ht || X0 >= X1) {
      std::memcpy(Back.data(), DestRow, static_cast<std::size_t>(Cols) * sizeof(TlxColor));
    } else {
      const TlxColor* From = Work->GetScanLine(SY);
      std::memcpy(Back.data(), DestRow, static_cast<std::size_t>(X0) * sizeof(TlxColor));
      std::memcpy(Back.data() + X0, From + (X0 - At.X),
                  static_cast<std::size_t>(X1 - X0) * sizeof(TlxColor));
      std::memcpy(Back.data() + X1, DestRow + X1,
                  static_cast<std::size_t>(Cols - X1) * sizeof(TlxColor));
    }
    Op(Back.data(), WorkRow, Cols);
  }
}

// The work rows of Push before the destination is drawn: Source moved by the travel D along
// the rotation's direction, the rows or columns it leaves keeping Source's own pixels (what
// copying Source and moving it in place gives).
void PushRowsFromSource(const TlxBitmap& Source, TlxBitmap* Work, TlxRotation Rotation, int a) {
  const int Wd = Work->Width(), Ht = Work->Height();
  const std::size_t RowBytes = static_cast<std::size_t>(Wd) * sizeof(TlxColor);
  for (int Y = 0; Y < Ht; ++Y) {
    TlxColor* Row = Work->GetScanLine(Y);
    switch (Rotation) {
      case krRotate90: {
        const int D = std::min(a, Ht);
        std::memcpy(Row, Source.GetScanLine(Y < Ht - D ? Y + D : Y), RowBytes);
        break;
      }
      case krRotate270: {
        const int D = std::min(a, Ht);
        std::memcpy(Row, Source.GetScanLine(Y >= D ? Y - D : Y), RowBytes);
        break;
      }
      case krRotate180: {
        const int D = std::min(a, Wd), Keep = Wd - D;
        const TlxColor* From = Source.GetScanLine(Y);
        std::memcpy(Row, From + D, static_cast<std::size_t>(Keep) * sizeof(TlxColor));
        std::memcpy(Row + Keep, From + Keep, static_cast<std::size_t>(D) * sizeof(TlxColor));
        break;
      }
      default: {
        const int D = std::min(a, Wd), Keep = Wd - D;
        const TlxColor* From = Source.GetScanLine(Y);
        std::memcpy(Row + D, From, static_cast<std::size_t>(Keep) * sizeof(TlxColor));
        std::memcpy(Row, From, static_cast<std::size_t>(D) * sizeof(TlxColor));
        break;
      }
    }
  }
}

}  // namespace

namespace {

// Whether a run holds a pixel of the key colour whose alpha is not 0 yet: a read-only scan, so
// that rows cleared by an earlier frame are not written again. Such a pixel has the key's colour
// bytes without being the key itself.
bool HasOpaqueKey(const TlxColor* Run, int Count) {
  int I = 0;
#if defined(__SSE2__)
  const __m128i Colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i Key = _mm_set1_epi32(static_cast<int>(TransparentKeyColor));
  __m128i Hits = _mm_setzero_si128();
  for (; I + 4 <= Count; I += 4) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Run + I));
    const __m128i IsKey = _mm_cmpeq_epi32(_mm_and_si128(V, Colour), Key);
    Hits = _mm_or_si128(Hits, _mm_andnot_si128(_mm_cmpeq_epi32(V, Key), IsKey));
  }
  if (_mm_movemask_epi8(Hits) != 0) return true;
#endif
  for (; I < Count; ++I)
    if ((Run[I] & 0x00FFFFFFu) == TransparentKeyColor && Run[I] != TransparentKeyColor) return true;
  return false;
}

}  // namespace

namespace {

// BlurEffect in Bands bands on the composing threads: the blur of Dest straight into Work where
// it can be banded (saving the copy's pass), else the copy in bands and the blur in place.
void BlurInBands(TlxBitmap* Work, TlxBitmap* Dest, std::uint8_t Percent, int Bands) {
  if (Percent == 0) return;
  const int Radius = (100 - Percent) / 10;
  const bool SameShape = Work->Width() == Dest->Width() && Work->Height() == Dest->Height() &&
                         Work->Bits() != nullptr && Dest->Bits() != nullptr;
  if (!SameShape) {
    Work->Assign(Dest);
    if (Work->Bits() != nullptr)
      TlxStackBlurJob(Work->Bits(), Work->Bits(), Work->Width(), Work->Height(), Radius).Run();
    return;
  }
  const int W = Work->Width(), H = Work->Height();
  Work->SetName(Dest->Name());
  Work->SetTransparent(Dest->Transparent());
  Work->SetAlphaBlend(Dest->AlphaBlend());
  TlxStackBlurJob Job(Dest->Bits(), Work->Bits(), W, H, Radius);
  if (Job.Banded()) {
    RunBands(Bands, [&](int Band) {
      int Lo, Hi;
      BandRows(H, Band, Bands, Lo, Hi);
      Job.Band(Lo, Hi);
    });
    return;
  }
  // What Assign does, the pixels copied in bands.
  const std::size_t Row = static_cast<std::size_t>(W);
  if (Work != Dest)
    RunBands(Bands, [&](int Band) {
      int Lo, Hi;
      BandRows(H, Band, Bands, Lo, Hi);
      std::memcpy(Work->Bits() + Lo * Row, Dest->Bits() + Lo * Row,
                  static_cast<std::size_t>(Hi - Lo) * Row * sizeof(TlxColor));
    });
  TlxStackBlurJob(Work->Bits(), Work->Bits(), W, H, Radius).Run();
}

}  // namespace

void ComposeManualFrame(TlxMultiSlot& Slot, std::uint8_t Percent, int Bands,
                        const TlxBitmap* Source) {
  TlxBitmap* Dest = Slot.DestImage;
  if (Dest->Bits() != nullptr) {
    // ClearKeyAlphaLine over every pixel, row by row where a row needs it.
    const int W = Dest->Width();
    RunBands(Bands, [&](int Band) {
      int Lo, Hi;
      BandRows(Dest->Height(), Band, Bands, Lo, Hi);
      for (int Y = Lo; Y < Hi; ++Y) {
        TlxColor* Row = Dest->GetScanLine(Y);
        if (HasOpaqueKey(Row, W)) ClearKeyAlphaLine(Row, W, TransparentKeyColor);
      }
    });
  }
  TlxBitmap* Work = Slot.WorkImage.get();
  const TlxManualProc Proc = Slot.Item->Proc().Manual;
  if (Source) {
    const TlxRotation Rotation = Slot.Animation->Rotation();
    const int a = Travel(Rotation, Work->Width(), Work->Height(), Percent);
    if (Proc == &PushEffect) {
      PushRowsFromSource(*Source, Work, Rotation, a);
      DrawIncoming(Work, Dest, Rotation, a);
    } else {
      SlideBackRows(Work, Dest, SlideBackOrigin(Rotation, a), Source);
    }
    return;
  }
  if (Bands > 1 && Proc == &BlurEffect) {
    BlurInBands(Work, Dest, Percent, Bands);
    return;
  }
  Proc(Work, Dest, Slot.Animation, Percent);
}

TlxManualSource ManualFrameSource(const TlxMultiSlot& Slot, std::uint8_t Percent,
                                  bool PlainSource) {
  const TlxManualProc Proc = Slot.Item ? Slot.Item->Proc().Manual : nullptr;
  const TlxBitmap* Work = Slot.WorkImage.get();
  const TlxBitmap* Dest = Slot.DestImage;
  // A blurred frame replaces the whole work surface with the destination.
  if (Proc == &BlurEffect && Percent > 0) return TlxManualSource::Unused;
  if (!PlainSource || !Work || !Work->Bits() || !DrawsAsCopy(*Work)) return TlxManualSource::Copy;
  if (Proc == &PushEffect || (Proc == &SlideBackEffect && Dest && Dest->Bits()))
    return TlxManualSource::Read;
  return TlxManualSource::Copy;
}

void SlideEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                 std::uint8_t Percent) {
  const TlxRotation Rotation = Animation->Rotation();
  DrawIncoming(Work, Dest, Rotation, Travel(Rotation, Work->Width(), Work->Height(), Percent));
}

// The reference: what the surface draws do, through copies of the whole surface.
void PushEffectByDraws(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                       std::uint8_t Percent) {
  const TlxRotation Rotation = Animation->Rotation();
  const int Wd = Work->Width();
  const int Ht = Work->Height();
  const int a = Travel(Rotation, Wd, Ht, Percent);
  switch (Rotation) {
    case krRotate90:
      // Upward: rows are read below the ones written, so an in-place move is safe.
      Work->Draw(Work, 0, -a);
      break;
    case krRotate180:
      // Leftward: each row is one overlapping block move.
      Work->Draw(Work, -a, 0);
      break;
    case krRotate270:
    case krNone:
    default: {
      // Right or down would overwrite rows or pixels before they are read: go through a copy.
      auto Copy = std::make_unique<TlxBitmap>();
      Copy->Assign(Work);
      if (Rotation == krRotate270)
        Copy->Draw(Work, 0, a);
      else
        Copy->Draw(Work, a, 0);
      break;
    }
  }
  DrawIncoming(Work, Dest, Rotation, a);
}

void PushEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                std::uint8_t Percent) {
  if (!DrawsAsCopy(*Work) || Work->Bits() == nullptr) {
    PushEffectByDraws(Work, Dest, Animation, Percent);
    return;
  }
  // The same moves as block copies inside the work surface, without a copy of it.
  const TlxRotation Rotation = Animation->Rotation();
  const int Wd = Work->Width();
  const int Ht = Work->Height();
  const int a = Travel(Rotation, Wd, Ht, Percent);
  switch (Rotation) {
    case krRotate90: ShiftInPlace(Work, 0, -std::min(a, Ht)); break;
    case krRotate180: ShiftInPlace(Work, -std::min(a, Wd), 0); break;
    case krRotate270: ShiftInPlace(Work, 0, std::min(a, Ht)); break;
    case krNone:
    default: ShiftInPlace(Work, std::min(a, Wd), 0); break;
  }
  DrawIncoming(Work, Dest, Rotation, a);
}

void BlurEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* /*Animation*/,
                std::uint8_t Percent) {
  // The work surface becomes the destination (its size and draw flags too), blurred less and
  // less: radius 9 up to 10 percent, exact from 91 percent on.
  BlurInBands(Work, Dest, Percent, 1);
}

void SlideBackEffectByDraws(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                            std::uint8_t Percent) {
  const TlxRotation Rotation = Animation->Rotation();
  const TPoint At =
      SlideBackOrigin(Rotation, Travel(Rotation, Work->Width(), Work->Height(), Percent));
  // The copy takes the destination's flags as they are before the flag below is set.
  auto Back = std::make_unique<TlxBitmap>();
  Back->Assign(Dest);
  Dest->SetAlphaBlend(true);
  Work->Draw(Back.get(), At.X, At.Y);
  Back->Draw(Work, 0, 0);
}

void SlideBackEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                     std::uint8_t Percent) {
  if (!DrawsAsCopy(*Work) || Work->Bits() == nullptr || Dest->Bits() == nullptr) {
    SlideBackEffectByDraws(Work, Dest, Animation, Percent);
    return;
  }
  const TlxRotation Rotation = Animation->Rotation();
  SlideBackRows(Work, Dest,
                SlideBackOrigin(Rotation, Travel(Rotation, Work->Width(), Work->Height(), Percent)),
                nullptr);
}

void StackBlur(TlxBitmap* Surface, int Radius) {
  if (Radius < 1) return;
  Surface->Blur(Radius);
}

}  // namespace lx
