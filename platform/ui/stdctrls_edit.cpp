// TCustomEdit and TCustomMemo: text editing with caret, selection and the program's clipboard.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/core/utf8.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/stdctrls_internal.h"

namespace lx {

using namespace stdctrls;

namespace {

// The Insert key code, defined here for the Ctrl/Shift+Insert clipboard keys.
constexpr UINT VK_INSERT = 0x2D;
constexpr int kMemoMargin = 2;
// Lines scrolled per wheel notch.
constexpr int kWheelLines = 3;

// Scroll-bar auto-repeat: the first repeat comes 400 ms after the press and later ones every 50
// ms.
constexpr std::uintptr_t kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatInterval = 50;

// The memo's bar in client coordinates: right of the client area, its full height.
TScrollGeometry MemoBar(const TRect& Client, int Lines, int Top, int Page) {
  // The bar lies to the right of the client area, in the non-client strip, so its x begins at
  // Client.Width(). The range is 0..Lines-1 with a page of Page lines.
  const TRect Bar{Client.Width(), 0, Client.Width() + GetSystemMetrics(SM_CXVSCROLL),
                  Client.Height()};
  return ScrollGeometry(Bar, true, 0, std::max(0, Lines - 1), Top, Page);
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char C) { return (C & 0xC0) == 0x80; }

std::string EncodeUtf8(unsigned Code) {
  std::string S;
  AppendUtf8(S, static_cast<char32_t>(Code));
  return S;
}

bool IsWordChar(char C) {
  const auto U = static_cast<unsigned char>(C);
  // Every byte of 0x80 and above counts as a word character, so non-ASCII letters join words.
  return U >= 0x80 || std::isalnum(U) || C == '_';
}

void FillSolid(TCanvas* C, const TRect& R, TColor Color) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->FillRect(R);
}

}  // namespace

// ---- TCustomEdit -------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle &= ~csSetCaption;
  FTabStop = true;
  FCursor = crIBeam;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // The border is the window's client-edge extended style.
  if (FBorderStyle != bsNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  // Every style other than bsNone is treated as bsSingle.
  Value = Value == bsNone ? bsNone : bsSingle;
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (!HandleAllocated()) return;
  // With a live window the extended style changes in place. SWP_FRAMECHANGED makes the window
  // recompute its frame, which changes the client width, so the text is laid out again.
  LONG_PTR Ex = GetWindowLongPtr(FHandle, GWL_EXSTYLE);
  Ex = Value == bsNone ? (Ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE)) : (Ex | WS_EX_CLIENTEDGE);
  SetWindowLongPtr(FHandle, GWL_EXSTYLE, Ex);
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  TextLayoutChanged();
  Invalidate();
}

void TCustomEdit::SetReadOnly(bool Value) { FReadOnly = Value; }

TCanvas* TCustomEdit::Measure() {
  // Created lazily with the current font; CM_FONTCHANGED drops it so the next measure uses the new
  // font.
  if (!FMeasure) {
    FMeasure = std::make_unique<TBitmap>(1, 1);
    FMeasure->Canvas()->SetFont(Font());
  }
  return FMeasure->Canvas();
}

// At least 1, so the page sizes computed by dividing by it never divide by zero.
int TCustomEdit::LineHeight() { return std::max(1, Measure()->TextHeight("Ag")); }

int TCustomEdit::TextWidthOf(int Start, int Length) {
  if (Length <= 0) return 0;
  return Measure()->TextWidth(
      FText.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length)));
}

int TCustomEdit::NextChar(const std::string& S, int Pos) {
  // Moves past one whole UTF-8 character. In "aé" (bytes 61 C3 A9), NextChar(S, 1) is 3, and any
  // Pos at or past the end gives the size.
  const int N = static_cast<int>(S.size());
  if (Pos >= N) return N;
  ++Pos;
  while (Pos < N && IsContinuation(static_cast<unsigned char>(S[static_cast<std::size_t>(Pos)])))
    ++Pos;
  return Pos;
}

int TCustomEdit::PrevChar(const std::string& S, int Pos) {
  // Backs over continuation bytes to a character start: in "aé", PrevChar(S, 3) is 1.
  if (Pos <= 0) return 0;
  --Pos;
  while (Pos > 0 && IsContinuation(static_cast<unsigned char>(S[static_cast<std::size_t>(Pos)])))
    --Pos;
  return Pos;
}

// ---- Selection and text changes

void TCustomEdit::SetSelStart(int Value) {
  // Clamped, then moved back to a character start so a selection never splits a UTF-8 sequence; at
  // Value == size the index reads std::string's terminating '\0', which is not a continuation
  // byte.
  Value = std::clamp(Value, 0, static_cast<int>(FText.size()));
  while (Value > 0 &&
         IsContinuation(static_cast<unsigned char>(FText[static_cast<std::size_t>(Value)])))
    --Value;
  MoveCaret(Value, false);
}

void TCustomEdit::SetSelLength(int Value) {
  const int Start = SelStart();
  // A negative length counts as 0, and the end is rounded forward to a character boundary.
  int End = std::clamp(Start + std::max(0, Value), 0, static_cast<int>(FText.size()));
  while (End < static_cast<int>(FText.size()) &&
         IsContinuation(static_cast<unsigned char>(FText[static_cast<std::size_t>(End)])))
    ++End;
  // The anchor stays at the start and the caret goes to the end.
  FAnchor = Start;
  MoveCaret(End, true);
}

