// Drawing objects, device contexts, their state, and regions as objects.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "platform/graphics/gdi_internal.h"

namespace lx {

namespace {

// Largest section: 2^28 pixels.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// All live objects and DCs by address: a handle is valid only while it is in these sets, so a
// deleted or foreign pointer is rejected without being read. StockObjects is indexed by the stock
// index constants; slots no constant fills stay null.
struct TGdiRegistry {
  std::unordered_set<const TGdiObject*> Objects;
  std::unordered_set<const TDeviceContext*> DCs;
  TGdiBitmap* StockBitmap = nullptr;  // the 1 x 1 bitmap of a new memory DC
  TGdiObject* StockObjects[18] = {};
};

// Declared ahead because the registry's first use creates the stock bitmap with it.
TGdiBitmap* AllocSection(int Width, int Height, int BitCount, bool BottomUp, const RGBQUAD* Colors,
                         int ColorCount);

TGdiBrush* NewBrush(int Style, COLORREF Color, int Hatch = 0) {
  auto* B = new TGdiBrush;
  B->Style = Style;
  B->Color = Color;
  B->Hatch = Hatch;
  return B;
}

TGdiPen* NewPen(int Style, int Width, COLORREF Color) {
  auto* P = new TGdiPen;
  P->Style = Style;
  // A pen is at least one pixel wide; widths of 0 or below become 1.
  P->Width = std::max(1, Width);
  P->Color = Color;
  return P;
}

// Lives for the whole run (stock objects must outlast every static user).
TGdiRegistry& Gdi() {
  // Built on the first call, which also creates and registers every stock object; they are flagged
  // Stock so DeleteObject leaves them alone.
  static TGdiRegistry* R = [] {
    auto* G = new TGdiRegistry;
    auto Stock = [G](TGdiObject* O) {
      O->Stock = true;
      G->Objects.insert(O);
      return O;
    };
    G->StockObjects[WHITE_BRUSH] = Stock(NewBrush(BS_SOLID, 0xFFFFFF));
    G->StockObjects[LTGRAY_BRUSH] = Stock(NewBrush(BS_SOLID, 0xC0C0C0));
    G->StockObjects[GRAY_BRUSH] = Stock(NewBrush(BS_SOLID, 0x808080));
    G->StockObjects[DKGRAY_BRUSH] = Stock(NewBrush(BS_SOLID, 0x404040));
    G->StockObjects[BLACK_BRUSH] = Stock(NewBrush(BS_SOLID, 0));
    G->StockObjects[NULL_BRUSH] = Stock(NewBrush(BS_NULL, 0));
    G->StockObjects[WHITE_PEN] = Stock(NewPen(PS_SOLID, 1, 0xFFFFFF));
    G->StockObjects[BLACK_PEN] = Stock(NewPen(PS_SOLID, 1, 0));
    G->StockObjects[NULL_PEN] = Stock(NewPen(PS_NULL, 1, 0));
    auto* SysFont = new TGdiFont;
    SysFont->Font.lfHeight = -11;
    SysFont->Font.lfFaceName = "Tahoma";
    G->StockObjects[SYSTEM_FONT] = Stock(SysFont);
    auto* GuiFont = new TGdiFont;
    GuiFont->Font = SysFont->Font;
    G->StockObjects[DEFAULT_GUI_FONT] = Stock(GuiFont);
    // The shared 1 x 1 top-down 32-bit bitmap each new memory DC starts with; being stock,
    // selecting it never marks it as held by one DC.
    G->StockBitmap = static_cast<TGdiBitmap*>(Stock(AllocSection(1, 1, 32, false, nullptr, 0)));
    return G;
  }();
  return *R;
}

// The stock object of each type that ForceDeleteObject puts in place of a deleted one; types
// without one, such as regions, give null.
TGdiObject* StockFor(UINT Type) {
  switch (Type) {
    case OBJ_BITMAP: return Gdi().StockBitmap;
    case OBJ_BRUSH: return Gdi().StockObjects[WHITE_BRUSH];
    case OBJ_PEN: return Gdi().StockObjects[BLACK_PEN];
    case OBJ_FONT: return Gdi().StockObjects[SYSTEM_FONT];
    default: return nullptr;
  }
}

template <class T>
T* Register(T* Obj) {
  Gdi().Objects.insert(Obj);
  return Obj;
}

// Counts one selection; a non-stock bitmap also records the DC holding it, which SelectObject uses
// to keep it out of any second DC.
void Ref(TGdiObject* Obj, TDeviceContext* DC) {
  if (!Obj) return;
  ++Obj->SelectCount;
  if (Obj->Type() == OBJ_BITMAP && !Obj->Stock) Obj->SelectedIn = DC;
}

// The count never goes below 0, and a bitmap becomes free for other DCs once its last selection is
// released.
void Unref(TGdiObject* Obj) {
  if (!Obj) return;
  if (--Obj->SelectCount <= 0) {
    Obj->SelectCount = 0;
    Obj->SelectedIn = nullptr;
  }
}

// The current state and each saved copy hold their own references, so an object saved by SaveDC
// stays undeletable until that copy is popped.
void RefState(const TDcState& S, TDeviceContext* DC) {
  Ref(S.Bitmap, DC);
  Ref(S.Brush, DC);
  Ref(S.Pen, DC);
  Ref(S.Font, DC);
}

void UnrefState(const TDcState& S) {
  Unref(S.Bitmap);
  Unref(S.Brush);
  Unref(S.Pen);
  Unref(S.Font);
}

// A new DC starts with the stock brush, pen and font, references taken, and no bitmap.
TDeviceContext* NewDC() {
  auto* D = new TDeviceContext;
  D->State.Brush = static_cast<HBRUSH>(StockFor(OBJ_BRUSH));
  D->State.Pen = static_cast<HPEN>(StockFor(OBJ_PEN));
  D->State.Font = static_cast<HFONT>(StockFor(OBJ_FONT));
  RefState(D->State, D);
  Gdi().DCs.insert(D);
  return D;
}

// The kind of the clip in force, as the clipping calls report it.
int ClipKind(TDeviceContext* D) { return EffectiveClip(D).Kind(); }

}  // namespace

// ---- Objects ---------------------------------------------------------------------------------

TGdiBitmap::TGdiBitmap() : TGdiObject(OBJ_BITMAP) {}

// Bits comes from calloc in AllocSection, so it is released with free.
TGdiBitmap::~TGdiBitmap() { std::free(Bits); }

// Must follow every change of Colors so the matcher answers for the current table; it is created
// on first use.
void TGdiBitmap::ColorsChanged() {
  if (!Matcher) Matcher = std::make_unique<TPaletteMatcher>();
  Matcher->Reset(Colors.data(), static_cast<int>(Colors.size()));
}

// Rows of the view run top-down whatever the storage: for bottom-up storage Top points at the last
// stored row and Pitch is negative, e.g. Height 3 and Stride 8 give Top = Bits + 16 and Pitch -8.
// A bitmap without Bits gives an empty view.
TPixelView TGdiBitmap::View() {
  TPixelView V;
  if (!Bits) return V;
  V.Width = Width;
  V.Height = Height;
  V.BitCount = BitCount;
  if (BottomUp) {
    V.Top = Bits + static_cast<std::ptrdiff_t>(Height - 1) * Stride;
    V.Pitch = -static_cast<std::ptrdiff_t>(Stride);
  } else {
    V.Top = Bits;
    V.Pitch = Stride;
  }
  // Only indexed depths carry a palette and matcher; masks are set only for bit fields.
  if (BitCount <= 8) {
    V.Colors = Colors.data();
    V.ColorCount = static_cast<int>(Colors.size());
    V.Matcher = Matcher.get();
  }
  if (Compression == BI_BITFIELDS) std::memcpy(V.Masks, Masks, sizeof Masks);
  return V;
}

// The stock 1 x 1 bitmap that memory DCs start with.
HBITMAP DefaultBitmap() { return Gdi().StockBitmap; }

// Membership is checked before anything is read through the pointer.
TGdiObject* CheckObject(HGDIOBJ Obj) {
  if (!Obj || !Gdi().Objects.count(Obj)) return nullptr;
  return Obj;
}

// Also checks the type, so a brush handle passed as a bitmap gives null.
TGdiBitmap* CheckBitmap(HGDIOBJ Obj) {
  TGdiObject* O = CheckObject(Obj);
  return O && O->Type() == OBJ_BITMAP ? static_cast<TGdiBitmap*>(O) : nullptr;
}

TGdiRegion* CheckRegion(HGDIOBJ Obj) {
  TGdiObject* O = CheckObject(Obj);
  return O && O->Type() == OBJ_REGION ? static_cast<TGdiRegion*>(O) : nullptr;
}

TDeviceContext* CheckDC(HDC DC) {
  if (!DC || !Gdi().DCs.count(DC)) return nullptr;
  return DC;
}

namespace {

// A section that is not yet a registered object.
TGdiBitmap* AllocSection(int Width, int Height, int BitCount, bool BottomUp, const RGBQUAD* Colors,
                         int ColorCount) {
  // Fails with null on a zero or negative size, an unsupported depth, more than 2^28 pixels or an
  // allocation failure.
  if (Width <= 0 || Height <= 0) return nullptr;
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 16 && BitCount != 24 &&
      BitCount != 32)
    return nullptr;
  if (static_cast<std::int64_t>(Width) * Height > kMaxPixels) return nullptr;
  // Rows round up to whole 32-bit words: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes.
  std::int64_t Stride = (static_cast<std::int64_t>(Width) * BitCount + 31) / 32 * 4;
  std::int64_t Bytes = Stride * Height;
  // Zeroed, so a new section starts black, or at index 0 for indexed depths.
  void* Mem = std::calloc(static_cast<std::size_t>(Bytes), 1);
  if (!Mem) return nullptr;
  auto* B = new TGdiBitmap;
  B->Width = Width;
  B->Height = Height;
  B->BitCount = BitCount;
  B->BottomUp = BottomUp;
  B->Stride = static_cast<int>(Stride);
  B->Bits = static_cast<BYTE*>(Mem);
  if (BitCount <= 8) {
    // Indexed sections always hold the full table of 2^BitCount entries, black unless Colors
    // supplies them; supplied colours beyond that are dropped.
    B->Colors.assign(std::size_t{1} << BitCount, RGBQUAD{});
    if (Colors)
      std::copy_n(Colors, std::min<int>(ColorCount, static_cast<int>(B->Colors.size())),
                  B->Colors.begin());
    B->ColorsChanged();
  }
  return B;
}

}  // namespace

