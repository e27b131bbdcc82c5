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

class TlxPngImageView : public TGraphicControl {
 public:
  LX_CLASS(TlxPngImageView)
  explicit TlxPngImageView(TComponent* AOwner = nullptr);
  // Stops the view's transition and gives its slot back.
  ~TlxPngImageView() override;

  TVirtualImageList* VirtualImageList() const { return FVirtualImageList; }
  void SetVirtualImageList(TVirtualImageList* Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  bool ReflectionEffect() const { return FReflectionEffect; }
  void SetReflectionEffect(bool Value);
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  void SetPngImageList(TlxPngImageList* Value);
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  void SetPngImageStorage(TlxPngImageStorage* Value);
  int ImageIndex() const { return FImageIndex; }
  // Values below -1 keep the index but still repaint (or play a transition to the same picture).
  void SetImageIndex(int Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);

  // The slot the view's transitions play in (-1: none was free).
  int AniIndex() const;
  // The view's two transition pictures (owned by the view).
  TlxBitmap* SourceImage() const;
  TlxBitmap* DestImage() const;
  // The ready reflection of the current picture, or none.
  TlxBitmap* ReflectionImage() const { return FReflectionImage.get(); }
  // Where picture and reflection go: the picture's top-left; the reflection starts h below.
  TPoint PicturePosition() const;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void Loaded() override;
  void ChangeScale(int M, int D) override;

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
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
  void SetReference(TComponent* Old, TComponent* Value);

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