std::string TCustomEdit::SelText() const {
  return FText.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const std::string& Value) {
  ReplaceRange(SelStart(), SelLength(), Value);
}

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  MoveCaret(static_cast<int>(FText.size()), true);
}

void TCustomEdit::MoveCaret(int Pos, bool Extend) {
  // The one route for moving the caret: it is clamped to the text, the selection collapses unless
  // Extend is set, and the view scrolls. The blink restarts so the caret shows at once.
  FCaret = std::clamp(Pos, 0, static_cast<int>(FText.size()));
  if (!Extend) FAnchor = FCaret;
  ScrollCaretIntoView();
  RestartCaretBlink();
  Invalidate();
}

namespace {
// The window timer of the caret's blink.
constexpr std::uintptr_t kCaretBlinkTimer = 0x4C58CA;
}  // namespace

// Shows the caret and restarts its timer at the system blink time, or stops the timer when that
// time is INFINITE. Without a window or the focus, only the flag is set.
void TCustomEdit::RestartCaretBlink() {
  FCaretShown = true;
  if (!HandleAllocated() || !Focused()) return;
  const UINT Time = GetCaretBlinkTime();
  if (Time == INFINITE) {
    KillTimer(Handle(), kCaretBlinkTimer);
    return;
  }
  SetTimer(Handle(), kCaretBlinkTimer, Time, nullptr);
}

void TCustomEdit::ReplaceRange(int Start, int Length, const std::string& S) {
  // The new text is the prefix, S, and the suffix after the replaced range.
  std::string NewText = FText.substr(0, static_cast<std::size_t>(Start)) + S +
                        FText.substr(static_cast<std::size_t>(Start + Length));
  if (NewText != FText) {
    // Typing on from where the last typed character went extends the same undo step.
    const bool Continues = FTyping && FLastTyped && Length == 0 && Start == FLastTypedEnd;
    // Typing "ab" saves a snapshot before 'a', and 'b' continues because it starts at
    // FLastTypedEnd, so one Undo removes both.
    if (!Continues) {
      FUndoText = FText;
      FUndoCaret = FCaret;
      FCanUndo = true;
    }
    // Records whether this change was typing, so a paste or delete ends the run of typed
    // characters.
    FLastTyped = FTyping;
    FLastTypedEnd = Start + static_cast<int>(S.size());
  }
  // The caret lands after the inserted text, with an empty selection.
  FCaret = FAnchor = Start + static_cast<int>(S.size());
  FModified = true;
  // Unchanged text sends no text-change notification, so the caret is applied here. Otherwise the
  // CM_TEXTCHANGED handler scrolls, repaints and calls Change.
  if (NewText == FText) {
    MoveCaret(FCaret, false);
    return;
  }
  // FSettingText tells the CM_TEXTCHANGED handler that the change came from editing, so the caret
  // and undo state are kept. It is cleared on a throw so later outside changes still reset them.
  FSettingText = true;
  try {
    TControl::SetText(NewText);
  } catch (...) {
    FSettingText = false;
    throw;
  }
  FSettingText = false;
}

bool TCustomEdit::InsertTyped(const std::string& Typed) {
  std::string S = Typed;
  if (FMaxLength > 0) {
    // The room left is the maximum minus the text that survives, since the selection is replaced:
    // max 10, text 8 and selection 3 give 5.
    const int Room = FMaxLength - (static_cast<int>(FText.size()) - SelLength());
    if (Room <= 0) return false;
    if (static_cast<int>(S.size()) > Room) {
      int Cut = Room;
      // The cut backs up to a character start: with room 1 and a 2-byte character, Cut becomes 0
      // and nothing is inserted.
      while (Cut > 0 &&
             IsContinuation(static_cast<unsigned char>(S[static_cast<std::size_t>(Cut)])))
        --Cut;
      S.resize(static_cast<std::size_t>(Cut));
      if (S.empty()) return false;
    }
  }
  ReplaceRange(SelStart(), SelLength(), S);
  return true;
}

void TCustomEdit::ClearSelection() {
  if (FReadOnly || SelLength() == 0) return;
  ReplaceRange(SelStart(), SelLength(), std::string());
}

void TCustomEdit::CopyToClipboard() {
  // An empty selection leaves the clipboard as it is.
  if (SelLength() > 0) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (FReadOnly || SelLength() == 0) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  // One read: on a shared display each asks the clipboard's owner.
  PasteText(Clipboard()->AsText());
}

void TCustomEdit::OfferSelection() {
  if (SelLength() > 0) PrimarySelection()->SetAsText(SelText());
}

void TCustomEdit::PasteText(const std::string& Src) {
  // Line breaks are normalised: CRLF, CR and LF each become '\n' in a multi-line control, and a
  // single-line control keeps only the text before the first break. "a\r\nb" pastes as "a\nb" in a
  // memo and as "a" in an edit.
  if (FReadOnly || Src.empty()) return;
  std::string S;
  for (std::size_t I = 0; I < Src.size(); ++I) {
    const char C = Src[I];
    if (C == '\r' || C == '\n') {
      if (!MultiLine()) break;
      if (C == '\r' && I + 1 < Src.size() && Src[I + 1] == '\n') ++I;
      S += '\n';
      continue;
    }
    S += C;
  }
  // Goes through InsertTyped so the maximum length applies to pastes; FTyping is false here, so a
  // paste is its own undo step.
  InsertTyped(S);
}

