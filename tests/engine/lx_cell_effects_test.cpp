#include "engine/lx_cell_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "raster/lx_bitmap.h"

namespace lx {
namespace {

using Grid = std::vector<TlxCell>;

Grid CellsOf(TlxCellProc Proc, int W, int H, int Percent) {
  Grid g(static_cast<std::size_t>(W) * H, TlxCell{0, 0, 0});
  Proc(g.data(), W, H, static_cast<std::uint8_t>(Percent));
  return g;
}

// A grid written by hand: one string per row, a cell "X:Y" (written, Alpha 255) or "." (untouched).
Grid Cells(std::initializer_list<const char*> Rows) {
  Grid g;
  for (const char* Row : Rows) {
    std::istringstream in(Row);
    std::string tok;
    while (in >> tok) {
      if (tok == ".") {
        g.push_back({0, 0, 0});
      } else {
        const auto colon = tok.find(':');
        g.push_back({255, static_cast<std::int16_t>(std::stoi(tok.substr(0, colon))),
                     static_cast<std::int16_t>(std::stoi(tok.substr(colon + 1)))});
      }
    }
  }
  return g;
}

std::string Show(const Grid& g, int W) {
  std::ostringstream out;
  for (std::size_t k = 0; k < g.size(); ++k) {
    if (g[k].Alpha == 0 && g[k].X == 0 && g[k].Y == 0)
      out << ".";
    else if (g[k].Alpha == 255)
      out << g[k].X << ":" << g[k].Y;
    else
      out << "a" << int(g[k].Alpha) << "/" << g[k].X << ":" << g[k].Y;
    out << ((k + 1) % W == 0 ? "\n" : " ");
  }
  return out.str();
}

::testing::AssertionResult SameGrid(const Grid& Actual, const Grid& Expected, int W) {
  bool same = Actual.size() == Expected.size();
  for (std::size_t k = 0; same && k < Actual.size(); ++k)
    same = Actual[k].Alpha == Expected[k].Alpha && Actual[k].X == Expected[k].X &&
           Actual[k].Y == Expected[k].Y;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got\n"
                                       << Show(Actual, W) << "expected\n"
                                       << Show(Expected, W);
}

Grid Identity(int W, int H) {
  Grid g;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i)
      g.push_back({255, static_cast<std::int16_t>(i), static_cast<std::int16_t>(j)});
  return g;
}

struct NamedProc {
  const char* Name;
  TlxCellProc Proc;
};
const NamedProc kBoth[] = {{"Interlace", &InterlaceEffect}, {"Corner", &CornerEffect}};

struct GridSize {
  int W;
  int H;
};
const GridSize kGridSizes[] = {{1, 1}, {2, 3}, {3, 2}, {1, 6}, {6, 1}, {7, 4}, {16, 9}};

// ---- The procedures on their own ----

TEST(CellEffects, LeaveTheGridUntouchedAtZeroAndShowEveryCellInPlaceAtHundred) {
  for (const NamedProc& e : kBoth)
    for (GridSize s : kGridSizes) {
      SCOPED_TRACE(std::string(e.Name) + " " + std::to_string(s.W) + "x" + std::to_string(s.H));
      EXPECT_TRUE(SameGrid(CellsOf(e.Proc, s.W, s.H, 0), Grid(s.W * s.H, TlxCell{0, 0, 0}), s.W));
      EXPECT_TRUE(SameGrid(CellsOf(e.Proc, s.W, s.H, 100), Identity(s.W, s.H), s.W));
    }
}

struct CellCase {
  const char* Name;
  TlxCellProc Proc;
  int W;
  int H;
  int Percent;
  Grid Expected;
};

TEST(CellEffects, HandComputedGrids) {
  const CellCase cases[] = {
      // off = MulDiv(50, 5, 100) = 2.5, a half rounded away from zero: 3. Even rows come in from
      // the left (X = i + off), odd rows from the right (X = i - off).
      {"Interlace", &InterlaceEffect, 5, 2, 50,
       Cells({"3:0 4:0 5:0 6:0 7:0", "-3:1 -2:1 -1:1 0:1 1:1"})},
      // off = MulDiv(10, 5, 100) = 0.5 -> 1 (ties to even would give 0).
      {"Interlace", &InterlaceEffect, 5, 2, 90,
       Cells({"1:0 2:0 3:0 4:0 5:0", "-1:1 0:1 1:1 2:1 3:1"})},
      // off = MulDiv(25, 4, 100) = 1; the rows alternate.
      {"Interlace", &InterlaceEffect, 4, 3, 75,
       Cells({"1:0 2:0 3:0 4:0", "-1:1 0:1 1:1 2:1", "1:2 2:2 3:2 4:2"})},
      {"Interlace", &InterlaceEffect, 2, 3, 50, Cells({"1:0 2:0", "-1:1 0:1", "1:2 2:2"})},
      // One cell: off = MulDiv(99, 1, 100) = 1 at the first percent.
      {"Interlace", &InterlaceEffect, 1, 1, 1, Cells({"1:0"})},
      // c = MulDiv(4, 50, 100) = 2, d = MulDiv(2, 50, 100) = 1: the bottom-right 3 x 2 cells
      // of the destination at the top-left.
      {"Corner", &CornerEffect, 5, 3, 50,
       Cells({"2:1 3:1 4:1 . .", "2:2 3:2 4:2 . .", ". . . . ."})},
      // c = d = MulDiv(2, 25, 100) = 0.5 -> 1.
      {"Corner", &CornerEffect, 3, 3, 25, Cells({"1:1 2:1 .", "1:2 2:2 .", ". . ."})},
      // c = d = 0: only the bottom-right cell, shown at the top-left.
      {"Corner", &CornerEffect, 2, 3, 10, Cells({"1:2 .", ". .", ". ."})},
      {"Corner", &CornerEffect, 1, 1, 1, Cells({"0:0"})},
      // c = MulDiv(3, 60, 100) = 1.8 -> 2, d = MulDiv(1, 60, 100) = 0.6 -> 1.
      {"Corner", &CornerEffect, 4, 2, 60, Cells({"1:0 2:0 3:0 .", "1:1 2:1 3:1 ."})},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.W) + "x" + std::to_string(c.H) +
                 " at " + std::to_string(c.Percent));
    ASSERT_EQ(c.Expected.size(), static_cast<std::size_t>(c.W * c.H));
    EXPECT_TRUE(SameGrid(CellsOf(c.Proc, c.W, c.H, c.Percent), c.Expected, c.W));
  }
}

