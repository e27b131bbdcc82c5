/*
 * Image lists keep each image as a row-major vector of packed 32-bit pixels at the list's fixed
 * Width x Height, built from bitmaps by nearest-pixel scaling and masking, and drawn through a
 * temporary 32-bit alpha bitmap. Every edit ends in Change, which BeginUpdate and EndUpdate can
 * hold back, and which notifies the registered TChangeLinks and then OnChange. Form data stores
 * the entries as one bitmap with the images stacked top to bottom. TVirtualImageList draws from a
 * TCustomImageCollection instead, dropping it when that component is removed. TPictureCollection
 * holds named pictures whose changes reach its OnChange.
 */
#include "platform/graphics/imglist.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/classes.h"
#include "platform/core/typinfo.h"

namespace lx {

namespace {

// Straight alpha halved, as a disabled image shows it: round(a / 256 * 128), ties to even.
std::uint32_t HalfAlpha(std::uint32_t Pixel) {
  // Colour bits are kept. For example, alpha 255 gives 127.5, which rounds to 128, and alpha 3
  // gives 1.5, which rounds to 2.
  const double A = static_cast<double>(Pixel >> 24);
  const auto Half = static_cast<std::uint32_t>(std::nearbyint(A / 256.0 * 128.0));
  return (Pixel & 0x00FFFFFFu) | (Half << 24);
}

// A 32-bit copy of any bitmap, so that its pixels can be read as B, G, R, A bytes.
std::unique_ptr<TBitmap> As32Bit(TBitmap* Source) {
  // The conversion works on a copy, so the caller's bitmap keeps its own pixel format.
  auto Copy = std::make_unique<TBitmap>();
  Copy->Assign(Source);
  if (Copy->PixelFormat() != pf32bit) Copy->SetPixelFormat(pf32bit);
  return Copy;
}

}  // namespace

const TEnumInfo& TextLayoutType() {
  return EnumType("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
}

// ---- TChangeLink ---------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
  // Leaves the list it was registered with, so that list holds no pointer to a destroyed link.
  if (FSender != nullptr) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

// ---- TCustomImageList ----------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  // Clears each link's sender first, so a link destroyed later does not call back into this list.
  for (TChangeLink* L : FLinks) L->SetSender(nullptr);
  FLinks.clear();
}

// Sizes are clamped to at least 1, so SetSize(0, 20) gives 1 x 20. An unchanged size returns
// early. Otherwise every entry is dropped, because entries hold exactly Width x Height pixels of
// the old size.
void TCustomImageList::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(1, AWidth);
  AHeight = std::max(1, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  FEntries.clear();
  SizeChanged();
  Change();
}

int TCustomImageList::Count() const { return static_cast<int>(FEntries.size()); }

// A null canvas or an index outside the entries draws nothing. Entry pixels are 0xAARRGGBB, which
// matches the B, G, R, A byte order of a 32-bit scanline, so they are copied as whole words.
void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (Canvas == nullptr || Index < 0 || Index >= static_cast<int>(FEntries.size())) return;
  const TEntry& E = FEntries[static_cast<std::size_t>(Index)];
  TBitmap Tmp;
  Tmp.SetPixelFormat(pf32bit);
  Tmp.SetSize(FWidth, FHeight);
  Tmp.SetAlphaFormat(afDefined);
  for (int y = 0; y < FHeight; ++y) {
    auto* Row = static_cast<std::uint32_t*>(Tmp.ScanLine(y));
    for (int x = 0; x < FWidth; ++x) {
      const std::uint32_t P = E[static_cast<std::size_t>(y) * FWidth + x];
      Row[x] = Enabled ? P : HalfAlpha(P);
    }
  }
  Tmp.Draw(Canvas, Rect(X, Y, X + FWidth, Y + FHeight));
}

