/*
 * Implements the picture list. Each item owns a TPicture that exists before the item joins its
 * collection, and the collection hands out items typed as TlxImageItem. The list owns one
 * collection for its whole life and copies another's items into it rather than adopting that
 * collection. RegisterImageListClasses publishes Picture and Tag per item and Images per list for
 * form data.
 */
#include "imagelists/lx_imagelist.h"

#include "platform/core/classes.h"
#include "platform/core/typinfo.h"

namespace lx {

// ---- TlxImageItem --------------------------------------------------------------------------

TlxImageItem::TlxImageItem(TCollection* ACollection)
    : TCollectionItem(nullptr), FPicture(std::make_unique<TPicture>()) {
  // The picture reports its changes to the item that owns it.
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
  // The picture exists before the item joins its collection.
  if (ACollection != nullptr) SetCollection(ACollection);
}

// Detaches the callback so the picture, which is destroyed after this body, cannot call back into
// the item.
TlxImageItem::~TlxImageItem() { FPicture->OnChange = nullptr; }

void TlxImageItem::PictureChanged(TObject*) {}

void TlxImageItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TlxImageItem*>(Source)) {
    FPicture->Assign(S->FPicture.get());
    return;
  }
  // Any other source goes to the base class's Assign.
  TCollectionItem::Assign(Source);
}

// ---- TlxImageCollection --------------------------------------------------------------------

TlxImageCollection::TlxImageCollection(TlxImageList* AImageList)
    : TCollection(ItemClassOf<TlxImageItem>(), AImageList), FImageList(AImageList) {}

TlxImageItem* TlxImageCollection::GetItem(int Index) const {
  return static_cast<TlxImageItem*>(TCollection::Items(Index));
}

// Copies into the existing item, so the item at Index keeps its place and its Tag.
void TlxImageCollection::SetItem(int Index, TlxImageItem* Value) { GetItem(Index)->Assign(Value); }

// ---- TlxImageList --------------------------------------------------------------------------

TlxImageList::TlxImageList(TComponent* AOwner)
    : TComponent(AOwner), FImages(std::make_unique<TlxImageCollection>(this)) {}

TlxImageList::~TlxImageList() = default;

void TlxImageList::SetImages(TlxImageCollection* Value) {
  // Null and the list's own collection are ignored. Copying from itself would clear the source
  // before reading it.
  if (Value == nullptr || Value == FImages.get()) return;
  // Item assignment copies only the picture; a list handed over keeps its tags too.
  FImages->BeginUpdate();
  try {
    FImages->Clear();
    for (int i = 0; i < Value->Count(); ++i) {
      TlxImageItem* Item = FImages->Add();
      Item->Assign(Value->GetItem(i));
      Item->SetTag(Value->GetItem(i)->Tag());
    }
  } catch (...) {
    FImages->EndUpdate();
    throw;
  }
  FImages->EndUpdate();
}

// ---- Registration --------------------------------------------------------------------------

void RegisterImageListClasses() {
  Published<TlxImageItem>("TlxImageItem")
      .Object("Picture", &TlxImageItem::Picture, &TlxImageItem::SetPicture)
      .Integer("Tag", &TlxImageItem::Tag, &TlxImageItem::SetTag, 0);
  Published<TlxImageList>("TlxImageList")
      .Parent("TComponent")
      .Collection("Images", &TlxImageList::Images);
  RegisterClass<TlxImageList>("TlxImageList");
}

}  // namespace lx
