// The glow label and the reflect label, and what they share.
#include <cctype>

#include "controls/lx_labels.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

namespace {

// The character after a single '&' of a caption, lower-cased, or 0 ("&&" is a literal '&').
char AccelChar(const std::string& Text) {
  // Scanning stops one short of the end, so a trailing '&' has no accelerator. For example,
  // "&File" gives 'f', "A&&B" gives 0 because the second '&' is skipped, and "A&&&B" gives 'b'.
  for (std::size_t I = 0; I + 1 < Text.size(); ++I) {
    if (Text[I] != '&') continue;
    if (Text[I + 1] == '&') {
      ++I;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(Text[I + 1])));
  }
  return 0;
}

bool IsAccel(unsigned Key, const std::string& Text) {
  const char A = AccelChar(Text);
  // Only the low byte of Key is compared, lower-cased the same way as the caption's character. Key
  // 'F' matches "&File", and a caption without an accelerator never matches because A is 0.
  return A != 0 && A == static_cast<char>(std::tolower(static_cast<int>(Key & 0xFF)));
}

}  // namespace

// ---- TlxCustomTextLabel ------------------------------------------------------------------

TlxCustomTextLabel::TlxCustomTextLabel(TComponent* AOwner) : TGraphicControl(AOwner), FLook(this) {
  // Clearing csOpaque lets the parent show through the label when it is not double buffered. The
  // default size is 65 by 17.
  FControlStyle = (FControlStyle & ~csOpaque) | csReplicatable;
  SetBounds(0, 0, 65, 17);
}

TlxCustomTextLabel::~TlxCustomTextLabel() = default;

void TlxCustomTextLabel::SetAnimation(TlxAnimation* Value) {
  if (FAnimation == Value) return;
  // The old animation is detached first, so FLook keeps nothing of it and its destruction no
  // longer reaches this label.
  if (FAnimation != nullptr) {
    FLook.Forget(FAnimation);
    FAnimation->RemoveFreeNotification(this);
  }
  FAnimation = Value;
  // The free notification makes Notification clear FAnimation if the animation is destroyed while
  // still referenced.
  if (FAnimation != nullptr) FAnimation->FreeNotification(this);
}

void TlxCustomTextLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  // Turning AutoSize off keeps the current size, because AdjustBounds returns at once when it is
  // off.
  AdjustBounds();
}

void TlxCustomTextLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Repaint();
}

void TlxCustomTextLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Repaint();
}

void TlxCustomTextLabel::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl != nullptr) FFocusControl->FreeNotification(this);
}

void TlxCustomTextLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  Repaint();
}

void TlxCustomTextLabel::SetDoubleBuffered(bool Value) {
  // Double buffered, Paint fills every pixel from the parent background in a bitmap, so the
  // control can be marked opaque. Otherwise csOpaque is cleared again.
  FDoubleBuffered = Value;
  if (Value) {
    FControlStyle |= csOpaque;
  } else {
    FControlStyle &= ~csOpaque;
  }
}

TAlignment TlxCustomTextLabel::EffectiveAlignment() const {
  // Left and right swap under right-to-left reading and centre stays, so AdjustBounds keeps the
  // visually right edge fixed.
  if (!UseRightToLeftAlignment()) return FAlignment;
  if (FAlignment == taLeftJustify) return taRightJustify;
  if (FAlignment == taRightJustify) return taLeftJustify;
  return FAlignment;
}

UINT TlxCustomTextLabel::AlignmentFlags() const {
  // This uses FAlignment as stored and leaves any right-to-left adjustment to
  // DrawTextBiDiModeFlags.
  UINT Flags = DT_EXPANDTABS;
  if (FAlignment == taRightJustify) Flags |= DT_RIGHT;
  if (FAlignment == taCenter) Flags |= DT_CENTER;
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  return DrawTextBiDiModeFlags(Flags);
}

TColor TlxCustomTextLabel::TextColor() const {
  return IsCustomStyleActive() ? StyleSystemColor(Font()->Color()) : Font()->Color();
}

void TlxCustomTextLabel::DoDrawText(TCanvas* Canvas, TRect& R, UINT Flags) {
  std::string Text = GetLabelText();
  // A measurement of an empty caption gets a space so it still yields one line of height. A lone
  // "&" would be taken as a prefix and draw nothing, so it gets a space as well.
  if (((Flags & DT_CALCRECT) && Text.empty()) || (FShowAccelChar && Text == "&")) Text += " ";
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  Canvas->TextRect(R, Text, Flags);
}

void TlxCustomTextLabel::AdjustBounds() {
  if ((ComponentState() & csReading) || !FAutoSize) return;
  // The text is measured on a screen DC through a temporary canvas. The canvas lets go of the
  // handle before the DC is released.
  HDC DC = GetDC(nullptr);
  TRect R = MeasureRect();
  {
    TCanvas Measure;
    Measure.SetHandle(DC);
    Measure.SetFont(Font());
    DoDrawText(&Measure, R, MeasureFlags());
    Measure.SetHandle(nullptr);
  }
  ReleaseDC(nullptr, DC);
  // A right-justified label keeps its right edge. For example, FLeft 100, FWidth 80 and a new
  // width of 60 give NewLeft 120.
  const TSize Size = SizeForText(R.Width(), R.Height());
  int NewLeft = FLeft;
  if (EffectiveAlignment() == taRightJustify) NewLeft = FLeft + FWidth - Size.cx;
  SetBounds(NewLeft, FTop, Size.cx, Size.cy);
}

