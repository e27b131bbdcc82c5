/*
 * Tests text rendering and font matching on 32-bit memory device contexts. TTextDC builds a
 * bitmap-backed DC with a font selected, a transparent background and black text, fills it white,
 * and restores and deletes everything on destruction. Its helpers read the bitmap's bits directly,
 * find the bounding box of changed pixels, and measure through GetTextExtentPoint32 or DrawText
 * with DT_CALCRECT. Most tests compare a measurement with the ink actually drawn, or compare a
 * rendering with a reference shifted by an expected offset. Further tests cover face matching,
 * point sizes, prefixes, tabs, clipping, colour coverage, styles, bad input and the canvas
 * wrapper.
 */
#include "platform/graphics/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/graphics.h"

namespace lx {
namespace {

// A 32-bit memory DC, white unless said otherwise, drawing black 11-pixel text transparently.
struct TTextDC {
  HDC DC = nullptr;
  HBITMAP Bmp = nullptr;
  // The previously selected bitmap and font are kept so that the destructor can select them back
  // before deleting its own objects.
  HGDIOBJ OldBmp = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ OldFont = nullptr;
  int W, H;

  // Default is used only when no LOGFONT is passed; the height -11 asks for an 11-pixel character
  // height, the rule HeightsAndPointSizes checks.
  explicit TTextDC(int AW = 200, int AH = 80, const LOGFONT* LF = nullptr) : W(AW), H(AH) {
    Bmp = CreateCompatibleBitmap(nullptr, W, H);
    DC = CreateCompatibleDC(nullptr);
    OldBmp = SelectObject(DC, Bmp);
    LOGFONT Default;
    Default.lfHeight = -11;
    Default.lfFaceName = "Tahoma";
    Font = CreateFontIndirect(LF ? LF : &Default);
    OldFont = SelectObject(DC, Font);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, 0);
    Fill(0xFFFFFFFF);
  }
  ~TTextDC() {
    // The originals are selected back first, so that the font and bitmap are no longer selected
    // into the DC when they are deleted.
    SelectObject(DC, OldFont);
    SelectObject(DC, OldBmp);
    DeleteDC(DC);
    DeleteObject(Font);
    DeleteObject(Bmp);
  }
  std::uint32_t* Px() { return reinterpret_cast<std::uint32_t*>(Bmp->Bits); }
  // Rows are taken to be exactly W pixels apart; Pixels, Fill and the tests' own y*W+x indexing
  // rely on the same layout.
  std::uint32_t& At(int x, int y) { return Px()[y * W + x]; }
  void Fill(std::uint32_t V) { std::fill(Px(), Px() + W * H, V); }
  std::vector<std::uint32_t> Pixels() { return {Px(), Px() + W * H}; }
  // Bounding box of the pixels that differ from Background.
  TRect Ink(std::uint32_t Background = 0xFFFFFFFF) {
    // The box starts inverted, so the first differing pixel sets all four sides; if no pixel
    // differs it stays inverted and an empty TRect is returned.
    TRect B{W, H, 0, 0};
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (At(x, y) != Background)
          B = {std::min(B.Left, x), std::min(B.Top, y), std::max(B.Right, x + 1),
               std::max(B.Bottom, y + 1)};
    return B.IsEmpty() ? TRect{} : B;
  }
  TEXTMETRIC Metrics() {
    TEXTMETRIC M;
    GetTextMetrics(DC, &M);
    return M;
  }
  int Width(const std::string& S) {
    SIZE Size;
    GetTextExtentPoint32(DC, S, &Size);
    return Size.cx;
  }
  TRect Calc(const std::string& S, UINT Format, TRect R = {0, 0, 200, 80}) {
    // With DT_CALCRECT, DrawText only measures and writes the needed size back into R; the default
    // R is the whole bitmap.
    DrawText(DC, S, &R, Format | DT_CALCRECT);
    return R;
  }
};

TEST(Text, FamilyNamesResolveToInstalledSansFaces) {
  // An empty name yields the default family, which the unknown name below must fall back to.
  const std::string Default = MatchFace("", FW_NORMAL, false).Family;
  ASSERT_FALSE(Default.empty());
  for (const char* Name : {"Tahoma", "MS Sans Serif", "Arial", "No Such Family 42"}) {
    TFaceMatch M = MatchFace(Name, FW_NORMAL, false);
    // Every requested name, including the unknown one, must resolve to a family containing "Sans"
    // and not "Mono".
    EXPECT_NE(M.Family.find("Sans"), std::string::npos) << Name << " -> " << M.Family;
    EXPECT_EQ(M.Family.find("Mono"), std::string::npos) << Name;
    LOGFONT LF;
    LF.lfHeight = -11;
    LF.lfFaceName = Name;
    TTextDC S(10, 10, &LF);
    std::string Face;
    EXPECT_EQ(GetTextFace(S.DC, &Face), static_cast<int>(M.Family.size()));
    EXPECT_EQ(Face, M.Family);
    // In TEXTMETRIC a set TMPF_FIXED_PITCH bit means variable pitch, which is why the failure
    // message says "variable pitch".
    EXPECT_TRUE(S.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH) << "variable pitch";
  }
  TFaceMatch Unknown = MatchFace("No Such Family 42", FW_NORMAL, false);
  EXPECT_TRUE(Unknown.Fallback);
  EXPECT_EQ(Unknown.Family, Default);
  EXPECT_TRUE(MatchFace("DejaVu Sans", FW_BOLD, false).Weight >= FW_SEMIBOLD);
}

TEST(Text, HeightsAndPointSizes) {
  struct Case {
    int Size, Height;
  } Cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {24, -32}};
  // Each pair matches Size*96/72 rounded to the nearest pixel; for example 8 points gives 10.67,
  // so -11, and 12 points gives exactly -16.
  for (const Case& C : Cases) {
    TFont F;
    F.SetSize(C.Size);
    EXPECT_EQ(F.Height(), C.Height) << C.Size;
    F.SetHeight(C.Height);
    EXPECT_EQ(F.Size(), C.Size) << C.Height;
    // A negative height is the character height: the cell without its internal leading.
    LOGFONT LF;
    GetObject(F.Handle(), sizeof LF, &LF);
    TTextDC S(10, 10, &LF);
    TEXTMETRIC M = S.Metrics();
    EXPECT_EQ(M.tmHeight - M.tmInternalLeading, -C.Height) << C.Size;
    EXPECT_EQ(M.tmHeight, M.tmAscent + M.tmDescent);
    // A positive height is the cell height.
    LF.lfHeight = M.tmHeight;
    TTextDC Cell(10, 10, &LF);
    // A positive height is checked only to within one pixel of the cell height it came from.
    EXPECT_NEAR(Cell.Metrics().tmHeight, M.tmHeight, 1) << C.Size;
  }
}

