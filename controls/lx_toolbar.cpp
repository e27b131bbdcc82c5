/*
 * Publishes the toolbar's and its items' properties and implements a horizontal bar of icon items.
 * The icons come from a virtual image list when one is set, otherwise from a PNG image list, with
 * optional glow, mirrored reflections, hint popups, a held selection and scroll arrows. Items live
 * in a collection that points back to the bar: item changes repaint the bar, and removals reset
 * the hover indexes. Each Paint recomputes which items fit, lays out the row, and draws background
 * and arrows into FBGBuffer before adding the items off screen. AnimateItem builds its frames from
 * that buffer, so it depends on an earlier paint, while mouse input drives hover, selection and
 * scrolling.
 */
#include "controls/lx_toolbar.h"

#include <algorithm>

#include "imagelists/lx_pngimagelist.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/gdi.h"
#include "raster/lx_glowtext.h"
#include "raster/lx_utils.h"

namespace lx {

void RegisterToolBar() {
  // The image index properties default to -1, meaning no picture.
  Published<TlxToolBarExItem>("TlxToolBarExItem")
      .Parent("TCollectionItem")
      .Color("GlowColor", &TlxToolBarExItem::GlowColor, &TlxToolBarExItem::SetGlowColor)
      .Boolean("Enabled", &TlxToolBarExItem::Enabled, &TlxToolBarExItem::SetEnabled)
      .String("Hint", &TlxToolBarExItem::Hint, &TlxToolBarExItem::SetHint)
      .Integer("ImageIndex", &TlxToolBarExItem::ImageIndex, &TlxToolBarExItem::SetImageIndex, -1)
      .Integer("ActiveImageIndex", &TlxToolBarExItem::ActiveImageIndex,
               &TlxToolBarExItem::SetActiveImageIndex, -1)
      .Event("OnClick", &TlxToolBarExItem::OnClick, SetMember<&TlxToolBarExItem::OnClick>);
  Published<TlxToolBarEx>("TlxToolBarEx")
      .Parent("TlxPanel")
      .Component("ArrowImages", &TlxToolBarEx::ArrowImages, &TlxToolBarEx::SetArrowImages)
      .Component("VirtualImages", &TlxToolBarEx::VirtualImages, &TlxToolBarEx::SetVirtualImages)
      .Component("ArrowVirtualImages", &TlxToolBarEx::ArrowVirtualImages,
                 &TlxToolBarEx::SetArrowVirtualImages)
      .Object("HintFont", &TlxToolBarEx::HintFont, &TlxToolBarEx::SetHintFont)
      .Color("HintColor", &TlxToolBarEx::HintColor, &TlxToolBarEx::SetHintColor)
      .Boolean("ShowItemHints", &TlxToolBarEx::ShowItemHints, &TlxToolBarEx::SetShowItemHints)
      .Component("ItemAnimation", &TlxToolBarEx::ItemAnimation, &TlxToolBarEx::SetItemAnimation)
      .Boolean("ShowReflecton", &TlxToolBarEx::ShowReflection, &TlxToolBarEx::SetShowReflection)
      .Color("ScrollArrowColor", &TlxToolBarEx::ScrollArrowColor,
             &TlxToolBarEx::SetScrollArrowColor)
      .Color("ScrollArrowActiveColor", &TlxToolBarEx::ScrollArrowActiveColor,
             &TlxToolBarEx::SetScrollArrowActiveColor)
      .Boolean("ShowGlow", &TlxToolBarEx::ShowGlow, &TlxToolBarEx::SetShowGlow)
      .Boolean("HoldSelectedItem", &TlxToolBarEx::HoldSelectedItem,
               &TlxToolBarEx::SetHoldSelectedItem)
      .Integer("ItemIndex", &TlxToolBarEx::ItemIndex, &TlxToolBarEx::SetItemIndex)
      .Boolean("AutoSize", &TlxToolBarEx::AutoSize, &TlxToolBarEx::SetAutoSize)
      .Boolean("ShowHandPointCursor", &TlxToolBarEx::ShowHandPointCursor,
               &TlxToolBarEx::SetShowHandPointCursor)
      .Integer("ItemSpacing", &TlxToolBarEx::ItemSpacing, &TlxToolBarEx::SetItemSpacing)
      .Component("Images", &TlxToolBarEx::Images, &TlxToolBarEx::SetImages)
      .Collection("Items", &TlxToolBarEx::Items)
      .Event("OnMouseEnterItem", &TlxToolBarEx::OnMouseEnterItem,
             SetMember<&TlxToolBarEx::OnMouseEnterItem>)
      .Event("OnMouseLeaveItem", &TlxToolBarEx::OnMouseLeaveItem,
             SetMember<&TlxToolBarEx::OnMouseLeaveItem>)
      .Event("OnChange", &TlxToolBarEx::OnChange, SetMember<&TlxToolBarEx::OnChange>);
  // Registering the class makes the toolbar creatable by name when streamed in.
  RegisterClass<TlxToolBarEx>("TlxToolBarEx");
}

namespace {

// Turns an icon picture into its fading reflection (the disabled one fainter).
void MakeReflection(TlxBitmap* B, bool Enabled) {
  // A bitmap that was never loaded has width 0 and is left as it is.
  if (B->Width() == 0) return;
  if (Enabled) {
    B->Reflection();
  } else {
    B->Reflection2();
  }
  // A picture whose alphas were only 0 and 255 was marked opaque when it was loaded; its
  // reflection fades, so it must blend or it shows as a solid block.
  B->SetAlphaBlend(true);
}

}  // namespace

// ---- TlxToolBarExItem --------------------------------------------------------------------

TlxToolBarExItem::TlxToolBarExItem(TCollection* ACollection)
    : TCollectionItem(ACollection),
      FReflectionBitmap(std::make_unique<TlxBitmap>()),
      FReflectionActiveBitmap(std::make_unique<TlxBitmap>()) {
  // The look piece repaints the bar when a transition cannot start.
  auto* Items = dynamic_cast<TlxToolBarExItems*>(ACollection);
  // Items in any other collection get a look piece with no bar to repaint.
  FLook = std::make_unique<TlxAsyncLook>(Items != nullptr ? Items->ToolBarEx : nullptr);
}

TlxToolBarExItem::~TlxToolBarExItem() = default;

TlxToolBarEx* TlxToolBarExItem::ToolBar() const {
  // The result is null when the item is not in a toolbar item collection or the collection has
  // been detached.
  auto* Items = dynamic_cast<TlxToolBarExItems*>(Collection());
  return Items != nullptr ? Items->ToolBarEx : nullptr;
}

void TlxToolBarExItem::Assign(TPersistent* Source) {
  // Five properties are copied through their setters, so each one rebuilds reflections and reports
  // a change.
  if (auto* S = dynamic_cast<TlxToolBarExItem*>(Source)) {
    SetImageIndex(S->FImageIndex);
    SetActiveImageIndex(S->FActiveImageIndex);
    SetEnabled(S->FEnabled);
    SetHint(S->FHint);
    SetGlowColor(S->FGlowColor);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TlxToolBarExItem::SetImageIndex(TImageIndex Value) {
  FImageIndex = Value;
  TlxToolBarEx* Bar = ToolBar();
  // The reflections are built only when the bar shows them. Changed(false) reaches the
  // collection's Update, which repaints the bar.
  InitReflectionBitmaps(Bar != nullptr && Bar->FShowReflection);
  Changed(false);
}

void TlxToolBarExItem::SetActiveImageIndex(TImageIndex Value) {
  FActiveImageIndex = Value;
  // The lit icon's reflection is built from this index too.
  TlxToolBarEx* Bar = ToolBar();
  InitReflectionBitmaps(Bar != nullptr && Bar->FShowReflection);
  Changed(false);
}

void TlxToolBarExItem::SetEnabled(bool Value) {
  FEnabled = Value;
  TlxToolBarEx* Bar = ToolBar();
  InitReflectionBitmaps(Bar != nullptr && Bar->FShowReflection);
  Changed(false);
}

void TlxToolBarExItem::InitReflectionBitmaps(bool AInit) {
  // A surface cannot be resized to nothing: empty pictures are new ones.
  FReflectionBitmap = std::make_unique<TlxBitmap>();
  FReflectionActiveBitmap = std::make_unique<TlxBitmap>();
  // With AInit false both pictures stay empty at width 0, which DrawItem treats as having no
  // reflection.
  if (!AInit) return;
  TlxToolBarEx* Bar = ToolBar();
  if (Bar == nullptr) return;
  // The virtual list is preferred over the PNG list. An index outside a list leaves its picture
  // empty. The lit icon's reflection is always made in the enabled style.
  if (Bar->FVirtualImages != nullptr) {
    TVirtualImageList* L = Bar->FVirtualImages;
    if (FImageIndex >= 0 && FImageIndex < L->Count()) {
      LoadBitmapFromImageList(FReflectionBitmap.get(), L, FImageIndex);
      MakeReflection(FReflectionBitmap.get(), FEnabled);
    }
    if (FActiveImageIndex >= 0 && FActiveImageIndex < L->Count()) {
      LoadBitmapFromImageList(FReflectionActiveBitmap.get(), L, FActiveImageIndex);
      MakeReflection(FReflectionActiveBitmap.get(), true);
    }
  } else if (Bar->FImages != nullptr) {
    TlxPngImageItems* P = Bar->FImages->PngImages();
    if (FImageIndex >= 0 && FImageIndex < P->Count()) {
      LoadBitmapFromPng(FReflectionBitmap.get(), P->Items(FImageIndex)->PngImage());
      MakeReflection(FReflectionBitmap.get(), FEnabled);
    }
    if (FActiveImageIndex >= 0 && FActiveImageIndex < P->Count()) {
      LoadBitmapFromPng(FReflectionActiveBitmap.get(), P->Items(FActiveImageIndex)->PngImage());
      MakeReflection(FReflectionActiveBitmap.get(), true);
    }
  }
}

// ---- TlxToolBarExItems -------------------------------------------------------------------

TlxToolBarExItems::TlxToolBarExItems(TlxToolBarEx* AToolBar)
    : TCollection(TCollection::ItemClassOf<TlxToolBarExItem>(), AToolBar), ToolBarEx(AToolBar) {}

TlxToolBarExItem* TlxToolBarExItems::GetItem(int Index) const {
  return static_cast<TlxToolBarExItem*>(TCollection::Items(Index));
}

void TlxToolBarExItems::SetItem(int Index, TlxToolBarExItem* Value) {
  // Setting an item copies Value into the existing item rather than replacing it.
  GetItem(Index)->Assign(Value);
}

void TlxToolBarExItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  // No repaint is made once the bar is being destroyed.
  if (ToolBarEx != nullptr && !ToolBarEx->HasState(csDestroying)) ToolBarEx->Repaint();
}

void TlxToolBarExItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // Every notification other than an addition counts as a removal.
  if (Action != cnAdded && ToolBarEx != nullptr) ToolBarEx->ItemsRemoved();
}

// ---- TlxToolBarHintWindow ----------------------------------------------------------------

TlxToolBarHintWindow::TlxToolBarHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void TlxToolBarHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  // The style is replaced outright by WS_POPUP, not combined with the base style.
  Params.Style = WS_POPUP;
}

