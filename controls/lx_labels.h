// The animated labels: TlxXLabel draws its caption with a glow or a drop shadow, TlxReflectLabel
// with a fading mirror image below it, and TlxButtonLabel behaves like a flat button or a
// hyperlink with a glyph from an image list. Each plays the changes of its look (a new caption,
// the hot or checked state) as a transition in its own engine slot without blocking, through
// TlxAsyncLook.
#pragma once

#include <string>

#include "animation/lx_ani.h"
#include "controls/lx_async_look.h"
#include "controls/lx_buttonparts.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "platform/ui/stdctrls.h"
#include "raster/lx_glowtext.h"

namespace lx {

// Publishes the three labels for form data and registers their classes.
void RegisterLxLabelClasses();

// What every animated label has: the engine slot and pictures of its look (TlxAsyncLook), the
// Animation that plays changes of that look, double buffering, and the enter and leave events.
class TlxAnimatedLabel : public TGraphicControl {
 public:
  LX_CLASS(TlxAnimatedLabel)
  // A label with a reserved engine slot and no animation.
  explicit TlxAnimatedLabel(TComponent* AOwner = nullptr);
  ~TlxAnimatedLabel() override;

  // A transition that still plays with the old animation ends now.
  TlxAnimation* Animation() const { return FAnimation; }
  // Listens for the new animation's removal.
  void SetAnimation(TlxAnimation* Value);
  // Draws through an off-screen picture on a copy of the parent's background (the label is
  // then opaque to the platform's painting).
  bool DoubleBuffered() const { return FDoubleBuffered; }
  // Sets or clears the opaque style with the value.
  void SetDoubleBuffered(bool Value);

  // The engine slot held for the label's lifetime (-1 when none was free), and the pictures of
  // the old and the new look of the last animated change.
  int AniIndex() const { return FLook.AniIndex(); }
  // The picture of the old look of the last animated change, or null.
  TlxBitmap* SourceImage() const { return FLook.SourceImage(); }
  // The picture of the new look of the last animated change, or null.
  TlxBitmap* DestImage() const { return FLook.DestImage(); }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Clears Animation when that animation is destroyed, ending the transition that plays with it.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TlxAsyncLook FLook;

 private:
  TlxAnimation* FAnimation = nullptr;
  bool FDoubleBuffered = false;
};

// The caption, accelerator, autosize, double buffering and animated caption change that the
// glow label and the reflect label share; each draws its text in its own way.
class TlxCustomTextLabel : public TlxAnimatedLabel {
 public:
  LX_CLASS(TlxCustomTextLabel)
  // A 65 x 17 transparent label that sizes itself to its text.
  explicit TlxCustomTextLabel(TComponent* AOwner = nullptr);
  ~TlxCustomTextLabel() override;

  // Replaces the caption; with Animation set, through a transition from a picture of the old
  // text to one of the new text that the engine plays after this returns. The label then keeps
  // its size (AutoSize off) and draws double-buffered.
  void ChangeText(const std::string& ANewText);
  // The text drawn and measured; the caption unless a descendant says otherwise.
  virtual std::string GetLabelText() const { return Caption(); }

  // Whether the label takes the size of its text (kept while a caption change plays).
  bool AutoSize() const { return FAutoSize; }
  // Sizes the label at once when turned on.
  void SetAutoSize(bool Value);
  // Stored only: the text is always drawn from the top.
  TTextLayout Layout() const { return FLayout; }
  // Stores and repaints.
  void SetLayout(TTextLayout Value);
  // How the text lines up in the label (swapped for right-to-left reading).
  TAlignment Alignment() const { return FAlignment; }
  // Repaints when the value changed.
  void SetAlignment(TAlignment Value);
  // The windowed control that the label's accelerator key focuses; cleared when it goes away.
  TWinControl* FocusControl() const { return FFocusControl; }
  // Listens for the control's removal.
  void SetFocusControl(TWinControl* Value);
  // Whether "&" marks the accelerator character (else it is drawn as it is).
  bool ShowAccelChar() const { return FShowAccelChar; }
  // Repaints when the value changed.
  void SetShowAccelChar(bool Value);
  // OnMouseEnter and OnMouseLeave are raised after the platform's enter and leave handling,
  // while the label is enabled.