TEST(Text, CalcRectHoldsWhatIsDrawn) {
  struct Case {
    const char* Text;
    UINT Format;
    int Width;
  } Cases[] = {
      {"Hello, World", DT_SINGLELINE, 200},
      {"The quick brown fox jumps over the lazy dog", DT_WORDBREAK, 70},
      {"&File\tSave\nExit", DT_EXPANDTABS, 200},
      {"gjpqy ÄÖÜ", 0, 200},
  };
  for (const Case& C : Cases) {
    TTextDC S;
    // The rectangle starts at (5, 3), so the measured rectangle must also follow the given origin.
    TRect Calc = S.Calc(C.Text, C.Format, {5, 3, 5 + C.Width, 80});
    ASSERT_FALSE(Calc.IsEmpty()) << C.Text;
    TRect R = Calc;
    // DT_NOCLIP keeps any ink outside the measured rectangle visible, so the containment check
    // below can catch it.
    int Height = DrawText(S.DC, C.Text, &R, C.Format | DT_NOCLIP);
    EXPECT_EQ(Height, Calc.Height()) << C.Text;
    TRect Ink = S.Ink();
    TRect Inside;
    ASSERT_TRUE(IntersectRect(Inside, Ink, Calc)) << C.Text;
    EXPECT_EQ(Inside, Ink) << C.Text << ": drawn outside the measured rectangle";
    // The measure is tight: at most the side bearings wider than the ink.
    EXPECT_LE(Calc.Width() - Ink.Width(), 3) << C.Text;
    // The returned height must be a whole number of lines.
    EXPECT_EQ(Height % S.Metrics().tmHeight, 0) << C.Text;
  }
}