void TlxToolBarHintWindow::Paint() {
  TCanvas* C = Canvas();
  const TRect Client = ClientRect();
  C->Brush()->SetColor(Color());
  C->Brush()->SetStyle(bsSolid);
  C->FillRect(Client);
  C->Font()->Assign(Font());
  // Only a hint window owned by a toolbar takes its text colour from that bar's HintFont.
  if (auto* Bar = dynamic_cast<TlxToolBarEx*>(Owner())) {
    C->Font()->SetColor(IsCustomStyleActive() ? StyleSystemColor(Bar->HintFont()->Color())
                                              : Bar->HintFont()->Color());
  }
  // The text is inset 2 pixels at the left and top.
  TRect R{Client.Left + 2, Client.Top + 2, Client.Right, Client.Bottom};
  C->Brush()->SetStyle(bsClear);
  HDC DC = C->Handle();
  SetBkMode(DC, TRANSPARENT);
  DrawText(DC, Caption(), &R, DrawTextBiDiModeFlags(DT_WORDBREAK | DT_NOPREFIX));
}

// ---- TlxToolBarEx ------------------------------------------------------------------------

TlxToolBarEx::TlxToolBarEx(TComponent* AOwner)
    : TlxPanel(AOwner),
      FBGBuffer(std::make_unique<TlxBitmap>()),
      FHintFont(std::make_unique<TFont>()),
      FArrowImageChangeLink(std::make_unique<TChangeLink>()),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FControlStyle |= csAcceptsControls | csReplicatable;
  // The hint window is owned by the bar and deleted by the destructor.
  HW = new TlxToolBarHintWindow(this);
  // The change links route list changes back into the bar's handlers once the links are registered
  // with a list.
  FImageChangeLink->OnChange = [this](TObject* S) { ImageListChange(S); };
  FArrowImageChangeLink->OnChange = [this](TObject* S) { ArrowImageListChange(S); };
  FHintFont->SetColor(clInfoText);
  FItems = std::make_unique<TlxToolBarExItems>(this);
  SetBounds(FLeft, FTop, 300, 50);
}