HBITMAP CreateSection(int Width, int Height, int BitCount, bool BottomUp, const RGBQUAD* Colors,
                      int ColorCount) {
  TGdiBitmap* B = AllocSection(Width, Height, BitCount, BottomUp, Colors, ColorCount);
  return B ? Register(B) : nullptr;
}

// The height's sign chooses the layout, positive meaning bottom-up storage. *Bits is cleared first
// so it stays null on failure. INT32_MIN is refused because its magnitude does not fit in an int.
// The DC, Section and Offset arguments play no part.
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFO* Info, UINT Usage, void** Bits, void* Section,
                         DWORD Offset) {
  (void)DC;
  (void)Section;
  (void)Offset;
  if (Bits) *Bits = nullptr;
  if (!Info || Usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& H = Info->bmiHeader;
  if (H.biHeight == 0 || H.biHeight == INT32_MIN || H.biPlanes != 1) return nullptr;
  bool BitFields = H.biCompression == BI_BITFIELDS;
  // Bit fields are accepted only at 16 and 32 bits; any other compression but BI_RGB is refused.
  if (H.biCompression != BI_RGB && !(BitFields && (H.biBitCount == 16 || H.biBitCount == 32)))
    return nullptr;
  int Count = 0;
  if (H.biBitCount <= 8) {
    // A ClrUsed of 0 means the full table; larger counts are capped at 256.
    Count = H.biClrUsed ? static_cast<int>(std::min<DWORD>(H.biClrUsed, 256)) : 1 << H.biBitCount;
  }
  HBITMAP B = CreateSection(H.biWidth, H.biHeight < 0 ? -H.biHeight : H.biHeight, H.biBitCount,
                            H.biHeight > 0, Info->bmiColors, Count);
  if (!B) return nullptr;
  if (BitFields) {
    B->Compression = BI_BITFIELDS;
    // The masks are read from the start of bmiColors, where bit-fields data keeps them.
    std::memcpy(B->Masks, Info->bmiColors, sizeof B->Masks);
  }
  if (Bits) *Bits = B->Bits;
  return B;
}

// Always a 32-bit top-down section, whatever the DC.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height) {
  (void)DC;
  return CreateSection(Width, Height, 32, false);
}

