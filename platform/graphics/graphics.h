// The class library's painting classes: fonts, pens, brushes, the canvas, and the pictures
// (TGraphic, TBitmap, TPicture).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/streams.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/gdi.h"

namespace lx {

class TCanvas;

// Base of the drawing tools: an OnChange event raised by every setter that changes a value.
class TGraphicsObject : public TPersistent {
 public:
  LX_CLASS(TGraphicsObject)
  TNotifyEvent OnChange;

 protected:
  void Changed();
};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = BYTE;

class TFont : public TGraphicsObject {
 public:
  LX_CLASS(TFont)
  TFont();
  ~TFont() override;
  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points at PixelsPerInch (96): Size = -Height * 72 / 96, rounded.
  int Size() const;
  void SetSize(int Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  int PixelsPerInch() const { return 96; }

  // The platform font object for these settings (owned by the font, recreated on change).
  HFONT Handle();

 private:
  void FreeHandle();
  std::string FName = "Tahoma";
  int FHeight = -11;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  TFontPitch FPitch = fpDefault;
  TFontCharset FCharset = DEFAULT_CHARSET;
  HFONT FHandle = nullptr;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNot, pmXor };

class TPen : public TGraphicsObject {
 public:
  LX_CLASS(TPen)
  TPen() = default;
  ~TPen() override;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  HPEN Handle();

 private:
  void FreeHandle();
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = nullptr;
};

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TBrush : public TGraphicsObject {
 public:
  LX_CLASS(TBrush)
  TBrush() = default;
  ~TBrush() override;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  HBRUSH Handle();

 private:
  void FreeHandle();
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBRUSH FHandle = nullptr;
};

class TGraphic;

// Options of TCanvas::TextRect, combined with |: the DrawText flags under the class library's
// names.
enum TTextFormats : UINT {
  tfLeft = DT_LEFT,
  tfTop = DT_TOP,
  tfCenter = DT_CENTER,
  tfRight = DT_RIGHT,
  tfVerticalCenter = DT_VCENTER,
  tfBottom = DT_BOTTOM,
  tfWordBreak = DT_WORDBREAK,
  tfSingleLine = DT_SINGLELINE,
  tfExpandTabs = DT_EXPANDTABS,
  tfNoClip = DT_NOCLIP,
  tfExternalLeading = DT_EXTERNALLEADING,
  tfCalcRect = DT_CALCRECT,
  tfNoPrefix = DT_NOPREFIX,
  tfEndEllipsis = DT_END_ELLIPSIS,
  tfRtlReading = DT_RTLREADING,
  tfHidePrefix = DT_HIDEPREFIX,
};
using TTextFormat = UINT;

enum TCopyMode : DWORD { cmSrcCopy = SRCCOPY, cmBlackness = BLACKNESS, cmWhiteness = WHITENESS };

// A drawing surface over a device context. The canvas does not own a handle given to it by
// SetHandle; descendants that create their own handle (CreateHandle) release it themselves.
class TCanvas : public TPersistent {
 public:
  LX_CLASS(TCanvas)
  TCanvas();
  ~TCanvas() override;

  // The device context; asks CreateHandle for one when none is set.
  HDC Handle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() { return FFont.get(); }
  TPen* Pen() { return FPen.get(); }
  TBrush* Brush() { return FBrush.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polygon(const std::vector<TPoint>& Points);
  TColor Pixel(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);
  TPoint PenPos() const { return FPenPos; }

  // Text in Font: the background is filled with the brush colour unless the brush is clear.
  // TextOut leaves the pen position at the end of the text.
  void TextOut(int X, int Y, const std::string& Text);
  // Text at (X, Y) clipped to Rect (which a solid brush fills first).
  void TextRect(const TRect& Rect, int X, int Y, const std::string& Text);
  // DrawText into Rect with the format; with tfCalcRect Rect receives the text's extent.
  void TextRect(TRect& Rect, const std::string& Text, TTextFormat TextFormat = 0);
  TSize TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

  // Draws a graphic at its natural size, or stretched into Rect.
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas into Dest of this canvas (StretchBlt with CopyMode).
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // Serialises drawing from several threads; the single GUI thread only counts.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Called for every canvas that is being destroyed, before its handle is released, so that
  // code which keeps raw canvas pointers (running transitions) can let go of it.
  using TDestroyHandler = void (*)(TCanvas* Canvas);
  static void AddDestroyHandler(TDestroyHandler Handler);
  static void RemoveDestroyHandler(TDestroyHandler Handler);

 protected:
  virtual void CreateHandle() {}
  // Selects font, pen and brush into the handle before a drawing operation.
  void RequireState();
  void Changing();
  void Changed();
  // Notifies the destroy handlers once; descendants that release their handle in their own
  // destructor call it first.
  void NotifyDestroying();

 private:
  HDC FHandle = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  TPoint FPenPos;
  int FLockCount = 0;
  bool FDestroyNotified = false;
};

// A picture of any kind.
class TGraphic : public TPersistent {
 public:
  LX_CLASS(TGraphic)

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) { SetSize(Value, Height()); }
  virtual void SetHeight(int Value) { SetSize(Width(), Value); }
  virtual void SetSize(int AWidth, int AHeight) = 0;
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  // Draws the picture stretched into Rect of ACanvas.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();

