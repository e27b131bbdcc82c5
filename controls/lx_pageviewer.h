// TlxPageViewer: a windowed container that shows exactly one of its pages and changes pages
// through a transition of the whole viewer. The pages (TlxPageViewerPage, windowed containers
// that paint a background by the panel's rules from the viewer's image sources) are listed in
// the collection Pages, one TlxPageViewerItem per page; they are components of the form and
// children of the viewer.
#pragma once

#include <memory>

#include "animation/lx_ani.h"
#include "controls/lx_panel.h"
#include "imagelists/lx_imagelist.h"
#include "platform/core/collections.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"

namespace lx {

class TlxPageViewer;
class TlxPageViewerItems;

class TlxPageViewerPage : public TCustomControl {
 public:
  LX_CLASS(TlxPageViewerPage)
  explicit TlxPageViewerPage(TComponent* AOwner = nullptr);
  // Leaves its viewer first: its item goes and, if it was shown, the page that takes its
  // place is shown (through the transition).
  ~TlxPageViewerPage() override;

  // The viewer the page belongs to (told when the viewer goes), or null.
  TlxPageViewer* PageViewer() const { return FPageViewer; }
  void SetPageViewer(TlxPageViewer* Value);

  int BGImageIndex() const { return FBGImageIndex; }
  void SetBGImageIndex(int Value);
  TlxBGDrawType BGDrawType() const { return FBGDrawType; }
  void SetBGDrawType(TlxBGDrawType Value);
  int BGImageCollectionWidth() const { return FBGImageCollectionWidth; }
  void SetBGImageCollectionWidth(int Value);
  int BGImageCollectionHeight() const { return FBGImageCollectionHeight; }
  void SetBGImageCollectionHeight(int Value);
  bool BGImageCollectionProportional() const { return FBGImageCollectionProportional; }
  void SetBGImageCollectionProportional(bool Value);
  bool BGImageCollectionTransparent() const { return FBGImageCollectionTransparent; }
  void SetBGImageCollectionTransparent(bool Value);
  TColor FillColor() const;

  // Unless aligned to the client area, a page inside a viewer always covers the viewer's whole
  // client rectangle, whatever is asked.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void ChangeScale(int M, int D) override;

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  int FBGImageIndex = -1;
  TlxBGDrawType FBGDrawType = lxBGTile;
  int FBGImageCollectionWidth = 0;
  int FBGImageCollectionHeight = 0;
  bool FBGImageCollectionProportional = false;
  bool FBGImageCollectionTransparent = true;
  TlxPageViewer* FPageViewer = nullptr;
};

class TlxPageViewerItem : public TCollectionItem {
 public:
  LX_CLASS(TlxPageViewerItem)
  // While the viewer is designed (not loading), a new item gets a new page at once.
  explicit TlxPageViewerItem(TCollection* ACollection = nullptr);
  ~TlxPageViewerItem() override;
  // From another item: its page reference (the page is not duplicated).
  void Assign(TPersistent* Source) override;

  // Not owned by the item.
  TlxPageViewerPage* Page() const { return FPage; }
  // Stores the page; a page that belongs to a viewer becomes that viewer's ActivePage.
  void SetPage(TlxPageViewerPage* Value);

 private:
  friend class TlxPageViewerItems;
  friend class TlxPageViewer;
  TlxPageViewerPage* FPage = nullptr;
};

class TlxPageViewerItems : public TCollection {
 public:
  LX_CLASS(TlxPageViewerItems)
  explicit TlxPageViewerItems(TlxPageViewer* APageViewer);

  TlxPageViewer* PageViewer() const { return FPageViewer; }
  // A page freed at the next collection update (deleting an item while designing).
  TlxPageViewerPage* DestroyPage = nullptr;

