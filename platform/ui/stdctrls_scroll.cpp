// Scroll bars: the geometry and look shared with the memo's own bar, and TScrollBar.
#include <algorithm>

#include "platform/ui/stdctrls_internal.h"

namespace lx {

namespace stdctrls {

namespace {

// A rectangle from a span along the bar and the bar's full thickness.
TRect Along(const TRect& R, bool Vertical, int From, int To) {
  // For a vertical bar the span runs along Y and the rectangle keeps R's left and right; for a
  // horizontal bar the span runs along X.
  return Vertical ? TRect{R.Left, From, R.Right, To} : TRect{From, R.Top, To, R.Bottom};
}

// In 64 bits: Min and Max may be anywhere in int.
int MaxPos(int Min, int Max, int Page) {
  // With a page the last position is Max - Page + 1, for example Min 0, Max 100, Page 10 gives 91.
  // A page of 200 would give -99, which is raised to Min, 0. Because the result lies between Min
  // and Max, it always fits back into int.
  return static_cast<int>(
      std::max<std::int64_t>(Min, Page > 0 ? std::int64_t{Max} - Page + 1 : Max));
}

}  // namespace

// Example: a horizontal bar 121 by 17 has Thick 17 and Arrow 17, so Less is 0..17, More is
// 104..121 and Track is 17..104, which is 87 pixels. With Min 0, Max 100, no page and Pos 50, Top
// is 100, Size is 17 and Offset is 70*50/100 = 35, putting the thumb at 52..69.
TScrollGeometry ScrollGeometry(const TRect& R, bool Vertical, int Min, int Max, int Pos, int Page) {
  TScrollGeometry G;
  const int Start = Vertical ? R.Top : R.Left;
  const int End = Vertical ? R.Bottom : R.Right;
  const int Thick = Vertical ? R.Width() : R.Height();
  // Each arrow is capped at half the length so the two buttons never overlap: a bar 20 long and 17
  // thick gets 10-pixel arrows and a zero-length track.
  const int Arrow = std::min(Thick, (End - Start) / 2);
  G.Less = Along(R, Vertical, Start, Start + Arrow);
  G.More = Along(R, Vertical, End - Arrow, End);
  G.Track = Along(R, Vertical, Start + Arrow, End - Arrow);
  const int Track = std::max(0, End - Start - 2 * Arrow);
  const std::int64_t Range = std::int64_t{Max} - Min + 1;
  // A range of a single position, or a page that covers the whole range, leaves the thumb empty.
  // Callers read an empty thumb as "nothing to scroll".
  if (Range <= 1 || (Page > 0 && Page >= Range)) return G;
  // With a page the thumb is proportional but at least 8 pixels long: a track of 87, Page 10 and
  // Range 101 give 861/101 = 8. Without a page the thumb is square, as long as the bar is thick.
  int Size = Page > 0 ? std::max(8, static_cast<int>(static_cast<long long>(Track) * Page / Range))
                      : Thick;
  // A thumb that fills the whole track could not move, so it is dropped.
  if (Size >= Track) return G;
  const int Top = MaxPos(Min, Max, Page);
  // Out-of-range positions are drawn at the nearer end instead of off the track.
  const int P = std::clamp(Pos, Min, Top);
  // The Top > Min test prevents a division by zero when only one position is reachable.
  const int Offset = Top > Min
                         ? static_cast<int>(static_cast<long long>(Track - Size) *
                                            (std::int64_t{P} - Min) / (std::int64_t{Top} - Min))
                         : 0;
  const int From = Start + Arrow + Offset;
  G.Thumb = Along(R, Vertical, From, From + Size);
  return G;
}

// The arrows are tested before the track. With no thumb the track has no parts, and a point beside
// the thumb is a page step toward that side.
TScrollPart ScrollPartAt(const TScrollGeometry& G, TPoint P, bool Vertical) {
  if (G.Less.Contains(P.X, P.Y)) return spLess;
  if (G.More.Contains(P.X, P.Y)) return spMore;
  if (!G.Track.Contains(P.X, P.Y)) return spNone;
  if (G.Thumb.IsEmpty()) return spNone;
  if (G.Thumb.Contains(P.X, P.Y)) return spThumb;
  const int At = Vertical ? P.Y : P.X;
  return At < (Vertical ? G.Thumb.Top : G.Thumb.Left) ? spPageLess : spPageMore;
}

// Inverts ScrollGeometry's offset formula, adding Free / 2 to round to the nearest position. With
// Free 70, Top 100 and Offset 35, this gives (3500 + 35) / 70 = 50. Offsets before or past the
// track are clamped to its ends, and a track with no free room yields Min.
int ScrollPosFromThumb(const TScrollGeometry& G, bool Vertical, int Min, int Max, int Page,
                       int Start) {
  const int Size = Vertical ? G.Thumb.Height() : G.Thumb.Width();
  const int TrackStart = Vertical ? G.Track.Top : G.Track.Left;
  const int Free = (Vertical ? G.Track.Height() : G.Track.Width()) - Size;
  const int Top = MaxPos(Min, Max, Page);
  if (Free <= 0) return Min;
  const int Offset = std::clamp(Start - TrackStart, 0, Free);
  // Rounded to the nearest position, so that the thumb lands where it was dropped.
  return static_cast<int>(
      Min + (static_cast<long long>(Offset) * (std::int64_t{Top} - Min) + Free / 2) / Free);
}

namespace {

// Sets a solid brush first so the fill never uses whatever brush style the canvas had.
void FillArea(TCanvas* C, const TRect& R, TColor Color) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->FillRect(R);
}

// A small solid triangle pointing away from the bar's middle.
void DrawArrow(TCanvas* C, const TRect& R, bool Vertical, bool Less, TColor Color) {
  const int CX = R.Left + R.Width() / 2, CY = R.Top + R.Height() / 2;
  // S is a quarter of the button's smaller side, at least 2; a 17 by 17 button gives 4. D flips
  // the tip to the side away from the track.
  const int S = std::max(2, std::min(R.Width(), R.Height()) / 4);
  std::vector<TPoint> P;
  if (Vertical) {
    const int D = Less ? -1 : 1;
    P = {{CX - S, CY - D * S / 2}, {CX + S, CY - D * S / 2}, {CX, CY + D * (S + 1) / 2}};
  } else {
    const int D = Less ? -1 : 1;
    P = {{CX - D * S / 2, CY - S}, {CX - D * S / 2, CY + S}, {CX + D * (S + 1) / 2, CY}};
  }
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetColor(Color);
  C->Pen()->SetWidth(1);
  C->Polygon(P);
}

}  // namespace

// Paints back to front: the track, then the pressed page area, then the arrows, with the thumb
// last so it covers the track. Arrows are drawn grey whenever the bar is disabled or has no thumb.
void PaintScrollBar(TCanvas* C, const TScrollGeometry& G, bool Vertical, TScrollPart Pressed,
                    bool Enabled) {
  const bool Scrolls = Enabled && !G.Thumb.IsEmpty();
  FillArea(C, G.Track, kTrack);
  if (Pressed == spPageLess || Pressed == spPageMore) {
    // The pressed page area runs from the track's end to the thumb's near edge, so it shows how
    // far a held page step can reach.
    TRect Page = G.Track;
    if (Pressed == spPageLess) {
      (Vertical ? Page.Bottom : Page.Right) = Vertical ? G.Thumb.Top : G.Thumb.Left;
    } else {
      (Vertical ? Page.Top : Page.Left) = Vertical ? G.Thumb.Bottom : G.Thumb.Right;
    }
    FillArea(C, Page, kPressedFace);
  }
  for (const bool Less : {true, false}) {
    const TRect& R = Less ? G.Less : G.More;
    const bool Down = Pressed == (Less ? spLess : spMore);
    FillArea(C, R, Down ? kPressedFace : kTrack);
    DrawArrow(C, R, Vertical, Less, Scrolls ? kArrow : ColorToRGB(clGrayText));
  }
  if (Scrolls) {
    // The thumb is inset across the bar so that it reads as a handle on the track.
    TRect T = G.Thumb;
    if (Vertical) {
      T.Left += 2;
      T.Right -= 2;
    } else {
      T.Top += 2;
      T.Bottom -= 2;
    }
    FillArea(C, T, Pressed == spThumb ? kThumbPressed : kThumb);
  }
}

}  // namespace stdctrls

