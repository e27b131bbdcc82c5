// The cell effects (kind pkSlide). Each procedure fills a zero-filled grid of W x H cells,
// row-major; a written cell gets Alpha 255 and the column and row of the destination cell that
// shows there, an untouched cell stays Alpha 0 pointing at cell (0, 0). Whether a cell's source
// lies inside the picture is the frame composition's concern, so cells may point outside the grid.

#include "engine/lx_cell_effects.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/lx_effect_internal.h"
#include "platform/core/types.h"

namespace lx {

void InterlaceEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  if (Percent == 0) return;
  // Lines still to travel; odd rows come in from the right, even rows from the left.
  const int Off = MulDiv(100 - Percent, W, 100);
  for (int j = 0; j < H; ++j) {
    const int Shift = (j % 2 != 0) ? -Off : Off;
    TlxCell* Row = Cells + static_cast<std::ptrdiff_t>(j) * W;
    for (int i = 0; i < W; ++i) {
      Row[i].Alpha = 255;
      Row[i].X = static_cast<std::int16_t>(i + Shift);
      Row[i].Y = static_cast<std::int16_t>(j);
    }
  }
}

void CornerEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  if (Percent == 0) return;
  // The destination's bottom-right block of (c + 1) x (d + 1) cells, shown at the top-left.
  const int c = MulDiv(W - 1, Percent, 100);
  const int d = MulDiv(H - 1, Percent, 100);
  for (int i = 0; i <= c; ++i) {
    for (int j = 0; j <= d; ++j) {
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

// ---- Frame composition ----------------------------------------------------------------------

namespace {

// Step 1: the procedure's cells, on a zero-filled grid (H wide for the quarter turns).
void RunCellProc(TlxMultiSlot& S, std::uint8_t Percent) {
  const int W = S.MaskWidth;
  const int H = S.MaskHeight;
  TlxCell* Cells = S.Cells.data();
  std::memset(static_cast<void*>(Cells), 0,
              static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * sizeof(TlxCell));
  if (IsQuarterTurn(RotationOf(S)))
    S.Item->Proc().Cells(Cells, H, W, Percent);
  else
    S.Item->Proc().Cells(Cells, W, H, Percent);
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
  RunCellProc(Slot, Percent);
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

void TlxCellComposer::Begin(TlxMultiSlot& Slot, std::uint8_t Percent) {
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
  RunCellProc(Slot, Percent);
  FBanded = Plan();
}

// Reads the grid once: the runs of written cells of each grid row that show one contiguous
// part of the destination, whether each row shows on the line it shares with the row above
// what that row shows there, and the destination cells whose alpha the untouched cells clear.
// False when the frame needs the reference order: a cell Alpha other than 0 and 255 (it blends
// with what the work pixel holds at that moment), too many cleared cells to follow, or a
// cleared pixel that a written cell may read after it was cleared.
bool TlxCellComposer::Plan() {
  switch (FRot) {
    case krRotate90: return PlanAs<krRotate90>();
    case krRotate180: return PlanAs<krRotate180>();
    case krRotate270: return PlanAs<krRotate270>();
    default: return PlanAs<krNone>();
  }
}

template <int Rot>
bool TlxCellComposer::PlanAs() {
  FSegments.clear();
  FRowStart.assign(static_cast<std::size_t>(FH) + 1, 0);
  FSameAsAbove.assign(static_cast<std::size_t>(FH), 0);
  FKeys.clear();
  constexpr std::size_t kMaxKeys = 8;
  const TlxCell* Cells = FSlot->Cells.data();
  int ReadX0 = INT_MAX, ReadX1 = INT_MIN, ReadY0 = INT_MAX, ReadY1 = INT_MIN;
  std::size_t LastKey = 0;
  for (int CY = 0; CY < FH; ++CY) {
    FRowStart[static_cast<std::size_t>(CY)] = static_cast<int>(FSegments.size());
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
        FSegments.push_back({First, CX - 1, CellX, CellY});
        ReadX0 = std::min(ReadX0, CellX);
        ReadX1 = std::max(ReadX1, CellX + (CX - 1 - First));
        ReadY0 = std::min(ReadY0, CellY);
        ReadY1 = std::max(ReadY1, CellY);
      } else if (C.Alpha == 0) {
        if (LastKey >= FKeys.size() || FKeys[LastKey].CellX != CellX ||
            FKeys[LastKey].CellY != CellY) {
          auto It = std::find_if(FKeys.begin(), FKeys.end(), [&](const TKey& K) {
            return K.CellX == CellX && K.CellY == CellY;
          });
          if (It == FKeys.end()) {
            if (FKeys.size() == kMaxKeys) return false;
            FKeys.push_back(
                {CellX, CellY, std::vector<int>(static_cast<std::size_t>(FW), INT_MAX)});
            It = FKeys.end() - 1;
          }
          LastKey = static_cast<std::size_t>(It - FKeys.begin());
        }
        // The untouched cells that follow and name the same cell.
        int* MinRow = FKeys[LastKey].MinRow.data();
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
    bool Same = CY > 0;
    for (int CX = 0; Same && CX < FW; ++CX) {
      int CellX, CellY, AX, AY;
      const TlxCell C = FetchCell<Rot>(Cells, FW, FH, CX, CY, CellX, CellY);
      const TlxCell A = FetchCell<Rot>(Cells, FW, FH, CX, CY - 1, AX, AY);
      Same = A.Alpha == C.Alpha && (C.Alpha == 0 || (AX == CellX && AY + 1 == CellY));
    }
    FSameAsAbove[static_cast<std::size_t>(CY)] = Same ? 1 : 0;
  }
  FRowStart[static_cast<std::size_t>(FH)] = static_cast<int>(FSegments.size());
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