  // At run time each adds a new page and shows it.
  TlxPageViewerItem* Add();
  TlxPageViewerItem* Insert(int Index);
  // At run time frees the item's page too; the shown page's place is taken as when a page is
  // freed. Raises EListError outside 0..Count-1.
  void Delete(int Index);
  TlxPageViewerItem* Items(int Index) const { return GetItem(Index); }
  TlxPageViewerItem* GetItem(int Index) const;
  void SetItem(int Index, TlxPageViewerItem* Value);
  // The position of the first item holding Page, or -1.
  int IndexOfPage(const TlxPageViewerPage* Page) const;

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  // Neither designed, loading nor being destroyed.
  bool Running() const;
  TlxPageViewer* FPageViewer;
};

class TlxPageViewer : public TCustomControl {
 public:
  LX_CLASS(TlxPageViewer)
  explicit TlxPageViewer(TComponent* AOwner = nullptr);
  // Pages that survive the viewer (owned by a form, moved elsewhere) forget it.
  ~TlxPageViewer() override;

  // A new page, a child of the viewer named "lxPageViewerPage<n>" (the first number free on
  // the form), owned by the viewer's form; it is not added to Pages.
  TlxPageViewerPage* CreatePage();
  // Makes a page of this viewer the active one (the form designer brings a page into view).
  void ShowControl(TControl* AControl);

  int PageIndex() const { return FPageIndex; }
  // Shows page Value: freeze under Animation, switch, OnChangePage, play, restore. An index
  // outside Pages changes nothing. The same index again plays a transition between equal
  // pictures (and shows the page if it was hidden).
  void SetPageIndex(int Value);
  TlxPageViewerItems* Pages() const { return FPages.get(); }
  void SetPages(TlxPageViewerItems* Value);
  TlxPageViewerPage* ActivePage() const { return FActivePage; }
  // Null, or a page not in Pages, changes nothing.
  void SetActivePage(TlxPageViewerPage* Value);
  TlxImageList* BGImages() const { return FBGImages; }
  void SetBGImages(TlxImageList* Value);
  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }
  TCustomImageCollection* BGImageCollection() const { return FBGImageCollection; }
  void SetBGImageCollection(TCustomImageCollection* Value);

  // Raised after the index changed, before the transition plays (not while loading).
  TNotifyEvent OnChangePage;

 protected:
  // Fills the client area with Color when no page is shown; with a page, paints nothing.
  void Paint() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TlxPageViewerItems;
  friend class TlxPageViewerItem;
  friend class TlxPageViewerPage;
  bool Loading() const { return HasState(csLoading); }
  // The switch itself (the part under the overlay); AlsoHide is a page that loses its place.
  void SwitchPage(int Value, TlxPageViewerPage* AlsoHide);
  void ChangePage(int Value, TlxPageViewerPage* AlsoHide);
  void SetActive(TlxPageViewerPage* Page);
  // The item that showed the page at Index left Pages: show the page now at Index, else the
  // last one, else none.
  void ShownItemRemoved(int Index, TlxPageViewerPage* Gone);
  // After any change of Pages: the index follows the shown page.
  void PagesChanged();
  void PageDestroying(TlxPageViewerPage* Page);

  int FPageIndex = -1;
  std::unique_ptr<TlxPageViewerItems> FPages;
  TlxPageViewerPage* FActivePage = nullptr;
  TlxImageList* FBGImages = nullptr;
  TlxAnimation* FAnimation = nullptr;
  bool FForceControlUpdate = false;
  TCustomImageCollection* FBGImageCollection = nullptr;
  int FLoadedPageIndex = -1;                       // PageIndex read before the pages existed
  TlxPageViewerPage* FLoadedActivePage = nullptr;  // ActivePage named by form data
  int FRemovedShownIndex = -1;  // the shown item left Pages; handled at the next update
  TlxPageViewerPage* FRemovedShownPage = nullptr;
};

// Publishes the page viewer, its items and pages, and registers the viewer and page classes.
void RegisterPageViewerClasses();

}  // namespace lx