void TCustomEdit::Undo() {
  // Undo swaps the current and saved texts, so a second Undo redoes.
  if (!FCanUndo) return;
  std::string Previous = FText;
  const int PreviousCaret = FCaret;
  // The saved caret is clamped to the length of the text it returns to.
  FCaret = FAnchor = std::min(FUndoCaret, static_cast<int>(FUndoText.size()));
  FSettingText = true;
  try {
    TControl::SetText(FUndoText);
  } catch (...) {
    FSettingText = false;
    throw;
  }
  FSettingText = false;
  FUndoText = std::move(Previous);
  FUndoCaret = PreviousCaret;
  // The next typed character starts a new undo step.
  FLastTyped = false;
  FModified = true;
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// ---- Layout of the single line

TPoint TCustomEdit::PosToPoint(int Pos) {
  // The single line is centred vertically, 1 pixel in from the left, and moved left by FScrollX.
  const int Top = std::max(0, (ClientHeight() - LineHeight()) / 2);
  return {1 + TextWidthOf(0, Pos) - FScrollX, Top};
}

int TCustomEdit::PointToPos(TPoint P) {
  // Picks the character boundary whose measured prefix width is nearest to X; on a tie the earlier
  // boundary wins.
  const int X = P.X - 1 + FScrollX;
  int Best = 0, BestDist = std::abs(X);
  for (int Pos = NextChar(FText, 0), Prev = 0; Prev < static_cast<int>(FText.size());
       Prev = Pos, Pos = NextChar(FText, Pos)) {
    const int D = std::abs(X - TextWidthOf(0, Pos));
    if (D < BestDist) {
      Best = Pos;
      BestDist = D;
    }
  }
  return Best;
}

void TCustomEdit::TextLayoutChanged() {
  FLayoutWidth = ClientWidth();
  // The room is the client width less 3 pixels. FScrollX is clamped so no empty space shows past
  // the end after the text shrinks or the control widens.
  const int Room = std::max(1, ClientWidth() - 3);
  const int Full = TextWidthOf(0, static_cast<int>(FText.size()));
  FScrollX = std::clamp(FScrollX, 0, std::max(0, Full - Room));
}

void TCustomEdit::ScrollCaretIntoView() {
  // Scrolls only as far as needed: with a room of 100, caret x 250 and scroll 0, FScrollX becomes
  // 150.
  const int Room = std::max(1, ClientWidth() - 3);
  const int X = TextWidthOf(0, FCaret);
  if (X < FScrollX) FScrollX = X;
  if (X - FScrollX > Room) FScrollX = X - Room;
}

// ---- Painting

void TCustomEdit::PaintLines(const std::vector<std::pair<int, int>>& Lines, int FirstLine,
                             int LineTop, int LineH, int X) {
  TCanvas* C = Canvas();
  C->SetFont(Font());
  const TColor TextColor = Enabled() ? Font()->Color() : clGrayText;
  // The selection is drawn only while the control has the focus.
  const bool ShowSel = Focused() && SelLength() > 0;
  const int S0 = SelStart(), S1 = SelStart() + SelLength();
  const int Bottom = ClientHeight();
  int Y = LineTop;
  for (int I = FirstLine; I < static_cast<int>(Lines.size()) && Y < Bottom; ++I, Y += LineH) {
    const auto [Start, Length] = Lines[static_cast<std::size_t>(I)];
    const std::string Text =
        FText.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length));
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(TextColor);
    C->TextOut(X, Y, Text);
    // A..B is the selection's overlap with this line. That part is filled with the highlight
    // colour and its text is drawn again in the highlight text colour.
    const int A = std::max(S0, Start), B = std::min(S1, Start + Length);
    if (!ShowSel || A >= B) continue;
    const int X0 = X + TextWidthOf(Start, A - Start), X1 = X + TextWidthOf(Start, B - Start);
    FillSolid(C, {X0, Y, X1, Y + LineH}, clHighlight);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(clHighlightText);
    C->TextOut(X0, Y, FText.substr(static_cast<std::size_t>(A), static_cast<std::size_t>(B - A)));
  }
}

void TCustomEdit::Paint() {
  // The width may have changed since the last layout, so layout is redone before drawing.
  if (FLayoutWidth != ClientWidth()) TextLayoutChanged();
  // A repaint without an erase (a redraw after WM_SETREDRAW) must not draw text over text.
  FillSolid(Canvas(), ClientRect(), Color());
  const TPoint P = PosToPoint(0);
  const int LineH = LineHeight();
  // The single-line edit paints its whole text as one line.
  PaintLines({{0, static_cast<int>(FText.size())}}, 0, P.Y, LineH, P.X);
  if (CaretShown()) {
    const TPoint Caret = PosToPoint(FCaret);
    FillSolid(Canvas(), {Caret.X, Caret.Y, Caret.X + 1, Caret.Y + LineH}, Font()->Color());
  }
}

// ---- Keyboard and mouse

bool TCustomEdit::WantsKey(WORD Key) const {
  // Keys the edit keeps for itself instead of dialog navigation; up, down and paging are added by
  // the memo.
  return Key == 0 || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_HOME || Key == VK_END;
}