using namespace stdctrls;

namespace {

// The style bit that marks a vertical bar; CreateParams sets it and SetKind toggles it on an
// existing window.
constexpr DWORD kSbsVert = 0x0001;
constexpr std::uintptr_t kRepeatTimer = 1;
// The first repeat waits 400 ms, and every later repeat waits 50 ms.
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatInterval = 50;

// Only the four step parts reach this function, so the default case covers spPageMore.
TScrollCode StepCode(int Part) {
  switch (Part) {
    case spLess: return scLineUp;
    case spMore: return scLineDown;
    case spPageLess: return scPageUp;
    default: return scPageDown;
  }
}

}  // namespace

// ---- TScrollBar --------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle &= ~(csDoubleClicks | csSetCaption);
  FTabStop = true;
  // The default size is 121 by 17, a horizontal bar to match the default Kind.
  SetBounds(0, 0, 121, 17);
}

TScrollBar::~TScrollBar() = default;

void TScrollBar::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // What a capture asks of a scroll bar: which way it lies.
  if (FKind == sbVertical) Params.Style |= kSbsVert;
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  if (HandleAllocated()) {
    // The style bit is changed in place on the existing window rather than by recreating it.
    const LONG_PTR Style = GetWindowLongPtr(FHandle, GWL_STYLE);
    SetWindowLongPtr(FHandle, GWL_STYLE,
                     Value == sbVertical ? (Style | kSbsVert) : (Style & ~LONG_PTR{kSbsVert}));
  }
  // Width and height are swapped so a horizontal bar stands upright. This is skipped while
  // loading, since the stored bounds already belong to the stored kind.
  if (!HasState(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

int TScrollBar::MaxPosition() const { return MaxPos(FMin, FMax, FPageSize); }

// Throws before changing anything if AMax < AMin. The position is clamped to the new range,
// OnChange fires only if the position actually moved, and a range change alone just repaints.
void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  const bool RangeChanged = AMin != FMin || AMax != FMax;
  FMin = AMin;
  FMax = AMax;
  const int P = std::clamp(APosition, FMin, MaxPosition());
  const bool Moved = P != FPosition;
  FPosition = P;
  if (RangeChanged || Moved) Invalidate();
  if (Moved) Change();
}

// Negative pages become 0. SetParams is called with the current values because MaxPosition depends
// on the page, so the position may need to be clamped again.
void TScrollBar::SetPageSize(int Value) {
  Value = std::max(0, Value);
  if (Value == FPageSize) return;
  FPageSize = Value;
  Invalidate();
  SetParams(FPosition, FMin, FMax);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

// OnScroll receives the clamped target by reference and may change it before it is applied.
// scEndScroll reports the end of a press without moving the bar.
void TScrollBar::DoScroll(TScrollCode Code, int Pos) {
  std::int64_t P = FPosition;  // steps from a position near the ends of int
  switch (Code) {
    case scLineUp: P -= FSmallChange; break;
    case scLineDown: P += FSmallChange; break;
    case scPageUp: P -= FLargeChange; break;
    case scPageDown: P += FLargeChange; break;
    case scTop: P = FMin; break;
    case scBottom: P = MaxPosition(); break;
    case scTrack:
    case scPosition: P = Pos; break;
    case scEndScroll: break;
  }
  int Clamped = static_cast<int>(std::clamp<std::int64_t>(P, FMin, MaxPosition()));
  Scroll(Code, Clamped);
  if (Code != scEndScroll) SetPosition(Clamped);
}

void TScrollBar::Paint() {
  const bool Vertical = FKind == sbVertical;
  const TScrollGeometry G =
      ScrollGeometry(ClientRect(), Vertical, FMin, FMax, FPosition, FPageSize);
  PaintScrollBar(Canvas(), G, Vertical, static_cast<TScrollPart>(FPart), Enabled());
  // The focus frame is drawn over the finished bar with the clHighlight brush.
  if (Focused()) {
    Canvas()->Brush()->SetColor(clHighlight);
    Canvas()->FrameRect(ClientRect());
  }
}

// A press on an arrow or page area steps once at once, then arms the slower first repeat. A press
// on the thumb records where it was grabbed so the thumb doesn't jump. With no thumb, even the
// arrows do nothing.
void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  const bool Vertical = FKind == sbVertical;
  const TScrollGeometry G =
      ScrollGeometry(ClientRect(), Vertical, FMin, FMax, FPosition, FPageSize);
  const TScrollPart Part = ScrollPartAt(G, {X, Y}, Vertical);
  if (Part == spNone || (G.Thumb.IsEmpty())) return;
  FPart = Part;
  if (Part == spThumb) {
    FDragOffset = Vertical ? Y - G.Thumb.Top : X - G.Thumb.Left;
  } else {
    DoScroll(StepCode(Part));
    SetTimer(Handle(), kRepeatTimer, kRepeatDelay, nullptr);
  }
  Invalidate();
}

// The thumb's new start is the mouse minus the grab offset, turned into a position and sent as
// scTrack.
void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FPart != spThumb) return;
  const bool Vertical = FKind == sbVertical;
  const TScrollGeometry G =
      ScrollGeometry(ClientRect(), Vertical, FMin, FMax, FPosition, FPageSize);
  DoScroll(scTrack, ScrollPosFromThumb(G, Vertical, FMin, FMax, FPageSize,
                                       (Vertical ? Y : X) - FDragOffset));
}

