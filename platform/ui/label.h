// The label: a graphic control that paints its caption, in its parent's font unless given one
// of its own.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/stdctrls.h"

namespace lx {

// A graphic control that paints its caption; sizes itself to the text unless AutoSize is off.
class TLabel : public TGraphicControl {
 public:
  LX_CLASS(TLabel)
  // Makes a 65 x 17 label that sizes itself to its caption; AOwner (if any) frees it.
  explicit TLabel(TComponent* AOwner = nullptr);

  // How each line of the caption is placed horizontally.
  TAlignment Alignment() const { return FAlignment; }
  // Sets the horizontal placement of the text and repaints.
  void SetAlignment(TAlignment Value);
  // Without Transparent the label fills its rectangle with its colour (the parent's unless
  // given one) before the text.
  bool Transparent() const { return FTransparent; }
  // Switches filling the background off or on and repaints.
  void SetTransparent(bool Value);
  // Breaks the caption into lines at word boundaries to fit the width.
  bool WordWrap() const { return FWordWrap; }
  // Switches word wrapping and resizes (AutoSize) and repaints.
  void SetWordWrap(bool Value);
  // The label takes the size of its caption in its font whenever either changes (with
  // WordWrap only the height follows, for the width given).
  bool AutoSize() const { return FAutoSize; }
  // Switches AutoSize; switching it on sizes the label to its caption at once.
  void SetAutoSize(bool Value);

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  // Sizes the label to the caption read from form data.
  void Loaded() override;

 private:
  void AdjustBounds();
  UINT TextFlags() const;
  TAlignment FAlignment = taLeftJustify;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FAutoSize = true;
};

// Publishes TLabel for form data.
void RegisterLabelClass();

}  // namespace lx