void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // A key handler that set Key to 0 has already used the key.
  if (Key == 0) return;
  const bool Ext = (Shift & ssShift) != 0;
  const bool Ctrl = (Shift & ssCtrl) != 0;
  const int N = static_cast<int>(FText.size());
  // Steps back one character, skips non-word characters, then goes to the start of the word: from
  // the end of "foo bar" it gives 4.
  auto WordLeft = [&](int P) {
    P = PrevChar(FText, P);
    while (P > 0 && !IsWordChar(FText[static_cast<std::size_t>(P)])) P = PrevChar(FText, P);
    while (P > 0 && IsWordChar(FText[static_cast<std::size_t>(PrevChar(FText, P))]))
      P = PrevChar(FText, P);
    return P;
  };
  // Skips the rest of the word, then the gap, and lands on the next word's start: from 2 in "foo
  // bar" it gives 4.
  auto WordRight = [&](int P) {
    while (P < N && IsWordChar(FText[static_cast<std::size_t>(P)])) P = NextChar(FText, P);
    while (P < N && !IsWordChar(FText[static_cast<std::size_t>(P)])) P = NextChar(FText, P);
    return P;
  };
  switch (Key) {
    case VK_LEFT:
      // With a selection and no Shift, the arrow collapses it to its start or end.
      if (SelLength() > 0 && !Ext)
        MoveCaret(SelStart(), false);
      else
        MoveCaret(Ctrl ? WordLeft(FCaret) : PrevChar(FText, FCaret), Ext);
      break;
    case VK_RIGHT:
      if (SelLength() > 0 && !Ext)
        MoveCaret(SelStart() + SelLength(), false);
      else
        MoveCaret(Ctrl ? WordRight(FCaret) : NextChar(FText, FCaret), Ext);
      break;
    // LineStartOf and LineEndOf give visual lines in a memo; Ctrl goes to the ends of the whole
    // text.
    case VK_HOME: MoveCaret(Ctrl ? 0 : LineStartOf(FCaret), Ext); break;
    case VK_END: MoveCaret(Ctrl ? N : LineEndOf(FCaret), Ext); break;
    case VK_UP: MoveCaret(VerticalMove(FCaret, -1), Ext); break;
    case VK_DOWN: MoveCaret(VerticalMove(FCaret, 1), Ext); break;
    case VK_PRIOR:
      // A page is the number of whole lines that fit in the client height, at least 1.
      MoveCaret(VerticalMove(FCaret, -std::max(1, ClientHeight() / LineHeight())), Ext);
      break;
    case VK_NEXT:
      MoveCaret(VerticalMove(FCaret, std::max(1, ClientHeight() / LineHeight())), Ext);
      break;
    case VK_BACK:
      if (FReadOnly) break;
      if (SelLength() > 0)
        ClearSelection();
      else if (FCaret > 0) {
        const int P = Ctrl ? WordLeft(FCaret) : PrevChar(FText, FCaret);
        ReplaceRange(P, FCaret - P, std::string());
      }
      break;
    case VK_DELETE:
      // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes; a plain Insert returns with
      // Key unchanged.
      if (Ext) {
        CutToClipboard();
      } else if (!FReadOnly) {
        if (SelLength() > 0)
          ClearSelection();
        else if (FCaret < N)
          ReplaceRange(FCaret, NextChar(FText, FCaret) - FCaret, std::string());
      }
      break;
    case VK_INSERT:
      if (Ctrl)
        CopyToClipboard();
      else if (Ext)
        PasteFromClipboard();
      else
        return;
      break;
    case 'A':
    case 'C':
    case 'X':
    case 'V':
    case 'Z':
      // These letters act only with Ctrl. Ctrl+A also offers the new selection as the primary
      // selection.
      if (!Ctrl) return;
      if (Key == 'Z' && !FReadOnly) Undo();
      if (Key == 'A') {
        SelectAll();
        OfferSelection();
      }
      if (Key == 'C') CopyToClipboard();
      if (Key == 'X') CutToClipboard();
      if (Key == 'V') PasteFromClipboard();
      break;
    default: return;
  }
  // Every handled key is consumed.
  Key = 0;
}

void TCustomEdit::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // Key handlers see characters as bytes; one typed above ASCII is taken whole from the
  // message, unless a handler changed it.
  const bool Wide = TypedAboveAscii(Key);
  if (Key == 0 || FReadOnly) return;
  if (!Wide && (static_cast<unsigned char>(Key) < 32 || Key == 127)) return;
  // Refuses values past the Unicode range, surrogate halves and the C1 controls 0x80..0x9F.
  if (Wide && (FTypedChar > 0x10FFFF || (FTypedChar >= 0xD800 && FTypedChar <= 0xDFFF) ||
               (FTypedChar >= 0x80 && FTypedChar < 0xA0))) {
    return;
  }
  const std::string S = Wide ? EncodeUtf8(FTypedChar) : std::string(1, Key);
  // Marks the insertion as typing so ReplaceRange can merge it into the running undo step; cleared
  // on a throw.
  FTyping = true;
  try {
    InsertTyped(S);
  } catch (...) {
    FTyping = false;
    throw;
  }
  FTyping = false;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbMiddle) {
    // The middle button pastes the primary selection where it points.
    if (FReadOnly) return;
    if (CanFocus() && !Focused()) SetFocus();
    const std::string Primary = PrimarySelection()->AsText();
    if (Primary.empty()) return;
    // The caret is moved to the click first, so PasteText inserts there with no selection.
    MoveCaret(PointToPos({X, Y}), false);
    PasteText(Primary);
    return;
  }
  if (Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  const int P = PointToPos({X, Y});
  if (Shift & ssDouble) {
    // A double click selects the word under the mouse.
    int A = P, B = P;
    const int N = static_cast<int>(FText.size());
    // A walks back and B walks forward over word characters around the click.
    while (A > 0 && IsWordChar(FText[static_cast<std::size_t>(PrevChar(FText, A))]))
      A = PrevChar(FText, A);
    while (B < N && IsWordChar(FText[static_cast<std::size_t>(B)])) B = NextChar(FText, B);
    FAnchor = A;
    MoveCaret(B, true);
    OfferSelection();
    return;
  }
  // A plain click places the caret; Shift extends the selection.
  MoveCaret(P, (Shift & ssShift) != 0);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // A selection made by dragging is offered as the primary selection when the button is released.
  if (Button == mbLeft) OfferSelection();
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Dragging with the left button down extends the selection.
  if (FControlState & csLButtonDown) MoveCaret(PointToPos({X, Y}), true);
}

