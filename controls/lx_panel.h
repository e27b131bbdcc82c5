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
// The value names of TlxBGDrawType for form data.
const TEnumInfo& BGDrawTypeInfo();

// How a background picture covers an area: the settings that the panel, the pages of the page
// viewer and the PNG image panel share. The setters store and report whether anything changed,
// so that each control repaints in its own way.
class TlxBGLayout {
 public:
  // How the picture covers the area.
  TlxBGDrawType DrawType() const { return FDrawType; }
  // Stores; true when the value changed.
  bool SetDrawType(TlxBGDrawType Value);
  // The repeat size of collection pictures; 0 = none. A negative value is ignored.
  int CellWidth() const { return FCellWidth; }
  // Stores a value of 0 or more; true when the value changed.
  bool SetCellWidth(int Value);
  // The repeat height of collection pictures; 0 = none.
  int CellHeight() const { return FCellHeight; }
  // Stores a value of 0 or more; true when the value changed.
  bool SetCellHeight(int Value);
  // Collection pictures keep their aspect ratio in each cell.
  bool Proportional() const { return FProportional; }
  // Stores; true when the value changed.
  bool SetProportional(bool Value);
  // Collection pictures are composed over the fill colour first.
  bool Transparent() const { return FTransparent; }
  // Stores; true when the value changed.
  bool SetTransparent(bool Value);
  // The cell size follows a change of the control's scale (rounding halves away from zero).
  void Scale(int M, int D);

  // Draws picture Index of Collection over a W x H area of Canvas with (0, 0) at its top-left,
  // by these settings; FillColor is what a transparent layout composes the picture over.
  void DrawCollection(TCanvas* Canvas, int W, int H, TCustomImageCollection* Collection, int Index,
                      TColor FillColor) const;

 private:
  TlxBGDrawType FDrawType = lxBGTile;
  int FCellWidth = 0;
  int FCellHeight = 0;
  bool FProportional = false;
  bool FTransparent = true;
};

// Everything one background painting needs.
struct TlxBackground {
  TCustomImageCollection* Collection = nullptr;  // picture source 1
  TlxImageList* ImageList = nullptr;             // picture source 2
  int Index = -1;
  TlxBGLayout Layout;
  TColor FillColor = clBtnFace;
};

// A control's background colour, or the active style's colour for it.
TColor BGFillColor(TColor Color);

// Paints the complete background of a W x H area into Canvas with (0, 0) at its top-left: the
// collection's picture when the collection has Index, else the image list's picture Index when
// it is there and not empty, else the fill colour. Keeps no state; temporary bitmaps live only
// inside the call.
void PaintBGImage(TCanvas* Canvas, int W, int H, const TlxBackground& B);

// A windowed container with a picture background that changes through transitions; see the
// top of this file.
class TlxPanel : public TCustomControl {
 public:
  LX_CLASS(TlxPanel)
  // A 150 x 150 panel in the button-face colour with no background picture.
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
  TColor FillColor() const { return BGFillColor(Color()); }

  // The picture list that backs the background when the collection has no picture at the index.
  TlxImageList* BGImageList() const { return FBGImageList; }
  // Not compared and nothing repainted: the next paint uses it.
  void SetBGImageList(TlxImageList* Value);
  // The background picture's index in the collection or in the list; -1 shows the colour alone.
  int BGImageIndex() const { return FBGImageIndex; }
  // Plays BGChangeAnimation from the old background to the new one (not while designing or
  // loading, nor while the animation is busy elsewhere), then repaints. The value is not
  // compared: the same index again plays a transition between equal pictures.
  void SetBGImageIndex(int Value);
  // How the background picture covers the client area.
  TlxBGDrawType BGDrawType() const { return FLayout.DrawType(); }
  // Repaints when the value changed.
  void SetBGDrawType(TlxBGDrawType Value);
  // The transition of SetBGImageIndex and ColorChange; not owned, cleared when it goes away.
  TlxAnimation* BGChangeAnimation() const { return FBGChangeAnimation; }
  // Only stores; the next change of the background plays with it.
  void SetBGChangeAnimation(TlxAnimation* Value);
  // The transition of ExecuteAnimation; not owned, cleared when it goes away.
  TlxAnimation* Animation() const { return FAnimation; }
  // Only stores.
  void SetAnimation(TlxAnimation* Value);
  // The first source of the background picture; not owned, cleared when it goes away.
  TCustomImageCollection* BGImageCollection() const { return FBGImageCollection; }
  // Repaints when the value changed.
  void SetBGImageCollection(TCustomImageCollection* Value);
  // The repeat size of collection pictures (0 with BGImageCollectionHeight: no repeat).
  int BGImageCollectionWidth() const { return FLayout.CellWidth(); }
  // A negative value is ignored.
  void SetBGImageCollectionWidth(int Value);
  // The repeat height of collection pictures (0 with BGImageCollectionWidth: no repeat).
  int BGImageCollectionHeight() const { return FLayout.CellHeight(); }
  // A negative value is ignored.
  void SetBGImageCollectionHeight(int Value);
  // Whether collection pictures keep their aspect ratio in each cell.
  bool BGImageCollectionProportional() const { return FLayout.Proportional(); }
  // Repaints when the value changed.
  void SetBGImageCollectionProportional(bool Value);
  // Whether collection pictures are composed over the panel's colour first (true) or drawn
  // straight over what is there.
  bool BGImageCollectionTransparent() const { return FLayout.Transparent(); }
  // Repaints when the value changed.
  void SetBGImageCollectionTransparent(bool Value);
  // Whether dragging the panel with the mouse moves its form.
  bool FormDrag() const { return FFormDrag; }
  // False also ends a drag in progress.
  void SetFormDrag(bool Value);
  // A form drag is in progress.
  bool InDrag() const { return FInDrag; }

  // Scales the collection cell size with the panel.
  void ChangeScale(int M, int D) override;

  TNotifyEvent OnPrepareAnimation;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Paints the whole background (PaintBackground).
  void Paint() override;
  // Skips erasing, repaints on a resize and raises the enter and leave events while enabled.
  void WndProc(TMessage& Message) override;
  // Starts a form drag when FormDrag is on.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Moves the form by the distance the cursor went since the last move during a drag.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Ends a form drag.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Clears the references to a component that is destroyed, and ends a drag of a freed form.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  int FDragX = -1;
  int FDragY = -1;
  TCustomForm* ParentForm = nullptr;  // the form the current drag moves
  bool FInDrag = false;

 private:
  TlxAnimation* FAnimation = nullptr;
  TlxAnimation* FBGChangeAnimation = nullptr;
  TlxImageList* FBGImageList = nullptr;
  int FBGImageIndex = -1;
  TlxBGLayout FLayout;
  bool FFormDrag = false;
  TCustomImageCollection* FBGImageCollection = nullptr;
};

// Publishes TlxPanel (with the TlxBGDrawType names) and registers the class.
void RegisterPanelClasses();

}  // namespace lx