TEST(Text, AlignmentsMoveTheTextBy) {
  const std::string Text = "Align me";
  const TRect Box{10, 5, 190, 75};
  TTextDC S;
  TRect Calc = S.Calc(Text, DT_SINGLELINE, Box);
  // FreeX and FreeY are the space left in Box around the measured text; each alignment must move
  // the ink by a part of it.
  const int FreeX = Box.Width() - Calc.Width(), FreeY = Box.Height() - Calc.Height();
  ASSERT_GT(FreeX, 0);
  TRect R = Box;
  DrawText(S.DC, Text, &R, DT_SINGLELINE);
  // The reference is the default left and top placement, and every case must reproduce it shifted.
  const std::vector<std::uint32_t> Reference = S.Pixels();
  struct Case {
    UINT Format;
    int DX, DY;
  } Cases[] = {
      {DT_LEFT | DT_SINGLELINE, 0, 0},
      {DT_CENTER | DT_SINGLELINE, FreeX / 2, 0},
      {DT_RIGHT | DT_SINGLELINE, FreeX, 0},
      {DT_VCENTER | DT_SINGLELINE, 0, FreeY / 2},
      {DT_BOTTOM | DT_SINGLELINE, 0, FreeY},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, FreeX / 2, FreeY / 2},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_RTLREADING, FreeX, FreeY},
      {DT_VCENTER, 0, 0},  // vertical placement needs a single line
  };
  for (const Case& C : Cases) {
    S.Fill(0xFFFFFFFF);
    R = Box;
    DrawText(S.DC, Text, &R, C.Format);
    for (int y = 0; y < S.H; ++y)
      for (int x = 0; x < S.W; ++x) {
        // Each pixel must equal the reference pixel DX, DY earlier, and pixels shifted in from
        // outside the bitmap must be white; centring uses integer halves, so 15 free pixels shift
        // by 7.
        int sx = x - C.DX, sy = y - C.DY;
        std::uint32_t Want =
            sx >= 0 && sy >= 0 && sx < S.W && sy < S.H ? Reference[sy * S.W + sx] : 0xFFFFFFFFu;
        ASSERT_EQ(S.At(x, y), Want) << "format " << C.Format << " at " << x << "," << y;
      }
  }
}

