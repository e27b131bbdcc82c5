/*
 * Implements the picture view. SourceFor picks which source holds a given index: the virtual image
 * list first, then the PNG storage, then the PNG list. That choice decides the view's size, the
 * picture's placement, how it is drawn and its reflection. The reflection is cached in
 * FReflectionImage for the current index. It is rebuilt when a source, the index, the enabled
 * state or the list's contents change, and Paint builds it lazily when it is missing.
 * SetImageIndex gives FLook two render callbacks, one drawing the old index and one the new.
 * Notification clears removed sources and stops a running transition.
 */
#include "controls/lx_pngimageview.h"

#include "controls/lx_async_look.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/gdi.h"
#include "raster/lx_glowtext.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

// The defaults registered here, AutoSize true and ImageIndex -1, match the field initializers, so
// values equal to them are not stored in form data.
void RegisterPngImageView() {
  Published<TlxPngImageView>("TlxPngImageView")
      .Parent("TGraphicControl")
      .Component("VirtualImageList", &TlxPngImageView::VirtualImageList,
                 &TlxPngImageView::SetVirtualImageList)
      .Boolean("AutoSize", &TlxPngImageView::AutoSize, &TlxPngImageView::SetAutoSize, true)
      .Component("Animation", &TlxPngImageView::Animation, &TlxPngImageView::SetAnimation)
      .Boolean("DoubleBuffered", &TlxPngImageView::DoubleBuffered,
               &TlxPngImageView::SetDoubleBuffered)
      .Boolean("ReflectionEffect", &TlxPngImageView::ReflectionEffect,
               &TlxPngImageView::SetReflectionEffect)
      .Component("PngImageList", &TlxPngImageView::PngImageList, &TlxPngImageView::SetPngImageList)
      .Component("PngImageStorage", &TlxPngImageView::PngImageStorage,
                 &TlxPngImageView::SetPngImageStorage)
      .Integer("ImageIndex", &TlxPngImageView::ImageIndex, &TlxPngImageView::SetImageIndex, -1)
      .Boolean("Center", &TlxPngImageView::Center, &TlxPngImageView::SetCenter)
      .Event("OnMouseEnter", &TlxPngImageView::OnMouseEnter,
             SetMember<&TlxPngImageView::OnMouseEnter>)
      .Event("OnMouseLeave", &TlxPngImageView::OnMouseLeave,
             SetMember<&TlxPngImageView::OnMouseLeave>);
  RegisterClass<TlxPngImageView>("TlxPngImageView");
}

