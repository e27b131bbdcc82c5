// TlxToolBarEx: an icon bar on a panel background. The item under the mouse lights up with a
// coloured glow, icons can show a fading reflection, and every change of an item's lit state
// plays a transition over that item's strip in the item's own animation slot, without
// blocking. Items that do not fit are reached through two scroll arrows; items can show a
// hint in the bar's own borderless hint window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/lx_ani.h"
#include "controls/lx_async_look.h"
#include "controls/lx_panel.h"
#include "controls/lx_toolbar_geometry.h"
#include "platform/core/collections.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/forms.h"
#include "raster/lx_bitmap.h"

namespace lx {

class TlxPngImageList;
class TlxToolBarEx;
class TlxToolBarExItems;

// One icon of a TlxToolBarEx, with its hint, glow colour, reflections and its own engine slot
// for the transitions of its lit state.
class TlxToolBarExItem : public TCollectionItem {
 public:
  LX_CLASS(TlxToolBarExItem)
  // An enabled item with no icon; it takes a slot for its transitions.
  explicit TlxToolBarExItem(TCollection* ACollection = nullptr);
  ~TlxToolBarExItem() override;
  // From another item: ImageIndex, ActiveImageIndex, Enabled, Hint and GlowColor, each through
  // its setter; anything else is the platform's assignment.
  void Assign(TPersistent* Source) override;

  // The text of the item's hint in the bar's hint window.
  const std::string& Hint() const { return FHint; }
  // Only stores; used when the hint is next shown.
  void SetHint(const std::string& Value) { FHint = Value; }
  // The icon of the item in the bar's list (-1: none).
  TImageIndex ImageIndex() const { return FImageIndex; }
  // Rebuilds the item's reflections (when the bar shows them) and repaints the bar.
  void SetImageIndex(TImageIndex Value);
  // -1: the lit item shows ImageIndex.
  TImageIndex ActiveImageIndex() const { return FActiveImageIndex; }
  // Rebuilds the item's reflections (when the bar shows them) and repaints the bar.
  void SetActiveImageIndex(TImageIndex Value);
  // A disabled item shows its disabled look and cannot be selected.
  bool Enabled() const { return FEnabled; }
  // Rebuilds the item's reflections (when the bar shows them) and repaints the bar.
  void SetEnabled(bool Value);
  // The colour of the glow around the lit icon.
  TColor GlowColor() const { return FGlowColor; }
  // Only stores; used at the next glow.
  void SetGlowColor(TColor Value) { FGlowColor = Value; }

  // Empties both reflection pictures and, with AInit, builds them again from the bar's icon
  // source (the disabled item's reflection from its disabled look).
  void InitReflectionBitmaps(bool AInit);
  // The reflection of the resting icon (empty when the bar shows none).
  TlxBitmap* ReflectionBitmap() const { return FReflectionBitmap.get(); }
  // The reflection of the lit icon (empty when the bar shows none).
  TlxBitmap* ReflectionActiveBitmap() const { return FReflectionActiveBitmap.get(); }
  // The item's engine slot (-1 when none was free).
  int AniIndex() const { return FLook->AniIndex(); }
  // The picture of the old look of the item's last transition, or null.
  TlxBitmap* SourceImage() const { return FLook->SourceImage(); }
  // The picture of the new look of the item's last transition, or null.
  TlxBitmap* DestImage() const { return FLook->DestImage(); }
  // The bar the item belongs to, or null.
  TlxToolBarEx* ToolBar() const;

  // Raised when the item is selected, with the bar as sender.
  TNotifyEvent OnClick;

  // The icon rectangle in the bar's client coordinates, whether the item is in the shown
  // window of items, and whether the mouse is over it.
  TRect ItemRect;
  bool IsVisible = true;
  bool Active = false;

 private:
  friend class TlxToolBarEx;
  std::string FHint;
  TImageIndex FImageIndex = -1;
  TImageIndex FActiveImageIndex = -1;
  bool FEnabled = true;
  TColor FGlowColor = clAqua;
  std::unique_ptr<TlxBitmap> FReflectionBitmap;
  std::unique_ptr<TlxBitmap> FReflectionActiveBitmap;
  std::unique_ptr<TlxAsyncLook> FLook;
};

// The items of one TlxToolBarEx, published as its Items; any change repaints the bar.
class TlxToolBarExItems : public TCollection {
 public:
  LX_CLASS(TlxToolBarExItems)
  // An empty collection of AToolBar.
  explicit TlxToolBarExItems(TlxToolBarEx* AToolBar);
  // Raise EListError outside 0..Count-1.
  TlxToolBarExItem* Items(int Index) const { return GetItem(Index); }
  // The same as Items.
  TlxToolBarExItem* GetItem(int Index) const;
  // Copies the settings of Value into the item at Index (see TlxToolBarExItem::Assign).
  void SetItem(int Index, TlxToolBarExItem* Value);
  // Appends an item.
  TlxToolBarExItem* Add() { return static_cast<TlxToolBarExItem*>(TCollection::Add()); }
  // Puts a new item at Index.
  TlxToolBarExItem* Insert(int Index) {
    return static_cast<TlxToolBarExItem*>(TCollection::Insert(Index));
  }

