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
  Invalidate();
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
  if (!Enabled()) C->Font()->SetColor(clGrayText);
  C->Brush()->SetStyle(bsClear);
  UINT Flags = DT_NOPREFIX | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  switch (FAlignment) {
    case taRightJustify: Flags |= DT_RIGHT; break;
    case taCenter: Flags |= DT_CENTER; break;
    default: Flags |= DT_LEFT; break;
  }
  C->TextRect(R, Caption(), DrawTextBiDiModeFlags(Flags));
}

void TLabel::WndProc(TMessage& M) {
  if (M.Msg == CM_TEXTCHANGED) Invalidate();
  TGraphicControl::WndProc(M);
}

void RegisterLabelClasses() {
  const TEnumInfo& Alignments =
      EnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  Published<TLabel>("TLabel")
      .Parent("TControl")
      .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, Alignments, taLeftJustify)
      .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
      .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
  RegisterClass<TLabel>("TLabel");
}

}  // namespace lx
