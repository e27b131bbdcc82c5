// Drawing and geometry shared by the standard controls (scroll bars of the scroll-bar control
// and of the memo, colours of the flat look).
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/ui/stdctrls.h"

namespace lx::stdctrls {

// The flat look's own colours.
constexpr TColor kBorder = 0xA0A0A0;
constexpr TColor kBorderHot = 0x707070;
constexpr TColor kPressedFace = 0xCFCFCF;
constexpr TColor kTrack = 0xE6E6E6;
constexpr TColor kThumb = 0xC2C2C2;
constexpr TColor kThumbPressed = 0x9C9C9C;
constexpr TColor kArrow = 0x606060;

// Parts of a scroll bar, as pressed.
enum TScrollPart { spNone, spLess, spMore, spPageLess, spPageMore, spThumb };

struct TScrollGeometry {
  TRect Less, More, Track, Thumb;  // Thumb empty when the range leaves nothing to scroll
};

// The parts of a bar in R; Pos in Min .. Max - Page + 1 (Max without a page).
TScrollGeometry ScrollGeometry(const TRect& R, bool Vertical, int Min, int Max, int Pos, int Page);
// The part under a point.
TScrollPart ScrollPartAt(const TScrollGeometry& G, TPoint P, bool Vertical);
// The position that puts the thumb's start at Start (along the bar).
int ScrollPosFromThumb(const TScrollGeometry& G, bool Vertical, int Min, int Max, int Page,
                       int Start);
void PaintScrollBar(TCanvas* C, const TScrollGeometry& G, bool Vertical, TScrollPart Pressed,
                    bool Enabled);

}  // namespace lx::stdctrls
