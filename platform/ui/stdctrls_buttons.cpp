// Buttons and check boxes, panels and group boxes.
#include <algorithm>
#include <cctype>

#include "platform/ui/stdctrls_internal.h"

namespace lx {

using namespace stdctrls;

namespace {

// Sets the brush style on every call because caption drawing leaves the brush at bsClear; without
// the reset the fill would not use Color.
void FillSolid(TCanvas* C, const TRect& R, TColor Color) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->FillRect(R);
}

// FrameRect draws with the brush, not the pen, so the outline colour is set on the brush.
void Frame(TCanvas* C, const TRect& R, TColor Color) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->FrameRect(R);
}

// The character after a single '&' in a caption, lower-cased, or 0.
char AccelOf(const std::string& Caption) {
  // Stops one short of the end so Caption[I + 1] is always valid, and a trailing '&' gives 0. A
  // doubled "&&" is a literal ampersand and is skipped as a pair, so "Save && &Quit" gives 'q'.
  for (std::size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != '&') continue;
    if (Caption[I + 1] == '&') {
      ++I;
      continue;
    }
    // Goes through unsigned char because std::tolower on a negative char, such as a UTF-8 byte, is
    // undefined.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(Caption[I + 1])));
  }
  return 0;
}

int FontLineHeight(TFont* Font) {
  // Measures on a throwaway 1x1 bitmap so the height is known before the control paints; "Ag"
  // covers both the ascender and the descender.
  TBitmap B(1, 1);
  B.Canvas()->SetFont(Font);
  return B.Canvas()->TextHeight("Ag");
}

}  // namespace

// ---- TButtonControl ----------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // The click comes from Activate, when the press ends inside; not from every mouse-up.
  FControlStyle &= ~(csClickEvents | csDoubleClicks);
  // Buttons are reached by Tab.
  FTabStop = true;
}

// Disabled captions are grey. The clear brush keeps the text background from covering the face
// that Paint drew first, and the BiDi flags mirror the alignment for right-to-left controls.
void TButtonControl::DrawCaption(TCanvas* C, TRect R, UINT Flags) {
  C->SetFont(Font());
  C->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  C->Brush()->SetStyle(bsClear);
  C->TextRect(R, Caption(), DrawTextBiDiModeFlags(Flags));
}

// A left press focuses the control and draws it sunken; the click itself waits for the release in
// WndProc.
void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  FPressed = true;
  Invalidate();
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Only while the left button is held: sliding off un-presses the button and sliding back presses
  // it again, with a repaint only when the state flips.
  if (!(FControlState & csLButtonDown)) return;
  const bool Inside = ClientRect().Contains(X, Y);
  if (Inside != FPressed) {
    FPressed = Inside;
    Invalidate();
  }
}

void TButtonControl::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Space presses the button. Setting Key to 0 stops later handlers from acting on it, and
  // auto-repeat only sets the same state again.
  if (Key != VK_SPACE) return;
  FSpaceDown = true;
  FPressed = true;
  Invalidate();
  Key = 0;
}

void TButtonControl::KeyUp(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // FSpaceDown requires that the Space press began here, so a Space released after the focus
  // arrived does not click.
  if (Key != VK_SPACE || !FSpaceDown) return;
  FSpaceDown = false;
  FPressed = false;
  Invalidate();
  Key = 0;
  Activate();
}

void TButtonControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONUP: {
      // Both values are taken before the base handler runs, so they describe the press as it was
      // when the button came up.
      const bool WasDown = (FControlState & csLButtonDown) != 0;
      const bool Inside = ClientRect().Contains(GetXLParam(M.LParam), GetYLParam(M.LParam));
      TCustomControl::WndProc(M);
      // A release with no press begun on this control only passes through.
      if (!WasDown) return;
      FPressed = false;
      Invalidate();
      // Released outside the control: the button pops up with no click.
      if (Inside) Activate();
      return;
    }
    case WM_SETFOCUS: Invalidate(); break;
    case WM_KILLFOCUS:
      // Losing the focus cancels a keyboard or mouse press without activating.
      FSpaceDown = FPressed = false;
      Invalidate();
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press is over without a click.
      if (!FSpaceDown && FPressed) {
        FPressed = false;
        Invalidate();
      }
      break;
    case CM_DIALOGCHAR: {
      // Compares lower-cased, so the caption "&Open" matches a typed 'O'. Result 1 tells the
      // sender the character was used, and the early return keeps it from the base handler.
      const char A = AccelOf(Caption());
      if (A != 0 && A == std::tolower(static_cast<int>(M.WParam & 0xFF)) && CanFocus()) {
        SetFocus();
        Activate();
        M.Result = 1;
        return;
      }
      break;
    }
    case CM_TEXTCHANGED: Invalidate(); break;
    case CM_PARENTCOLORCHANGED:
      // What shows through changed even when the colour is not taken over.
      if (ParentBackground()) Invalidate();
      break;
    default: break;
  }
  TCustomControl::WndProc(M);
}

// ---- TButton -----------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  // The standard push-button face and a 75x25 default size.
  SetColor(clBtnFace);
  SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool Value) {
  // Setting the same value again does no repaint.
  if (FDefault == Value) return;
  FDefault = Value;
  Invalidate();
}

void TButton::Click() {
  // A button with a modal result hands it to its form before the inherited Click runs the OnClick
  // handler.
  if (FModalResult != mrNone) {
    if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
  }
  TButtonControl::Click();
}

