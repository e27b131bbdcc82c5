#include "controls/lx_toolbar_geometry.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

struct FitCase {
  int Width, IconWidth, Spacing, Count, Fit;
};

TEST(ToolBarGeometryTest, FitCountsIconsBetweenTwoPixelMargins) {
  const FitCase Cases[] = {
      {642, 48, 25, 5, 5},                     // 2 + 5*48 + 4*25 = 342 <= 640
      {200, 48, 25, 5, 3},                     // third ends at 196 <= 198, fourth at 269
      {197, 48, 25, 5, 2},                     // third ends at 196 > 195
      {200, 48, 25, 2, 2}, {52, 48, 0, 3, 1},  // exactly 2 + 48 = 50 <= 50
      {51, 48, 0, 3, 0},   {642, 48, 25, 0, 0},
  };
  for (const FitCase& C : Cases) {
    EXPECT_EQ(ToolBarFitCount(C.Width, C.IconWidth, C.Spacing, C.Count), C.Fit)
        << C.Width << " wide, " << C.Count << " icons";
  }
}

TEST(ToolBarGeometryTest, ScrollWindowMovesAndClamps) {
  TlxToolBarScroll S;
  std::vector<bool> Vis;
  ASSERT_TRUE(UpdateToolBarScroll(200, 48, 25, 5, S, Vis));
  EXPECT_EQ(S.Max, 2);
  EXPECT_EQ(S.Index, 0);
  EXPECT_EQ(Vis, (std::vector<bool>{true, true, true, false, false}));

  S.Index = 2;  // scrolled to the end: items 2..4
  UpdateToolBarScroll(200, 48, 25, 5, S, Vis);
  EXPECT_EQ(Vis, (std::vector<bool>{false, false, true, true, true}));

  // Narrower: only two fit, the window keeps its start but must not run past the end.
  UpdateToolBarScroll(197, 48, 25, 5, S, Vis);
  EXPECT_EQ(S.Max, 3);
  EXPECT_EQ(S.Index, 2);
  EXPECT_EQ(Vis, (std::vector<bool>{false, false, true, true, false}));

  // Wider again: everything fits, the scrolling ends and the arrows lose their hot flags.
  bool Cleared = false;
  UpdateToolBarScroll(642, 48, 25, 5, S, Vis, &Cleared);
  EXPECT_TRUE(Cleared);
  EXPECT_EQ(S.Max, 0);
  EXPECT_EQ(S.Index, 0);
  EXPECT_EQ(Vis, std::vector<bool>(5, true));

  // Too narrow for any icon: nothing shows.
  UpdateToolBarScroll(40, 48, 25, 5, S, Vis);
  EXPECT_EQ(S.Max, 5);
  EXPECT_EQ(Vis, std::vector<bool>(5, false));

  // Without an icon source nothing changes.
  S = {1, 4};
  EXPECT_FALSE(UpdateToolBarScroll(200, 0, 25, 5, S, Vis));
  EXPECT_EQ(S.Index, 1);
  EXPECT_EQ(S.Max, 4);
}

TEST(ToolBarGeometryTest, RowIsCentredButNeverLeftOfTheMargin) {
  EXPECT_EQ(ToolBarRowLeft(642, 5, 48, 25), 151);  // 321 - 340 div 2
  EXPECT_EQ(ToolBarRowLeft(200, 3, 48, 25), 3);    // 100 - 194 div 2
  EXPECT_EQ(ToolBarRowLeft(100, 0, 48, 25), 26);   // none shown counts as one icon
  EXPECT_EQ(ToolBarRowLeft(60, 3, 48, 25), 2);
}

TEST(ToolBarGeometryTest, HeightRule) {
  EXPECT_EQ(ToolBarHeightFor(10, 48, true, false), 84);
  EXPECT_EQ(ToolBarHeightFor(10, 48, true, true), 84);
  EXPECT_EQ(ToolBarHeightFor(10, 48, false, false), 83);
  EXPECT_EQ(ToolBarHeightFor(10, 48, false, true), 78);
}

TEST(ToolBarGeometryTest, HintOpensBelowTopBarsAndAboveOthers) {
  const TRect Item{151, 10, 199, 58};
  EXPECT_EQ(ToolBarHintPos({100, 50}, Item, 84, true, 60, 18), (TPoint{100 + 175 - 30, 134}));
  EXPECT_EQ(ToolBarHintPos({100, 50}, Item, 84, false, 61, 18), (TPoint{100 + 175 - 30, 32}));
}

}  // namespace
}  // namespace lx