TlxPngImageView::TlxPngImageView(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FLook(std::make_unique<TlxAsyncLook>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  // Clearing csOpaque lets the parent show through the picture's transparent parts;
  // SetDoubleBuffered sets it again because the buffer then paints the parent background itself.
  FControlStyle = (FControlStyle & ~csOpaque) | csReplicatable;
  // Changes in the virtual image list arrive here and go on to ImageListChange, which rebuilds the
  // reflection, resizes and repaints.
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
  // A starting size of 50 by 50, kept until AdjustSize finds a picture.
  SetBounds(FLeft, FTop, 50, 50);
}

TlxPngImageView::~TlxPngImageView() {
  // Unregistering keeps the list from calling into a view that is being destroyed.
  if (FVirtualImageList != nullptr) FVirtualImageList->UnRegisterChanges(FImageChangeLink.get());
  FLook.reset();  // stops the transition and releases the slot
}

int TlxPngImageView::AniIndex() const { return FLook->AniIndex(); }
TlxBitmap* TlxPngImageView::SourceImage() const { return FLook->SourceImage(); }
TlxBitmap* TlxPngImageView::DestImage() const { return FLook->DestImage(); }

// ---- Properties --------------------------------------------------------------------------

void TlxPngImageView::SetReference(TComponent* Old, TComponent* Value) {
  // Setting the same component again changes no notification.
  if (Old == Value) return;
  if (Old != nullptr) Old->RemoveFreeNotification(this);
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxPngImageView::SetVirtualImageList(TVirtualImageList* Value) {
  if (FVirtualImageList == Value) return;
  // The link leaves the old list before the field changes, so only the new list reports changes
  // afterwards.
  if (FVirtualImageList != nullptr) FVirtualImageList->UnRegisterChanges(FImageChangeLink.get());
  SetReference(FVirtualImageList, Value);
  FVirtualImageList = Value;
  if (Value != nullptr) Value->RegisterChanges(FImageChangeLink.get());
  if (FReflectionEffect) RebuildReflection();
  AdjustSize();
  Invalidate();
}

void TlxPngImageView::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustSize();
}

// There is no early return here; SetReference alone skips the same value.
void TlxPngImageView::SetAnimation(TlxAnimation* Value) {
  SetReference(FAnimation, Value);
  FAnimation = Value;
}

void TlxPngImageView::SetDoubleBuffered(bool Value) {
  // With csOpaque set, Paint must cover the whole area, and its buffer does so by starting with
  // the parent background.
  FDoubleBuffered = Value;
  if (Value) {
    FControlStyle |= csOpaque;
  } else {
    FControlStyle &= ~csOpaque;
  }
}

void TlxPngImageView::SetReflectionEffect(bool Value) {
  if (FReflectionEffect == Value) return;
  FReflectionEffect = Value;
  if (Value) {
    RebuildReflection();
  } else {
    FReflectionImage.reset();
  }
  AdjustSize();
  Repaint();
}

// A new or removed source changes the picture: the reflection follows it.
void TlxPngImageView::SetPngImageList(TlxPngImageList* Value) {
  if (FPngImageList == Value) return;
  SetReference(FPngImageList, Value);
  FPngImageList = Value;
  if (FReflectionEffect) RebuildReflection();
  Invalidate();
}

void TlxPngImageView::SetPngImageStorage(TlxPngImageStorage* Value) {
  if (FPngImageStorage == Value) return;
  SetReference(FPngImageStorage, Value);
  FPngImageStorage = Value;
  if (FReflectionEffect) RebuildReflection();
  Invalidate();
}

void TlxPngImageView::SetCenter(bool Value) {
  if (FCenter == Value) return;
  FCenter = Value;
  Repaint();
}

void TlxPngImageView::SetImageIndex(int Value) {
  const int Old = FImageIndex;
  // Values below -1 are ignored: -5 leaves the index as it was, yet the repaint or transition
  // below still happens.
  if (Value >= -1) FImageIndex = Value;
  const bool Designing = HasState(csDesigning);
  if (FVirtualImageList != nullptr || FPngImageStorage != nullptr || FPngImageList != nullptr) {
    if (FReflectionEffect) RebuildReflection();
    if (FAutoSize) AdjustSize();
    // With an animation, outside design time, FLook->Play draws the change, so no plain repaint is
    // needed.
    if (FAnimation == nullptr || Designing) Repaint();
  }
  if (FAnimation == nullptr || Designing) return;
  // The piece plays nothing while the form loads (and repaints instead), so loading shows the
  // stored picture at once.
  FLook->Play(
      Canvas(), 0, 0, Width(), Height(), FAnimation, [&](TlxBitmap* B) { RenderLook(B, Old); },
      [&](TlxBitmap* B) { RenderLook(B, FImageIndex); });
}

void TlxPngImageView::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Only removals matter; insertions are ignored.
  if (Operation != opRemove) return;
  bool SourceGone = false;
  if (AComponent == FPngImageList) {
    FPngImageList = nullptr;
    SourceGone = true;
  }
  if (AComponent == FPngImageStorage) {
    FPngImageStorage = nullptr;
    SourceGone = true;
  }
  if (AComponent == FVirtualImageList) {
    // The list is past its own destructor here, which has let go of the change link already.
    FVirtualImageList = nullptr;
    SourceGone = true;
  }
  if (AComponent == FAnimation) {
    // The look hears about the removed animation before the field is cleared.
    FLook->Forget(AComponent);
    FAnimation = nullptr;
  }
  if (SourceGone) {
    // A running transition still shows pictures of the removed source; it ends now.
    FLook->Stop();
    if (FReflectionEffect) RebuildReflection();
    Invalidate();
  }
}

// ---- Sources, reflection, size -------------------------------------------------------------

