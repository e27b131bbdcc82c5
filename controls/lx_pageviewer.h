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

// One page of a TlxPageViewer: a windowed container that paints its background by the
// panel's rules, with its own layout and index and the viewer's picture sources.
class TlxPageViewerPage : public TCustomControl {
 public:
  LX_CLASS(TlxPageViewerPage)
  // A page aligned to its parent's client area, in no viewer yet.
  explicit TlxPageViewerPage(TComponent* AOwner = nullptr);
  // Leaves its viewer first: its item goes and, if it was shown, the page that takes its
  // place is shown (through the transition).
  ~TlxPageViewerPage() override;

  // The viewer the page belongs to (told when the viewer goes), or null.
  TlxPageViewer* PageViewer() const { return FPageViewer; }
  // Listens for the viewer's removal; the page does not move into the viewer's Pages.
  void SetPageViewer(TlxPageViewer* Value);

  // The page's background picture in the viewer's collection or list; -1 shows the colour.
  int BGImageIndex() const { return FBGImageIndex; }
  // Invalidates when the value changed.
  void SetBGImageIndex(int Value);
  // How the background picture covers the page.
  TlxBGDrawType BGDrawType() const { return FLayout.DrawType(); }
  // Invalidates when the value changed.
  void SetBGDrawType(TlxBGDrawType Value);
  // The repeat size of collection pictures (0 with BGImageCollectionHeight: no repeat).
  int BGImageCollectionWidth() const { return FLayout.CellWidth(); }
  // A negative value is ignored; repaints when the value changed.
  void SetBGImageCollectionWidth(int Value);
  // The repeat height of collection pictures (0 with BGImageCollectionWidth: no repeat).
  int BGImageCollectionHeight() const { return FLayout.CellHeight(); }
  // A negative value is ignored; repaints when the value changed.
  void SetBGImageCollectionHeight(int Value);
  // Whether collection pictures keep their aspect ratio in each cell.
  bool BGImageCollectionProportional() const { return FLayout.Proportional(); }
  // Repaints when the value changed.
  void SetBGImageCollectionProportional(bool Value);
  // Whether collection pictures are composed over the page's colour first.
  bool BGImageCollectionTransparent() const { return FLayout.Transparent(); }
  // Repaints when the value changed.
  void SetBGImageCollectionTransparent(bool Value);
  // Color, or the active style's colour for it.
  TColor FillColor() const { return BGFillColor(Color()); }

  // Unless aligned to the client area, a page inside a viewer always covers the viewer's whole
  // client rectangle, whatever is asked.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Scales the collection cell size with the page.
  void ChangeScale(int M, int D) override;

 protected:
  // Paints the whole background from the viewer's sources (the colour alone without a viewer).
  void Paint() override;
  // Skips erasing: Paint covers everything.
  void WndProc(TMessage& Message) override;
  // Forgets the viewer when it is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  int FBGImageIndex = -1;
  TlxBGLayout FLayout;
  TlxPageViewer* FPageViewer = nullptr;
};

// One entry of a viewer's Pages: the page it stands for (owned by the form, not the item).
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

// The pages of one TlxPageViewer, published as its Pages; keeps the shown page and the
// viewer's PageIndex in step when items come, go or move.
class TlxPageViewerItems : public TCollection {
 public:
  LX_CLASS(TlxPageViewerItems)
  // An empty collection of APageViewer (which owns it).
  explicit TlxPageViewerItems(TlxPageViewer* APageViewer);

  // The viewer that owns the collection.
  TlxPageViewer* PageViewer() const { return FPageViewer; }
  // A page freed at the next collection update (deleting an item while designing).
  TlxPageViewerPage* DestroyPage = nullptr;

  // At run time each adds a new page and shows it.
  TlxPageViewerItem* Add();
  // At run time also adds a new page at Index; the index of the shown page follows.
  TlxPageViewerItem* Insert(int Index);
  // At run time frees the item's page too; the shown page's place is taken as when a page is
  // freed. Raises EListError outside 0..Count-1.
  void Delete(int Index);
  // Raise EListError outside 0..Count-1.
  TlxPageViewerItem* Items(int Index) const { return GetItem(Index); }
  // The same as Items.
  TlxPageViewerItem* GetItem(int Index) const;
  // Copies the page reference of Value into the item at Index.
  void SetItem(int Index, TlxPageViewerItem* Value);
  // The position of the first item holding Page, or -1.
  int IndexOfPage(const TlxPageViewerPage* Page) const;

 protected:
  // After any change: frees a page whose item was deleted while designing, and keeps the
  // viewer's index on the shown page.
  void Update(TCollectionItem* Item) override;
  // Notes that the item of the shown page is leaving, so that the next page can take its place.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  // Neither designed, loading nor being destroyed.
  bool Running() const;
  TlxPageViewer* FPageViewer;
};

// A windowed container that shows one page at a time and changes pages through a transition;
// see the top of this file.
class TlxPageViewer : public TCustomControl {
 public:
  LX_CLASS(TlxPageViewer)
  // A 300 x 300 viewer with no pages.
  explicit TlxPageViewer(TComponent* AOwner = nullptr);
  // Pages that survive the viewer (owned by a form, moved elsewhere) forget it.
  ~TlxPageViewer() override;

  // A new page, a child of the viewer named "lxPageViewerPage<n>" (the first number free on
  // the form), owned by the viewer's form; it is not added to Pages.
  TlxPageViewerPage* CreatePage();
  // Makes a page of this viewer the active one (the form designer brings a page into view).
  void ShowControl(TControl* AControl);

  // The index in Pages of the page shown, or -1.
  int PageIndex() const { return FPageIndex; }
  // Shows page Value: freeze under Animation, switch, OnChangePage, play, restore. An index
  // outside Pages changes nothing. The same index again plays a transition between equal
  // pictures (and shows the page if it was hidden).
  void SetPageIndex(int Value);
  // Owned by the viewer.
  TlxPageViewerItems* Pages() const { return FPages.get(); }
  // Copies the items of Value (the pages are referred to, not copied).
  void SetPages(TlxPageViewerItems* Value);
  // The page shown, or null.
  TlxPageViewerPage* ActivePage() const { return FActivePage; }
  // Null, or a page not in Pages, changes nothing.
  void SetActivePage(TlxPageViewerPage* Value);
  // The picture list that the pages' backgrounds come from (after the collection).
  TlxImageList* BGImages() const { return FBGImages; }
  // Listens for the list's removal; the pages use it at their next paint.
  void SetBGImages(TlxImageList* Value);
  // The transition of page changes; not owned, cleared when it goes away.
  TlxAnimation* Animation() const { return FAnimation; }
  // Listens for the animation's removal.
  void SetAnimation(TlxAnimation* Value);
  // Whether the viewer is repainted at once after a page transition.
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  // Only stores; handed to the animation at the next page change.
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }
  // The first source of the pages' background pictures; cleared when it goes away.
  TCustomImageCollection* BGImageCollection() const { return FBGImageCollection; }
  // Listens for the collection's removal; the pages use it at their next paint.
  void SetBGImageCollection(TCustomImageCollection* Value);

  // Raised after the index changed, before the transition plays (not while loading).
  TNotifyEvent OnChangePage;

 protected:
  // Fills the client area with Color when no page is shown; with a page, paints nothing.
  void Paint() override;
  // Shows the page that form data named (ActivePage, else PageIndex) once all are read.
  void Loaded() override;
  // Skips erasing and keeps a page that is not client-aligned at the viewer's size.
  void WndProc(TMessage& Message) override;
  // Clears every reference to a component that is destroyed, including items' pages.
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
