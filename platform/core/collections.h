// TCollection and TCollectionItem: an owned, ordered list of items of one item class, with
// change notification; form data streams a collection as a list of items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace lx {

class TCollection;

// One item of a collection. An item created with a collection joins it at once (so that a
// derived constructor already knows its Index); one created without joins with SetCollection.
// Deleting an item removes it from its collection.
class TCollectionItem : public TPersistent {
 public:
  LX_CLASS(TCollectionItem)
  // Makes an item and, when ACollection is given, appends it to that collection at once.
  explicit TCollectionItem(TCollection* ACollection = nullptr);
  ~TCollectionItem() override;

  // The collection the item belongs to, or null.
  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (appended), or takes it out (null).
  virtual void SetCollection(TCollection* Value);
  // The position in the collection, or -1.
  int Index() const;
  // Moves the item to another position, clamped to the collection.
  virtual void SetIndex(int Value);
  // A number unique within the collection, given when the item joins it.
  int ID() const { return FID; }
  // What a list of the items shows; the default is the class name.
  virtual std::string DisplayName() const { return ClassName(); }

 protected:
  // Tells the collection that this item (or, with AllItems, every item) changed.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

// What Notify tells about an item: it joined, it is leaving, or it is about to be deleted.
enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// Creates an item of the collection's item class in the given collection.
using TCollectionItemClass = std::function<TCollectionItem*(TCollection* Collection)>;

// An owned, ordered list of items of one item class; it frees its items.
class TCollection : public TPersistent {
 public:
  LX_CLASS(TCollection)
  // Owner is what the collection belongs to (for name paths); it is not owned.
  explicit TCollection(TCollectionItemClass ItemClass, TPersistent* AOwner = nullptr);
  // Frees the items without notifications.
  ~TCollection() override;

  // The item class of TItem, which must have a constructor taking the collection.
  template <class TItem>
  static TCollectionItemClass ItemClassOf() {
    return [](TCollection* C) -> TCollectionItem* { return new TItem(C); };
  }

  // From another collection: clears this one, then adds one item per source item and assigns
  // the source item to it.
  void Assign(TPersistent* Source) override;

  // Appends a new item of the item class; raises EListError when the item class makes none.
  TCollectionItem* Add();
  // A new item at Index (clamped to 0..Count).
  TCollectionItem* Insert(int Index);
  // Raises EListError for an index outside 0..Count-1.
  void Delete(int Index);
  // Frees every item, telling the change once.
  void Clear();

  // The number of items.
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index outside 0..Count-1.
  TCollectionItem* Items(int Index) const;
  // The item with this ID, or null.
  TCollectionItem* FindItemID(int ID) const;
  // What the collection belongs to (not owned), or null.
  TPersistent* Owner() const { return FOwner; }
  // The factory that makes the items of Add and Insert.
  const TCollectionItemClass& ItemClass() const { return FItemClass; }

  // Changes between BeginUpdate and the matching EndUpdate are told once, at the end.
  void BeginUpdate();
  // Ends an update begun by BeginUpdate; the last one tells the collected change.
  void EndUpdate();
  // The nesting depth of BeginUpdate calls not yet ended.
  int UpdateCount() const { return FUpdateCount; }

 protected:
  // Something changed: Item, or several items when Item is null. Called outside updates only.
  virtual void Update(TCollectionItem* Item);
  // An item joined, is leaving, or is about to be deleted.
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  // Calls Update(nullptr) unless an update is running.
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void ItemChanged(TCollectionItem* Item);
  [[noreturn]] void IndexError(int Index) const;

  TCollectionItemClass FItemClass;
  TPersistent* FOwner;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  bool FDestroying = false;
};

}  // namespace lx
