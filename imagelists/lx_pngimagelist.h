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
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  std::string DisplayName() const override;

 private:
  std::unique_ptr<TlxPngImage> FPngImage;
  std::string FName;
};

class TlxPngImageItems : public TCollection {
 public:
  LX_CLASS(TlxPngImageItems)
  explicit TlxPngImageItems(TlxPngImageList* APNGImageList);
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  // Raise EListError outside 0..Count-1.
  TlxPngImageItem* Items(int Index) const { return GetItem(Index); }
  TlxPngImageItem* GetItem(int Index) const;
  void SetItem(int Index, TlxPngImageItem* Value);
  TlxPngImageItem* Add() { return static_cast<TlxPngImageItem*>(TCollection::Add()); }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TlxPngImageList* FPngImageList;
};

// Its count is the number of PNG items, whatever the platform list's own entries are, so the
// order in which form data sets the size and the items does not matter.
class TlxPngImageList : public TCustomImageList {
 public:
  LX_CLASS(TlxPngImageList)
  explicit TlxPngImageList(TComponent* AOwner = nullptr);
  ~TlxPngImageList() override;

  TlxPngImageItems* PngImages() const { return FPngImages.get(); }
  // Copies the items of Value.
  void SetPngImages(TlxPngImageItems* Value);
  int PngWidth() const { return Width(); }
  int PngHeight() const { return Height(); }
  // A different value resizes the list and, unless it is being loaded, deletes every item.
  void SetPngWidth(int Value);
  void SetPngHeight(int Value);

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
  explicit TlxPngStorageImageItem(TCollection* ACollection = nullptr);
  ~TlxPngStorageImageItem() override;
  void Assign(TPersistent* Source) override;

  TlxPngImage* PngImage() const { return FPngImage.get(); }
  void SetPngImage(TlxPngImage* Value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int PngWidth() const { return FPngImage->Width(); }
  int PngHeight() const { return FPngImage->Height(); }
  std::string DisplayName() const override;

 private:
  std::unique_ptr<TlxPngImage> FPngImage;
  std::string FName;
};

class TlxPngStorageImageItems : public TCollection {
 public:
  LX_CLASS(TlxPngStorageImageItems)
  explicit TlxPngStorageImageItems(TlxPngImageStorage* APNGImageList);
  TlxPngImageStorage* PngImageList() const { return FPngImageList; }
  TlxPngStorageImageItem* Items(int Index) const { return GetItem(Index); }
  TlxPngStorageImageItem* GetItem(int Index) const;
  void SetItem(int Index, TlxPngStorageImageItem* Value);
  TlxPngStorageImageItem* Add() { return static_cast<TlxPngStorageImageItem*>(TCollection::Add()); }

 private:
  TlxPngImageStorage* FPngImageList;
};

class TlxPngImageStorage : public TComponent {
 public:
  LX_CLASS(TlxPngImageStorage)
  explicit TlxPngImageStorage(TComponent* AOwner = nullptr);
  ~TlxPngImageStorage() override;

  TlxPngStorageImageItems* PngImages() const { return FPngImages.get(); }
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
