// Frame composition of the transition engine: mask frames (effect masks and the
// bitmap-driven map), cell frames and direct frames.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/lx_band_pool.h"
#include "engine/lx_cell_effects.h"
#include "engine/lx_effect.h"
#include "engine/lx_manual_effects.h"
#include "engine/lx_effect_compose.h"
#include "platform/core/types.h"

namespace lx {

namespace {

std::size_t CellCount(const TlxMultiSlot& S) {
  return static_cast<std::size_t>(S.MaskWidth) * static_cast<std::size_t>(S.MaskHeight);
}

// The value that "Fade" fills its whole mask with at Percent (in every rotation).
std::uint8_t FadeLevel(std::uint8_t Percent) {
  return Percent == 0 ? 0 : static_cast<std::uint8_t>(RoundEven(Percent / 100.0 * 255));
}

// Rows Y0 .. Y1 - 1 of Mask filled from the unrotated Mask2.
void TurnMaskRows(TlxMultiSlot& S, TlxRotation Rot, int Y0, int Y1) {
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  const std::uint8_t* Mask2 = S.Mask2.data();
  std::uint8_t* Mask = S.Mask.data();
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* Row = Mask + static_cast<std::size_t>(Y) * W;
    switch (Rot) {
      case krRotate90:  // Mask[(H - 1 - y) * W + x] = Mask2[x * H + y]
        for (int X = 0; X < W; ++X) Row[X] = Mask2[static_cast<std::size_t>(X) * H + (H - 1 - Y)];
        break;
      case krRotate180: {  // Mask[(H - 1 - y) * W + (W - 1 - x)] = Mask2[y * W + x]
        const std::uint8_t* From = Mask2 + static_cast<std::size_t>(H - 1 - Y) * W + (W - 1);
        for (int X = 0; X < W; ++X) Row[X] = From[-X];
        break;
      }
      default:  // krRotate270: Mask[y * W + (W - 1 - x)] = Mask2[x * H + y]
        for (int X = 0; X < W; ++X) Row[X] = Mask2[static_cast<std::size_t>(W - 1 - X) * H + Y];
        break;
    }
  }
}

constexpr int kDrawRows = 256;

// Step 1 of a mask frame: the procedure's mask, turned by Rotation into Mask; in Bands bands of
// rows on the composing threads where the procedure can be drawn so.
void BuildEffectMask(TlxMultiSlot& S, std::uint8_t Percent, int Bands) {
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  const TlxMaskProc Proc = S.Item->Proc().Mask;
  const TlxRotation Rot = RotationOf(S);
  const bool Turned = Rot == krRotate90 || Rot == krRotate180 || Rot == krRotate270;
  // The settings may have been turned after the start.
  if (Turned && S.Mask2.size() < CellCount(S)) S.Mask2.resize(CellCount(S));
  std::uint8_t* Drawn = Turned ? S.Mask2.data() : S.Mask.data();
  const int PW = IsQuarterTurn(Rot) ? H : W;
  const int PH = IsQuarterTurn(Rot) ? W : H;
  // Drawn in bands of at most kDrawRows rows even on one thread: a band's rows stay in the
  // processor's cache while the procedure's lines cross it. Circles cost more in bands than
  // whole (each band walks again the steps of the circles that cross it), so those are cut
  // only among the threads.
  const int DrawBands =
      MaskEffectDrawsCircles(Proc) ? Bands : std::max(Bands, (PH + kDrawRows - 1) / kDrawRows);
  if (DrawBands > 1 && MaskEffectDrawsInBands(Proc)) {
    auto DrawBand = [&](int Band) {
      int Lo, Hi;
      BandRows(PH, Band, DrawBands, Lo, Hi);
      if (Lo >= Hi) return;
      std::memset(Drawn + static_cast<std::size_t>(Lo) * PW, 0,
                  static_cast<std::size_t>(Hi - Lo) * PW);
      TlxMaskRowWindow Window(Lo, Hi);
      Proc(Drawn, PW, PH, Percent);
    };
    // A frame composed on one thread draws its bands on that thread too.
    if (Bands > 1)
      RunBands(DrawBands, DrawBand);
    else
      for (int Band = 0; Band < DrawBands; ++Band) DrawBand(Band);
  } else {
    std::memset(Drawn, 0, CellCount(S));
    Proc(Drawn, PW, PH, Percent);
  }
  if (!Turned) return;
  RunBands(Bands, [&](int Band) {
    int Lo, Hi;
    BandRows(H, Band, Bands, Lo, Hi);
    TurnMaskRows(S, Rot, Lo, Hi);
  });
}

// To[X] = From[X] + Shift limited to 0 .. 255: saturating byte arithmetic, 16 cells a step.
void ShiftRow(const std::uint8_t* From, std::uint8_t* To, int W, int Shift) {
  const auto By = static_cast<std::uint8_t>(std::min(Shift < 0 ? -Shift : Shift, 255));
  int X = 0;
#if defined(__SSE2__)
  const __m128i S = _mm_set1_epi8(static_cast<char>(By));
  for (; X + 16 <= W; X += 16) {
    const __m128i M = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + X));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To + X),
                     Shift < 0 ? _mm_subs_epu8(M, S) : _mm_adds_epu8(M, S));
  }