TlxToolBarEx::~TlxToolBarEx() {
  // Running transitions stop before the lists are unregistered and the items freed.
  StopItemAnimations();
  if (FVirtualImages != nullptr) FVirtualImages->UnRegisterChanges(FImageChangeLink.get());
  if (FArrowVirtualImages != nullptr)
    FArrowVirtualImages->UnRegisterChanges(FArrowImageChangeLink.get());
  // The items' pieces repaint the bar when their transition cannot start: they go first.
  FItems->ToolBarEx = nullptr;
  FItems.reset();
  delete HW;
  HW = nullptr;
}

void TlxToolBarEx::SetArrowImages(TlxPngImageList* Value) {
  // The bar repaints only when SetComponentReference reports that the reference changed.
  if (SetComponentReference(FArrowImages, Value)) Repaint();
}

void TlxToolBarEx::SetVirtualImages(TVirtualImageList* Value) {
  if (FVirtualImages == Value) return;
  // The old list stops sending changes before the reference moves. ImageListChange runs even for
  // null, so height and reflections follow the removal.
  if (FVirtualImages != nullptr) FVirtualImages->UnRegisterChanges(FImageChangeLink.get());
  SetComponentReference(FVirtualImages, Value);
  if (Value != nullptr) Value->RegisterChanges(FImageChangeLink.get());
  ImageListChange(Value);
}

