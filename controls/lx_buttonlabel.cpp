// The button label: a flat button or hyperlink with a glyph, hot, pressed and checked looks.
#include "controls/lx_labels.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

// Clearing csOpaque lets the parent show through until SetDoubleBuffered sets it. FLook is bound
// to this control, so a transition that cannot start repaints it.
TlxButtonLabel::TlxButtonLabel(TComponent* AOwner) : TGraphicControl(AOwner), FLook(this) {
  FControlStyle = (FControlStyle & ~csOpaque) | csSetCaption;
  SetBounds(0, 0, 100, 50);
}

TlxButtonLabel::~TlxButtonLabel() = default;

// The value is stored in every mode, but only checked mode repaints or animates and fires
// OnCheckChange. The transition runs from the opposite checked state to Value, keeping the current
// hot state on both sides.
void TlxButtonLabel::SetChecked(bool Value) {
  FChecked = Value;
  if (!FCheckedMode) return;
  if (FAnimation == nullptr || Quiet()) {
    Repaint();
  } else {
    PlayChange(FMouseIn, !Value, FMouseIn, Value);
  }
  if (OnCheckChange) OnCheckChange(this);
}

// The old animation is passed to FLook.Forget first, so a transition still playing with it stops
// before its free notification is removed.
void TlxButtonLabel::SetAnimation(TlxAnimation* Value) {
  if (FAnimation == Value) return;
  if (FAnimation != nullptr) {
    FLook.Forget(FAnimation);
    FAnimation->RemoveFreeNotification(this);
  }
  FAnimation = Value;
  if (FAnimation != nullptr) FAnimation->FreeNotification(this);
}

// Double buffering marks the control opaque because Paint then covers every pixel with a buffer
// that already contains the parent's background.
void TlxButtonLabel::SetDoubleBuffered(bool Value) {
  FDoubleBuffered = Value;
  if (Value) {
    FControlStyle |= csOpaque;
  } else {
    FControlStyle &= ~csOpaque;
  }
}

void TlxButtonLabel::SetImageList(TCustomImageList* Value) {
  if (FImageList == Value) return;
  if (FImageList != nullptr) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (FImageList != nullptr) FImageList->FreeNotification(this);
}

void TlxButtonLabel::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Repaint();
}

// The cursor is changed here only at design time.
void TlxButtonLabel::SetWebStyle(bool Value) {
  FWebStyle = Value;
  if (HasState(csDesigning)) SetCursor(Value ? crHandPoint : crDefault);
}

// -1 centres glyph and caption; values below -1 are ignored.
void TlxButtonLabel::SetMargin(int Value) {
  if (Value == FMargin || Value < -1) return;
  FMargin = Value;
  Repaint();
}

void TlxButtonLabel::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Repaint();
}

void TlxButtonLabel::SetLayout(TlxButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Repaint();
}

// In checked mode the active image follows the checked state, otherwise the hot state. An
// out-of-range active index falls back to ImageIndex, and -1 means no glyph. For example, with
// Count 3, active index 5 and ImageIndex 1, the result is 1.
int TlxButtonLabel::GlyphIndexFor(bool Hot, bool CheckedState) const {
  if (FImageList == nullptr) return -1;
  const int Count = FImageList->Count();
  const bool ActiveWanted = FCheckedMode ? CheckedState : Hot;
  if (ActiveWanted && FActiveImageIndex >= 0 && FActiveImageIndex < Count) return FActiveImageIndex;
  if (FImageIndex >= 0 && FImageIndex < Count) return FImageIndex;
  return -1;
}

// Hot uses the active font colour and disabled always uses gray; under a custom style the colour
// is mapped through StyleSystemColor. The pressed look needs the button down outside web style,
// and the glow drawing is used only while hot and enabled.
void TlxButtonLabel::DrawFace(TCanvas* K, bool Hot, bool CheckedState) {
  const bool Styled = IsCustomStyleActive();
  K->SetFont(Font());
  TColor FontColor = Hot ? FActiveFontColor : Font()->Color();
  if (!Enabled()) FontColor = clGray;
  K->Font()->SetColor(Styled ? StyleSystemColor(FontColor) : FontColor);
  if (FWebStyle && FShowCaptionUnderLine) {
    const TFontStyles S = K->Font()->Style();
    K->Font()->SetStyle(Hot ? (S | fsUnderline) : (S & ~fsUnderline));
  }
  const int Glyph = GlyphIndexFor(Hot, CheckedState);
  const bool Pressed = FDown && !FWebStyle;
  if (FGlowEffect && Hot && Enabled()) {
    const TColor Glow = Styled ? StyleSystemColor(FGlowColor) : FGlowColor;
    DrawGlowButtonContent(K, ClientRect(), FMargin, FSpacing, FLayout, Caption(), Glyph, FImageList,
                          Pressed, Enabled(), false, 0, Glow, FGlowSize);
  } else {
    DrawButtonContent(K, ClientRect(), FMargin, FSpacing, FLayout, Caption(), Glyph, FImageList,
                      Pressed, Enabled(), false, 0);
  }
}

