// TlxImageList: a numbered collection of pictures of any class and size (bitmaps, JPEG, PNG)
// that panels and pages use as backgrounds. It draws nothing itself: consumers take an item's
// Picture and draw its graphic. Form data stores the items as the collection Images, each with
// Picture.Data and Tag.
#pragma once

#include <memory>

#include "platform/core/collections.h"
#include "platform/core/component.h"
#include "platform/graphics/graphics.h"

namespace lx {

class TlxImageList;

// One numbered picture of a TlxImageList, with a number of the application's own.
class TlxImageItem : public TCollectionItem {
 public:
  LX_CLASS(TlxImageItem)
  // An item with an empty picture, added to ACollection when one is given.
  explicit TlxImageItem(TCollection* ACollection = nullptr);
  ~TlxImageItem() override;
  // From another TlxImageItem: its picture only (the Tag stays); anything else raises
  // EConvertError.
  void Assign(TPersistent* Source) override;

  // Owned by the item.
  TPicture* Picture() const { return FPicture.get(); }
  // Copies the picture.
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  // A number the application may keep with the picture; the list does not use it.
  int Tag() const { return FTag; }
  // Only stores.
  void SetTag(int Value) { FTag = Value; }

 private:
  void PictureChanged(TObject* Sender);
  std::unique_ptr<TPicture> FPicture;
  int FTag = 0;
};

// The items of one TlxImageList, published as its Images.
class TlxImageCollection : public TCollection {
 public:
  LX_CLASS(TlxImageCollection)
  // An empty collection of the list AImageList (which owns it).
  explicit TlxImageCollection(TlxImageList* AImageList);
  // The list that owns the collection.
  TlxImageList* ImageList() const { return FImageList; }
  // Raise EListError outside 0..Count-1.
  TlxImageItem* Items(int Index) const { return GetItem(Index); }
  // The same as Items.
  TlxImageItem* GetItem(int Index) const;
  // Copies the picture of Value into the item at Index (see TlxImageItem::Assign).
  void SetItem(int Index, TlxImageItem* Value);
  // Appends an item with an empty picture.
  TlxImageItem* Add() { return static_cast<TlxImageItem*>(TCollection::Add()); }

 private:
  TlxImageList* FImageList;
};

// A numbered list of pictures of any class and size; see the top of this file.
class TlxImageList : public TComponent {
 public:
  LX_CLASS(TlxImageList)
  // An empty list.
  explicit TlxImageList(TComponent* AOwner = nullptr);
  ~TlxImageList() override;

  // Owned by the list.
  TlxImageCollection* Images() const { return FImages.get(); }
  // Copies the items of Value (pictures and tags); the list keeps its own collection, so two
  // lists never share one.
  void SetImages(TlxImageCollection* Value);
  // How many pictures the list holds.
  int Count() const { return FImages->Count(); }

 private:
  std::unique_ptr<TlxImageCollection> FImages;
};

// Publishes TlxImageList with its items and registers the class.
void RegisterImageListClasses();

}  // namespace lx
