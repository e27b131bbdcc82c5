// The cell effects (kind pkSlide). Each procedure fills a zero-filled grid of W x H cells,
// row-major; a written cell gets Alpha 255 and the column and row of the destination cell that
// shows there, an untouched cell stays Alpha 0 pointing at cell (0, 0). Whether a cell's source
// lies inside the picture is the frame composition's concern, so cells may point outside the grid.

#include "engine/lx_cell_effects.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/lx_band_pool.h"
#include "engine/lx_effect_internal.h"
#include "platform/core/types.h"

namespace lx {

namespace {

// The procedures' rows J0 .. J1 - 1: each row is written independently of the others, so a
// large grid can be filled in bands.
void InterlaceRows(TlxCell* Cells, int W, int H, std::uint8_t Percent, int J0, int J1) {
  if (Percent == 0) return;
  // Lines still to travel; odd rows come in from the right, even rows from the left.
  const int Off = MulDiv(100 - Percent, W, 100);
  for (int j = std::max(J0, 0); j < std::min(J1, H); ++j) {
    const int Shift = (j % 2 != 0) ? -Off : Off;
    TlxCell* Row = Cells + static_cast<std::ptrdiff_t>(j) * W;
    for (int i = 0; i < W; ++i) {
      Row[i].Alpha = 255;
      Row[i].X = static_cast<std::int16_t>(i + Shift);
      Row[i].Y = static_cast<std::int16_t>(j);
    }
  }
}

void CornerRows(TlxCell* Cells, int W, int H, std::uint8_t Percent, int J0, int J1) {
  if (Percent == 0) return;
  // The destination's bottom-right block of (c + 1) x (d + 1) cells, shown at the top-left.
  const int c = MulDiv(W - 1, Percent, 100);
  const int d = MulDiv(H - 1, Percent, 100);
  for (int j = std::max(J0, 0); j <= std::min(d, J1 - 1); ++j) {
    for (int i = 0; i <= c; ++i) {
      const int X = W - 1 - c + i;
      const int Y = H - 1 - d + j;
      if (i >= W || j >= H || X < 0 || X >= W || Y < 0 || Y >= H) continue;
      TlxCell& Cell = Cells[static_cast<std::ptrdiff_t>(j) * W + i];
      Cell.Alpha = 255;
      Cell.X = static_cast<std::int16_t>(X);
      Cell.Y = static_cast<std::int16_t>(Y);
    }
  }
}

}  // namespace

void InterlaceEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  InterlaceRows(Cells, W, H, Percent, 0, H);
}

void CornerEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  CornerRows(Cells, W, H, Percent, 0, H);
}

// ---- Frame composition ----------------------------------------------------------------------

