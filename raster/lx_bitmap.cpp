// TlxBitmap: storage, the bitmap registry, conversion, alpha and key colour, pixel access,
// the stream format and resources.
#include "raster/lx_bitmap.h"
#include "raster/lx_utils.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace lx {

static_assert(std::endian::native == std::endian::little,
              "pixels and the stream format are little-endian");

namespace {

// Beyond this the pixel count is refused: it keeps Width * Height * 4 far from overflow and
// rejects sizes that no picture of this library can have (1 GiB of pixels).
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// Names are captions; a longer one marks a corrupt stream.
constexpr std::int32_t kMaxNameLength = 1 << 20;

const char* const kErrAllocate = "Can't allocate the DIB handle";
const char* const kErrCreateDC = "Can't create compatible DC";
const char* const kErrSelect = "Can't select an object into DC";

// Process-wide lists. They live on the heap and are freed by GLists' destructor at shutdown;
// a surface destroyed later (a static in another file) then finds them gone and skips them.
struct TModuleLists {
  std::vector<TlxBitmap*> Bitmaps;  // surfaces that own a device context, in insertion order
  std::vector<TlxBitmap::TDestroyHandler> DestroyHandlers;
};
TModuleLists* GListsPtr = nullptr;
struct TModuleListsOwner {
  ~TModuleListsOwner() {
    delete GListsPtr;
    GListsPtr = nullptr;
  }
} GLists;

TModuleLists& Lists() {
  if (!GListsPtr) GListsPtr = new TModuleLists;
  return *GListsPtr;
}

void RegistryRemove(TlxBitmap* Bitmap) {
  if (!GListsPtr) return;
  auto& list = GListsPtr->Bitmaps;
  auto it = std::find(list.begin(), list.end(), Bitmap);
  if (it != list.end()) list.erase(it);
}

// The section type is opaque outside the platform; it derives from the object type alone.
HGDIOBJ AsObject(HBITMAP Bitmap) { return reinterpret_cast<HGDIOBJ>(Bitmap); }

// Bytes left in a stream, or -1 when the stream cannot tell.
std::int64_t Remaining(TStream* Stream) {
  const std::int64_t size = Stream->Size();
  const std::int64_t pos = Stream->Position();
  return size >= 0 && pos >= 0 ? std::max<std::int64_t>(size - pos, 0) : -1;
}

}  // namespace

// ---- construction and storage ---------------------------------------------------------------

TlxBitmap::TlxBitmap() {
  BITMAPINFOHEADER& h = FBitmapInfo.bmiHeader;
  h.biSize = 40;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biWidth = 0;
  h.biHeight = 0;
}

TlxBitmap::~TlxBitmap() {
  if (GListsPtr) {
    // A copy: a handler may remove itself or destroy other surfaces.
    const auto handlers = GListsPtr->DestroyHandlers;
    for (TDestroyHandler handler : handlers) handler(this);
  }
  RegistryRemove(this);
  if (FCanvas) {
    FCanvas->SetHandle(nullptr);
    FCanvas.reset();
  }
  ReleaseStorage();
}

TlxBitmap::TlxBitmap(TlxBitmap&& Other) noexcept : TlxBitmap() { *this = std::move(Other); }

TlxBitmap& TlxBitmap::operator=(TlxBitmap&& Other) noexcept {
  if (this == &Other) return *this;
  ReleaseStorage();
  FBits = std::exchange(Other.FBits, nullptr);
  FWidth = std::exchange(Other.FWidth, 0);
  FHeight = std::exchange(Other.FHeight, 0);
  FName = std::move(Other.FName);
  Other.FName.clear();
  FBitmapInfo = Other.FBitmapInfo;
  Other.FBitmapInfo.bmiHeader.biWidth = 0;
  Other.FBitmapInfo.bmiHeader.biHeight = 0;
  FHandle = std::exchange(Other.FHandle, nullptr);
  FDC = std::exchange(Other.FDC, nullptr);
  FOldBitmap = std::exchange(Other.FOldBitmap, nullptr);
  FAlphaBlend = std::exchange(Other.FAlphaBlend, false);
  FTransparent = std::exchange(Other.FTransparent, false);
  if (Other.FCanvas) Other.FCanvas->SetHandle(nullptr);
  if (FCanvas) FCanvas->SetHandle(FDC);
  // The registry entry (and its place in the creation order) now names this surface.
  if (FDC && GListsPtr) {
    for (TlxBitmap*& Entry : GListsPtr->Bitmaps)
      if (Entry == &Other) Entry = this;
  }
  return *this;
}