#endif
  for (; X < W; ++X) To[X] = static_cast<std::uint8_t>(std::clamp(From[X] + Shift, 0, 255));
}

// Each frame of the bitmap-driven transition: the stored map moved on by the percent.
void BuildBitmapMask(TlxMultiSlot& S, std::uint8_t Percent, int Bands) {
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  const TlxRotation Rot = RotationOf(S);
  const int Shift = MulDiv(510, Percent, 100) - 255;
  // m + Shift limited to 0 .. 255, as a table: one lookup a cell.
  std::uint8_t Level[256];
  for (int M = 0; M < 256; ++M) Level[M] = static_cast<std::uint8_t>(std::clamp(M + Shift, 0, 255));
  const std::uint8_t* Map = S.Mask2.data();
  std::uint8_t* Mask = S.Mask.data();
  RunBands(Bands, [&](int Band) {
    int Lo, Hi;
    BandRows(H, Band, Bands, Lo, Hi);
    for (int Y = Lo; Y < Hi; ++Y) {
      std::uint8_t* Row = Mask + static_cast<std::size_t>(Y) * W;
      switch (Rot) {
        case krRotate90:
          for (int X = 0; X < W; ++X) Row[X] = Level[Map[static_cast<std::size_t>(X) * H + Y]];
          break;
        case krRotate180: {
          const std::uint8_t* From = Map + static_cast<std::size_t>(H - 1 - Y) * W + (W - 1);
          for (int X = 0; X < W; ++X) Row[X] = Level[From[-X]];
          break;
        }
        case krRotate270:
          for (int X = 0; X < W; ++X)
            Row[X] = Level[Map[static_cast<std::size_t>(X) * H + (H - 1 - Y)]];
          break;
        default: ShiftRow(Map + static_cast<std::size_t>(Y) * W, Row, W, Shift); break;
      }
    }
  });
}

// Steps 2 to 4 of a mask frame, whole surface by whole surface.
void ComposeMaskPlain(TlxMultiSlot& S) {
  TlxBitmap* Dest = S.DestImage;
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  const int R = ResOf(S);
  const int T = TilesOf(S);
  for (int TX = 0; TX < T; ++TX)
    for (int TY = 0; TY < T; ++TY)
      ScaleMaskToAlpha(Dest->Bits(), Dest->Width(), Dest->Height(), TX * W * R, TY * H * R, W * R,
                       H * R, 0, 0, W, H, S.Mask.data());
  ClearKeyAlphaLine(Dest->Bits(), Dest->Width() * Dest->Height(), TransparentKeyColor);
  Dest->SetAlphaBlend(true);
  Dest->Draw(S.WorkImage.get(), 0, 0);
}