// Alpha is recovered from the largest channel difference between the two draws. An opaque pixel
// differs by 0, giving alpha 255 and colour = black * 255 / 255, the colour as drawn. A fully
// transparent pixel gives 0 over black and 255 over white, so alpha is 0 and the colour is set to
// 0.
bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (Image == nullptr || Index < 0 || Index >= Count()) return false;
  // Drawn once over black and once over white: the two results give back colour and alpha of
  // whatever the list draws (white - black = 255 - alpha; black = colour * alpha).
  TBitmap Black, White;
  for (TBitmap* B : {&Black, &White}) {
    B->SetPixelFormat(pf32bit);
    B->SetSize(FWidth, FHeight);
    B->Canvas()->Brush()->SetColor(B == &Black ? clBlack : clWhite);
    B->Canvas()->FillRect(Rect(0, 0, FWidth, FHeight));
    Draw(B->Canvas(), 0, 0, Index, true);
  }
  Image->SetPixelFormat(pf32bit);
  Image->SetSize(FWidth, FHeight);
  Image->SetAlphaFormat(afDefined);
  for (int y = 0; y < FHeight; ++y) {
    const auto* B = static_cast<const BYTE*>(Black.ScanLine(y));
    const auto* W = static_cast<const BYTE*>(White.ScanLine(y));
    auto* D = static_cast<BYTE*>(Image->ScanLine(y));
    for (int x = 0; x < FWidth; ++x) {
      int Span = 0;
      for (int c = 0; c < 3; ++c) Span = std::max(Span, W[4 * x + c] - B[4 * x + c]);
      const int A = 255 - Span;
      for (int c = 0; c < 3; ++c)
        D[4 * x + c] =
            A == 0 ? 0 : static_cast<BYTE>(std::min(255, (B[4 * x + c] * 255 + A / 2) / A));
      D[4 * x + 3] = static_cast<BYTE>(A);
    }
  }
  return true;
}

// Each destination pixel takes the source pixel at x * SW / FWidth, y * SH / FHeight, computed in
// 64 bits. With FHeight 16 and SH 32, row 5 reads source row 10. A null or empty image gives an
// all-transparent entry. Only 32-bit bitmaps with afDefined alpha keep their alpha; other images
// start opaque.
TCustomImageList::TEntry TCustomImageList::MakeEntry(TBitmap* Image, TBitmap* Mask,
                                                     bool UseMaskColor, TColor MaskColor) const {
  TEntry E(static_cast<std::size_t>(FWidth) * FHeight, 0);
  if (Image == nullptr || Image->Empty()) return E;
  const bool KeepAlpha = Image->PixelFormat() == pf32bit && Image->AlphaFormat() == afDefined;
  std::unique_ptr<TBitmap> Src = As32Bit(Image);
  std::unique_ptr<TBitmap> M = Mask != nullptr && !Mask->Empty() ? As32Bit(Mask) : nullptr;
  const std::uint32_t Key = static_cast<std::uint32_t>(ColorToRGB(MaskColor));
  const int SW = Src->Width(), SH = Src->Height();
  for (int y = 0; y < FHeight; ++y) {
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * SH / FHeight);
    const auto* Row = static_cast<const BYTE*>(Src->ScanLine(sy));
    const BYTE* MRow = nullptr;
    // A mask smaller than the image leaves the uncovered pixels at the image's own alpha.
    if (M && sy < M->Height()) MRow = static_cast<const BYTE*>(M->ScanLine(sy));
    for (int x = 0; x < FWidth; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * SW / FWidth);
      const BYTE* P = Row + 4 * sx;
      std::uint32_t A = KeepAlpha ? P[3] : 255;
      if (MRow != nullptr && sx < M->Width()) {
        const BYTE* Q = MRow + 4 * sx;
        // Any non-black mask pixel makes the image pixel fully transparent.
        if (Q[0] != 0 || Q[1] != 0 || Q[2] != 0) A = 0;
      }
      // TColor is 0x00BBGGRR.
      if (UseMaskColor && P[2] == (Key & 0xFF) && P[1] == ((Key >> 8) & 0xFF) &&
          P[0] == ((Key >> 16) & 0xFF))
        A = 0;
      E[static_cast<std::size_t>(y) * FWidth + x] =
          (A << 24) | (std::uint32_t{P[2]} << 16) | (std::uint32_t{P[1]} << 8) | P[0];
    }
  }
  return E;
}

// Returns the index of the new entry, which is the last one.
int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  FEntries.push_back(MakeEntry(Image, Mask, false, clNone));
  Change();
  return static_cast<int>(FEntries.size()) - 1;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  FEntries.push_back(MakeEntry(Image, nullptr, true, MaskColor));
  Change();
  return static_cast<int>(FEntries.size()) - 1;
}

// Index may equal Count, which appends, whereas Replace and Delete need an existing index.
void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index > static_cast<int>(FEntries.size()))
    throw EListError("Image list index out of bounds (" + std::to_string(Index) + ")");
  FEntries.insert(FEntries.begin() + Index, MakeEntry(Image, Mask, false, clNone));
  Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index >= static_cast<int>(FEntries.size()))
    throw EListError("Image list index out of bounds (" + std::to_string(Index) + ")");
  FEntries[static_cast<std::size_t>(Index)] = MakeEntry(Image, Mask, false, clNone);
  Change();
}

