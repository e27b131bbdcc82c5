// Region algebra on canonical band lists.
#include <algorithm>

#include "platform/graphics/gdi_internal.h"

namespace lx {

namespace {

// A horizontal run of one band, from L to R; the edge walk in CombineSpans treats L as where the
// run begins and R as where it ends.
struct TSpan {
  int L;
  int R;
  friend bool operator==(const TSpan&, const TSpan&) = default;
};

// One horizontal stripe from Top to Bottom with its spans in left-to-right order, as ToBands reads
// them off the stored rectangles.
struct TBand {
  int Top;
  int Bottom;
  std::vector<TSpan> Spans;
};

// Groups consecutive rectangles with the same Top into one band, so it depends on each band's
// rectangles being stored together and in order, as AppendBand writes them. Example: rectangles
// (0,0,10,5), (20,0,30,5), (0,5,30,8) give two bands: 0..5 with spans [0,10] and [20,30], then
// 5..8 with [0,30].
std::vector<TBand> ToBands(const std::vector<TRect>& Rects) {
  std::vector<TBand> Bands;
  for (const TRect& R : Rects) {
    if (Bands.empty() || Bands.back().Top != R.Top) Bands.push_back({R.Top, R.Bottom, {}});
    Bands.back().Spans.push_back({R.Left, R.Right});
  }
  return Bands;
}

// Appends a band, joining it to the band above when that one touches it and has the same
// spans: this keeps the list canonical.
void AppendBand(std::vector<TRect>& Out, int Top, int Bottom, const std::vector<TSpan>& Spans) {
  // A band with no spans or no height adds nothing, so gaps between bands leave no rectangles
  // behind.
  if (Spans.empty() || Top >= Bottom) return;
  // Find the last band already written.
  std::size_t Count = 0;
  // Count becomes the number of rectangles in the last band written, found by walking back while
  // their Top matches the last one.
  if (!Out.empty()) {
    int LastTop = Out.back().Top;
    while (Count < Out.size() && Out[Out.size() - 1 - Count].Top == LastTop) ++Count;
  }
  // Joins only when the band above ends exactly at Top and has the same spans. Example: 0..5 with
  // [0,10], then 5..8 with [0,10], becomes a single band 0..8 by raising Bottom.
  if (Count == Spans.size() && Out.back().Bottom == Top) {
    bool Same = true;
    std::size_t First = Out.size() - Count;
    for (std::size_t i = 0; i < Count && Same; ++i)
      Same = Out[First + i].Left == Spans[i].L && Out[First + i].Right == Spans[i].R;
    if (Same) {
      for (std::size_t i = First; i < Out.size(); ++i) Out[i].Bottom = Bottom;
      return;
    }
  }
  // Otherwise each span becomes its own rectangle with the band's Top and Bottom.
  for (const TSpan& S : Spans) Out.push_back({S.L, Top, S.R, Bottom});
}

// Says whether a point inside A and/or inside B belongs to the result; any other Mode keeps A.
bool Keep(bool InA, bool InB, int Mode) {
  switch (Mode) {
    case RGN_AND: return InA && InB;
    case RGN_OR: return InA || InB;
    case RGN_XOR: return InA != InB;
    case RGN_DIFF: return InA && !InB;
    default: return InA;
  }
}

// Combines two sorted, non-touching span lists.
void CombineSpans(const std::vector<TSpan>* A, const std::vector<TSpan>* B, int Mode,
                  std::vector<TSpan>& Out) {
  Out.clear();
  // A null list means that region has nothing in this band; the shared empty list stands in for
  // it.
  static const std::vector<TSpan> None;
  const std::vector<TSpan>& SA = A ? *A : None;
  const std::vector<TSpan>& SB = B ? *B : None;
  std::size_t ia = 0, ib = 0;
  bool InA = false, InB = false;
  int Start = 0;
  bool Open = false;
  // Walk every edge of both lists in x order.
  while (ia < SA.size() * 2 || ib < SB.size() * 2) {
    // Even indices are left edges and odd ones right edges, so each edge flips InA; INT32_MAX
    // marks a list that is used up.
    int XA = ia < SA.size() * 2 ? (ia % 2 ? SA[ia / 2].R : SA[ia / 2].L) : INT32_MAX;
    int XB = ib < SB.size() * 2 ? (ib % 2 ? SB[ib / 2].R : SB[ib / 2].L) : INT32_MAX;
    int X = std::min(XA, XB);
    // Edges of both lists at the same X are taken in one step. Example: OR of [0,5] and [5,10]
    // flips both at 5, In stays true, and the result is the single span [0,10].
    if (XA == X) {
      InA = !InA;
      ++ia;
    }
    if (XB == X) {
      InB = !InB;
      ++ib;
    }
    bool In = Keep(InA, InB, Mode);
    if (In && !Open) {
      // A piece that opens where the last one closed is joined onto it rather than stored as a
      // touching second span.
      if (!Out.empty() && Out.back().R == X) {
        Start = Out.back().L;
        Out.pop_back();
      } else {
        Start = X;
      }
      Open = true;
    } else if (!In && Open) {
      // Zero-width pieces are dropped.
      if (X > Start) Out.push_back({Start, X});
      Open = false;
    }
  }
}

}  // namespace

TRegionData::TRegionData(const TRect& R) {
  // An empty rectangle gives the empty region.
  if (!R.IsEmpty()) FRects.push_back(R);
}

TRegionData TRegionData::FromRects(const TRect* Rects, std::size_t Count) {
  std::vector<int> Ys;
  Ys.reserve(Count * 2);
  for (std::size_t i = 0; i < Count; ++i) {
    if (Rects[i].IsEmpty()) continue;
    Ys.push_back(Rects[i].Top);
    Ys.push_back(Rects[i].Bottom);
  }
  std::sort(Ys.begin(), Ys.end());
  Ys.erase(std::unique(Ys.begin(), Ys.end()), Ys.end());
  // Rectangles by top, so that each band looks at the ones that have begun.
  std::vector<const TRect*> ByTop;
  for (std::size_t i = 0; i < Count; ++i)
    if (!Rects[i].IsEmpty()) ByTop.push_back(&Rects[i]);
  std::sort(ByTop.begin(), ByTop.end(),
            [](const TRect* a, const TRect* b) { return a->Top < b->Top; });
  TRegionData Result;
  std::vector<const TRect*> Active;
  std::vector<TSpan> Spans, Merged;
  std::size_t Next = 0;
  for (std::size_t b = 0; b + 1 < Ys.size(); ++b) {
    int Top = Ys[b], Bottom = Ys[b + 1];
    while (Next < ByTop.size() && ByTop[Next]->Top <= Top) Active.push_back(ByTop[Next++]);
    std::erase_if(Active, [Top](const TRect* r) { return r->Bottom <= Top; });
    Spans.clear();
    for (const TRect* r : Active) Spans.push_back({r->Left, r->Right});
    std::sort(Spans.begin(), Spans.end(), [](const TSpan& a, const TSpan& b) { return a.L < b.L; });
    Merged.clear();
    for (const TSpan& s : Spans) {
      // Spans that overlap or touch (L not past the previous R) merge into one.
      if (!Merged.empty() && s.L <= Merged.back().R)
        Merged.back().R = std::max(Merged.back().R, s.R);
      else
        Merged.push_back(s);
    }
    AppendBand(Result.FRects, Top, Bottom, Merged);
  }
  return Result;
}

TRegionData TRegionData::Combine(const TRegionData& A, const TRegionData& B, int Mode) {
  // RGN_COPY returns A and ignores B.
  if (Mode == RGN_COPY) return A;
  std::vector<TBand> BA = ToBands(A.FRects), BB = ToBands(B.FRects);
  std::vector<int> Ys;
  for (const TBand& b : BA) {
    Ys.push_back(b.Top);
    Ys.push_back(b.Bottom);
  }
  for (const TBand& b : BB) {
    Ys.push_back(b.Top);
    Ys.push_back(b.Bottom);
  }
  std::sort(Ys.begin(), Ys.end());
  Ys.erase(std::unique(Ys.begin(), Ys.end()), Ys.end());
  TRegionData Result;
  std::vector<TSpan> Spans;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < Ys.size(); ++k) {
    int Top = Ys[k], Bottom = Ys[k + 1];
    while (ia < BA.size() && BA[ia].Bottom <= Top) ++ia;
    while (ib < BB.size() && BB[ib].Bottom <= Top) ++ib;
    const std::vector<TSpan>* SA = ia < BA.size() && BA[ia].Top <= Top ? &BA[ia].Spans : nullptr;
    const std::vector<TSpan>* SB = ib < BB.size() && BB[ib].Top <= Top ? &BB[ib].Spans : nullptr;
    CombineSpans(SA, SB, Mode, Spans);
    AppendBand(Result.FRects, Top, Bottom, Spans);
  }
  return Result;
}