// Only the low 24 bits of the colour are kept.
HBRUSH CreateSolidBrush(COLORREF Color) { return Register(NewBrush(BS_SOLID, Color & 0xFFFFFF)); }

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
  if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS) return nullptr;
  return Register(NewBrush(BS_HATCHED, Color & 0xFFFFFF, Hatch));
}

HPEN CreatePen(int Style, int Width, COLORREF Color) {
  if (Style < PS_SOLID || Style > PS_INSIDEFRAME) return nullptr;
  return Register(NewPen(Style, Width, Color & 0xFFFFFF));
}

HFONT CreateFontIndirect(const LOGFONT* Font) {
  if (!Font) return nullptr;
  auto* F = new TGdiFont;
  F->Font = *Font;
  return Register(F);
}

// An index in range whose slot no stock object fills still gives null.
HGDIOBJ GetStockObject(int Index) {
  if (Index < 0 || Index >= static_cast<int>(std::size(Gdi().StockObjects))) return nullptr;
  return Gdi().StockObjects[Index];
}

// Returns 0 for an unknown handle or one still selected in a DC or saved state; stock objects
// report success but are kept.
BOOL DeleteObject(HGDIOBJ Obj) {
  TGdiObject* O = CheckObject(Obj);
  if (!O) return 0;
  if (O->Stock) return 1;
  if (O->SelectCount > 0) return 0;
  Gdi().Objects.erase(O);
  delete O;
  return 1;
}