namespace {

// Step 1: the procedure's cells, on a zero-filled grid (H wide for the quarter turns); the
// procedures known to fill rows independently are run in Bands bands of rows.
void RunCellProc(TlxMultiSlot& S, std::uint8_t Percent, int Bands) {
  const TlxCellProc Proc = S.Item->Proc().Cells;
  const bool Quarter = IsQuarterTurn(RotationOf(S));
  const int W = Quarter ? S.MaskHeight : S.MaskWidth;
  const int H = Quarter ? S.MaskWidth : S.MaskHeight;
  TlxCell* Cells = S.Cells.data();
  using TRows = void (*)(TlxCell*, int, int, std::uint8_t, int, int);
  const TRows Rows = Proc == &InterlaceEffect ? &InterlaceRows
                     : Proc == &CornerEffect  ? &CornerRows
                                              : nullptr;
  if (!Rows) Bands = 1;
  // Interlace writes every cell of every row from 1 percent on.
  const bool FillsAll = Rows == &InterlaceRows && Percent != 0;
  RunBands(Bands, [&](int Band) {
    int J0, J1;
    BandRows(H, Band, Bands, J0, J1);
    if (!FillsAll)
      std::memset(
          static_cast<void*>(Cells + static_cast<std::ptrdiff_t>(J0) * W), 0,
          static_cast<std::size_t>(J1 - J0) * static_cast<std::size_t>(W) * sizeof(TlxCell));
    if (Rows) Rows(Cells, W, H, Percent, J0, J1);
  });
  if (!Rows) Proc(Cells, W, H, Percent);
}

// Steps 2 and 3, pixel by pixel in their own order.
void ComposeCellsReference(TlxMultiSlot& S) {
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  const int R = ResOf(S);
  const int T = TilesOf(S);
  const TlxRotation Rot = RotationOf(S);
  const TlxCell* Cells = S.Cells.data();
  TlxBitmap* Work = S.WorkImage.get();
  TlxBitmap* Dest = S.DestImage;
  const int TW = Work->Width() / T + 1;
  const int TH = Work->Height() / T + 1;
  const int DW = Dest->Width();
  const int DH = Dest->Height();
  // The target must lie in the work surface too: it has the source's size, which may be
  // smaller than the destination.
  const int XLimit = std::min(DW, Work->Width());
  const int YLimit = std::min(DH, Work->Height());
  for (int TX = 0; TX < T; ++TX) {
    for (int TY = 0; TY < T; ++TY) {
      const int TileX = TX * TW;
      const int TileY = TY * TH;
      for (int CX = 0; CX < W; ++CX) {
        for (int CY = 0; CY < H; ++CY) {
          TlxCell Cell;
          int CellX, CellY;  // the fetched cell, in the unrotated grid of W x H
          switch (Rot) {
            case krRotate90:
              Cell = Cells[(W - 1 - CX) * H + CY];
              CellX = W - 1 - Cell.Y;
              CellY = Cell.X;
              break;
            case krRotate180:
              Cell = Cells[(H - 1 - CY) * W + (W - 1 - CX)];
              CellX = W - 1 - Cell.X;
              CellY = H - 1 - Cell.Y;
              break;
            case krRotate270:
              Cell = Cells[CX * H + (H - 1 - CY)];
              CellX = Cell.Y;
              CellY = H - 1 - Cell.X;
              break;
            default:
              Cell = Cells[CY * W + CX];
              CellX = Cell.X;
              CellY = Cell.Y;
              break;
          }
          for (int OX = 0; OX <= R; ++OX) {
            for (int OY = 0; OY <= R; ++OY) {
              const int X = TileX + CX * R + OX;
              const int Y = TileY + CY * R + OY;
              const int SX = TileX + CellX * R + OX;
              const int SY = TileY + CellY * R + OY;
              if (X >= XLimit || Y >= YLimit) continue;
              if (SX < 0 || SY < 0 || SX >= DW || SY >= DH) continue;
              if (SX < TileX || SX > TileX + TW || SY < TileY || SY > TileY + TH) continue;
              TlxColor* D = Dest->GetPixelPtr(SX, SY);
              if ((*D >> 24) == 0) continue;
              TlxColor* P = Work->GetPixelPtr(X, Y);
              if (Cell.Alpha == 255) {
                *P = *D;
              } else {
                *D = WithAlpha(*D, Cell.Alpha);
                *P = MergePixel(*D, *P);
              }
            }
          }
        }
      }
    }
  }
}

// Copies the pixels of Src whose alpha is not 0 (a form the compiler vectorises).
void CopyShown(const TlxColor* __restrict Src, TlxColor* __restrict Dst, int Count) {
  for (int I = 0; I < Count; ++I) {
    const TlxColor S = Src[I];
    Dst[I] = (S >> 24) != 0 ? S : Dst[I];
  }
}

// Tile pairs whose source windows overlap, the earlier one first: a change made by the tile at
// this offset from a reading tile happens before that tile reads.
constexpr int kEarlierNeighbours[][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}};

}  // namespace

