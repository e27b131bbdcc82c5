// GDI-style drawing services of the platform: device contexts, bitmaps, brushes, pens,
// regions and block transfers, all on 32-bit pixels in memory.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace lx {

class TGdiObject;    // base of every drawing object
class TGdiBitmap;    // a device-independent bitmap section
class TGdiBrush;
class TGdiPen;
class TGdiFont;
class TGdiRegion;    // a set of rectangles
class TDeviceContext;
class TWindow;       // a window of the window system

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
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFO* Info, UINT Usage, void** Bits,
                         void* Section, DWORD Offset);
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
// Fills a BITMAP (Size = sizeof(BITMAP)) or DIBSECTION (Size = sizeof(DIBSECTION)) for a
// bitmap; answers the number of bytes written, 0 on failure.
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
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

HBRUSH CreateSolidBrush(COLORREF Color);
HPEN CreatePen(int Style, int Width, COLORREF Color);
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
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
BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
            DWORD Rop);
int SetStretchBltMode(HDC DC, int Mode);
int GetStretchBltMode(HDC DC);
BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, DWORD Rop);
// As StretchBlt, but source pixels whose colour (alpha ignored) equals Transparent are skipped.
BOOL TransparentBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX,
                    int SrcY, int SrcWidth, int SrcHeight, UINT Transparent);
// Fills with the brush's colour; colour bytes as the brush holds them, alpha 255.
int FillRect(HDC DC, const RECT* Rect, HBRUSH Brush);
int FrameRect(HDC DC, const RECT* Rect, HBRUSH Brush);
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

// The screen: bits per pixel of the display, fixed for the run (32 on every back end).
int ScreenBitsPerPixel();

}  // namespace lx
