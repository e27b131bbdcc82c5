/*
 * Keeps an ordered, owning list of items that attach themselves to their collection when built and
 * detach when deleted. Each insertion or removal goes through InsertItem and RemoveItem, which
 * fire Notify and Changed. Changed reaches Update only while no BeginUpdate is open, so batches
 * such as Clear and Assign end in at most one Update, from EndUpdate. Item IDs come from a counter
 * that only grows, so an ID is not reused within its collection.
 */
#include "platform/core/collections.h"

#include <algorithm>
#include <memory>

namespace lx {

TCollectionItem::TCollectionItem(TCollection* ACollection) {
  if (ACollection != nullptr) ACollection->InsertItem(this);
}

// Detaching here is what lets Clear and the collection's destructor delete items in a loop until
// the list is empty.
TCollectionItem::~TCollectionItem() {
  if (FCollection != nullptr) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  if (FCollection != nullptr) FCollection->RemoveItem(this);
  if (Value != nullptr) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (FCollection == nullptr) return -1;
  const auto& Items = FCollection->FItems;
  auto It = std::find(Items.begin(), Items.end(), this);
  return It == Items.end() ? -1 : static_cast<int>(It - Items.begin());
}

// The target is clamped: with three items, SetIndex(10) moves the item to index 2. Changed(true)
// reports the whole collection, since other items' indexes shift too.
void TCollectionItem::SetIndex(int Value) {
  const int Cur = Index();
  if (Cur < 0) return;
  auto& Items = FCollection->FItems;
  const int Last = static_cast<int>(Items.size()) - 1;
  const int To = std::clamp(Value, 0, Last);
  if (To == Cur) return;
  Items.erase(Items.begin() + Cur);
  Items.insert(Items.begin() + To, this);
  Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection != nullptr) FCollection->ItemChanged(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass ItemClass, TPersistent* AOwner)
    : FItemClass(std::move(ItemClass)), FOwner(AOwner) {}

TCollection::~TCollection() {
  // Derived parts are gone: no Update or Notify calls from here on.
  FDestroying = true;
  // Holding the update count up keeps ItemChanged calls from deleted items from reaching Update.
  ++FUpdateCount;
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TCollection*>(Source);
  if (Other == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this return, Clear would empty the source before copying it.
  if (Other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass) throw EListError("Collection has no item class");
  // The factory normally attaches the item through the item constructor; otherwise SetCollection
  // does, and the unique_ptr deletes the item if that throws.
  std::unique_ptr<TCollectionItem> Item(FItemClass(this));
  if (!Item) throw EListError("Collection item class made no item");
  if (Item->Collection() != this) Item->SetCollection(this);
  return Item.release();
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* Item = Add();
  Item->SetIndex(Index);
  return Item;
}

// Items throws for a bad index before anything is notified; deleting then also fires cnExtracting
// through the item's destructor.
void TCollection::Delete(int Index) {
  TCollectionItem* Item = Items(Index);
  Notify(Item, cnDeleting);
  delete Item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) {
    TCollectionItem* Item = FItems.back();
    Notify(Item, cnDeleting);
    delete Item;
  }
  EndUpdate();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* Item : FItems) {
    if (Item->FID == ID) return Item;
  }
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

// Update runs only when the count drops back to zero: after two BeginUpdate calls, the first
// EndUpdate calls Changed but nothing is updated.
void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Update(TCollectionItem* /*Item*/) {}

void TCollection::Notify(TCollectionItem* /*Item*/, TCollectionNotification /*Action*/) {}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  if (!FDestroying) Notify(Item, cnExtracting);
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It != FItems.end()) FItems.erase(It);
  Item->FCollection = nullptr;
  if (!FDestroying) Changed();
}

void TCollection::ItemChanged(TCollectionItem* Item) {
  if (FUpdateCount == 0) Update(Item);
}

void TCollection::IndexError(int Index) const {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

}  // namespace lx
