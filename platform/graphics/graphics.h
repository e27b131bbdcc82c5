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
  // Raises OnChange.
  void Changed();
};

// The style flags of a font, combined into TFontStyles.
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of TFontStyle flags.
using TFontStyles = std::uint8_t;
// Whether a font is drawn fixed-pitch, variable-pitch or as its face is.
enum TFontPitch { fpDefault, fpVariable, fpFixed };
// A character set number (kept, not used for drawing).
using TFontCharset = BYTE;

// A font description: face name, height, style, colour, pitch and character set.
class TFont : public TGraphicsObject {
 public:
  LX_CLASS(TFont)
  TFont();
  ~TFont() override;
  void Assign(TPersistent* Source) override;

  // The face name ("Tahoma" by default).
  const std::string& Name() const { return FName; }
  // Sets the face name; an unknown face is drawn with a stand-in.
  void SetName(const std::string& Value);
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return FHeight; }
  // Sets the height in pixels (negative: character height, positive: cell height).
  void SetHeight(int Value);
  // Points at PixelsPerInch (96): Size = -Height * 72 / 96, rounded.
  int Size() const;
  // Sets the size in points (the height becomes -Size * 96 / 72).
  void SetSize(int Value);
  // The style flags (fsBold, fsItalic, fsUnderline, fsStrikeOut).
  TFontStyles Style() const { return FStyle; }
  // Sets the style flags.
  void SetStyle(TFontStyles Value);
  // The text colour.
  TColor Color() const { return FColor; }
  // Sets the text colour.
  void SetColor(TColor Value);
  // Fixed, variable or the face's own pitch.
  TFontPitch Pitch() const { return FPitch; }
  // Sets the pitch.
  void SetPitch(TFontPitch Value);
  // The character set number (informational).
  TFontCharset Charset() const { return FCharset; }
  // Sets the character set number.
  void SetCharset(TFontCharset Value);
  // The resolution fonts are sized at: 96 pixels per inch.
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

// The line styles of a pen.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How a pen's lines combine with what is beneath.
enum TPenMode { pmCopy, pmNot, pmXor };

// A pen for lines and outlines: colour, width, style and mode.
class TPen : public TGraphicsObject {
 public:
  LX_CLASS(TPen)
  TPen() = default;
  ~TPen() override;
  void Assign(TPersistent* Source) override;

  // The line colour.
  TColor Color() const { return FColor; }
  // Sets the line colour.
  void SetColor(TColor Value);
  // The line width in pixels.
  int Width() const { return FWidth; }
  // Sets the line width; below 1 is taken as 1.
  void SetWidth(int Value);
  // The line style (solid, dashed, clear, ...).
  TPenStyle Style() const { return FStyle; }
  // Sets the line style.
  void SetStyle(TPenStyle Value);
  // How lines combine with the destination.
  TPenMode Mode() const { return FMode; }
  // Sets how lines combine with the destination.
  void SetMode(TPenMode Value);
  // The platform pen for these settings (owned by the pen, recreated on change).
  HPEN Handle();

 private:
  void FreeHandle();
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = nullptr;
};

// The fill styles of a brush: solid, none, or a hatch pattern.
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

// A brush for fills: colour and style (solid, clear or hatched).
class TBrush : public TGraphicsObject {
 public:
  LX_CLASS(TBrush)
  TBrush() = default;
  ~TBrush() override;
  void Assign(TPersistent* Source) override;

  // The fill colour.
  TColor Color() const { return FColor; }
  // Sets the fill colour.
  void SetColor(TColor Value);
  // The fill style.
  TBrushStyle Style() const { return FStyle; }
  // Sets the fill style.
  void SetStyle(TBrushStyle Value);
  // The platform brush for these settings (owned by the brush, recreated on change).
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
// A combination of TTextFormats flags.
using TTextFormat = UINT;

// The raster operations of TCanvas::CopyRect.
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
  // Sets the device context to draw on (not owned); null detaches.
  void SetHandle(HDC Value);
  // Whether a device context is set.
  bool HandleAllocated() const { return FHandle != nullptr; }

  // The font of text; owned by the canvas.
  TFont* Font() { return FFont.get(); }
  // The pen of lines and outlines; owned by the canvas.
  TPen* Pen() { return FPen.get(); }
  // The brush of fills; owned by the canvas.
  TBrush* Brush() { return FBrush.get(); }
  // Copies Value's settings into the canvas's font.
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // Copies Value's settings into the canvas's pen.
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  // Copies Value's settings into the canvas's brush.
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  // The raster operation of CopyRect and of bitmaps drawn on the canvas.
  TCopyMode CopyMode() const { return FCopyMode; }
  // Sets the raster operation of CopyRect and of bitmaps drawn on the canvas.
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