// The cell that grid position (CX, CY) fetches, and the destination cell it names, in the
// unrotated grid of W x H.
template <int Rot>
inline TlxCell FetchCell(const TlxCell* Cells, int W, int H, int CX, int CY, int& CellX,
                         int& CellY) {
  TlxCell C;
  if constexpr (Rot == krRotate90) {
    C = Cells[(W - 1 - CX) * H + CY];
    CellX = W - 1 - C.Y;
    CellY = C.X;
  } else if constexpr (Rot == krRotate180) {
    C = Cells[(H - 1 - CY) * W + (W - 1 - CX)];
    CellX = W - 1 - C.X;
    CellY = H - 1 - C.Y;
  } else if constexpr (Rot == krRotate270) {
    C = Cells[CX * H + (H - 1 - CY)];
    CellX = C.Y;
    CellY = H - 1 - C.X;
  } else {
    C = Cells[CY * W + CX];
    CellX = C.X;
    CellY = C.Y;
  }
  return C;
}

void ComposeCellFrameReference(TlxMultiSlot& Slot, std::uint8_t Percent) {
  RunCellProc(Slot, Percent, 1);
  ComposeCellsReference(Slot);
}

TlxCell TlxCellComposer::CellAt(int CX, int CY, int& CellX, int& CellY) const {
  const TlxCell* Cells = FSlot->Cells.data();
  switch (FRot) {
    case krRotate90: return FetchCell<krRotate90>(Cells, FW, FH, CX, CY, CellX, CellY);
    case krRotate180: return FetchCell<krRotate180>(Cells, FW, FH, CX, CY, CellX, CellY);
    case krRotate270: return FetchCell<krRotate270>(Cells, FW, FH, CX, CY, CellX, CellY);
    default: return FetchCell<krNone>(Cells, FW, FH, CX, CY, CellX, CellY);
  }
}

void TlxCellComposer::Begin(TlxMultiSlot& Slot, std::uint8_t Percent, int Bands) {
  FSlot = &Slot;
  FPercent = Percent;
  FReferenceDone = false;
  FW = Slot.MaskWidth;
  FH = Slot.MaskHeight;
  FR = ResOf(Slot);
  FT = TilesOf(Slot);
  FRot = RotationOf(Slot);
  TlxBitmap* Work = Slot.WorkImage.get();
  TlxBitmap* Dest = Slot.DestImage;
  FTW = Work->Width() / FT + 1;
  FTH = Work->Height() / FT + 1;
  FDW = Dest->Width();
  FDH = Dest->Height();
  FXLimit = std::min(FDW, Work->Width());
  FYLimit = std::min(FDH, Work->Height());
  FWork = Work->Bits();
  FWorkWidth = Work->Width();
  FDest = Dest->Bits();
  RunCellProc(Slot, Percent, Bands);
  FBanded = Plan(Bands);
}

