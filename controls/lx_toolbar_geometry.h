// The arithmetic of the icon bar (TlxToolBarEx): which icons fit, where the row and the scroll
// arrows go, how tall the bar is, and where an item's hint opens. Kept apart from the control so
// that the numbers can be reasoned about (and tested) without windows or pictures.
#pragma once

#include <vector>

#include "platform/core/types.h"

namespace lx {

// How many icons of IconWidth, Spacing apart, fit between margins of 2 pixels in Width: the
// number of k in 0..Count-1 with 2 + (k + 1) * IconWidth + k * Spacing <= Width - 2.
int ToolBarFitCount(int Width, int IconWidth, int Spacing, int Count);

// The window of shown items after a change of size, spacing or item count.
struct TlxToolBarScroll {
  int Index = 0;  // the first shown item while scrolled
  int Max = 0;    // how many items do not fit; 0 = no scrolling
};

// Brings Scroll up to date for Count icons on a bar Width wide and fills Visible (Count flags).
// Answers false, changing nothing, when IconWidth is 0 (no icon source). ArrowsCleared is set
// when the scroll range vanished (the arrows' hot flags must go).
bool UpdateToolBarScroll(int Width, int IconWidth, int Spacing, int Count, TlxToolBarScroll& Scroll,
                         std::vector<bool>& Visible, bool* ArrowsCleared = nullptr);

// The left edge of the centred row of VisibleCount icons (1 when none is shown), at least 2.
int ToolBarRowLeft(int Width, int VisibleCount, int IconWidth, int Spacing);

// The bar's height for icons IconHeight tall with a glow of GlowSize; FromVirtualList tells
// which icon source gives the height (the PNG list adds 5 pixels without reflections).
int ToolBarHeightFor(int GlowSize, int IconHeight, bool ShowReflection, bool FromVirtualList);

// The screen position of an item's hint window: centred under (Top or None alignment) or above
// (every other alignment) the bar, whose client origin on the screen is Origin.
TPoint ToolBarHintPos(TPoint Origin, const TRect& ItemRect, int BarHeight, bool OpensBelow,
                      int HintWidth, int HintHeight);

}  // namespace lx