// Deletes even a selected object: in every DC's current and saved states it is swapped for the
// stock object of its type, references moving over, and then it is deleted as by DeleteObject.
void ForceDeleteObject(HGDIOBJ Obj) {
  TGdiObject* O = CheckObject(Obj);
  if (!O || O->Stock) return;
  if (O->SelectCount > 0) {
    TGdiObject* Stock = StockFor(O->Type());
    auto Replace = [&](TDcState& S, TDeviceContext* DC) {
      // Generic over the four slot types; only a slot holding O changes.
      auto Swap = [&](auto*& Slot) {
        if (Slot == O) {
          Unref(O);
          Slot = static_cast<std::remove_reference_t<decltype(Slot)>>(Stock);
          Ref(Stock, DC);
        }
      };
      Swap(S.Bitmap);
      Swap(S.Brush);
      Swap(S.Pen);
      Swap(S.Font);
    };
    for (const TDeviceContext* C : Gdi().DCs) {
      // DCs holds const pointers, so the cast is needed to change a state.
      auto* DC = const_cast<TDeviceContext*>(C);
      Replace(DC->State, DC);
      for (TDcState& S : DC->Saved) Replace(S, DC);
    }
  }
  DeleteObject(O);
}

UINT GetObjectType(HGDIOBJ Obj) {
  TGdiObject* O = CheckObject(Obj);
  return O ? O->Type() : 0;
}

// With Out null it returns the size it would write; with Size too small it returns 0 and writes
// nothing. Regions and unknown types give 0.
int GetObject(HGDIOBJ Obj, int Size, void* Out) {
  TGdiObject* O = CheckObject(Obj);
  if (!O || Size < 0) return 0;
  auto Answer = [&](const auto& Value) -> int {
    using T = std::decay_t<decltype(Value)>;
    if (!Out) return static_cast<int>(sizeof(T));
    if (Size < static_cast<int>(sizeof(T))) return 0;
    *static_cast<T*>(Out) = Value;
    return static_cast<int>(sizeof(T));
  };
  switch (O->Type()) {
    case OBJ_BITMAP: {
      auto* B = static_cast<TGdiBitmap*>(O);
      BITMAP Bm;
      Bm.bmType = 0;
      Bm.bmWidth = B->Width;
      Bm.bmHeight = B->Height;
      Bm.bmWidthBytes = B->Stride;
      Bm.bmPlanes = 1;
      Bm.bmBitsPixel = static_cast<WORD>(B->BitCount);
      Bm.bmBits = B->Bits;
      // A buffer large enough for a DIBSECTION gets one; otherwise, and when only the size is
      // asked, a bitmap answers with a BITMAP.
      if (Out && Size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION Ds;
        Ds.dsBm = Bm;
        Ds.dsBmih.biWidth = B->Width;
        // A negative height marks top-down storage, as in CreateDIBSection.
        Ds.dsBmih.biHeight = B->BottomUp ? B->Height : -B->Height;
        Ds.dsBmih.biBitCount = static_cast<WORD>(B->BitCount);
        Ds.dsBmih.biCompression = B->Compression;
        Ds.dsBmih.biSizeImage = static_cast<DWORD>(B->Stride) * static_cast<DWORD>(B->Height);
        Ds.dsBmih.biClrUsed = static_cast<DWORD>(B->Colors.size());
        // Sections without bit fields report the masks of their fixed layout: five bits per
        // channel at 16 bits, eight at 32.
        if (B->Compression == BI_BITFIELDS) {
          std::memcpy(Ds.dsBitfields, B->Masks, sizeof Ds.dsBitfields);
        } else if (B->BitCount == 16) {
          Ds.dsBitfields[0] = 0x7C00;
          Ds.dsBitfields[1] = 0x03E0;
          Ds.dsBitfields[2] = 0x001F;
        } else if (B->BitCount == 32) {
          Ds.dsBitfields[0] = 0xFF0000;
          Ds.dsBitfields[1] = 0x00FF00;
          Ds.dsBitfields[2] = 0x0000FF;
        }
        return Answer(Ds);
      }
      return Answer(Bm);
    }
    case OBJ_PEN: {
      auto* P = static_cast<TGdiPen*>(O);
      LOGPEN L;
      L.lopnStyle = static_cast<UINT>(P->Style);
      L.lopnWidth = {P->Width, 0};
      L.lopnColor = P->Color;
      return Answer(L);
    }
    case OBJ_BRUSH: {
      auto* B = static_cast<TGdiBrush*>(O);
      LOGBRUSH L;
      L.lbStyle = static_cast<UINT>(B->Style);
      L.lbColor = B->Color;
      L.lbHatch = static_cast<std::uintptr_t>(B->Hatch);
      return Answer(L);
    }
    case OBJ_FONT: {
      if (!Out) return static_cast<int>(sizeof(LOGFONT));
      if (Size < static_cast<int>(sizeof(LOGFONT))) return 0;
      *static_cast<LOGFONT*>(Out) = static_cast<TGdiFont*>(O)->Font;
      return static_cast<int>(sizeof(LOGFONT));
    }
    default: return 0;
  }
}