void TlxCustomTextLabel::Paint() {
  // ChangeText sets this flag while it swaps the caption, so the new text does not show before the
  // transition starts.
  if (FStopRePaint) return;
  TCanvas* C = Canvas();
  C->SetFont(Font());
  C->Font()->SetColor(TextColor());
  const std::string Text = GetLabelText();
  const UINT Flags = TextFlags();
  // Parent background, then text, are composed off screen and copied in one step, so the label
  // covers its whole rectangle.
  if (FDoubleBuffered) {
    TlxBitmap Buffer;
    Buffer.SetSize(Width(), Height());
    PaintParentBackground(this, Buffer.Canvas());
    Buffer.Canvas()->SetFont(C->Font());
    DrawEffectText(Buffer.Canvas(), Width(), Height(), Text, Flags);
    Buffer.Draw(C->Handle(), 0, 0);
  } else {
    DrawEffectText(C, Width(), Height(), Text, Flags);
  }
}

// This paints one complete frame, background and text, onto a bitmap supplied by FLook. It is used
// for the before and after pictures of a transition.
void TlxCustomTextLabel::DrawLook(TlxBitmap* Target, const std::string& Text) {
  TCanvas* C = Target->Canvas();
  C->SetFont(Font());
  C->Font()->SetColor(TextColor());
  const UINT Flags = TextFlags();
  PaintParentBackground(this, C);
  DrawEffectText(C, Target->Width(), Target->Height(), Text, Flags);
}

void TlxCustomTextLabel::ChangeText(const std::string& ANewText) {
  if (FAnimation == nullptr) {
    SetCaption(ANewText);
    return;
  }
  FAutoSize = false;  // the label keeps its size during and after the transition
  // Paint then composes over the parent background the same way DrawLook does, so the last
  // transition frame and later paints match.
  if (!FDoubleBuffered) SetDoubleBuffered(true);
  const std::string OldText = Caption();
  // SetCaption triggers CM_TEXTCHANGED and a repaint, which this flag suppresses. The flag is
  // cleared again if SetCaption throws, so the label cannot stay unpainted.
  FStopRePaint = true;
  try {
    SetCaption(ANewText);
  } catch (...) {
    FStopRePaint = false;
    throw;
  }
  FStopRePaint = false;
  // FLook gets one painter for the old caption and one for the new one, both drawn at the label's
  // full client size.
  FLook.Play(
      Canvas(), 0, 0, Width(), Height(), FAnimation,
      [this, &OldText](TlxBitmap* B) { DrawLook(B, OldText); },
      [this, &ANewText](TlxBitmap* B) { DrawLook(B, ANewText); });
}

void TlxCustomTextLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while csReading is set, so the size is fitted once after streaming
  // ends.
  AdjustBounds();
}

void TlxCustomTextLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // References to a component being destroyed are dropped, and FLook forgets the animation before
  // it goes.
  if (AComponent == FFocusControl) FFocusControl = nullptr;
  if (AComponent == FAnimation) {
    FLook.Forget(FAnimation);
    FAnimation = nullptr;
  }
}

