// Text on device contexts: line layout (prefixes, tabs, word wrap, ellipsis), measuring and
// drawing through a coverage mask.
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/text.h"

namespace lx {

namespace {

// One character of the text after prefix handling; Characters makes these and Layout places them.
struct TChar {
  char32_t C = 0;
  bool Accel = false;  // marked by "&": underlined
};

// A placed character: pen position from the line's start and the room it takes.
struct TCell {
  char32_t C = 0;
  // Includes the kerning before the character. The ink pass at the end of Layout may shift every X
  // of a line right by the same amount.
  int X = 0;
  int Advance = 0;
  bool Accel = false;
};

// Width is first the pen end of the last cell (Finish); Layout then widens it to cover the glyphs'
// ink.
struct TLine {
  std::vector<TCell> Cells;
  int Width = 0;
};

// Blanks are where word wrap may break a line, and what is trimmed at wrapped line ends.
bool IsBlank(char32_t C) { return C == U' ' || C == U'\t'; }

std::shared_ptr<TTextFont> FontOf(TDeviceContext* D) {
  // Used when the DC has no font selected; only lfHeight is set here, and the LOGFONT is built
  // once.
  static const LOGFONT Default = [] {
    LOGFONT L;
    L.lfHeight = -11;
    return L;
  }();
  return GetTextFont(D->State.Font ? D->State.Font->Font : Default);
}

// "&x" marks x, "&&" is "&", a last lone "&" vanishes.
std::vector<TChar> Characters(const std::string& Text, UINT Format) {
  std::u32string S = DecodeUtf8(Text);
  std::vector<TChar> Out;
  Out.reserve(S.size());
  bool Prefix = !(Format & DT_NOPREFIX);
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (Prefix && S[i] == U'&') {
      // A trailing '&' ends the loop without pushing anything. Example: "a&&b&c&" gives a, &, b, c
      // with c marked.
      if (++i == S.size()) break;
      // Keeps the character after the '&'. It is marked unless it is a second '&' or DT_HIDEPREFIX
      // hides the marks.
      Out.push_back({S[i], S[i] != U'&' && !(Format & DT_HIDEPREFIX)});
    } else {
      Out.push_back({S[i], false});
    }
  }
  return Out;
}

// A line with no cells gets width 0.
void Finish(TLine& L) { L.Width = L.Cells.empty() ? 0 : L.Cells.back().X + L.Cells.back().Advance; }

// Lines of DrawText; MaxWidth is the width that word wrap and the ellipsis fit into (by the
// characters' advances).
std::vector<TLine> Layout(TTextFont& F, const std::vector<TChar>& Chars, UINT Format,
                          int MaxWidth) {
  const bool Single = Format & DT_SINGLELINE;
  const bool Wrap = (Format & DT_WORDBREAK) && !Single;
  const bool Tabs = Format & DT_EXPANDTABS;
  // Tab stops are every 8 average character widths, at least 1 so the division below never divides
  // by zero. Example: an average width of 6 gives 48.
  const int TabWidth = std::max<int>(1, 8 * F.Metrics().tmAveCharWidth);
  constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
  std::vector<TLine> Lines;
  const std::size_t N = Chars.size();
  // Empty text yields no lines, so DrawText draws nothing and DT_CALCRECT reports height 0.
  if (N == 0) return Lines;
  std::size_t i = 0;
  for (;;) {
    std::size_t End = i;
    // With DT_SINGLELINE the whole text is one hard line, and CR and LF stay in it as characters.
    if (Single)
      End = N;
    else
      while (End < N && Chars[End].C != U'\r' && Chars[End].C != U'\n') ++End;
    std::size_t Start = i;
    // Splits one hard line into wrapped lines. It runs at least once, so an empty hard line, such
    // as the one between two LFs, still yields an empty TLine.
    do {
      TLine L;
      int X = 0;
      char32_t Prev = 0;
      std::size_t BreakAt = None;  // start of the last blank run: where the line may break
      std::size_t k = Start;
      for (; k < End; ++k) {
        char32_t C = Chars[k].C;
        bool Blank = IsBlank(C);
        // An expanded tab reaches the next stop. Example: TabWidth 48 and X 50 give
        // (50/48+1)*48-50 = 46, ending at 96. An unexpanded tab is as wide as a space.
        int Adv = C == U'\t' ? (Tabs ? (X / TabWidth + 1) * TabWidth - X : F.Advance(U' '))
                             : F.Advance(C);
        int Kern = Prev ? F.Kerning(Prev, C) : 0;
        // Breaks only before a non-blank that would overflow, and only when a blank run came
        // earlier. A single word wider than MaxWidth therefore stays whole on its line.
        if (Wrap && !Blank && BreakAt != None && X + Kern + Adv > MaxWidth) break;
        // Only the first blank after a non-blank is a break point, so blanks at the start of a
        // line never are. Example: "ab  cd" sets BreakAt to 2.
        if (Blank && k > Start && !IsBlank(Chars[k - 1].C)) BreakAt = k;
        X += Kern;
        L.Cells.push_back({C, X, Adv, Chars[k].Accel});
        X += Adv;
        Prev = C;
      }
      if (k < End) {
        // Wrapped: the blanks at the break belong to neither line.
        L.Cells.resize(BreakAt - Start);
        Start = BreakAt;
        while (Start < End && IsBlank(Chars[Start].C)) ++Start;
      } else {
        // Trailing blanks are trimmed only when wrapping. Otherwise they stay and count in Width.
        if (Wrap)
          while (!L.Cells.empty() && IsBlank(L.Cells.back().C)) L.Cells.pop_back();
        Start = End;
      }
      Finish(L);
      Lines.push_back(std::move(L));
    } while (Start < End);
    if (End >= N) break;
    // A CR LF pair counts as one break, a lone CR or LF as one each. Text ending in "\n" makes i
    // reach N, so one more empty line follows.
    i = End + (Chars[End].C == U'\r' && End + 1 < N && Chars[End + 1].C == U'\n' ? 2 : 1);
  }
  if (Format & DT_END_ELLIPSIS) {
    const int Dot = F.Advance(U'.');
    for (TLine& L : Lines) {
      // Compares the pen width from before the ink pass, so a glyph's overhang alone never
      // triggers the ellipsis.
      if (L.Width <= MaxWidth) continue;
      // Keeps cells only while their end plus three dot advances fits. Example: MaxWidth 50 and
      // dot 3 need the last end to be at most 41. If nothing fits, the line is just "...", even
      // when that is wider than MaxWidth.
      while (!L.Cells.empty() && L.Cells.back().X + L.Cells.back().Advance + 3 * Dot > MaxWidth)
        L.Cells.pop_back();
      int X = L.Cells.empty() ? 0 : L.Cells.back().X + L.Cells.back().Advance;
      for (int d = 0; d < 3; ++d, X += Dot) L.Cells.push_back({U'.', X, Dot, false});
      Finish(L);
    }
  }
  // A line's extent holds its ink too: a glyph reaching left of the line's start (the tail
  // of a "j") moves the line right, one reaching past its end (italics) widens it, so that
  // the measured rectangle holds everything drawn.
  for (TLine& L : Lines) {
    // Starting at 0 and at Width, the extent never shrinks below the pen extent.
    int Left = 0, Right = L.Width;
    for (const TCell& C : L.Cells) {
      const TGlyph& G = F.Glyph(C.C);
      // Glyphs without ink, such as blanks, do not move the extent.
      if (G.Width == 0) continue;
      Left = std::min(Left, C.X + G.Left);
      Right = std::max(Right, C.X + G.Left + G.Width);
    }
    // Left is at most 0, so this shifts cells right. Example: a glyph at X 0 with G.Left -2 moves
    // every cell 2 right and adds 2 to Width.
    for (TCell& C : L.Cells) C.X -= Left;
    L.Width = Right - Left;
  }
  return Lines;
}

// One line of TextOut: no prefixes, tabs or breaks; Dx (optional) replaces the advances.
TLine SimpleLine(TTextFont& F, const std::string& Text, const int* Dx) {
  TLine L;
  std::u32string S = DecodeUtf8(Text);
  int X = 0;
  char32_t Prev = 0;
  for (std::size_t k = 0; k < S.size(); ++k) {
    // Dx is indexed by decoded character, not by byte, and needs one entry for each. With Dx
    // given, no kerning is added.
    int Adv = Dx ? Dx[k] : F.Advance(S[k]);
    if (!Dx && Prev) X += F.Kerning(Prev, S[k]);
    L.Cells.push_back({S[k], X, Adv, false});
    X += Adv;
    Prev = S[k];
  }
  // There is no ink pass here, so the width is the pen extent only; GetTextExtentPoint32 reports
  // this.
  Finish(L);
  return L;
}

struct TPlaced {
  const TLine* Line;
  int X;         // logical position of the line's start
  int Baseline;  // logical row of the baseline
};

// An empty rectangle acts as nothing, so Box can start out empty.
TRect Union(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

void FillColor(HDC DC, const TRect& R, COLORREF Color) {
  if (R.IsEmpty()) return;
  HBRUSH B = CreateSolidBrush(Color);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

// Draws placed lines: the opaque cells (Opaque), then every glyph and bar gathered in one
// coverage mask laid in the text colour. Clip (logical, may be null) bounds everything.
void Render(TDeviceContext* D, TTextFont& F, const std::vector<TPlaced>& Lines, int LineHeight,
            const TRect* Clip, bool Opaque) {
  const TEXTMETRIC& M = F.Metrics();
  // Returns R cut to Clip, or an empty rectangle when they don't meet; with no Clip, R is
  // unchanged.
  auto Clipped = [&](TRect R) {
    if (Clip && !IntersectRect(R, R, *Clip)) return TRect{};
    return R;
  };
  // Fills each line's own cell, from baseline minus ascent down LineHeight and as wide as the
  // line, not the whole clip.
  if (Opaque)
    for (const TPlaced& P : Lines)
      FillColor(D,
                Clipped({P.X, P.Baseline - M.tmAscent, P.X + P.Line->Width,
                         P.Baseline - M.tmAscent + LineHeight}),
                D->State.BkColor);

  // Bars: underlined and struck-out lines, and the marked characters.
  const int T = F.LineThickness();
  std::vector<TRect> Bars;
  for (const TPlaced& P : Lines) {
    // Empty lines get neither underline nor strike-out.
    if (P.Line->Cells.empty()) continue;
    int U = P.Baseline + F.UnderlineOffset(), S = P.Baseline + F.StrikeOutOffset();
    if (M.tmUnderlined) Bars.push_back({P.X, U, P.X + P.Line->Width, U + T});
    if (M.tmStruckOut) Bars.push_back({P.X, S, P.X + P.Line->Width, S + T});
    for (const TCell& C : P.Line->Cells)
      if (C.Accel) Bars.push_back({P.X + C.X, U, P.X + C.X + C.Advance, U + T});
  }

  // Box is the bounds of all ink and bars. It is then cut to Clip and to the DC's clip box, so the
  // mask covers only what can show.
  TRect Box{};
  for (const TPlaced& P : Lines)
    for (const TCell& C : P.Line->Cells) {
      const TGlyph& G = F.Glyph(C.C);
      if (G.Width > 0)
        Box = Union(Box, TRect{P.X + C.X + G.Left, P.Baseline - G.Top, P.X + C.X + G.Left + G.Width,
                               P.Baseline - G.Top + G.Height});
    }
  for (const TRect& B : Bars) Box = Union(Box, B);
  Box = Clipped(Box);
  RECT Visible;
  // Nothing visible: returns before allocating the mask.
  if (Box.IsEmpty() || GetClipBox(D, &Visible) == NULLREGION || !IntersectRect(Box, Box, Visible))
    return;

  const int W = Box.Width(), H = Box.Height();
  // One coverage byte per pixel of Box, rows W bytes apart.
  std::vector<BYTE> Mask(static_cast<std::size_t>(W) * H, 0);
  // Merges a GW-wide coverage bitmap into the mask by maximum, so overlapping glyphs never add up
  // past full coverage. A null Src fills 255 for solid bars. Parts outside Box are skipped.
  auto Lay = [&](int X, int Y, int GW, int GH, const BYTE* Src) {
    TRect R;
    if (!IntersectRect(R, TRect{X, Y, X + GW, Y + GH}, Box)) return;
    for (int y = R.Top; y < R.Bottom; ++y) {
      BYTE* Dst = Mask.data() + static_cast<std::size_t>(y - Box.Top) * W + (R.Left - Box.Left);
      if (!Src) {
        std::fill_n(Dst, R.Width(), BYTE{255});
        continue;
      }
      // Source row y-Y, starting at column R.Left-X when the glyph is cut on the left.
      const BYTE* Row = Src + static_cast<std::size_t>(y - Y) * GW + (R.Left - X);
      for (int k = 0; k < R.Width(); ++k) Dst[k] = std::max(Dst[k], Row[k]);
    }
  };
  for (const TPlaced& P : Lines)
    for (const TCell& C : P.Line->Cells) {
      const TGlyph& G = F.Glyph(C.C);
      if (G.Width > 0)
        Lay(P.X + C.X + G.Left, P.Baseline - G.Top, G.Width, G.Height, G.Coverage.data());
    }
  for (const TRect& B : Bars) Lay(B.Left, B.Top, B.Width(), B.Height(), nullptr);
  // One call lays the whole mask in the text colour at Box's corner.
  DrawCoverage(D, Box.Left, Box.Top, Mask.data(), W, H, W, D->State.TextColor);
}

// The start of a line of Width pixels drawn at (X, Y) with the DC's text alignment, and its
// baseline.
void Anchor(TDeviceContext* D, const TEXTMETRIC& M, int Width, int& X, int& Y) {
  UINT A = D->State.TextAlign;
  // TA_CENTER shares a bit with TA_RIGHT, so it is tested by equality first. Example: width 40
  // centred at X 100 starts at 80.
  if ((A & TA_CENTER) == TA_CENTER)
    X -= Width / 2;
  else if (A & TA_RIGHT)
    X -= Width;
  // Otherwise Y is the top (TA_TOP adds the ascent) or the bottom (TA_BOTTOM subtracts the
  // descent), moved to the baseline.
  if ((A & TA_BASELINE) == TA_BASELINE) return;
  if (A & TA_BOTTOM)
    Y -= M.tmDescent;
  else
    Y += M.tmAscent;
}

BOOL LineOut(HDC DC, int X, int Y, UINT Options, const RECT* Rect, const std::string& Text,
             const int* Dx) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  std::shared_ptr<TTextFont> F = FontOf(D);
  const TEXTMETRIC& M = F->Metrics();
  TLine L = SimpleLine(*F, Text, Dx);
  bool UpdateCP = D->State.TextAlign & TA_UPDATECP;
  // With TA_UPDATECP the X and Y arguments are ignored and the current position is used.
  if (UpdateCP) {
    X = D->State.PenPos.X;
    Y = D->State.PenPos.Y;
  }
  int Start = X, Baseline = Y;
  Anchor(D, M, L.Width, Start, Baseline);
  // The position moves right by the width, or left for TA_RIGHT; centred text leaves it in place.
  if (UpdateCP && (D->State.TextAlign & TA_CENTER) != TA_CENTER)
    D->State.PenPos.X += (D->State.TextAlign & TA_RIGHT) ? -L.Width : L.Width;
  // ETO_OPAQUE fills all of Rect. Render's per-line fill happens separately, and only when BkMode
  // is OPAQUE.
  if (Rect && (Options & ETO_OPAQUE)) FillColor(DC, *Rect, D->State.BkColor);
  const TRect* Clip = Rect && (Options & ETO_CLIPPED) ? Rect : nullptr;
  Render(D, *F, {{&L, Start, Baseline}}, M.tmHeight, Clip, D->State.BkMode == OPAQUE);
  return 1;
}

}  // namespace

int DrawText(HDC DC, const std::string& Text, RECT* Rect, UINT Format) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Rect) return 0;
  std::shared_ptr<TTextFont> F = FontOf(D);
  const TEXTMETRIC& M = F->Metrics();
  const TRect R = *Rect;
  // Wrapping and the ellipsis fit into the rectangle's width.
  std::vector<TLine> Lines = Layout(*F, Characters(Text, Format), Format, R.Width());
  const int LineHeight =
      M.tmHeight + ((Format & DT_EXTERNALLEADING) ? static_cast<int>(M.tmExternalLeading) : 0);
  const int Height = static_cast<int>(Lines.size()) * LineHeight;
  // Draws nothing and sets only Right and Bottom. The width is that of the widest line, ink
  // included.
  if (Format & DT_CALCRECT) {
    int Width = 0;
    for (const TLine& L : Lines) Width = std::max(Width, L.Width);
    Rect->Right = R.Left + Width;
    Rect->Bottom = R.Top + Height;
    return Height;
  }
  if (Lines.empty()) return 0;
  int Top = R.Top;
  // Vertical placement applies only to single-line text. Example: rect height 30 and LineHeight 13
  // give Top = R.Top + 8.
  if (Format & DT_SINGLELINE) {
    if (Format & DT_VCENTER)
      Top = R.Top + (R.Height() - LineHeight) / 2;
    else if (Format & DT_BOTTOM)
      Top = R.Bottom - LineHeight;
  }
  std::vector<TPlaced> Placed;
  Placed.reserve(Lines.size());
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    int X = R.Left;
    // Each line is aligned on its own width, so lines of a centred paragraph start at different X.
    if (Format & DT_CENTER)
      X = R.Left + (R.Width() - Lines[i].Width) / 2;
    else if (Format & DT_RIGHT)
      X = R.Right - Lines[i].Width;
    // Baseline is the line's top plus the ascent.
    Placed.push_back({&Lines[i], X, Top + static_cast<int>(i) * LineHeight + M.tmAscent});
  }
  // Clips to the rectangle unless DT_NOCLIP; the return value is the full height even when part is
  // clipped.
  Render(D, *F, Placed, LineHeight, (Format & DT_NOCLIP) ? nullptr : &R, D->State.BkMode == OPAQUE);
  return Height;
}