TRect TRegionData::Box() const {
  if (FRects.empty()) return {};
  // Top comes from the first rectangle and Bottom from the last, which is correct only because
  // bands are stored top-down.
  TRect B = FRects.front();
  for (const TRect& R : FRects) {
    B.Left = std::min(B.Left, R.Left);
    B.Right = std::max(B.Right, R.Right);
  }
  B.Bottom = FRects.back().Bottom;
  return B;
}

int TRegionData::Kind() const {
  if (FRects.empty()) return NULLREGION;
  return FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void TRegionData::Offset(int DX, int DY) {
  for (TRect& R : FRects) R = R.Offset(DX, DY);
}

bool TRegionData::Contains(int X, int Y) const {
  for (const TRect& R : FRects) {
    // Stops once rectangles start below Y, again relying on the top-down order.
    if (R.Top > Y) break;
    if (R.Contains(X, Y)) return true;
  }
  return false;
}

bool TRegionData::Intersects(const TRect& R) const {
  if (R.IsEmpty()) return false;
  TRect I;
  for (const TRect& Q : FRects) {
    // Rectangles from here on start at or below R's bottom, so none can meet it.
    if (Q.Top >= R.Bottom) break;
    if (IntersectRect(I, Q, R)) return true;
  }
  return false;
}

}  // namespace lx