// The columns (or rows) that ScaleMaskToAlpha reads for each destination column (or row)
// when a SrcLen-long mask axis is scaled over T tiles of SrcLen * R pixels; -1 outside.
void BuildAxisMap(std::vector<std::int32_t>& Map, int Bound, int SrcLen, int R, int T) {
  Map.assign(static_cast<std::size_t>(Bound), -1);
  const int DstLen = SrcLen * R;
  const std::int64_t Step = (static_cast<std::int64_t>(SrcLen) * 65536) / DstLen;
  for (int Tile = 0; Tile < T; ++Tile) {
    const int DstPos = Tile * DstLen;
    const int Lo = std::max(DstPos, 0);
    const int Hi = std::min(DstPos + DstLen, Bound);
    if (Lo >= Hi) continue;
    std::int64_t U = MulDiv((Lo - DstPos) * SrcLen, 65535, DstLen);
    for (int I = Lo; I < Hi; ++I, U += Step)
      Map[static_cast<std::size_t>(I)] = static_cast<std::int32_t>(U >> 16);
  }
}

bool MapsFit(const TlxMultiSlot& S) {
  return S.MapDestWidth == S.DestImage->Width() && S.MapDestHeight == S.DestImage->Height() &&
         S.MapMaskWidth == S.MaskWidth && S.MapMaskHeight == S.MaskHeight &&
         S.MapResolution == ResOf(S) && S.MapTileCount == TilesOf(S);
}

// Writes the alpha bytes of the covered part of a row and clears the alpha of key-colour
// pixels in all of it: ScaleMaskToAlpha and ClearKeyAlphaLine in one pass (kept in a form the
// compiler vectorises).
void AlphaAndKeyRow(TlxColor* Row, const std::uint8_t* Alpha, int Covered, int Count) {
  for (int X = 0; X < Covered; ++X) {
    const TlxColor C = Row[X] & kColourBits;
    Row[X] = C | (C == TransparentKeyColor ? 0u : static_cast<TlxColor>(Alpha[X]) << 24);
  }
  for (int X = Covered; X < Count; ++X)
    if ((Row[X] & kColourBits) == TransparentKeyColor) Row[X] &= kColourBits;
}

// The same with one alpha value for the whole covered part.
void ConstantAlphaAndKeyRow(TlxColor* Row, std::uint8_t Alpha, int Covered, int Count) {
  const TlxColor A = static_cast<TlxColor>(Alpha) << 24;
  for (int X = 0; X < Covered; ++X) {
    const TlxColor C = Row[X] & kColourBits;
    Row[X] = C | (C == TransparentKeyColor ? 0u : A);
  }
  for (int X = Covered; X < Count; ++X)
    if ((Row[X] & kColourBits) == TransparentKeyColor) Row[X] &= kColourBits;
}

