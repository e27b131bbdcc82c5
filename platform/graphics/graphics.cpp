// Drawing tools, the canvas, pictures in general and the picture holder.
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cctype>

#include "platform/core/startup.h"
#include "platform/graphics/gdi_internal.h"

namespace lx {

// Every setter of the three drawing tools calls this only after a value really changed, so
// listeners such as a canvas are not told about assignments that change nothing.
void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TFont -----------------------------------------------------------------------------------

TFont::TFont() = default;

TFont::~TFont() { FreeHandle(); }

// ForceDeleteObject is used because the handle may still be selected into a device context; that
// context gets the stock object of its kind instead of a dangling handle.
void TFont::FreeHandle() {
  if (FHandle) ForceDeleteObject(FHandle);
  FHandle = nullptr;
}

// Copies every setting one by one and drops the cached handle, so the next Handle() builds a font
// for the new settings. Self-assignment returns early, without freeing the handle or raising
// OnChange. Sources that are not fonts go to the base Assign.
void TFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TFont*>(Source)) {
    if (F == this) return;
    FreeHandle();
    FName = F->FName;
    FHeight = F->FHeight;
    FStyle = F->FStyle;
    FColor = F->FColor;
    FPitch = F->FPitch;
    FCharset = F->FCharset;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const std::string& Value) {
  // An empty name is ignored, so the font always keeps a face name to put into the LOGFONT.
  if (Value.empty() || Value == FName) return;
  FreeHandle();
  FName = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FreeHandle();
  FHeight = Value;
  Changed();
}

// For example, with the default height -11 at 96 pixels per inch, -MulDiv(-11, 72, 96) rounds
// -8.25 to -8, which gives 8 points.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch()); }

// The result is a negative height, which means character height. For example, 8 points gives
// -MulDiv(8, 96, 72) = -11, because 10.67 rounds to 11.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch(), 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FreeHandle();
  FStyle = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;  // not part of the font object: the canvas sets it as the text colour
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FreeHandle();
  FPitch = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FreeHandle();
  FCharset = Value;
  Changed();
}

// Built lazily from the current settings and cached until a setter or Assign frees it. The style
// bits map to weight, italic, underline and strike-out. fpDefault, like any pitch other than fixed
// or variable, gives DEFAULT_PITCH.
HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONT L;
    L.lfHeight = FHeight;
    L.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    L.lfItalic = (FStyle & fsItalic) ? 1 : 0;
    L.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
    L.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
    L.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                         : FPitch == fpVariable ? VARIABLE_PITCH
                                                : DEFAULT_PITCH;
    L.lfCharSet = FCharset;
    L.lfFaceName = FName;
    FHandle = CreateFontIndirect(&L);
  }
  return FHandle;
}

// ---- TPen ------------------------------------------------------------------------------------

TPen::~TPen() { FreeHandle(); }

void TPen::FreeHandle() {
  if (FHandle) ForceDeleteObject(FHandle);
  FHandle = nullptr;
}

void TPen::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPen*>(Source)) {
    if (P == this) return;
    FreeHandle();
    FColor = P->FColor;
    FWidth = P->FWidth;
    FStyle = P->FStyle;
    FMode = P->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FreeHandle();
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  // The width is clamped before the comparison, so SetWidth(0) on a pen of width 1 changes nothing
  // and raises no event.
  Value = std::max(1, Value);
  if (Value == FWidth) return;
  FreeHandle();
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FreeHandle();
  FStyle = Value;
  Changed();
}

// The mode is not passed to CreatePen, so the cached handle stays valid and is not freed.
void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

HPEN TPen::Handle() {
  // The TPenStyle values are the PS_ values in the same order.
  if (!FHandle) FHandle = CreatePen(static_cast<int>(FStyle), FWidth, ColorToRGB(FColor));
  return FHandle;
}

// ---- TBrush ----------------------------------------------------------------------------------

TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
  if (FHandle) ForceDeleteObject(FHandle);
  FHandle = nullptr;
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* B = dynamic_cast<TBrush*>(Source)) {
    if (B == this) return;
    FreeHandle();
    FColor = B->FColor;
    FStyle = B->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  if (Value == FColor) return;
  FreeHandle();
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;  // giving a clear brush a colour makes it solid
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FreeHandle();
  FStyle = Value;
  Changed();
}

