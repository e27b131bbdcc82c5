// The animated labels: TlxXLabel draws its caption with a glow or a drop shadow, TlxReflectLabel
// with a fading mirror image below it, and TlxButtonLabel behaves like a flat button or a
// hyperlink with a glyph from an image list. Each plays the changes of its look (a new caption,
// the hot or checked state) as a transition in its own engine slot without blocking, through
// TlxAsyncLook.
#pragma once

#include <string>

#include "animation/lx_ani.h"
#include "controls/lx_async_look.h"
#include "platform/graphics/imglist.h"
#include "platform/ui/controls.h"
#include "platform/ui/stdctrls.h"
#include "raster/lx_glowtext.h"

namespace lx {

// Publishes the three labels for form data and registers their classes.
void RegisterLxLabelClasses();

// The caption, accelerator, autosize, double buffering and animated caption change that the
// glow label and the reflect label share; each draws its text in its own way.
class TlxCustomTextLabel : public TGraphicControl {
 public:
  LX_CLASS(TlxCustomTextLabel)
  explicit TlxCustomTextLabel(TComponent* AOwner = nullptr);
  ~TlxCustomTextLabel() override;

  // Replaces the caption; with Animation set, through a transition from a picture of the old
  // text to one of the new text that the engine plays after this returns. The label then keeps
  // its size (AutoSize off) and draws double-buffered.
  void ChangeText(const std::string& ANewText);
  // The text drawn and measured; the caption unless a descendant says otherwise.
  virtual std::string GetLabelText() const { return Caption(); }

  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // Stored only: the text is always drawn from the top.
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // Draws through an off-screen picture on a copy of the parent's background.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);

  // The engine slot held for the label's lifetime (-1 when none was free), and the pictures of
  // the old and the new text of the last animated change.
  int AniIndex() const { return FLook.AniIndex(); }
  TlxBitmap* SourceImage() const { return FLook.SourceImage(); }
  TlxBitmap* DestImage() const { return FLook.DestImage(); }

  // Raised after the platform's enter and leave handling, while the label is enabled.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void Loaded() override;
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
  virtual TRect MeasureRect() const { return ClientRect(); }
  // The label's size for a text measuring TextWidth x TextHeight.
  virtual TSize SizeForText(int TextWidth, int TextHeight) const = 0;
  // Draws Text with its effect on Canvas (whose font is set) for a label area of W x H.
  virtual void DrawEffectText(TCanvas* Canvas, int W, int H, const std::string& Text,
                              UINT Flags) = 0;

 private:
  // A picture of the label showing Text over the parent's background.
  void DrawLook(TlxBitmap* Target, const std::string& Text);

  TlxAsyncLook FLook;
  TlxAnimation* FAnimation = nullptr;
  bool FStopRePaint = false;
  bool FDoubleBuffered = false;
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
  explicit TlxXLabel(TComponent* AOwner = nullptr);