void TCustomImageList::Delete(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FEntries.size()))
    throw EListError("Image list index out of bounds (" + std::to_string(Index) + ")");
  FEntries.erase(FEntries.begin() + Index);
  Change();
}

void TCustomImageList::Clear() {
  // Clearing an already empty list sends no notification.
  if (FEntries.empty()) return;
  FEntries.clear();
  Change();
}

// Calls nest: only the outermost EndUpdate sends a held-back change, and it sends a single Change
// however many edits were made.
void TCustomImageList::BeginUpdate() { ++FUpdateCount; }

void TCustomImageList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the counter never goes below zero.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Change();
  }
}

void TCustomImageList::RegisterChanges(TChangeLink* Link) {
  if (Link == nullptr) return;
  // A link belongs to one list at a time, so it is first taken from its previous list. A link
  // registered twice is stored once.
  if (Link->Sender() != nullptr && Link->Sender() != this) Link->Sender()->UnRegisterChanges(Link);
  if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end()) FLinks.push_back(Link);
  Link->SetSender(this);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Link) {
  auto It = std::find(FLinks.begin(), FLinks.end(), Link);
  if (It == FLinks.end()) return;
  FLinks.erase(It);
  Link->SetSender(nullptr);
}

// During an update, changes only set a flag. Otherwise the links are notified in registration
// order, and OnChange runs last.
void TCustomImageList::Change() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  // A link's handler may unregister links (or itself): walk a copy, skipping the gone ones.
  const std::vector<TChangeLink*> Links = FLinks;
  for (TChangeLink* L : Links)
    if (std::find(FLinks.begin(), FLinks.end(), L) != FLinks.end()) L->Change();
  if (OnChange) OnChange(this);
}

// The strip must be exactly Width pixels wide, with a height that is a multiple of Height. With a
// size of 16 x 16, a 16 x 48 strip gives 3 entries, and a strip of height 0 gives none. The
// entries are built apart from FEntries, so a failed read leaves the list as it was.
void TCustomImageList::ReadData(TStream& Stream) {
  TBitmap Strip;
  try {
    Strip.LoadFromStream(&Stream);
  } catch (const EInvalidGraphic& E) {
    throw EReadError(std::string("Image list data is not valid: ") + E.what());
  }
  if (Strip.Width() != FWidth || Strip.Height() % FHeight != 0)
    throw EReadError("Image list data of " + std::to_string(Strip.Width()) + " x " +
                     std::to_string(Strip.Height()) + " pixels does not fit images of " +
                     std::to_string(FWidth) + " x " + std::to_string(FHeight));
  std::unique_ptr<TBitmap> Src = As32Bit(&Strip);
  // The format is tested on the loaded strip, not on the 32-bit copy. Strips with fewer bits get
  // opaque alpha.
  const bool HasAlpha = Strip.PixelFormat() == pf32bit;
  std::vector<TEntry> Entries(static_cast<std::size_t>(Strip.Height() / FHeight));
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    TEntry& E = Entries[i];
    E.resize(static_cast<std::size_t>(FWidth) * FHeight);
    for (int y = 0; y < FHeight; ++y) {
      const auto* Row =
          static_cast<const std::uint32_t*>(Src->ScanLine(static_cast<int>(i) * FHeight + y));
      for (int x = 0; x < FWidth; ++x)
        E[static_cast<std::size_t>(y) * FWidth + x] = HasAlpha ? Row[x] : (Row[x] | 0xFF000000u);
    }
  }
  FEntries = std::move(Entries);
  Change();
}

void TCustomImageList::WriteData(TStream& Stream) {
  // An empty list writes no bytes. Each entry row is FWidth * 4 bytes, copied straight into the
  // strip's scanline.
  if (FEntries.empty()) return;
  TBitmap Strip;
  Strip.SetPixelFormat(pf32bit);
  Strip.SetSize(FWidth, FHeight * static_cast<int>(FEntries.size()));
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    for (int y = 0; y < FHeight; ++y)
      std::memcpy(Strip.ScanLine(static_cast<int>(i) * FHeight + y),
                  FEntries[i].data() + static_cast<std::size_t>(y) * FWidth,
                  static_cast<std::size_t>(FWidth) * 4);
  Strip.SaveToStream(&Stream);
}

