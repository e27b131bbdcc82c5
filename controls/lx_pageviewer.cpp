/*
 * Shows one of several pages in a viewer control. With an animation set, each switch at run time
 * plays as a transition. The viewer holds a collection of items, each pointing to a page that is a
 * child of the viewer, and tracks the shown page both as FPageIndex and as FActivePage. Pages and
 * the viewer point at each other and clear those pointers through free notifications on both
 * sides. When the shown item is removed, Notify records it while it is being extracted, and the
 * collection update that follows shows the page taking its place. PageIndex and ActivePage read
 * from form data before the pages exist are kept and applied in Loaded.
 */
#include "controls/lx_pageviewer.h"

#include <algorithm>
#include <cstdio>

#include "controls/lx_transition_cycle.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/forms.h"
#include "raster/lx_utils.h"

namespace lx {

// ---- TlxPageViewerPage ---------------------------------------------------------------------

TlxPageViewerPage::TlxPageViewerPage(TComponent* AOwner) : TCustomControl(AOwner) {
  // Pages take child controls and, aligned alClient, fill their viewer.
  FControlStyle |= csAcceptsControls | csNoDesignVisible;
  SetAlign(alClient);
}

TlxPageViewerPage::~TlxPageViewerPage() {
  // Told first, so that the viewer drops this page's item while the page still exists; the viewer
  // ignores this while loading or being destroyed.
  if (FPageViewer != nullptr) FPageViewer->PageDestroying(this);
  if (FPageViewer != nullptr) FPageViewer->RemoveFreeNotification(this);
  FPageViewer = nullptr;
}

void TlxPageViewerPage::SetPageViewer(TlxPageViewer* Value) {
  if (Value == FPageViewer) return;
  // Told when the viewer goes, so that no page keeps a pointer to a freed viewer.
  if (FPageViewer != nullptr) FPageViewer->RemoveFreeNotification(this);
  FPageViewer = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxPageViewerPage::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPageViewer) FPageViewer = nullptr;
}

TColor TlxPageViewerPage::FillColor() const {
  // With a custom style active, the page colour is mapped through the style.
  return IsCustomStyleActive() ? StyleSystemColor(Color()) : Color();
}

// Describes the background in a TlxBackground and leaves the drawing to PaintBGImage. A page
// without a viewer gets its colour and draw settings but no image source.
void TlxPageViewerPage::Paint() {
  TlxBackground B;
  B.FillColor = FillColor();
  if (FPageViewer != nullptr) {
    // The image collection is used only when the page has an area; the image list is passed either
    // way.
    if (Width() > 0 && Height() > 0) B.Collection = FPageViewer->BGImageCollection();
    B.ImageList = FPageViewer->BGImages();
    B.Index = FBGImageIndex;
  }
  B.DrawType = FBGDrawType;
  B.CellWidth = FBGImageCollectionWidth;
  B.CellHeight = FBGImageCollectionHeight;
  B.Proportional = FBGImageCollectionProportional;
  B.Transparent = FBGImageCollectionTransparent;
  PaintBGImage(Canvas(), Width(), Height(), B);
}

void TlxPageViewerPage::WndProc(TMessage& Message) {
  // Erasing is reported as done (Result 1), because Paint covers the whole page.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  TCustomControl::WndProc(Message);
}

// A page not aligned alClient is pinned to its viewer. Example: in a 300 x 200 viewer, a page
// asking for (10, 10, 50, 50) gets (0, 0, 300, 200). A viewer parent that the page is not linked
// to yet is adopted first. alClient pages pass through unchanged.
void TlxPageViewerPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (Align() != alClient) {
    auto* Viewer = dynamic_cast<TlxPageViewer*>(Parent());
    if (FPageViewer == nullptr && Viewer != nullptr) SetPageViewer(Viewer);
    if (Parent() != nullptr && FPageViewer != nullptr) {
      ALeft = 0;
      ATop = 0;
      AWidth = FPageViewer->Width();
      AHeight = FPageViewer->Height();
    }
  }
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TlxPageViewerPage::ChangeScale(int M, int D) {
  // Cell sizes follow the form's scaling, e.g. 32 at M = 144, D = 96 becomes 48.
  FBGImageCollectionWidth = MulDiv(FBGImageCollectionWidth, M, D);
  FBGImageCollectionHeight = MulDiv(FBGImageCollectionHeight, M, D);
  TCustomControl::ChangeScale(M, D);
}