void TCustomEdit::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_CHAR: {
      const unsigned Ch = JoinTypedUnit(FHighSurrogate, static_cast<unsigned>(M.WParam));
      if (Ch == 0 && M.WParam != 0) return;  // half a character
      // The whole code point is kept for KeyPress and also replaces WParam.
      FTypedChar = Ch;
      M.WParam = Ch;
      TCustomControl::WndProc(M);
      return;
    }
    case WM_SETFOCUS:
      TCustomControl::WndProc(M);
      // AutoSelect applies only when the focus comes without a mouse press, so a click can still
      // place the caret.
      if (FAutoSelect && !(FControlState & csLButtonDown)) SelectAll();
      RestartCaretBlink();
      Invalidate();
      return;
    case WM_KILLFOCUS:
      TCustomControl::WndProc(M);
      // Without the focus nothing blinks, and nothing wakes the program for it.
      if (HandleAllocated()) KillTimer(Handle(), kCaretBlinkTimer);
      FCaretShown = true;
      Invalidate();
      return;
    case WM_TIMER:
      // Timers other than the blink go to the base handler.
      if (M.WParam != kCaretBlinkTimer) {
        TCustomControl::WndProc(M);
        return;
      }
      if (!Focused()) {
        KillTimer(Handle(), kCaretBlinkTimer);
        return;
      }
      // Each tick flips the caret's visibility.
      FCaretShown = !FCaretShown;
      Invalidate();
      return;
    case WM_SIZE:
      TCustomControl::WndProc(M);
      TextLayoutChanged();
      Invalidate();
      return;
    case CM_FONTCHANGED:
      // The measuring canvas is dropped so widths are measured with the new font, then the text is
      // laid out again.
      FMeasure.reset();
      TCustomControl::WndProc(M);
      TextLayoutChanged();
      return;
    case CM_TEXTCHANGED:
      TCustomControl::WndProc(M);
      if (!FSettingText) {
        // Text set from outside: the caret goes to the start, and there is nothing to undo.
        FCaret = FAnchor = 0;
        FScrollX = 0;
        FCanUndo = FLastTyped = false;
      }
      // In both cases caret and anchor are kept within the new text.
      FCaret = std::min(FCaret, static_cast<int>(FText.size()));
      FAnchor = std::min(FAnchor, static_cast<int>(FText.size()));
      TextLayoutChanged();
      ScrollCaretIntoView();
      Invalidate();
      // OnChange fires for every text change, whether from editing or from outside.
      Change();
      return;
    default: TCustomControl::WndProc(M);
  }
}

// ---- TCustomMemo -------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FLines(std::make_unique<TStringList>()) {
  // A memo does not select all its text on focus.
  FAutoSelect = false;
  // Edits made through Lines rebuild the text.
  FLines->OnChange = [this](TObject* Sender) { LinesChanged(Sender); };
  SetBounds(FLeft, FTop, 185, 89);
}

// The handler captures this, so it is cleared before the memo goes away.
TCustomMemo::~TCustomMemo() { FLines->OnChange = nullptr; }

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  if (HasVScroll()) Params.Style |= WS_VSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  if (!HandleAllocated()) return;
  LONG_PTR Style = GetWindowLongPtr(FHandle, GWL_STYLE);
  Style = HasVScroll() ? (Style | WS_VSCROLL) : (Style & ~static_cast<LONG_PTR>(WS_VSCROLL));
  SetWindowLongPtr(FHandle, GWL_STYLE, Style);
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  TextLayoutChanged();
  Invalidate();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  TextLayoutChanged();
  Invalidate();
}

