/*
 * Extends the platform image control with animated picture changes. On each new picture, list
 * image or collection index, the old and new looks are drawn into two bitmaps and handed to the
 * animation, whose ExecuteImage plays the transition on the control's canvas. FSavedPicture holds
 * the last picture shown and serves as the old look of the next change. FAnimating silences Paint
 * and nested changes while a transition plays. The picture's change handler is chained in front of
 * the platform's own, and free notifications clear the animation, list and collection references
 * when those components go.
 */
#include "controls/lx_image.h"

#include "controls/lx_transition_cycle.h"
#include "engine/lx_effect.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/gdi.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

// ImageIndex is published with default -1. The two collection size properties are published under
// exactly the names given here, which are the names streamed forms refer to.
void RegisterImageControl() {
  Published<TlxImage>("TlxImage")
      .Parent("TImage")
      .Component("Animation", &TlxImage::Animation, &TlxImage::SetAnimation)
      .Component("Images", &TlxImage::Images, &TlxImage::SetImages)
      .Component("ImageCollection", &TlxImage::ImageCollection, &TlxImage::SetImageCollection)
      .Integer("ImageCollecitonWidth", &TlxImage::ImageCollectionWidth,
               &TlxImage::SetImageCollectionWidth)
      .Integer("ImageCollecitonHeight", &TlxImage::ImageCollectionHeight,
               &TlxImage::SetImageCollectionHeight)
      .Integer("ImageIndex", &TlxImage::ImageIndex, &TlxImage::SetImageIndex, -1);
  RegisterClass<TlxImage>("TlxImage");
}

// The platform picture's change handler is kept and replaced, so PictureChange runs and calls it;
// the destructor puts it back.
TlxImage::TlxImage(TComponent* AOwner)
    : TImage(AOwner), FSavedPicture(std::make_unique<TPicture>()) {
  FOldPictureChange = Picture()->OnChange;
  Picture()->OnChange = [this](TObject* Sender) { PictureChange(Sender); };
}

TlxImage::~TlxImage() {
  // A transition still running on the animation's pictures must not outlive the canvas.
  if (FAnimating) AbandonTransition();
  Picture()->OnChange = FOldPictureChange;
}

// ---- Properties --------------------------------------------------------------------------

void TlxImage::SetReference(TComponent* Old, TComponent* Value) {
  // Moves the free notification from Old to Value and leaves storing the field to the caller; the
  // same component on both sides does nothing.
  if (Old == Value) return;
  if (Old != nullptr) Old->RemoveFreeNotification(this);
  if (Value != nullptr) Value->FreeNotification(this);
}

void TlxImage::SetAnimation(TlxAnimation* Value) {
  SetReference(FAnimation, Value);
  FAnimation = Value;
}

void TlxImage::SetImages(TlxImageList* Value) {
  SetReference(FImages, Value);
  FImages = Value;
}

void TlxImage::SetImageCollection(TCustomImageCollection* Value) {
  if (FImageCollection == Value) return;
  SetReference(FImageCollection, Value);
  FImageCollection = Value;
  Invalidate();
}

void TlxImage::SetImageCollectionWidth(int Value) {
  if (Value < 0 || Value == FImageCollectionWidth) return;
  FImageCollectionWidth = Value;
  Invalidate();
}

void TlxImage::SetImageCollectionHeight(int Value) {
  if (Value < 0 || Value == FImageCollectionHeight) return;
  FImageCollectionHeight = Value;
  Invalidate();
}

void TlxImage::Notification(TComponent* AComponent, TOperation Operation) {
  TImage::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAnimation) {
    // The animation is past its own destructor here: only the engine slot that still plays
    // with its settings is ended, found by address alone.
    for (int I = 0; I < MultiSlotCount; ++I) {
      if (MultiAnimationSettings(I) == AComponent) StopMultiAnimation(I, false);
    }
    FAnimation = nullptr;
    // Clearing the flag lets Paint draw again, because this transition can no longer finish.
    FAnimating = false;
  }
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FImageCollection) FImageCollection = nullptr;
}

// The picture loaded from the stream becomes the saved one, so the first change after loading
// animates from it.
void TlxImage::Loaded() {
  TImage::Loaded();
  FSavedPicture->Assign(Picture());
  FSavedImageCollectionIndex = FImageIndex;
}

// For example, 32 at M 144 and D 96 becomes 48; 0 stays 0 and still means the control's size.
void TlxImage::ChangeScale(int M, int D) {
  if (M != D && D != 0) {
    FImageCollectionWidth = MulDiv(FImageCollectionWidth, M, D);
    FImageCollectionHeight = MulDiv(FImageCollectionHeight, M, D);
  }
  TImage::ChangeScale(M, D);
}