// Every percent on grids of exactly W x H cells (ASan sees a write beyond them): Interlace writes
// every cell and only moves rows toward their place; Corner's block only grows.
TEST(CellEffects, MoveMonotonicallyIntoPlaceOverTheWholeRun) {
  for (GridSize s : kGridSizes) {
    SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H));
    int lastDistance = s.W + 1;
    int lastWritten = 0;
    for (int p = 1; p <= 100; ++p) {
      SCOPED_TRACE("percent " + std::to_string(p));
      const Grid inter = CellsOf(&InterlaceEffect, s.W, s.H, p);
      int distance = -1;
      for (int j = 0; j < s.H; ++j)
        for (int i = 0; i < s.W; ++i) {
          const TlxCell& c = inter[j * s.W + i];
          ASSERT_EQ(c.Alpha, 255);
          ASSERT_EQ(c.Y, j);
          const int shift = c.X - i;
          // Rows of one parity share one shift, of opposite sign on odd rows.
          const int ownShift = (j % 2 != 0) ? -shift : shift;
          ASSERT_GE(ownShift, 0);
          if (distance < 0) distance = ownShift;
          ASSERT_EQ(ownShift, distance);
        }
      EXPECT_LE(distance, lastDistance);
      lastDistance = distance;

      const Grid corner = CellsOf(&CornerEffect, s.W, s.H, p);
      int written = 0;
      for (int j = 0; j < s.H; ++j)
        for (int i = 0; i < s.W; ++i) {
          const TlxCell& c = corner[j * s.W + i];
          if (c.Alpha == 0) continue;
          ++written;
          ASSERT_EQ(c.Alpha, 255);
          ASSERT_TRUE(c.X >= 0 && c.X < s.W && c.Y >= 0 && c.Y < s.H);
          // The shown block is anchored at the bottom-right of the destination.
          const TlxCell& first = corner[0];
          ASSERT_EQ(c.X - i, first.X);
          ASSERT_EQ(c.Y - j, first.Y);
        }
      EXPECT_GE(written, 1);
      EXPECT_GE(written, lastWritten);
      lastWritten = written;
    }
    EXPECT_EQ(lastDistance, 0);
    EXPECT_EQ(lastWritten, s.W * s.H);
  }
}