void TlxToolBarEx::SetArrowVirtualImages(TVirtualImageList* Value) {
  if (FArrowVirtualImages == Value) return;
  if (FArrowVirtualImages != nullptr)
    FArrowVirtualImages->UnRegisterChanges(FArrowImageChangeLink.get());
  SetComponentReference(FArrowVirtualImages, Value);
  if (Value != nullptr) Value->RegisterChanges(FArrowImageChangeLink.get());
  ArrowImageListChange(Value);
}

void TlxToolBarEx::SetShowItemHints(bool Value) {
  // The hint is hidden before hints are turned off, so none is left on screen.
  if (!Value) HideItemHint();
  FShowItemHints = Value;
}

void TlxToolBarEx::SetItemAnimation(TlxAnimation* Value) {
  if (FItemAnimation != Value) {
    // Transitions that run with the old settings end now.
    StopItemAnimations();
    SetComponentReference(FItemAnimation, Value);
  }
  // With glow and animation both on, spacing is raised to at least 20, even when the animation is
  // unchanged.
  if (Value != nullptr && FItemSpacing < 20 && FShowGlow) FItemSpacing = 20;
}

void TlxToolBarEx::SetShowReflection(bool Value) {
  // There is no early return, so reflections are rebuilt on every call.
  FShowReflection = Value;
  RebuildReflections(Value);
  ApplyHeightRule();
  Repaint();
}

void TlxToolBarEx::SetShowGlow(bool Value) {
  if (FShowGlow == Value) return;
  FShowGlow = Value;
  if (Value && FItemSpacing < 20 && FItemAnimation != nullptr) FItemSpacing = 20;
  // Glow is drawn only on lit items. Only a held selection is lit without hovering, so only then
  // is a repaint needed.
  if (FHoldSelectedItem) Repaint();
}

void TlxToolBarEx::SetAutoSize(bool Value) {
  FAutoSize = Value;
  // Turning AutoSize off keeps the current height.
  if (Value) ApplyHeightRule();
}

void TlxToolBarEx::SetItemSpacing(int Value) {
  // A negative spacing is ignored. The minimum of 20 applies while glow and animation are both on.
  if (Value < 0 || Value == FItemSpacing) return;
  FItemSpacing = Value;
  if (FItemSpacing < 20 && FShowGlow && FItemAnimation != nullptr) FItemSpacing = 20;
  Repaint();
}

void TlxToolBarEx::SetImages(TlxPngImageList* Value) {
  if (!SetComponentReference(FImages, Value)) return;
  // The reflections are pictures of the icons: they follow the new list.
  RebuildReflections(FShowReflection);
  Repaint();
}

void TlxToolBarEx::SetItems(TlxToolBarExItems* Value) {
  FItems->Assign(Value);
  Repaint();
}

void TlxToolBarEx::Notification(TComponent* AComponent, TOperation Operation) {
  TlxPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FArrowImages) FArrowImages = nullptr;
  if (AComponent == FItemAnimation) {
    StopItemAnimations();
    FItemAnimation = nullptr;
  }
  // A removed list is past its own destructor, which has let go of the change links already.
  if (AComponent == FVirtualImages) FVirtualImages = nullptr;
  if (AComponent == FArrowVirtualImages) FArrowVirtualImages = nullptr;
  if (AComponent == HW) HW = nullptr;
}

void TlxToolBarEx::ImageListChange(TObject*) {
  ApplyHeightRule();
  // Reflections are rebuilt only when they are shown.
  if (FShowReflection) RebuildReflections(true);
  Repaint();
}

void TlxToolBarEx::ArrowImageListChange(TObject*) {
  ApplyHeightRule();
  Repaint();
}

void TlxToolBarEx::Loaded() {
  TlxPanel::Loaded();
  // Once loading ends, reflections are built for every item with the final lists and settings.
  RebuildReflections(FShowReflection);
}

void TlxToolBarEx::ChangeScale(int M, int D) {
  // Glow size, spacing and hint font height scale together. At 144/96, a spacing of 10 becomes 15.
  // Layout and height are then recomputed for the new size.
  if (M != D && D != 0) {
    FGlowSize = MulDiv(FGlowSize, M, D);
    FItemSpacing = MulDiv(FItemSpacing, M, D);
    FHintFont->SetHeight(MulDiv(FHintFont->Height(), M, D));
  }
  TlxPanel::ChangeScale(M, D);
  UpdateScroll();
  DoLayout();
  ApplyHeightRule();
}

void TlxToolBarEx::RebuildReflections(bool AInit) {
  for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->InitReflectionBitmaps(AInit);
}

