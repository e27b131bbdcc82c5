// TlxPanel: a windowed container that paints its whole client area with a background picture
// (from an image collection or a picture image list, tiled or stretched) and plays a transition
// whenever code changes the picture index or the colour. It can also serve as a handle that
// drags its form. The background rules are shared with the pages of the page viewer.
#pragma once

#include <cstdint>

#include "animation/lx_ani.h"
#include "imagelists/lx_imagelist.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace lx {

class TEnumInfo;

// How the background picture covers the client rectangle; the names are streamed.
enum TlxBGDrawType : std::uint8_t { lxBGTile, lxBGStretch, lxBGVertStretch, lxBGHorzStretch };
const TEnumInfo& BGDrawTypeInfo();

// Everything one background painting needs.
struct TlxBackground {
  TCustomImageCollection* Collection = nullptr;  // picture source 1
  TlxImageList* ImageList = nullptr;             // picture source 2
  int Index = -1;
  TlxBGDrawType DrawType = lxBGTile;
  int CellWidth = 0;  // repeat size of collection pictures; 0 = none
  int CellHeight = 0;
  bool Proportional = false;  // collection pictures keep their aspect ratio in each cell
  bool Transparent = true;    // collection pictures are composed over the fill colour first
  TColor FillColor = clBtnFace;
};

// Paints the complete background of a W x H area into Canvas with (0, 0) at its top-left: the
// collection's picture when the collection has Index, else the image list's picture Index when
// it is there and not empty, else the fill colour. Keeps no state; temporary bitmaps live only
// inside the call.
void PaintBGImage(TCanvas* Canvas, int W, int H, const TlxBackground& B);

class TlxPanel : public TCustomControl {
 public:
  LX_CLASS(TlxPanel)
  explicit TlxPanel(TComponent* AOwner = nullptr);
  ~TlxPanel() override;

  // Plays Animation around OnPrepareAnimation: freeze, the handler changes the panel, play,
  // restore. Without Animation nothing happens; while it is busy elsewhere the handler runs
  // without a transition.
  void ExecuteAnimation();
  // Sets Color under a transition of BGChangeAnimation (also while designing or loading), then
  // repaints.
  void ColorChange(TColor AColor);
  // The complete background of the client rectangle into Canvas, origin at the panel's corner.
  void PaintBackground(TCanvas* Canvas);
  // Color, or the active style's colour for it.
  TColor FillColor() const;

  TlxImageList* BGImageList() const { return FBGImageList; }
  void SetBGImageList(TlxImageList* Value);
  int BGImageIndex() const { return FBGImageIndex; }
  // Plays BGChangeAnimation from the old background to the new one (not while designing or
  // loading, nor while the animation is busy elsewhere), then repaints. The value is not
  // compared: the same index again plays a transition between equal pictures.
  void SetBGImageIndex(int Value);
  TlxBGDrawType BGDrawType() const { return FBGDrawType; }
  void SetBGDrawType(TlxBGDrawType Value);
  TlxAnimation* BGChangeAnimation() const { return FBGChangeAnimation; }
  void SetBGChangeAnimation(TlxAnimation* Value);
  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  TCustomImageCollection* BGImageCollection() const { return FBGImageCollection; }
  void SetBGImageCollection(TCustomImageCollection* Value);
  int BGImageCollectionWidth() const { return FBGImageCollectionWidth; }
  // A negative value is ignored.
  void SetBGImageCollectionWidth(int Value);
  int BGImageCollectionHeight() const { return FBGImageCollectionHeight; }
  void SetBGImageCollectionHeight(int Value);
  bool BGImageCollectionProportional() const { return FBGImageCollectionProportional; }
  void SetBGImageCollectionProportional(bool Value);
  bool BGImageCollectionTransparent() const { return FBGImageCollectionTransparent; }
  void SetBGImageCollectionTransparent(bool Value);
  bool FormDrag() const { return FFormDrag; }
  // False also ends a drag in progress.
  void SetFormDrag(bool Value);
  bool InDrag() const { return FInDrag; }

  void ChangeScale(int M, int D) override;

  TNotifyEvent OnPrepareAnimation;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  int FDragX = -1;
  int FDragY = -1;
  TCustomForm* ParentForm = nullptr;  // the form the current drag moves
  bool FInDrag = false;

 private:
  void SetReference(TComponent* Value);

  TlxAnimation* FAnimation = nullptr;
  TlxAnimation* FBGChangeAnimation = nullptr;
  TlxImageList* FBGImageList = nullptr;
  int FBGImageIndex = -1;
  TlxBGDrawType FBGDrawType = lxBGTile;
  bool FFormDrag = false;
  TCustomImageCollection* FBGImageCollection = nullptr;
  int FBGImageCollectionWidth = 0;
  int FBGImageCollectionHeight = 0;
  bool FBGImageCollectionProportional = false;
  bool FBGImageCollectionTransparent = true;
};

// Publishes TlxPanel (with the TlxBGDrawType names) and registers the class.
void RegisterPanelClasses();

}  // namespace lx