// ---- Frames composed by the engine from the procedures' cells ----

TlxColor Src(int x, int y) { return 0xFF100000u + static_cast<TlxColor>(y) * 256u + x; }
TlxColor Dst(int x, int y) { return 0xFF200000u + static_cast<TlxColor>(y) * 256u + x; }

std::unique_ptr<TlxBitmap> Picture(int W, int H, TlxColor (*Pixel)(int, int)) {
  auto b = std::make_unique<TlxBitmap>();
  b->SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b->Bits()[y * W + x] = Pixel(x, y);
  return b;
}

// A slot made ready as a start makes it, without the timer and a canvas.
struct CellFrame {
  std::unique_ptr<TlxBitmap> Source;
  std::unique_ptr<TlxBitmap> Dest;
  TlxAnimationRec Anim;
  TlxMultiSlot Slot;

  CellFrame(const char* Effect, int W, int H, TlxRotation Rotation, int Res = 1, int Tiles = 1)
      : Source(Picture(W, H, Src)), Dest(Picture(W, H, Dst)) {
    Anim.SetEffect(std::string("[ SLIDE ] - ") + Effect);
    Anim.SetRotation(Rotation);
    Anim.SetResolution(Res);
    Anim.SetTileCount(Tiles);
    EXPECT_TRUE(PrepareSlot(Slot, Source.get(), Dest.get(), &Anim)) << Effect;
  }
  ~CellFrame() { ReleaseSlot(Slot); }
  bool Ready() const { return Slot.Active && Slot.WorkImage != nullptr; }
  void Compose(int Percent) { ComposeSlotFrame(Slot, static_cast<std::uint8_t>(Percent)); }
  TlxColor Work(int x, int y) const { return Slot.WorkImage->GetPixel(x, y); }
};

const TlxRotation kRotations[] = {krNone, krRotate90, krRotate180, krRotate270};

TEST(CellEffectFrames, ShowTheDestinationAtHundredWhereverItsAlphaIsNotZero) {
  struct Setup {
    int W, H, Res, Tiles;
  };
  const Setup setups[] = {{7, 5, 1, 1}, {7, 5, 2, 1}, {9, 6, 1, 2}, {11, 8, 3, 2},
                          {1, 1, 1, 1}, {2, 3, 1, 1}, {2, 3, 2, 2}};
  for (const NamedProc& e : kBoth)
    for (TlxRotation r : kRotations)
      for (Setup s : setups) {
        SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r) + " " +
                     std::to_string(s.W) + "x" + std::to_string(s.H) + " res " +
                     std::to_string(s.Res) + " tiles " + std::to_string(s.Tiles));
        CellFrame f(e.Name, s.W, s.H, r, s.Res, s.Tiles);
        ASSERT_TRUE(f.Ready());
        // A transparent destination pixel lets the source show.
        const int hx = s.W / 2, hy = s.H / 2;
        f.Dest->Bits()[hy * s.W + hx] = 0x00ABCDEF;
        f.Compose(100);
        for (int y = 0; y < s.H; ++y)
          for (int x = 0; x < s.W; ++x)
            ASSERT_EQ(f.Work(x, y), (x == hx && y == hy) ? Src(x, y) : Dst(x, y))
                << "at " << x << "," << y;
      }
}