void TlxToolBarEx::ItemsRemoved() {
  // The indexes may name an item that is gone or has moved.
  MouseInItem = -1;
  OldMouseInItem = -1;
  if (HW != nullptr && HW->Visible()) HideItemHint();
}

// ---- Geometry ----------------------------------------------------------------------------

int TlxToolBarEx::IconWidth() const {
  // Icon size and count follow the same preference as drawing: virtual list, then PNG list, else
  // 0.
  if (FVirtualImages != nullptr) return FVirtualImages->Width();
  if (FImages != nullptr) return FImages->Width();
  return 0;
}

int TlxToolBarEx::IconHeight() const {
  if (FVirtualImages != nullptr) return FVirtualImages->Height();
  if (FImages != nullptr) return FImages->Height();
  return 0;
}

int TlxToolBarEx::IconCount() const {
  if (FVirtualImages != nullptr) return FVirtualImages->Count();
  if (FImages != nullptr) return FImages->Count();
  return 0;
}

void TlxToolBarEx::ApplyHeightRule() {
  // Without any image list the height stays as it is.
  if (FVirtualImages != nullptr) {
    SetHeight(ToolBarHeightFor(FGlowSize, FVirtualImages->Height(), FShowReflection, true));
  } else if (FImages != nullptr) {
    SetHeight(ToolBarHeightFor(FGlowSize, FImages->Height(), FShowReflection, false));
  }
}

void TlxToolBarEx::UpdateScroll() {
  bool Cleared = false;
  // A false result means the visible set did not change. Cleared means the arrows went away, so
  // their hot state is reset before the visibility flags are copied to the items.
  if (!UpdateToolBarScroll(Width(), IconWidth(), FItemSpacing, FItems->Count(), FScroll,
                           FVisibleScratch, &Cleared)) {
    return;
  }
  if (Cleared) FButtons[0].Hot = FButtons[1].Hot = false;
  for (int i = 0; i < FItems->Count(); ++i)
    FItems->Items(i)->IsVisible = FVisibleScratch[static_cast<std::size_t>(i)];
}

void TlxToolBarEx::DoLayout() {
  // Visible items are placed left to right from ToolBarRowLeft, one IW plus spacing apart, all at
  // top G. For example, IW 32, spacing 20 and a start of 50 give left edges 50, 102 and 154.
  // Hidden items keep their old ItemRect.
  if (!HasIconSource()) return;
  const int IW = IconWidth(), IH = IconHeight(), G = FGlowSize, H = Height(), W = Width();
  int N = 0;
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Items(i)->IsVisible) ++N;
  int X = ToolBarRowLeft(W, N, IW, FItemSpacing);
  for (int i = 0; i < FItems->Count(); ++i) {
    TlxToolBarExItem* Item = FItems->Items(i);
    if (!Item->IsVisible) continue;
    Item->ItemRect = TRect{X, G, X + IW, G + IH};
    X += IW + FItemSpacing;
  }
  const int Y0 = G + IH;
  // AW of -1 means there is no arrow picture. The arrow virtual list is used only together with
  // the main virtual list.
  int AW = -1;
  if (FArrowVirtualImages != nullptr && FVirtualImages != nullptr) {
    AW = FArrowVirtualImages->Width();
  } else if (FArrowImages != nullptr) {
    AW = FArrowImages->PngWidth();
  }
  if (AW >= 0) {
    FButtons[0].Rect = TRect{2, Y0, AW + 2, H};
    FButtons[1].Rect = TRect{W - 2 - AW, Y0, W - 2, H};
  } else if (FVirtualImages != nullptr) {
    // Without arrow pictures, the arrow strips are G wide with a virtual list and 7 pixels wide
    // otherwise.
    FButtons[0].Rect = TRect{2, Y0, G, H};
    FButtons[1].Rect = TRect{W - G, Y0, W - 2, H};
  } else {
    FButtons[0].Rect = TRect{2, Y0, 9, H};
    FButtons[1].Rect = TRect{W - 9, Y0, W - 2, H};
  }
}

int TlxToolBarEx::ItemAtPos(int X, int Y) const {
  for (int i = 0; i < FItems->Count(); ++i) {
    const TlxToolBarExItem* Item = FItems->Items(i);
    // The first enabled, visible item containing the point wins. Disabled items never hover or
    // select.
    if (Item->ItemRect.Contains(X, Y) && Item->FEnabled && Item->IsVisible) return i;
  }
  return -1;
}

bool TlxToolBarEx::IsLit(int Index) const {
  const TlxToolBarExItem* Item = FItems->Items(Index);
  // An item is lit while hovered, or while it is the held selection.
  return Item->Active || (Index == FItemIndex && FHoldSelectedItem);
}

// ---- Painting ----------------------------------------------------------------------------