TEST(Text, LineBreaksAndWordWrap) {
  TTextDC S;
  const int LineH = S.Metrics().tmHeight;
  // Two is the width of exactly two words, so the first cases test a rectangle that fits exactly,
  // one pixel more and one pixel less.
  const int Two = S.Width("abcd abcd");
  struct Case {
    const char* Text;
    UINT Format;
    int Width;  // of the rectangle
    int Lines;
    int CalcWidth;
  } Cases[] = {
      {"abcd abcd abcd abcd", DT_WORDBREAK, Two, 2, Two},
      {"abcd abcd abcd abcd", DT_WORDBREAK, Two + 1, 2, Two},
      {"abcd abcd abcd abcd", DT_WORDBREAK, Two - 1, 4, S.Width("abcd")},
      {"abcd abcd", DT_WORDBREAK, 2, 2, S.Width("abcd")},  // words stay whole
      {"abcd abcd abcd abcd", 0, Two, 1, S.Width("abcd abcd abcd abcd")},
      {"aaaa\nbbbb\r\ncccc", 0, 200, 3, S.Width("aaaa")},
      {"aaaa\nbbbb", DT_SINGLELINE, 200, 1, S.Width("aaaabbbb")},
      {"aaaa  \n\nbb", DT_WORDBREAK, 200, 3, S.Width("aaaa")},
      {"", DT_WORDBREAK, 200, 0, 0},
  };
  for (const Case& C : Cases) {
    // The rectangle is only 10 pixels high; DT_CALCRECT grows it to the text, so the height counts
    // lines. Without DT_WORDBREAK the width is ignored, both \n and \r\n break a line,
    // DT_SINGLELINE joins the lines, trailing spaces do not widen a line, and an empty line
    // between breaks still counts.
    TRect R = S.Calc(C.Text, C.Format, {0, 0, C.Width, 10});
    EXPECT_EQ(R.Height(), C.Lines * LineH) << C.Text << " in " << C.Width;
    EXPECT_EQ(R.Width(), C.CalcWidth) << C.Text << " in " << C.Width;
  }
  // An end ellipsis shortens a line to the rectangle.
  TRect E = S.Calc("abcd abcd abcd", DT_SINGLELINE | DT_END_ELLIPSIS, {0, 0, Two, 10});
  EXPECT_LE(E.Width(), Two);
  // The shortened line must still hold more than the ellipsis itself.
  EXPECT_GT(E.Width(), S.Width("..."));
}

TEST(Text, AmpersandUnderlinesTheMarkedLetterOnly) {
  TTextDC S;
  const TEXTMETRIC M = S.Metrics();
  auto Draw = [&](const std::string& Text, UINT Format) {
    S.Fill(0xFFFFFFFF);
    TRect R{0, 0, 200, 80};
    DrawText(S.DC, Text, &R, Format | DT_SINGLELINE);
    return S.Pixels();
  };
  const std::vector<std::uint32_t> Plain = Draw("ab", DT_NOPREFIX);
  // Without DT_NOPREFIX the ampersand is consumed; DT_HIDEPREFIX also omits its underline, and
  // "&&" draws one literal ampersand.
  EXPECT_EQ(Draw("ab", 0), Plain);
  EXPECT_EQ(Draw("&ab", DT_HIDEPREFIX), Plain);
  EXPECT_EQ(Draw("a&&b", 0), Draw("a&b", DT_NOPREFIX));
  EXPECT_NE(Draw("&ab", DT_NOPREFIX), Plain);
  EXPECT_EQ(S.Calc("&ab", DT_NOPREFIX).Width(), S.Width("&ab"));
  // The marker takes no width unless DT_NOPREFIX keeps it as a character.
  EXPECT_EQ(S.Calc("&ab", 0).Width(), S.Width("ab"));

  // "&a": the differences from "ab" form a bar below the baseline, under "a" only.
  const std::vector<std::uint32_t> Marked = Draw("&ab", 0);
  const int AWidth = S.Width("a");
  // Bar is the bounding box of pixels where the marked rendering differs from the plain one, found
  // the same way as Ink.
  TRect Bar{S.W, S.H, 0, 0};
  for (int y = 0; y < S.H; ++y)
    for (int x = 0; x < S.W; ++x)
      if (Marked[y * S.W + x] != Plain[y * S.W + x])
        Bar = {std::min(Bar.Left, x), std::min(Bar.Top, y), std::max(Bar.Right, x + 1),
               std::max(Bar.Bottom, y + 1)};
  ASSERT_FALSE(Bar.IsEmpty());
  EXPECT_EQ(Bar.Left, 0);
  EXPECT_EQ(Bar.Right, AWidth);
  // The bar must lie between the baseline, at tmAscent, and the bottom of the cell.
  EXPECT_GE(Bar.Top, M.tmAscent);
  EXPECT_LE(Bar.Bottom, M.tmHeight);
  // Every bar pixel must be opaque black, not just partly covered.
  for (int y = Bar.Top; y < Bar.Bottom; ++y)
    for (int x = Bar.Left; x < Bar.Right; ++x) EXPECT_EQ(Marked[y * S.W + x], 0xFF000000u);
  // A marked "b" moves the bar.
  std::vector<std::uint32_t> MarkedB = Draw("a&b", 0);
  // With "b" marked, column 0 of the bar row is back to plain, and the underline now starts at
  // "b"'s left edge, AWidth.
  EXPECT_EQ(MarkedB[Bar.Top * S.W + 0], Plain[Bar.Top * S.W + 0]);
  EXPECT_EQ(MarkedB[Bar.Top * S.W + AWidth], 0xFF000000u);
}