// ---- Device contexts -------------------------------------------------------------------------

TSize TDeviceContext::DeviceSize() const {
  // A target DC measures by its Extent, a memory DC by its selected bitmap; anything else is 0 x
  // 0.
  if (Target) return Extent;
  if (State.Bitmap) return {State.Bitmap->Width, State.Bitmap->Height};
  return {};
}

// The DC argument is ignored; the new DC holds the stock 1 x 1 bitmap, so selecting a bitmap into
// it returns that as the old one.
HDC CreateCompatibleDC(HDC DC) {
  (void)DC;
  TDeviceContext* D = NewDC();
  D->State.Bitmap = Gdi().StockBitmap;
  Ref(D->State.Bitmap, D);
  return D;
}

HDC CreateTargetDC(std::shared_ptr<TDcTarget> Target, POINT Origin, TSize Extent,
                   const TRegionData* BaseClip) {
  // A null target gives a null DC.
  if (!Target) return nullptr;
  TDeviceContext* D = NewDC();
  D->Target = std::move(Target);
  SetTargetDCArea(D, Origin, Extent, BaseClip);
  return D;
}

// Negative extents become 0; a null BaseClip removes the base clip, any other is copied. Only
// target DCs are changed.
void SetTargetDCArea(HDC DC, POINT Origin, TSize Extent, const TRegionData* BaseClip) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !D->Target) return;
  D->Origin = Origin;
  D->Extent = {std::max(0, Extent.cx), std::max(0, Extent.cy)};
  D->HasBaseClip = BaseClip != nullptr;
  D->BaseClip = BaseClip ? *BaseClip : TRegionData();
}

TDcTarget* GetDCTarget(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  return D ? D->Target.get() : nullptr;
}

// Releases the references of the current and every saved state so their objects can be deleted
// afterwards.
BOOL DeleteDC(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  UnrefState(D->State);
  for (const TDcState& S : D->Saved) UnrefState(S);
  Gdi().DCs.erase(D);
  delete D;
  return 1;
}

// The region drawing may touch, in device coordinates: the device area cut to the target's surface
// moved by -Origin, then intersected with the base clip and the DC's own clip. An invalid surface
// or no overlap gives an empty region.
TRegionData EffectiveClip(TDeviceContext* D) {
  TSize Size = D->DeviceSize();
  TRect Area{0, 0, Size.cx, Size.cy};
  if (D->Target) {
    TPixelView V = D->Target->Surface();
    if (!V.Valid()) return {};
    TRect Surf = V.Bounds().Offset(-D->Origin.X, -D->Origin.Y);
    if (!IntersectRect(Area, Area, Surf)) return {};
  }
  TRegionData R(Area);
  if (D->HasBaseClip) R = TRegionData::Combine(R, D->BaseClip, RGN_AND);
  if (D->State.HasClip) R = TRegionData::Combine(R, D->State.Clip, RGN_AND);
  return R;
}