  // Fills Rect with the brush (right and bottom exclusive).
  void FillRect(const TRect& Rect);
  // Draws a 1-pixel border inside Rect in the brush colour.
  void FrameRect(const TRect& Rect);
  // Outline with the pen, inside with the brush.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  // Outline with the pen, inside with the brush.
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  // An ellipse inside the box: outline with the pen, inside with the brush.
  void Ellipse(int X1, int Y1, int X2, int Y2);
  // Moves the pen position without drawing.
  void MoveTo(int X, int Y);
  // A line with the pen from the pen position to (X, Y), which becomes the pen position.
  void LineTo(int X, int Y);
  // A closed polygon: outline with the pen, inside with the brush.
  void Polygon(const std::vector<TPoint>& Points);
  // The colour of a pixel; CLR_INVALID outside the surface or the clip.
  TColor Pixel(int X, int Y);
  // Sets a pixel's colour.
  void SetPixel(int X, int Y, TColor Color);
  // The pen position that MoveTo, LineTo and TextOut leave.
  TPoint PenPos() const { return FPenPos; }

  // Text in Font: the background is filled with the brush colour unless the brush is clear.
  // TextOut leaves the pen position at the end of the text.
  void TextOut(int X, int Y, const std::string& Text);
  // Text at (X, Y) clipped to Rect (which a solid brush fills first).
  void TextRect(const TRect& Rect, int X, int Y, const std::string& Text);
  // DrawText into Rect with the format; with tfCalcRect Rect receives the text's extent.
  void TextRect(TRect& Rect, const std::string& Text, TTextFormat TextFormat = 0);
  // The width and height of Text in Font (one line).
  TSize TextExtent(const std::string& Text);
  // The width of Text in Font, in pixels.
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  // The height of a line of Text in Font, in pixels.
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

  // Draws a graphic at its natural size, or stretched into Rect.
  void Draw(int X, int Y, TGraphic* Graphic);
  // Draws Graphic stretched into Rect; null draws nothing.
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas into Dest of this canvas (StretchBlt with CopyMode).
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // Serialises drawing from several threads; the single GUI thread only counts.
  void Lock();
  // Ends a Lock.
  void Unlock();
  // Takes the lock; always succeeds on the single GUI thread.
  bool TryLock();
  // How many Locks are not yet ended.
  int LockCount() const { return FLockCount; }

  // Raised after every drawing operation.
  TNotifyEvent OnChange;
  // Raised before every drawing operation.
  TNotifyEvent OnChanging;

  // Called for every canvas that is being destroyed, before its handle is released, so that
  // code which keeps raw canvas pointers (running transitions) can let go of it.
  using TDestroyHandler = void (*)(TCanvas* Canvas);
  // Adds a handler told of every canvas being destroyed.
  static void AddDestroyHandler(TDestroyHandler Handler);
  // Removes a handler added by AddDestroyHandler.
  static void RemoveDestroyHandler(TDestroyHandler Handler);

 protected:
  // Gives the canvas a device context when Handle is asked for one; the base makes none.
  virtual void CreateHandle() {}
  // Selects font, pen and brush into the handle before a drawing operation.
  void RequireState();
  // Raises OnChanging.
  void Changing();
  // Raises OnChange.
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

  // The width in pixels.
  virtual int Width() const = 0;
  // The height in pixels.
  virtual int Height() const = 0;
  // Changes the width, keeping the height.
  virtual void SetWidth(int Value) { SetSize(Value, Height()); }
  // Changes the height, keeping the width.
  virtual void SetHeight(int Value) { SetSize(Width(), Value); }
  // Changes the size; what the pixels become depends on the class.
  virtual void SetSize(int AWidth, int AHeight) = 0;
  // True when either side is 0.
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  // Whether the picture is drawn with see-through parts.
  bool Transparent() const { return FTransparent; }
  // Sets whether the picture is drawn with see-through parts.
  virtual void SetTransparent(bool Value);
  // Whether the picture changed since SetModified(false).
  bool Modified() const { return FModified; }
  // Sets or clears the modified mark.
  void SetModified(bool Value) { FModified = Value; }

  // Reads the picture from Stream's position; raises EInvalidGraphic for bad data.
  virtual void LoadFromStream(TStream* Stream) = 0;
  // Writes the picture at Stream's position in its file format.
  virtual void SaveToStream(TStream* Stream) = 0;
  // Reads the picture from a file; raises EFOpenError when it cannot be opened.
  void LoadFromFile(const std::string& FileName);
  // Writes the picture to a new file; raises EFOpenError when it cannot be created.
  void SaveToFile(const std::string& FileName);

  // Draws the picture stretched into Rect of ACanvas.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

  TNotifyEvent OnChange;

 protected:
  // Marks the picture modified and raises OnChange.
  virtual void Changed();

 private:
  bool FTransparent = false;
  bool FModified = false;
};