TEST(Text, TabsExpandToEightAverageWidths) {
  TTextDC S;
  // Stops fall every eight average character widths; "a" is narrower than one stop, so "b" starts
  // at Stop, and two tabs put it at 2*Stop.
  const int Stop = 8 * S.Metrics().tmAveCharWidth;
  EXPECT_EQ(S.Calc("a\tb", DT_EXPANDTABS).Width(), Stop + S.Width("b"));
  EXPECT_EQ(S.Calc("\t\tb", DT_EXPANDTABS).Width(), 2 * Stop + S.Width("b"));
  // Without DT_EXPANDTABS a tab measures like a single space.
  EXPECT_EQ(S.Calc("a\tb", 0).Width(), S.Width("a b"));
}

TEST(Text, DrawingStaysInsideClipAndRectangle) {
  TTextDC S;
  const std::string Text = "Clipped text here";
  // The rectangle clips unless DT_NOCLIP.
  TRect R{20, 10, 40, 30};
  DrawText(S.DC, Text, &R, 0);
  TRect Ink = S.Ink(), Inside;
  ASSERT_FALSE(Ink.IsEmpty());
  // The ink must lie wholly inside R when DT_NOCLIP is absent.
  EXPECT_TRUE(IntersectRect(Inside, Ink, R) && Inside == Ink);
  S.Fill(0xFFFFFFFF);
  DrawText(S.DC, Text, &R, DT_NOCLIP);
  // The same text with DT_NOCLIP spills past R's right edge at 40.
  EXPECT_GT(S.Ink().Right, 40);
  // The DC's clip region and origins apply.
  S.Fill(0xFFFFFFFF);
  SetWindowOrgEx(S.DC, -30, -20, nullptr);  // logical (0, 0) is device (30, 20)
  IntersectClipRect(S.DC, 0, 0, 25, 100);   // device columns 30 .. 54
  TRect Wide{0, 0, 200, 60};
  DrawText(S.DC, Text, &Wide, 0);
  Ink = S.Ink();
  EXPECT_GE(Ink.Left, 30);
  // The clip's device columns end before 55, the exclusive edge 30+25.
  EXPECT_LE(Ink.Right, 55);
  EXPECT_GE(Ink.Top, 20);
  // Ink is unchanged afterwards, so nothing of this call reached the bitmap.
  TextOut(S.DC, -300, 0, Text);  // entirely outside the clip
  EXPECT_EQ(S.Ink(), Ink);
}

TEST(Text, RedOnTransparentBlackLeavesCoverageInRed) {
  TTextDC S(60, 30);
  // Zero is fully transparent black, so each written pixel shows only the text's own contribution.
  S.Fill(0);
  SetTextColor(S.DC, RGB(255, 0, 0));
  TextOut(S.DC, 2, 2, "W&g");
  int Full = 0, Partial = 0;
  for (int y = 0; y < S.H; ++y)
    for (int x = 0; x < S.W; ++x) {
      std::uint32_t P = S.At(x, y);
      std::uint32_t Red = (P >> 16) & 0xFF;
      // Green and blue stay zero; with alpha equal to red, each pixel is red scaled by its own
      // coverage.
      ASSERT_EQ(P & 0xFFFF, 0u) << x << "," << y;
      ASSERT_EQ(P >> 24, Red) << x << "," << y;  // a premultiplied pixel of coverage Red
      Full += Red == 255;
      Partial += Red > 0 && Red < 255;
    }
  EXPECT_GT(Full, 0);
  EXPECT_GT(Partial, 0) << "anti-aliased edges";
  // The same coverage as white text on black in every channel.
  std::vector<std::uint32_t> Red = S.Pixels();
  S.Fill(0xFF000000);
  SetTextColor(S.DC, RGB(255, 255, 255));
  TextOut(S.DC, 2, 2, "W&g");
  // The blue channel of white text on opaque black must equal the red coverage from the first
  // pass, pixel by pixel.
  for (int i = 0; i < S.W * S.H; ++i) ASSERT_EQ(S.Px()[i] & 0xFF, (Red[i] >> 16) & 0xFF) << i;
}