void TButton::Paint() {
  TCanvas* C = Canvas();
  const TRect R = ClientRect();
  // Pressed() is the drawn state; the face darkens only while it holds.
  FillSolid(C, R, Pressed() ? kPressedFace : Color());
  // The default button (and the focused one) has a darker frame: Return presses it.
  const bool Strong = Enabled() && (Focused() || FDefault);
  Frame(C, R, Strong ? kBorderHot : kBorder);
  // The focus ring sits 2 pixels inside the outer frame.
  if (Focused()) Frame(C, {R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2}, clHighlight);
  TRect T = R;
  // The caption moves one pixel right and down while pressed, so it looks pushed in.
  if (Pressed()) T = T.Offset(1, 1);
  DrawCaption(C, T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TButton::WndProc(TMessage& M) {
  // CM_DIALOGKEY offers Return and Escape to every button before the dialog handles them.
  if (M.Msg == CM_DIALOGKEY) {
    const WPARAM Key = M.WParam;
    bool Take = false;
    if (Key == VK_RETURN) {
      // The focused button takes Return; the default one only when no other button has focus.
      TWinControl* Active = Screen->ActiveControl();
      // The cast is also null when there is no active control, so the default button then takes
      // Return.
      Take = Focused() || (FDefault && dynamic_cast<TButton*>(Active) == nullptr);
    } else if (Key == VK_ESCAPE) {
      // The cancel button takes Escape wherever the focus is.
      Take = FCancel;
    }
    // A hidden or disabled button takes no key; Result 1 marks the key as used.
    if (Take && CanFocus()) {
      Click();
      M.Result = 1;
      return;
    }
  }
  TButtonControl::WndProc(M);
}

// ---- TCustomCheckBox ---------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  // The check box shows its parent's background behind itself.
  FControlStyle |= csParentBackground;
  SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  Invalidate();
  // Setting Checked from code also fires Click, except while the component is loading.
  if (!HasState(csLoading)) Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomCheckBox::Paint() {
  TCanvas* C = Canvas();
  const TRect R = ClientRect();
  // A repaint without an erase (a redraw after WM_SETREDRAW) must not draw text over text:
  // the background first, as the erase would paint it.
  if (ParentBackground() && Parent() != nullptr)
    DrawParentBackground(C->Handle());
  else
    FillSolid(C, R, Color());
  constexpr int Box = 13;
  // taRightJustify puts the box on the left, and right-to-left reading flips the choice.
  // Left-justified in left-to-right gives false != false, which is false, so the box goes right.
  const bool BoxLeft = (FAlignment == taRightJustify) != UseRightToLeftAlignment();
  const int BX = BoxLeft ? 0 : R.Right - Box;
  // Centred vertically: with the default height of 17, BY = (17 - 13) / 2 = 2.
  const int BY = (R.Height() - Box) / 2;
  const TRect B{BX, BY, BX + Box, BY + Box};
  // Disabled shows the face colour, pressed shows the pressed face, and otherwise the window
  // colour.
  FillSolid(C, B, !Enabled() ? clBtnFace : Pressed() ? kPressedFace : clWindow);
  Frame(C, B, Enabled() && (Focused() || Pressed()) ? kBorderHot : kBorder);
  if (FChecked) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
    // A tick two pixels thick.
    for (int D = 0; D < 2; ++D) {
      C->MoveTo(BX + 3, BY + 6 + D);
      C->LineTo(BX + 5, BY + 8 + D);
      C->LineTo(BX + 10, BY + 3 + D);
    }
  }
  // The caption starts 5 pixels past the box, on whichever side the box is not.
  TRect T = BoxLeft ? TRect{B.Right + 5, R.Top, R.Right, R.Bottom}
                    : TRect{R.Left, R.Top, B.Left - 5, R.Bottom};
  DrawCaption(C, T, DT_VCENTER | DT_SINGLELINE | (BoxLeft ? DT_LEFT : DT_RIGHT));
  if (Focused() && !Caption().empty()) {
    TRect F = T;
    // DT_CALCRECT only measures: F gets the caption's size, and nothing is drawn.
    C->TextRect(F, Caption(), DT_SINGLELINE | DT_CALCRECT);
    const int H = F.Height();
    // The focus frame stands 2 pixels beside the text and 1 pixel above and below it, centred on
    // the client height as DT_VCENTER centres the text.
    F = BoxLeft ? TRect{T.Left - 2, (R.Height() - H) / 2 - 1, T.Left + F.Width() + 2,
                        (R.Height() + H) / 2 + 1}
                : TRect{T.Right - F.Width() - 2, (R.Height() - H) / 2 - 1, T.Right + 2,
                        (R.Height() + H) / 2 + 1};
    Frame(C, F, clHighlight);
  }
}

// ---- TCustomPanel ------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Panels hold child controls and show the parent's background.
  FControlStyle |= csAcceptsControls | csParentBackground;
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

// Bevel and border changes move the client area that AdjustClientRect reports, so the children are
// realigned as well as repainted.
void TCustomPanel::Changed() {
  Invalidate();
  Realign();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  Changed();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Changed();
}

void TCustomPanel::SetBevelWidth(int Value) {
  // A bevel is at least 1 pixel wide and a border is never negative.
  Value = std::max(1, Value);
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  Changed();
}

void TCustomPanel::SetBorderWidth(int Value) {
  Value = std::max(0, Value);
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Changed();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  // Alignment moves only the caption, so no realign is needed.
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const {
  // For example, a border of 2 with both bevels of width 1 gives an inset of 4 on every side.
  int Inset = FBorderWidth;
  if (FBevelOuter != bvNone) Inset += FBevelWidth;
  if (FBevelInner != bvNone) Inset += FBevelWidth;
  Rect = {Rect.Left + Inset, Rect.Top + Inset, Rect.Right - Inset, Rect.Bottom - Inset};
}

void TCustomPanel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  // Draws FBevelWidth nested rings, shrinking R by a pixel each time and stopping early if R is
  // empty. Raised is light at the top and left and dark at the bottom and right; lowered swaps
  // them, and any other cut uses the face colour for both.
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == bvNone) return;
    const TColor Light = Cut == bvRaised    ? clBtnHighlight
                         : Cut == bvLowered ? clBtnShadow
                                            : clBtnFace;
    const TColor Dark = Cut == bvRaised    ? clBtnShadow
                        : Cut == bvLowered ? clBtnHighlight
                                           : clBtnFace;
    for (int I = 0; I < FBevelWidth && !R.IsEmpty(); ++I) {
      FillSolid(C, {R.Left, R.Top, R.Right, R.Top + 1}, Light);
      FillSolid(C, {R.Left, R.Top, R.Left + 1, R.Bottom}, Light);
      FillSolid(C, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, Dark);
      FillSolid(C, {R.Right - 1, R.Top, R.Right, R.Bottom}, Dark);
      R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    }
  };
  Bevel(FBevelOuter);
  // The border gap lies between the two bevels, the same order AdjustClientRect adds them in.
  R = {R.Left + FBorderWidth, R.Top + FBorderWidth, R.Right - FBorderWidth,
       R.Bottom - FBorderWidth};
  Bevel(FBevelInner);
  if (Caption().empty()) return;
  const UINT Align = FAlignment == taCenter         ? DT_CENTER
                     : FAlignment == taRightJustify ? DT_RIGHT
                                                    : DT_LEFT;
  C->SetFont(Font());
  C->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  C->Brush()->SetStyle(bsClear);
  // The caption is placed inside what the bevels and border leave.
  C->TextRect(R, Caption(), DrawTextBiDiModeFlags(Align | DT_VCENTER | DT_SINGLELINE));
}

