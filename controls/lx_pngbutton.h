// TlxPngXButton: a push button without a window whose whole face is a picture with
// transparency (normal, hot and pressed pictures from a PNG storage, a PNG list, an image
// collection or a virtual image list), with an optional caption and glyph laid over it. Every
// change of state can play a transition between the old and the new face in the button's own
// animation slot, without blocking.
#pragma once

#include <memory>
#include <string>

#include "animation/lx_ani.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_glowtext.h"

namespace lx {

class TlxPngImageList;
class TlxPngImageStorage;
class TlxAsyncLook;

class TlxPngXButton : public TGraphicControl {
 public:
  LX_CLASS(TlxPngXButton)
  explicit TlxPngXButton(TComponent* AOwner = nullptr);
  // Stops the button's transition and gives its slot back.
  ~TlxPngXButton() override;

  TCustomImageCollection* ImageCollection() const { return FImageCollection; }
  void SetImageCollection(TCustomImageCollection* Value);
  TVirtualImageList* VirtualImageList() const { return FVirtualImageList; }
  void SetVirtualImageList(TVirtualImageList* Value);
  // -1 centres the content; values below -1 are ignored.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  TlxButtonLayout Layout() const { return FLayout; }
  void SetLayout(TlxButtonLayout Value);
  TCustomImageList* GlyphList() const { return FGlyphList; }
  void SetGlyphList(TCustomImageList* Value);
  int GlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(int Value);
  int ImageNormalIndex() const { return FImageNormalIndex; }
  // Shows the new normal picture (with a transition when Animation is set).
  void SetImageNormalIndex(int Value);
  int ImageHotIndex() const { return FImageHotIndex; }
  void SetImageHotIndex(int Value) { FImageHotIndex = Value; }
  // The published name is ImageDonwIndex; both spellings reach the same field.
  int ImageDownIndex() const { return FImageDownIndex; }
  void SetImageDownIndex(int Value) { FImageDownIndex = Value; }
  int ImageDonwIndex() const { return FImageDownIndex; }
  void SetImageDonwIndex(int Value) { FImageDownIndex = Value; }
  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  void SetPngImageList(TlxPngImageList* Value);
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  void SetPngImageStorage(TlxPngImageStorage* Value);
  TColor ActiveFontColor() const { return FActiveFontColor; }
  void SetActiveFontColor(TColor Value) { FActiveFontColor = Value; }
  TColor DownFontColor() const { return FDownFontColor; }
  void SetDownFontColor(TColor Value) { FDownFontColor = Value; }

  // The index of the picture shown now (-1: none), and the interaction flags.
  int ImageIndex() const { return FImageIndex; }
  bool MouseIn() const { return FMouseIn; }
  bool Down() const { return FDown; }
  // The slot the button's transitions play in (-1: none was free).
  int AniIndex() const;
  // The button's two transition pictures (owned by the button).
  TlxBitmap* SourceImage() const;
  TlxBitmap* DestImage() const;

  // OnClick (inherited member) is raised by the button's own click step only.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void ChangeScale(int M, int D) override;
  // The end of loading: the button takes its picture's size.
  void Loaded() override;

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void CMMouseEnter();
  void CMMouseLeave();
  // Draws the face of picture Index (Active: hot colours, Down: pressed colours) onto C.
  void DrawFace(TCanvas* C, int Index, bool Active, bool Down);
  void DrawPicture(TCanvas* C, int Index);
  // Shows picture N (N < -1 keeps the index): repaints, or starts a transition that ends on
  // the new face (or repaints when none can start). Answers false only when nothing was done
  // (at design time).
  bool ChangeImage(int N);
  void DoAutoSize();
  void ImageListChange(TObject* Sender);
  void ClickStep();
  void SetReference(TComponent*& Field, TComponent* Value);

  std::unique_ptr<TlxAsyncLook> FLook;
  TlxAnimation* FAnimation = nullptr;
  int FMargin = -1;
  int FSpacing = 1;
  TlxButtonLayout FLayout = lxblGlyphLeft;
  bool FChangeActive = false;
  bool FChangeDown = false;
  TColor FActiveFontColor = clBtnText;
  TColor FDownFontColor = clBtnText;
  bool FMouseIn = false;
  bool FDown = false;
  bool FDoubleBuffered = true;
  bool FAutoSize = true;
  TlxPngImageList* FPngImageList = nullptr;
  TlxPngImageStorage* FPngImageStorage = nullptr;
  int FImageIndex = -1;
  int FImageNormalIndex = -1;
  int FImageHotIndex = -1;
  int FImageDownIndex = -1;
  TCustomImageList* FGlyphList = nullptr;
  int FGlyphIndex = -1;
  TCustomImageCollection* FImageCollection = nullptr;
  TVirtualImageList* FVirtualImageList = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

// Publishes TlxPngXButton (and the TlxButtonLayout names it streams) and registers the class
// for form data.
void RegisterPngButton();

}  // namespace lx