 protected:
  void Paint() override;
  // Resizes and repaints for a new caption or font, focuses FocusControl on the accelerator
  // key, and raises the enter and leave events while enabled.
  void WndProc(TMessage& Message) override;
  // Takes the size of the text read from form data.
  void Loaded() override;
  // Clears FocusControl when that control is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The draw-text step: measures (DT_CALCRECT) or draws the label text into R on Canvas. An
  // empty text, or a lone "&" shown as an accelerator, measures as one line.
  virtual void DoDrawText(TCanvas* Canvas, TRect& R, UINT Flags);
  // Sets the bounds from the measured text (the autosize step).
  void AdjustBounds();
  // The alignment after the right-to-left swap.
  TAlignment EffectiveAlignment() const;
  // The alignment flag, DT_EXPANDTABS and DT_NOPREFIX (without ShowAccelChar), adjusted for
  // the reading order.
  UINT AlignmentFlags() const;
  // The font colour of the text.
  TColor TextColor() const;

  // What each label does its own way.
  // The flags for drawing the text.
  virtual UINT TextFlags() const { return AlignmentFlags(); }
  // The flags and the rectangle with which the text is measured for the autosize step.
  virtual UINT MeasureFlags() const { return DT_EXPANDTABS | DT_CALCRECT; }
  // The area in which the text is measured; the client area unless a label needs less.
  virtual TRect MeasureRect() const { return ClientRect(); }
  // The label's size for a text measuring TextWidth x TextHeight.
  virtual TSize SizeForText(int TextWidth, int TextHeight) const = 0;
  // Draws Text with its effect on Canvas (whose font is set) for a label area of W x H.
  virtual void DrawEffectText(TCanvas* Canvas, int W, int H, const std::string& Text,
                              UINT Flags) = 0;

 private:
  // A picture of the label showing Text over the parent's background.
  void DrawLook(TlxBitmap* Target, const std::string& Text);

  bool FStopRePaint = false;
  TWinControl* FFocusControl = nullptr;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TTextLayout FLayout = tlTop;
  bool FShowAccelChar = true;
};

// A label whose caption has a soft glow around it or a drop shadow below it.
class TlxXLabel : public TlxCustomTextLabel {
 public:
  LX_CLASS(TlxXLabel)
  // A label with a drop shadow in black (blur 2, no offset).
  explicit TlxXLabel(TComponent* AOwner = nullptr);

  // Glow centred on the text (True) or a shadow shifted by BlurOffset (False). Turning the glow
  // on sets BlurSize to 8.
  bool VistaGlowEffect() const { return FVistaGlowEffect; }
  // Resizes for the halo's new size and repaints when the value changed.
  void SetVistaGlowEffect(bool Value);
  // Whether the caption wraps at the label's width (less the halo's room).
  bool WordWrap() const { return FWordWrap; }
  // Resizes and repaints when the value changed.
  void SetWordWrap(bool Value);
  // The blur radius, 1 to 10; other values are ignored.
  int BlurSize() const { return FBlurSize; }
  // Resizes and repaints when the value changed.
  void SetBlurSize(int Value);
  // The shadow's shift, 0 to 100; other values are ignored.
  int BlurOffset() const { return FBlurOffset; }
  // Resizes and repaints when the value changed.
  void SetBlurOffset(int Value);
  // The colour of the glow or the shadow (a system colour is resolved when drawn).
  TColor BlurColor() const { return FBlurColor; }
  // Repaints when the value changed.
  void SetBlurColor(TColor Value);