// Returns the previous object of the same kind, or null on failure; selecting the object already
// there changes no counts.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj) {
  TDeviceContext* D = CheckDC(DC);
  TGdiObject* O = CheckObject(Obj);
  if (!D || !O) return nullptr;
  auto Swap = [&](auto*& Slot) -> HGDIOBJ {
    auto* Old = Slot;
    if (Old == O) return Old;
    Ref(O, D);
    Unref(Old);
    Slot = static_cast<std::remove_reference_t<decltype(Slot)>>(O);
    return Old;
  };
  switch (O->Type()) {
    case OBJ_BITMAP:
      // Target DCs draw to their surface and take no bitmap; a bitmap held by another DC is
      // refused.
      if (D->Target) return nullptr;
      if (O->SelectedIn && O->SelectedIn != D) return nullptr;
      return Swap(D->State.Bitmap);
    case OBJ_BRUSH: return Swap(D->State.Brush);
    case OBJ_PEN: return Swap(D->State.Pen);
    case OBJ_FONT: return Swap(D->State.Font);
    case OBJ_REGION: {
      // As the platform does: the answer is the new clip's kind.
      int Kind = SelectClipRgn(DC, static_cast<HRGN>(O));
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(Kind));
    }
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC DC, UINT Type) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return nullptr;
  switch (Type) {
    case OBJ_BITMAP: return D->State.Bitmap;
    case OBJ_BRUSH: return D->State.Brush;
    case OBJ_PEN: return D->State.Pen;
    case OBJ_FONT: return D->State.Font;
    default: return nullptr;
  }
}

// Copies at most Count entries from Start and returns how many: with 16 entries, Start 10 and
// Count 10 give 6. Bitmaps above 8 bits have an empty table and always give 0.
UINT GetDIBColorTable(HDC DC, UINT Start, UINT Count, RGBQUAD* Colors) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !D->State.Bitmap || !Colors) return 0;
  auto& Table = D->State.Bitmap->Colors;
  if (Start >= Table.size()) return 0;
  UINT N = std::min<UINT>(Count, static_cast<UINT>(Table.size()) - Start);
  std::copy_n(Table.begin() + Start, N, Colors);
  return N;
}

// Same clipping as GetDIBColorTable; the matcher is rebuilt after the copy.
UINT SetDIBColorTable(HDC DC, UINT Start, UINT Count, const RGBQUAD* Colors) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !D->State.Bitmap || !Colors) return 0;
  TGdiBitmap* B = D->State.Bitmap;
  if (Start >= B->Colors.size()) return 0;
  UINT N = std::min<UINT>(Count, static_cast<UINT>(B->Colors.size()) - Start);
  std::copy_n(Colors, N, B->Colors.begin() + Start);
  B->ColorsChanged();
  return N;
}

// Depth, planes and resolution are fixed answers that need no DC; only the sizes read it.
int GetDeviceCaps(HDC DC, int Index) {
  TDeviceContext* D = CheckDC(DC);
  switch (Index) {
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return D ? D->DeviceSize().cx : 0;
    case VERTRES: return D ? D->DeviceSize().cy : 0;
    default: return 0;
  }
}

int ScreenBitsPerPixel() { return 32; }

namespace {

// Field picks which origin of the state changes; Relative adds X and Y to it, otherwise they
// replace it. Old receives the value before.
BOOL SetPoint(HDC DC, POINT TDcState::*Field, int X, int Y, POINT* Old, bool Relative) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  POINT& P = D->State.*Field;
  if (Old) *Old = P;
  P = Relative ? POINT{P.X + X, P.Y + Y} : POINT{X, Y};
  return 1;
}

}  // namespace

BOOL GetWindowOrgEx(HDC DC, POINT* Point) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Point) return 0;
  *Point = D->State.WindowOrg;
  return 1;
}
BOOL SetWindowOrgEx(HDC DC, int X, int Y, POINT* Old) {
  return SetPoint(DC, &TDcState::WindowOrg, X, Y, Old, false);
}
BOOL OffsetWindowOrgEx(HDC DC, int X, int Y, POINT* Old) {
  return SetPoint(DC, &TDcState::WindowOrg, X, Y, Old, true);
}
BOOL GetViewportOrgEx(HDC DC, POINT* Point) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Point) return 0;
  *Point = D->State.ViewportOrg;
  return 1;
}
BOOL SetViewportOrgEx(HDC DC, int X, int Y, POINT* Old) {
  return SetPoint(DC, &TDcState::ViewportOrg, X, Y, Old, false);
}
BOOL OffsetViewportOrgEx(HDC DC, int X, int Y, POINT* Old) {
  return SetPoint(DC, &TDcState::ViewportOrg, X, Y, Old, true);
}

