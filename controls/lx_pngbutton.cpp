/*
 * A windowless push button whose face is one picture chosen by state. The input handlers keep
 * FMouseIn and FDown, choose the pressed, hot or normal index and pass it to ChangeImage.
 * ChangeImage either repaints or gives FLook two callbacks that draw the old and the new face with
 * DrawFace, so FAnimation can play a transition between them. FChangeActive and FChangeDown are
 * set only around those calls and tell it which flag just changed. Pictures come from the first
 * usable source among the image collection, virtual image list, PNG storage and PNG list, and
 * AutoSize takes the size of the virtual list, the shown storage item or the PNG list.
 */
#include "controls/lx_pngbutton.h"

#include "controls/lx_async_look.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/gdi.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

// Registers the published properties and events with their streaming defaults, then the class
// itself so form data can create it.
void RegisterPngButton() {
  const TEnumInfo& LayoutType = ButtonLayoutType();
  Published<TlxPngXButton>("TlxPngXButton")
      .Parent("TGraphicControl")
      .Component("ImageCollection", &TlxPngXButton::ImageCollection,
                 &TlxPngXButton::SetImageCollection)
      .Component("VirtualImageList", &TlxPngXButton::VirtualImageList,
                 &TlxPngXButton::SetVirtualImageList)
      .Integer("Margin", &TlxPngXButton::Margin, &TlxPngXButton::SetMargin, -1)
      // A new button starts with spacing 1 and form data omits 1, so what is written reads
      // back the same.
      .Integer("Spacing", &TlxPngXButton::Spacing, &TlxPngXButton::SetSpacing, 1)
      .Enum("Layout", &TlxPngXButton::Layout, &TlxPngXButton::SetLayout, LayoutType, lxblGlyphLeft)
      .Component("GlyphList", &TlxPngXButton::GlyphList, &TlxPngXButton::SetGlyphList)
      .Integer("GlyphIndex", &TlxPngXButton::GlyphIndex, &TlxPngXButton::SetGlyphIndex)
      .Integer("ImageNormalIndex", &TlxPngXButton::ImageNormalIndex,
               &TlxPngXButton::SetImageNormalIndex)
      .Integer("ImageHotIndex", &TlxPngXButton::ImageHotIndex, &TlxPngXButton::SetImageHotIndex)
      .Integer("ImageDonwIndex", &TlxPngXButton::ImageDonwIndex, &TlxPngXButton::SetImageDonwIndex)
      .Component("Animation", &TlxPngXButton::Animation, &TlxPngXButton::SetAnimation)
      .Component("PngImageList", &TlxPngXButton::PngImageList, &TlxPngXButton::SetPngImageList)
      .Component("PngImageStorage", &TlxPngXButton::PngImageStorage,
                 &TlxPngXButton::SetPngImageStorage)
      .Color("ActiveFontColor", &TlxPngXButton::ActiveFontColor, &TlxPngXButton::SetActiveFontColor)
      .Color("DownFontColor", &TlxPngXButton::DownFontColor, &TlxPngXButton::SetDownFontColor)
      .Event("OnClick", &TlxPngXButton::OnClick, SetMember<&TlxPngXButton::OnClick>)
      .Event("OnMouseEnter", &TlxPngXButton::OnMouseEnter, SetMember<&TlxPngXButton::OnMouseEnter>)
      .Event("OnMouseLeave", &TlxPngXButton::OnMouseLeave, SetMember<&TlxPngXButton::OnMouseLeave>);
  RegisterClass<TlxPngXButton>("TlxPngXButton");
}

// csOpaque holds because Paint copies a buffer that covers the whole client area.
TlxPngXButton::TlxPngXButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FLook(std::make_unique<TlxAsyncLook>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  // The button raises OnClick from its own click step; the platform's click on mouse-up would
  // raise it a second time.
  FControlStyle = (FControlStyle | csOpaque | csReplicatable) & ~csClickEvents;
  // The link is registered with a virtual image list only while one is set; its changes resize and
  // repaint the button.
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
  SetBounds(FLeft, FTop, 50, 50);
}

TlxPngXButton::~TlxPngXButton() {
  // Unregistered before FLook goes, so the list no longer calls back into the button being
  // destroyed.
  if (FVirtualImageList != nullptr) FVirtualImageList->UnRegisterChanges(FImageChangeLink.get());
  FLook.reset();  // stops the transition and releases the slot
}

int TlxPngXButton::AniIndex() const { return FLook->AniIndex(); }
TlxBitmap* TlxPngXButton::SourceImage() const { return FLook->SourceImage(); }
TlxBitmap* TlxPngXButton::DestImage() const { return FLook->DestImage(); }

