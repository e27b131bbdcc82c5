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
// The enumeration type that lets form data read and write BorderStyle properties by name.
const TEnumInfo& BorderStyleType();

// Horizontal placement of text: left, right or centred.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// Which scroll bars a memo shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// Whether a scroll bar lies horizontally or vertically.
enum TScrollBarKind { sbHorizontal, sbVertical };
// What a scroll step was: a line, a page, a drag of the thumb (scTrack), its end, or the ends.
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
// Handler of a scroll step; it may change ScrollPos, the position the bar moves to.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// Hit-test answer for a window's own vertical scroll bar.
constexpr LRESULT HTVSCROLL = 7;

// ---- Edit --------------------------------------------------------------------------------

// A single line of editable text with a caret, a selection and the clipboard. Positions are
// byte offsets into the UTF-8 text, always at a character boundary.
class TCustomEdit : public TCustomControl {
 public:
  LX_CLASS(TCustomEdit)
  // Makes an empty 121 x 21 edit with a frame, tab stop and I-beam cursor; AOwner frees it.
  explicit TCustomEdit(TComponent* AOwner = nullptr);
  ~TCustomEdit() override;

  // The most bytes typing and pasting may make the text; 0 for no limit.
  int MaxLength() const { return FMaxLength; }
  // 0: no limit. Applies to typing and pasting; setting Text is not cut.
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
  // Whether the user is kept from changing the text (selecting and copying still work).
  bool ReadOnly() const { return FReadOnly; }
  // Keeps the user from changing the text, or lets them again.
  void SetReadOnly(bool Value);
  // Whether the edit has a sunken frame (bsSingle) or none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  // Sets the frame (anything but bsNone means bsSingle) and lays the text out again.
  void SetBorderStyle(TBorderStyle Value);
  // Whether gaining the focus other than by a mouse press selects the whole text.
  bool AutoSelect() const { return FAutoSelect; }
  // Sets whether gaining the focus other than by a mouse press selects the whole text.
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  // Whether editing (typing, pasting, SetSelText, Undo) changed the text; setting Text does not.
  bool Modified() const { return FModified; }
  // Sets or clears the changed flag.
  void SetModified(bool Value) { FModified = Value; }

  // Byte offset where the selection starts.
  int SelStart() const { return std::min(FCaret, FAnchor); }
  // Length of the selection in bytes; 0 when nothing is selected.
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  // Puts the caret at a byte offset (clamped, moved back to a character start), selecting nothing.
  void SetSelStart(int Value);
  // Selects Value bytes from SelStart (clamped, widened to a whole character).
  void SetSelLength(int Value);
  // The selected text.
  std::string SelText() const;
  // Replaces the selection (typing rules apply: read-only and MaxLength are not checked).
  void SetSelText(const std::string& Value);
  // The caret position (where the selection's moving end is).
  int CaretPos() const { return FCaret; }
  // Selects the whole text, caret at the end.
  void SelectAll();
  // Deletes the selected text; nothing when read-only or nothing is selected.
  void ClearSelection();
  // Copies the selected text to the clipboard; nothing when nothing is selected.
  void CopyToClipboard();
  // Moves the selected text to the clipboard; nothing when read-only or nothing is selected.
  void CutToClipboard();
  // Replaces the selection by the clipboard's text (cut at a line break in a single-line edit).
  void PasteFromClipboard();
  // One step back: the text before the last change (a run of typing counts as one); undoing
  // again redoes it. Setting Text forgets it.
  bool CanUndo() const { return FCanUndo; }
  // Swaps the text with the undo text; nothing when there is none.
  void Undo();
  // Forgets the undo step.
  void ClearUndo() { FCanUndo = false; }

  // Raised after the text changed, by the user or by code.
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
  // Raises OnChange.
  virtual void Change();