void TlxBitmap::ReleaseStorage() {
  RegistryRemove(this);
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (FDC) {
    // Put the DC's own bitmap back so that the section is selected nowhere when deleted.
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
  }
  if (FHandle) DeleteObject(AsObject(FHandle));
  FDC = nullptr;
  FOldBitmap = nullptr;
  FHandle = nullptr;
  FBits = nullptr;
}

void TlxBitmap::SetSize(int AWidth, int AHeight) {
  const std::int64_t w = std::llabs(AWidth);
  const std::int64_t h = std::llabs(AHeight);
  if (w == 0 || h == 0) return;
  if (w == FWidth && h == FHeight) return;

  ReleaseStorage();
  // From here on a failure leaves no storage; Width and Height say so too.
  auto fail = [this](const char* Msg) {
    FWidth = 0;
    FHeight = 0;
    throw ElxBitmapError(Msg);
  };
  if (w * h > kMaxPixels) fail(kErrAllocate);

  FBitmapInfo.bmiHeader.biWidth = static_cast<LONG>(w);
  FBitmapInfo.bmiHeader.biHeight = -static_cast<LONG>(h);
  void* bits = nullptr;
  FHandle = CreateDIBSection(nullptr, &FBitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bits) {
    if (FHandle) DeleteObject(AsObject(FHandle));
    FHandle = nullptr;
    fail(kErrAllocate);
  }
  FDC = CreateCompatibleDC(nullptr);
  if (!FDC) {
    DeleteObject(AsObject(FHandle));
    FHandle = nullptr;
    fail(kErrCreateDC);
  }
  FOldBitmap = SelectObject(FDC, AsObject(FHandle));
  if (!FOldBitmap) {
    DeleteDC(FDC);
    DeleteObject(AsObject(FHandle));
    FDC = nullptr;
    FHandle = nullptr;
    fail(kErrSelect);
  }
  FBits = static_cast<PlxColorArray>(bits);
  Lists().Bitmaps.push_back(this);
  if (FCanvas) FCanvas->SetHandle(FDC);
  FWidth = static_cast<int>(w);
  FHeight = static_cast<int>(h);
}

void TlxBitmap::Clear(TlxColor Color) {
  if (!FBits) return;
  FillLine(FBits, FWidth * FHeight, Color);
}

TCanvas* TlxBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    FCanvas->SetHandle(FDC);
  }
  return FCanvas.get();
}

TlxBitmap* FindBitmapByDC(HDC DC) {
  if (!GListsPtr || !DC) return nullptr;
  for (TlxBitmap* b : GListsPtr->Bitmaps)
    if (b->DC() == DC) return b;
  return nullptr;
}

void TlxBitmap::AddDestroyHandler(TDestroyHandler Handler) {
  auto& list = Lists().DestroyHandlers;
  if (Handler && std::find(list.begin(), list.end(), Handler) == list.end())
    list.push_back(Handler);
}

void TlxBitmap::RemoveDestroyHandler(TDestroyHandler Handler) {
  if (!GListsPtr) return;
  auto& list = GListsPtr->DestroyHandlers;
  list.erase(std::remove(list.begin(), list.end(), Handler), list.end());
}

// ---- conversion -----------------------------------------------------------------------------

void TlxBitmap::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TlxBitmap*>(Source)) {
    if (src == this) return;
    SetSize(src->Width(), src->Height());
    if (Empty()) return;
    // An empty source has nothing to copy; the sizes then differ.
    if (src->Bits() && src->Width() == FWidth && src->Height() == FHeight)
      CopyLine(src->Bits(), FBits, FWidth * FHeight);
    FName = src->Name();
    FTransparent = src->Transparent();
    FAlphaBlend = src->AlphaBlend();
    return;
  }

  auto assignBitmap = [this](TBitmap* Bmp) {
    SetSize(Bmp->Width(), Bmp->Height());
    if (Empty()) return;
    BitBlt(FDC, 0, 0, FWidth, FHeight, Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    SetAlpha(255);
  };
  auto assignGraphic = [this](TGraphic* Graphic) {
    SetSize(Graphic->Width(), Graphic->Height());
    if (Empty()) return;
    DrawGraphic(Graphic, Rect(0, 0, FWidth, FHeight));
    SetAlpha(255);
  };

  if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
    if (bmp->PixelFormat() == pf32bit && bmp->HandleType() == bmDIB) {
      SetSize(bmp->Width(), bmp->Height());
      if (Empty() || bmp->Width() != FWidth || bmp->Height() != FHeight) return;
      for (int y = 0; y < FHeight; ++y)
        std::memcpy(GetScanLine(y), bmp->ScanLine(y), static_cast<std::size_t>(FWidth) * 4);
      CheckingAlphaBlend();
    } else {
      assignBitmap(bmp);
    }
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    assignGraphic(graphic);
    return;
  }
  if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    TGraphic* graphic = picture->Graphic();
    if (auto* bmp = dynamic_cast<TBitmap*>(graphic))
      assignBitmap(bmp);
    else if (graphic)
      assignGraphic(graphic);
    return;
  }
  TPersistent::Assign(Source);
}