// ---- Geometry and pictures ---------------------------------------------------------------

TRect TlxImage::TargetRect(int W, int H) const {
  // With a collection, the given size is ignored: the collection size is used, or the whole
  // control when either dimension is 0, optionally centred.
  const int CW = Width(), CH = Height();
  if (FImageCollection != nullptr) {
    int CollW = FImageCollectionWidth, CollH = FImageCollectionHeight;
    if (CollW == 0 || CollH == 0) {
      CollW = CW;
      CollH = CH;
    }
    TRect R{0, 0, CollW, CollH};
    if (Center()) R = R.Offset((CW - CollW) / 2, (CH - CollH) / 2);
    return R;
  }
  // Without a known picture size, the whole control is the target.
  if (W <= 0 || H <= 0) return TRect{0, 0, CW, CH};
  // The platform control's own placement, for a picture of this size.
  if (Stretch() || (Proportional() && (W > CW || H > CH))) {
    if (Proportional()) {
      if (static_cast<long long>(CW) * H <= static_cast<long long>(CH) * W) {
        H = static_cast<int>(static_cast<long long>(H) * CW / W);
        W = CW;
      } else {
        W = static_cast<int>(static_cast<long long>(W) * CH / H);
        H = CH;
      }
    } else {
      W = CW;
      H = CH;
    }
  }
  TRect R{0, 0, W, H};
  if (Center()) R = R.Offset((CW - W) / 2, (CH - H) / 2);
  return R;
}

// Both looks start from the same background. There is none when a stretched opaque picture covers
// everything. The parent's background is used when the control is transparent or the saved picture
// is smaller than the control; otherwise the parent's colour, or button face without a parent, is
// used fully opaque.
std::unique_ptr<TlxBitmap> TlxImage::TransitionBitmap() const {
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(Width(), Height());
  if (Stretch() && !Transparent()) return B;  // the picture covers it all
  const bool Uncovered = FSavedPicture->Width() < Width() || FSavedPicture->Height() < Height();
  if (Uncovered || Transparent()) {
    PaintParentBackground(const_cast<TlxImage*>(this), B->Canvas());
  } else {
    const TColor C = Parent() != nullptr ? Parent()->Color() : clBtnFace;
    B->Clear(MakeBitmapColor(C, 255));
  }
  return B;
}

// ExecuteImage blocks while its loop pumps messages, and the watches detect whether the control or
// the animation was freed meanwhile. The picture references are cleared only while the animation
// still exists. The result is false only when this control was destroyed, and callers must then
// touch no member.
bool TlxImage::Play(std::unique_ptr<TlxBitmap> S, std::unique_ptr<TlxBitmap> D) {
  TlxComponentWatch Self(this);
  TlxComponentWatch AniWatch(FAnimation);
  TlxAnimation* A = FAnimation;
  FAnimating = true;
  try {
    // The animation owns both pictures from here on; it frees them when they are replaced or
    // at Restore, never this control.
    A->SetSourceImage(S.release());
    A->SetDestImage(D.release());
    A->ExecuteImage(Canvas(), 0, 0);
    if (AniWatch.Alive()) {
      A->SetSourceImage(nullptr);
      A->SetDestImage(nullptr);
    }
  } catch (...) {
    if (Self.Alive()) FAnimating = false;
    throw;
  }
  // The loop pumped messages: the control may have been freed meanwhile.
  if (!Self.Alive()) return false;
  FAnimating = false;
  return true;
}

// Ends a transition early: every engine slot still drawing with the animation's two pictures is
// stopped before Restore frees them.
void TlxImage::AbandonTransition() {
  if (FAnimation != nullptr) {
    // The engine slot still draws with the animation's pictures; it ends before they go.
    const TlxBitmap* S = FAnimation->SourceImage();
    const TlxBitmap* D = FAnimation->DestImage();
    if (S != nullptr && D != nullptr) {
      for (int I = 0; I < MultiSlotCount; ++I) {
        if (IsMultiAnimationPlaying(I, S, D)) StopMultiAnimation(I, false);
      }
    }
    FAnimation->Restore();
  }
  FAnimating = false;
}

// ---- Picture changes ---------------------------------------------------------------------