void TlxCustomTextLabel::WndProc(TMessage& M) {
  switch (M.Msg) {
    // The base class handles the change first, then the label refits and redraws.
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      TGraphicControl::WndProc(M);
      AdjustBounds();
      Repaint();
      return;
    case CM_DIALOGCHAR:
      // A key matching the caption's accelerator moves focus to FFocusControl. Result 1 marks the
      // message handled, and the base class is skipped.
      if (FFocusControl != nullptr && Enabled() && FShowAccelChar &&
          IsAccel(static_cast<unsigned>(M.WParam), GetLabelText()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        M.Result = 1;
        return;
      }
      TGraphicControl::WndProc(M);
      return;
    case CM_MOUSEENTER:
      TGraphicControl::WndProc(M);
      // The mouse enter and leave events fire only while the label is enabled.
      if (Enabled() && OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::WndProc(M);
      if (Enabled() && OnMouseLeave) OnMouseLeave(this);
      return;
    default: TGraphicControl::WndProc(M);
  }
}

// ---- TlxXLabel ---------------------------------------------------------------------------

TlxXLabel::TlxXLabel(TComponent* AOwner) : TlxCustomTextLabel(AOwner) {}

void TlxXLabel::SetVistaGlowEffect(bool Value) {
  if (FVistaGlowEffect == Value) return;
  FVistaGlowEffect = Value;
  // Turning the glow on resets the radius to 8, while turning it off keeps the current radius.
  if (Value) FBlurSize = 8;
  // The halo's size changed with the radius: the text needs room for it.
  AdjustBounds();
  Repaint();
}

void TlxXLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Repaint();
}

void TlxXLabel::SetBlurSize(int Value) {
  // Values outside 1 to 10 are ignored without notice.
  if (Value < 1 || Value > 10 || Value == FBlurSize) return;
  FBlurSize = Value;
  AdjustBounds();
  Repaint();
}

void TlxXLabel::SetBlurOffset(int Value) {
  // Values outside 0 to 100 are ignored.
  if (Value < 0 || Value > 100 || Value == FBlurOffset) return;
  FBlurOffset = Value;
  AdjustBounds();
  Repaint();
}

void TlxXLabel::SetBlurColor(TColor Value) {
  if (FBlurColor == Value) return;
  FBlurColor = Value;
  Repaint();
}

TRect TlxXLabel::TextRectFor(int W, int H) const {
  const int S = FBlurSize, O = FBlurOffset;
  // With W 100, H 30, blur size 8 and offset 2, the rectangle is {6, 6, 90, 20}. Only Left and Top
  // are clamped at 0, which happens when the offset exceeds the blur size.
  TRect R{S - O, S - O, W - S - O, H - S - O};
  if (R.Left < 0) R.Left = 0;
  if (R.Top < 0) R.Top = 0;
  return R;
}

UINT TlxXLabel::TextFlags() const { return AlignmentFlags() | (FWordWrap ? DT_WORDBREAK : 0); }

UINT TlxXLabel::MeasureFlags() const {
  // Measuring needs no alignment flags. DoDrawText still adds DT_NOPREFIX when accelerators are
  // off.
  return DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0);
}

TRect TlxXLabel::MeasureRect() const {
  TRect R = ClientRect();
  // Wrapped at the whole width, the text plus the halo would come out wider than the label,
  // and each change would grow it again: wrap where the text will be drawn.
  if (FWordWrap) R.Right = std::max(R.Left, R.Right - Insets());
  return R;
}

TSize TlxXLabel::SizeForText(int TextWidth, int TextHeight) const {
  // The halo's room, Insets(), is added once to each dimension.
  return {TextWidth + Insets(), TextHeight + Insets()};
}

void TlxXLabel::DrawEffectText(TCanvas* Canvas, int W, int H, const std::string& Text, UINT Flags) {
  const TRect R = TextRectFor(W, H);
  // Under a custom style the halo colour is taken from the style, just as the text colour is.
  const TColor Halo = IsCustomStyleActive() ? StyleSystemColor(FBlurColor) : FBlurColor;
  if (FVistaGlowEffect) {
    // The glow is drawn with no offset, and the shadow is shifted by FBlurOffset.
    DrawGlowText(Canvas, R, Text, Flags, 0, Halo, FBlurSize);
  } else {
    DrawShadowText(Canvas, R, Text, Flags, FBlurOffset, Halo, FBlurSize);
  }
}

void TlxXLabel::ChangeScale(int M, int D) {
  // D of 0 is skipped to avoid a division by zero. For example, at 144/96 a blur size of 8 becomes
  // 12 and an offset of 2 becomes 3.
  if (M != D && D != 0) {
    FBlurSize = MulDiv(FBlurSize, M, D);
    FBlurOffset = MulDiv(FBlurOffset, M, D);
  }
  TlxCustomTextLabel::ChangeScale(M, D);
}

// ---- TlxReflectLabel ---------------------------------------------------------------------

TlxReflectLabel::TlxReflectLabel(TComponent* AOwner) : TlxCustomTextLabel(AOwner) {}

void TlxReflectLabel::SetReflectionOffset(int Value) {
  // No range check is done here. A new offset changes the height AdjustBounds computes.
  if (FReflectionOffset == Value) return;
  FReflectionOffset = Value;
  // The label's height holds the reflection: follow the new distance.
  AdjustBounds();
  Repaint();
}

void TlxReflectLabel::SetReflectionColor(TColor Value) {
  if (FReflectionColor == Value) return;
  FReflectionColor = Value;
  Repaint();
}

TSize TlxReflectLabel::SizeForText(int TextWidth, int TextHeight) const {
  // For text 20 high and an offset of 5, the label is 45 high: the text, the gap, and the mirrored
  // copy.
  return {TextWidth, 2 * TextHeight + FReflectionOffset};
}

void TlxReflectLabel::DrawEffectText(TCanvas* Canvas, int W, int H, const std::string& Text,
                                     UINT Flags) {
  const TColor Color =
      IsCustomStyleActive() ? StyleSystemColor(FReflectionColor) : FReflectionColor;
  // The reflection is laid out over the whole client area, and the label's height already holds
  // both copies.
  DrawReflectionText(Canvas, {0, 0, W, H}, Text, Flags, FReflectionOffset, Color);
}

void TlxReflectLabel::ChangeScale(int M, int D) {
  // D of 0 is skipped, and a scale of 1 leaves the offset unchanged.
  if (M != D && D != 0) FReflectionOffset = MulDiv(FReflectionOffset, M, D);
  TlxCustomTextLabel::ChangeScale(M, D);
}

}  // namespace lx
