// TlxPngImageView: a control without a window that shows one picture with alpha, chosen by
// index from a virtual image list, a PNG storage or a PNG list, optionally with a fading mirror
// reflection under it. With an animation assigned, every change of ImageIndex plays a transition
// from the old picture to the new one in the view's own engine slot, without blocking.
#pragma once

#include <memory>

#include "animation/lx_ani.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"

namespace lx {

class TlxPngImageList;
class TlxPngImageStorage;
class TlxAsyncLook;

// A windowless control that shows one picture with alpha; see the top of this file.
class TlxPngImageView : public TGraphicControl {
 public:
  LX_CLASS(TlxPngImageView)
  // A 50 x 50 view with no picture sources.
  explicit TlxPngImageView(TComponent* AOwner = nullptr);
  // Stops the view's transition and gives its slot back.
  ~TlxPngImageView() override;

  // The first source of the picture; the view repaints when the list changes.
  TVirtualImageList* VirtualImageList() const { return FVirtualImageList; }
  // Follows the new list's changes, rebuilds the reflection, sizes the view and repaints.
  void SetVirtualImageList(TVirtualImageList* Value);
  // Whether the view takes the size of its picture (and of the reflection under it).
  bool AutoSize() const { return FAutoSize; }
  // Sizes the view at once when the value changed.
  void SetAutoSize(bool Value);
  // The transition of SetImageIndex; not owned, cleared when it goes away.
  TlxAnimation* Animation() const { return FAnimation; }
  // Listens for the animation's removal.
  void SetAnimation(TlxAnimation* Value);
  // Whether the view draws through an off-screen picture on a copy of its parent's background.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  // Makes the view opaque to the platform's painting while on.
  void SetDoubleBuffered(bool Value);
  // Whether a fading mirror image of the picture is drawn under it.
  bool ReflectionEffect() const { return FReflectionEffect; }
  // Builds or drops the reflection, sizes the view and repaints.
  void SetReflectionEffect(bool Value);
  // The last source of the picture (equally sized glyphs).
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  // Rebuilds the reflection and repaints for the new source.
  void SetPngImageList(TlxPngImageList* Value);
  // The second source of the picture (pictures at their own size).
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  // Rebuilds the reflection and repaints for the new source.
  void SetPngImageStorage(TlxPngImageStorage* Value);
  // The entry shown from the first source that has it, or -1.
  int ImageIndex() const { return FImageIndex; }
  // Values below -1 keep the index but still repaint (or play a transition to the same picture).
  void SetImageIndex(int Value);
  // Whether the picture is centred in the view (else at its top-left).
  bool Center() const { return FCenter; }
  // Repaints when the value changed.
  void SetCenter(bool Value);

  // The slot the view's transitions play in (-1: none was free).
  int AniIndex() const;
  // The view's two transition pictures (owned by the view).
  TlxBitmap* SourceImage() const;
  // The picture of the new look of the last transition (owned by the view).
  TlxBitmap* DestImage() const;
  // The ready reflection of the current picture, or none.
  TlxBitmap* ReflectionImage() const { return FReflectionImage.get(); }
  // Where picture and reflection go: the picture's top-left; the reflection starts h below.
  TPoint PicturePosition() const;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Takes the picture's size once the form data is read (AutoSize).
  void Loaded() override;
  // Scales as the platform does, then takes the picture's size again (AutoSize).
  void ChangeScale(int M, int D) override;

 protected:
  // Rebuilds the reflection when enabled or disabled, and raises the enter and leave events.
  void WndProc(TMessage& Message) override;
  // Draws the parent's background (double-buffered), the picture and its reflection.
  void Paint() override;
  // Clears references; a removed source stops the transition and repaints without it.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  enum TSource { srNone, srVirtual, srStorage, srList };
  // The first source that has picture Index, and the picture's size.
  TSource SourceFor(int Index, int* W = nullptr, int* H = nullptr) const;
  // A reflection of picture Index (none without a source).
  std::unique_ptr<TlxBitmap> MakeReflection(int Index) const;
  void RebuildReflection();
  void AdjustSize();
  // Draws picture Index and Reflection (may be none) on C with the placement rule.
  void DrawPicture(TCanvas* C, int Index, const TlxBitmap* Reflection);
  // Parent background, picture Index and its reflection into B (sized to the control).
  void RenderLook(TlxBitmap* B, int Index);
  void ImageListChange(TObject* Sender);

  std::unique_ptr<TlxAsyncLook> FLook;
  TlxAnimation* FAnimation = nullptr;
  bool FDoubleBuffered = false;
  std::unique_ptr<TlxBitmap> FReflectionImage;
  bool FReflectionEffect = false;
  bool FAutoSize = true;
  TlxPngImageList* FPngImageList = nullptr;
  TlxPngImageStorage* FPngImageStorage = nullptr;
  int FImageIndex = -1;
  bool FCenter = false;
  TVirtualImageList* FVirtualImageList = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

// Publishes TlxPngImageView and registers the class for form data.
void RegisterPngImageView();

}  // namespace lx
