// GDI-style drawing services of the platform: device contexts, bitmaps, brushes, pens,
// regions and block transfers, all on 32-bit pixels in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace lx {

class TGdiObject;  // base of every drawing object
class TGdiBitmap;  // a device-independent bitmap section
class TGdiBrush;
class TGdiPen;
class TGdiFont;
class TGdiRegion;  // a set of rectangles
class TDeviceContext;
class TWindow;  // a window of the window system
class TPaletteMatcher;
struct TPixelView;

using HGDIOBJ = TGdiObject*;
using HBITMAP = TGdiBitmap*;
using HBRUSH = TGdiBrush*;
using HPEN = TGdiPen*;
using HFONT = TGdiFont*;
using HRGN = TGdiRegion*;
using HDC = TDeviceContext*;
using HWND = TWindow*;
using COLORREF = DWORD;  // 0x00BBGGRR

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// ---- Bitmap descriptions --------------------------------------------------------------------

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // negative: rows top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;  // X holds the width
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  std::uintptr_t lbHatch = 0;
};

constexpr int FW_NORMAL = 400;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;

// A font description; fonts are records of these settings until text is rendered.
struct LOGFONT {
  LONG lfHeight = 0;  // negative: character height, positive: cell height
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  std::string lfFaceName;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;  // biHeight positive means bottom-up rows
  DWORD dsBitfields[3] = {0, 0, 0};
  void* dshSection = nullptr;
  DWORD dsOffset = 0;
};

// Creates a section of 1, 4, 8, 16, 24 or 32 bits per pixel whose pixels are zero; *Bits
// receives the pixel address (null on failure, then the result is null too). Rows of 32-bit
// sections are Width x 4 bytes; rows of other depths are padded to 4 bytes.
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFO* Info, UINT Usage, void** Bits, void* Section,
                         DWORD Offset);
// A 32-bit top-down section of Width x Height pixels.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height);

// ---- Device contexts -------------------------------------------------------------------------

// A memory device context; a 1 x 1 bitmap is selected until another one is.
HDC CreateCompatibleDC(HDC DC);
BOOL DeleteDC(HDC DC);

constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;

// Selects a bitmap, brush, pen or font and returns the one it replaces (null on failure).
// A bitmap can be selected into one device context at a time.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj);
// Deletes an object that is not selected anywhere; answers false otherwise.
BOOL DeleteObject(HGDIOBJ Obj);
HGDIOBJ GetCurrentObject(HDC DC, UINT Type);
// The colour table of the 1-, 4- or 8-bit section selected into DC; answers the entries moved.
UINT GetDIBColorTable(HDC DC, UINT Start, UINT Count, RGBQUAD* Colors);
UINT SetDIBColorTable(HDC DC, UINT Start, UINT Count, const RGBQUAD* Colors);
// Fills a BITMAP (Size = sizeof(BITMAP)) or DIBSECTION (Size = sizeof(DIBSECTION)) for a
// bitmap, a LOGPEN, LOGBRUSH or LOGFONT for the other objects; answers the number of bytes
// written (the size needed when Out is null), 0 on failure.
int GetObject(HGDIOBJ Obj, int Size, void* Out);
UINT GetObjectType(HGDIOBJ Obj);

constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
int GetDeviceCaps(HDC DC, int Index);

BOOL GetWindowOrgEx(HDC DC, POINT* Point);
BOOL SetWindowOrgEx(HDC DC, int X, int Y, POINT* Old);
BOOL OffsetWindowOrgEx(HDC DC, int X, int Y, POINT* Old);
BOOL GetViewportOrgEx(HDC DC, POINT* Point);
BOOL SetViewportOrgEx(HDC DC, int X, int Y, POINT* Old);
BOOL OffsetViewportOrgEx(HDC DC, int X, int Y, POINT* Old);

// SaveDC answers the new depth of the save stack (0 on failure); RestoreDC with a negative
// index goes back that many levels.
int SaveDC(HDC DC);
BOOL RestoreDC(HDC DC, int SavedDC);

// ---- Regions and clipping --------------------------------------------------------------------

constexpr int ERROR_REGION = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRectRgnIndirect(const RECT* Rect);
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
int OffsetRgn(HRGN Rgn, int X, int Y);
int GetRgnBox(HRGN Rgn, RECT* Rect);
BOOL PtInRegion(HRGN Rgn, int X, int Y);
BOOL RectInRegion(HRGN Rgn, const RECT* Rect);
BOOL EqualRgn(HRGN A, HRGN B);
BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom);
// The union of Count rectangles (any order, may overlap) in one step.
HRGN CreateRgnFromRects(const RECT* Rects, int Count);
// The region's rectangles (non-overlapping, top to bottom and left to right within a band);
// answers their number and copies at most Capacity of them.
int GetRgnRects(HRGN Rgn, RECT* Rects, int Capacity);