// Steps 2 to 4 of a mask frame row by row; CopySource also does the source copy of step 5
// of the timer's step in the same pass.
// UniformLevel >= 0: every mask cell has that value and Mask was not written. The rows are
// composed in Bands bands on the composing threads; each row is written by one band only.
void ComposeMaskFused(TlxMultiSlot& S, bool CopySource, const TlxPixelOps& Ops, int UniformLevel,
                      int Bands) {
  TlxBitmap* Dest = S.DestImage;
  TlxBitmap* Work = S.WorkImage.get();
  TlxBitmap* Source = S.SourceImage;
  if (!MapsFit(S)) PrepareMaskMaps(S);
  const int W = S.MaskWidth;
  const int DW = Dest->Width();
  const int DH = Dest->Height();
  const int WW = Work->Width();
  const int WH = Work->Height();
  const int BlendW = std::min(DW, WW);
  // Tiles start at 0 and follow each other, so the covered part is a leading block.
  const int CovW = static_cast<int>(
      std::count_if(S.ColMap.begin(), S.ColMap.end(), [](std::int32_t C) { return C >= 0; }));
  const int CovH = static_cast<int>(
      std::count_if(S.RowMap.begin(), S.RowMap.end(), [](std::int32_t C) { return C >= 0; }));
  const std::uint8_t* Mask = S.Mask.data();
  const std::int32_t* ColMap = S.ColMap.data();
  const std::int32_t* RowMap = S.RowMap.data();

  // A uniform mask ("Fade") gives one alpha for every covered pixel; mask rows can be used as
  // they are when every column maps to itself (R = 1, T = 1); otherwise each mask row is
  // expanded once for the run of destination rows that reads it.
  const std::size_t N = CellCount(S);
  const std::uint8_t First = UniformLevel >= 0 ? static_cast<std::uint8_t>(UniformLevel) : Mask[0];
  const bool Uniform = UniformLevel >= 0 || N <= 1 || std::memcmp(Mask, Mask + 1, N - 1) == 0;
  bool Identity = !Uniform && CovW <= W;
  for (int X = 0; Identity && X < CovW; ++X) Identity = ColMap[X] == X;
  // With one alpha over the whole blended part the blend reduces at 0 and 255: nothing to
  // do, or a copy of every pixel that is not of the key colour.
  const bool BlendCovered = BlendW <= CovW;
  const bool SkipBlend = Uniform && First == 0 && BlendCovered;
  const bool CopyBlend = Uniform && First == 255 && BlendCovered;

  // A variant's fused row kernel does source copy, alpha, key and blend of a row in one pass.
  const bool Kernel = CopySource && BlendCovered && Ops.MaskRow != nullptr;

  const int Rows = std::max(DH, WH);
  auto ComposeRows = [&](int Lo, int Hi) {
    // Each thread expands mask rows into its own row of alpha bytes, kept between frames.
    thread_local std::vector<std::uint8_t> AlphaScratch;
    if (!Uniform && !Identity && AlphaScratch.size() < static_cast<std::size_t>(CovW))
      AlphaScratch.resize(static_cast<std::size_t>(CovW));
    std::uint8_t* AlphaRow = AlphaScratch.data();
    int Expanded = -1;
    for (int Y = Lo; Y < Hi; ++Y) {
      TlxColor* WorkRow = Y < WH ? Work->GetScanLine(Y) : nullptr;
      const TlxColor* SourceRow = CopySource && WorkRow ? Source->GetScanLine(Y) : nullptr;
      const bool Covered = Y < CovH && Y < DH;
      const bool KernelRow = Kernel && WorkRow && Covered;
      if (SourceRow && !KernelRow)
        std::memcpy(WorkRow, SourceRow, static_cast<std::size_t>(WW) * 4);
      if (Y >= DH) continue;
      TlxColor* DestRow = Dest->GetScanLine(Y);
      if (!Covered) {
        AlphaAndKeyRow(DestRow, nullptr, 0, DW);
      } else {
        // The row's alpha bytes; null when one value serves the whole row.
        const std::uint8_t* Alpha = nullptr;
        if (!Uniform) {
          const int MaskRow = RowMap[Y];
          const std::uint8_t* Src =
              Mask + static_cast<std::size_t>(MaskRow) * static_cast<std::size_t>(W);
          if (!Identity && MaskRow != Expanded) {
            for (int X = 0; X < CovW; ++X) AlphaRow[X] = Src[ColMap[X]];
            Expanded = MaskRow;
          }
          Alpha = Identity ? Src : AlphaRow;
        }
        int Done = 0;
        if (KernelRow) {
          Ops.MaskRow(SourceRow, DestRow, WorkRow, Alpha, First, BlendW);
          if (WW > BlendW)
            std::memcpy(WorkRow + BlendW, SourceRow + BlendW,
                        static_cast<std::size_t>(WW - BlendW) * 4);
          Done = BlendW;
        }
        if (Alpha)
          AlphaAndKeyRow(DestRow + Done, Alpha + Done, CovW - Done, DW - Done);
        else
          ConstantAlphaAndKeyRow(DestRow + Done, First, CovW - Done, DW - Done);
        if (KernelRow) continue;
      }
      if (!WorkRow) continue;
      if (Covered && SkipBlend) continue;
      if (Covered && CopyBlend)
        Ops.TransparentCopyLine(DestRow, WorkRow, BlendW);
      else
        Ops.BlendLine(DestRow, WorkRow, BlendW);
    }
  };
  RunBands(Bands, [&](int Band) {
    int Lo, Hi;
    BandRows(Rows, Band, Bands, Lo, Hi);
    ComposeRows(Lo, Hi);
  });
  Dest->SetAlphaBlend(true);
}