void TlxImage::PictureChange(TObject* Sender) {
  if (FInPictureChange) {
    // The platform's handler changes the graphic (its transparency) and comes back here: that
    // is the same change, animated once by the outer call.
    if (FOldPictureChange) FOldPictureChange(Sender);
    return;
  }
  // The flag is also cleared when the handler throws, so one failing change does not block later
  // ones.
  FInPictureChange = true;
  try {
    if (FOldPictureChange) FOldPictureChange(Sender);
  } catch (...) {
    FInPictureChange = false;
    throw;
  }
  FInPictureChange = false;
  // Auto-sized, designing or loading controls get no transition, and the saved picture is left as
  // it was.
  if (AutoSize() || HasState(csDesigning) || HasState(csLoading)) return;
  AnimatePictureChange();
}

// Without an animation, during a transition, or with an empty graphic, the change is not animated;
// the saved picture is updated only when no transition runs, so it stays what was shown before.
// Old and new are each placed by their own size, so a size change animates too.
void TlxImage::AnimatePictureChange() {
  TGraphic* G = Picture()->Graphic();
  if (FAnimation == nullptr || FAnimating || G == nullptr || G->Empty()) {
    if (!FAnimating) FSavedPicture->Assign(Picture());
    return;
  }
  auto S = TransitionBitmap();
  TGraphic* Saved = FSavedPicture->Graphic();
  if (Saved != nullptr && !Saved->Empty())
    S->DrawGraphic(Saved, TargetRect(Saved->Width(), Saved->Height()));
  auto D = TransitionBitmap();
  D->DrawGraphic(G, TargetRect(G->Width(), G->Height()));
  // The saved picture is replaced only after Play reports the control still alive.
  if (!Play(std::move(S), std::move(D))) return;
  FSavedPicture->Assign(Picture());
}

// A running transition is abandoned first. The assigned list picture then goes through
// PictureChange, which animates it. An out-of-range index becomes -1, except during loading, when
// it stays stored.
void TlxImage::SetImageIndex(int Value) {
  if (FImageCollection != nullptr) {
    SetCollectionIndex(Value);
    return;
  }
  if (Value == FImageIndex) return;
  if (!HasState(csLoading) && !HasState(csDesigning) && FAnimating) AbandonTransition();
  FImageIndex = Value;
  if (FImages != nullptr && Value >= 0 && Value < FImages->Count()) {
    Picture()->Assign(FImages->Images()->Items(Value)->Picture());
  } else if (!HasState(csLoading)) {
    FImageIndex = -1;
  }
}

// The previous index is saved as the old look before the new index is stored. When the previous
// index is unavailable, the old look is the background alone; both looks are drawn into the same
// target rectangle.
void TlxImage::SetCollectionIndex(int Value) {
  if (Value == FImageIndex) return;
  if (!HasState(csLoading) && !HasState(csDesigning) && FAnimating) AbandonTransition();
  FSavedImageCollectionIndex = FImageIndex;
  FImageIndex = Value;
  if (!FImageCollection->IsIndexAvailable(Value)) {
    if (!HasState(csLoading)) FImageIndex = -1;
    return;
  }
  if (HasState(csLoading)) return;
  if (FAnimation == nullptr || HasState(csDesigning)) {
    Invalidate();
    return;
  }
  auto S = TransitionBitmap();
  const TRect R = TargetRect(0, 0);
  if (FImageCollection->IsIndexAvailable(FSavedImageCollectionIndex))
    FImageCollection->Draw(S->Canvas(), R, FSavedImageCollectionIndex, Proportional());
  auto D = TransitionBitmap();
  FImageCollection->Draw(D->Canvas(), R, Value, Proportional());
  if (!Play(std::move(S), std::move(D))) return;
  Invalidate();
}

// ---- Painting ----------------------------------------------------------------------------

void TlxImage::Paint() {
  // The transition draws the control while it plays.
  if (FAnimating) return;
  // Without a collection, the platform draws the picture. With one, a dashed design-time outline
  // comes first, then the current index if it is available.
  if (FImageCollection == nullptr) {
    TImage::Paint();
    return;
  }
  TCanvas* C = Canvas();
  if (HasState(csDesigning)) {
    C->Pen()->SetStyle(psDash);
    C->Brush()->SetStyle(bsClear);
    const int W = Width(), H = Height();
    // The outline runs along column W-1 and row H-1, the last pixels inside the control.
    C->MoveTo(0, 0);
    C->LineTo(W - 1, 0);
    C->LineTo(W - 1, H - 1);
    C->LineTo(0, H - 1);
    C->LineTo(0, 0);
  }
  if (FImageCollection->IsIndexAvailable(FImageIndex))
    FImageCollection->Draw(C, TargetRect(0, 0), FImageIndex, Proportional());
}

}  // namespace lx
