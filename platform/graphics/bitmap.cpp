// TBitmap: a bitmap section with a memory DC and a canvas.
#include <algorithm>
#include <cstring>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/graphics.h"

namespace lx {

namespace {

// Folds the accepted formats onto the depths that sections are made in: pf1bit and pf4bit become
// pf8bit, and pf15bit and pf16bit become pf24bit. pf32bit and pfDevice pass through unchanged, and
// any other value throws.
TPixelFormat NormalFormat(TPixelFormat F) {
  switch (F) {
    case pf1bit:
    case pf4bit:
    case pf8bit: return pf8bit;
    case pf15bit:
    case pf16bit:
    case pf24bit: return pf24bit;
    case pfDevice:
    case pf32bit: return F;
    default: throw EInvalidGraphic("Unsupported pixel format");
  }
}

// Anything other than pf8bit and pf24bit, pfDevice included, counts as 32 bits per pixel.
int BitsOf(TPixelFormat F) { return F == pf8bit ? 8 : F == pf24bit ? 24 : 32; }

// 16 standard colours, a 6 x 6 x 6 colour cube and 24 greys.
std::array<RGBQUAD, 256> DefaultPalette() {
  std::array<RGBQUAD, 256> P{};
  static const DWORD Vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  int i = 0;
  auto Put = [&](int R, int G, int B) {
    P[i].rgbRed = static_cast<BYTE>(R);
    P[i].rgbGreen = static_cast<BYTE>(G);
    P[i].rgbBlue = static_cast<BYTE>(B);
    ++i;
  };
  // Entries 0 to 15 come from Vga, whose values are 0xRRGGBB split into bytes here.
  for (DWORD C : Vga) Put(C >> 16, (C >> 8) & 0xFF, C & 0xFF);
  // Entries 16 to 231: each channel steps through 0, 51, ..., 255, giving 6 * 6 * 6 = 216 colours.
  // The 24 greys after them run from 8 to 238 in steps of 10, which fills exactly 256 slots.
  for (int R = 0; R < 6; ++R)
    for (int G = 0; G < 6; ++G)
      for (int B = 0; B < 6; ++B) Put(R * 51, G * 51, B * 51);
  for (int k = 0; k < 24; ++k) Put(8 + k * 10, 8 + k * 10, 8 + k * 10);
  return P;
}

HBITMAP NewSection(int W, int H, TPixelFormat F, const std::array<RGBQUAD, 256>& Palette) {
  // Every section gets the full 256-entry palette. A null result becomes EOutOfResources, which
  // names the requested size.
  HBITMAP B = CreateSection(W, H, BitsOf(F), false, Palette.data(), 256);
  if (!B)
    throw EOutOfResources("Cannot create a bitmap of " + std::to_string(W) + " x " +
                          std::to_string(H) + " pixels");
  return B;
}

}  // namespace

// The canvas of a bitmap: draws into the bitmap's own memory DC.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Owner) : FOwner(Owner) {}
  ~TBitmapCanvas() override { NotifyDestroying(); }

 protected:
  // When the canvas needs a handle, it takes the owner's memory DC, creating that DC if there is
  // none yet.
  void CreateHandle() override { SetHandle(FOwner->MemoryDC()); }

 private:
  TBitmap* FOwner;
};

TBitmap::TBitmap() : FPalette(DefaultPalette()) {}