// The area is captured twice, and Paint draws on one of the copies. Each byte, alpha included, is
// then averaged with the original, rounding up, so 100 and 201 give 151. The result is copied back
// over Area.
void TCustomImageList::DrawHalfOpacity(
    TCanvas* Canvas, const TRect& Area,
    const std::function<void(TCanvas* Target, const TRect& R)>& Paint) {
  if (Canvas == nullptr || Area.IsEmpty()) return;
  const int W = Area.Width(), H = Area.Height();
  TBitmap Before, After;
  for (TBitmap* B : {&Before, &After}) {
    B->SetPixelFormat(pf32bit);
    B->SetSize(W, H);
    B->Canvas()->CopyRect(Rect(0, 0, W, H), Canvas, Area);
  }
  Paint(After.Canvas(), Rect(0, 0, W, H));
  for (int y = 0; y < H; ++y) {
    const auto* O = static_cast<const BYTE*>(Before.ScanLine(y));
    auto* N = static_cast<BYTE*>(After.ScanLine(y));
    for (int i = 0; i < 4 * W; ++i) N[i] = static_cast<BYTE>((O[i] + N[i] + 1) / 2);
  }
  Canvas->CopyRect(Area, After.Canvas(), Rect(0, 0, W, H));
}

// ---- TCustomImageCollection ----------------------------------------------------------------

void TCustomImageCollection::Change() {
  if (OnChange) OnChange(this);
}

// Fits a PW x PH shape inside R, keeping its proportions, and centres it. For R of 100 x 50 and a
// 40 x 40 picture, 4000 > 2000 selects the height-bound branch, giving 50 x 50 at R.Left + 25.
// Non-positive sizes return R unchanged.
TRect TCustomImageCollection::ProportionalRect(const TRect& R, int PW, int PH) {
  const int RW = R.Width(), RH = R.Height();
  if (PW <= 0 || PH <= 0 || RW <= 0 || RH <= 0) return R;
  int W, H;
  if (static_cast<std::int64_t>(RW) * PH <= static_cast<std::int64_t>(RH) * PW) {
    W = RW;
    H = MulDiv(PH, RW, PW);
  } else {
    H = RH;
    W = MulDiv(PW, RH, PH);
  }
  const int L = R.Left + (RW - W) / 2;
  const int T = R.Top + (RH - H) / 2;
  return Rect(L, T, L + W, T + H);
}

// ---- TPictureCollection --------------------------------------------------------------------

class TPictureCollection::TItems : public TCollection {
 public:
  explicit TItems(TPictureCollection* AOwner)
      : TCollection(ItemClassOf<TPictureCollectionItem>(), AOwner), FOwnerCollection(AOwner) {}

 protected:
  // Passes every item update on to the owning collection's OnChange.
  void Update(TCollectionItem* Item) override {
    TCollection::Update(Item);
    FOwnerCollection->Change();
  }

 private:
  TPictureCollection* FOwnerCollection;
};

// The picture and its handler exist before the item joins a collection, so a change to the picture
// always has an item to mark changed.
TPictureCollectionItem::TPictureCollectionItem(TCollection* ACollection)
    : TCollectionItem(nullptr), FPicture(std::make_unique<TPicture>()) {
  FPicture->OnChange = [this](TObject*) { Changed(false); };
  if (ACollection != nullptr) SetCollection(ACollection);
}

// Detaches the handler, because the owned picture outlives this destructor body and must not call
// into the item.
TPictureCollectionItem::~TPictureCollectionItem() { FPicture->OnChange = nullptr; }

// Takes the name and the picture from another picture item; any other source goes to the base
// class.
void TPictureCollectionItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TPictureCollectionItem*>(Source)) {
    FName = S->FName;
    FPicture->Assign(S->FPicture.get());
    return;
  }
  TCollectionItem::Assign(Source);
}

void TPictureCollectionItem::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed(false);
}

std::string TPictureCollectionItem::DisplayName() const {
  return FName.empty() ? TCollectionItem::DisplayName() : FName;
}

TPictureCollection::TPictureCollection(TComponent* AOwner)
    : TCustomImageCollection(AOwner), FImages(std::make_unique<TItems>(this)) {}

TPictureCollection::~TPictureCollection() = default;

TCollection* TPictureCollection::Images() const { return FImages.get(); }

TPictureCollectionItem* TPictureCollection::Items(int Index) const {
  return static_cast<TPictureCollectionItem*>(FImages->Items(Index));
}

int TPictureCollection::Add(const std::string& AName, TGraphic* Graphic) {
  FImages->BeginUpdate();
  auto* Item = static_cast<TPictureCollectionItem*>(FImages->Add());
  Item->SetName(AName);
  Item->Picture()->SetGraphic(Graphic);
  FImages->EndUpdate();
  return Item->Index();
}