// The parent's background is painted first, so the picture matches what the transparent control
// shows on screen.
void TlxButtonLabel::DrawLook(TlxBitmap* Target, bool Hot, bool CheckedState) {
  PaintParentBackground(this, Target->Canvas());
  DrawFace(Target->Canvas(), Hot, CheckedState);
}

// Double buffering draws into a fresh bitmap that includes the parent's background. Otherwise the
// face is drawn directly over whatever the parent painted.
void TlxButtonLabel::Paint() {
  if (FDoubleBuffered) {
    TlxBitmap Buffer;
    Buffer.SetSize(Width(), Height());
    DrawLook(&Buffer, FMouseIn, FChecked);
    Buffer.Draw(Canvas()->Handle(), 0, 0);
  } else {
    DrawFace(Canvas(), FMouseIn, FChecked);
  }
}

// Play calls both lambdas after sizing its pictures. The lambdas capture the four states by value,
// so each look is drawn from the states given here, not from the current fields.
void TlxButtonLabel::PlayChange(bool HotFrom, bool CheckedFrom, bool HotTo, bool CheckedTo) {
  if (FAnimation == nullptr) {
    Repaint();
    return;
  }
  FLook.Play(
      Canvas(), 0, 0, Width(), Height(), FAnimation,
      [=, this](TlxBitmap* B) { DrawLook(B, HotFrom, CheckedFrom); },
      [=, this](TlxBitmap* B) { DrawLook(B, HotTo, CheckedTo); });
}

// While a button is held, edge crossings are detected from the move coordinates. The edges count
// as inside: X equal to Width is inside.
void TlxButtonLabel::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  const bool Inside = X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
  if (!Inside && FMouseIn && FDown) {
    Perform(CM_MOUSELEAVE, 0, 0);
  } else if (Inside && !FMouseIn && FDown) {
    Perform(CM_MOUSEENTER, 0, 0);
  }
}

void TlxButtonLabel::WndProc(TMessage& M) {
  switch (M.Msg) {
    // The control turns hot only when it is enabled and not being designed. The transition runs
    // from not hot to hot with the checked state unchanged.
    case CM_MOUSEENTER:
      TGraphicControl::WndProc(M);
      if (HasState(csDesigning) || !Enabled()) return;
      FMouseIn = true;
      PlayChange(false, FChecked, true, FChecked);
      if (OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::WndProc(M);
      if (HasState(csDesigning)) return;
      if (!Enabled()) {
        // Left while disabled: not hot when enabled again.
        FMouseIn = false;
        return;
      }
      FMouseIn = false;
      PlayChange(true, FChecked, false, FChecked);
      if (OnMouseLeave) OnMouseLeave(this);
      return;
    // Pressing shows the pressed look at once, stopping any running transition first so its frames
    // do not draw over it. Web style and checked mode have no pressed look.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FDown = true;
      if (!FWebStyle && !FCheckedMode) {
        FLook.Stop();
        Repaint();  // the pressed look
      }
      TGraphicControl::WndProc(M);
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      FDown = false;
      // In checked mode, release toggles only when the cursor is still over the control;
      // SetChecked then animates and fires OnCheckChange.
      if (FCheckedMode) {
        if (FMouseIn) SetChecked(!FChecked);
      } else if (!FWebStyle) {
        Repaint();
      }
      TGraphicControl::WndProc(M);
      return;
    case CM_TEXTCHANGED:
      TGraphicControl::WndProc(M);
      Repaint();
      return;
    default: TGraphicControl::WndProc(M);
  }
}

// A removed image list is dropped and, unless this control is being destroyed, repainted. A
// removed animation's transition is stopped through Forget before the pointer is cleared.
void TlxButtonLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImageList) {
    FImageList = nullptr;
    if (!HasState(csDestroying)) Invalidate();
  }
  if (AComponent == FAnimation) {
    FLook.Forget(FAnimation);
    FAnimation = nullptr;
  }
}

// An unchanged scale or a D of 0 leaves both values alone. For example, M 144 and D 96 turn margin
// 4 into 6; -1 and 0 are kept.
void TlxButtonLabel::ChangeScale(int M, int D) {
  if (M != D && D != 0) {
    FGlowSize = MulDiv(FGlowSize, M, D);
    if (FMargin > 0) FMargin = MulDiv(FMargin, M, D);
  }
  TGraphicControl::ChangeScale(M, D);
}

}  // namespace lx