  // The rectangle the text is drawn into on a W x H surface: inset by BlurSize, shifted back
  // by BlurOffset, never above or left of the surface.
  TRect TextRectFor(int W, int H) const;

  // Scales the blur radius and the shadow's shift with the label.
  void ChangeScale(int M, int D) override;

 protected:
  UINT TextFlags() const override;
  UINT MeasureFlags() const override;
  // With WordWrap, the width inside the halo's room, so that the text wraps where it is drawn.
  TRect MeasureRect() const override;
  TSize SizeForText(int TextWidth, int TextHeight) const override;
  void DrawEffectText(TCanvas* Canvas, int W, int H, const std::string& Text, UINT Flags) override;

 private:
  // The width and height that the halo adds around the text.
  int Insets() const { return FBlurOffset + 2 * FBlurSize + 8; }

  bool FVistaGlowEffect = false;
  bool FWordWrap = false;
  TColor FBlurColor = clBlack;
  int FBlurSize = 2;
  int FBlurOffset = 0;
};

// A single-line label with a fading mirror image of its caption below it.
class TlxReflectLabel : public TlxCustomTextLabel {
 public:
  LX_CLASS(TlxReflectLabel)
  // A label with a black reflection right under the text.
  explicit TlxReflectLabel(TComponent* AOwner = nullptr);

  // The extra distance between the text and its mirror image (may be negative).
  int ReflectionOffset() const { return FReflectionOffset; }
  // Resizes (the label's height holds the reflection) and repaints when the value changed.
  void SetReflectionOffset(int Value);
  // The colour of the mirror image.
  TColor ReflectionColor() const { return FReflectionColor; }
  // Repaints when the value changed.
  void SetReflectionColor(TColor Value);

  // Scales the reflection's distance with the label.
  void ChangeScale(int M, int D) override;

 protected:
  TSize SizeForText(int TextWidth, int TextHeight) const override;
  void DrawEffectText(TCanvas* Canvas, int W, int H, const std::string& Text, UINT Flags) override;

 private:
  TColor FReflectionColor = clBlack;
  int FReflectionOffset = 0;
};

// A label that works as a flat button or a hyperlink: caption and glyph laid out by Layout,
// a hot look while the mouse is over it, a pressed look, and in CheckedMode a check button.
class TlxButtonLabel : public TlxAnimatedLabel {
 public:
  LX_CLASS(TlxButtonLabel)
  // A 100 x 50 transparent label with no glyphs and no animation.
  explicit TlxButtonLabel(TComponent* AOwner = nullptr);
  ~TlxButtonLabel() override;