// Reads the grid once: the runs of written cells of each grid row that show one contiguous
// part of the destination, whether each row shows on the line it shares with the row above
// what that row shows there, and the destination cells whose alpha the untouched cells clear.
// False when the frame needs the reference order: a cell Alpha other than 0 and 255 (it blends
// with what the work pixel holds at that moment), too many cleared cells to follow, or a
// cleared pixel that a written cell may read after it was cleared. The grid rows are read in
// Bands bands (on the composing threads), whose findings are then joined in row order.
bool TlxCellComposer::Plan(int Bands) {
  Bands = std::clamp(Bands, 1, std::max(FH, 1));
  if (FParts.size() < static_cast<std::size_t>(Bands))
    FParts.resize(static_cast<std::size_t>(Bands));
  RunBands(Bands, [&](int Band) {
    int CY0, CY1;
    BandRows(FH, Band, Bands, CY0, CY1);
    TPlanPart& Part = FParts[static_cast<std::size_t>(Band)];
    switch (FRot) {
      case krRotate90: Part.Ok = PlanRows<krRotate90>(CY0, CY1, Part); break;
      case krRotate180: Part.Ok = PlanRows<krRotate180>(CY0, CY1, Part); break;
      case krRotate270: Part.Ok = PlanRows<krRotate270>(CY0, CY1, Part); break;
      default: Part.Ok = PlanRows<krNone>(CY0, CY1, Part); break;
    }
  });
  constexpr std::size_t kMaxKeys = 8;
  FSegments.clear();
  FRowStart.assign(static_cast<std::size_t>(FH) + 1, 0);
  FKeys.clear();
  int ReadX0 = INT_MAX, ReadX1 = INT_MIN, ReadY0 = INT_MAX, ReadY1 = INT_MIN;
  for (int Band = 0; Band < Bands; ++Band) {
    const TPlanPart& Part = FParts[static_cast<std::size_t>(Band)];
    if (!Part.Ok) return false;
    int CY0, CY1;
    BandRows(FH, Band, Bands, CY0, CY1);
    const int Offset = static_cast<int>(FSegments.size());
    for (int CY = CY0; CY < CY1; ++CY)
      FRowStart[static_cast<std::size_t>(CY)] =
          Offset + Part.RowStart[static_cast<std::size_t>(CY - CY0)];
    FSegments.insert(FSegments.end(), Part.Segments.begin(), Part.Segments.end());
    ReadX0 = std::min(ReadX0, Part.ReadX0);
    ReadX1 = std::max(ReadX1, Part.ReadX1);
    ReadY0 = std::min(ReadY0, Part.ReadY0);
    ReadY1 = std::max(ReadY1, Part.ReadY1);
    // A band's keys name their least rows in its own rows, which come after those of the
    // bands before it.
    for (const TKey& K : Part.Keys) {
      auto It = std::find_if(FKeys.begin(), FKeys.end(), [&](const TKey& F) {
        return F.CellX == K.CellX && F.CellY == K.CellY;
      });
      if (It == FKeys.end()) {
        if (FKeys.size() == kMaxKeys) return false;
        FKeys.push_back(K);
        continue;
      }
      for (std::size_t CX = 0; CX < It->MinRow.size(); ++CX)
        It->MinRow[CX] = std::min(It->MinRow[CX], K.MinRow[CX]);
    }
  }
  FRowStart[static_cast<std::size_t>(FH)] = static_cast<int>(FSegments.size());
  // Row CY shows on the line it shares with row CY - 1 what that row shows there when both
  // have the same runs, each naming the next destination row, and so the same untouched cells.
  FSameAsAbove.assign(static_cast<std::size_t>(FH), 0);
  for (int CY = 1; CY < FH; ++CY) {
    const int A0 = FRowStart[static_cast<std::size_t>(CY) - 1],
              A1 = FRowStart[static_cast<std::size_t>(CY)];
    const int C0 = A1, C1 = FRowStart[static_cast<std::size_t>(CY) + 1];
    bool Same = A1 - A0 == C1 - C0;
    for (int K = 0; Same && K < C1 - C0; ++K) {
      const TSegment& A = FSegments[static_cast<std::size_t>(A0 + K)];
      const TSegment& C = FSegments[static_cast<std::size_t>(C0 + K)];
      Same = A.First == C.First && A.Last == C.Last && A.CellX == C.CellX && A.CellY + 1 == C.CellY;
    }
    FSameAsAbove[static_cast<std::size_t>(CY)] = Same ? 1 : 0;
  }
  if (FKeys.empty() || ReadX0 > ReadX1) return true;

  // In tile coordinates: the part of a tile's window that written cells may read, and the
  // parts whose alpha untouched cells clear. A clear by an earlier tile (or by the same one)
  // inside what a later one reads would change what it reads.
  const auto Clip = [](int Lo, int Hi, int Limit, int& OutLo, int& OutHi) {
    OutLo = std::max(Lo, 0);
    OutHi = std::min(Hi, Limit);
    return OutLo <= OutHi;
  };
  int RX0, RX1, RY0, RY1;
  if (!Clip(ReadX0 * FR, ReadX1 * FR + FR, FTW, RX0, RX1) ||
      !Clip(ReadY0 * FR, ReadY1 * FR + FR, FTH, RY0, RY1))
    return true;
  for (const TKey& K : FKeys) {
    int KX0, KX1, KY0, KY1;
    if (!Clip(K.CellX * FR, K.CellX * FR + FR, FTW, KX0, KX1) ||
        !Clip(K.CellY * FR, K.CellY * FR + FR, FTH, KY0, KY1))
      continue;
    for (const auto& D : kEarlierNeighbours) {
      if ((D[0] != 0 || D[1] != 0) && FT == 1) continue;
      const int DX = D[0] * FTW, DY = D[1] * FTH;
      if (KX0 + DX <= RX1 && KX1 + DX >= RX0 && KY0 + DY <= RY1 && KY1 + DY >= RY0) return false;
    }
  }
  return true;
}

