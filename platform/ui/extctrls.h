// Graphic controls: shapes, pictures and a paint box whose painting is an event.
#pragma once

#include <memory>

#include "platform/graphics/graphics.h"
#include "platform/ui/controls.h"

namespace lx {

// Publishes the shapes, images and paint boxes for form data and registers their classes (part of
// the library's start-up).
void RegisterExtControlClasses();

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  LX_CLASS(TShape)
  explicit TShape(TComponent* AOwner = nullptr);
  ~TShape() override;

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }

 protected:
  void Paint() override;

 private:
  void StyleChanged(TObject* Sender);
  TShapeType FShape = stRectangle;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
};

class TImage : public TGraphicControl {
 public:
  LX_CLASS(TImage)
  explicit TImage(TComponent* AOwner = nullptr);
  ~TImage() override;

  // The picture's OnChange is this control's picture-change handler (PictureChanged); a
  // descendant may put its own handler there and call the one it replaced.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  // Keeps the picture's aspect: shrinks a picture larger than the control to fit, and with
  // Stretch also enlarges a smaller one.
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The control takes the picture's size whenever the picture changes.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // Kept for form data; pictures are always shown whole.
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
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

class TPaintBox : public TGraphicControl {
 public:
  LX_CLASS(TPaintBox)
  explicit TPaintBox(TComponent* AOwner = nullptr);

  // Raised for every painting, with Canvas set up on the control's rectangle.
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

}  // namespace lx