// The clip region of a device context is in device coordinates; a null region removes it.
int SelectClipRgn(HDC DC, HRGN Rgn);
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int GetClipBox(HDC DC, RECT* Rect);
// Copies the clip region into Rgn: 1 when there is one, 0 when there is none, -1 on error.
int GetClipRgn(HDC DC, HRGN Rgn);

// ---- Drawing objects and operations ----------------------------------------------------------

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

HBRUSH CreateSolidBrush(COLORREF Color);
// Hatch lines in Color every 8 pixels; between them the background colour when the DC's
// background mode is OPAQUE.
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
// Pens are drawn inside the figure they outline (PS_INSIDEFRAME is PS_SOLID); dashes and
// dots apply to lines (LineTo, Polygon) of 1-pixel pens.
HPEN CreatePen(int Style, int Width, COLORREF Color);
HFONT CreateFontIndirect(const LOGFONT* Font);
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int Index);

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Block transfers copy whole 32-bit pixels (alpha included) from the source's device area to
// the destination's, through both window origins and the destination's clip.
BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY, DWORD Rop);
int SetStretchBltMode(HDC DC, int Mode);
int GetStretchBltMode(HDC DC);
BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, DWORD Rop);
// As StretchBlt, but source pixels whose colour (alpha ignored) equals Transparent are skipped.
BOOL TransparentBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                    int SrcWidth, int SrcHeight, UINT Transparent);
// BLACKNESS, WHITENESS and PATCOPY (the selected brush) over a rectangle; alpha 255.
BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop);

struct BLENDFUNCTION {
  BYTE BlendOp = 0;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};
constexpr BYTE AC_SRC_OVER = 0;
constexpr BYTE AC_SRC_ALPHA = 1;
// Source-over composition, stretched nearest-neighbour. With AC_SRC_ALPHA the source is
// premultiplied and every byte (alpha too) becomes s + d * (255 - sa) / 255; without it the
// constant alpha alone weighs source and destination.
BOOL AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, BLENDFUNCTION Blend);

// Fills with the brush's colour; colour bytes as the brush holds them, alpha 255.
int FillRect(HDC DC, const RECT* Rect, HBRUSH Brush);
int FrameRect(HDC DC, const RECT* Rect, HBRUSH Brush);
BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush);
// Outline with the selected pen, inside with the selected brush (right/bottom exclusive).
BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom);
BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom);
BOOL MoveToEx(HDC DC, int X, int Y, POINT* Old);
BOOL LineTo(HDC DC, int X, int Y);
BOOL Polygon(HDC DC, const POINT* Points, int Count);
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color);
// 0xFFFFFFFF (CLR_INVALID) outside the device or the clip.
COLORREF GetPixel(HDC DC, int X, int Y);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);

// ---- Text ------------------------------------------------------------------------------------
// Text is UTF-8, rasterised anti-aliased from the installed font that fontconfig finds for the
// selected font's face name (an unknown name falls back to the standard sans face). Each
// pixel's coverage c (0..255) composes the text colour over the destination: every colour byte
// becomes (t * c + d * (255 - c)) / 255 and the alpha byte a + c * (255 - a) / 255, so the
// result is the premultiplied source-over of an opaque text colour at coverage c. Pure red
// text on transparent black leaves c in the red byte (and in the alpha byte).

using SIZE = TSize;

// Font metrics in pixels.
struct TEXTMETRIC {
  LONG tmHeight = 0;  // ascent + descent: the cell height of a line
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;  // cell height minus the character height
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = FW_NORMAL;
  LONG tmOverhang = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;  // TMPF_FIXED_PITCH set means variable pitch, as the platform has it
  BYTE tmCharSet = 1;
};
constexpr BYTE TMPF_FIXED_PITCH = 1;

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_EXTERNALLEADING = 0x200;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_RTLREADING = 0x20000;
constexpr UINT DT_HIDEPREFIX = 0x100000;

