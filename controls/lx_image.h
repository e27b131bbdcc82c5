// TlxImage: the platform's picture control, extended so that every change of its picture plays
// as a transition of an assigned animation, and so that the picture can be picked by index from
// a picture image list or an image collection. It keeps a copy of the last shown picture as the
// "before" of the next transition.
#pragma once

#include <memory>

#include "animation/lx_ani.h"
#include "imagelists/lx_imagelist.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/extctrls.h"
#include "raster/lx_bitmap.h"

namespace lx {

class TlxImage : public TImage {
 public:
  LX_CLASS(TlxImage)
  explicit TlxImage(TComponent* AOwner = nullptr);
  ~TlxImage() override;

  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  int ImageIndex() const { return FImageIndex; }
  // Shows entry Value of the collection or the list (with a transition when Animation is set);
  // an index neither has becomes -1 and leaves the picture as it is.
  void SetImageIndex(int Value);
  TlxImageList* Images() const { return FImages; }
  void SetImages(TlxImageList* Value);
  TCustomImageCollection* ImageCollection() const { return FImageCollection; }
  void SetImageCollection(TCustomImageCollection* Value);
  // The published names are ImageCollecitonWidth / ImageCollecitonHeight; negative values are
  // ignored, 0 means the control's size.
  int ImageCollectionWidth() const { return FImageCollectionWidth; }
  void SetImageCollectionWidth(int Value);
  int ImageCollectionHeight() const { return FImageCollectionHeight; }
  void SetImageCollectionHeight(int Value);

  // A transition of this control is playing.
  bool Animating() const { return FAnimating; }
  // The picture last shown (the next transition starts from it).
  TPicture* SavedPicture() const { return FSavedPicture.get(); }
  // Where a W x H picture is drawn: the platform control's own placement rule; with an image
  // collection, the collection's entry size placed likewise.
  TRect TargetRect(int W, int H) const;

  void Loaded() override;
  void ChangeScale(int M, int D) override;

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void PictureChange(TObject* Sender);
  void AnimatePictureChange();
  void SetCollectionIndex(int Value);
  // A surface of the control's size with the background prepared for a transition.
  std::unique_ptr<TlxBitmap> TransitionBitmap() const;
  // Plays from S to D on the control (both handed to the animation, which owns them from then
  // on). Answers whether this control still exists afterwards.
  bool Play(std::unique_ptr<TlxBitmap> S, std::unique_ptr<TlxBitmap> D);
  // Ends the running transition of this control: its slot stops, the animation lets go.
  void AbandonTransition();
  void SetReference(TComponent* Old, TComponent* Value);

  bool FAnimating = false;
  bool FInPictureChange = false;
  std::unique_ptr<TPicture> FSavedPicture;
  TlxAnimation* FAnimation = nullptr;
  TNotifyEvent FOldPictureChange;
  int FImageIndex = -1;
  TlxImageList* FImages = nullptr;
  int FSavedImageCollectionIndex = -1;
  TCustomImageCollection* FImageCollection = nullptr;
  int FImageCollectionWidth = 0;
  int FImageCollectionHeight = 0;
};

// Publishes TlxImage and registers the class for form data.
void RegisterImageControl();

}  // namespace lx