// ---- Properties --------------------------------------------------------------------------

void TlxPngXButton::SetImageCollection(TCustomImageCollection* Value) {
  // SetComponentReference answers whether the reference changed; only then is a repaint needed.
  if (SetComponentReference(FImageCollection, Value)) Repaint();
}

void TlxPngXButton::SetVirtualImageList(TVirtualImageList* Value) {
  // The same list again returns early, so the link is never registered twice.
  if (FVirtualImageList == Value) return;
  // The old list must drop the link first, or its later changes would still resize this button.
  if (FVirtualImageList != nullptr) FVirtualImageList->UnRegisterChanges(FImageChangeLink.get());
  SetComponentReference(FVirtualImageList, Value);
  if (Value != nullptr) Value->RegisterChanges(FImageChangeLink.get());
  DoAutoSize();
  Repaint();
}

void TlxPngXButton::SetMargin(int Value) {
  // FContent answers whether the stored value changed, so equal or ignored values cause no
  // repaint.
  if (FContent.SetMargin(Value)) Repaint();
}

void TlxPngXButton::SetSpacing(int Value) {
  if (FContent.SetSpacing(Value)) Repaint();
}

void TlxPngXButton::SetLayout(TlxButtonLayout Value) {
  if (FContent.SetLayout(Value)) Repaint();
}

void TlxPngXButton::SetGlyphList(TCustomImageList* Value) {
  SetComponentReference(FGlyphList, Value);
}

void TlxPngXButton::SetGlyphIndex(int Value) {
  FGlyphIndex = Value;
  Repaint();
}

void TlxPngXButton::SetImageNormalIndex(int Value) {
  // The stored index is the one a mouse leave returns to; ChangeImage also shows it now.
  FImageNormalIndex = Value;
  // A started transition brings the new face itself; repainting now would flash it first.
  if (!ChangeImage(Value)) Repaint();
}

void TlxPngXButton::SetAnimation(TlxAnimation* Value) { SetComponentReference(FAnimation, Value); }

void TlxPngXButton::SetPngImageList(TlxPngImageList* Value) {
  SetComponentReference(FPngImageList, Value);
}

void TlxPngXButton::SetPngImageStorage(TlxPngImageStorage* Value) {
  SetComponentReference(FPngImageStorage, Value);
}

// Each reference that matches the removed component is cleared, so no later paint or resize
// reaches it.
void TlxPngXButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPngImageList) FPngImageList = nullptr;
  if (AComponent == FPngImageStorage) FPngImageStorage = nullptr;
  if (AComponent == FGlyphList) FGlyphList = nullptr;
  if (AComponent == FImageCollection) FImageCollection = nullptr;
  if (AComponent == FAnimation) {
    // A running transition holds the animation's settings: it ends with them.
    FLook->Forget(AComponent);
    FAnimation = nullptr;
  }
  if (AComponent == FVirtualImageList) {
    // The list is past its own destructor here, which has let go of the change link already.
    FVirtualImageList = nullptr;
  }
}

// ---- Input -------------------------------------------------------------------------------

void TlxPngXButton::WndProc(TMessage& Message) {
  // Each case lets the base class handle the message first, then the button changes its face.
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      TGraphicControl::WndProc(Message);
      CMMouseEnter();
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::WndProc(Message);
      CMMouseLeave();
      return;
    case CM_TEXTCHANGED:
      TGraphicControl::WndProc(Message);
      Repaint();
      return;
    default: TGraphicControl::WndProc(Message);
  }
}

