// The standard controls: edit, memo, button, check box, panel, group box and scroll bar. Each
// paints a flat look of its own; frames of edits and memos are the window frame
// (WS_EX_CLIENTEDGE), so that printing the non-client area shows them.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/strings_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/typed_char.h"

namespace lx {

// Publishes the standard controls for form data and registers their classes (part of the
// library's start-up).
void RegisterStdControlClasses();
// The border styles of edits and lists (bsNone, bsSingle), as form data names them.
class TEnumInfo;
const TEnumInfo& BorderStyleType();

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// Hit-test answer for a window's own vertical scroll bar.
constexpr LRESULT HTVSCROLL = 7;

// ---- Edit --------------------------------------------------------------------------------

// A single line of editable text with a caret, a selection and the clipboard. Positions are
// byte offsets into the UTF-8 text, always at a character boundary.
class TCustomEdit : public TCustomControl {
 public:
  LX_CLASS(TCustomEdit)
  explicit TCustomEdit(TComponent* AOwner = nullptr);
  ~TCustomEdit() override;

  int MaxLength() const { return FMaxLength; }
  // 0: no limit. Applies to typing and pasting; setting Text is not cut.
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  int SelStart() const { return std::min(FCaret, FAnchor); }
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  void SetSelStart(int Value);
  void SetSelLength(int Value);
  std::string SelText() const;
  // Replaces the selection (typing rules apply: read-only and MaxLength are not checked).
  void SetSelText(const std::string& Value);
  // The caret position (where the selection's moving end is).
  int CaretPos() const { return FCaret; }
  void SelectAll();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // One step back: the text before the last change (a run of typing counts as one); undoing
  // again redoes it. Setting Text forgets it.
  bool CanUndo() const { return FCanUndo; }
  void Undo();
  void ClearUndo() { FCanUndo = false; }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool WantsKey(WORD Key) const override;
  virtual void Change();

  // Layout: where a text position is drawn (client coordinates, top of its line) and the
  // position nearest to a client point.
  virtual TPoint PosToPoint(int Pos);
  virtual int PointToPos(TPoint P);
  // The text or the size changed: layout again.
  virtual void TextLayoutChanged();
  // The caret moved: scroll it into view.
  virtual void ScrollCaretIntoView();
  // The position a vertical move (Up/Down, a page) gives; single-line edits have none.
  virtual int VerticalMove(int Pos, int Lines) {
    (void)Lines;
    return Pos;
  }
  virtual int LineStartOf(int Pos) {
    (void)Pos;
    return 0;
  }
  virtual int LineEndOf(int Pos) {
    (void)Pos;
    return static_cast<int>(FText.size());
  }
  // Whether pasted text keeps its line breaks.
  virtual bool MultiLine() const { return false; }
  // Inserts typed text in place of the selection, within MaxLength; false when nothing could be.
  bool InsertTyped(const std::string& S);
  void MoveCaret(int Pos, bool Extend);
  // Paints the text Lines (start, length) each at its point, with selection and caret.
  void PaintLines(const std::vector<std::pair<int, int>>& Lines, int FirstLine, int LineTop,
                  int LineHeight, int X);
  TCanvas* Measure();
  int LineHeight();
  int TextWidthOf(int Start, int Length);
  static int NextChar(const std::string& S, int Pos);
  static int PrevChar(const std::string& S, int Pos);
  void ReplaceRange(int Start, int Length, const std::string& S);
  // Inserts pasted text in place of the selection (line breaks kept only where MultiLine).
  void PasteText(const std::string& Src);
  // Makes the selected text the primary selection, as X11 programs do.
  void OfferSelection();
  // Whether Key stands for the character being typed, one above ASCII.
  bool TypedAboveAscii(char Key) const { return lx::TypedAboveAscii(FTypedChar, Key); }
  // The caret blinks by a window timer that runs only while the edit has the focus; a move
  // or a change shows it again and starts the blink over.
  void RestartCaretBlink();
  bool CaretShown() const { return FCaretShown && Focused(); }

  int FMaxLength = 0;
  bool FReadOnly = false;
  TBorderStyle FBorderStyle = bsSingle;
  bool FAutoSelect = true;
  bool FModified = false;
  int FCaret = 0;
  int FAnchor = 0;
  int FScrollX = 0;
  unsigned FTypedChar = 0;
  unsigned FHighSurrogate = 0;  // the first half of a character beyond U+FFFF, while typed
  bool FCaretShown = true;      // in the blink's visible half
  bool FSettingText = false;
  std::string FUndoText;
  int FUndoCaret = 0;
  bool FCanUndo = false;
  bool FTyping = false;     // the change being made is a typed character
  bool FLastTyped = false;  // the last change was one, ending at FLastTypedEnd
  int FLastTypedEnd = 0;
  int FLayoutWidth = -1;  // the client width the layout was made for
  std::unique_ptr<TBitmap> FMeasure;
};

class TEdit : public TCustomEdit {
 public:
  LX_CLASS(TEdit)
  explicit TEdit(TComponent* AOwner = nullptr) : TCustomEdit(AOwner) {}
};

// ---- Memo --------------------------------------------------------------------------------

// Several lines of text, wrapped at the width, scrolled by wheel, keys and a vertical bar of
// its own in the non-client area. Text holds the lines joined by "\n".
class TCustomMemo : public TCustomEdit {
 public:
  LX_CLASS(TCustomMemo)
  explicit TCustomMemo(TComponent* AOwner = nullptr);
  ~TCustomMemo() override;

