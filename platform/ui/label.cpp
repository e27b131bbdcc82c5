/*
 * Paints a caption in a graphic control and, while AutoSize is on, resizes the control to the text
 * measured in its font. Setters that only change the look repaint, while those that change the
 * text's extent (WordWrap, AutoSize, and caption or font changes seen in WndProc) go through
 * AdjustBounds. AdjustBounds does nothing during loading, so Loaded sizes the label once when its
 * form data has been read. TextFlags is shared by measuring and painting, so both break and expand
 * the text the same way.
 */
#include "platform/ui/label.h"

#include "platform/core/classes.h"
#include "platform/core/typinfo.h"

namespace lx {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle |= csSetCaption | csReplicatable;
  FControlStyle &= ~csCaptureMouse;
  FWidth = 65;
  FHeight = 17;
}

void TLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

UINT TLabel::TextFlags() const {
  UINT Flags = DT_NOPREFIX | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  switch (FAlignment) {
    case taRightJustify: Flags |= DT_RIGHT; break;
    case taCenter: Flags |= DT_CENTER; break;
    default: Flags |= DT_LEFT; break;
  }
  return DrawTextBiDiModeFlags(Flags);
}

void TLabel::AdjustBounds() {
  // Skipped while loading, so a caption and font read in any order from form data size the label
  // only once, in Loaded.
  if (!FAutoSize || HasState(csLoading) || HasState(csDestroying)) return;
  // Measured on a memory canvas: the label may have no window to draw on yet.
  TBitmap Measure;
  Measure.SetSize(1, 1);
  TCanvas* C = Measure.Canvas();
  C->SetFont(Font());
  // With WordWrap the current width bounds the lines and only the height is measured; a width of 0
  // lets DT_CALCRECT widen the rectangle to the longest line.
  TRect R{0, 0, FWordWrap ? FWidth : 0, 0};
  // An empty caption is measured as a space, so the label keeps the height of one line instead of
  // shrinking to nothing.
  const std::string Text = Caption().empty() ? std::string(" ") : Caption();
  // Alignment flags are dropped so the measured rectangle starts at 0 and its width is the text's
  // own width.
  C->TextRect(R, Text, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
  if (FWordWrap) {
    SetBounds(FLeft, FTop, FWidth, R.Height());
    return;
  }
  // A right-aligned label keeps its right edge.
  const int Left = FAlignment == taRightJustify ? FLeft + FWidth - R.Width() : FLeft;
  // For example, Left 100 and Width 65 with text 40 wide give Left 125, so the right edge stays at
  // 165.
  SetBounds(Left, FTop, R.Width(), R.Height());
}

void TLabel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (!FTransparent) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(R);
  }
  C->SetFont(Font());
  // A disabled label draws its text grey in place of the font colour.
  if (!Enabled()) C->Font()->SetColor(clGrayText);
  // A clear brush keeps the text from painting a background box over the fill or whatever lies
  // below.
  C->Brush()->SetStyle(bsClear);
  C->TextRect(R, Caption(), TextFlags());
}

void TLabel::WndProc(TMessage& M) {
  TGraphicControl::WndProc(M);
  if (M.Msg == CM_TEXTCHANGED || M.Msg == CM_FONTCHANGED) {
    AdjustBounds();
    Invalidate();
  }
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void RegisterLabelClass() {
  const TEnumInfo& Alignments =
      EnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  Published<TLabel>("TLabel")
      .Parent("TControl")
      .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, Alignments, taLeftJustify)
      .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
      .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)
      .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
  RegisterClass<TLabel>("TLabel");
}

}  // namespace lx