  TlxToolBarEx* ToolBarEx;

 protected:
  // Repaints the bar after a change of an item.
  void Update(TCollectionItem* Item) override;
  // Lets the bar drop hover and selection states of items that leave.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

// The borderless window in which the bar shows item hints.
class TlxToolBarHintWindow : public THintWindow {
 public:
  LX_CLASS(TlxToolBarHintWindow)
  // A hint window of the bar (owned by it).
  explicit TlxToolBarHintWindow(TComponent* AOwner = nullptr);

 protected:
  // A plain popup window, without the platform hint window's border.
  void CreateParams(TCreateParams& Params) override;
  // Fills the window with its colour and draws the hint text in the bar's hint font colour.
  void Paint() override;
};

// An item hover event: the item, no sender.
using TlxToolBarExItemOnMouseEvent = std::function<void(TlxToolBarExItem* Item)>;

// An icon bar on a panel background; see the top of this file.
class TlxToolBarEx : public TlxPanel {
 public:
  LX_CLASS(TlxToolBarEx)
  // A 300 x 50 bar with no items and no icons.
  explicit TlxToolBarEx(TComponent* AOwner = nullptr);
  // Stops every item transition first.
  ~TlxToolBarEx() override;

  // The pictures of the scroll arrows (left, right, and their hot looks when there are four).
  TlxPngImageList* ArrowImages() const { return FArrowImages; }
  // Repaints when the value changed.
  void SetArrowImages(TlxPngImageList* Value);
  // The icons as a virtual image list (used instead of Images when set).
  TVirtualImageList* VirtualImages() const { return FVirtualImages; }
  // Follows the new list's changes, applies the height rule, rebuilds the reflections and
  // repaints.
  void SetVirtualImages(TVirtualImageList* Value);
  // The pictures of the scroll arrows as a virtual image list.
  TVirtualImageList* ArrowVirtualImages() const { return FArrowVirtualImages; }
  // Follows the new list's changes, applies the height rule and repaints.
  void SetArrowVirtualImages(TVirtualImageList* Value);
  // The font of the item hints (owned by the bar).
  TFont* HintFont() const { return FHintFont.get(); }
  // Copies Value into the hint font.
  void SetHintFont(TFont* Value) { FHintFont->Assign(Value); }
  // The background colour of the hint window.
  TColor HintColor() const { return FHintColor; }
  // Only stores; used when a hint is next shown.
  void SetHintColor(TColor Value) { FHintColor = Value; }
  // Whether items show their hints in the bar's hint window.
  bool ShowItemHints() const { return FShowItemHints; }
  // Switching hints off takes a shown hint away.
  void SetShowItemHints(bool Value);
  // The transition of an item's lit state; not owned, cleared when it goes away.
  TlxAnimation* ItemAnimation() const { return FItemAnimation; }
  // Ends the items' transitions first; with a glow, widens the item spacing to at least 20.
  void SetItemAnimation(TlxAnimation* Value);
  // Published as ShowReflecton.
  bool ShowReflection() const { return FShowReflection; }
  // Builds or drops the items' reflections, applies the height rule and repaints.
  void SetShowReflection(bool Value);
  // The colour of the drawn scroll arrows (without arrow pictures).
  TColor ScrollArrowColor() const { return FScrollArrowColor; }
  // Only stores; used at the next paint.
  void SetScrollArrowColor(TColor Value) { FScrollArrowColor = Value; }
  // The colour of a drawn scroll arrow under the mouse.
  TColor ScrollArrowActiveColor() const { return FScrollArrowActiveColor; }
  // Only stores; used at the next paint.
  void SetScrollArrowActiveColor(TColor Value) { FScrollArrowActiveColor = Value; }
  // Whether the item under the mouse gets a glow.
  bool ShowGlow() const { return FShowGlow; }
  // With an item animation, widens the item spacing to at least 20.
  void SetShowGlow(bool Value);
  // Whether the selected item stays lit and is selected on mouse-down rather than on release.
  bool HoldSelectedItem() const { return FHoldSelectedItem; }
  // Only stores.
  void SetHoldSelectedItem(bool Value) { FHoldSelectedItem = Value; }
  // The selected item, or -1.
  int ItemIndex() const { return FItemIndex; }
  // Selects item Value: its OnClick (also when it is selected already), then OnChange when the
  // selection changed.
  void SetItemIndex(int Value);
  // Whether the bar's height follows its icon size, glow and reflection.
  bool AutoSize() const { return FAutoSize; }
  // Applies the height rule at once when turned on.
  void SetAutoSize(bool Value);
  // Whether the cursor turns into a hand over items.
  bool ShowHandPointCursor() const { return FShowHandPointCursor; }
  // Only stores.
  void SetShowHandPointCursor(bool Value) { FShowHandPointCursor = Value; }
  // The gap between items (at least 20 while glowing with an item animation).
  int ItemSpacing() const { return FItemSpacing; }
  // A negative value is ignored; repaints when the value changed.
  void SetItemSpacing(int Value);
  // The icons of the items (when no VirtualImages are set).
  TlxPngImageList* Images() const { return FImages; }
  // Rebuilds the reflections from the new list and repaints.
  void SetImages(TlxPngImageList* Value);
  // Owned by the bar.
  TlxToolBarExItems* Items() const { return FItems.get(); }
  // Copies the items of Value and repaints.
  void SetItems(TlxToolBarExItems* Value);