// Grid rows CY0 .. CY1 - 1 of the plan: their runs (RowStart relative to the part's first
// row and first run), their keys and the bounds of what their runs read. False as Plan.
template <int Rot>
bool TlxCellComposer::PlanRows(int CY0, int CY1, TPlanPart& Part) const {
  Part.Segments.clear();
  Part.RowStart.assign(static_cast<std::size_t>(std::max(CY1 - CY0, 0)), 0);
  Part.Keys.clear();
  Part.ReadX0 = Part.ReadY0 = INT_MAX;
  Part.ReadX1 = Part.ReadY1 = INT_MIN;
  constexpr std::size_t kMaxKeys = 8;
  const TlxCell* Cells = FSlot->Cells.data();
  std::size_t LastKey = 0;
  for (int CY = CY0; CY < CY1; ++CY) {
    Part.RowStart[static_cast<std::size_t>(CY - CY0)] = static_cast<int>(Part.Segments.size());
    for (int CX = 0; CX < FW;) {
      int CellX, CellY;
      const TlxCell C = FetchCell<Rot>(Cells, FW, FH, CX, CY, CellX, CellY);
      if (C.Alpha == 255) {
        // A run: the following cells name the following destination columns of one row.
        const int First = CX;
        for (++CX; CX < FW; ++CX) {
          int NX, NY;
          const TlxCell N = FetchCell<Rot>(Cells, FW, FH, CX, CY, NX, NY);
          if (N.Alpha != 255 || NY != CellY || NX != CellX + (CX - First)) break;
        }
        Part.Segments.push_back({First, CX - 1, CellX, CellY});
        Part.ReadX0 = std::min(Part.ReadX0, CellX);
        Part.ReadX1 = std::max(Part.ReadX1, CellX + (CX - 1 - First));
        Part.ReadY0 = std::min(Part.ReadY0, CellY);
        Part.ReadY1 = std::max(Part.ReadY1, CellY);
      } else if (C.Alpha == 0) {
        std::vector<TKey>& Keys = Part.Keys;
        if (LastKey >= Keys.size() || Keys[LastKey].CellX != CellX ||
            Keys[LastKey].CellY != CellY) {
          auto It = std::find_if(Keys.begin(), Keys.end(), [&](const TKey& K) {
            return K.CellX == CellX && K.CellY == CellY;
          });
          if (It == Keys.end()) {
            if (Keys.size() == kMaxKeys) return false;
            Keys.push_back({CellX, CellY, std::vector<int>(static_cast<std::size_t>(FW), INT_MAX)});
            It = Keys.end() - 1;
          }
          LastKey = static_cast<std::size_t>(It - Keys.begin());
        }
        // The untouched cells that follow and name the same cell.
        int* MinRow = Keys[LastKey].MinRow.data();
        for (;;) {
          if (MinRow[CX] == INT_MAX) MinRow[CX] = CY;
          if (++CX == FW) break;
          int NX, NY;
          const TlxCell N = FetchCell<Rot>(Cells, FW, FH, CX, CY, NX, NY);
          if (N.Alpha != 0 || NX != CellX || NY != CellY) break;
        }
      } else {
        return false;
      }
    }
  }
  return true;
}

// The destination pixel that grid cell (CX, CY) of a tile brings to work pixel (X, Y) at offset
// (OX, OY); null when the cell writes nothing there.
const TlxColor* TlxCellComposer::Fetch(int TileX, int TileY, int CX, int CY, int OX, int OY, int X,
                                       int Y) const {
  if (CX < 0 || CX >= FW || CY < 0 || CY >= FH) return nullptr;
  if (X >= FXLimit || Y >= FYLimit) return nullptr;
  int CellX, CellY;
  if (CellAt(CX, CY, CellX, CellY).Alpha != 255) return nullptr;
  const int SX = TileX + CellX * FR + OX;
  const int SY = TileY + CellY * FR + OY;
  if (SX < 0 || SY < 0 || SX >= FDW || SY >= FDH) return nullptr;
  if (SX < TileX || SX > TileX + FTW || SY < TileY || SY > TileY + FTH) return nullptr;
  const TlxColor* D = FDest + static_cast<std::ptrdiff_t>(SY) * FDW + SX;
  return (*D >> 24) != 0 ? D : nullptr;
}