TBitmap::TBitmap(int AWidth, int AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

// The order matters. The canvas goes first, then the DC, so no live DC still has the section
// selected when FreeImage deletes it.
TBitmap::~TBitmap() {
  FCanvas.reset();
  FreeContext();
  FreeImage();
}

// The DC is created on first use, compatible with the screen, and the current section is selected
// into it at once. Later image changes reselect through TakeImage.
HDC TBitmap::MemoryDC() {
  if (!FDC) {
    FDC = CreateCompatibleDC(nullptr);
    if (FHandle) SelectObject(FDC, FHandle);
  }
  return FDC;
}

void TBitmap::FreeContext() {
  // The canvas is detached first so it never holds the handle of a deleted DC.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (FDC) DeleteDC(FDC);
  FDC = nullptr;
}

void TBitmap::FreeImage() {
  if (!FHandle) return;
  // DefaultBitmap is selected back into the DC so that FHandle is no longer selected when it is
  // deleted.
  if (FDC) SelectObject(FDC, DefaultBitmap());
  ForceDeleteObject(FHandle);
  FHandle = nullptr;
}

// Takes ownership of Value and frees the previous section unless it is the same handle. Size and
// format are stored even when Value is null, so an image can have a recorded size but no section.
void TBitmap::TakeImage(HBITMAP Value, int AWidth, int AHeight, TPixelFormat Format) {
  if (Value != FHandle) {
    FreeImage();
    FHandle = Value;
    // The canvas keeps its DC; only the selected section changes.
    if (FDC && FHandle) SelectObject(FDC, FHandle);
  }
  FWidth = AWidth;
  FHeight = AHeight;
  FPixelFormat = Format;
}

void TBitmap::NewImage(int AWidth, int AHeight, TPixelFormat Format) {
  HBITMAP B = AWidth > 0 && AHeight > 0 ? NewSection(AWidth, AHeight, Format, FPalette) : nullptr;
  TakeImage(B, AWidth, AHeight, Format);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes clamp to zero. An unchanged size does nothing and raises no Changed.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  HBITMAP New =
      AWidth > 0 && AHeight > 0 ? NewSection(AWidth, AHeight, FPixelFormat, FPalette) : nullptr;
  // Going from 100 x 50 to 40 x 80 at 24 bits copies min(50, 80) = 50 rows of 40 * 24 / 8 = 120
  // bytes each. The rest of the new section stays as it was created.
  if (New && FHandle) {
    // Keep what still fits: the top-left part of the old picture.
    TPixelView From = FHandle->View(), To = New->View();
    int Rows = std::min(From.Height, To.Height);
    int Bytes = std::min(From.Width, To.Width) * BitsOf(FPixelFormat) / 8;
    for (int y = 0; y < Rows; ++y)
      std::memcpy(To.Row(y), From.Row(y), static_cast<std::size_t>(Bytes));
  }
  TakeImage(New, AWidth, AHeight, FPixelFormat);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  Value = NormalFormat(Value);
  if (Value == FPixelFormat) return;
  // With no section, or with the same depth, only the recorded format changes. pf32bit and
  // pfDevice both count as 32 bits, so switching between them copies no pixels.
  if (!FHandle || BitsOf(Value) == BitsOf(FPixelFormat)) {
    FPixelFormat = Value;
    Changed();
    return;
  }
  HBITMAP New = NewSection(FWidth, FHeight, Value, FPalette);
  TPixelView From = FHandle->View(), To = New->View();
  // Otherwise pixels are converted one row at a time through TPixel values, so the buffer holds
  // only FWidth pixels.
  std::vector<TPixel> Row(static_cast<std::size_t>(FWidth));
  for (int y = 0; y < FHeight; ++y) {
    From.ReadRow(0, y, FWidth, Row.data());
    To.WriteRow(0, y, FWidth, Row.data());
  }
  TakeImage(New, FWidth, FHeight, Value);
  Changed();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    // Drawing on the canvas is reported as a change of the bitmap. Capturing this holds because
    // the bitmap owns the canvas and destroys it first.
    FCanvas->OnChange = [this](TObject*) { Changed(); };
  }
  return FCanvas.get();
}

void* TBitmap::ScanLine(int Row) {
  // An empty bitmap has no section, so any row index throws.
  if (!FHandle || Row < 0 || Row >= FHeight) throw EInvalidGraphic("Scan line index out of range");
  return FHandle->View().Row(Row);
}

