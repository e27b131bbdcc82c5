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

class TlxToolBarExItem : public TCollectionItem {
 public:
  LX_CLASS(TlxToolBarExItem)
  explicit TlxToolBarExItem(TCollection* ACollection = nullptr);
  ~TlxToolBarExItem() override;
  // From another item: ImageIndex, ActiveImageIndex, Enabled, Hint and GlowColor, each through
  // its setter; anything else is the platform's assignment.
  void Assign(TPersistent* Source) override;

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  // -1: the lit item shows ImageIndex.
  TImageIndex ActiveImageIndex() const { return FActiveImageIndex; }
  void SetActiveImageIndex(TImageIndex Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(TColor Value) { FGlowColor = Value; }

  // Empties both reflection pictures and, with AInit, builds them again from the bar's icon
  // source (the disabled item's reflection from its disabled look).
  void InitReflectionBitmaps(bool AInit);
  TlxBitmap* ReflectionBitmap() const { return FReflectionBitmap.get(); }
  TlxBitmap* ReflectionActiveBitmap() const { return FReflectionActiveBitmap.get(); }
  int AniIndex() const { return FLook->AniIndex(); }
  TlxBitmap* SourceImage() const { return FLook->SourceImage(); }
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

class TlxToolBarExItems : public TCollection {
 public:
  LX_CLASS(TlxToolBarExItems)
  explicit TlxToolBarExItems(TlxToolBarEx* AToolBar);
  TlxToolBarExItem* Items(int Index) const { return GetItem(Index); }
  TlxToolBarExItem* GetItem(int Index) const;
  void SetItem(int Index, TlxToolBarExItem* Value);
  TlxToolBarExItem* Add() { return static_cast<TlxToolBarExItem*>(TCollection::Add()); }
  TlxToolBarExItem* Insert(int Index) {
    return static_cast<TlxToolBarExItem*>(TCollection::Insert(Index));
  }

  TlxToolBarEx* ToolBarEx;

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

// The borderless window in which the bar shows item hints.
class TlxToolBarHintWindow : public THintWindow {
 public:
  LX_CLASS(TlxToolBarHintWindow)
  explicit TlxToolBarHintWindow(TComponent* AOwner = nullptr);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};

// An item hover event: the item, no sender.
using TlxToolBarExItemOnMouseEvent = std::function<void(TlxToolBarExItem* Item)>;

class TlxToolBarEx : public TlxPanel {
 public:
  LX_CLASS(TlxToolBarEx)
  explicit TlxToolBarEx(TComponent* AOwner = nullptr);
  // Stops every item transition first.
  ~TlxToolBarEx() override;

  TlxPngImageList* ArrowImages() const { return FArrowImages; }
  void SetArrowImages(TlxPngImageList* Value);
  TVirtualImageList* VirtualImages() const { return FVirtualImages; }
  void SetVirtualImages(TVirtualImageList* Value);
  TVirtualImageList* ArrowVirtualImages() const { return FArrowVirtualImages; }
  void SetArrowVirtualImages(TVirtualImageList* Value);
  TFont* HintFont() const { return FHintFont.get(); }
  void SetHintFont(TFont* Value) { FHintFont->Assign(Value); }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  bool ShowItemHints() const { return FShowItemHints; }
  // Switching hints off takes a shown hint away.
  void SetShowItemHints(bool Value);
  TlxAnimation* ItemAnimation() const { return FItemAnimation; }
  void SetItemAnimation(TlxAnimation* Value);
  // Published as ShowReflecton.
  bool ShowReflection() const { return FShowReflection; }
  void SetShowReflection(bool Value);
  TColor ScrollArrowColor() const { return FScrollArrowColor; }
  void SetScrollArrowColor(TColor Value) { FScrollArrowColor = Value; }
  TColor ScrollArrowActiveColor() const { return FScrollArrowActiveColor; }
  void SetScrollArrowActiveColor(TColor Value) { FScrollArrowActiveColor = Value; }
  bool ShowGlow() const { return FShowGlow; }
  void SetShowGlow(bool Value);
  bool HoldSelectedItem() const { return FHoldSelectedItem; }
  void SetHoldSelectedItem(bool Value) { FHoldSelectedItem = Value; }
  int ItemIndex() const { return FItemIndex; }
  // Selects item Value: its OnClick (also when it is selected already), then OnChange when the
  // selection changed.
  void SetItemIndex(int Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool ShowHandPointCursor() const { return FShowHandPointCursor; }
  void SetShowHandPointCursor(bool Value) { FShowHandPointCursor = Value; }
  int ItemSpacing() const { return FItemSpacing; }
  void SetItemSpacing(int Value);
  TlxPngImageList* Images() const { return FImages; }
  void SetImages(TlxPngImageList* Value);
  TlxToolBarExItems* Items() const { return FItems.get(); }
  void SetItems(TlxToolBarExItems* Value);

  int GlowSize() const { return FGlowSize; }
  int ScrollIndex() const { return FScroll.Index; }
  int ScrollMax() const { return FScroll.Max; }
  // The scroll arrows: 0 left, 1 right.
  TRect ArrowRect(int I) const { return FButtons[I].Rect; }
  bool ArrowHot(int I) const { return FButtons[I].Hot; }
  TlxToolBarHintWindow* HintWindow() const { return HW; }
  // The bar without its items, as last painted.
  TlxBitmap* BGBuffer() const { return FBGBuffer.get(); }
  int MouseInItem = -1;
  int OldMouseInItem = -1;

  void Paint() override;
  // Clears the hover state as if the mouse had left every item.
  void UpdatedSelected();
  void DecScroll();
  void IncScroll();
  void ChangeScale(int M, int D) override;

  TlxToolBarExItemOnMouseEvent OnMouseEnterItem;
  TlxToolBarExItemOnMouseEvent OnMouseLeaveItem;
  TNotifyEvent OnChange;

 protected:
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Loaded() override;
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