// Draws Text into *Rect and answers the height of the text (0 for an empty text or on error).
// Lines break at CR, LF and CR LF unless DT_SINGLELINE; DT_WORDBREAK also breaks them between
// words to fit the rectangle's width (a word wider than that stays whole). DT_VCENTER and
// DT_BOTTOM place single-line text (DT_SINGLELINE) only; other text starts at the top.
// DT_EXPANDTABS puts tab stops every 8 average character widths. Unless DT_NOPREFIX, "&"
// underlines the character after it and "&&" is a literal "&" (DT_HIDEPREFIX: no underline).
// DT_END_ELLIPSIS ends a line too wide for the rectangle with "...". Drawing is clipped to
// *Rect unless DT_NOCLIP; in OPAQUE background mode each line's cell is first filled with the
// background colour. DT_CALCRECT draws nothing and sets Rect's right and bottom to the extent
// of the text from its left and top. DT_RTLREADING is accepted and changes nothing.
int DrawText(HDC DC, const std::string& Text, RECT* Rect, UINT Format);

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
// The reference point of TextOut (horizontal and vertical part); answers the previous value.
UINT SetTextAlign(HDC DC, UINT Align);
UINT GetTextAlign(HDC DC);

// One line at (X, Y) as the text alignment says; no prefixes, tabs or line breaks (control
// characters take no room). In OPAQUE mode the text's cell is filled with the background.
BOOL TextOut(HDC DC, int X, int Y, const std::string& Text);
constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;
// TextOut with options: ETO_OPAQUE fills *Rect with the background colour first, ETO_CLIPPED
// clips the text to *Rect; Dx (one entry per character, may be null) gives the advances.
BOOL ExtTextOut(HDC DC, int X, int Y, UINT Options, const RECT* Rect, const std::string& Text,
                const int* Dx = nullptr);
// The width of the text as TextOut draws it and the font's cell height.
BOOL GetTextExtentPoint32(HDC DC, const std::string& Text, SIZE* Size);
BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics);
// The family name of the installed face that renders the selected font; answers its length.
int GetTextFace(HDC DC, std::string* Name);

// The screen: bits per pixel of the display, fixed for the run (32 on every back end).
int ScreenBitsPerPixel();

// ---- Drawing objects -------------------------------------------------------------------------
// Handles point at these objects. Their fields belong to the platform's own code; the rest of
// the system uses the functions below.

// A set of pixels as non-overlapping rectangles in canonical form: horizontal bands from top
// to bottom, each a run of rectangles of the same Top and Bottom sorted by Left, no two of
// them touching, and no band equal to and touching the one above it. Equal sets of pixels
// therefore have equal rectangle lists.
class TRegionData {
 public:
  TRegionData() = default;
  explicit TRegionData(const TRect& R);
  static TRegionData FromRects(const TRect* Rects, std::size_t Count);
  static TRegionData Combine(const TRegionData& A, const TRegionData& B, int Mode);

  const std::vector<TRect>& Rects() const { return FRects; }
  bool Empty() const { return FRects.empty(); }
  TRect Box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  void Offset(int DX, int DY);
  bool Contains(int X, int Y) const;
  bool Intersects(const TRect& R) const;
  friend bool operator==(const TRegionData&, const TRegionData&) = default;

 private:
  std::vector<TRect> FRects;
};

class TGdiObject {
 public:
  explicit TGdiObject(UINT AType) : FType(AType) {}
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  virtual ~TGdiObject() = default;

  UINT Type() const { return FType; }
  bool Stock = false;   // stock objects are never deleted
  int SelectCount = 0;  // references from device-context states, saved ones included
  TDeviceContext* SelectedIn = nullptr;  // bitmaps: the one DC whose states refer to it

 private:
  UINT FType;
};

class TGdiBitmap : public TGdiObject {
 public:
  TGdiBitmap();
  ~TGdiBitmap() override;

  int Width = 0;
  int Height = 0;
  int BitCount = 32;
  bool BottomUp = false;
  int Stride = 0;  // bytes per row, a multiple of 4
  DWORD Compression = BI_RGB;
  DWORD Masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> Colors;               // 2^BitCount entries for 1, 4 and 8 bits
  BYTE* Bits = nullptr;                      // lowest address of the pixel memory
  std::unique_ptr<TPaletteMatcher> Matcher;  // 1, 4 and 8 bits

  TPixelView View();
  // Call after Colors changed.
  void ColorsChanged();
};

class TGdiBrush : public TGdiObject {
 public:
  TGdiBrush() : TGdiObject(OBJ_BRUSH) {}
  int Style = BS_SOLID;
  int Hatch = 0;
  COLORREF Color = 0;
};

class TGdiPen : public TGdiObject {
 public:
  TGdiPen() : TGdiObject(OBJ_PEN) {}
  int Style = PS_SOLID;
  int Width = 1;
  COLORREF Color = 0;
};

class TGdiFont : public TGdiObject {
 public:
  TGdiFont() : TGdiObject(OBJ_FONT) {}
  LOGFONT Font;
};

class TGdiRegion : public TGdiObject {
 public:
  TGdiRegion() : TGdiObject(OBJ_REGION) {}
  TRegionData Data;
};

}  // namespace lx