// What grid row CY of a tile brings to work row Y at row offset OY, its runs in column order:
// the order of the reference for that row alone, since the two cells of a run that meet on a
// column read the same destination pixel.
void TlxCellComposer::PaintRow(int Y, int TileX, int TileY, int CY, int OY) {
  TlxColor* WorkRow = FWork + static_cast<std::ptrdiff_t>(Y) * FWorkWidth;
  const int SXLo = std::max(0, TileX);
  const int SXHi = std::min(FDW - 1, TileX + FTW);
  const int Begin = FRowStart[static_cast<std::size_t>(CY)];
  const int End = FRowStart[static_cast<std::size_t>(CY) + 1];
  for (int I = Begin; I < End; ++I) {
    const TSegment& S = FSegments[static_cast<std::size_t>(I)];
    const int SY = TileY + S.CellY * FR + OY;
    if (SY < 0 || SY >= FDH || SY < TileY || SY > TileY + FTH) continue;
    const int L0 = S.First * FR;  // tile columns L0..L1 from source columns SX0 on
    const int SX0 = TileX + S.CellX * FR;
    int Lo = L0 + std::max(0, SXLo - SX0);
    int Hi = std::min(S.Last * FR + FR, FXLimit - 1 - TileX);
    Hi = std::min(Hi, L0 + (SXHi - SX0));
    if (Lo > Hi) continue;
    CopyShown(FDest + static_cast<std::ptrdiff_t>(SY) * FDW + SX0 + (Lo - L0), WorkRow + TileX + Lo,
              Hi - Lo + 1);
  }
}

// Work row Y from one tile. A line where two grid rows meet takes from both, the lower row
// winning column by column; where they show the same the lower one alone suffices. Otherwise
// the upper row is painted first and the lower over it, which is the reference order except
// on the columns where two cells of the lower row meet without forming one run: those few
// pixels are resolved one by one afterwards.
void TlxCellComposer::ComposeTileRow(int Y, int TX, int TY, std::vector<TSaved>& Saved) {
  const int TileX = TX * FTW;
  const int TileY = TY * FTH;
  const int LY = Y - TileY;
  const int CY = LY / FR;
  const int OY = LY % FR;
  const bool HasLower = CY < FH;
  bool HasUpper = OY == 0 && CY >= 1;
  if (HasUpper && HasLower && FSameAsAbove[static_cast<std::size_t>(CY)]) HasUpper = false;
  if (!HasUpper) {
    if (HasLower) PaintRow(Y, TileX, TileY, CY, OY);
    return;
  }
  if (!HasLower) {
    PaintRow(Y, TileX, TileY, CY - 1, FR);
    return;
  }
  // The columns where two cells of the lower row meet outside a run.
  TlxColor* WorkRow = FWork + static_cast<std::ptrdiff_t>(Y) * FWorkWidth;
  Saved.clear();
  const int Begin = FRowStart[static_cast<std::size_t>(CY)];
  const int End = FRowStart[static_cast<std::size_t>(CY) + 1];
  int LastSaved = -1;
  const auto Keep = [&](int CX) {
    if (CX <= 0 || CX >= FW || CX == LastSaved) return;
    const int X = TileX + CX * FR;
    if (X >= FXLimit) return;
    LastSaved = CX;
    Saved.push_back({CX, WorkRow[X]});
  };
  for (int I = Begin; I < End; ++I) {
    Keep(FSegments[static_cast<std::size_t>(I)].First);
    Keep(FSegments[static_cast<std::size_t>(I)].Last + 1);
  }
  PaintRow(Y, TileX, TileY, CY - 1, FR);
  PaintRow(Y, TileX, TileY, CY, 0);
  for (const TSaved& Pixel : Saved) {
    const int CX = Pixel.CX;
    const int X = TileX + CX * FR;
    // The later cell in the reference order wins: column CX before CX - 1, then row CY
    // before CY - 1.
    const TlxColor* D = Fetch(TileX, TileY, CX, CY, 0, 0, X, Y);
    if (!D) D = Fetch(TileX, TileY, CX, CY - 1, 0, FR, X, Y);
    if (!D) D = Fetch(TileX, TileY, CX - 1, CY, FR, 0, X, Y);
    if (!D) D = Fetch(TileX, TileY, CX - 1, CY - 1, FR, FR, X, Y);
    WorkRow[X] = D ? *D : Pixel.Before;
  }
}