// A clear brush takes the stock NULL_BRUSH and ignores the colour. Hatched styles count from
// HS_HORIZONTAL; for example, bsCross (6) gives 6 - 2 + HS_HORIZONTAL, the fifth hatch.
HBRUSH TBrush::Handle() {
  if (!FHandle) {
    COLORREF C = static_cast<COLORREF>(ColorToRGB(FColor));
    switch (FStyle) {
      case bsSolid: FHandle = CreateSolidBrush(C); break;
      case bsClear: FHandle = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); break;
      default:
        // bsHorizontal .. bsDiagCross follow the HS_ values in order.
        FHandle = CreateHatchBrush(static_cast<int>(FStyle) - bsHorizontal + HS_HORIZONTAL, C);
        break;
    }
  }
  return FHandle;
}

// ---- TCanvas ---------------------------------------------------------------------------------

namespace {

std::vector<TCanvas::TDestroyHandler>& DestroyHandlers() {
  // Never freed: canvases of objects destroyed at exit (the application's windows) still ask.
  static auto& Handlers = *new std::vector<TCanvas::TDestroyHandler>();
  return Handlers;
}

}  // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() { NotifyDestroying(); }

// Null handlers and handlers already in the list are ignored, so each handler runs at most once
// per destroyed canvas.
void TCanvas::AddDestroyHandler(TDestroyHandler Handler) {
  auto& H = DestroyHandlers();
  if (Handler && std::find(H.begin(), H.end(), Handler) == H.end()) H.push_back(Handler);
}

// Removing a handler that was never added does nothing.
void TCanvas::RemoveDestroyHandler(TDestroyHandler Handler) {
  auto& H = DestroyHandlers();
  H.erase(std::remove(H.begin(), H.end(), Handler), H.end());
}

// FDestroyNotified makes this one-shot. A descendant calls it before it releases its own handle,
// and the later call from ~TCanvas then returns at once.
void TCanvas::NotifyDestroying() {
  if (FDestroyNotified) return;
  FDestroyNotified = true;
  // A handler may remove itself (or another) while being called.
  std::vector<TDestroyHandler> Copy = DestroyHandlers();
  for (TDestroyHandler H : Copy) H(this);
}

// A descendant's CreateHandle may leave the handle null; every operation checks for null and then
// does nothing.
HDC TCanvas::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

// The canvas does not own or delete either handle. A new DC receives the remembered pen position,
// so a MoveTo done while no DC was set carries over to it.
void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  FHandle = Value;
  if (FHandle) {
    POINT P;
    MoveToEx(FHandle, FPenPos.X, FPenPos.Y, &P);
  }
}

// This runs before each operation because the tools' handles may have been recreated since the
// last call. Text colour comes from the font and background colour from the brush. A clear brush
// makes the text background transparent.
void TCanvas::RequireState() {
  HDC DC = Handle();
  if (!DC) return;
  SelectObject(DC, FFont->Handle());
  SelectObject(DC, FPen->Handle());
  SelectObject(DC, FBrush->Handle());
  SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
  SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
  SetBkMode(DC, FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE);
}

// Drawing operations raise OnChanging before they draw and OnChange after; reading a pixel or
// measuring text raises neither.
void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