TlxPngImageView::TSource TlxPngImageView::SourceFor(int Index, int* W, int* H) const {
  // Example: a virtual list with 3 images and a storage with 10, index 5: the list fails its range
  // test and the storage wins. The size then comes from that PNG's own width and height, while
  // both lists report their uniform Width and Height.
  TSource S = srNone;
  int PW = 0, PH = 0;
  if (FVirtualImageList != nullptr && FVirtualImageList->Count() > 0 && Index >= 0 &&
      Index < FVirtualImageList->Count() && FVirtualImageList->Width() > 0 &&
      FVirtualImageList->Height() > 0) {
    S = srVirtual;
    PW = FVirtualImageList->Width();
    PH = FVirtualImageList->Height();
  } else if (FPngImageStorage != nullptr && Index >= 0 &&
             Index < FPngImageStorage->PngImages()->Count()) {
    S = srStorage;
    PW = FPngImageStorage->PngImages()->Items(Index)->PngWidth();
    PH = FPngImageStorage->PngImages()->Items(Index)->PngHeight();
  } else if (FPngImageList != nullptr && FPngImageList->Count() > 0 && Index >= 0 &&
             Index < FPngImageList->Count() && FPngImageList->Width() > 0 &&
             FPngImageList->Height() > 0) {
    S = srList;
    PW = FPngImageList->Width();
    PH = FPngImageList->Height();
  }
  // Both sizes are 0 when no source holds the index.
  if (W != nullptr) *W = PW;
  if (H != nullptr) *H = PH;
  return S;
}

std::unique_ptr<TlxBitmap> TlxPngImageView::MakeReflection(int Index) const {
  const TSource S = SourceFor(Index);
  if (S == srNone) return nullptr;
  auto B = std::make_unique<TlxBitmap>();
  switch (S) {
    case srVirtual: LoadBitmapFromImageList(B.get(), FVirtualImageList, Index); break;
    case srStorage:
      LoadBitmapFromPng(B.get(), FPngImageStorage->PngImages()->Items(Index)->PngImage());
      break;
    case srList:
      LoadBitmapFromPng(B.get(), FPngImageList->PngImages()->Items(Index)->PngImage());
      break;
    case srNone: break;
  }
  // A load that yields an empty bitmap gives no reflection rather than an empty one.
  if (B->Width() <= 0 || B->Height() <= 0) return nullptr;
  // The reflection's look depends on Enabled, which is why CM_ENABLEDCHANGED rebuilds it.
  if (Enabled()) {
    B->Reflection();
  } else {
    B->Reflection2();
  }
  // The fade leaves partial alpha even where the picture had none: it always blends.
  B->SetAlphaBlend(true);
  return B;
}

void TlxPngImageView::RebuildReflection() {
  FReflectionImage.reset();
  FReflectionImage = MakeReflection(FImageIndex);
}

void TlxPngImageView::AdjustSize() {
  // Nothing changes while AutoSize is off.
  if (!FAutoSize) return;
  int W = 0, H = 0;
  if (FVirtualImageList != nullptr) {
    W = FVirtualImageList->Width();
    H = FVirtualImageList->Height();
  } else if (SourceFor(FImageIndex) == srStorage) {
    W = FPngImageStorage->PngImages()->Items(FImageIndex)->PngWidth();
    H = FPngImageStorage->PngImages()->Items(FImageIndex)->PngHeight();
  } else if (FPngImageList != nullptr) {
    W = FPngImageList->Width();
    H = FPngImageList->Height();
  } else {
    return;
  }
  // Room for the reflection: a 64-pixel-high picture gives 64 + 32 + 5 = 101.
  if (FReflectionEffect) H = H + H / 2 + 5;
  SetBounds(FLeft, FTop, W, H);
}

void TlxPngImageView::ImageListChange(TObject*) {
  if (FReflectionEffect) RebuildReflection();
  AdjustSize();
  Repaint();
}

void TlxPngImageView::Loaded() {
  // Once every stored property is set, the size is brought in line with the final source and
  // index.
  TGraphicControl::Loaded();
  AdjustSize();
}

void TlxPngImageView::ChangeScale(int M, int D) {
  // Scaling changes the bounds; with AutoSize on, the picture's size is put back.
  TGraphicControl::ChangeScale(M, D);
  AdjustSize();
}

