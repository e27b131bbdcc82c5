// The label: a graphic control that paints its caption, in its parent's font unless given one
// of its own.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/stdctrls.h"

namespace lx {

class TLabel : public TGraphicControl {
 public:
  LX_CLASS(TLabel)
  explicit TLabel(TComponent* AOwner = nullptr);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Without Transparent the label fills its rectangle with its colour (the parent's unless
  // given one) before the text.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // Breaks the caption into lines at word boundaries to fit the width.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The label takes the size of its caption in its font whenever either changes (with
  // WordWrap only the height follows, for the width given).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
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
