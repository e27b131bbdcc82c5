// System colours of the platform and the colour names of form data.
#include "platform/graphics/colors.h"

#include <cctype>
#include <iterator>

#include "platform/graphics/gdi.h"

namespace lx {

namespace {

// A light, flat palette: white windows, pale grey faces, one blue for selection.
constexpr COLORREF kSysColors[31] = {
    RGB(0xE8, 0xE8, 0xE8),  // clScrollBar
    RGB(0x2F, 0x5D, 0x8A),  // clBackground (the desktop)
    RGB(0x2B, 0x79, 0xD0),  // clActiveCaption
    RGB(0xC4, 0xD3, 0xE3),  // clInactiveCaption
    RGB(0xF7, 0xF7, 0xF7),  // clMenu
    RGB(0xFF, 0xFF, 0xFF),  // clWindow
    RGB(0x64, 0x64, 0x64),  // clWindowFrame
    RGB(0x1E, 0x1E, 0x1E),  // clMenuText
    RGB(0x00, 0x00, 0x00),  // clWindowText
    RGB(0xFF, 0xFF, 0xFF),  // clCaptionText
    RGB(0xB4, 0xB4, 0xB4),  // clActiveBorder
    RGB(0xD2, 0xD2, 0xD2),  // clInactiveBorder
    RGB(0xAB, 0xAB, 0xAB),  // clAppWorkSpace
    RGB(0x33, 0x7A, 0xD6),  // clHighlight
    RGB(0xFF, 0xFF, 0xFF),  // clHighlightText
    RGB(0xF0, 0xF0, 0xF0),  // clBtnFace
    RGB(0xA0, 0xA0, 0xA0),  // clBtnShadow
    RGB(0x6D, 0x6D, 0x6D),  // clGrayText
    RGB(0x00, 0x00, 0x00),  // clBtnText
    RGB(0x3C, 0x3C, 0x3C),  // clInactiveCaptionText
    RGB(0xFF, 0xFF, 0xFF),  // clBtnHighlight
    RGB(0x69, 0x69, 0x69),  // cl3DDkShadow
    RGB(0xE3, 0xE3, 0xE3),  // cl3DLight
    RGB(0x00, 0x00, 0x00),  // clInfoText
    RGB(0xFF, 0xFF, 0xE1),  // clInfoBk
    RGB(0xB5, 0xB5, 0xB5),  // (index 25 has no name)
    RGB(0x00, 0x66, 0xCC),  // clHotLight
    RGB(0x99, 0xB4, 0xD1),  // clGradientActiveCaption
    RGB(0xD7, 0xE4, 0xF2),  // clGradientInactiveCaption
    RGB(0x33, 0x99, 0xFF),  // clMenuHighlight
    RGB(0xF0, 0xF0, 0xF0),  // clMenuBar
};

// One name used in form data and the colour it stands for.
struct TColorName {
  TColor Value;
  const char* Name;
};

// Searched front to back in both directions, so the first matching entry wins; basic colours come
// first, then clNone and clDefault, then the system colours.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};

// ASCII case-insensitive equality of A and the C string B: both must end together, so "clred"
// matches "clRed" but "clRe" and "clRedX" do not. Bytes pass through unsigned char so tolower gets
// valid arguments.
bool SameText(const std::string& A, const char* B) {
  std::size_t i = 0;
  for (; i < A.size() && B[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return i == A.size() && !B[i];
}

}  // namespace

// The colour of index 0..30 from kSysColors; any other index gives 0, black. Index 25 has no name
// but still returns its entry.
DWORD GetSysColor(int Index) {
  if (Index < 0 || Index >= static_cast<int>(std::size(kSysColors))) return 0;
  return kSysColors[Index];
}

TColor ColorToRGB(TColor Color) {
  // A negative Color is resolved through GetSysColor with its low byte as the index: low byte 15
  // gives 0xF0F0F0, and an index over 30 gives 0. Other values, clNone and clDefault among them,
  // pass unchanged.
  if (Color < 0) return static_cast<TColor>(GetSysColor(Color & 0xFF));
  return Color;
}

// Case-insensitive lookup by name; Color is written only when a name matches.
bool IdentToColor(const std::string& Ident, TColor& Color) {
  for (const TColorName& N : kColorNames) {
    if (SameText(Ident, N.Name)) {
      Color = N.Value;
      return true;
    }
  }
  return false;
}

// Copies the table in its order, widening each value to 64 bits.
std::vector<std::pair<std::string, std::int64_t>> ColorIdents() {
  std::vector<std::pair<std::string, std::int64_t>> Names;
  for (const TColorName& N : kColorNames) Names.emplace_back(N.Name, N.Value);
  return Names;
}

// Exact value match; Ident is written only on a hit. A system colour of an unnamed index, such as
// 25, has no name.
bool ColorToIdent(TColor Color, std::string& Ident) {
  for (const TColorName& N : kColorNames) {
    if (N.Value == Color) {
      Ident = N.Name;
      return true;
    }
  }
  return false;
}

}  // namespace lx
