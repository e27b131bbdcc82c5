// PNG pictures with full alpha for the controls: TlxPngImageList, an image list of equally sized
// glyphs (PngWidth x PngHeight) that draws with alpha and gives disabled entries a
// half-transparent look, and TlxPngImageStorage, a named collection of PNG pictures of any size.
// Both keep every picture as a TlxPngImage owned by its item; form data stores the items as the
// collection PngImages (Name and PngImage.Data).
#pragma once

#include <memory>
#include <string>

#include "platform/core/collections.h"
#include "platform/core/component.h"
#include "platform/graphics/imglist.h"
#include "raster/lx_pngimage.h"

namespace lx {

class TlxPngImageList;
class TlxPngImageStorage;

// The disabled look: Image (changed in place) at about half opacity, colours unchanged. Grey and
// palette pictures without an alpha plane get alpha Level on every opaque pixel; pixels that
// their transparency makes clear stay clear, and partly transparent palette entries keep their
// own alpha scaled as below. Every other alpha a becomes round(a / 256 * (Level + 1)), ties to
// even (with Level 127: 255 -> 128, 3 -> 2, 1 -> 0).
void MakeImageHalfTransparent(TlxPngImage& Image, int Level = 127);

// One glyph of a TlxPngImageList.
class TlxPngImageItem : public TCollectionItem {
 public:
  LX_CLASS(TlxPngImageItem)
  // Named "PngImage<n>" after its index at creation.
  explicit TlxPngImageItem(TCollection* ACollection = nullptr);
  ~TlxPngImageItem() override;
  // From another TlxPngImageItem: its picture and name; anything else raises EConvertError.
  void Assign(TPersistent* Source) override;

  // Owned by the item.
  TlxPngImage* PngImage() const { return FPngImage.get(); }
  // Copies Value into the item's picture, then tells the collection.
  void SetPngImage(TlxPngImage* Value);
  // The item's name in form data and in editors; not used to look items up.
  const std::string& Name() const { return FName; }
  // Only stores.
  void SetName(const std::string& Value) { FName = Value; }
  // The name, or the platform's default text when it is empty.
  std::string DisplayName() const override;

 private:
  std::unique_ptr<TlxPngImage> FPngImage;
  std::string FName;
};

// The glyphs of one TlxPngImageList, published as its PngImages.
class TlxPngImageItems : public TCollection {
 public:
  LX_CLASS(TlxPngImageItems)
  // An empty collection of the list APNGImageList (which owns it).
  explicit TlxPngImageItems(TlxPngImageList* APNGImageList);
  // The list that owns the collection.
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  // Raise EListError outside 0..Count-1.
  TlxPngImageItem* Items(int Index) const { return GetItem(Index); }
  // The same as Items.
  TlxPngImageItem* GetItem(int Index) const;
  // Copies Value's picture and name into the item at Index.
  void SetItem(int Index, TlxPngImageItem* Value);
  // Appends an item with an empty picture.
  TlxPngImageItem* Add() { return static_cast<TlxPngImageItem*>(TCollection::Add()); }

 protected:
  // A changed item makes the list tell its users (a repaint of the controls that show it).
  void Update(TCollectionItem* Item) override;

 private:
  TlxPngImageList* FPngImageList;
};

// Its count is the number of PNG items, whatever the platform list's own entries are, so the
// order in which form data sets the size and the items does not matter.
class TlxPngImageList : public TCustomImageList {
 public:
  LX_CLASS(TlxPngImageList)
  // An empty list of 16 x 16 glyphs.
  explicit TlxPngImageList(TComponent* AOwner = nullptr);
  ~TlxPngImageList() override;

  // Owned by the list.
  TlxPngImageItems* PngImages() const { return FPngImages.get(); }
  // Copies the items of Value.
  void SetPngImages(TlxPngImageItems* Value);
  // The size of every glyph; pictures of another size are scaled when drawn.
  int PngWidth() const { return Width(); }
  // The height of every glyph (see PngWidth).
  int PngHeight() const { return Height(); }
  // A different value resizes the list and, unless it is being loaded, deletes every item.
  void SetPngWidth(int Value);
  // As SetPngWidth.
  void SetPngHeight(int Value);

