/*
 * Implements two PNG collections. TlxPngImageList is an image list whose named items each hold a
 * TlxPngImage, and it drops its items when its cell size changes outside loading.
 * TlxPngImageStorage is a plain component whose items are drawn at their own picture size. Both
 * draw through DrawPng, which shows a disabled picture from a copy whose alpha
 * MakeImageHalfTransparent has lowered. Each item takes a default name from its index when it is
 * created, and changes to the list's items reach the list through Update.
 */
#include "imagelists/lx_pngimagelist.h"

#include <cmath>
#include <cstdio>

#include "platform/core/classes.h"
#include "platform/core/typinfo.h"

namespace lx {

namespace {

// Index 3 gives "PngImage3"; 32 bytes hold any int.
std::string CreationName(int Index) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "PngImage%d", Index);
  return Buf;
}

// A null image, an empty image or a null canvas draws nothing.
void DrawPng(TlxPngImage* Image, TCanvas* Canvas, const TRect& R, bool Enabled) {
  if (Image == nullptr || Image->Empty() || Canvas == nullptr) return;
  if (Enabled) {
    Image->Draw(Canvas, R);
    return;
  }
  // A disabled picture is drawn from a copy, so the stored picture keeps its own alpha.
  TlxPngImage Copy;
  Copy.Assign(Image);
  MakeImageHalfTransparent(Copy);
  Copy.Draw(Canvas, R);
}

}  // namespace

void MakeImageHalfTransparent(TlxPngImage& Image, int Level) {
  if (Image.Empty()) return;
  const BYTE Type = Image.Header().ColorType;
  // Grey and palette pictures without alpha show their opaque pixels at Level. Their clear
  // pixels (a tRNS colour, or palette entries with their own alpha) come from the alpha plane
  // that CreateAlpha derives per pixel, so several clear or partly clear palette entries each
  // keep their own alpha.
  const bool OpaqueToLevel = Type == COLOR_GRAYSCALE || Type == COLOR_PALETTE;
  // A picture without an alpha plane gets one first, so every colour type ends up with per-pixel
  // alpha to scale.
  if (Image.AlphaScanline(0) == nullptr) Image.CreateAlpha();
  // Level 127 gives a scale of 0.5: alpha 200 becomes 100, and alpha 255 becomes 127.5, which
  // rounds to 128. Level 255 leaves alpha unchanged.
  const double Scale = static_cast<double>(Level + 1) / 256.0;
  for (int y = 0; y < Image.Height(); ++y) {
    BYTE* A = Image.AlphaScanline(y);
    // If no alpha plane exists even after CreateAlpha, the loop stops at the first row without
    // one.
    if (A == nullptr) return;
    for (int x = 0; x < Image.Width(); ++x) {
      // For grey and palette pictures, an opaque pixel takes Level exactly (127, not 128, at Level
      // 127); every other pixel is scaled.
      if (OpaqueToLevel && A[x] == 255)
        A[x] = static_cast<BYTE>(Level);
      else
        A[x] = static_cast<BYTE>(std::nearbyint(static_cast<double>(A[x]) * Scale));
    }
  }
}

// ---- TlxPngImageItem -----------------------------------------------------------------------

TlxPngImageItem::TlxPngImageItem(TCollection* ACollection)
    : TCollectionItem(nullptr), FPngImage(std::make_unique<TlxPngImage>()) {
  // The picture exists before the item joins, so a list told of the new item can draw it.
  if (ACollection != nullptr) SetCollection(ACollection);
  // The name comes from the item's position once it has joined. An item made without a collection
  // has an index below zero and is named "PngImage0".
  FName = CreationName(Index() < 0 ? 0 : Index());
}

TlxPngImageItem::~TlxPngImageItem() = default;

void TlxPngImageItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TlxPngImageItem*>(Source)) {
    FName = S->FName;
    // Goes through SetPngImage so that the change is reported as well.
    SetPngImage(S->FPngImage.get());
    return;
  }
  TCollectionItem::Assign(Source);
}

void TlxPngImageItem::SetPngImage(TlxPngImage* Value) {
  FPngImage->Assign(Value);
  // Reports the change of this one item to its collection; in the list's collection, Update then
  // passes it on to the list.
  Changed(false);
}

std::string TlxPngImageItem::DisplayName() const {
  // An empty name falls back to the base class's display name.
  return FName.empty() ? TCollectionItem::DisplayName() : FName;
}

// ---- TlxPngImageItems ----------------------------------------------------------------------

TlxPngImageItems::TlxPngImageItems(TlxPngImageList* APNGImageList)
    : TCollection(ItemClassOf<TlxPngImageItem>(), APNGImageList), FPngImageList(APNGImageList) {}

TlxPngImageItem* TlxPngImageItems::GetItem(int Index) const {
  return static_cast<TlxPngImageItem*>(TCollection::Items(Index));
}

void TlxPngImageItems::SetItem(int Index, TlxPngImageItem* Value) { GetItem(Index)->Assign(Value); }

// The base handling runs first, then the list's Change, so the list reacts to every change of an
// item.
void TlxPngImageItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FPngImageList != nullptr) FPngImageList->Change();
}

// ---- TlxPngImageList -----------------------------------------------------------------------

TlxPngImageList::TlxPngImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), FPngImages(std::make_unique<TlxPngImageItems>(this)) {}

TlxPngImageList::~TlxPngImageList() = default;

// Copies the items through the collection's Assign; the list keeps its own collection, and null is
// ignored.
void TlxPngImageList::SetPngImages(TlxPngImageItems* Value) {
  if (Value != nullptr) FPngImages->Assign(Value);
}