// The saved copy and the current state both hold each object, so each gains a reference. The
// result is the new depth, the level RestoreDC takes.
int SaveDC(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  D->Saved.push_back(D->State);
  RefState(D->State, D);
  return static_cast<int>(D->Saved.size());
}

BOOL RestoreDC(HDC DC, int SavedDC) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || SavedDC == 0) return 0;
  int Depth = static_cast<int>(D->Saved.size());
  // A positive SavedDC names a level, a negative one counts back from the top: at depth 3, -1 is
  // level 3 and -3 is level 1.
  int Level = SavedDC > 0 ? SavedDC : Depth + 1 + SavedDC;
  if (Level < 1 || Level > Depth) return 0;
  // Levels above the target are dropped with their references; restoring level 2 at depth 3 pops
  // level 3, then makes level 2 current, leaving depth 1.
  while (static_cast<int>(D->Saved.size()) > Level) {
    UnrefState(D->Saved.back());
    D->Saved.pop_back();
  }
  // The saved state's references carry over to the current one, so only the outgoing state is
  // released.
  UnrefState(D->State);
  D->State = std::move(D->Saved.back());
  D->Saved.pop_back();
  return 1;
}

COLORREF SetTextColor(HDC DC, COLORREF Color) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return CLR_INVALID;
  // Returns the old colour; only the low 24 bits of the new one are stored.
  return std::exchange(D->State.TextColor, Color & 0xFFFFFF);
}
COLORREF GetTextColor(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  return D ? D->State.TextColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC DC, COLORREF Color) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return CLR_INVALID;
  return std::exchange(D->State.BkColor, Color & 0xFFFFFF);
}
COLORREF GetBkColor(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  return D ? D->State.BkColor : CLR_INVALID;
}
int SetBkMode(HDC DC, int Mode) {
  TDeviceContext* D = CheckDC(DC);
  // Modes other than TRANSPARENT and OPAQUE are refused with 0.
  if (!D || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
  return std::exchange(D->State.BkMode, Mode);
}
int GetBkMode(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  return D ? D->State.BkMode : 0;
}
int SetStretchBltMode(HDC DC, int Mode) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || Mode < BLACKONWHITE || Mode > HALFTONE) return 0;
  return std::exchange(D->State.StretchMode, Mode);
}
int GetStretchBltMode(HDC DC) {
  TDeviceContext* D = CheckDC(DC);
  return D ? D->State.StretchMode : 0;
}

BOOL MoveToEx(HDC DC, int X, int Y, POINT* Old) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return 0;
  if (Old) *Old = D->State.PenPos;
  // The position is stored in logical coordinates, as given.
  D->State.PenPos = {X, Y};
  return 1;
}

// ---- Regions ---------------------------------------------------------------------------------

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom) {
  // Corners (10, 20, 0, 5), for example, give the rectangle (0, 5, 10, 20).
  auto* R = new TGdiRegion;
  // The platform orders the corners of a region's rectangle.
  R->Data = TRegionData(TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
                              std::max(Top, Bottom)});
  return Register(R);
}

HRGN CreateRectRgnIndirect(const RECT* Rect) {
  if (!Rect) return nullptr;
  return CreateRectRgn(Rect->Left, Rect->Top, Rect->Right, Rect->Bottom);
}

HRGN CreateRgnFromRects(const RECT* Rects, int Count) {
  // A count of 0 gives an empty region and allows null Rects.
  if (Count < 0 || (Count > 0 && !Rects)) return nullptr;
  auto* R = new TGdiRegion;
  R->Data = TRegionData::FromRects(Rects, static_cast<std::size_t>(Count));
  return Register(R);
}

// Returns the region's total rectangle count whatever Capacity is, copying at most Capacity of
// them; call with null Rects to learn the count.
int GetRgnRects(HRGN Rgn, RECT* Rects, int Capacity) {
  TGdiRegion* R = CheckRegion(Rgn);
  if (!R) return 0;
  const auto& All = R->Data.Rects();
  if (Rects)
    std::copy_n(All.begin(), std::min<std::size_t>(All.size(), std::max(0, Capacity)), Rects);
  return static_cast<int>(All.size());
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode) {
  TGdiRegion* D = CheckRegion(Dest);
  TGdiRegion* A = CheckRegion(Src1);
  TGdiRegion* B = CheckRegion(Src2);
  if (!D || !A || Mode < RGN_AND || Mode > RGN_COPY) return ERROR_REGION;
  if (Mode != RGN_COPY && !B) return ERROR_REGION;
  // RGN_COPY needs only Src1. Dest may be one of the sources, since the result is built before it
  // is stored.
  D->Data = Mode == RGN_COPY ? A->Data : TRegionData::Combine(A->Data, B->Data, Mode);
  return D->Data.Kind();
}