void TScrollBar::RepeatStep() {
  if (FPart == spNone || FPart == spThumb) {
    KillTimer(Handle(), kRepeatTimer);
    return;
  }
  // Re-arming the same timer id replaces the 400 ms first delay with the 50 ms interval.
  SetTimer(Handle(), kRepeatTimer, kRepeatInterval, nullptr);
  // Only while the mouse is on the pressed part: a page step stops under the mouse.
  POINT Cur;
  GetCursorPos(&Cur);
  const bool Vertical = FKind == sbVertical;
  const TScrollGeometry G =
      ScrollGeometry(ClientRect(), Vertical, FMin, FMax, FPosition, FPageSize);
  // Once the thumb reaches the mouse, the part under the cursor becomes spThumb, so a held page
  // step stops there.
  if (ScrollPartAt(G, ScreenToClient(Cur), Vertical) == FPart) DoScroll(StepCode(FPart));
}

bool TScrollBar::WantsKey(WORD Key) const {
  return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

// Setting Key to 0 marks the handled keys as used; any other key returns unchanged.
void TScrollBar::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_LEFT:
    case VK_UP: DoScroll(scLineUp); break;
    case VK_RIGHT:
    case VK_DOWN: DoScroll(scLineDown); break;
    case VK_PRIOR: DoScroll(scPageUp); break;
    case VK_NEXT: DoScroll(scPageDown); break;
    case VK_HOME: DoScroll(scTop); break;
    case VK_END: DoScroll(scBottom); break;
    default: return;
  }
  Key = 0;
}

// Focus changes repaint to draw or remove the frame. A thumb release sends a final scPosition
// before scEndScroll.
void TScrollBar::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    case WM_LBUTTONUP:
      // Before the base releases the capture (which would end the press without a position).
      if (FPart != spNone) {
        if (FPart == spThumb) DoScroll(scPosition, FPosition);
        FPart = spNone;
        KillTimer(Handle(), kRepeatTimer);
        DoScroll(scEndScroll);
        Invalidate();
      }
      break;
    case WM_TIMER:
      // The repeat timer is handled here and not passed on to the base.
      if (M.WParam == kRepeatTimer) {
        RepeatStep();
        return;
      }
      break;
    // Losing capture cancels the press without sending scEndScroll.
    case WM_CAPTURECHANGED:
      if (FPart != spNone) {
        KillTimer(Handle(), kRepeatTimer);
        FPart = spNone;
        Invalidate();
      }
      break;
    default: break;
  }
  TCustomControl::WndProc(M);
}

}  // namespace lx