TEST(Text, StylesAndBackground) {
  // Bold is wider, from a bold face or (a family without one) made up.
  for (const char* Name : {"Arial", "Tahoma", "DejaVu Math TeX Gyre"}) {
    LOGFONT LF;
    LF.lfHeight = -13;
    LF.lfFaceName = Name;
    TTextDC Regular(200, 40, &LF);
    LF.lfWeight = FW_BOLD;
    TTextDC Bold(200, 40, &LF);
    EXPECT_GT(Bold.Width("Hello world"), Regular.Width("Hello world")) << Name;
    EXPECT_GE(Bold.Metrics().tmWeight, FW_SEMIBOLD) << Name;
  }
  // Opaque mode fills exactly the text's cell.
  TTextDC S;
  SetBkMode(S.DC, OPAQUE);
  SetBkColor(S.DC, RGB(0, 0, 255));
  TextOut(S.DC, 5, 7, "Hi");
  const int W = S.Width("Hi"), H = S.Metrics().tmHeight;
  // In opaque mode the changed pixels are exactly the text cell: the measured width by tmHeight,
  // starting at the output point.
  EXPECT_EQ(S.Ink(), (TRect{5, 7, 5 + W, 7 + H}));
  // Pixels keep alpha in the top byte and blue in the low byte, so opaque blue reads 0xFF0000FF.
  EXPECT_EQ(S.At(5, 7), 0xFF0000FFu);
  // TA_RIGHT | TA_BASELINE places the same pixels from the other corner.
  std::vector<std::uint32_t> TopLeft = S.Pixels();
  S.Fill(0xFFFFFFFF);
  // SetTextAlign returns the previous alignment, which by default is TA_LEFT | TA_TOP.
  EXPECT_EQ(SetTextAlign(S.DC, TA_RIGHT | TA_BASELINE), TA_LEFT | TA_TOP);
  // The reference point is the cell's right edge on the baseline, tmAscent below the top, so the
  // text covers the same pixels as before.
  TextOut(S.DC, 5 + W, 7 + S.Metrics().tmAscent, "Hi");
  EXPECT_EQ(S.Pixels(), TopLeft);
  // Empty text: nothing drawn, nothing measured.
  S.Fill(0xFFFFFFFF);
  TRect R{0, 0, 50, 50};
  EXPECT_EQ(DrawText(S.DC, "", &R, 0), 0);
  TextOut(S.DC, 0, 0, "");
  EXPECT_TRUE(S.Ink().IsEmpty());
  EXPECT_EQ(S.Calc("", 0), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(S.Width(""), 0);
}

TEST(Text, BadInputsDegradeQuietly) {
  // Extreme heights are limited, invalid UTF-8 shows replacement characters.
  for (LONG Height : {std::numeric_limits<LONG>::min(), LONG{-5000}, LONG{0}, LONG{1},
                      std::numeric_limits<LONG>::max()}) {
    LOGFONT LF;
    LF.lfHeight = Height;
    LF.lfWeight = 100000;
    LF.lfFaceName = std::string("\xff\xfe bad name", 12);
    // Both the extreme height and the weight of 100000 must still give a usable font of 1 to 1999
    // pixels.
    TTextDC S(40, 20, &LF);
    TEXTMETRIC M = S.Metrics();
    EXPECT_GT(M.tmHeight, 0) << Height;
    EXPECT_LT(M.tmHeight, 2000) << Height;
    TRect R{0, 0, 40, 20};
    // The malformed text still draws as one line of the font's height.
    EXPECT_EQ(DrawText(S.DC, "\xc3\x28 \xe2\x82 \xf0\x9f\x98", &R, DT_SINGLELINE), M.tmHeight)
        << Height;
  }
  // The four valid sequences decode to their code points, and the five bytes after them each
  // become U+FFFD.
  EXPECT_EQ(DecodeUtf8("a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xc0\xaf\xed\xa0\x80"),
            (std::u32string{U'a', U'\u00e4', U'\u20ac', U'\U0001F600', 0xFFFD, 0xFFFD, 0xFFFD,
                            0xFFFD, 0xFFFD}));
  // No device context, no rectangle: nothing happens.
  TRect R{0, 0, 10, 10};
  EXPECT_EQ(DrawText(nullptr, "x", &R, 0), 0);
  TTextDC S(10, 10);
  EXPECT_EQ(DrawText(S.DC, "x", nullptr, 0), 0);
  EXPECT_FALSE(TextOut(nullptr, 0, 0, "x"));
  EXPECT_FALSE(GetTextExtentPoint32(S.DC, "x", nullptr));
  // A missing DC gives GDI_ERROR, not a previous alignment.
  EXPECT_EQ(SetTextAlign(nullptr, TA_BASELINE), GDI_ERROR);
}

TEST(Text, CanvasTextFollowsFontAndBrush) {
  TBitmap B(120, 30);
  TCanvas* C = B.Canvas();
  C->Brush()->SetColor(clWhite);
  C->FillRect({0, 0, 120, 30});
  C->Font()->SetName("Arial");
  C->Font()->SetSize(10);
  C->Font()->SetColor(clRed);
  HDC DC = C->Handle();
  // Measuring through the canvas first selects the font into the handle, which the direct
  // GetTextExtentPoint32 and GetTextMetrics calls below depend on.
  C->TextExtent("x");  // selects the font
  SIZE Size;
  GetTextExtentPoint32(DC, "Canvas", &Size);
  EXPECT_EQ(C->TextWidth("Canvas"), Size.cx);
  EXPECT_EQ(C->TextHeight("Canvas"), Size.cy);
  // The canvas font's height is negative and equals the cell height minus internal leading.
  EXPECT_EQ(
      -C->Font()->Height(), Size.cy - [&] {
        TEXTMETRIC M;
        GetTextMetrics(DC, &M);
        return static_cast<int>(M.tmInternalLeading);
      }());
  // A clear brush leaves the background, a solid one fills the text cell.
  C->Brush()->SetColor(clBlue);
  C->Brush()->SetStyle(bsClear);
  C->TextOut(2, 2, "Canvas");
  // TextOut advances the pen by the text width and leaves y unchanged.
  EXPECT_EQ(C->PenPos(), (TPoint{2 + Size.cx, 2}));
  // With the clear brush the cell's corner keeps the white background, while some pixel still
  // shows red ink.
  EXPECT_EQ(C->Pixel(2, 2), clWhite);
  bool Red = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) Red |= C->Pixel(x, y) == clRed;
  EXPECT_TRUE(Red);
  C->Brush()->SetStyle(bsSolid);
  C->TextOut(60, 2, "Canvas");
  // A solid brush fills the text cell, so its corner becomes the brush colour.
  EXPECT_EQ(C->Pixel(60, 2), clBlue);
  TRect R{0, 0, 40, 30};
  // "two words" does not fit 40 pixels on one line, so the calculated rectangle holds two lines.
  C->TextRect(R, "two words", tfWordBreak | tfCalcRect);
  EXPECT_EQ(R.Height(), 2 * Size.cy);
}

}  // namespace
}  // namespace lx