void TlxToolBarEx::Paint() {
  // What fits is settled before the row is laid out, so that items that have just come into
  // view after a resize are not drawn where they stood before.
  UpdateScroll();
  DoLayout();
  const int W = Width(), H = Height();
  // A bar with no area draws nothing.
  if (W <= 0 || H <= 0) return;
  TBitmap Buffer(W, H);
  // FBGBuffer keeps background and arrows without items for AnimateItem's frames.
  FBGBuffer->SetSize(W, H);
  PaintBackground(FBGBuffer->Canvas());
  if (FScroll.Max != 0) DrawScrollArrows(FBGBuffer->Canvas());
  FBGBuffer->Draw(Buffer.Canvas(), 0, 0);
  if (HasIconSource()) {
    for (int i = 0; i < FItems->Count(); ++i) {
      TlxToolBarExItem* Item = FItems->Items(i);
      if (!Item->IsVisible) continue;
      // Reflections from a virtual list are built lazily here when an item's picture is still
      // empty.
      if (FVirtualImages != nullptr && FShowReflection && Item->FReflectionBitmap->Width() == 0)
        Item->InitReflectionBitmaps(true);
      DrawItem(Buffer.Canvas(), Item, Item->ItemRect, IsLit(i));
    }
  }
  Canvas()->Draw(0, 0, &Buffer);
}

void TlxToolBarEx::DrawScrollArrows(TCanvas* C) {
  for (int i = 0; i < 2; ++i) {
    const TArrowButton& B = FButtons[i];
    const TRect& R = B.Rect;
    // Pictures 0 and 1 are the left and right arrows, and 2 and 3 are their hot versions when the
    // list has them. A hot right arrow uses picture 3 with four pictures and picture 1 with two.
    if (FArrowVirtualImages != nullptr && FArrowVirtualImages->Count() > 1) {
      const int Pic = (B.Hot && FArrowVirtualImages->Count() > i + 2) ? i + 2 : i;
      FArrowVirtualImages->Draw(
          C, R.Left + 2, R.Top + R.Height() / 2 - FArrowVirtualImages->Height() / 2, Pic, true);
    } else if (FArrowImages != nullptr && FArrowImages->Count() > 1) {
      const int Pic = (B.Hot && FArrowImages->Count() > i + 2) ? i + 2 : i;
      FArrowImages->Draw(C, R.Left + 2, R.Top + R.Height() / 2 - FArrowImages->PngHeight() / 2, Pic,
                         true);
    } else {
      TColor Color = B.Hot ? FScrollArrowActiveColor : FScrollArrowColor;
      if (IsCustomStyleActive()) Color = StyleSystemColor(Color);
      // Without arrow pictures the arrows are drawn in colour, with a thickness of one tenth of
      // the glow size.
      DrawArrow(C, R, Color, i == 0 ? 1 : 2, FGlowSize / 10.0);
    }
  }
}

void TlxToolBarEx::DrawGlow(TCanvas* C, TlxToolBarExItem* Item, const TRect& R, int Icon) {
  const int G = FGlowSize, IW = IconWidth(), IH = IconHeight();
  TlxBitmap Halo;
  // The halo is G larger on every side and drawn G up and left, so it centres on the icon. Its
  // mirrored copy goes under the icon's bottom edge.
  Halo.SetSize(IW + 2 * G, IH + 2 * G);
  if (FVirtualImages != nullptr) {
    DrawGlyphMask(&Halo, FVirtualImages, Icon, G);
  } else {
    DrawPngMask(&Halo, FImages->PngImages()->Items(Icon)->PngImage(), G);
  }
  BlurBitmap(&Halo, G);
  ColourHalo(Halo, ColorToRGB(Item->FGlowColor));
  Halo.Draw(C, R.Left - G, R.Top - G);
  if (FShowReflection) {
    Halo.Reflection3();
    Halo.Draw(C, R.Left - G, R.Bottom - G);
  }
}

void TlxToolBarEx::DrawItem(TCanvas* C, TlxToolBarExItem* Item, const TRect& R, bool Lit) {
  // A lit item uses its active icon when valid, otherwise its normal one. When neither is valid,
  // nothing is drawn, not even glow.
  const bool ActiveValid = ValidIcon(Item->FActiveImageIndex);
  const bool NormalValid = ValidIcon(Item->FImageIndex);
  if (Lit && FShowGlow) {
    if (!ActiveValid && !NormalValid) return;
    DrawGlow(C, Item, R, ActiveValid ? Item->FActiveImageIndex : Item->FImageIndex);
  }
  TCustomImageList* Source =
      FVirtualImages != nullptr ? static_cast<TCustomImageList*>(FVirtualImages) : FImages;
  TlxBitmap* Reflection = nullptr;
  if (Lit && ActiveValid) {
    Source->Draw(C, R.Left, R.Top, Item->FActiveImageIndex, true);
    Reflection = Item->FReflectionActiveBitmap.get();
  } else if (NormalValid) {
    // The normal icon is drawn in the disabled style when the item is disabled, and the lit icon
    // always enabled.
    Source->Draw(C, R.Left, R.Top, Item->FImageIndex, Item->FEnabled);
    Reflection = Item->FReflectionBitmap.get();
  } else {
    return;
  }
  // The reflection is skipped while its picture is empty.
  if (FShowReflection && Reflection->Width() > 0) Reflection->Draw(C, R.Left, R.Bottom);
}