BOOL TextOut(HDC DC, int X, int Y, const std::string& Text) {
  return LineOut(DC, X, Y, 0, nullptr, Text, nullptr);
}

BOOL ExtTextOut(HDC DC, int X, int Y, UINT Options, const RECT* Rect, const std::string& Text,
                const int* Dx) {
  return LineOut(DC, X, Y, Options, Rect, Text, Dx);
}

BOOL GetTextExtentPoint32(HDC DC, const std::string& Text, SIZE* Size) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Size) return 0;
  std::shared_ptr<TTextFont> F = FontOf(D);
  *Size = {SimpleLine(*F, Text, nullptr).Width, static_cast<int>(F->Metrics().tmHeight)};
  return 1;
}

BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Metrics) return 0;
  *Metrics = FontOf(D)->Metrics();
  return 1;
}

int GetTextFace(HDC DC, std::string* Name) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  std::string Family = FontOf(D)->Face().Family;
  if (Name) *Name = Family;
  // The length is returned even when Name is null.
  return static_cast<int>(Family.size());
}

UINT SetTextAlign(HDC DC, UINT Align) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return GDI_ERROR;
  // Returns the previous alignment.
  return std::exchange(D->State.TextAlign, Align);
}

UINT GetTextAlign(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  return D ? D->State.TextAlign : GDI_ERROR;
}

}  // namespace lx