void TlxPngImageList::SetPngWidth(int Value) {
  // An unchanged width keeps the items. A new width outside loading drops every item, while during
  // loading the items read with the size stay.
  if (Value == Width()) return;
  SetWidth(Value);
  if (!HasState(csLoading)) FPngImages->Clear();
}

void TlxPngImageList::SetPngHeight(int Value) {
  if (Value == Height()) return;
  SetHeight(Value);
  if (!HasState(csLoading)) FPngImages->Clear();
}

int TlxPngImageList::Count() const { return FPngImages->Count(); }

// The list draws each item in a cell of the list's Width x Height at (X, Y).
void TlxPngImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  TlxPngImageItem* Item = FPngImages->GetItem(Index);
  DrawPng(Item->PngImage(), Canvas, Rect(X, Y, X + Width(), Y + Height()), Enabled);
}

// ---- TlxPngStorageImageItem ----------------------------------------------------------------

TlxPngStorageImageItem::TlxPngStorageImageItem(TCollection* ACollection)
    : TCollectionItem(nullptr), FPngImage(std::make_unique<TlxPngImage>()) {
  if (ACollection != nullptr) SetCollection(ACollection);
  // The same index-based default name as list items.
  FName = CreationName(Index() < 0 ? 0 : Index());
}

TlxPngStorageImageItem::~TlxPngStorageImageItem() = default;

void TlxPngStorageImageItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TlxPngStorageImageItem*>(Source)) {
    FName = S->FName;
    SetPngImage(S->FPngImage.get());
    return;
  }
  TCollectionItem::Assign(Source);
}

void TlxPngStorageImageItem::SetPngImage(TlxPngImage* Value) {
  FPngImage->Assign(Value);
  Changed(false);
}

std::string TlxPngStorageImageItem::DisplayName() const {
  return FName.empty() ? TCollectionItem::DisplayName() : FName;
}

// ---- TlxPngStorageImageItems ---------------------------------------------------------------

TlxPngStorageImageItems::TlxPngStorageImageItems(TlxPngImageStorage* APNGImageList)
    : TCollection(ItemClassOf<TlxPngStorageImageItem>(), APNGImageList),
      FPngImageList(APNGImageList) {}

TlxPngStorageImageItem* TlxPngStorageImageItems::GetItem(int Index) const {
  return static_cast<TlxPngStorageImageItem*>(TCollection::Items(Index));
}

void TlxPngStorageImageItems::SetItem(int Index, TlxPngStorageImageItem* Value) {
  GetItem(Index)->Assign(Value);
}

// ---- TlxPngImageStorage --------------------------------------------------------------------

TlxPngImageStorage::TlxPngImageStorage(TComponent* AOwner)
    : TComponent(AOwner), FPngImages(std::make_unique<TlxPngStorageImageItems>(this)) {}

// The items are removed while the storage is still whole, before the collection itself is freed.
TlxPngImageStorage::~TlxPngImageStorage() {
  FPngImages->Clear();
  FPngImages.reset();
}

void TlxPngImageStorage::SetPngImages(TlxPngStorageImageItems* Value) {
  if (Value != nullptr) FPngImages->Assign(Value);
}

void TlxPngImageStorage::Draw(int Index, TCanvas* Canvas, int X, int Y, bool Enabled) {
  TlxPngStorageImageItem* Item = FPngImages->GetItem(Index);
  // Unlike the list, storage draws each item at its own picture size.
  DrawPng(Item->PngImage(), Canvas, Rect(X, Y, X + Item->PngWidth(), Y + Item->PngHeight()),
          Enabled);
}

// ---- Registration --------------------------------------------------------------------------

void RegisterPngImageListClasses() {
  Published<TlxPngImageItem>("TlxPngImageItem")
      .String("Name", &TlxPngImageItem::Name, &TlxPngImageItem::SetName)
      .Object("PngImage", &TlxPngImageItem::PngImage, &TlxPngImageItem::SetPngImage);
  // Only Name and Tag of the platform list are published; the size is PngWidth / PngHeight.
  // The platform list's own data (Bitmap) that other writers store after the size is read and
  // dropped: the count comes from the items.
  Published<TlxPngImageList>("TlxPngImageList")
      .Parent("TComponent")
      .Collection("PngImages", &TlxPngImageList::PngImages)
      .Integer("PngWidth", &TlxPngImageList::PngWidth, &TlxPngImageList::SetPngWidth, 16)
      .Integer("PngHeight", &TlxPngImageList::PngHeight, &TlxPngImageList::SetPngHeight, 16)
      .Binary(
          "Bitmap", [](TlxPngImageList&, TStream&) {}, [](TlxPngImageList&, TStream&) {},
          [](TlxPngImageList&) { return false; });
  // PngWidth and PngHeight of storage items are published with a null setter.
  Published<TlxPngStorageImageItem>("TlxPngStorageImageItem")
      .String("Name", &TlxPngStorageImageItem::Name, &TlxPngStorageImageItem::SetName)
      .Object("PngImage", &TlxPngStorageImageItem::PngImage, &TlxPngStorageImageItem::SetPngImage)
      .Integer("PngWidth", &TlxPngStorageImageItem::PngWidth, nullptr)
      .Integer("PngHeight", &TlxPngStorageImageItem::PngHeight, nullptr);
  Published<TlxPngImageStorage>("TlxPngImageStorage")
      .Parent("TComponent")
      .Collection("PngImages", &TlxPngImageStorage::PngImages);
  // The classes are registered after their properties are published.
  RegisterClass<TlxPngImageList>("TlxPngImageList");
  RegisterClass<TlxPngImageStorage>("TlxPngImageStorage");
}

}  // namespace lx