void TlxToolBarEx::AnimateItem(TlxToolBarExItem* Item) {
  const int IW = IconWidth(), IH = IconHeight();
  // Animation needs an earlier paint (FBGBuffer is 0 wide otherwise) and a nonzero icon size.
  if (FItemAnimation == nullptr || FBGBuffer->Width() == 0 || IW == 0 || IH == 0) return;
  const int E = FShowGlow ? FGlowSize : 0;
  const TRect R = Item->ItemRect;
  const int H = FBGBuffer->Height();
  // The frame is the icon plus E of margin on each side over the full height, so glow and
  // reflection fit. With E 10, R.Left 50 and IW 32, background columns 40 to 92 are copied, and
  // the icon is drawn at local x 10.
  const TRect Strip{R.Left - E, 0, R.Right + E, H};
  const TRect Local{E, R.Top, E + IW, R.Bottom};
  auto Draw = [&](TlxBitmap* B, bool Lit) {
    B->Canvas()->CopyRect(TRect{0, 0, IW + 2 * E, H}, FBGBuffer->Canvas(), Strip);
    DrawItem(B->Canvas(), Item, Local, Lit);
  };
  // HoverUpdate sets Active before calling. The old frame is therefore drawn with the opposite
  // state and the new frame with the current one.
  Item->FLook->Play(
      Canvas(), R.Left - E, 0, IW + 2 * E, H, FItemAnimation,
      [&](TlxBitmap* B) { Draw(B, !Item->Active); }, [&](TlxBitmap* B) { Draw(B, Item->Active); });
}

void TlxToolBarEx::StopItemAnimations() {
  // This returns early during construction, or whenever no image list or animation is set.
  if (!FItems || !HasIconSource() || FItemAnimation == nullptr) return;
  for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->FLook->Stop();
}

// ---- Selection, hover and scrolling ------------------------------------------------------

void TlxToolBarEx::SetItemIndex(int Value) {
  const int Old = FItemIndex;
  FItemIndex = Value;
  if (Value != Old) {
    const bool OldShown = Old >= 0 && Old < FItems->Count() && FItems->Items(Old)->IsVisible;
    // With a held selection under animation, only the previously selected item fades out while it
    // is on show. Without animation, or on a first selection without hold, the whole bar repaints.
    if (FItemAnimation != nullptr && Old != -1 && FHoldSelectedItem && !HasState(csLoading)) {
      // Only an item on show can fade; a gone or scrolled-away one has nothing to animate.
      if (OldShown) AnimateItem(FItems->Items(Old));
    } else if (FItemAnimation == nullptr || (Old == -1 && !FHoldSelectedItem)) {
      Repaint();
    }
  }
  // The click and change events fire only for a valid index at run time. OnClick fires even when
  // the index did not change, and OnChange only when it did.
  if (Value < 0 || Value >= FItems->Count() || HasState(csDesigning) || HasState(csLoading)) return;
  // The handler may change the items: it runs from a copy.
  const TNotifyEvent Click = FItems->Items(Value)->OnClick;
  if (Click) Click(this);
  if (Value != Old && OnChange) OnChange(this);
}

// Hovering at (-1, -1) clears the hover state and fades out the hovered item.
void TlxToolBarEx::UpdatedSelected() { HoverUpdate(-1, -1); }

void TlxToolBarEx::HoverUpdate(int X, int Y) {
  MouseInItem = ItemAtPos(X, Y);
  if (MouseInItem == OldMouseInItem) return;
  const int Leaving = OldMouseInItem;
  if (Leaving >= 0 && Leaving < FItems->Count()) {
    if (FShowItemHints) HideItemHint();
    TlxToolBarExItem* Item = FItems->Items(Leaving);
    Item->Active = false;
    // A held selected item stays lit, so leaving it needs no fade.
    if (!(FHoldSelectedItem && Leaving == FItemIndex)) AnimateItem(Item);
    if (OnMouseLeaveItem) {
      // The handler is copied before the call, as with OnClick.
      const TlxToolBarExItemOnMouseEvent Handler = OnMouseLeaveItem;
      Handler(Item);
    }
  }
  // The leave handler may have changed the items (which resets the indexes): hover anew.
  OldMouseInItem = MouseInItem;
  const int Entering = MouseInItem;
  if (Entering >= 0 && Entering < FItems->Count()) {
    TlxToolBarExItem* Item = FItems->Items(Entering);
    Item->Active = true;
    if (!(FHoldSelectedItem && Entering == FItemIndex)) AnimateItem(Item);
    if (OnMouseEnterItem) {
      const TlxToolBarExItemOnMouseEvent Handler = OnMouseEnterItem;
      Handler(Item);
    }
    // Still the same item on show after the handler?
    if (FShowItemHints && MouseInItem == Entering && Entering < FItems->Count())
      ShowItemHint(FItems->Items(Entering));
  }
  // Without animation, the hover change shows only through a full repaint.
  if (FItemAnimation == nullptr) Repaint();
  if (FShowHandPointCursor) SetCursor(MouseInItem != -1 ? crHandPoint : crDefault);
}