  // Glow centred on the text (True) or a shadow shifted by BlurOffset (False). Turning the glow
  // on sets BlurSize to 8.
  bool VistaGlowEffect() const { return FVistaGlowEffect; }
  void SetVistaGlowEffect(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The blur radius, 1 to 10; other values are ignored.
  int BlurSize() const { return FBlurSize; }
  void SetBlurSize(int Value);
  // The shadow's shift, 0 to 100; other values are ignored.
  int BlurOffset() const { return FBlurOffset; }
  void SetBlurOffset(int Value);
  TColor BlurColor() const { return FBlurColor; }
  void SetBlurColor(TColor Value);

  // The rectangle the text is drawn into on a W x H surface: inset by BlurSize, shifted back
  // by BlurOffset, never above or left of the surface.
  TRect TextRectFor(int W, int H) const;

  void ChangeScale(int M, int D) override;

 protected:
  UINT TextFlags() const override;
  UINT MeasureFlags() const override;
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
  explicit TlxReflectLabel(TComponent* AOwner = nullptr);

  // The extra distance between the text and its mirror image (may be negative).
  int ReflectionOffset() const { return FReflectionOffset; }
  void SetReflectionOffset(int Value);
  TColor ReflectionColor() const { return FReflectionColor; }
  void SetReflectionColor(TColor Value);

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
class TlxButtonLabel : public TGraphicControl {
 public:
  LX_CLASS(TlxButtonLabel)
  explicit TlxButtonLabel(TComponent* AOwner = nullptr);
  ~TlxButtonLabel() override;

  bool CheckedMode() const { return FCheckedMode; }
  void SetCheckedMode(bool Value) { FCheckedMode = Value; }
  // In CheckedMode every assignment (also of the same value) plays the change and raises
  // OnCheckChanged; outside it only the value is stored.
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TlxAnimation* Animation() const { return FAnimation; }
  void SetAnimation(TlxAnimation* Value);
  TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(TColor Value) { FGlowColor = Value; }
  bool GlowEffect() const { return FGlowEffect; }
  void SetGlowEffect(bool Value) { FGlowEffect = Value; }
  int GlowSize() const { return FGlowSize; }
  void SetGlowSize(int Value) { FGlowSize = Value; }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int ActiveImageIndex() const { return FActiveImageIndex; }
  void SetActiveImageIndex(int Value) { FActiveImageIndex = Value; }
  TColor ActiveFontColor() const { return FActiveFontColor; }
  void SetActiveFontColor(TColor Value) { FActiveFontColor = Value; }
  bool WebStyle() const { return FWebStyle; }
  void SetWebStyle(bool Value);
  // -1 centres glyph and caption; values below -1 are ignored.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  TlxButtonLayout Layout() const { return FLayout; }
  void SetLayout(TlxButtonLayout Value);
  bool ShowCaptionUnderLine() const { return FShowCaptionUnderLine; }
  void SetShowCaptionUnderLine(bool Value) { FShowCaptionUnderLine = Value; }
  // Kept for form data; the label's size does not follow its content.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }

  // Hot (the mouse is over the enabled label) and pressed (a mouse button is held on it).
  bool MouseIn() const { return FMouseIn; }
  bool Down() const { return FDown; }
  // The glyph that the face shows for a hot state and a checked state (-1: none).
  int GlyphIndexFor(bool Hot, bool CheckedState) const;

  int AniIndex() const { return FLook.AniIndex(); }
  TlxBitmap* SourceImage() const { return FLook.SourceImage(); }
  TlxBitmap* DestImage() const { return FLook.DestImage(); }

  void ChangeScale(int M, int D) override;

  TNotifyEvent OnCheckChange;  // published as OnCheckChanged
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Draws caption and glyph for a hot and a checked state onto Canvas.
  void DrawFace(TCanvas* Canvas, bool Hot, bool CheckedState);
  // A picture of the label over the parent's background with that face.
  void DrawLook(TlxBitmap* Target, bool Hot, bool CheckedState);
  // Plays the change from one face to another (or repaints without Animation).
  void PlayChange(bool HotFrom, bool CheckedFrom, bool HotTo, bool CheckedTo);
  bool Quiet() const { return (ComponentState() & (csDesigning | csLoading)) != 0; }

  TlxAsyncLook FLook;
  bool FChecked = false;
  bool FCheckedMode = false;
  bool FShowCaptionUnderLine = true;
  TlxAnimation* FAnimation = nullptr;
  TColor FGlowColor = clAqua;
  bool FGlowEffect = false;
  int FGlowSize = 7;
  bool FDoubleBuffered = false;
  bool FWebStyle = false;
  bool FMouseIn = false;
  bool FDown = false;
  TColor FActiveFontColor = clBlue;
  int FMargin = -1;
  int FSpacing = 1;
  TlxButtonLayout FLayout = lxblGlyphLeft;
  TCustomImageList* FImageList = nullptr;
  int FImageIndex = -1;
  int FActiveImageIndex = -1;
  bool FAutoSize = false;
};

}  // namespace lx