void TCustomMemo::LinesChanged(TObject*) {
  // FSyncing breaks the loop between the two copies. The text set here reaches CM_TEXTCHANGED,
  // which skips SyncLines, and SyncLines's list update returns here at once.
  if (FSyncing) return;
  // Lines are joined with '\n' and no trailing break: ["a", "b"] gives "a\nb".
  std::string Joined;
  for (int I = 0; I < FLines->Count(); ++I) {
    if (I > 0) Joined += '\n';
    Joined += (*FLines)[I];
  }
  FSyncing = true;
  try {
    TControl::SetText(Joined);
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
}

void TCustomMemo::SyncLines() {
  std::vector<std::string> Items;
  // Splits at each '\n': empty text gives no lines, and "a\n" gives ["a", ""].
  if (!FText.empty()) {
    std::size_t From = 0;
    for (;;) {
      const std::size_t At = FText.find('\n', From);
      Items.push_back(FText.substr(From, At == std::string::npos ? std::string::npos : At - From));
      if (At == std::string::npos) break;
      From = At + 1;
    }
  }
  FSyncing = true;
  try {
    FLines->SetItems(Items);
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
}

// ---- Layout: the logical lines wrapped at the client width

void TCustomMemo::TextLayoutChanged() {
  FLayoutWidth = ClientWidth();
  // FVisual holds (start, length) pairs, one per visual line, in text order.
  FVisual.clear();
  // The wrap width is the client width less both margins; at 0 or less nothing wraps.
  const int Room = ClientWidth() - 2 * kMemoMargin;
  const int N = static_cast<int>(FText.size());
  int LineStart = 0;
  for (;;) {
    const std::size_t Found = FText.find('\n', static_cast<std::size_t>(LineStart));
    const int LineEnd = Found == std::string::npos ? N : static_cast<int>(Found);
    int Pos = LineStart;
    // Without wrapping, or when the line fits, the whole logical line is one visual line.
    if (!FWordWrap || Room <= 0 || TextWidthOf(LineStart, LineEnd - LineStart) <= Room) {
      FVisual.emplace_back(LineStart, LineEnd - LineStart);
    } else {
      while (Pos < LineEnd) {
        int Break = -1, End = Pos;
        // Grows End one character at a time while the piece still fits; Break remembers the
        // position just after the last blank.
        while (End < LineEnd) {
          const int Next = NextChar(FText, End);
          if (TextWidthOf(Pos, Next - Pos) > Room) break;
          End = Next;
          if (FText[static_cast<std::size_t>(End - 1)] == ' ') Break = End;
        }
        if (End >= LineEnd) {
          FVisual.emplace_back(Pos, LineEnd - Pos);
          Pos = LineEnd;
          break;
        }
        // Break after the last blank that fits; a word longer than the line is cut.
        if (Break > Pos) End = Break;
        // At least one character is taken, even if it is wider than the room, so the loop always
        // advances.
        if (End == Pos) End = NextChar(FText, Pos);
        // Blanks at the break stay on the line they end.
        while (End < LineEnd && FText[static_cast<std::size_t>(End)] == ' ') ++End;
        FVisual.emplace_back(Pos, End - Pos);
        Pos = End;
      }
      if (Pos == LineEnd && FVisual.back().first + FVisual.back().second != LineEnd)
        FVisual.emplace_back(Pos, 0);
    }
    if (Found == std::string::npos) break;
    LineStart = LineEnd + 1;
  }
  // The top line is clamped to the new line count; wrapped text never scrolls sideways.
  FTopLine = std::clamp(FTopLine, 0, MaxTopLine());
  if (FWordWrap) FScrollX = 0;
  RedrawBar();
}

void TCustomMemo::EnsureLayout() {
  // FVisual is empty only before the first layout, since every layout adds at least one line, (0,
  // 0) for empty text.
  if (FLayoutWidth != ClientWidth() || FVisual.empty()) TextLayoutChanged();
}

int TCustomMemo::VisualLineOf(int Pos) const {
  // The last line starting at or before Pos: a position at a wrap belongs to the next line.
  auto It = std::upper_bound(FVisual.begin(), FVisual.end(), Pos,
                             [](int P, const std::pair<int, int>& L) { return P < L.first; });
  return std::max(0, static_cast<int>(It - FVisual.begin()) - 1);
}

int TCustomMemo::VisibleLineCount() {
  // Whole lines that fit below the top margin, at least 1.
  return std::max(1, (ClientHeight() - kMemoMargin) / LineHeight());
}

int TCustomMemo::MaxTopLine() { return std::max(0, VisualLineCount() - VisibleLineCount()); }

void TCustomMemo::SetTopLine(int Value) {
  EnsureLayout();
  Value = std::clamp(Value, 0, MaxTopLine());
  if (Value == FTopLine) return;
  FTopLine = Value;
  Invalidate();
  // The scroll bar shows the new top line.
  RedrawBar();
}

TPoint TCustomMemo::PosToPoint(int Pos) {
  EnsureLayout();
  const int L = VisualLineOf(Pos);
  const int Start = FVisual[static_cast<std::size_t>(L)].first;
  // X is measured from the line's start; Y counts rows from the top line and is negative for lines
  // above the view.
  return {kMemoMargin + TextWidthOf(Start, Pos - Start) - FScrollX,
          kMemoMargin + (L - FTopLine) * LineHeight()};
}

int TCustomMemo::PosInLine(int Line, int X) {
  const auto [Start, Length] = FVisual[static_cast<std::size_t>(Line)];
  int End = Start + Length;
  // A wrapped line's end is the next line's start: the caret stops before it.
  if (Line + 1 < VisualLineCount() && FVisual[static_cast<std::size_t>(Line + 1)].first == End)
    End = PrevChar(FText, End);
  // Want is the click's x as an offset into the line's text, and the nearest boundary wins.
  const int Want = X - kMemoMargin + FScrollX;
  int Best = Start, BestDist = std::abs(Want);
  // Stops at End, or at the end of the text where NextChar stops advancing.
  for (int P = NextChar(FText, Start); P <= End && P > Start; P = NextChar(FText, P)) {
    const int D = std::abs(Want - TextWidthOf(Start, P - Start));
    if (D < BestDist) {
      Best = P;
      BestDist = D;
    }
    if (P >= static_cast<int>(FText.size())) break;
  }
  return Best;
}

int TCustomMemo::PointToPos(TPoint P) {
  EnsureLayout();
  // A click above the margin maps to the row above the top line; the clamp keeps the line within
  // the text.
  const int Row = P.Y < kMemoMargin ? -1 : (P.Y - kMemoMargin) / LineHeight();
  const int L = std::clamp(FTopLine + Row, 0, VisualLineCount() - 1);
  return PosInLine(L, P.X);
}

int TCustomMemo::VerticalMove(int Pos, int Lines) {
  EnsureLayout();
  // Keeps the pixel x: a caret at x 40 moving up lands on the position nearest x 40 in the line
  // above.
  const int X = PosToPoint(Pos).X;
  const int L = std::clamp(VisualLineOf(Pos) + Lines, 0, VisualLineCount() - 1);
  return PosInLine(L, X);
}

int TCustomMemo::LineStartOf(int Pos) {
  EnsureLayout();
  return FVisual[static_cast<std::size_t>(VisualLineOf(Pos))].first;
}

int TCustomMemo::LineEndOf(int Pos) {
  EnsureLayout();
  // A very large x picks the last caret position of the line, before any wrap point.
  return PosInLine(VisualLineOf(Pos), 1 << 28);
}

void TCustomMemo::ScrollCaretIntoView() {
  EnsureLayout();
  const int L = VisualLineOf(FCaret);
  const int Visible = VisibleLineCount();
  // Scrolls vertically only as far as needed to show the caret's line.
  if (L < FTopLine)
    SetTopLine(L);
  else if (L >= FTopLine + Visible)
    SetTopLine(L - Visible + 1);
  if (FWordWrap) return;
  // Unwrapped lines scroll sideways to keep the caret in view.
  const int Start = FVisual[static_cast<std::size_t>(L)].first;
  const int X = TextWidthOf(Start, FCaret - Start);
  // One pixel is kept free for the caret.
  const int Room = std::max(1, ClientWidth() - 2 * kMemoMargin - 1);
  const int Old = FScrollX;
  if (X < FScrollX) FScrollX = X;
  if (X - FScrollX > Room) FScrollX = X - Room;
  if (FScrollX != Old) Invalidate();
}

void TCustomMemo::Paint() {
  EnsureLayout();
  // A repaint without an erase (a redraw after WM_SETREDRAW) must not draw text over text.
  FillSolid(Canvas(), ClientRect(), Color());
  const int LineH = LineHeight();
  PaintLines(FVisual, FTopLine, kMemoMargin, LineH, kMemoMargin - FScrollX);
  if (CaretShown()) {
    const TPoint Caret = PosToPoint(FCaret);
    // The caret is drawn only when its line starts inside the client area.
    if (Caret.Y >= 0 && Caret.Y < ClientHeight())
      FillSolid(Canvas(), {Caret.X, Caret.Y, Caret.X + 1, Caret.Y + LineH}, Font()->Color());
  }
}

// ---- Keys

bool TCustomMemo::WantsKey(WORD Key) const {
  if (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT) return true;
  // Return and Tab stay in the memo only when it wants them; otherwise the dialog uses them.
  if (Key == VK_RETURN) return FWantReturns;
  if (Key == VK_TAB) return FWantTabs;
  return TCustomEdit::WantsKey(Key);
}

void TCustomMemo::KeyPress(char& Key) {
  // The OnKeyPress handler may still cancel the key. Return is stored as '\n', and
  // TCustomEdit::KeyPress is bypassed because it drops characters below 32.
  if (!TypedAboveAscii(Key) && ((Key == '\r' && FWantReturns) || (Key == '\t' && FWantTabs))) {
    TCustomControl::KeyPress(Key);
    if (Key != 0 && !FReadOnly) InsertTyped(Key == '\r' ? "\n" : "\t");
    return;
  }
  TCustomEdit::KeyPress(Key);
}

// ---- The scroll bar in the non-client area

TRect TCustomMemo::BarRect() const {
  // The bar in window coordinates, for a DC from GetWindowDC: the client origin's offset inside
  // the window rectangle, then the strip right of the client area.
  POINT Origin{0, 0};
  ::lx::ClientToScreen(FHandle, &Origin);
  RECT W;
  GetWindowRect(FHandle, &W);
  const int L = Origin.X - W.Left, T = Origin.Y - W.Top;
  const TRect C = ClientRect();
  return {L + C.Width(), T, L + C.Width() + GetSystemMetrics(SM_CXVSCROLL), T + C.Height()};
}

void TCustomMemo::PaintBar(HDC DC) {
  EnsureLayout();
  TCanvas C;
  C.SetHandle(DC);
  const TScrollGeometry G = ScrollGeometry(BarRect(), true, 0, std::max(0, VisualLineCount() - 1),
                                           FTopLine, VisibleLineCount());
  PaintScrollBar(&C, G, true, static_cast<TScrollPart>(FBarPart), Enabled());
  // The DC belongs to the caller, so the canvas lets go of it before it goes out of scope.
  C.SetHandle(nullptr);
}

void TCustomMemo::RedrawBar() {
  if (!HandleAllocated() || !HasVScroll()) return;
  const RECT None{0, 0, 0, 0};
  RedrawWindow(FHandle, &None, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

// The arrows move one line and the track moves a page; SetTopLine clamps the result.
void TCustomMemo::BarStep(int Part) {
  const int Page = VisibleLineCount();
  switch (Part) {
    case spLess: SetTopLine(FTopLine - 1); break;
    case spMore: SetTopLine(FTopLine + 1); break;
    case spPageLess: SetTopLine(FTopLine - Page); break;
    case spPageMore: SetTopLine(FTopLine + Page); break;
    default: break;
  }
}

void TCustomMemo::BarMouseDown(TPoint P) {
  EnsureLayout();
  const TScrollGeometry G = MemoBar(ClientRect(), VisualLineCount(), FTopLine, VisibleLineCount());
  const TScrollPart Part = ScrollPartAt(G, P, true);
  if (Part == spNone) return;
  FBarPart = Part;
  if (Part == spThumb) {
    // The drag keeps the offset between the press and the thumb's top, so the thumb does not jump
    // under the mouse.
    FDragOffset = P.Y - G.Thumb.Top;
  } else {
    BarStep(Part);
    // Arrows and track step once now, then repeat on the timer after kRepeatDelay.
    SetTimer(FHandle, kRepeatTimer, kRepeatDelay, nullptr);
  }
  // The capture keeps the moves and the release coming while the mouse is outside the bar.
  SetCapture(FHandle);
  RedrawBar();
}

void TCustomMemo::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_NCCALCSIZE:
      TCustomEdit::WndProc(M);
      if (HasVScroll() && M.LParam != 0) {
        auto* R = reinterpret_cast<TRect*>(M.LParam);
        // The client area gives up the bar's width but never gets a negative width.
        R->Right = std::max(R->Left, R->Right - GetSystemMetrics(SM_CXVSCROLL));
      }
      return;
    case WM_NCPAINT:
      TCustomEdit::WndProc(M);
      if (HasVScroll()) {
        HDC DC = GetWindowDC(FHandle);
        PaintBar(DC);
        ReleaseDC(FHandle, DC);
      }
      return;
    case WM_PRINT:
      TCustomEdit::WndProc(M);
      if (HasVScroll() && (M.LParam & PRF_NONCLIENT)) PaintBar(reinterpret_cast<HDC>(M.WParam));
      return;
    case WM_NCHITTEST: {
      TCustomEdit::WndProc(M);
      // Only non-client hits can be on the bar.
      if (!HasVScroll() || M.Result == HTCLIENT) return;
      const TPoint P = ScreenToClient({GetXLParam(M.LParam), GetYLParam(M.LParam)});
      const TRect C = ClientRect();
      // Inside the bar strip the hit becomes HTVSCROLL, so the press arrives as WM_NCLBUTTONDOWN
      // with that code.
      if (P.X >= C.Width() && P.X < C.Width() + GetSystemMetrics(SM_CXVSCROLL) && P.Y >= 0 &&
          P.Y < C.Height())
        M.Result = HTVSCROLL;
      return;
    }
    case WM_NCLBUTTONDOWN:
      if (static_cast<LRESULT>(M.WParam) == HTVSCROLL) {
        if (CanFocus() && !Focused()) SetFocus();
        BarMouseDown(ScreenToClient({GetXLParam(M.LParam), GetYLParam(M.LParam)}));
        return;
      }
      break;
    case WM_MOUSEMOVE:
      if (FBarPart == spNone) break;
      if (FBarPart == spThumb) {
        const int Lines = VisualLineCount(), Page = VisibleLineCount();
        const TScrollGeometry G = MemoBar(ClientRect(), Lines, FTopLine, Page);
        // The thumb's new top, the mouse y less the press offset, is turned back into a top line.
        SetTopLine(ScrollPosFromThumb(G, true, 0, std::max(0, Lines - 1), Page,
                                      GetYLParam(M.LParam) - FDragOffset));
      }
      // While the bar is pressed, mouse moves do not reach the edit's drag selection.
      return;
    case WM_TIMER:
      if (M.WParam != kRepeatTimer) break;
      if (FBarPart == spNone || FBarPart == spThumb) {
        KillTimer(FHandle, kRepeatTimer);
      } else {
        // Held down: step again while the mouse stays on the pressed part.
        SetTimer(FHandle, kRepeatTimer, kRepeatInterval, nullptr);
        POINT Cur;
        GetCursorPos(&Cur);
        const TScrollGeometry G =
            MemoBar(ClientRect(), VisualLineCount(), FTopLine, VisibleLineCount());
        if (ScrollPartAt(G, ScreenToClient(Cur), true) == FBarPart) BarStep(FBarPart);
      }
      return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      // The release may come as a non-client message when it was routed before the press
      // took the capture.
      if (FBarPart == spNone) break;
      FBarPart = spNone;
      KillTimer(FHandle, kRepeatTimer);
      if (GetCapture() == FHandle) ReleaseCapture();
      RedrawBar();
      return;
    case WM_CAPTURECHANGED:
      if (FBarPart != spNone) {
        FBarPart = spNone;
        KillTimer(FHandle, kRepeatTimer);
        RedrawBar();
      }
      break;
    case WM_MOUSEWHEEL: {
      // The wheel delta is the signed high word, 120 per notch, so -240 scrolls down 6 lines and a
      // positive delta scrolls up.
      const int Delta = static_cast<std::int16_t>((M.WParam >> 16) & 0xFFFF);
      SetTopLine(FTopLine - Delta * kWheelLines / 120);
      M.Result = 1;
      return;
    }
    case CM_TEXTCHANGED:
      // A text change that did not come from Lines is copied into Lines.
      if (!FSyncing) SyncLines();
      break;
    default: break;
  }
  TCustomEdit::WndProc(M);
}

}  // namespace lx