void TlxToolBarEx::ShowItemHint(TlxToolBarExItem* Item) {
  // No hint appears without a hint window or for an item with an empty hint.
  if (HW == nullptr || Item->FHint.empty()) return;
  if (HW->Visible()) HideItemHint();
  HW->Font()->Assign(FHintFont.get());
  HW->Canvas()->Font()->Assign(FHintFont.get());
  TColor Back = FHintColor;
  if (IsCustomStyleActive()) {
    Back = StyleSystemColor(Back);
    HW->Font()->SetColor(StyleSystemColor(FHintFont->Color()));
  }
  HW->SetColor(Back);
  HW->SetCaption(Item->FHint);
  // The hint goes below the bar when it is not aligned, or is aligned to the top; for any other
  // alignment it goes above.
  TRect R = HW->CalcHintRect(Width(), Item->FHint, nullptr);
  const TPoint Origin = ClientOrigin();
  const bool Below = Align() == alNone || Align() == alTop;
  const TPoint P = ToolBarHintPos(Origin, Item->ItemRect, Height(), Below, R.Width(), R.Height());
  R = R.Offset(P.X, P.Y);
  HW->ActivateHint(R, Item->FHint);
}

void TlxToolBarEx::HideItemHint() {
  if (HW == nullptr) return;
  HW->SetVisible(false);
}

void TlxToolBarEx::DecScroll() {
  // The scroll index stays between 0 and Max. Running transitions are stopped because the items
  // have moved under them.
  if (FScroll.Max == 0) {
    FScroll.Index = 0;
  } else {
    FScroll.Index = std::max(FScroll.Index - 1, 0);
  }
  UpdateScroll();
  Repaint();
  if (FItemAnimation != nullptr) StopItemAnimations();
}

void TlxToolBarEx::IncScroll() {
  // IncScroll clamps the scroll index at Max, the same way DecScroll clamps it at 0.
  if (FScroll.Max == 0) {
    FScroll.Index = 0;
  } else {
    FScroll.Index = std::min(FScroll.Index + 1, FScroll.Max);
  }
  UpdateScroll();
  Repaint();
  if (FItemAnimation != nullptr) StopItemAnimations();
}

// ---- Input -------------------------------------------------------------------------------

void TlxToolBarEx::MouseMove(TShiftState Shift, int X, int Y) {
  TlxPanel::MouseMove(Shift, X, Y);
  HoverUpdate(X, Y);
  // Arrow hot tracking matters only while the bar can scroll.
  if (FScroll.Max == 0) return;
  bool Changed = false;
  for (TArrowButton& B : FButtons) {
    const bool Hot = B.Rect.Contains(X, Y);
    if (Hot != B.Hot) {
      B.Hot = Hot;
      Changed = true;
    }
  }
  if (Changed) Repaint();
}

void TlxToolBarEx::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TlxPanel::MouseDown(Button, Shift, X, Y);
  if (HW != nullptr && HW->Visible()) HideItemHint();
  // In hold mode an item is selected on press. Otherwise MouseUp selects it on release.
  if (Button != mbLeft || !FHoldSelectedItem) return;
  const int I = ItemAtPos(X, Y);
  if (I != -1) SetItemIndex(I);
}

void TlxToolBarEx::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TlxPanel::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const int I = ItemAtPos(X, Y);
  if (I != -1 && !FHoldSelectedItem) {
    SetItemIndex(I);
  } else if (FScroll.Max != 0) {
    if (FButtons[0].Rect.Contains(X, Y)) {
      DecScroll();
    } else if (FButtons[1].Rect.Contains(X, Y)) {
      IncScroll();
    }
  }
}

void TlxToolBarEx::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSELEAVE:
      TlxPanel::WndProc(Message);
      // Leaving the bar clears the hover and cools any hot arrow.
      HoverUpdate(-1, -1);
      if ((FButtons[0].Hot || FButtons[1].Hot) && FScroll.Max != 0) {
        FButtons[0].Hot = FButtons[1].Hot = false;
        Repaint();
      }
      return;
    case WM_SIZE:
      TlxPanel::WndProc(Message);
      // A new size changes what fits, so visibility is recomputed and running transitions are
      // stopped.
      UpdateScroll();
      if (FItemAnimation != nullptr) StopItemAnimations();
      return;
    default: TlxPanel::WndProc(Message);
  }
}

}  // namespace lx