  // Layout: where a text position is drawn (client coordinates, top of its line) and the
  // position nearest to a client point.
  virtual TPoint PosToPoint(int Pos);
  // The text position nearest to a client point (the counterpart of PosToPoint).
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
  // The position where the line holding Pos starts; 0 in a single-line edit.
  virtual int LineStartOf(int Pos) {
    (void)Pos;
    return 0;
  }
  // The position where the line holding Pos ends; the text's end in a single-line edit.
  virtual int LineEndOf(int Pos) {
    (void)Pos;
    return static_cast<int>(FText.size());
  }
  // Whether pasted text keeps its line breaks.
  virtual bool MultiLine() const { return false; }
  // Inserts typed text in place of the selection, within MaxLength; false when nothing could be.
  bool InsertTyped(const std::string& S);
  // Moves the caret to Pos (clamped); Extend keeps the anchor so that the selection grows.
  void MoveCaret(int Pos, bool Extend);
  // Paints the text Lines (start, length) each at its point, with selection and caret.
  void PaintLines(const std::vector<std::pair<int, int>>& Lines, int FirstLine, int LineTop,
                  int LineHeight, int X);
  // A canvas with the edit's font for measuring text; owned by the edit.
  TCanvas* Measure();
  // Height of one line of text in pixels (at least 1).
  int LineHeight();
  // Width in pixels of Length bytes of the text from Start.
  int TextWidthOf(int Start, int Length);
  // The position after the character at Pos (the text's end at most).
  static int NextChar(const std::string& S, int Pos);
  // The position of the character before Pos (0 at least).
  static int PrevChar(const std::string& S, int Pos);
  // Replaces Length bytes from Start by S, keeping the undo step, and puts the caret after S.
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
  // Whether the caret is drawn now: in the shown half of its blink and with the focus.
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

// The single-line edit that form data creates by name.
class TEdit : public TCustomEdit {
 public:
  LX_CLASS(TEdit)
  // Makes an empty edit; AOwner (if any) frees it.
  explicit TEdit(TComponent* AOwner = nullptr) : TCustomEdit(AOwner) {}
};

// ---- Memo --------------------------------------------------------------------------------

// Several lines of text, wrapped at the width, scrolled by wheel, keys and a vertical bar of
// its own in the non-client area. Text holds the lines joined by "\n".
class TCustomMemo : public TCustomEdit {
 public:
  LX_CLASS(TCustomMemo)
  // Makes an empty 185 x 89 memo that wraps words; AOwner (if any) frees it.
  explicit TCustomMemo(TComponent* AOwner = nullptr);
  ~TCustomMemo() override;

  // The lines of the text; owned by the memo, and changing them changes Text.
  TStringList* Lines() const { return FLines.get(); }
  // Copies Value's strings into the lines.
  void SetLines(TStringList* Value) { FLines->Assign(Value); }
  // Which scroll bars the memo shows (only the vertical one is drawn).
  TScrollStyle ScrollBars() const { return FScrollBars; }
  // Shows or hides the vertical bar and lays the text out again.
  void SetScrollBars(TScrollStyle Value);
  // Whether lines wrap at the client width.
  bool WordWrap() const { return FWordWrap; }
  // Switches word wrapping and lays the text out again.
  void SetWordWrap(bool Value);
  // Whether Return inserts a line break (else it goes to the form, as for a default button).
  bool WantReturns() const { return FWantReturns; }
  // Sets whether Return inserts a line break.
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  // Whether Tab inserts a tab (else it moves the focus).
  bool WantTabs() const { return FWantTabs; }
  // Sets whether Tab inserts a tab.
  void SetWantTabs(bool Value) { FWantTabs = Value; }

  // The first visible line (of the wrapped lines) and how many there are.
  int TopLine() const { return FTopLine; }
  // Scrolls so that wrapped line Value is the first shown (clamped).
  void SetTopLine(int Value);
  // The number of lines after wrapping.
  int VisualLineCount() const { return static_cast<int>(FVisual.size()); }
  // How many whole lines fit in the client area (at least 1).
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

// The memo that form data creates by name.
class TMemo : public TCustomMemo {
 public:
  LX_CLASS(TMemo)
  // Makes an empty memo; AOwner (if any) frees it.
  explicit TMemo(TComponent* AOwner = nullptr) : TCustomMemo(AOwner) {}
};

// ---- Buttons -----------------------------------------------------------------------------

// What buttons and check boxes share: pressing with mouse or space, accelerators, focus.
class TButtonControl : public TCustomControl {
 public:
  LX_CLASS(TButtonControl)
  // Makes a focusable button control; AOwner (if any) frees it.
  explicit TButtonControl(TComponent* AOwner = nullptr);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  // The user pressed and released it (mouse inside, or space).
  virtual void Activate() { Click(); }
  // Whether the control is held down now (mouse or space).
  bool Pressed() const { return FPressed; }
  // Draws the caption in the control's font (grey when disabled) within R with DT_ Flags.
  void DrawCaption(TCanvas* C, TRect R, UINT Flags);

 private:
  bool FPressed = false;
  bool FSpaceDown = false;
};

// A push button; Return presses the default one, Escape the cancel one.
class TButton : public TButtonControl {
 public:
  LX_CLASS(TButton)
  // Makes a 75 x 25 push button; AOwner (if any) frees it.
  explicit TButton(TComponent* AOwner = nullptr);

  // The result a click gives the button's form; mrNone gives none.
  TModalResult ModalResult() const { return FModalResult; }
  // Sets the result a click gives the form (ending its ShowModal).
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Whether Return presses this button when no other button has the focus.
  bool Default() const { return FDefault; }
  // Makes the button the default one (or not) and repaints its frame.
  void SetDefault(bool Value);
  // Whether Escape presses this button.
  bool Cancel() const { return FCancel; }
  // Sets whether Escape presses this button.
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

// A box that the user checks and unchecks, with its caption beside it.
class TCustomCheckBox : public TButtonControl {
 public:
  LX_CLASS(TCustomCheckBox)
  // Makes an unchecked 97 x 17 check box; AOwner (if any) frees it.
  explicit TCustomCheckBox(TComponent* AOwner = nullptr);