  // The number of PNG items.
  int Count() const override;
  // Draws item Index's picture into (X, Y, X + PngWidth, Y + PngHeight), scaled when its size
  // differs; a disabled item through a half-transparent copy. Raises EListError for an index
  // outside the items.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) override;

 private:
  friend class TlxPngImageItems;
  std::unique_ptr<TlxPngImageItems> FPngImages;
};

// One picture of a TlxPngImageStorage.
class TlxPngStorageImageItem : public TCollectionItem {
 public:
  LX_CLASS(TlxPngStorageImageItem)
  // An item with an empty picture, named "PngImage<n>" after its index at creation.
  explicit TlxPngStorageImageItem(TCollection* ACollection = nullptr);
  ~TlxPngStorageImageItem() override;
  // From another TlxPngStorageImageItem: its picture and name; anything else raises
  // EConvertError.
  void Assign(TPersistent* Source) override;

  // Owned by the item.
  TlxPngImage* PngImage() const { return FPngImage.get(); }
  // Copies Value into the item's picture, then tells the collection.
  void SetPngImage(TlxPngImage* Value);
  // The item's name in form data and in editors; not used to look items up.
  const std::string& Name() const { return FName; }
  // Only stores.
  void SetName(const std::string& Value) { FName = Value; }
  // The picture's own size (each storage picture keeps it).
  int PngWidth() const { return FPngImage->Width(); }
  // The picture's own height.
  int PngHeight() const { return FPngImage->Height(); }
  // The name, or the platform's default text when it is empty.
  std::string DisplayName() const override;

 private:
  std::unique_ptr<TlxPngImage> FPngImage;
  std::string FName;
};

// The pictures of one TlxPngImageStorage, published as its PngImages.
class TlxPngStorageImageItems : public TCollection {
 public:
  LX_CLASS(TlxPngStorageImageItems)
  // An empty collection of the storage APNGImageList (which owns it).
  explicit TlxPngStorageImageItems(TlxPngImageStorage* APNGImageList);
  // The storage that owns the collection.
  TlxPngImageStorage* PngImageList() const { return FPngImageList; }
  // Raise EListError outside 0..Count-1.
  TlxPngStorageImageItem* Items(int Index) const { return GetItem(Index); }
  // The same as Items.
  TlxPngStorageImageItem* GetItem(int Index) const;
  // Copies Value's picture and name into the item at Index.
  void SetItem(int Index, TlxPngStorageImageItem* Value);
  // Appends an item with an empty picture.
  TlxPngStorageImageItem* Add() { return static_cast<TlxPngStorageImageItem*>(TCollection::Add()); }

 private:
  TlxPngImageStorage* FPngImageList;
};

// A named collection of PNG pictures of any size with alpha, for controls that show whole
// pictures rather than equally sized glyphs.
class TlxPngImageStorage : public TComponent {
 public:
  LX_CLASS(TlxPngImageStorage)
  // An empty storage.
  explicit TlxPngImageStorage(TComponent* AOwner = nullptr);
  ~TlxPngImageStorage() override;

  // Owned by the storage.
  TlxPngStorageImageItems* PngImages() const { return FPngImages.get(); }
  // Copies the items of Value.
  void SetPngImages(TlxPngStorageImageItems* Value);
  // Draws item Index at its own size with its top-left at (X, Y); disabled half-transparent.
  // Raises EListError for an index outside the items; an empty picture draws nothing.
  void Draw(int Index, TCanvas* Canvas, int X, int Y, bool Enabled = true);

 private:
  std::unique_ptr<TlxPngStorageImageItems> FPngImages;
};

// Publishes the PNG list and storage with their items and registers both classes.
void RegisterPngImageListClasses();

}  // namespace lx