int TPictureCollection::Count() const { return FImages->Count(); }

// In range with a non-empty graphic. Both Draw methods rely on this before they use the graphic.
bool TPictureCollection::IsIndexAvailable(int Index) const {
  if (Index < 0 || Index >= FImages->Count()) return false;
  const TGraphic* G = Items(Index)->Picture()->Graphic();
  return G != nullptr && !G->Empty();
}

void TPictureCollection::Draw(TCanvas* ACanvas, const TRect& ARect, int Index, bool Proportional) {
  if (ACanvas == nullptr || !IsIndexAvailable(Index)) return;
  TGraphic* G = Items(Index)->Picture()->Graphic();
  const TRect R = Proportional ? ProportionalRect(ARect, G->Width(), G->Height()) : ARect;
  // Also skips a target rectangle that is empty as given.
  if (R.IsEmpty()) return;
  G->Draw(ACanvas, R);
}

// ---- TVirtualImageList ---------------------------------------------------------------------

TVirtualImageList::TVirtualImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

TVirtualImageList::~TVirtualImageList() {
  // Undoes the free notification taken in SetImageCollection.
  if (FImageCollection != nullptr) FImageCollection->RemoveFreeNotification(this);
}

// The free notification moves to the new collection. Change fires even when the collection is
// cleared.
void TVirtualImageList::SetImageCollection(TCustomImageCollection* Value) {
  if (Value == FImageCollection) return;
  if (FImageCollection != nullptr) FImageCollection->RemoveFreeNotification(this);
  FImageCollection = Value;
  if (Value != nullptr) Value->FreeNotification(this);
  Change();
}

void TVirtualImageList::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomImageList::Notification(AComponent, Operation);
  // Drops the pointer to a collection being removed, so that Draw and Count no longer reach it.
  if (Operation == opRemove && AComponent == FImageCollection) {
    FImageCollection = nullptr;
    Change();
  }
}

int TVirtualImageList::Count() const {
  return FImageCollection != nullptr ? FImageCollection->Count() : 0;
}

void TVirtualImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (Canvas == nullptr || FImageCollection == nullptr ||
      !FImageCollection->IsIndexAvailable(Index))
    return;
  // The image fills the list's Width x Height at X, Y, and is always fitted proportionally.
  const TRect R = Rect(X, Y, X + Width(), Y + Height());
  TCustomImageCollection* C = FImageCollection;
  if (Enabled) {
    C->Draw(Canvas, R, Index, true);
    return;
  }
  // A disabled image is blended at half strength over what the canvas already shows.
  DrawHalfOpacity(Canvas, R, [C, Index](TCanvas* Target, const TRect& Area) {
    C->Draw(Target, Area, Index, true);
  });
}

// ---- Registration --------------------------------------------------------------------------

void RegisterImageListBaseClasses() {
  // Called for its side effect of registering the TTextLayout enumeration.
  TextLayoutType();
  Published<TCustomImageList>("TCustomImageList")
      .Parent("TComponent")
      .Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16)
      .Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16)
      .Event("OnChange", &TCustomImageList::OnChange, SetMember<&TCustomImageList::OnChange>);
  // The strip is written only when HasData reports that the list has data.
  Published<TImageList>("TImageList")
      .Parent("TCustomImageList")
      .Binary(
          "Bitmap", [](TImageList& L, TStream& S) { L.ReadData(S); },
          [](TImageList& L, TStream& S) { L.WriteData(S); },
          [](TImageList& L) { return L.HasData(); });
  Published<TVirtualImageList>("TVirtualImageList")
      .Parent("TCustomImageList")
      .Component("ImageCollection", &TVirtualImageList::ImageCollection,
                 &TVirtualImageList::SetImageCollection);
  Published<TCustomImageCollection>("TCustomImageCollection").Parent("TComponent");
  Published<TPictureCollectionItem>("TPictureCollectionItem")
      .String("Name", &TPictureCollectionItem::Name, &TPictureCollectionItem::SetName)
      .Object("Picture", &TPictureCollectionItem::Picture, &TPictureCollectionItem::SetPicture);
  Published<TPictureCollection>("TPictureCollection")
      .Parent("TCustomImageCollection")
      .Collection("Images", &TPictureCollection::Images);
  RegisterClass<TImageList>("TImageList");
  RegisterClass<TVirtualImageList>("TVirtualImageList");
  RegisterClass<TPictureCollection>("TPictureCollection");
}

}  // namespace lx