void TlxPageViewerPage::SetBGImageIndex(int Value) {
  if (Value == FBGImageIndex) return;
  FBGImageIndex = Value;
  Invalidate();
}

void TlxPageViewerPage::SetBGDrawType(TlxBGDrawType Value) {
  if (Value == FBGDrawType) return;
  FBGDrawType = Value;
  Invalidate();
}

void TlxPageViewerPage::SetBGImageCollectionWidth(int Value) {
  // Negative sizes and unchanged values are ignored; Repaint draws at once rather than waiting for
  // the next paint.
  if (Value < 0 || Value == FBGImageCollectionWidth) return;
  FBGImageCollectionWidth = Value;
  Repaint();
}

void TlxPageViewerPage::SetBGImageCollectionHeight(int Value) {
  if (Value < 0 || Value == FBGImageCollectionHeight) return;
  FBGImageCollectionHeight = Value;
  Repaint();
}

void TlxPageViewerPage::SetBGImageCollectionProportional(bool Value) {
  if (Value == FBGImageCollectionProportional) return;
  FBGImageCollectionProportional = Value;
  Repaint();
}

void TlxPageViewerPage::SetBGImageCollectionTransparent(bool Value) {
  if (Value == FBGImageCollectionTransparent) return;
  FBGImageCollectionTransparent = Value;
  Repaint();
}

// ---- TlxPageViewerItem ---------------------------------------------------------------------

TlxPageViewerItem::TlxPageViewerItem(TCollection* ACollection) : TCollectionItem(ACollection) {
  // Only at design time and outside loading does a new item make its own page and show it. At run
  // time, Add and Insert create the page, and loaded items get theirs through SetPage.
  auto* Items = dynamic_cast<TlxPageViewerItems*>(ACollection);
  TlxPageViewer* Viewer = Items != nullptr ? Items->PageViewer() : nullptr;
  if (Viewer != nullptr && Viewer->HasState(csDesigning) && !Viewer->Loading()) {
    FPage = Viewer->CreatePage();
    // The page is told when the viewer goes.
    Viewer->FreeNotification(FPage);
    Viewer->SetActivePage(FPage);
  }
}

// At design time, the item's page is not freed here but parked in DestroyPage; the Update that
// follows the removal frees it.
TlxPageViewerItem::~TlxPageViewerItem() {
  auto* Items = dynamic_cast<TlxPageViewerItems*>(Collection());
  TlxPageViewer* Viewer = Items != nullptr ? Items->PageViewer() : nullptr;
  if (Viewer != nullptr && Viewer->HasState(csDesigning) && !Viewer->Loading() &&
      !Viewer->HasState(csDestroying) && FPage != nullptr)
    Items->DestroyPage = FPage;
}