void TlxPngImageView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
      // The reflection is rebuilt from the new Enabled state before the message goes on.
      if (FReflectionEffect) RebuildReflection();
      TGraphicControl::WndProc(Message);
      return;
    case CM_MOUSEENTER:
      TGraphicControl::WndProc(Message);
      // The events fire after the base handling, and only when enabled and outside design time;
      // CM_MOUSELEAVE follows the same rule.
      if (Enabled() && !HasState(csDesigning) && OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::WndProc(Message);
      if (Enabled() && !HasState(csDesigning) && OnMouseLeave) OnMouseLeave(this);
      return;
    default: TGraphicControl::WndProc(Message);
  }
}

// ---- Drawing -----------------------------------------------------------------------------

TPoint TlxPngImageView::PicturePosition() const {
  int W = 0, H = 0;
  // Example: a 100×200 control with a 40×40 picture and a reflection: G = 60, X = 30, Y = 70, and
  // the reflection starts at 110. Without Center the position is 0,0 whatever the size.
  SourceFor(FImageIndex, &W, &H);
  if (!FCenter) return TPoint{0, 0};
  const int G = FReflectionImage != nullptr ? H + H / 2 : H;
  return TPoint{Width() / 2 - W / 2, Height() / 2 - G / 2};
}

void TlxPngImageView::DrawPicture(TCanvas* C, int Index, const TlxBitmap* Reflection) {
  int W = 0, H = 0;
  const TSource S = SourceFor(Index, &W, &H);
  // Without a picture there is nothing to mirror either.
  if (S == srNone) return;
  int X = 0, Y = 0;
  if (FCenter) {
    // This is the same rule as PicturePosition, but it takes the given Reflection, so a transition
    // frame is placed by its own reflection and not by the cached one.
    const int G = Reflection != nullptr ? H + H / 2 : H;
    X = Width() / 2 - W / 2;
    Y = Height() / 2 - G / 2;
  }
  switch (S) {
    case srVirtual: FVirtualImageList->Draw(C, X, Y, Index, Enabled()); break;
    case srStorage: FPngImageStorage->Draw(Index, C, X, Y, Enabled()); break;
    case srList: FPngImageList->Draw(C, X, Y, Index, Enabled()); break;
    case srNone: break;
  }
  // The reflection starts directly under the picture, at Y + H.
  if (Reflection != nullptr) Reflection->Draw(C, X, Y + H);
}

void TlxPngImageView::RenderLook(TlxBitmap* B, int Index) {
  // The frame starts with the parent background, so the picture's alpha blends over what lies
  // behind the view.
  PaintParentBackground(this, B->Canvas());
  std::unique_ptr<TlxBitmap> Reflection;
  // A fresh reflection is made for Index, because the cached one belongs to FImageIndex and the
  // old picture of a transition has none.
  if (FReflectionEffect) Reflection = MakeReflection(Index);
  DrawPicture(B->Canvas(), Index, Reflection.get());
}

void TlxPngImageView::Paint() {
  // When no source holds the index, MakeReflection returns none again, so this retries on every
  // paint.
  if (FReflectionEffect && FReflectionImage == nullptr) RebuildReflection();
  const int W = Width(), H = Height();
  // A view with no area returns before a buffer is made.
  if (W <= 0 || H <= 0) return;
  std::unique_ptr<TBitmap> Buffer;
  TCanvas* C = Canvas();
  if (FDoubleBuffered) {
    Buffer = std::make_unique<TBitmap>(W, H);
    C = Buffer->Canvas();
    // Without double buffering the picture is drawn straight onto the canvas over whatever is
    // already there.
    PaintParentBackground(this, C);
  }
  DrawPicture(C, FImageIndex, FReflectionImage.get());
  // At design time a dashed outline marks the view's bounds, even when it has no picture.
  if (HasState(csDesigning)) {
    C->Pen()->SetStyle(psDash);
    C->Brush()->SetStyle(bsClear);
    C->MoveTo(0, 0);
    C->LineTo(W - 1, 0);
    C->LineTo(W - 1, H - 1);
    C->LineTo(0, H - 1);
    C->LineTo(0, 0);
  }
  // The buffer reaches the screen in one draw.
  if (Buffer) Canvas()->Draw(0, 0, Buffer.get());
}

}  // namespace lx