int TBitmap::BytesPerLine() const {
  if (FHandle) return FHandle->Stride;
  // Without a section, the stride is computed with rows padded to 4 bytes. For example, 10 pixels
  // at 24 bits give (240 + 31) / 32 * 4 = 32 bytes.
  return static_cast<int>((static_cast<std::int64_t>(FWidth) * BitsOf(FPixelFormat) + 31) / 32 * 4);
}

HBITMAP TBitmap::Handle() { return FHandle; }

void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  // A null handle empties the image but keeps the pixel format.
  if (!Value) {
    TakeImage(nullptr, 0, 0, FPixelFormat);
    Changed();
    return;
  }
  TGdiBitmap* B = CheckBitmap(Value);
  if (!B || !B->Bits) throw EInvalidGraphic("Invalid bitmap handle");
  // Depths map to the kept formats: 1 to 8 bits become pf8bit, 9 to 24 bits become pf24bit, and
  // anything above becomes pf32bit.
  TPixelFormat Format = B->BitCount <= 8 ? pf8bit : B->BitCount <= 24 ? pf24bit : pf32bit;
  // Only 8, 24 or 32-bit BI_RGB top-down sections are adopted as they are.
  bool Direct = (B->BitCount == 8 || B->BitCount == 24 || B->BitCount == 32) &&
                B->Compression == BI_RGB && !B->BottomUp;
  if (B->BitCount <= 8) {
    // The palette is replaced from the handle's colours, padded with zeros when the handle has
    // fewer than 256.
    FPalette.fill(RGBQUAD{});
    std::copy_n(B->Colors.begin(), std::min<std::size_t>(B->Colors.size(), 256), FPalette.begin());
  }
  if (Direct) {
    TakeImage(Value, B->Width, B->Height, Format);
  } else {
    // Other depths and row orders become a top-down section of the nearest kept depth.
    HBITMAP New = NewSection(B->Width, B->Height, Format, FPalette);
    TPixelView From = B->View(), To = New->View();
    for (int y = 0; y < B->Height; ++y) {
      // An indexed source is copied pixel by pixel, keeping the low byte of each value packed in
      // the source's own format. Other depths go through TPixel rows.
      if (B->BitCount <= 8) {
        for (int x = 0; x < B->Width; ++x)
          To.Row(y)[x] = static_cast<BYTE>(From.Pack(From.Get(x, y)) & 0xFF);
      } else {
        std::vector<TPixel> Row(static_cast<std::size_t>(B->Width));
        From.ReadRow(0, y, B->Width, Row.data());
        To.WriteRow(0, y, B->Width, Row.data());
      }
    }
    TakeImage(New, B->Width, B->Height, Format);
    // The original handle is deleted once converted, so the caller gives up Value in both
    // branches.
    ForceDeleteObject(Value);
  }
  Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
  // Hands the section to the caller. It is deselected from the DC and forgotten, not deleted. The
  // format and palette stay as they are, and no Changed is raised.
  HBITMAP H = FHandle;
  if (FDC && H) SelectObject(FDC, DefaultBitmap());
  FHandle = nullptr;
  FWidth = 0;
  FHeight = 0;
  return H;
}

void TBitmap::SetPalette(const std::array<RGBQUAD, 256>& Value) {
  FPalette = Value;
  // Only a live 8-bit section copies the new colours into its own table. Other depths keep the
  // palette for sections made later.
  if (FHandle && FHandle->BitCount == 8) {
    std::copy(Value.begin(), Value.end(), FHandle->Colors.begin());
    FHandle->ColorsChanged();
  }
  Changed();
}