void TlxPageViewerItem::Assign(TPersistent* Source) {
  // Copying an item copies only its page reference, through SetPage, which may switch to that
  // page.
  if (auto* S = dynamic_cast<TlxPageViewerItem*>(Source)) {
    SetPage(S->FPage);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TlxPageViewerItem::SetPage(TlxPageViewerPage* Value) {
  if (Value == FPage) return;
  FPage = Value;
  if (Value == nullptr) return;
  // The viewer clears the reference if the page is freed while it cannot detach itself.
  auto* Items = dynamic_cast<TlxPageViewerItems*>(Collection());
  if (Items != nullptr && Items->PageViewer() != nullptr)
    Value->FreeNotification(Items->PageViewer());
  // SetActivePage looks the page up by item, so a page that no item holds changes nothing.
  if (Value->PageViewer() != nullptr) Value->PageViewer()->SetActivePage(Value);
}

// ---- TlxPageViewerItems --------------------------------------------------------------------

TlxPageViewerItems::TlxPageViewerItems(TlxPageViewer* APageViewer)
    : TCollection(ItemClassOf<TlxPageViewerItem>(), APageViewer), FPageViewer(APageViewer) {}

// Pages are managed by Add, Insert and Delete only at run time, on a viewer that is loaded and not
// being destroyed.
bool TlxPageViewerItems::Running() const {
  return FPageViewer != nullptr && !FPageViewer->HasState(csDesigning) && !FPageViewer->Loading() &&
         !FPageViewer->HasState(csDestroying);
}

TlxPageViewerItem* TlxPageViewerItems::GetItem(int Index) const {
  return static_cast<TlxPageViewerItem*>(TCollection::Items(Index));
}

void TlxPageViewerItems::SetItem(int Index, TlxPageViewerItem* Value) {
  GetItem(Index)->Assign(Value);
}

int TlxPageViewerItems::IndexOfPage(const TlxPageViewerPage* Page) const {
  // Null gives -1. With duplicate references, the first item holding the page wins.
  if (Page == nullptr) return -1;
  for (int I = 0; I < Count(); ++I)
    if (GetItem(I)->FPage == Page) return I;
  return -1;
}

TlxPageViewerItem* TlxPageViewerItems::Add() {
  auto* Item = static_cast<TlxPageViewerItem*>(TCollection::Add());
  if (Running()) {
    // Showing the page may run handlers that free the viewer; the watch tells whether it still
    // exists.
    TlxComponentWatch Viewer(FPageViewer);
    TlxPageViewerPage* Page = FPageViewer->CreatePage();
    Item->SetPage(Page);  // shows it
    // Activated once more, as callers have always seen (a second transition between equal
    // pictures when an animation is set).
    if (Viewer.Alive() && Item->FPage == Page) FPageViewer->SetActivePage(Page);
  }
  return Item;
}

TlxPageViewerItem* TlxPageViewerItems::Insert(int Index) {
  // The collection update that follows the move keeps the index on the shown page.
  auto* Item = static_cast<TlxPageViewerItem*>(TCollection::Insert(Index));
  if (Running()) Item->SetPage(FPageViewer->CreatePage());
  return Item;
}

// At run time, the item's page is taken out of the item and freed after the item. Example:
// deleting shown item 1 of 3 makes Notify record index 1, the update then shows former item 2 at
// index 1 and hides the old page, and only then is that page freed. The watch gives null if the
// page went meanwhile.
void TlxPageViewerItems::Delete(int Index) {
  TlxPageViewerItem* Item = GetItem(Index);
  TlxPageViewerPage* Page = Running() ? Item->FPage : nullptr;
  if (Page != nullptr) Item->FPage = nullptr;
  // The item goes first, so that the transition to the page taking its place starts from the
  // page still on screen; then the page, which finds no item of its own any more.
  TlxComponentWatch PageWatch(Page);
  TCollection::Delete(Index);
  delete PageWatch.Target();
}

void TlxPageViewerItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // Only extraction matters here, outside loading and destruction.
  if (Action != cnExtracting || FPageViewer == nullptr || FPageViewer->Loading() ||
      FPageViewer->HasState(csDestroying))
    return;
  // Only the first removal of the shown item is recorded until PagesChanged consumes it; during
  // extraction the item still has its index.
  if (Item->Index() == FPageViewer->FPageIndex && FPageViewer->FRemovedShownIndex < 0) {
    FPageViewer->FRemovedShownIndex = FPageViewer->FPageIndex;
    FPageViewer->FRemovedShownPage = FPageViewer->FActivePage;
  }
}

void TlxPageViewerItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FPageViewer == nullptr) return;
  // The parked design-time page is freed before the viewer re-reads its pages.
  if (FPageViewer->HasState(csDesigning) && !FPageViewer->Loading() &&
      !FPageViewer->HasState(csDestroying) && DestroyPage != nullptr) {
    TlxPageViewerPage* Page = DestroyPage;
    DestroyPage = nullptr;
    delete Page;
  }
  FPageViewer->PagesChanged();
}

// ---- TlxPageViewer -------------------------------------------------------------------------

TlxPageViewer::TlxPageViewer(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle |= csAcceptsControls | csNoDesignVisible;
  // No tab stop, and a default size of 300 x 300.
  SetTabStop(false);
  FPages = std::make_unique<TlxPageViewerItems>(this);
  SetBounds(Left(), Top(), 300, 300);
}

TlxPageViewer::~TlxPageViewer() {
  // Marks the viewer as destroying, so PageDestroying and PagesChanged do nothing while pages go.
  Destroying();
  // The platform frees the child pages after this destructor, when the viewer is no longer a
  // viewer: they forget it now. Pages elsewhere are told through their free notification.
  for (int I = 0; I < FPages->Count(); ++I) {
    TlxPageViewerPage* Page = FPages->GetItem(I)->FPage;
    if (Page != nullptr && Page->PageViewer() == this) Page->SetPageViewer(nullptr);
  }
  // Pages that are children but in no item are unlinked as well.
  for (int I = 0; I < ControlCount(); ++I) {
    auto* Page = dynamic_cast<TlxPageViewerPage*>(Controls(I));
    if (Page != nullptr && Page->PageViewer() == this) Page->SetPageViewer(nullptr);
  }
  FPages.reset();
}