  // Whether the box is checked.
  bool Checked() const { return FChecked; }
  // A change raises OnClick, from code as from the user.
  void SetChecked(bool Value);
  // Which side of the box the caption stands on (taRightJustify: right of it).
  TAlignment Alignment() const { return FAlignment; }
  // Sets the caption's side and repaints.
  void SetAlignment(TAlignment Value);

 protected:
  void Activate() override { SetChecked(!FChecked); }
  void Paint() override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// The check box that form data creates by name.
class TCheckBox : public TCustomCheckBox {
 public:
  LX_CLASS(TCheckBox)
  // Makes an unchecked check box; AOwner (if any) frees it.
  explicit TCheckBox(TComponent* AOwner = nullptr) : TCustomCheckBox(AOwner) {}
};

// ---- Panel and group box -----------------------------------------------------------------

// The look of a panel bevel: none, sunken, raised, or blank space.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with bevels and a centred caption.
class TCustomPanel : public TCustomControl {
 public:
  LX_CLASS(TCustomPanel)
  // Makes a 185 x 41 raised panel in button-face colour; AOwner (if any) frees it.
  explicit TCustomPanel(TComponent* AOwner = nullptr);

  // The look of the outer bevel.
  TBevelCut BevelOuter() const { return FBevelOuter; }
  // Sets the outer bevel, repaints and realigns the children.
  void SetBevelOuter(TBevelCut Value);
  // The look of the inner bevel.
  TBevelCut BevelInner() const { return FBevelInner; }
  // Sets the inner bevel, repaints and realigns the children.
  void SetBevelInner(TBevelCut Value);
  // Width of each bevel in pixels.
  int BevelWidth() const { return FBevelWidth; }
  // Sets the bevel width (at least 1), repaints and realigns the children.
  void SetBevelWidth(int Value);
  // Space between the bevels in pixels.
  int BorderWidth() const { return FBorderWidth; }
  // Sets the space between the bevels (at least 0), repaints and realigns the children.
  void SetBorderWidth(int Value);
  // Horizontal placement of the caption.
  TAlignment Alignment() const { return FAlignment; }
  // Sets the caption's placement and repaints.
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

// The panel that form data creates by name.
class TPanel : public TCustomPanel {
 public:
  LX_CLASS(TPanel)
  // Makes a panel; AOwner (if any) frees it.
  explicit TPanel(TComponent* AOwner = nullptr) : TCustomPanel(AOwner) {}
};

// A framed container with its caption in the top edge of the frame.
class TCustomGroupBox : public TCustomControl {
 public:
  LX_CLASS(TCustomGroupBox)
  // Makes a 185 x 105 group box; AOwner (if any) frees it.
  explicit TCustomGroupBox(TComponent* AOwner = nullptr);

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;
};

// The group box that form data creates by name.
class TGroupBox : public TCustomGroupBox {
 public:
  LX_CLASS(TGroupBox)
  // Makes a group box; AOwner (if any) frees it.
  explicit TGroupBox(TComponent* AOwner = nullptr) : TCustomGroupBox(AOwner) {}
};

// ---- Scroll bar --------------------------------------------------------------------------

// A horizontal or vertical bar with arrows and a thumb that picks a position in Min .. Max.
class TScrollBar : public TCustomControl {
 public:
  LX_CLASS(TScrollBar)
  // Makes a 121 x 17 horizontal bar over 0 .. 100; AOwner (if any) frees it.
  explicit TScrollBar(TComponent* AOwner = nullptr);
  ~TScrollBar() override;

  // Whether the bar lies horizontally or vertically.
  TScrollBarKind Kind() const { return FKind; }
  // Turning the bar swaps its width and height (outside form data loading).
  void SetKind(TScrollBarKind Value);
  // The lowest position.
  int Min() const { return FMin; }
  // Sets the lowest position; raises EInvalidOperation above Max.
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  // The highest position.
  int Max() const { return FMax; }
  // Sets the highest position; raises EInvalidOperation below Min.
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  // The current position.
  int Position() const { return FPosition; }
  // Moves the thumb; the position is clamped and OnChange raised when it moved.
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  // Position is kept within Min .. Max - PageSize + 1 (Max without a page).
  void SetParams(int APosition, int AMin, int AMax);
  // The part of the range the view shows; 0 for none.
  int PageSize() const { return FPageSize; }
  // Sets the page size (at least 0); the position is clamped to the new range.
  void SetPageSize(int Value);
  // How far an arrow or arrow key moves.
  int SmallChange() const { return FSmallChange; }
  // Sets how far an arrow or arrow key moves.
  void SetSmallChange(int Value) { FSmallChange = Value; }
  // How far a click beside the thumb or a page key moves.
  int LargeChange() const { return FLargeChange; }
  // Sets how far a click beside the thumb or a page key moves.
  void SetLargeChange(int Value) { FLargeChange = Value; }

  // Raised after the position changed.
  TNotifyEvent OnChange;
  // Raised for each scroll step by the user, before the position moves.
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool WantsKey(WORD Key) const override;
  // Raises OnChange.
  virtual void Change();
  // Raises OnScroll; the handler may change ScrollPos.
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