  // Whether the label works as a check button (a release over it toggles Checked).
  bool CheckedMode() const { return FCheckedMode; }
  // Only stores.
  void SetCheckedMode(bool Value) { FCheckedMode = Value; }
  // In CheckedMode every assignment (also of the same value) plays the change and raises
  // OnCheckChanged; outside it only the value is stored.
  bool Checked() const { return FChecked; }
  // Plays the change from the old checked face to the new one in CheckedMode.
  void SetChecked(bool Value);
  // The colour of the glow behind glyph and caption while hot (with GlowEffect).
  TColor GlowColor() const { return FGlowColor; }
  // Only stores; used at the next hot face.
  void SetGlowColor(TColor Value) { FGlowColor = Value; }
  // Whether the hot face has a glow behind glyph and caption.
  bool GlowEffect() const { return FGlowEffect; }
  // Only stores; used at the next hot face.
  void SetGlowEffect(bool Value) { FGlowEffect = Value; }
  // The glow's radius.
  int GlowSize() const { return FGlowSize; }
  // Only stores; used at the next hot face.
  void SetGlowSize(int Value) { FGlowSize = Value; }
  // The list the glyphs come from; not owned, cleared when it goes away.
  TCustomImageList* ImageList() const { return FImageList; }
  // Listens for the list's removal; the label uses it at its next paint.
  void SetImageList(TCustomImageList* Value);
  // The glyph of the resting face (-1: none).
  int ImageIndex() const { return FImageIndex; }
  // Repaints when the value changed.
  void SetImageIndex(int Value);
  // The glyph of the hot face (or of the checked face in CheckedMode); -1 uses ImageIndex.
  int ActiveImageIndex() const { return FActiveImageIndex; }
  // Only stores; used at the next change of face.
  void SetActiveImageIndex(int Value) { FActiveImageIndex = Value; }
  // The caption colour of the hot face.
  TColor ActiveFontColor() const { return FActiveFontColor; }
  // Only stores; used at the next change of face.
  void SetActiveFontColor(TColor Value) { FActiveFontColor = Value; }
  // Whether the label behaves as a hyperlink: no pressed face, the caption underlined while hot.
  bool WebStyle() const { return FWebStyle; }
  // While designing also shows the hand cursor for a hyperlink.
  void SetWebStyle(bool Value);
  // -1 centres glyph and caption; values below -1 are ignored.
  int Margin() const { return FContent.Margin(); }
  // Repaints when the value changed.
  void SetMargin(int Value);
  // The distance between glyph and caption.
  int Spacing() const { return FContent.Spacing(); }
  // Repaints when the value changed.
  void SetSpacing(int Value);
  // Where the glyph stands relative to the caption.
  TlxButtonLayout Layout() const { return FContent.Layout(); }
  // Repaints when the value changed.
  void SetLayout(TlxButtonLayout Value);
  // Whether a hyperlink's caption is underlined while hot.
  bool ShowCaptionUnderLine() const { return FShowCaptionUnderLine; }
  // Only stores; used at the next change of face.
  void SetShowCaptionUnderLine(bool Value) { FShowCaptionUnderLine = Value; }
  // Kept for form data; the label's size does not follow its content.
  bool AutoSize() const { return FAutoSize; }
  // Only stores.
  void SetAutoSize(bool Value) { FAutoSize = Value; }

  // Hot (the mouse is over the enabled label) and pressed (a mouse button is held on it).
  bool MouseIn() const { return FMouseIn; }
  // A mouse button went down on the label and has not come up.
  bool Down() const { return FDown; }
  // The glyph that the face shows for a hot state and a checked state (-1: none).
  int GlyphIndexFor(bool Hot, bool CheckedState) const;

  // Scales the glow's radius and a positive margin with the label.
  void ChangeScale(int M, int D) override;

  TNotifyEvent OnCheckChange;  // published as OnCheckChanged

 protected:
  // Draws the face of the current state (through an off-screen picture when double-buffered).
  void Paint() override;
  // Plays the hot and checked changes on enter, leave and release, shows the pressed face and
  // repaints for a new caption.
  void WndProc(TMessage& Message) override;
  // While pressed, reports leaving and entering the label's rectangle.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Clears ImageList when that list is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Draws caption and glyph for a hot and a checked state onto Canvas.
  void DrawFace(TCanvas* Canvas, bool Hot, bool CheckedState);
  // A picture of the label over the parent's background with that face.
  void DrawLook(TlxBitmap* Target, bool Hot, bool CheckedState);
  // Plays the change from one face to another (or repaints without Animation).
  void PlayChange(bool HotFrom, bool CheckedFrom, bool HotTo, bool CheckedTo);
  bool Quiet() const { return (ComponentState() & (csDesigning | csLoading)) != 0; }

  bool FChecked = false;
  bool FCheckedMode = false;
  bool FShowCaptionUnderLine = true;
  TColor FGlowColor = clAqua;
  bool FGlowEffect = false;
  int FGlowSize = 7;
  bool FWebStyle = false;
  bool FMouseIn = false;
  bool FDown = false;
  TColor FActiveFontColor = clBlue;
  TlxButtonContent FContent;
  TCustomImageList* FImageList = nullptr;
  int FImageIndex = -1;
  int FActiveImageIndex = -1;
  bool FAutoSize = false;
};

}  // namespace lx