TEST(CellEffectFrames, ShowTheSourceAtZero) {
  for (const NamedProc& e : kBoth)
    for (TlxRotation r : kRotations) {
      SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r));
      CellFrame f(e.Name, 6, 4, r, 2, 1);
      ASSERT_TRUE(f.Ready());
      f.Compose(0);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(f.Work(x, y), Src(x, y)) << x << "," << y;
    }
}

// Interlace writes every cell with Alpha 255, so a run that starts after 0 percent leaves the
// destination's alpha alone and ends on the destination.
TEST(CellEffectFrames, InterlaceRunFromTheFirstPercentEndsOnTheDestination) {
  for (TlxRotation r : kRotations) {
    SCOPED_TRACE("rotation " + std::to_string(r));
    CellFrame f("Interlace", 9, 7, r, 2, 2);
    ASSERT_TRUE(f.Ready());
    for (int p = 1; p <= 100; ++p) f.Compose(p);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(f.Work(x, y), Dst(x, y)) << x << "," << y;
  }
}

// Corner at 50 percent on 8 x 8 pixels (a 9 x 9 grid, c = d = 4): a 4 x 4 corner of the
// destination shows in a 4 x 4 corner of the frame, turned by Rotation (a quarter turn clockwise
// for krRotate90); the rest of the frame is the source.
TEST(CellEffectFrames, CornerBringsTheOppositeCornerInByRotation) {
  struct Case {
    TlxRotation Rotation;
    int Left, Top;  // the frame's corner that shows the destination
    int Dx, Dy;     // the destination pixel shown at (x, y) is (x + Dx, y + Dy)
  };
  const Case cases[] = {
      {krNone, 0, 0, 4, 4},       // bottom-right part in at the top-left
      {krRotate90, 4, 0, -4, 4},  // bottom-left part in at the top-right
      {krRotate180, 4, 4, -4, -4},
      {krRotate270, 0, 4, 4, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.Rotation));
    CellFrame f("Corner", 8, 8, c.Rotation);
    ASSERT_TRUE(f.Ready());
    f.Compose(50);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool in = x >= c.Left && x < c.Left + 4 && y >= c.Top && y < c.Top + 4;
        ASSERT_EQ(f.Work(x, y), in ? Dst(x + c.Dx, y + c.Dy) : Src(x, y)) << x << "," << y;
      }
  }
}

// Cells that Corner has not written yet point at cell (0, 0) with Alpha 0: they leave the frame as
// it is and clear the alpha of the (Res + 1) x (Res + 1) destination pixels at every tile's
// top-left corner.
TEST(CellEffectFrames, CornerUnwrittenCellsClearTheAlphaOfEachTilesCorner) {
  const int W = 12, H = 12, Res = 2, Tiles = 2;
  const int TW = W / Tiles + 1;  // 7
  CellFrame f("Corner", W, H, krNone, Res, Tiles);
  ASSERT_TRUE(f.Ready());
  f.Compose(1);  // c = d = 0: only cell (0, 0) is written
  auto inCorner = [&](int x, int y) { return x % TW <= Res && y % TW <= Res; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const TlxColor d = f.Dest->GetPixel(x, y);
      EXPECT_EQ(d & 0x00FFFFFFu, Dst(x, y) & 0x00FFFFFFu);
      EXPECT_EQ(d >> 24, inCorner(x, y) ? 0u : 255u);
      // Only the written cell (0, 0) of each tile reaches those corner pixels of the frame.
      if (!inCorner(x, y)) {
        EXPECT_EQ(f.Work(x, y), Src(x, y));
      }
    }
}