void TlxPngXButton::CMMouseEnter() {
  // A second enter without a leave (the window system's and the button's own tracking both
  // report one) changes nothing and raises no second event.
  if (HasState(csDesigning) || FMouseIn) return;
  // FMouseIn is set even on a disabled button, so the matching leave is still recognised.
  FMouseIn = true;
  if (!Enabled()) return;
  // Pressed beats hot, which beats normal: with normal 0, hot 3, down 5 and no button held, N
  // becomes 3; while held, it becomes 5.
  int N = FImageNormalIndex;
  if (FImageHotIndex != -1) N = FImageHotIndex;
  if (FDown && FImageDownIndex != -1) N = FImageDownIndex;
  // FChangeActive makes ChangeImage draw the old face inactive and the new one active; the catch
  // clears it so a throwing draw cannot leave it set for the next change.
  FChangeActive = true;
  try {
    ChangeImage(N);
  } catch (...) {
    FChangeActive = false;
    throw;
  }
  FChangeActive = false;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TlxPngXButton::CMMouseLeave() {
  // Ignored without a prior enter; a disabled button still clears FMouseIn.
  if (HasState(csDesigning) || !FMouseIn) return;
  FMouseIn = false;
  if (!Enabled()) return;
  FChangeActive = true;
  try {
    // A leave always returns to the normal picture, even while a mouse button is held.
    ChangeImage(FImageNormalIndex);
  } catch (...) {
    FChangeActive = false;
    throw;
  }
  FChangeActive = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

void TlxPngXButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // ReportPressedCrossing gets the hover and press flags with the position, for a press dragged
  // across the edge.
  ReportPressedCrossing(this, FMouseIn, FDown, X, Y);
}

void TlxPngXButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // Any transition still running is stopped before the pressed face is chosen.
  if (FAnimation != nullptr) FLook->Stop();
  FDown = true;
  int N = FImageNormalIndex;
  if (FImageHotIndex != -1) N = FImageHotIndex;
  // Unlike enter, the down picture wins whenever it is set, whether or not the mouse is over the
  // button.
  if (FImageDownIndex != -1) N = FImageDownIndex;
  // FChangeDown makes ChangeImage draw both faces active, the old one with the inverse of FDown.
  FChangeDown = true;
  try {
    ChangeImage(N);
  } catch (...) {
    FChangeDown = false;
    throw;
  }
  FChangeDown = false;
}

void TlxPngXButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // FDown is cleared before the face changes, so the new face is drawn unpressed and the old one
  // pressed.
  FDown = false;
  // Released with the mouse outside: no face change and no click; the leave already brought back
  // the normal face.
  if (!FMouseIn) return;
  FChangeDown = true;
  try {
    ChangeImage(FImageHotIndex != -1 ? FImageHotIndex : FImageNormalIndex);
  } catch (...) {
    FChangeDown = false;
    throw;
  }
  FChangeDown = false;
  // The click comes after the hot face is chosen, and only for a release with the mouse over the
  // button.
  ClickStep();
}

void TlxPngXButton::ClickStep() {
  // No click while designing or while form data is being read.
  if (HasState(csDesigning) || HasState(csLoading)) return;
  if (OnClick) OnClick(this);
}

// Called through FImageChangeLink when the virtual image list changes; its size may have changed
// too.
void TlxPngXButton::ImageListChange(TObject*) {
  DoAutoSize();
  Repaint();
}

void TlxPngXButton::Loaded() {
  TGraphicControl::Loaded();
  DoAutoSize();
}

void TlxPngXButton::ChangeScale(int M, int D) {
  // Equal factors change nothing and a zero divisor cannot scale, so both skip the content; the
  // base class still scales the bounds, then AutoSize fits the picture again.
  if (M != D && D != 0) {
    FContent.ScaleMargin(M, D);
    FContent.ScaleSpacing(M, D);
  }
  TGraphicControl::ChangeScale(M, D);
  DoAutoSize();
}

void TlxPngXButton::DoAutoSize() {
  // The virtual list wins over the storage and the PNG list; an image collection never sets the
  // size. The storage case follows the shown index, so the size can change with the picture.
  if (!FAutoSize) return;
  if (FVirtualImageList != nullptr) {
    SetBounds(FLeft, FTop, FVirtualImageList->Width(), FVirtualImageList->Height());
  } else if (FPngImageStorage != nullptr && FImageIndex >= 0 &&
             FImageIndex < FPngImageStorage->PngImages()->Count()) {
    TlxPngStorageImageItem* Item = FPngImageStorage->PngImages()->Items(FImageIndex);
    // An item without picture data would shrink the button to nothing.
    if (Item->PngWidth() > 0 && Item->PngHeight() > 0)
      SetBounds(FLeft, FTop, Item->PngWidth(), Item->PngHeight());
  } else if (FPngImageList != nullptr) {
    SetBounds(FLeft, FTop, FPngImageList->Width(), FPngImageList->Height());
  }
}

// ---- Drawing -----------------------------------------------------------------------------

