// TlxPngXButton: a push button without a window whose whole face is a picture with
// transparency (normal, hot and pressed pictures from a PNG storage, a PNG list, an image
// collection or a virtual image list), with an optional caption and glyph laid over it. Every
// change of state can play a transition between the old and the new face in the button's own
// animation slot, without blocking.
#pragma once

#include <memory>
#include <string>

#include "animation/lx_ani.h"
#include "controls/lx_buttonparts.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_glowtext.h"

namespace lx {

class TlxPngImageList;
class TlxPngImageStorage;
class TlxAsyncLook;

// A windowless push button whose face is a picture with transparency; see the top of this
// file.
class TlxPngXButton : public TGraphicControl {
 public:
  LX_CLASS(TlxPngXButton)
  // A 50 x 50 button with no picture sources; it raises OnClick itself.
  explicit TlxPngXButton(TComponent* AOwner = nullptr);
  // Stops the button's transition and gives its slot back.
  ~TlxPngXButton() override;

  // The first source of the face pictures; not owned, cleared when it goes away.
  TCustomImageCollection* ImageCollection() const { return FImageCollection; }
  // Repaints when the value changed.
  void SetImageCollection(TCustomImageCollection* Value);
  // The second source of the face pictures; the button repaints when the list changes.
  TVirtualImageList* VirtualImageList() const { return FVirtualImageList; }
  // Follows the new list's changes, takes its size (AutoSize) and repaints.
  void SetVirtualImageList(TVirtualImageList* Value);
  // -1 centres the content; values below -1 are ignored.
  int Margin() const { return FContent.Margin(); }
  // Repaints when the value changed.
  void SetMargin(int Value);
  // The distance between glyph and caption.
  int Spacing() const { return FContent.Spacing(); }
  // Repaints when the value changed.
  void SetSpacing(int Value);
  // Where the glyph stands relative to the caption.
  TlxButtonLayout Layout() const { return FContent.Layout(); }
  // Repaints when the value changed.
  void SetLayout(TlxButtonLayout Value);
  // The list the caption's glyph comes from; not owned, cleared when it goes away.
  TCustomImageList* GlyphList() const { return FGlyphList; }
  // Listens for the list's removal; the button uses it at its next paint.
  void SetGlyphList(TCustomImageList* Value);
  // The glyph drawn with the caption, or -1 for none.
  int GlyphIndex() const { return FGlyphIndex; }
  // Repaints with the new glyph.
  void SetGlyphIndex(int Value);
  // The picture of the resting face.
  int ImageNormalIndex() const { return FImageNormalIndex; }
  // Shows the new normal picture (with a transition when Animation is set).
  void SetImageNormalIndex(int Value);
  // The picture while the mouse is over the button (-1: the normal one).
  int ImageHotIndex() const { return FImageHotIndex; }
  // Only stores; used at the next change of state.
  void SetImageHotIndex(int Value) { FImageHotIndex = Value; }
  // The published name is ImageDonwIndex; both spellings reach the same field.
  int ImageDownIndex() const { return FImageDownIndex; }
  // Only stores; used at the next press.
  void SetImageDownIndex(int Value) { FImageDownIndex = Value; }
  // ImageDownIndex under its published spelling.
  int ImageDonwIndex() const { return FImageDownIndex; }
  // SetImageDownIndex under its published spelling.
  void SetImageDonwIndex(int Value) { FImageDownIndex = Value; }
  // The transition between faces; not owned, cleared when it goes away.
  TlxAnimation* Animation() const { return FAnimation; }
  // Listens for the animation's removal.
  void SetAnimation(TlxAnimation* Value);
  // The last source of the face pictures (equally sized glyphs).
  TlxPngImageList* PngImageList() const { return FPngImageList; }
  // Listens for the list's removal; the button uses it at its next paint.
  void SetPngImageList(TlxPngImageList* Value);
  // The third source of the face pictures (pictures at their own size).
  TlxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  // Listens for the storage's removal; the button uses it at its next paint.
  void SetPngImageStorage(TlxPngImageStorage* Value);
  // The caption colour while the mouse is over the button.
  TColor ActiveFontColor() const { return FActiveFontColor; }
  // Only stores; used at the next paint.
  void SetActiveFontColor(TColor Value) { FActiveFontColor = Value; }
  // The caption colour while the button is pressed with the mouse over it.
  TColor DownFontColor() const { return FDownFontColor; }
  // Only stores; used at the next paint.
  void SetDownFontColor(TColor Value) { FDownFontColor = Value; }

  // The index of the picture shown now (-1: none), and the interaction flags.
  int ImageIndex() const { return FImageIndex; }
  // The mouse is over the enabled button.
  bool MouseIn() const { return FMouseIn; }
  // A mouse button went down on the button and has not come up.
  bool Down() const { return FDown; }
  // The slot the button's transitions play in (-1: none was free).
  int AniIndex() const;
  // The button's two transition pictures (owned by the button).
  TlxBitmap* SourceImage() const;
  // The picture of the new face of the last transition (owned by the button).
  TlxBitmap* DestImage() const;

  // OnClick (inherited member) is raised by the button's own click step only.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Scales margin and spacing with the button, then takes its picture's size (AutoSize).
  void ChangeScale(int M, int D) override;
  // The end of loading: the button takes its picture's size.
  void Loaded() override;

 protected:
  // Turns enter, leave and caption changes into the hot face and repaints.
  void WndProc(TMessage& Message) override;
  // Draws the face of the shown picture (with a dashed outline while designing).
  void Paint() override;
  // Shows the pressed face.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // While pressed, reports leaving and entering the button's rectangle.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Shows the hot or normal face and clicks when released over the button.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Clears the references to a component that is destroyed; a removed animation ends the
  // transition that plays with it.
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

  std::unique_ptr<TlxAsyncLook> FLook;
  TlxAnimation* FAnimation = nullptr;
  TlxButtonContent FContent;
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