// ---- The row-wise composition against the pixel-by-pixel reference ----

// Cells as an arbitrary procedure may write them: runs that show contiguous parts of the
// destination (some continuing the row above), untouched runs, cells pointing outside the grid.
// Deterministic per call, so that two slots get the same cells.
void RandomCellsFrom(TlxCell* Cells, int W, int H, std::uint8_t Percent, int Lowest) {
  std::mt19937 rng(Percent * 7919u + static_cast<unsigned>(W) * 31u + static_cast<unsigned>(H));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W;) {
      const int len = pick(1, 5);
      const int kind = pick(0, 3);
      const int x0 = pick(Lowest - 1, std::max(Lowest - 1, W + 1));
      const int y0 = pick(Lowest, std::max(Lowest, H));
      for (int k = 0; k < len && i < W; ++k, ++i) {
        TlxCell& c = Cells[j * W + i];
        if (kind == 0) continue;   // untouched
        if (kind == 1 && j > 0) {  // the row above, one row further down
          c = Cells[(j - 1) * W + i];
          if (c.Alpha != 0) c.Y = static_cast<std::int16_t>(c.Y + 1);
          continue;
        }
        c = {255, static_cast<std::int16_t>(x0 + k), static_cast<std::int16_t>(y0)};
      }
    }
}

// Anywhere: untouched cells clear pixels that written cells read, which needs the reference
// order.
void RandomCells(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  RandomCellsFrom(Cells, W, H, Percent, -1);
}
// Away from the cell (0, 0) that untouched cells name.
void RandomCellsAway(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  RandomCellsFrom(Cells, W, H, Percent, 3);
}

// A few cells of an Alpha between 0 and 255, which blend into the work pixel.
void HalfCells(TlxCell* Cells, int W, int H, std::uint8_t Percent) {
  InterlaceEffect(Cells, W, H, Percent);
  for (int k = 0; k < W * H; k += 5) Cells[k].Alpha = 128;
}

// Two slots on the same pictures and settings: one composed by the engine, one by the reference.
struct FramePair {
  CellFrame Fast, Ref;
  TlxProcItem Item;
  FramePair(TlxCellProc Proc, int W, int H, int DW, int DH, TlxRotation Rotation, int Res,
            int Tiles)
      : Fast("Interlace", W, H, Rotation, Res, Tiles),
        Ref("Interlace", W, H, Rotation, Res, Tiles),
        Item(pkSlide, TlxProc(Proc), "[ SLIDE ] - Test") {
    for (CellFrame* f : {&Fast, &Ref}) {
      f->Dest = Picture(DW, DH, Dst);
      // Some transparent destination pixels, the same in both.
      for (int k = 0; k < DW * DH; k += 7) f->Dest->Bits()[k] &= 0x00FFFFFFu;
      f->Slot.DestImage = f->Dest.get();
      f->Slot.Item = &Item;
    }
  }
  ::testing::AssertionResult Same() const {
    const TlxBitmap& a = *Fast.Slot.WorkImage;
    const TlxBitmap& b = *Ref.Slot.WorkImage;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y))
          return ::testing::AssertionFailure() << "work pixel " << x << "," << y;
    for (int y = 0; y < Fast.Dest->Height(); ++y)
      for (int x = 0; x < Fast.Dest->Width(); ++x)
        if (Fast.Dest->GetPixel(x, y) != Ref.Dest->GetPixel(x, y))
          return ::testing::AssertionFailure() << "destination pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
};

