/*
 * Computes the icon bar's numbers from plain integers: how many icons fit, the scroll window with
 * its per-item visibility flags, the left edge of the centred row, the bar's height and where a
 * hint opens. UpdateToolBarScroll builds on ToolBarFitCount, and the other functions stand alone.
 */
#include "controls/lx_toolbar_geometry.h"

#include <algorithm>

namespace lx {

int ToolBarFitCount(int Width, int IconWidth, int Spacing, int Count) {
  int Fit = 0;
  // The condition grows with k (IconWidth > 0, Spacing >= 0), so the fitting k are a prefix;
  // the loop still counts every k, as the rule is stated, for any spacing.
  for (int k = 0; k < Count; ++k) {
    // The products are taken in long long so a large k times IconWidth cannot overflow int. For
    // example, with Width 100, IconWidth 32 and Spacing 10, k=0 ends at 34, k=1 at 76 and k=2 at
    // 118, which is past 98, so Fit is 2.
    const long long End =
        2LL + static_cast<long long>(k + 1) * IconWidth + static_cast<long long>(k) * Spacing;
    if (End <= Width - 2LL) ++Fit;
  }
  return Fit;
}

bool UpdateToolBarScroll(int Width, int IconWidth, int Spacing, int Count, TlxToolBarScroll& Scroll,
                         std::vector<bool>& Visible, bool* ArrowsCleared) {
  if (ArrowsCleared != nullptr) *ArrowsCleared = false;
  if (IconWidth == 0) return false;
  Count = std::max(Count, 0);
  const int Fit = ToolBarFitCount(Width, IconWidth, Spacing, Count);
  if (Fit < Count) {
    Scroll.Max = Count - Fit;
  } else {
    Scroll.Max = 0;
    Scroll.Index = 0;
    if (ArrowsCleared != nullptr) *ArrowsCleared = true;
  }
  // Pulls the index back so the window of Fit items ends at the last item; with Count 5, Fit 2 and
  // Index 4, the index becomes 3.
  if (Scroll.Index != 0 && Scroll.Index + Fit > Count) Scroll.Index = Count - Fit;
  if (Scroll.Index < 0) Scroll.Index = 0;
  Visible.assign(static_cast<std::size_t>(Count), false);
  // When no icon fits, every flag stays false.
  if (Fit == 0) return true;
  for (int k = 0; k < Count; ++k) {
    Visible[static_cast<std::size_t>(k)] =
        Scroll.Max == 0 || (Scroll.Index <= k && k < Scroll.Index + Fit);
  }
  return true;
}

int ToolBarRowLeft(int Width, int VisibleCount, int IconWidth, int Spacing) {
  const int N = std::max(VisibleCount, 1);
  // For Width 200 with three icons 32 wide and Spacing 10, this gives 100 - (96 + 20) / 2 = 42.
  const int X = Width / 2 - (N * IconWidth + (N - 1) * Spacing) / 2;
  return std::max(X, 2);
}

int ToolBarHeightFor(int GlowSize, int IconHeight, bool ShowReflection, bool FromVirtualList) {
  if (ShowReflection) return GlowSize + IconHeight + IconHeight / 2 + 2;
  return 3 * GlowSize + IconHeight + (FromVirtualList ? 0 : 5);
}

TPoint ToolBarHintPos(TPoint Origin, const TRect& ItemRect, int BarHeight, bool OpensBelow,
                      int HintWidth, int HintHeight) {
  const int X = Origin.X + ItemRect.Left + ItemRect.Width() / 2 - HintWidth / 2;
  const int Y = OpensBelow ? Origin.Y + BarHeight : Origin.Y - HintHeight;
  return {X, Y};
}

}  // namespace lx