void TCustomPanel::WndProc(TMessage& M) {
  // A parent colour change matters only when the parent background shows through.
  if (M.Msg == CM_TEXTCHANGED || (M.Msg == CM_PARENTCOLORCHANGED && ParentBackground()))
    Invalidate();
  TCustomControl::WndProc(M);
}

// ---- TCustomGroupBox ---------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle |= csAcceptsControls | csParentBackground;
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) const {
  // Children start below a caption line and 2 pixels in from the other sides. The height comes
  // from FontLineHeight, so it works even when no paint has happened.
  const int H = FontLineHeight(Font());
  Rect = {Rect.Left + 2, Rect.Top + H, Rect.Right - 2, Rect.Bottom - 2};
}

void TCustomGroupBox::Paint() {
  TCanvas* C = Canvas();
  const TRect R = ClientRect();
  C->SetFont(Font());
  // The top frame line runs through the middle of the text: H = 16 gives Mid = 8.
  const int H = C->TextHeight("Ag");
  const int Mid = H / 2;
  const int TextW = Caption().empty() ? 0 : C->TextWidth(Caption());
  // The frame line breaks for the caption, which sits in it.
  constexpr int Indent = 8, Pad = 2;
  FillSolid(C, {R.Left, Mid, R.Left + 1, R.Bottom}, kBorder);
  FillSolid(C, {R.Right - 1, Mid, R.Right, R.Bottom}, kBorder);
  FillSolid(C, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, kBorder);
  if (TextW == 0) {
    FillSolid(C, {R.Left, Mid, R.Right, Mid + 1}, kBorder);
    return;
  }
  const bool Rtl = UseRightToLeftAlignment();
  // Left-to-right places the caption 10 pixels from the left edge; right-to-left places its right
  // end 10 pixels from the right edge.
  const int TL = Rtl ? R.Right - Indent - Pad - TextW : R.Left + Indent + Pad;
  // The top line stops Pad pixels before the caption and resumes Pad pixels after it.
  FillSolid(C, {R.Left, Mid, TL - Pad, Mid + 1}, kBorder);
  FillSolid(C, {TL + TextW + Pad, Mid, R.Right, Mid + 1}, kBorder);
  C->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  C->Brush()->SetStyle(bsClear);
  TRect T{TL, 0, TL + TextW, H};
  // DT_NOCLIP lets a caption slightly wider than its measured rectangle draw in full.
  C->TextRect(T, Caption(), DrawTextBiDiModeFlags(DT_LEFT | DT_SINGLELINE | DT_NOCLIP));
}

void TCustomGroupBox::WndProc(TMessage& M) {
  if (M.Msg == CM_TEXTCHANGED) {
    Invalidate();
    // The caption height decides where the children start, so they are realigned.
    Realign();
  }
  if (M.Msg == CM_PARENTCOLORCHANGED && ParentBackground()) Invalidate();
  TCustomControl::WndProc(M);
}

}  // namespace lx