void TlxCellComposer::ComposeRows(int Y0, int Y1) {
  if (!FSlot) return;
  if (!FBanded) {
    if (!FReferenceDone) ComposeCellsReference(*FSlot);
    FReferenceDone = true;
    return;
  }
  Y0 = std::max(Y0, 0);
  Y1 = std::min(Y1, FYLimit);
  std::vector<TSaved> Saved;
  const int Reach = FH * FR;  // a tile writes its rows TileY .. TileY + Reach
  for (int Y = Y0; Y < Y1; ++Y) {
    // Tiles in the reference order; where tiles overlap the later one wins.
    for (int TX = 0; TX < FT && TX * FTW < FXLimit; ++TX) {
      for (int TY = 0; TY < FT; ++TY) {
        const int LY = Y - TY * FTH;
        if (LY < 0) break;
        if (LY > Reach) continue;
        ComposeTileRow(Y, TX, TY, Saved);
      }
    }
  }
}

// The alpha clears of the untouched cells: for each cleared destination cell, the cells naming
// it that no other one precedes in both column and row reach the furthest, so their pixels
// are the whole of what the reference clears.
void TlxCellComposer::End() {
  if (!FSlot) return;
  if (FBanded) {
    const int SYMax = FDH - 1;
    for (int TX = 0; TX < FT; ++TX) {
      const int TileX = TX * FTW;
      if (TileX >= FXLimit) break;
      for (int TY = 0; TY < FT; ++TY) {
        const int TileY = TY * FTH;
        if (TileY >= FYLimit) break;
        const int SXLo = std::max(0, TileX), SXHi = std::min(FDW - 1, TileX + FTW);
        const int SYLo = std::max(0, TileY), SYHi = std::min(SYMax, TileY + FTH);
        for (const TKey& K : FKeys) {
          int Run = INT_MAX;
          for (int CX = 0; CX < FW; ++CX) {
            const int CY = K.MinRow[static_cast<std::size_t>(CX)];
            if (CY >= Run) continue;
            Run = CY;
            const int OXMax = std::min(FR, FXLimit - 1 - TileX - CX * FR);
            const int OYMax = std::min(FR, FYLimit - 1 - TileY - CY * FR);
            if (OXMax < 0 || OYMax < 0) continue;
            const int X0 = std::max(SXLo, TileX + K.CellX * FR);
            const int X1 = std::min(SXHi, TileX + K.CellX * FR + OXMax);
            const int Y0 = std::max(SYLo, TileY + K.CellY * FR);
            const int Y1 = std::min(SYHi, TileY + K.CellY * FR + OYMax);
            for (int SY = Y0; SY <= Y1; ++SY) {
              TlxColor* Row = FDest + static_cast<std::ptrdiff_t>(SY) * FDW;
              for (int SX = X0; SX <= X1; ++SX) Row[SX] &= kColourBits;
            }
          }
        }
      }
    }
  }
  FSlot = nullptr;
}

void ComposeCellFrame(TlxMultiSlot& Slot, std::uint8_t Percent) {
  // One composer per thread serves every slot composed there; its buffers live from frame to
  // frame.
  static thread_local TlxCellComposer Composer;
  Composer.Begin(Slot, Percent);
  Composer.ComposeRows(0, Composer.RowCount());
  Composer.End();
}

}  // namespace lx