  // The radius of the glow around a lit icon.
  int GlowSize() const { return FGlowSize; }
  // The first item shown when not all fit (scrolled by the arrows).
  int ScrollIndex() const { return FScroll.Index; }
  // The largest ScrollIndex (0 when all items fit).
  int ScrollMax() const { return FScroll.Max; }
  // The scroll arrows: 0 left, 1 right.
  TRect ArrowRect(int I) const { return FButtons[I].Rect; }
  // Whether the mouse is over scroll arrow I.
  bool ArrowHot(int I) const { return FButtons[I].Hot; }
  // The bar's hint window (owned by the bar).
  TlxToolBarHintWindow* HintWindow() const { return HW; }
  // The bar without its items, as last painted.
  TlxBitmap* BGBuffer() const { return FBGBuffer.get(); }
  int MouseInItem = -1;
  int OldMouseInItem = -1;

  // Paints the background, the scroll arrows and every shown item (lit, glowing, reflected).
  void Paint() override;
  // Clears the hover state as if the mouse had left every item.
  void UpdatedSelected();
  // Scrolls one item back, repaints and ends the items' transitions.
  void DecScroll();
  // Scrolls one item on, repaints and ends the items' transitions.
  void IncScroll();
  // Scales glow, spacing and hint font with the bar, then lays it out again.
  void ChangeScale(int M, int D) override;

  TlxToolBarExItemOnMouseEvent OnMouseEnterItem;
  TlxToolBarExItemOnMouseEvent OnMouseLeaveItem;
  TNotifyEvent OnChange;

 protected:
  // Ends the hover state when the mouse leaves; a new size scrolls and ends the items'
  // transitions.
  void WndProc(TMessage& Message) override;
  // Hides a shown hint; with HoldSelectedItem selects the item under the mouse.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Updates the lit item and the hot scroll arrows.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Selects the item under the mouse (unless HoldSelectedItem) or scrolls by an arrow.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Builds the items' reflections once the form data is read.
  void Loaded() override;
  // Clears the references to a component that is destroyed; a removed item animation ends the
  // items' transitions.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TlxToolBarExItem;
  friend class TlxToolBarExItems;
  struct TArrowButton {
    TRect Rect;
    bool Hot = false;
  };

  int IconWidth() const;
  int IconHeight() const;
  bool HasIconSource() const { return FVirtualImages != nullptr || FImages != nullptr; }
  int IconCount() const;
  bool ValidIcon(int Index) const { return Index >= 0 && Index < IconCount(); }
  void ApplyHeightRule();
  void UpdateScroll();
  void DoLayout();
  void DrawScrollArrows(TCanvas* C);
  void DrawItem(TCanvas* C, TlxToolBarExItem* Item, const TRect& R, bool Lit);
  void DrawGlow(TCanvas* C, TlxToolBarExItem* Item, const TRect& R, int Icon);
  void AnimateItem(TlxToolBarExItem* Item);
  void StopItemAnimations();
  void RebuildReflections(bool AInit);
  int ItemAtPos(int X, int Y) const;
  void HoverUpdate(int X, int Y);
  void ShowItemHint(TlxToolBarExItem* Item);
  void HideItemHint();
  void ImageListChange(TObject* Sender);
  void ArrowImageListChange(TObject* Sender);
  // An item is going away: forget the hover indexes that may point at it.
  void ItemsRemoved();
  bool IsLit(int Index) const;

  int FGlowSize = 10;
  TlxToolBarHintWindow* HW = nullptr;
  TlxAnimation* FItemAnimation = nullptr;
  std::unique_ptr<TlxBitmap> FBGBuffer;
  TArrowButton FButtons[2];
  TlxPngImageList* FArrowImages = nullptr;
  bool FShowItemHints = false;
  std::unique_ptr<TFont> FHintFont;
  TColor FHintColor = clInfoBk;
  bool FShowReflection = true;
  TColor FScrollArrowColor = clBlack;
  TColor FScrollArrowActiveColor = clWhite;
  int FItemIndex = -1;
  bool FHoldSelectedItem = false;
  TlxToolBarScroll FScroll;
  bool FAutoSize = false;
  int FItemSpacing = 10;
  std::unique_ptr<TlxToolBarExItems> FItems;
  TlxPngImageList* FImages = nullptr;
  bool FShowHandPointCursor = false;
  bool FShowGlow = true;
  TVirtualImageList* FArrowVirtualImages = nullptr;
  std::unique_ptr<TChangeLink> FArrowImageChangeLink;
  TVirtualImageList* FVirtualImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::vector<bool> FVisibleScratch;
};

// Publishes the bar and its items and registers TlxToolBarEx for form data.
void RegisterToolBar();

}  // namespace lx