 private:
  bool FTransparent = false;
  bool FModified = false;
};

enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
enum TBitmapHandleType { bmDIB, bmDDB };
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

// A platform bitmap: 8-bit (palettized), 24-bit or 32-bit pixels in a bitmap section, rows
// top-down, with a canvas that draws into it. pfDevice means 32-bit device pixels; pf1bit and
// pf4bit are kept as pf8bit, pf15bit and pf16bit as pf24bit, and pfCustom is refused.
class TBitmap : public TGraphic {
 public:
  LX_CLASS(TBitmap)
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetSize(int AWidth, int AHeight) override;

  // Changing the format converts the pixels (to 8 bits through the palette's nearest colour).
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  TBitmapHandleType HandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType Value) { FHandleType = Value; }
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value) { FAlphaFormat = Value; }
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

  TCanvas* Canvas();
  // The first byte of row Row (0 = top); raises EInvalidGraphic "Scan line index out of
  // range" outside 0..Height-1.
  void* ScanLine(int Row);
  int BytesPerLine() const;

  // The bitmap section; SetHandle takes ownership of the given one (and frees the old one).
  HBITMAP Handle();
  void SetHandle(HBITMAP Value);
  // Hands the section to the caller, who must delete it.
  HBITMAP ReleaseHandle();

  // The 256-entry palette of an 8-bit bitmap.
  const std::array<RGBQUAD, 256>& Palette() const { return FPalette; }
  void SetPalette(const std::array<RGBQUAD, 256>& Value);

  // BMP file data: every bit depth of the format is read (1, 4 and 8 bits give pf8bit, 16 and
  // 24 bits pf24bit, 32 bits pf32bit); 8, 24 and 32 bits are written as the pixel format says.
  // Data that is not a valid picture raises EInvalidGraphic and leaves the bitmap as it was.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  // A bitmap resource (RT_BITMAP) of a module (null: the program's own module). The resource
  // holds what follows a BMP file's 14-byte file header: the info header, the colour masks or
  // palette, then the pixels. Raises EResNotFound when there is no such resource.
  void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName);

  // Copies the picture stretched into Rect (CopyMode of the canvas); a transparent bitmap
  // skips its TransparentColor (clDefault: the colour of the bottom-left pixel); a 32-bit
  // bitmap with AlphaFormat afDefined blends by its straight alpha, afPremultiplied by its
  // premultiplied alpha.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  friend class TBitmapCanvas;
  void FreeImage();
  void NewImage(int AWidth, int AHeight, TPixelFormat Format);
  // Replaces the section; the old one is deleted.
  void TakeImage(HBITMAP Value, int AWidth, int AHeight, TPixelFormat Format);
  // The memory DC with the section selected, created on demand.
  HDC MemoryDC();
  void FreeContext();

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TBitmapHandleType FHandleType = bmDIB;
  TAlphaFormat FAlphaFormat = afIgnored;
  TColor FTransparentColor = clDefault;
  HBITMAP FHandle = nullptr;
  HDC FDC = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
  std::array<RGBQUAD, 256> FPalette{};
};

// The pixels of a bitmap of any format as R, G, B bytes, rows top-down with no padding (the
// rarer formats converted by the bitmap itself first); what picture classes that store RGB
// (JPEG, PNG) take from a bitmap.
std::vector<std::uint8_t> BitmapToRGB24(TBitmap* Source);

// Creates an empty graphic of a registered class.
using TGraphicFactory = std::function<TGraphic*()>;

// Holds one picture of any graphic class.
class TPicture : public TPersistent {
 public:
  LX_CLASS(TPicture)
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* Source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Stores a copy of Value (a new graphic of the same class, assigned from it); null clears.
  void SetGraphic(TGraphic* Value);
  // The held bitmap; replaces any other graphic by a new empty TBitmap.
  TBitmap* Bitmap();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Picks the graphic class by the file's extension (registered file formats).
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  TNotifyEvent OnChange;

  // File formats: extension without dot (any case), description, class name and factory.
  static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                 const std::string& ClassName, TGraphicFactory Factory);
  // A registered graphic class by class name ("TBitmap", "TlxPngImage"), or null.
  static TGraphicFactory FindGraphicClass(const std::string& ClassName);

 protected:
  void AssignTo(TPersistent* Dest) override;
  virtual void Changed();

 private:
  void TakeGraphic(std::unique_ptr<TGraphic> Value);
  std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace lx