void TlxPageViewer::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FActivePage) FActivePage = nullptr;
  if (AComponent == FBGImages) FBGImages = nullptr;
  if (AComponent == FAnimation) FAnimation = nullptr;
  if (AComponent == FBGImageCollection) FBGImageCollection = nullptr;
  if (AComponent == FRemovedShownPage) FRemovedShownPage = nullptr;
  if (AComponent == FLoadedActivePage) FLoadedActivePage = nullptr;
  // FPages is reset at the end of the destructor, so later notifications skip the items.
  if (FPages != nullptr)
    for (int I = 0; I < FPages->Count(); ++I)
      if (FPages->GetItem(I)->FPage == AComponent) FPages->GetItem(I)->FPage = nullptr;
}

// The page is owned by the parent form, or by nothing without one. It is named lxPageViewerPage
// followed by the first number the form does not already use; e.g. with 1 and 2 taken it gets
// lxPageViewerPage3.
TlxPageViewerPage* TlxPageViewer::CreatePage() {
  TCustomForm* Form = GetParentForm(this);
  auto* Page = new TlxPageViewerPage(Form);
  Page->SetParent(this);
  Page->SetPageViewer(this);
  Page->SetBounds(0, 0, Width(), Height());
  if (Form != nullptr) {
    char Name[48];
    int N = 1;
    do {
      std::snprintf(Name, sizeof Name, "lxPageViewerPage%d", N++);
    } while (Form->FindComponent(Name) != nullptr);
    Page->SetName(Name);
  }
  SetActivePage(Page);  // in no item yet: changes nothing
  return Page;
}

// Only pages linked to this viewer are switched to; other controls are left alone.
void TlxPageViewer::ShowControl(TControl* AControl) {
  auto* Page = dynamic_cast<TlxPageViewerPage*>(AControl);
  if (Page != nullptr && Page->PageViewer() == this) SetActivePage(Page);
}

void TlxPageViewer::SetActive(TlxPageViewerPage* Page) {
  FActivePage = Page;
  // So that Notification clears FActivePage when the page is freed.
  if (Page != nullptr) Page->FreeNotification(this);
}

// Switches without a transition; Value must be a valid index. For the same index, a hidden page is
// shown again, with no event.
void TlxPageViewer::SwitchPage(int Value, TlxPageViewerPage* AlsoHide) {
  const int Old = FPageIndex;
  TlxPageViewerPage* Page = FPages->GetItem(Value)->FPage;
  if (Value != Old) {
    FPageIndex = Value;
    if (Page != nullptr) {
      Page->SetParent(this);
      Page->SetVisible(true);
      Page->BringToFront();
      SetActive(Page);
      // Setting its own bounds reapplies the page's rule that pins a non-alClient page to the
      // viewer.
      Page->SetBounds(Page->Left(), Page->Top(), Page->Width(), Page->Height());
    }
    if (Old >= 0 && Old < FPages->Count()) {
      TlxPageViewerPage* OldPage = FPages->GetItem(Old)->FPage;
      if (OldPage != nullptr && OldPage != Page) OldPage->SetVisible(false);
    }
    if (AlsoHide != nullptr && AlsoHide != Page) AlsoHide->SetVisible(false);
    // OnChangePage is not raised during loading.
    if (!Loading() && OnChangePage) OnChangePage(this);
  } else if (Page != nullptr && !Page->Visible()) {
    Page->SetVisible(true);
  }
}

void TlxPageViewer::ChangePage(int Value, TlxPageViewerPage* AlsoHide) {
  // Out-of-range indexes, and -1 from a page in no item, change nothing.
  if (Value < 0 || Value > FPages->Count() - 1) {
    // Read before the pages exist: applied when loading ends, unless ActivePage names one.
    if (Loading() && Value >= 0) FLoadedPageIndex = Value;
    return;
  }
  // Transitions play only at run time, outside loading, and when CanRunTransition allows the
  // animation.
  const bool Animate =
      FAnimation != nullptr && !HasState(csDesigning) && !Loading() && CanRunTransition(FAnimation);
  if (!Animate) {
    SwitchPage(Value, AlsoHide);
    return;
  }
  // The page to hide may be freed before the swap runs; the watch then gives null.
  TlxComponentWatch Hidden(AlsoHide);
  TlxAnimation* Ani = FAnimation;
  // ForceControlUpdate is off during the cycle and is set back to the viewer's own setting
  // afterwards.
  Ani->SetForceControlUpdate(false);
  RunTransitionCycle(
      Ani, this,
      [this, Value, &Hidden] {
        // A handler run during the freeze may have changed Pages.
        if (Value < FPages->Count())
          SwitchPage(Value, static_cast<TlxPageViewerPage*>(Hidden.Target()));
      },
      [this, Ani] { Ani->SetForceControlUpdate(FForceControlUpdate); });
}