// Cell frames through the cell composer, the work rows in bands when the frame allows it.
void ComposeCellsBanded(TlxMultiSlot& S, std::uint8_t Percent, int Bands) {
  if (Bands <= 1) {
    ComposeCellFrame(S, Percent);
    return;
  }
  // Frames are composed one at a time (the tick waits for its bands), so one composer serves
  // every slot and its buffers live from frame to frame.
  static TlxCellComposer Composer;
  Composer.Begin(S, Percent, Bands);
  if (Composer.Banded()) {
    const int Rows = Composer.RowCount();
    RunBands(Bands, [&](int Band) {
      int Lo, Hi;
      BandRows(Rows, Band, Bands, Lo, Hi);
      if (Lo < Hi) Composer.ComposeRows(Lo, Hi);
    });
  } else {
    Composer.ComposeRows(0, Composer.RowCount());
  }
  Composer.End();
}

// The source copy of a step: a plain copy of a source of the work surface's size is made in
// bands; anything else is drawn as the surface draws it.
void CopySource(TlxBitmap* Source, TlxBitmap* Work, int Bands) {
  if (Bands <= 1 || Source->AlphaBlend() || Source->Transparent() ||
      Source->Width() != Work->Width() || Source->Height() != Work->Height() ||
      Source->Bits() == nullptr || Work->Bits() == nullptr) {
    Source->Draw(Work, 0, 0);
    return;
  }
  const std::size_t Row = static_cast<std::size_t>(Work->Width());
  RunBands(Bands, [&](int Band) {
    int Lo, Hi;
    BandRows(Work->Height(), Band, Bands, Lo, Hi);
    if (Lo < Hi)
      std::memcpy(Work->Bits() + Lo * Row, Source->Bits() + Lo * Row,
                  static_cast<std::size_t>(Hi - Lo) * Row * sizeof(TlxColor));
  });
}

}  // namespace

void ScaleMaskToAlpha(TlxColor* Bits, int BitmapWidth, int BitmapHeight, int DstX, int DstY,
                      int DstW, int DstH, int SrcX, int SrcY, int SrcW, int SrcH,
                      const std::uint8_t* Mask) {
  const TRect SrcRect = Bounds(SrcX, SrcY, SrcW, SrcH);
  const TRect DstRect = Bounds(DstX, DstY, DstW, DstH);
  const TRect Whole = Rect(0, 0, BitmapWidth, BitmapHeight);
  TRect Meet, Clip;
  if (!IntersectRect(Meet, SrcRect, Whole)) return;
  if (DstRect.IsEmpty()) return;
  if (!IntersectRect(Clip, DstRect, Whole)) return;
  // 64-bit steps: 32 bits would wrap for masks wider than 32767 cells.
  const std::int64_t StartX = MulDiv((Clip.Left - DstRect.Left) * SrcW, 65535, DstW);
  const std::int64_t StartY = MulDiv((Clip.Top - DstRect.Top) * SrcH, 65535, DstH);
  const std::int64_t StepX = (static_cast<std::int64_t>(SrcW) * 65536) / DstW;
  const std::int64_t StepY = (static_cast<std::int64_t>(SrcH) * 65536) / DstH;
  std::int64_t V = StartY;
  for (int Y = Clip.Top; Y < Clip.Bottom; ++Y, V += StepY) {
    const std::uint8_t* MaskRow =
        Mask + static_cast<std::ptrdiff_t>((V >> 16) + SrcRect.Top) * SrcW + SrcRect.Left;
    TlxColor* Row = Bits + static_cast<std::ptrdiff_t>(Y) * BitmapWidth;
    std::int64_t U = StartX;
    for (int X = Clip.Left; X < Clip.Right; ++X, U += StepX)
      Row[X] = WithAlpha(Row[X], MaskRow[U >> 16]);
  }
}