TEST(CellEffectFrames, RowWiseCompositionMatchesTheReferenceOverWholeRuns) {
  struct Setup {
    int W, H, DW, DH, Res, Tiles;
  };
  // Odd and tiny sizes, a destination smaller or larger than the source, tiles that overlap.
  const Setup setups[] = {{13, 9, 13, 9, 1, 1}, {13, 9, 13, 9, 2, 1}, {17, 11, 17, 11, 3, 2},
                          {1, 1, 1, 1, 1, 1},   {2, 3, 2, 3, 2, 2},   {12, 10, 9, 7, 1, 3},
                          {9, 7, 12, 10, 2, 1}, {20, 6, 20, 6, 7, 2}, {5, 5, 5, 5, 10, 1}};
  const NamedProc procs[] = {{"Interlace", &InterlaceEffect},
                             {"Corner", &CornerEffect},
                             {"Random", &RandomCells},
                             {"RandomAway", &RandomCellsAway},
                             {"Half", &HalfCells}};
  for (const NamedProc& e : procs)
    for (TlxRotation r : kRotations)
      for (Setup s : setups) {
        SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r) + " " +
                     std::to_string(s.W) + "x" + std::to_string(s.H) + " on " +
                     std::to_string(s.DW) + "x" + std::to_string(s.DH) + " res " +
                     std::to_string(s.Res) + " tiles " + std::to_string(s.Tiles));
        FramePair f(e.Proc, s.W, s.H, s.DW, s.DH, r, s.Res, s.Tiles);
        ASSERT_TRUE(f.Fast.Ready() && f.Ref.Ready());
        for (int p = 0; p <= 100; p += 3) {
          SCOPED_TRACE("percent " + std::to_string(p));
          // The engine's step: the source copy, then the frame.
          for (CellFrame* c : {&f.Fast, &f.Ref}) c->Source->Draw(c->Slot.WorkImage.get(), 0, 0);
          ComposeCellFrame(f.Fast.Slot, static_cast<std::uint8_t>(p));
          ComposeCellFrameReference(f.Ref.Slot, static_cast<std::uint8_t>(p));
          ASSERT_TRUE(f.Same());
        }
      }
}

// Bands composed in any order give the frame of one pass.
TEST(CellEffectFrames, BandsInAnyOrderGiveTheWholeFrame) {
  const NamedProc procs[] = {
      {"Interlace", &InterlaceEffect}, {"Corner", &CornerEffect}, {"RandomAway", &RandomCellsAway}};
  std::mt19937 rng(5);
  for (const NamedProc& e : procs)
    for (TlxRotation r : kRotations) {
      SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r));
      // With these turns the untouched cells name a corner that the tile before may clear just
      // where this one reads; one tile keeps the frames bandable.
      const int tiles = (r == krRotate90 || r == krRotate180) ? 1 : 2;
      FramePair f(e.Proc, 23, 19, 23, 19, r, 2, tiles);
      ASSERT_TRUE(f.Fast.Ready() && f.Ref.Ready());
      TlxCellComposer composer;
      int banded = 0;
      for (int p = 0; p <= 100; p += 7) {
        SCOPED_TRACE("percent " + std::to_string(p));
        for (CellFrame* c : {&f.Fast, &f.Ref}) c->Source->Draw(c->Slot.WorkImage.get(), 0, 0);
        composer.Begin(f.Fast.Slot, static_cast<std::uint8_t>(p));
        banded += composer.Banded() ? 1 : 0;
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < composer.RowCount();) {
          const int h = std::uniform_int_distribution<int>(1, 5)(rng);
          bands.push_back({y, y + h});
          y += h;
        }
        std::shuffle(bands.begin(), bands.end(), rng);
        for (auto [y0, y1] : bands) composer.ComposeRows(y0, y1);
        composer.End();
        ComposeCellFrameReference(f.Ref.Slot, static_cast<std::uint8_t>(p));
        ASSERT_TRUE(f.Same());
      }
      // Interlace leaves no cell untouched, so every frame can be banded; the others mostly
      // read away from what their untouched cells clear.
      EXPECT_GE(banded, e.Proc == &InterlaceEffect ? 15 : 3);
    }
}

}  // namespace
}  // namespace lx