void TlxBitmap::AssignTo(TPersistent* Dest) {
  TBitmap* target = nullptr;
  if (auto* picture = dynamic_cast<TPicture*>(Dest))
    target = picture->Bitmap();
  else
    target = dynamic_cast<TBitmap*>(Dest);
  if (!target) {
    TPersistent::AssignTo(Dest);
    return;
  }
  target->SetPixelFormat(pf32bit);
  target->SetSize(FWidth, FHeight);
  Draw(target->Canvas(), 0, 0);
}

// ---- alpha and key colour -------------------------------------------------------------------

void TlxBitmap::SetAlpha(std::uint8_t Alpha) {
  if (!FBits) return;
  const TlxColor a = static_cast<TlxColor>(Alpha) << 24;
  TlxColor* p = FBits;
  for (std::int64_t i = 0, n = std::int64_t{FWidth} * FHeight; i < n; ++i)
    p[i] = (p[i] & 0x00FFFFFFu) | a;
}

void TlxBitmap::SetAlpha(std::uint8_t Alpha, const TRect& Rect) {
  if (!FBits || Rect.Width() == 0 || Rect.Height() == 0) return;
  const int left = std::max(Rect.Left, 0), top = std::max(Rect.Top, 0);
  const int right = std::min(Rect.Right, FWidth), bottom = std::min(Rect.Bottom, FHeight);
  const TlxColor a = static_cast<TlxColor>(Alpha) << 24;
  for (int y = top; y < bottom; ++y) {
    TlxColor* row = GetScanLine(y);
    for (int x = left; x < right; ++x) row[x] = (row[x] & 0x00FFFFFFu) | a;
  }
}

void TlxBitmap::CheckRGBA() {
  if (!FBits) return;
  TlxColor* p = FBits;
  for (std::int64_t i = 0, n = std::int64_t{FWidth} * FHeight; i < n; ++i) {
    const TlxColor c = p[i];
    const TlxColor a = c >> 24;
    const TlxColor r = std::min((c >> 16) & 0xFF, a);
    const TlxColor g = std::min((c >> 8) & 0xFF, a);
    const TlxColor b = std::min(c & 0xFF, a);
    p[i] = a << 24 | r << 16 | g << 8 | b;
  }
}

void TlxBitmap::CheckingAlphaBlend() {
  FAlphaBlend = false;
  if (!FBits) return;
  const TlxColor* p = FBits;
  for (std::int64_t i = 0, n = std::int64_t{FWidth} * FHeight; i < n; ++i) {
    const TlxColor a = p[i] >> 24;
    if (a != 0 && a != 255) {
      FAlphaBlend = true;
      return;
    }
  }
}

// The rectangle is accepted for compatibility; the whole surface is scanned.
void TlxBitmap::CheckingAlphaBlend(const TRect&) { CheckingAlphaBlend(); }

void TlxBitmap::CheckingTransparent(TlxColor Color) {
  FTransparent = false;
  if (!FBits) return;
  const int cr = (Color >> 16) & 0xFF, cg = (Color >> 8) & 0xFF, cb = Color & 0xFF;
  bool replaced = false;
  TlxColor* p = FBits;
  for (std::int64_t i = 0, n = std::int64_t{FWidth} * FHeight; i < n; ++i) {
    const TlxColor c = p[i];
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (std::abs(r - cr) < 6 && std::abs(g - cg) < 6 && std::abs(b - cb) < 6) {
      p[i] = TransparentKeyColor;
      replaced = true;
    }
  }
  FTransparent = replaced;
}

void TlxBitmap::CheckingTransparent(const TRect&, TlxColor Color) { CheckingTransparent(Color); }

// ---- pixel access ---------------------------------------------------------------------------