int OffsetRgn(HRGN Rgn, int X, int Y) {
  TGdiRegion* R = CheckRegion(Rgn);
  if (!R) return ERROR_REGION;
  R->Data.Offset(X, Y);
  return R->Data.Kind();
}

int GetRgnBox(HRGN Rgn, RECT* Rect) {
  TGdiRegion* R = CheckRegion(Rgn);
  if (!R || !Rect) return ERROR_REGION;
  *Rect = R->Data.Box();
  return R->Data.Kind();
}

BOOL PtInRegion(HRGN Rgn, int X, int Y) {
  TGdiRegion* R = CheckRegion(Rgn);
  return R && R->Data.Contains(X, Y);
}

BOOL RectInRegion(HRGN Rgn, const RECT* Rect) {
  TGdiRegion* R = CheckRegion(Rgn);
  return R && Rect && R->Data.Intersects(*Rect);
}

BOOL EqualRgn(HRGN A, HRGN B) {
  TGdiRegion* RA = CheckRegion(A);
  TGdiRegion* RB = CheckRegion(B);
  return RA && RB && RA->Data == RB->Data;
}

BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom) {
  TGdiRegion* R = CheckRegion(Rgn);
  if (!R) return 0;
  // Corners are ordered as in CreateRectRgn; the result is 1 for any valid region.
  R->Data = TRegionData(TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
                              std::max(Top, Bottom)});
  return 1;
}

// ---- Clipping --------------------------------------------------------------------------------

int SelectClipRgn(HDC DC, HRGN Rgn) {
  // The region's data is copied, so changing or deleting the region later leaves the DC's clip as
  // it is; a null region removes the clip. The answer is the kind of the clip in force, device
  // area and base clip included.
  TDeviceContext* D = CheckDC(DC);
  if (!D) return ERROR_REGION;
  if (!Rgn) {
    D->State.HasClip = false;
    D->State.Clip = {};
  } else {
    TGdiRegion* R = CheckRegion(Rgn);
    if (!R) return ERROR_REGION;
    D->State.HasClip = true;
    D->State.Clip = R->Data;
  }
  return ClipKind(D);
}

namespace {

int CombineClipRect(HDC DC, int Left, int Top, int Right, int Bottom, int Mode) {
  TDeviceContext* D = CheckDC(DC);
  if (!D) return ERROR_REGION;
  // Corners are logical and become device coordinates here, where the clip is kept.
  POINT A = D->ToDevice(Left, Top);
  POINT B = D->ToDevice(Right, Bottom);
  TRegionData R(
      TRect{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)});
  if (!D->State.HasClip) {
    // Without a clip of its own the DC's whole device area is the starting point.
    TSize S = D->DeviceSize();
    // So ExcludeClipRect on a DC without a clip leaves the device area minus the rectangle, not an
    // empty clip.
    D->State.Clip = TRegionData(TRect{0, 0, S.cx, S.cy});
    D->State.HasClip = true;
  }
  D->State.Clip = TRegionData::Combine(D->State.Clip, R, Mode);
  return ClipKind(D);
}

}  // namespace

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  return CombineClipRect(DC, Left, Top, Right, Bottom, RGN_AND);
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  return CombineClipRect(DC, Left, Top, Right, Bottom, RGN_DIFF);
}

// The box of the clip in force, turned back into logical coordinates; an empty clip gives an
// all-zero rectangle.
int GetClipBox(HDC DC, RECT* Rect) {
  TDeviceContext* D = CheckDC(DC);
  if (!D || !Rect) return ERROR_REGION;
  TRegionData R = EffectiveClip(D);
  // Back to logical coordinates.
  *Rect = R.Box().Offset(D->State.WindowOrg.X - D->State.ViewportOrg.X,
                         D->State.WindowOrg.Y - D->State.ViewportOrg.Y);
  if (R.Empty()) *Rect = {};
  return R.Kind();
}

// -1 for a bad DC or region, 0 when the DC has no clip of its own (Rgn untouched), 1 after copying
// it; the copy is in device coordinates and leaves out the device area and base clip.
int GetClipRgn(HDC DC, HRGN Rgn) {
  TDeviceContext* D = CheckDC(DC);
  TGdiRegion* R = CheckRegion(Rgn);
  if (!D || !R) return -1;
  if (!D->State.HasClip) return 0;
  R->Data = D->State.Clip;
  return 1;
}

}  // namespace lx