void PrepareMaskMaps(TlxMultiSlot& S) {
  if (!S.DestImage) return;
  const int R = ResOf(S);
  const int T = TilesOf(S);
  BuildAxisMap(S.ColMap, S.DestImage->Width(), S.MaskWidth, R, T);
  BuildAxisMap(S.RowMap, S.DestImage->Height(), S.MaskHeight, R, T);
  S.MapDestWidth = S.DestImage->Width();
  S.MapDestHeight = S.DestImage->Height();
  S.MapMaskWidth = S.MaskWidth;
  S.MapMaskHeight = S.MaskHeight;
  S.MapResolution = R;
  S.MapTileCount = T;
}

void PrepareBitmapMap(TlxMultiSlot& S) {
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  const bool Quarter = IsQuarterTurn(RotationOf(S));
  const int BW = Quarter ? H : W;
  const int BH = Quarter ? W : H;
  // The platform bitmap starts black, so an empty settings picture gives an all-0 map.
  TBitmap Stretched;
  Stretched.SetPixelFormat(pf32bit);
  Stretched.SetSize(BW, BH);
  TGraphic* Picture = S.Animation ? S.Animation->Bitmap() : nullptr;
  if (Picture && !Picture->Empty()) Stretched.Canvas()->StretchDraw(Rect(0, 0, BW, BH), Picture);
  TlxBitmap Map;
  Map.Assign(&Stretched);
  const std::size_t N = CellCount(S);
  const bool Fits =
      static_cast<std::size_t>(Map.Width()) * static_cast<std::size_t>(Map.Height()) >= N &&
      Map.Bits() != nullptr;
  for (std::size_t K = 0; K < N; ++K) {
    const std::uint8_t Blue = Fits ? static_cast<std::uint8_t>(Map.Bits()[K] & 0xFF) : 0;
    S.Mask[K] = Blue;
    S.Mask2[K] = Blue;
  }
}

namespace {

// Copies the pixels of From that fall inside To, from the top-left corner, as they are.
void CopyPixels(const TlxBitmap& From, TlxBitmap& To) {
  const int W = std::min(From.Width(), To.Width());
  const int H = std::min(From.Height(), To.Height());
  for (int Y = 0; Y < H; ++Y)
    std::copy_n(From.Bits() + static_cast<std::size_t>(Y) * From.Width(), W,
                To.Bits() + static_cast<std::size_t>(Y) * To.Width());
}

}  // namespace

void PrepareReverseImages(TlxMultiSlot& S) {
  if (!S.SourceImage || !S.DestImage) return;
  const int W = S.SourceImage->Width(), H = S.SourceImage->Height();
  // The new look on the frame's size: where the destination is smaller than the source, the
  // source stays, as at the end of a forward transition.
  S.ReverseSource = std::make_unique<TlxBitmap>();
  S.ReverseSource->SetSize(W, H);
  CopyPixels(*S.SourceImage, *S.ReverseSource);
  CopyPixels(*S.DestImage, *S.ReverseSource);
  S.ReverseDest = std::make_unique<TlxBitmap>();
  S.ReverseDest->SetSize(W, H);
  CopyPixels(*S.SourceImage, *S.ReverseDest);
}

TReverseView::TReverseView(TlxMultiSlot& Slot) : FSlot(Slot) {
  if (!Slot.Reversed || !Slot.ReverseSource || !Slot.ReverseDest) return;
  FSource = Slot.SourceImage;
  FDest = Slot.DestImage;
  Slot.SourceImage = Slot.ReverseSource.get();
  Slot.DestImage = Slot.ReverseDest.get();
  FSwapped = true;
}

TReverseView::~TReverseView() {
  if (!FSwapped) return;
  FSlot.SourceImage = FSource;
  FSlot.DestImage = FDest;
}