// The pixel formats of a TBitmap.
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
// How a bitmap is held: device-independent or device-dependent (both kept as a section).
enum TBitmapHandleType { bmDIB, bmDDB };
// How a 32-bit bitmap's alpha byte is read when it is drawn.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

// A platform bitmap: 8-bit (palettized), 24-bit or 32-bit pixels in a bitmap section, rows
// top-down, with a canvas that draws into it. pfDevice means 32-bit device pixels; pf1bit and
// pf4bit are kept as pf8bit, pf15bit and pf16bit as pf24bit, and pfCustom is refused.
class TBitmap : public TGraphic {
 public:
  LX_CLASS(TBitmap)
  TBitmap();
  // An empty bitmap of pfDevice format.
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  // The width in pixels.
  int Width() const override { return FWidth; }
  // The height in pixels.
  int Height() const override { return FHeight; }
  // Changes the size, keeping the top-left part that still fits; negative sides count as 0.
  void SetSize(int AWidth, int AHeight) override;

  // Changing the format converts the pixels (to 8 bits through the palette's nearest colour).
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the pixels to Value's format (see the class comment for the formats kept).
  void SetPixelFormat(TPixelFormat Value);
  // bmDIB or bmDDB; both are held as a section, the value is only kept.
  TBitmapHandleType HandleType() const { return FHandleType; }
  // Keeps bmDIB or bmDDB; it changes nothing in how the pixels are held.
  void SetHandleType(TBitmapHandleType Value) { FHandleType = Value; }
  // How Draw treats the alpha byte of 32-bit pixels.
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  // Sets how Draw treats the alpha byte of 32-bit pixels.
  void SetAlphaFormat(TAlphaFormat Value) { FAlphaFormat = Value; }
  // The colour a transparent bitmap skips; clDefault: the bottom-left pixel's colour.
  TColor TransparentColor() const { return FTransparentColor; }
  // Sets the colour a transparent bitmap skips.
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

  // The canvas that draws into the bitmap; owned by the bitmap.
  TCanvas* Canvas();
  // The first byte of row Row (0 = top); raises EInvalidGraphic "Scan line index out of
  // range" outside 0..Height-1.
  void* ScanLine(int Row);
  // The bytes per row, a multiple of 4.
  int BytesPerLine() const;

  // The bitmap section; SetHandle takes ownership of the given one (and frees the old one).
  HBITMAP Handle();
  // Takes ownership of Value as the bitmap's section, freeing the old one.
  void SetHandle(HBITMAP Value);
  // Hands the section to the caller, who must delete it.
  HBITMAP ReleaseHandle();

  // The 256-entry palette of an 8-bit bitmap.
  const std::array<RGBQUAD, 256>& Palette() const { return FPalette; }
  // Replaces the 256-entry palette of an 8-bit bitmap.
  void SetPalette(const std::array<RGBQUAD, 256>& Value);

  // BMP file data: every bit depth of the format is read (1, 4 and 8 bits give pf8bit, 16 and
  // 24 bits pf24bit, 32 bits pf32bit); 8, 24 and 32 bits are written as the pixel format says.
  // Data that is not a valid picture raises EInvalidGraphic and leaves the bitmap as it was.
  void LoadFromStream(TStream* Stream) override;
  // Writes a BMP file of the bitmap's pixel format.
  void SaveToStream(TStream* Stream) override;
  // A BMP file of 1 bit (black and white: light pixels white) or 16 bits (5-5-5) a pixel, the
  // smaller forms that other programs store; any other BitsPerPixel writes as SaveToStream.
  void SaveToStreamAs(TStream* Stream, int BitsPerPixel);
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

  // The held picture, or null; owned by the picture.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Stores a copy of Value (a new graphic of the same class, assigned from it); null clears.
  void SetGraphic(TGraphic* Value);
  // The held bitmap; replaces any other graphic by a new empty TBitmap.
  TBitmap* Bitmap();
  // The width of the held picture, 0 without one.
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  // The height of the held picture, 0 without one.
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Picks the graphic class by the file's extension (registered file formats).
  void LoadFromFile(const std::string& FileName);
  // Writes the held picture in its own format; nothing without one.
  void SaveToFile(const std::string& FileName);

  TNotifyEvent OnChange;

  // File formats: extension without dot (any case), description, class name and factory.
  static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                 const std::string& ClassName, TGraphicFactory Factory);
  // A registered graphic class by class name ("TBitmap", "TlxPngImage"), or null.
  static TGraphicFactory FindGraphicClass(const std::string& ClassName);

 protected:
  void AssignTo(TPersistent* Dest) override;
  // Copies the held picture into a graphic Dest (Dest.Assign); other classes as TPersistent does.
  virtual void Changed();

 private:
  void TakeGraphic(std::unique_ptr<TGraphic> Value);
  std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace lx
