// The cell effects: each procedure says, for every cell of a coarse grid, which cell of the
// destination picture shows there; and the composition of their frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/lx_effect.h"

namespace lx {

struct TlxMultiSlot;

// Rows slide in from alternate sides, even rows from the left and odd rows from the right.
void InterlaceEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent);
// The destination grows out of the top-left corner, its bottom-right part showing first.
void CornerEffect(TlxCell* Cells, int W, int H, std::uint8_t Percent);

// Composes a cell frame: runs the slot's procedure on its zero-filled Cells and brings the
// destination cells it names into the work surface (which holds the source copy), changing the
// destination's alpha where a cell's Alpha is not 255.
void ComposeCellFrame(TlxMultiSlot& Slot, std::uint8_t Percent);
// The same, pixel by pixel in the order tile, grid column, grid row, offsets: the reference
// that every faster path must match exactly.
void ComposeCellFrameReference(TlxMultiSlot& Slot, std::uint8_t Percent);

// A cell frame in three steps, so that the work surface can be composed in horizontal bands:
// Begin runs the procedure and plans the frame; ComposeRows writes the work rows [Y0, Y1)
// (bands that do not overlap may run at the same time, also on other threads, when Banded()
// is true); End makes the destination alpha changes. When Banded() is false the frame needs
// the reference order: ComposeRows then composes the whole frame whatever band it is given,
// so call it once. Bands read the slot's surfaces and cells; nothing may change them between
// Begin and End. The buffers are kept from frame to frame.
class TlxCellComposer {
 public:
  // Runs the slot's procedure for Percent and plans the frame, in Bands bands of grid rows on
  // the composing threads.
  void Begin(TlxMultiSlot& Slot, std::uint8_t Percent, int Bands = 1);
  // Whether ComposeRows may be called for separate bands (else once for the whole frame).
  bool Banded() const { return FBanded; }
  // Writes the work rows [Y0, Y1) of the planned frame.
  void ComposeRows(int Y0, int Y1);
  // Makes the destination alpha changes once every band is written.
  void End();

  // The work rows a frame writes (the band range to cover), valid after Begin.
  int RowCount() const { return FYLimit; }

 private:
  struct TSegment {
    int First, Last;   // grid columns, all Alpha 255
    int CellX, CellY;  // the fetched cell of column First
  };
  struct TKey {  // the destination cell named by cells of Alpha 0
    int CellX, CellY;
    std::vector<int> MinRow;  // per grid column the least grid row naming it
  };

  struct TSaved {  // a work pixel as it was before a tile's row was painted
    int CX;
    TlxColor Before;
  };

  struct TPlanPart {  // what Plan finds in one band of grid rows
    std::vector<TSegment> Segments;
    std::vector<int> RowStart;
    std::vector<TKey> Keys;
    int ReadX0 = 0, ReadX1 = 0, ReadY0 = 0, ReadY1 = 0;
    bool Ok = false;
  };

  bool Plan(int Bands);
  template <int Rot>
  bool PlanRows(int CY0, int CY1, TPlanPart& Part) const;
  void ComposeTileRow(int Y, int TX, int TY, std::vector<TSaved>& Saved);
  void PaintRow(int Y, int TileX, int TileY, int CY, int OY);
  const TlxColor* Fetch(int TileX, int TileY, int CX, int CY, int OX, int OY, int X, int Y) const;
  TlxCell CellAt(int CX, int CY, int& CellX, int& CellY) const;

  TlxMultiSlot* FSlot = nullptr;
  std::uint8_t FPercent = 0;
  bool FBanded = false;
  bool FReferenceDone = false;
  int FW = 0, FH = 0, FR = 1, FT = 1, FRot = 0;
  int FTW = 0, FTH = 0, FDW = 0, FDH = 0, FXLimit = 0, FYLimit = 0;
  TlxColor* FWork = nullptr;
  int FWorkWidth = 0;
  TlxColor* FDest = nullptr;
  std::vector<TSegment> FSegments;
  std::vector<int> FRowStart;  // FSegments of grid row CY: [FRowStart[CY], FRowStart[CY+1])
  std::vector<std::uint8_t>
      FSameAsAbove;  // row CY shows what row CY - 1 shows on their shared line
  std::vector<TKey> FKeys;
  std::vector<TPlanPart> FParts;
};

}  // namespace lx