void TlxPageViewer::SetPageIndex(int Value) { ChangePage(Value, nullptr); }

void TlxPageViewer::SetPages(TlxPageViewerItems* Value) {
  // Null is ignored; otherwise the items are copied by Assign.
  if (Value != nullptr) FPages->Assign(Value);
}

void TlxPageViewer::SetActivePage(TlxPageViewerPage* Value) {
  if (Value == nullptr) return;
  // References are resolved in no fixed order: the items may not hold their pages yet.
  if (Loading()) {
    FLoadedActivePage = Value;
    Value->FreeNotification(this);
  }
  SetPageIndex(FPages->IndexOfPage(Value));
}

void TlxPageViewer::SetBGImages(TlxImageList* Value) {
  FBGImages = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxPageViewer::SetAnimation(TlxAnimation* Value) {
  FAnimation = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxPageViewer::SetBGImageCollection(TCustomImageCollection* Value) {
  FBGImageCollection = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxPageViewer::Paint() {
  // The viewer paints its colour only when it has no page to show.
  if (FPages->Count() > 0 && FActivePage != nullptr) return;
  FillRectColor(Canvas(), ClientRect(), StyleSystemColor(Color()));
}

void TlxPageViewer::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_SIZE:
      TCustomControl::WndProc(Message);
      // After a resize, a non-alClient shown page is pinned to the new size again.
      if (FActivePage != nullptr && FActivePage->Align() != alClient)
        FActivePage->SetBounds(FActivePage->Left(), FActivePage->Top(), FActivePage->Width(),
                               FActivePage->Height());
      return;
    default: TCustomControl::WndProc(Message);
  }
}

void TlxPageViewer::Loaded() {
  TCustomControl::Loaded();
  // Precedence: a loaded ActivePage that an item holds, then a loaded PageIndex in range, then the
  // stored index if still in range. Example: with three pages, ActivePage naming item 1's page and
  // PageIndex 2 gives index 1.
  if (FLoadedActivePage != nullptr && FPages->IndexOfPage(FLoadedActivePage) >= 0)
    SetActive(FLoadedActivePage);
  FLoadedActivePage = nullptr;
  // Form data that names a PageIndex but no ActivePage shows that page.
  if (FActivePage == nullptr && FLoadedPageIndex >= 0 && FLoadedPageIndex < FPages->Count())
    SetActive(FPages->GetItem(FLoadedPageIndex)->FPage);
  FLoadedPageIndex = -1;
  const int Shown = FPages->IndexOfPage(FActivePage);
  if (Shown >= 0) {
    FPageIndex = Shown;
  } else {
    FActivePage = nullptr;
    if (FPageIndex >= FPages->Count()) FPageIndex = -1;
  }
  // Every page is linked to the viewer, and only the shown one stays visible.
  for (int I = 0; I < FPages->Count(); ++I) {
    TlxPageViewerPage* Page = FPages->GetItem(I)->FPage;
    if (Page == nullptr) continue;
    Page->SetPageViewer(this);
    Page->SetVisible(Page == FActivePage);
  }
}

void TlxPageViewer::PagesChanged() {
  if (Loading() || HasState(csDestroying)) return;
  // A removed shown item is handled on its own; its recorded state is cleared before switching,
  // because switching can run handlers.
  if (FRemovedShownIndex >= 0) {
    const int Index = FRemovedShownIndex;
    TlxPageViewerPage* Gone = FRemovedShownPage;
    FRemovedShownIndex = -1;
    FRemovedShownPage = nullptr;
    ShownItemRemoved(Index, Gone);
    return;
  }
  // Items moved, inserted or removed elsewhere: the index stays on the page that is shown.
  const int Shown = FPages->IndexOfPage(FActivePage);
  if (Shown >= 0) FPageIndex = Shown;
}

void TlxPageViewer::ShownItemRemoved(int Index, TlxPageViewerPage* Gone) {
  const int Count = FPages->Count();
  if (Count == 0) {
    // Nothing left to show: the viewer shows its colour.
    FPageIndex = -1;
    FActivePage = nullptr;
    if (Gone != nullptr) Gone->SetVisible(false);
    Invalidate();
    return;
  }
  // -1 first makes the assignment a change: the page is attached, shown and announced.
  FPageIndex = -1;
  ChangePage(std::min(Index, Count - 1), Gone);
}

void TlxPageViewer::PageDestroying(TlxPageViewerPage* Page) {
  if (Loading() || HasState(csDestroying)) return;
  const int Index = FPages->IndexOfPage(Page);
  if (Index < 0) return;
  // The item forgets the page first, and the collection's own Delete is used so that the page
  // being destroyed is not freed a second time.
  FPages->GetItem(Index)->FPage = nullptr;
  // Removing the item runs the update that shows the page taking this one's place.
  FPages->TCollection::Delete(Index);
}

// ---- Registration --------------------------------------------------------------------------

void RegisterPageViewerClasses() {
  // The names BGImageCollecitonProportional, BGImageCollecitonWidth and BGImageCollecitonHeight
  // are the ones in form data and differ from the member names. Color is stored only when it is
  // not taken from the parent, and BGImageCollectionTransparent defaults to true.
  const TEnumInfo& DrawTypes = BGDrawTypeInfo();
  const TEnumInfo& Aligns = EnumType(
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  Published<TlxPageViewerPage>("TlxPageViewerPage")
      .Parent("TCustomControl")
      .Boolean("BGImageCollecitonProportional", &TlxPageViewerPage::BGImageCollectionProportional,
               &TlxPageViewerPage::SetBGImageCollectionProportional)
      .Integer("BGImageCollecitonWidth", &TlxPageViewerPage::BGImageCollectionWidth,
               &TlxPageViewerPage::SetBGImageCollectionWidth)
      .Integer("BGImageCollecitonHeight", &TlxPageViewerPage::BGImageCollectionHeight,
               &TlxPageViewerPage::SetBGImageCollectionHeight)
      .Boolean("BGImageCollectionTransparent", &TlxPageViewerPage::BGImageCollectionTransparent,
               &TlxPageViewerPage::SetBGImageCollectionTransparent, true)
      .Color("Color", &TlxPageViewerPage::Color, &TlxPageViewerPage::SetColor, clBtnFace)
      .Stored([](TlxPageViewerPage& P) { return !P.ParentColor(); })
      .Integer("BGImageIndex", &TlxPageViewerPage::BGImageIndex,
               &TlxPageViewerPage::SetBGImageIndex)
      .Enum("BGDrawType", &TlxPageViewerPage::BGDrawType, &TlxPageViewerPage::SetBGDrawType,
            DrawTypes)
      // Pages fill their viewer unless told otherwise.
      .Enum("Align", &TlxPageViewerPage::Align, &TlxPageViewerPage::SetAlign, Aligns, alClient);
  Published<TlxPageViewerItem>("TlxPageViewerItem")
      .Component("Page", &TlxPageViewerItem::Page, &TlxPageViewerItem::SetPage);
  Published<TlxPageViewer>("TlxPageViewer")
      .Parent("TCustomControl")
      .Component("BGImageCollection", &TlxPageViewer::BGImageCollection,
                 &TlxPageViewer::SetBGImageCollection)
      .Color("Color", &TlxPageViewer::Color, &TlxPageViewer::SetColor, clBtnFace)
      .Stored([](TlxPageViewer& V) { return !V.ParentColor(); })
      .Component("Animation", &TlxPageViewer::Animation, &TlxPageViewer::SetAnimation)
      .Integer("PageIndex", &TlxPageViewer::PageIndex, &TlxPageViewer::SetPageIndex)
      .Collection("Pages", &TlxPageViewer::Pages)
      .Component("ActivePage", &TlxPageViewer::ActivePage, &TlxPageViewer::SetActivePage)
      .Component("BGImages", &TlxPageViewer::BGImages, &TlxPageViewer::SetBGImages)
      .Boolean("ForceControlUpdate", &TlxPageViewer::ForceControlUpdate,
               &TlxPageViewer::SetForceControlUpdate)
      .Event("OnChangePage", &TlxPageViewer::OnChangePage, SetMember<&TlxPageViewer::OnChangePage>);
  RegisterClass<TlxPageViewer>("TlxPageViewer");
  RegisterClass<TlxPageViewerPage>("TlxPageViewerPage");
}

}  // namespace lx