TlxColor TlxBitmap::GetPixel(int X, int Y) const {
  if (!FBits || X < 0 || X >= FWidth || Y < 0 || Y >= FHeight) return 0;
  return *GetPixelPtr(X, Y);
}

void TlxBitmap::SetPixel(int X, int Y, TlxColor Value) {
  if (!FBits || X < 0 || X >= FWidth || Y < 0 || Y >= FHeight) return;
  *GetPixelPtr(X, Y) = Value;
}

// ---- stream format and resources ------------------------------------------------------------

void TlxBitmap::SaveToStream(TStream* Stream) const {
  WriteStreamString(Stream, FName);
  const bool hasPixels = FBits != nullptr;
  Stream->WriteInt32(hasPixels ? FWidth : 0);
  Stream->WriteInt32(hasPixels ? FHeight : 0);
  if (hasPixels) Stream->WriteBuffer(FBits, std::int64_t{FWidth} * FHeight * 4);
}

// Everything is read and checked before the surface changes, so a bad or short stream leaves
// the surface as it was.
void TlxBitmap::LoadFromStream(TStream* Stream) {
  const std::string name = ReadStreamString(Stream, kMaxNameLength);
  const std::int64_t remaining = Remaining(Stream);

  const std::int32_t width = Stream->ReadInt32();
  const std::int32_t height = Stream->ReadInt32();
  // A zero or negative height marks bottom-up rows; widths are written positive.
  const bool bottomUp = height <= 0;
  const std::int64_t w = width, h = std::llabs(height);
  if (w < 0 || w * h > kMaxPixels)
    throw EReadError("Invalid surface stream: bad size " + std::to_string(width) + " x " +
                     std::to_string(height));
  if (w == 0 || h == 0) {
    // The size cannot be applied: no pixels are read.
    FName = name;
    return;
  }
  const std::int64_t bytes = w * h * 4;
  if (remaining >= 0 && bytes > remaining - 8)
    throw EReadError("Invalid surface stream: pixel data truncated");
  std::vector<TlxColor> pixels(static_cast<std::size_t>(w * h));
  Stream->ReadBuffer(pixels.data(), bytes);

  SetSize(static_cast<int>(w), static_cast<int>(h));
  const int iw = FWidth, ih = FHeight;
  for (int y = 0; y < ih; ++y)
    CopyLine(pixels.data() + static_cast<std::size_t>(bottomUp ? ih - 1 - y : y) * iw,
             GetScanLine(y), iw);
  FName = name;
}

void TlxBitmap::LoadFromResource(const std::string& ResFileName, const std::string& ResName) {
  // A module that cannot be loaded stays null: the look-ups then search the program itself.
  HMODULE module = LoadLibraryExW(ResFileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  struct TFree {
    HMODULE M;
    ~TFree() {
      if (M) FreeLibrary(M);
    }
  } release{module};

  if (!FindResourceW(module, ResName, RT_BITMAP)) return;
  TResourceStream stream(module, ResName, RT_BITMAP);
  const std::int32_t headerSize = stream.ReadInt32();
  if (headerSize < 12 || (headerSize > 12 && headerSize < 16) || headerSize > stream.Size())
    throw EInvalidGraphic("Bitmap resource " + ResName + " has a bad header");
  std::vector<std::uint8_t> header(static_cast<std::size_t>(headerSize));
  stream.ReadBuffer(header.data() + 4, headerSize - 4);
  // The bit count follows width, height and planes: 2-byte fields in the old 12-byte header.
  const std::size_t bitCountAt = headerSize == 12 ? 10 : 14;
  const int bitCount = header[bitCountAt] | header[bitCountAt + 1] << 8;

  TBitmap bitmap;
  bitmap.LoadFromResourceName(module, ResName);
  // Only a 32-bit resource is kept with its alpha; others load as the device picture does,
  // so that Assign makes them opaque.
  if (bitCount != 32) bitmap.SetHandleType(bmDDB);
  Assign(&bitmap);
}

// ---- colour helpers -------------------------------------------------------------------------

TlxColor RGBToBitmapColor(TColor Value) {
  const auto v = static_cast<std::uint32_t>(Value);
  return 0xFF000000u | (v & 0xFF) << 16 | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

TlxColor MakeBitmapColor(TColor Color, std::uint8_t Alpha) {
  return (RGBToBitmapColor(ColorToRGB(Color)) & 0x00FFFFFFu) | static_cast<TlxColor>(Alpha) << 24;
}

}  // namespace lx
