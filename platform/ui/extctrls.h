// Graphic controls: shapes, pictures and a paint box whose painting is an event.
#pragma once

#include <memory>

#include "platform/graphics/graphics.h"
#include "platform/ui/controls.h"

namespace lx {

// Publishes the shapes, images and paint boxes for form data and registers their classes (part of
// the library's start-up).
void RegisterExtControlClasses();

// The figure a TShape draws; the Square, RoundSquare and Circle kinds are centred and equal-sided.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A graphic control that draws a rectangle, rounded rectangle or ellipse with a pen and a brush.
class TShape : public TGraphicControl {
 public:
  LX_CLASS(TShape)
  // Makes a 65 x 65 rectangle shape with default pen and brush; AOwner (if any) frees it.
  explicit TShape(TComponent* AOwner = nullptr);
  ~TShape() override;

  // The figure drawn.
  TShapeType Shape() const { return FShape; }
  // Changes the figure and repaints.
  void SetShape(TShapeType Value);
  // The fill of the figure; owned by the shape, changes repaint it.
  TBrush* Brush() const { return FBrush.get(); }
  // Copies Value's attributes into the shape's brush.
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  // The outline of the figure; owned by the shape, changes repaint it.
  TPen* Pen() const { return FPen.get(); }
  // Copies Value's attributes into the shape's pen.
  void SetPen(TPen* Value) { FPen->Assign(Value); }

 protected:
  void Paint() override;

 private:
  void StyleChanged(TObject* Sender);
  TShapeType FShape = stRectangle;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
};

// A graphic control that shows a picture: at its size, centred, stretched or fitted.
class TImage : public TGraphicControl {
 public:
  LX_CLASS(TImage)
  // Makes a 105 x 105 image control with an empty picture; AOwner (if any) frees it.
  explicit TImage(TComponent* AOwner = nullptr);
  ~TImage() override;

  // The picture's OnChange is this control's picture-change handler (PictureChanged); a
  // descendant may put its own handler there and call the one it replaced.
  TPicture* Picture() const { return FPicture.get(); }
  // Copies Value's picture into the control's picture (the control keeps its own object).
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  // Whether the picture is scaled to the control's size.
  bool Stretch() const { return FStretch; }
  // Switches stretching on or off and repaints.
  void SetStretch(bool Value);
  // Whether the picture is centred in the control.
  bool Center() const { return FCenter; }
  // Switches centring on or off and repaints.
  void SetCenter(bool Value);
  // Keeps the picture's aspect: shrinks a picture larger than the control to fit, and with
  // Stretch also enlarges a smaller one.
  bool Proportional() const { return FProportional; }
  // Switches keeping the aspect on or off and repaints.
  void SetProportional(bool Value);
  // Whether the picture's transparent parts show what lies below.
  bool Transparent() const { return FTransparent; }
  // Sets the picture's transparency and repaints.
  void SetTransparent(bool Value);
  // The control takes the picture's size whenever the picture changes.
  bool AutoSize() const { return FAutoSize; }
  // Switches AutoSize; switching it on sizes the control to the picture at once.
  void SetAutoSize(bool Value);
  // Kept for form data; pictures are always shown whole.
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
  // Stores the value for form data; nothing else changes.
  void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }

  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;
  // The platform's handling of a picture change: size, transparency, repaint.
  void PictureChanged(TObject* Sender);

 private:
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FAutoSize = false;
  bool FIncrementalDisplay = false;
};

// A graphic control whose painting is left to its OnPaint handler.
class TPaintBox : public TGraphicControl {
 public:
  LX_CLASS(TPaintBox)
  // Makes a 105 x 105 paint box; AOwner (if any) frees it.
  explicit TPaintBox(TComponent* AOwner = nullptr);

  // Raised for every painting, with Canvas set up on the control's rectangle.
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

}  // namespace lx