// This is the pattern of every drawing method below: get the DC, return silently without one,
// announce the change, select the tools, draw, then report the change.
void TCanvas::FillRect(const TRect& Rect) {
  HDC DC = Handle();
  if (!DC) return;
  Changing();
  RequireState();
  lx::FillRect(DC, &Rect, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  HDC DC = Handle();
  if (!DC) return;
  Changing();
  RequireState();
  lx::FrameRect(DC, &Rect, FBrush->Handle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  HDC DC = Handle();
  if (!DC) return;
  Changing();
  RequireState();
  lx::Rectangle(DC, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  HDC DC = Handle();
  if (!DC) return;
  Changing();
  RequireState();
  lx::Ellipse(DC, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::MoveTo(int X, int Y) {
  FPenPos = {X, Y};
  if (HDC DC = Handle()) MoveToEx(DC, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  HDC DC = Handle();
  // The position is recorded even without a DC, so a later SetHandle moves the new DC there.
  FPenPos = {X, Y};
  if (!DC) return;
  Changing();
  RequireState();
  lx::LineTo(DC, X, Y);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  HDC DC = Handle();
  // An empty point list draws nothing and raises no events.
  if (!DC || Points.empty()) return;
  Changing();
  RequireState();
  lx::Polygon(DC, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

TColor TCanvas::Pixel(int X, int Y) {
  HDC DC = Handle();
  // Without a DC the result is CLR_INVALID converted to a TColor, not a real colour.
  if (!DC) return static_cast<TColor>(CLR_INVALID);
  return static_cast<TColor>(GetPixel(DC, X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  HDC DC = Handle();
  if (!DC) return;
  // RequireState is not needed here because the colour is passed directly and no tool is used.
  Changing();
  lx::SetPixel(DC, X, Y, static_cast<COLORREF>(ColorToRGB(Color)));
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  HDC DC = Handle();
  if (!DC) return;
  Changing();
  RequireState();
  lx::TextOut(DC, X, Y, Text);
  SIZE Size;
  GetTextExtentPoint32(DC, Text, &Size);
  // This leaves the pen at the right end of the text. For example, TextOut(10, 5, S) with S 40
  // pixels wide leaves PenPos at (50, 5). MoveTo also updates FPenPos.
  MoveTo(X + Size.cx, Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
  HDC DC = Handle();
  if (!DC) return;
  Changing();
  RequireState();
  // ETO_OPAQUE is set only for a non-clear brush, so Rect is filled with the background colour
  // that RequireState took from the brush.
  UINT Options = ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0);
  ExtTextOut(DC, X, Y, Options, &Rect, Text);
  Changed();
}

void TCanvas::TextRect(TRect& Rect, const std::string& Text, TTextFormat TextFormat) {
  HDC DC = Handle();
  if (!DC) return;
  // With tfCalcRect, DrawText only measures into Rect, so no change events are raised.
  // RequireState still runs so that the measurement uses the canvas font.
  if (!(TextFormat & tfCalcRect)) Changing();
  RequireState();
  lx::DrawText(DC, Text, &Rect, TextFormat);
  if (!(TextFormat & tfCalcRect)) Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) {
  SIZE Size;
  HDC DC = Handle();
  if (!DC) return Size;
  // This selects the canvas font first, so the extent is measured in Font and not in whatever font
  // the DC held.
  RequireState();
  GetTextExtentPoint32(DC, Text, &Size);
  return Size;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // Nothing happens for a null or empty graphic or without a DC. Draw passes the natural size as
  // the rectangle Bounds(X, Y, Width, Height).
  if (!Graphic || Graphic->Empty()) return;
  if (!Handle()) return;
  Changing();
  RequireState();
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  if (!Handle()) return;
  Changing();
  RequireState();
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  HDC DC = Handle();
  HDC Src = Canvas ? Canvas->Handle() : nullptr;
  if (!DC || !Src) return;
  Changing();
  RequireState();
  // Both canvases' tools are selected. A different size of Dest and Source makes StretchBlt scale,
  // and FCopyMode is used as the raster operation.
  Canvas->RequireState();
  StretchBlt(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Src, Source.Left, Source.Top,
             Source.Width(), Source.Height(), FCopyMode);
  Changed();
}

void TCanvas::Lock() { ++FLockCount; }

void TCanvas::Unlock() {
  // The count never goes below zero, even after more Unlock than Lock calls.
  if (FLockCount > 0) --FLockCount;
}

bool TCanvas::TryLock() {
  // One thread draws: the lock is always free to take.
  ++FLockCount;
  return true;
}

// ---- TGraphic --------------------------------------------------------------------------------

void TGraphic::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  // Goes through Changed, so toggling transparency also marks the picture modified.
  FTransparent = Value;
  Changed();
}

void TGraphic::LoadFromFile(const std::string& FileName) {
  // The stream exists only for the duration of this load; the concrete class's LoadFromStream does
  // the decoding.
  TFileStream Stream(FileName, fmOpenRead);
  LoadFromStream(&Stream);
}

void TGraphic::SaveToFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmCreate);
  SaveToStream(&Stream);
}

// Every change sets Modified, which only SetModified(false) clears. A TPicture holding this
// graphic hears of the change through OnChange.
void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

// ---- TPicture --------------------------------------------------------------------------------

namespace {

struct TFileFormat {
  std::string Extension;  // lower case
  std::string Description;
  std::string ClassName;
  TGraphicFactory Factory;
};

std::string Lower(std::string S) {
  // Each char is converted through unsigned char because std::tolower is undefined for negative
  // values other than EOF.
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

std::vector<TFileFormat>& FileFormats() {
  // Bitmaps are built in; other picture classes register themselves.
  static std::vector<TFileFormat> Formats{
      {"bmp", "Bitmaps", "TBitmap", []() -> TGraphic* { return new TBitmap; }}};
  // The library's other picture classes register at start-up, before the first lookup.
  Initialize();
  return Formats;
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  const std::string& ClassName, TGraphicFactory Factory) {
  // Extensions are normalised: ".PNG" becomes "png". Only one leading dot is removed. Registering
  // a known extension again replaces that entry in place.
  std::string Ext = Lower(Extension);
  if (!Ext.empty() && Ext[0] == '.') Ext.erase(0, 1);
  for (TFileFormat& F : FileFormats()) {
    if (F.Extension == Ext) {
      F = {Ext, Description, ClassName, std::move(Factory)};
      return;
    }
  }
  FileFormats().push_back({Ext, Description, ClassName, std::move(Factory)});
}

TGraphicFactory TPicture::FindGraphicClass(const std::string& ClassName) {
  // Returns the factory of the first entry with that class name.
  for (const TFileFormat& F : FileFormats())
    if (F.ClassName == ClassName) return F.Factory;
  return nullptr;
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// The picture takes ownership and destroys any previous graphic. The new graphic's OnChange is
// redirected to the picture's Changed. OnChange fires even when the new value is null.
void TPicture::TakeGraphic(std::unique_ptr<TGraphic> Value) {
  FGraphic = std::move(Value);
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
  // Setting the graphic already held does nothing. Any other graphic is copied through the factory
  // registered for its class, so the caller keeps Value. An unregistered class throws
  // EInvalidGraphic before the held graphic is touched.
  if (Value == FGraphic.get() && Value) return;
  if (!Value) {
    TakeGraphic(nullptr);
    return;
  }
  TGraphicFactory Factory = FindGraphicClass(Value->ClassName());
  if (!Factory) throw EInvalidGraphic("Unknown picture class " + Value->ClassName());
  std::unique_ptr<TGraphic> Copy(Factory());
  Copy->Assign(Value);
  TakeGraphic(std::move(Copy));
}

TBitmap* TPicture::Bitmap() {
  // A graphic that is not a bitmap is discarded here and replaced, which raises OnChange.
  auto* B = dynamic_cast<TBitmap*>(FGraphic.get());
  if (!B) {
    auto New = std::make_unique<TBitmap>();
    B = New.get();
    TakeGraphic(std::move(New));
  }
  return B;
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* P = dynamic_cast<TPicture*>(Source)) {
    // Copies the other picture's graphic; if that picture is empty, this one is cleared.
    SetGraphic(P->Graphic());
  } else if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(G);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (auto* G = dynamic_cast<TGraphic*>(Dest)) {
    // Hands the held graphic to the destination's Assign; it is null when the picture is empty.
    G->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::LoadFromFile(const std::string& FileName) {
  std::size_t Dot = FileName.find_last_of('.');
  std::size_t Slash = FileName.find_last_of("/\\");
  // The extension counts only when the last dot comes after the last slash. For example,
  // "a.b/photo" gives "" and "dir/pic.JPG" gives "jpg".
  std::string Ext = Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)
                        ? std::string()
                        : Lower(FileName.substr(Dot + 1));
  const TFileFormat* Format = nullptr;
  for (const TFileFormat& F : FileFormats())
    if (F.Extension == Ext) Format = &F;
  if (!Format) throw EInvalidGraphic("Unknown picture file extension (." + Ext + ")");
  // Loading happens in a new graphic first, so a failed load throws and leaves the held picture
  // unchanged.
  std::unique_ptr<TGraphic> G(Format->Factory());
  G->LoadFromFile(FileName);
  TakeGraphic(std::move(G));
}

void TPicture::SaveToFile(const std::string& FileName) {
  // With no graphic held, nothing is written and no file is created.
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

}  // namespace lx