void TBitmap::Assign(TPersistent* Source) {
  // Self-assignment does nothing, and a null source empties the image.
  if (Source == this) return;
  if (!Source) {
    TakeImage(nullptr, 0, 0, FPixelFormat);
    Changed();
    return;
  }
  if (auto* B = dynamic_cast<TBitmap*>(Source)) {
    HBITMAP New = nullptr;
    if (B->FHandle) {
      // The copy gets its own section with the source's size, format and palette. Its rows are
      // copied New->Stride bytes at a time.
      New = NewSection(B->FWidth, B->FHeight, B->FPixelFormat, B->FPalette);
      TPixelView From = B->FHandle->View(), To = New->View();
      for (int y = 0; y < B->FHeight; ++y)
        std::memcpy(To.Row(y), From.Row(y), static_cast<std::size_t>(New->Stride));
    }
    FPalette = B->FPalette;
    FAlphaFormat = B->FAlphaFormat;
    FHandleType = B->FHandleType;
    FTransparentColor = B->FTransparentColor;
    TakeImage(New, B->FWidth, B->FHeight, B->FPixelFormat);
    if (Transparent() != B->Transparent()) {
      SetTransparent(B->Transparent());  // raises Changed itself
      // Returning here keeps the change from being reported twice.
      return;
    }
    Changed();
    return;
  }
  if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    // Another kind of picture: drawn onto a fresh, zeroed image of its size.
    NewImage(G->Width(), G->Height(), FPixelFormat);
    // If the graphic is zero in either dimension, no section exists and nothing is drawn.
    if (!Empty()) G->Draw(Canvas(), Rect(0, 0, FWidth, FHeight));
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty() || !ACanvas || !FHandle) return;
  HDC Dest = ACanvas->Handle();
  if (!Dest) return;
  HDC Src = MemoryDC();
  // A 32-bit image with alpha in use is blended at constant opacity 255, as straight or
  // premultiplied alpha according to FAlphaFormat. The transparent key colour is not consulted in
  // that case.
  if (BitsOf(FPixelFormat) == 32 && FAlphaFormat != afIgnored) {
    BlendBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
             FAlphaFormat == afDefined ? bkStraight : bkPremultiplied, 255);
  } else if (Transparent()) {
    // With clDefault, the key is the colour at column 0 of the last row. Otherwise it is the
    // chosen colour, reduced to its low 24 bits.
    COLORREF Key = FTransparentColor == clDefault
                       ? PixelToColorRef(FHandle->View().Get(0, FHeight - 1))
                       : static_cast<COLORREF>(ColorToRGB(FTransparentColor)) & 0xFFFFFF;
    TransparentBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth,
                   FHeight, Key);
  } else {
    // The previous stretch mode is restored afterwards. A zero return means the call failed, so
    // nothing is restored.
    int Old = SetStretchBltMode(Dest, COLORONCOLOR);
    StretchBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
               ACanvas->CopyMode());
    if (Old) SetStretchBltMode(Dest, Old);
  }
}

// ---- BMP data --------------------------------------------------------------------------------

namespace {

void ApplyDib(TBitmap* Self, TDibImage& Img, std::array<RGBQUAD, 256>& Palette) {
  (void)Self;
  if (Img.Bitmap && Img.Bitmap->BitCount == 8) {
    Palette.fill(RGBQUAD{});
    std::copy_n(Img.Bitmap->Colors.begin(), 256, Palette.begin());
  }
}

}  // namespace