void TlxPngXButton::DrawPicture(TCanvas* C, int Index) {
  // The first source that can draw Index wins; an index no source has draws nothing, leaving only
  // the parent background.
  const int W = Width(), H = Height();
  if (FImageCollection != nullptr && FImageCollection->IsIndexAvailable(Index)) {
    // The collection is fitted into the whole client rect with the proportional flag fixed on; the
    // other sources draw at 0,0 at their own size and are told whether the button is enabled.
    FImageCollection->Draw(C, TRect{0, 0, W, H}, Index, true);
  } else if (FVirtualImageList != nullptr && FVirtualImageList->Count() > 0 && Index >= 0 &&
             Index < FVirtualImageList->Count() && FVirtualImageList->Width() > 0 &&
             FVirtualImageList->Height() > 0) {
    FVirtualImageList->Draw(C, 0, 0, Index, Enabled());
  } else if (FPngImageStorage != nullptr && Index >= 0 &&
             Index < FPngImageStorage->PngImages()->Count()) {
    FPngImageStorage->Draw(Index, C, 0, 0, Enabled());
  } else if (FPngImageList != nullptr && FPngImageList->Count() > 0 && Index >= 0 &&
             Index < FPngImageList->Count() && FPngImageList->Width() > 0 &&
             FPngImageList->Height() > 0) {
    FPngImageList->Draw(C, 0, 0, Index, Enabled());
  }
}

void TlxPngXButton::DrawFace(TCanvas* C, int Index, bool Active, bool Down) {
  // The parent's background goes down first, so the picture's transparent parts show what lies
  // under the button.
  PaintParentBackground(this, C);
  DrawPicture(C, Index);
  // With neither caption nor glyph, the picture alone is the face.
  if (Caption().empty() && FGlyphIndex == -1) return;
  C->Font()->Assign(Font());
  TColor Color = Font()->Color();
  // Pressed and hovered takes DownFontColor, hovered alone takes ActiveFontColor, anything else
  // keeps the font's own colour; an active custom style maps the chosen colour.
  if (Down && Active) {
    Color = FDownFontColor;
  } else if (Active) {
    Color = FActiveFontColor;
  }
  if (IsCustomStyleActive()) Color = StyleSystemColor(Color);
  C->Font()->SetColor(Color);
  // With no list or an index outside it, the caption is drawn without a glyph.
  const int Glyph = (FGlyphList != nullptr && FGlyphIndex >= 0 && FGlyphIndex < FGlyphList->Count())
                        ? FGlyphIndex
                        : -1;
  DrawButtonContent(C, ClientRect(), Margin(), Spacing(), Layout(), Caption(), Glyph, FGlyphList,
                    false, Enabled(), false, 0);
}

void TlxPngXButton::Paint() {
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  TBitmap Buffer(W, H);
  // The pressed face shows only while the mouse is also over the button, so a press dragged
  // outside looks released.
  DrawFace(Buffer.Canvas(), FImageIndex, FMouseIn, FDown && FMouseIn);
  if (HasState(csDesigning)) {
    TCanvas* B = Buffer.Canvas();
    B->Pen()->SetStyle(psDash);
    B->Brush()->SetStyle(bsClear);
    // Drawn as lines: the platform's rectangle outline is always solid.
    B->MoveTo(0, 0);
    B->LineTo(W - 1, 0);
    B->LineTo(W - 1, H - 1);
    B->LineTo(0, H - 1);
    B->LineTo(0, 0);
  }
  Canvas()->Draw(0, 0, &Buffer);
}

bool TlxPngXButton::ChangeImage(int N) {
  // Old is read before the index changes, so the transition can draw the face being left.
  const int Old = FImageIndex;
  // N below -1 keeps the index, which redraws the current picture in the new state.
  if (N >= -1) FImageIndex = N;
  // With no animation, or while loading form data, a plain repaint shows the new face.
  if (FAnimation == nullptr || HasState(csLoading)) {
    Repaint();
    return true;
  }
  // At design time nothing is shown; SetImageNormalIndex repaints on this false answer.
  if (HasState(csDesigning)) return false;
  // Without either flag, both faces use FDown and the inactive colours.
  bool OldActive = false, NewActive = false, OldDown = FDown, NewDown = FDown;
  if (FChangeDown) {
    OldActive = NewActive = true;
    // For example, after MouseDown sets FDown true, the old face is drawn with Down false and the
    // new one with Down true.
    OldDown = !FDown;
    NewDown = FDown;
  } else if (FChangeActive) {
    // The old active state is the opposite of FMouseIn, because CMMouseEnter and CMMouseLeave flip
    // it before calling here.
    OldActive = !FMouseIn;
    NewActive = FMouseIn;
  }
  // Without a transition the piece repaints the button, so the new face shows either way.
  FLook->Play(
      Canvas(), 0, 0, Width(), Height(), FAnimation,
      [&](TlxBitmap* B) { DrawFace(B->Canvas(), Old, OldActive, OldDown); },
      [&](TlxBitmap* B) { DrawFace(B->Canvas(), FImageIndex, NewActive, NewDown); });
  return true;
}

}  // namespace lx