  TStringList* Lines() const { return FLines.get(); }
  void SetLines(TStringList* Value) { FLines->Assign(Value); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }

  // The first visible line (of the wrapped lines) and how many there are.
  int TopLine() const { return FTopLine; }
  void SetTopLine(int Value);
  int VisualLineCount() const { return static_cast<int>(FVisual.size()); }
  int VisibleLineCount();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyPress(char& Key) override;
  bool WantsKey(WORD Key) const override;
  TPoint PosToPoint(int Pos) override;
  int PointToPos(TPoint P) override;
  void TextLayoutChanged() override;
  void ScrollCaretIntoView() override;
  int VerticalMove(int Pos, int Lines) override;
  int LineStartOf(int Pos) override;
  int LineEndOf(int Pos) override;
  bool MultiLine() const override { return true; }

 private:
  void EnsureLayout();
  // The position on visual line Line nearest to client X.
  int PosInLine(int Line, int X);
  bool HasVScroll() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }
  int VisualLineOf(int Pos) const;
  int MaxTopLine();
  // The bar in window coordinates.
  TRect BarRect() const;
  void PaintBar(HDC DC);
  void RedrawBar();
  void BarMouseDown(TPoint ClientPoint);
  // One step of a pressed arrow or page, again while the press lasts.
  void BarStep(int Part);
  void LinesChanged(TObject* Sender);
  void SyncLines();

  std::unique_ptr<TStringList> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
  int FTopLine = 0;
  std::vector<std::pair<int, int>> FVisual;  // wrapped lines: start and length
  bool FSyncing = false;
  int FBarPart = 0;     // the part being pressed (0: none)
  int FDragOffset = 0;  // where the thumb was taken, from its start
};

class TMemo : public TCustomMemo {
 public:
  LX_CLASS(TMemo)
  explicit TMemo(TComponent* AOwner = nullptr) : TCustomMemo(AOwner) {}
};

// ---- Buttons -----------------------------------------------------------------------------

// What buttons and check boxes share: pressing with mouse or space, accelerators, focus.
class TButtonControl : public TCustomControl {
 public:
  LX_CLASS(TButtonControl)
  explicit TButtonControl(TComponent* AOwner = nullptr);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  // The user pressed and released it (mouse inside, or space).
  virtual void Activate() { Click(); }
  bool Pressed() const { return FPressed; }
  void DrawCaption(TCanvas* C, TRect R, UINT Flags);

 private:
  bool FPressed = false;
  bool FSpaceDown = false;
};

class TButton : public TButtonControl {
 public:
  LX_CLASS(TButton)
  explicit TButton(TComponent* AOwner = nullptr);

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Sets the form's ModalResult (when this has one), then OnClick.
  void Click() override;

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;

 private:
  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
};

class TCustomCheckBox : public TButtonControl {
 public:
  LX_CLASS(TCustomCheckBox)
  explicit TCustomCheckBox(TComponent* AOwner = nullptr);

  bool Checked() const { return FChecked; }
  // A change raises OnClick, from code as from the user.
  void SetChecked(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 protected:
  void Activate() override { SetChecked(!FChecked); }
  void Paint() override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
 public:
  LX_CLASS(TCheckBox)
  explicit TCheckBox(TComponent* AOwner = nullptr) : TCustomCheckBox(AOwner) {}
};

// ---- Panel and group box -----------------------------------------------------------------

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
 public:
  LX_CLASS(TCustomPanel)
  explicit TCustomPanel(TComponent* AOwner = nullptr);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

 private:
  void Changed();
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  LX_CLASS(TPanel)
  explicit TPanel(TComponent* AOwner = nullptr) : TCustomPanel(AOwner) {}
};

class TCustomGroupBox : public TCustomControl {
 public:
  LX_CLASS(TCustomGroupBox)
  explicit TCustomGroupBox(TComponent* AOwner = nullptr);

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;
};

class TGroupBox : public TCustomGroupBox {
 public:
  LX_CLASS(TGroupBox)
  explicit TGroupBox(TComponent* AOwner = nullptr) : TCustomGroupBox(AOwner) {}
};

// ---- Scroll bar --------------------------------------------------------------------------

class TScrollBar : public TCustomControl {
 public:
  LX_CLASS(TScrollBar)
  explicit TScrollBar(TComponent* AOwner = nullptr);
  ~TScrollBar() override;

  TScrollBarKind Kind() const { return FKind; }
  // Turning the bar swaps its width and height (outside form data loading).
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  // Position is kept within Min .. Max - PageSize + 1 (Max without a page).
  void SetParams(int APosition, int AMin, int AMax);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int Value) { FSmallChange = Value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int Value) { FLargeChange = Value; }

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool WantsKey(WORD Key) const override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

 private:
  // Moves by Code's step (or to Pos for scTrack/scPosition), with OnScroll in between.
  void DoScroll(TScrollCode Code, int Pos = 0);
  // One step of the pressed part, when the mouse is still on it.
  void RepeatStep();
  int MaxPosition() const;
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  int FPart = 0;        // the part being pressed (0: none)
  int FDragOffset = 0;  // where the thumb was taken, from its start
};

}  // namespace lx