void TBitmap::LoadFromStream(TStream* Stream) {
  std::int64_t Start = Stream->Position();
  // Avail is the part of the stream after its current position, never negative.
  std::int64_t Avail = std::max<std::int64_t>(0, Stream->Size() - Start);
  // The headers first, then no more than they say the picture occupies: a large stream (or a
  // sparse file) is not taken into memory for a small picture.
  auto ReadMore = [&](std::vector<BYTE>& Data, std::int64_t Upto) {
    // Reads until Data holds Upto bytes or the stream ends. Data is then trimmed to the bytes that
    // arrived, and a negative Read result counts as none.
    const std::size_t Old = Data.size();
    Data.resize(static_cast<std::size_t>(Upto));
    const std::int64_t Got = Stream->Read(Data.data() + Old, Upto - static_cast<std::int64_t>(Old));
    Data.resize(Old + static_cast<std::size_t>(std::max<std::int64_t>(0, Got)));
  };
  std::vector<BYTE> Data;
  // A 300-byte picture at the start of a 1 MB stream needs just this one read of up to 4096 bytes,
  // because Length 300 already fits.
  ReadMore(Data, std::min<std::int64_t>(Avail, 4096));
  const std::uint64_t Length = BmpFileLength(Data.data(), Data.size());
  if (Length > Data.size())
    ReadMore(Data, static_cast<std::int64_t>(
                       std::min<std::uint64_t>(Length, static_cast<std::uint64_t>(Avail))));
  std::size_t Consumed = 0;
  TDibImage Img;
  try {
    Img = DecodeBmp(Data.data(), Data.size(), true, Consumed);
  } catch (...) {
    // On failure the stream returns to where it started, so no bytes appear consumed.
    Stream->Seek(Start, soBeginning);
    throw;
  }
  // On success the stream is left just after the picture, not after everything that was read.
  Stream->Seek(Start + static_cast<std::int64_t>(Consumed), soBeginning);
  ApplyDib(this, Img, FPalette);
  // A decoded image without a section keeps the current pixel format.
  TPixelFormat F = !Img.Bitmap                  ? FPixelFormat
                   : Img.Bitmap->BitCount == 8  ? pf8bit
                   : Img.Bitmap->BitCount == 24 ? pf24bit
                                                : pf32bit;
  // release hands ownership of the section to this bitmap.
  TakeImage(Img.Bitmap.release(), Img.Width, Img.Height, F);
  Changed();
}

void TBitmap::SaveToStream(TStream* Stream) {
  std::vector<BYTE> Data = EncodeBmp(FHandle);
  Stream->WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName) {
  TResourceStream Stream(Instance, ResName, RT_BITMAP);
  // The whole resource is read at once, and no position is restored because the stream is local.
  std::vector<BYTE> Data(static_cast<std::size_t>(Stream.Size()));
  if (!Data.empty()) Stream.ReadBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
  std::size_t Consumed = 0;
  TDibImage Img = DecodeBmp(Data.data(), Data.size(), false, Consumed);
  ApplyDib(this, Img, FPalette);
  TPixelFormat F = !Img.Bitmap                  ? FPixelFormat
                   : Img.Bitmap->BitCount == 8  ? pf8bit
                   : Img.Bitmap->BitCount == 24 ? pf24bit
                                                : pf32bit;
  TakeImage(Img.Bitmap.release(), Img.Width, Img.Height, F);
  Changed();
}

std::vector<std::uint8_t> BitmapToRGB24(TBitmap* Source) {
  TBitmap Converted;
  TBitmap* Bmp = Source;
  const TPixelFormat Format = Source->PixelFormat();
  // pfDevice is read at 4 bytes per pixel, like pf32bit. Other formats are first copied and
  // converted to 32 bits, which leaves Source untouched.
  if (Format != pf24bit && Format != pf32bit && Format != pfDevice) {
    // Let the platform convert the rarer formats.
    Converted.Assign(Source);
    Converted.SetPixelFormat(pf32bit);
    Bmp = &Converted;
  }
  const int Bpp = Bmp->PixelFormat() == pf24bit ? 3 : 4;
  const int W = Bmp->Width(), H = Bmp->Height();
  // The result is W * H * 3 bytes with no row padding, so a 2 x 2 image gives 12 bytes.
  std::vector<std::uint8_t> Pixels(static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 3);
  for (int Y = 0; Y < H; ++Y) {
    const auto* Src = static_cast<const std::uint8_t*>(Bmp->ScanLine(Y));
    std::uint8_t* Dst =
        Pixels.data() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) * 3;
    // Each scan line holds blue, green, red, so the first three bytes of every pixel are written
    // out in reverse as R, G, B.
    for (int X = 0; X < W; ++X, Src += Bpp) {
      *Dst++ = Src[2];
      *Dst++ = Src[1];
      *Dst++ = Src[0];
    }
  }
  return Pixels;
}

}  // namespace lx