namespace {

void ComposeEffectFrame(TlxMultiSlot& S, std::uint8_t Percent, TlxMaskPath Path,
                        const TlxPixelOps& Ops) {
  if (!S.SourceImage || !S.DestImage || !S.WorkImage) return;
  if (!S.BitmapDriven && (!S.Item)) return;
  Percent = std::min<std::uint8_t>(Percent, 100);
  TlxBitmap* Source = S.SourceImage;
  TlxBitmap* Work = S.WorkImage.get();
  const bool MaskKind = S.BitmapDriven || S.Item->Kind() == pkFade;
  const bool MaskReady =
      MaskKind && (S.BitmapDriven || S.Item->Proc().Mask) && S.Mask.size() >= CellCount(S) &&
      (!S.BitmapDriven || S.Mask2.size() >= CellCount(S)) && S.DestImage->Bits() != nullptr;
  if (MaskKind && !MaskReady) return;

  // Step 5: the source copy; the fused path folds a plain copy into its row pass, and some
  // direct frames read such a source themselves or do not need it.
  const bool PlainCopy = Path == TlxMaskPath::Fused && !Source->AlphaBlend() &&
                         !Source->Transparent() && Source->Width() == Work->Width() &&
                         Source->Height() == Work->Height() && Source != S.DestImage &&
                         Source->Bits() != nullptr;
  const bool FuseCopy = MaskKind && PlainCopy;
  const TlxManualSource Use = S.Item && S.Item->Proc().Manual
                                  ? ManualFrameSource(S, Percent, PlainCopy)
                                  : TlxManualSource::Copy;
  // The plain path is the reference: one thread, whole surfaces.
  const int Bands =
      Path == TlxMaskPath::Fused
          ? FrameBands(static_cast<std::int64_t>(std::max(Work->Width(), S.DestImage->Width())) *
                       std::max(Work->Height(), S.DestImage->Height()))
          : 1;
  if (!FuseCopy && Use == TlxManualSource::Copy) CopySource(Source, Work, Bands);

  if (MaskKind) {
    // "Fade" gives one value everywhere, whatever the rotation: the fused path needs only
    // that value, not the mask.
    const bool FadeOnly =
        Path == TlxMaskPath::Fused && !S.BitmapDriven && S.Item->Proc().Mask == &Fade;
    if (S.BitmapDriven)
      BuildBitmapMask(S, Percent, Bands);
    else if (!FadeOnly)
      BuildEffectMask(S, Percent, Bands);
    if (Path == TlxMaskPath::Fused)
      ComposeMaskFused(S, FuseCopy, Ops, FadeOnly ? FadeLevel(Percent) : -1, Bands);
    else
      ComposeMaskPlain(S);
    return;
  }
  if (S.Item->Kind() == pkSlide) {
    if (S.Item->Proc().Cells && S.Cells.size() >= CellCount(S))
      ComposeCellsBanded(S, Percent, Bands);
    return;
  }
  if (S.Item->Proc().Manual)
    ComposeManualFrame(S, Percent, Bands, Use == TlxManualSource::Read ? Source : nullptr);
}

}  // namespace

void ComposeSlotFrameWith(TlxMultiSlot& S, std::uint8_t Percent, TlxMaskPath Path,
                          const TlxPixelOps& Ops) {
  if (!S.SourceImage || !S.DestImage || !S.WorkImage) return;
  Percent = std::min<std::uint8_t>(Percent, 100);
  // A reversed transition shows at p the effect's frame at 100 - p between the exchanged
  // pictures.
  if (S.Reversed && S.ReverseSource && S.ReverseDest) {
    TReverseView View(S);
    ComposeEffectFrame(S, static_cast<std::uint8_t>(100 - Percent), Path, Ops);
    return;
  }
  ComposeEffectFrame(S, Percent, Path, Ops);
}

void ComposeSlotFrame(TlxMultiSlot& Slot, std::uint8_t Percent) {
  ComposeSlotFrameWith(Slot, Percent, TlxMaskPath::Fused, ActivePixelOps());
}

}  // namespace lx
