// Small routines the whole library shares: rectangle arithmetic, the string format of the
// library's streams, a few painters, and the operating-system version tests. Control geometry
// and parent-background painting are in raster/ui/lx_controlutils.h.
#pragma once

#include <string>

#include "platform/core/streams.h"
#include "platform/core/types.h"
#include "platform/graphics/graphics.h"

namespace lx {

// ---- Rectangles ------------------------------------------------------------------------------

inline int RectWidth(const TRect& R) { return R.Right - R.Left; }
inline int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
inline bool RectIsEmpty(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }
// Moves Inner so that it sits centred in Outer (divisions truncate); answers the moved Inner.
TRect CenterRect(TRect& Inner, const TRect& Outer);
// Four integers separated by any of " (),:;=" (one delimiter each); (0, 0, 0, 0) when the text
// does not give four.
TRect StrToRect(const std::string& S);

// ---- Text encodings --------------------------------------------------------------------------

// UTF-8 (how strings live in memory) to UTF-16 and back; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& S);
std::string Utf16ToUtf8(const std::u16string& S);

// ---- Stream strings --------------------------------------------------------------------------

// The character count (32-bit little-endian), then the characters as UTF-16LE.
void WriteStreamString(TStream* Stream, const std::string& S);
// Reads what WriteStreamString wrote. A negative count, one above MaxLength or one that the
// rest of the stream cannot hold raises EReadError before anything is allocated.
std::string ReadStreamString(TStream* Stream, std::int32_t MaxLength = 1 << 20);

// ---- Styles and painters ------------------------------------------------------------------

// No custom style is ever active on this platform: colours pass unchanged.
bool IsCustomStyleActive();
TColor StyleSystemColor(TColor Color);
void FillRectColor(TCanvas* Canvas, const TRect& R, TColor Color);
void FillRectDC(HDC DC, int Left, int Top, int Right, int Bottom, TColor Color);
// A region of the pixels of the picture that match Color (Inside) or do not; null when the
// picture is empty or nothing matches. The caller owns the region.
HRGN CreateRegionFromPicture(TPicture* Picture, int Width, int Height, TColor Color, bool Inside);
// A filled triangle of one-pixel lines centred in R: 1 left, 2 right, 3 up, 4 down.
void DrawArrow(TCanvas* Canvas, const TRect& R, TColor Color, int Direction, double Size);
// Edit frames for control capture.
void DrawEditFrame(HDC DC, const TRect& F);
void DrawFlatEditFrame(HDC DC, const TRect& F);
// The platform style's edit border: this platform has no style engine, so the flat frame.
void DrawStyledEditBorder(HDC DC, const TRect& F, bool Focused);
void DrawWin11MemoFrame(HDC DC, const TRect& F, bool Focused);

// ---- Operating-system version ----------------------------------------------------------------

bool IsWindows8Version();
bool IsWindows10Version();
int WindowsBuildNumber();
bool IsWindows11();
// Themes of the platform's style services: this platform has none enabled.
bool StyleServicesEnabled();
bool UseThemedBorders();

}  // namespace lx
