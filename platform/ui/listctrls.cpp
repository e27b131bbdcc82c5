/*
 * Owner-drawn list box and combo box that paint their items on their own canvas. Each keeps its
 * items in a TStringList whose OnChange calls ItemsChanged to bring the selected and top indexes
 * back into range. Each defers an ItemIndex set while loading until Loaded. The combo box opens
 * its items in a TComboBoxDropList, a list box in a top-most popup that holds the mouse capture.
 * Outside presses, lost capture, Return, Escape and F4 all end in CloseUp, which hides the list
 * and, when accepting, passes the chosen item to UserSelect, which raises OnChange and OnSelect.
 */
#include "platform/ui/listctrls.h"

#include <algorithm>
#include <cctype>

#include "platform/core/utf8.h"
#include "platform/ui/clock.h"
#include "platform/ui/typed_char.h"
#include "platform/ui/flat_paint.h"

namespace lx {

namespace {

// Width of the slim position bar painted at the list's right edge; item rows are narrowed by it
// whenever it shows.
constexpr int kScrollBarWidth = 8;
constexpr int kButtonWidth = 17;
constexpr WORD kF4 = 0x73;
// Longest gap between two presses on the same item that the list box counts as a double click; it
// detects these itself from WM_LBUTTONDOWN.
constexpr std::uint64_t kDoubleClickMs = 500;

// Changes WS_BORDER on an existing window; SWP_FRAMECHANGED makes the window recompute its frame
// so the border shows or goes at once. Without a handle nothing happens, as CreateParams applies
// the style when the window is made.
void ApplyBorderStyle(TWinControl* Control, bool Border) {
  if (!Control->HandleAllocated()) return;
  HWND Wnd = Control->Handle();
  LONG_PTR Style = GetWindowLongPtr(Wnd, GWL_STYLE);
  Style = Border ? (Style | WS_BORDER) : (Style & ~static_cast<LONG_PTR>(WS_BORDER));
  SetWindowLongPtr(Wnd, GWL_STYLE, Style);
  SetWindowPos(Wnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Control->Invalidate();
}

// Signed wheel delta from the high word, 120 per notch: a delta of -240 gives -2, and a partial
// delta under 120 gives 0.
int WheelNotches(WPARAM W) { return static_cast<std::int16_t>((W >> 16) & 0xFFFF) / 120; }

}  // namespace

// ---- TCustomListBox ------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TStringList>()) {
  FControlStyle &= ~csClickEvents;
  FWidth = 121;
  FHeight = 97;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(clWindow);
  FTabStop = true;
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

// The string list is unhooked here, so it can no longer call ItemsChanged once this destructor
// body has run.
TCustomListBox::~TCustomListBox() { FItems->OnChange = nullptr; }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.Style |= WS_BORDER;
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  // Only bsSingle and bsNone mean anything for a list; any other form border style is taken as
  // bsNone.
  if (Value != bsSingle) Value = bsNone;
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  ApplyBorderStyle(this, Value == bsSingle);
}

void TCustomListBox::SetItemHeight(int Value) {
  // Heights below 1 are ignored, which keeps the divisions by FItemHeight in VisibleItems and
  // ItemAtPos away from zero.
  if (Value < 1 || Value == FItemHeight) return;
  FItemHeight = Value;
  Invalidate();
}

// At least 1 even when the client is shorter than one row, so scrolling and paging always move; a
// client 93 high with rows of 16 gives 5.
int TCustomListBox::VisibleItems() const { return std::max(1, ClientHeight() / FItemHeight); }

int TCustomListBox::ScrollBarWidth() const {
  // The bar appears only when the rows' total height exceeds the client: 10 rows of 16 in a client
  // 90 high (160 > 90) take 8 pixels.
  return Count() * FItemHeight > ClientHeight() ? kScrollBarWidth : 0;
}

TRect TCustomListBox::ItemRect(int Index) const {
  // Tops are relative to the first visible row, so rows above FTopIndex get negative tops.
  const int Top = (Index - FTopIndex) * FItemHeight;
  return {0, Top, ClientWidth() - ScrollBarWidth(), Top + FItemHeight};
}

// A point over the bar or outside the client finds no row; Existing then chooses between -1 and
// Count(), the slot just past the last item. With TopIndex 4, rows 16 high and Y 40, the index is
// 4 + 2 = 6.
int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  const int Width = ClientWidth() - ScrollBarWidth();
  int Index = -1;
  if (Pos.X >= 0 && Pos.X < Width && Pos.Y >= 0 && Pos.Y < ClientHeight())
    Index = FTopIndex + Pos.Y / FItemHeight;
  if (Index >= 0 && Index < Count()) return Index;
  return Existing ? -1 : Count();
}

void TCustomListBox::SetTopIndex(int Value) {
  // Clamped so the last page stays full: 20 items with 5 visible allow tops 0 to 15, and with
  // fewer items than fit the top is 0.
  Value = std::clamp(Value, 0, std::max(0, Count() - VisibleItems()));
  if (Value == FTopIndex) return;
  FTopIndex = Value;
  Invalidate();
}

// Scrolls as little as needed: an item above the view becomes the top row, one below becomes the
// bottom row; with top 0, 5 visible and index 7, the top becomes 3.
void TCustomListBox::MakeVisible(int Index) {
  if (Index < 0) return;
  if (Index < FTopIndex) {
    SetTopIndex(Index);
  } else if (Index >= FTopIndex + VisibleItems()) {
    SetTopIndex(Index - VisibleItems() + 1);
  }
}

void TCustomListBox::SetItemIndex(int Value) {
  // The items may not have been read yet while loading, so the index is kept and applied in
  // Loaded.
  if (HasState(csLoading)) {
    FPendingIndex = Value;
    return;
  }
  // Any out-of-range value, including any value on an empty list, becomes -1, no selection.
  if (Value < -1 || Value >= Count()) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  MakeVisible(Value);
  Invalidate();
}

// The path for mouse and key selection: it scrolls even an already selected item into view and
// calls SelectionChanged only when the index really changes.
void TCustomListBox::UserSelect(int Index) {
  if (Index < 0 || Index >= Count()) return;
  MakeVisible(Index);
  if (Index == FItemIndex) return;
  SetItemIndex(Index);
  SelectionChanged();
}

void TCustomListBox::ItemsChanged() {
  // Only repairs the indexes, without SelectionChanged, so a selection lost by shrinking the list
  // raises no event.
  if (FItemIndex >= Count()) FItemIndex = -1;
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, Count() - VisibleItems()));
  Invalidate();
}

void TCustomListBox::Loaded() {
  TCustomControl::Loaded();
  if (FPendingIndex >= 0) SetItemIndex(FPendingIndex);
  FPendingIndex = -1;
}

bool TCustomListBox::WantsKey(WORD Key) const {
  return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Count() == 0) return;
  // A page is one row less than fits, so the old last row stays in view; never less than 1.
  const int Page = std::max(1, VisibleItems() - 1);
  int Target = -2;
  switch (Key) {
    case VK_UP:
    // With no selection (-1), Up and Left go to item 0, and so does Down (-1 + 1).
    case VK_LEFT: Target = std::max(0, FItemIndex - 1); break;
    case VK_DOWN:
    case VK_RIGHT: Target = std::min(Count() - 1, FItemIndex + 1); break;
    case VK_HOME: Target = 0; break;
    case VK_END: Target = Count() - 1; break;
    case VK_PRIOR: Target = std::max(0, FItemIndex - Page); break;
    // max keeps no selection from paging one short: from -1 with a page of 4 this lands on 4, not
    // 3.
    case VK_NEXT: Target = std::min(Count() - 1, std::max(0, FItemIndex) + Page); break;
    default: return;
  }
  UserSelect(Target);
  // A Key of 0 tells the caller the key was used here.
  Key = 0;
}

void TCustomListBox::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (CanFocus() && !Focused()) SetFocus();
      const int Item = ItemAtPos({GetXLParam(M.LParam), GetYLParam(M.LParam)}, true);
      UserSelect(Item);
      const std::uint64_t Now = GetTickCount64();
      // Only a WM_LBUTTONDOWN on the item pressed just before counts; the remembered item then
      // becomes -1, so a third quick press starts a new pair instead of another double click.
      const bool Double = M.Msg == WM_LBUTTONDOWN && Item >= 0 && Item == FLastDownItem &&
                          Now - FLastDownTick <= kDoubleClickMs;
      FLastDownItem = Double ? -1 : Item;
      FLastDownTick = Now;
      // The base class sees the press after the selection has moved; DblClick follows it.
      TCustomControl::WndProc(M);
      if (Double) DblClick();
      return;
    }
    case WM_MOUSEMOVE:
      // Dragging with the button down moves the selection along.
      if (FControlState & csLButtonDown) {
        // Clamping pins a drag above or below the list to the first or last visible row, and X is
        // held left of the bar so a drag over the bar still selects.
        const int Y = std::clamp(GetYLParam(M.LParam), 0, std::max(0, ClientHeight() - 1));
        const int X = std::clamp(GetXLParam(M.LParam), 0, std::max(0, ClientWidth() - 1));
        UserSelect(ItemAtPos({std::min(X, ClientWidth() - ScrollBarWidth() - 1), Y}, true));
      }
      break;
    case WM_MOUSEWHEEL:
      // Three rows per notch; turning the wheel away from the user (positive) moves the top up. It
      // is answered here and not passed on.
      SetTopIndex(FTopIndex - 3 * WheelNotches(M.WParam));
      M.Result = 1;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    // What a capture or another window asks of a list box.
    case LB_GETCOUNT: M.Result = Count(); return;
    case LB_GETCURSEL: M.Result = FItemIndex; return;
    case LB_GETTOPINDEX: M.Result = FTopIndex; return;
    case LB_GETITEMHEIGHT: M.Result = FItemHeight; return;
    default: break;
  }
  TCustomControl::WndProc(M);
}

void TCustomListBox::Paint() {
  TCanvas* C = Canvas();
  C->SetFont(Font());
  const TRect Client = ClientRect();
  const int Bar = ScrollBarWidth();
  const int Width = Client.Width() - Bar;
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FColor);
  C->FillRect({0, 0, Width, Client.Height()});
  const bool HasFocus = Focused();
  // Rows are drawn until one starts below the client, so a partly visible last row is still
  // painted.
  for (int I = FTopIndex; I < Count(); ++I) {
    const TRect R = ItemRect(I);
    if (R.Top >= Client.Bottom) break;
    TColor Text = FEnabled ? clWindowText : clGrayText;
    if (I == FItemIndex) {
      C->Brush()->SetColor(clHighlight);
      C->FillRect(R);
      Text = clHighlightText;
    }
    flat::LineText(C, {R.Left + 3, R.Top, R.Right - 2, R.Bottom}, (*FItems)[I], Text);
    if (I == FItemIndex && HasFocus) flat::DrawFocusDots(C, R, clHighlightText);
  }
  if (Bar > 0) {
    // A slim bar that shows where the visible items are in the list.
    const TRect Track{Width, 0, Client.Right, Client.Bottom};
    C->Brush()->SetColor(0xF0F0F0);
    C->FillRect(Track);
    const int Visible = VisibleItems();
    const int H = Track.Height();
    // The thumb is the visible share of the track but at least 12: a track 90 high with 5 of 30
    // items visible gives max(12, 15) = 15.
    const int Thumb = std::max(12, H * Visible / std::max(1, Count()));
    const int Range = std::max(1, Count() - Visible);
    // The thumb moves from 0 at top 0 to H - Thumb at the last top allowed: H 90, Thumb 15, range
    // 25 and top 10 put it at 75 * 10 / 25 = 30.
    const int Top = (H - Thumb) * FTopIndex / Range;
    C->Brush()->SetColor(0xC0C0C0);
    C->FillRect({Width + 2, Top, Client.Right - 2, Top + Thumb});
  }
}

// ---- The drop-down list of a combo box -----------------------------------------------------

// A list in a popup window below the combo box. It never takes the focus (the combo box keeps
// the keys) and holds the mouse while shown, so that a press anywhere else closes it.
class TComboBoxDropList : public TCustomListBox {
 public:
  LX_CLASS(TComboBoxDropList)
  explicit TComboBoxDropList(TCustomComboBox* Combo) : TCustomListBox(nullptr), FCombo(Combo) {
    FVisible = false;
    FTabStop = false;
    FControlStyle &= ~csCaptureMouse;
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomListBox::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // Its owner window is the combo's form, so it stays above that form; WS_EX_NOACTIVATE keeps
    // the form active.
    TCustomForm* Form = GetParentForm(FCombo);
    Params.WndParent = Form != nullptr ? Form->Handle() : nullptr;
  }
  // Empty, so moving the highlight here leaves the combo box alone until CloseUp accepts it.
  void SelectionChanged() override {}
  void WndProc(TMessage& M) override {
    // Read for every message but used only for mouse ones; while the list has the capture, presses
    // outside its client still arrive here.
    const TPoint P{GetXLParam(M.LParam), GetYLParam(M.LParam)};
    const bool Inside = ClientRect().Contains(P.X, P.Y);
    switch (M.Msg) {
      // A click on the popup must not activate it and take activation from the form.
      case WM_MOUSEACTIVATE: M.Result = MA_NOACTIVATE; return;
      case WM_MOUSEMOVE:
        // The highlight follows the mouse over the rows; the move goes no further.
        if (Inside) {
          const int I = ItemAtPos(P, true);
          if (I >= 0) SetItemIndex(I);
        }
        return;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        // A press anywhere outside the list closes it without accepting.
        if (!Inside) {
          FCombo->CloseUp(false);
        } else if (ItemAtPos(P, true) >= 0) {
          SetItemIndex(ItemAtPos(P, true));
        }
        return;
      case WM_LBUTTONUP:
        // The release of the press that opened the list lands outside it and changes nothing.
        if (Inside && ItemAtPos(P, true) >= 0) {
          SetItemIndex(ItemAtPos(P, true));
          FCombo->CloseUp(true);
        }
        return;
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONUP:
      // Swallowed, so they neither select nor reach the list box's own handling.
      case WM_MBUTTONUP: return;
      case WM_CAPTURECHANGED:
        // Losing the capture to another window closes the list without accepting; LParam names the
        // window that gains it.
        if (reinterpret_cast<HWND>(M.LParam) != FHandle) FCombo->CloseUp(false);
        return;
      default: TCustomListBox::WndProc(M);
    }
  }

 private:
  TCustomComboBox* FCombo;
};

// ---- TCustomComboBox -----------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TStringList>()) {
  FControlStyle &= ~(csClickEvents | csSetCaption);
  FWidth = 145;
  FHeight = 21;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(clWindow);
  FTabStop = true;
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() {
  // The drop list, which points back at this combo box, is destroyed first.
  FDropList.reset();
  FItems->OnChange = nullptr;
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_BORDER;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // Switching to csDropDownList re-checks a text that names no item, which TextChanged then
  // clears.
  if (FStyle == csDropDownList && FItemIndex < 0 && !FText.empty()) TextChanged();
  Invalidate();
}

void TCustomComboBox::SetItemHeight(int Value) {
  if (Value < 1 || Value == FItemHeight) return;
  FItemHeight = Value;
  Invalidate();
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (HasState(csLoading)) {
    FPendingIndex = Value;
    return;
  }
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  // While FSettingText is set, TextChanged returns at once and leaves FItemIndex as set here.
  FSettingText = true;
  SetText(Value >= 0 ? (*FItems)[Value] : std::string());
  FSettingText = false;
  Invalidate();
}

void TCustomComboBox::TextChanged() {
  if (FSettingText || HasState(csLoading)) return;
  // Typed or assigned text selects the item with exactly that text, or -1 if none.
  FItemIndex = FItems->IndexOf(FText);
  // A drop-down list shows only its items: a text that is none of them selects nothing.
  if (FItemIndex < 0 && FStyle == csDropDownList) FText.clear();
  Invalidate();
}

void TCustomComboBox::ItemsChanged() {
  // Reselects by text when the index fell off the end or now names another string; deleting an
  // item before the selected one keeps the same text selected at its new index.
  if (FItemIndex >= FItems->Count() || (FItemIndex >= 0 && (*FItems)[FItemIndex] != FText)) {
    FItemIndex = FItems->IndexOf(FText);
    // Not cleared while loading, since the items may be read after the text.
    if (FItemIndex < 0 && FStyle == csDropDownList && !HasState(csLoading)) FText.clear();
  }
  // An open list is refilled so it matches the items.
  if (DroppedDown()) FDropList->SetItems(FItems.get());
  Invalidate();
}

void TCustomComboBox::Loaded() {
  TCustomControl::Loaded();
  if (FPendingIndex >= 0) {
    SetItemIndex(FPendingIndex);
  } else if (!FText.empty()) {
    TextChanged();
  }
  FPendingIndex = -1;
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  if (OnSelect) OnSelect(this);
}

void TCustomComboBox::UserSelect(int Index) {
  // Choosing the item already selected raises no OnChange or OnSelect.
  if (Index < 0 || Index >= FItems->Count() || Index == FItemIndex) return;
  SetItemIndex(Index);
  Change();
  Select();
}

bool TCustomComboBox::DroppedDown() const { return FDropList && FDropList->Visible(); }

TCustomListBox* TCustomComboBox::DropList() const {
  return DroppedDown() ? FDropList.get() : nullptr;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (!Value) {
    CloseUp(false);
    return;
  }
  if (DroppedDown() || !HandleAllocated() || !Showing()) return;
  if (OnDropDown) OnDropDown(this);
  if (!FDropList) FDropList = std::make_unique<TComboBoxDropList>(this);
  TComboBoxDropList* L = FDropList.get();
  L->SetFont(Font());
  L->SetItemHeight(FItemHeight);
  L->SetItems(FItems.get());
  RECT R;
  GetWindowRect(Handle(), &R);
  // Between 1 and FDropDownCount rows, plus 2 for the border: an empty list opens one row high,
  // and 30 items with a drop-down count of 8 open 8 rows.
  const int Rows = std::clamp(FItems->Count(), 1, FDropDownCount);
  const int H = Rows * FItemHeight + 2;
  int Y = R.Bottom;
  // Opens above the combo box only when below would run off the screen and above fits.
  if (Y + H > GetSystemMetrics(SM_CYSCREEN) && R.Top - H >= 0) Y = R.Top - H;
  L->SetBounds(R.Left, Y, R.Right - R.Left, H);
  // The window must exist before the list is shown and before SetCapture can be given its handle.
  L->HandleNeeded();
  L->SetTopIndex(0);
  L->SetItemIndex(FItemIndex);
  L->SetVisible(true);
  // With the capture every mouse message goes to the list, so a press elsewhere reaches its
  // WndProc and closes it.
  SetCapture(L->Handle());
  Invalidate();
}

void TCustomComboBox::CloseUp(bool Accept) {
  if (!DroppedDown()) return;
  // Read before hiding; UserSelect below needs it.
  const int Chosen = FDropList->ItemIndex();
  FDropList->SetVisible(false);
  // Released only while the list still holds the capture; when CloseUp runs from WM_CAPTURECHANGED
  // it no longer does.
  if (FDropList->HandleAllocated() && GetCapture() == FDropList->Handle()) ReleaseCapture();
  Invalidate();
  // Accepting comes after hiding, so OnChange and OnSelect see a closed list.
  if (Accept) UserSelect(Chosen);
  if (OnCloseUp) OnCloseUp(this);
}

TRect TCustomComboBox::ButtonRect() const {
  const TRect C = ClientRect();
  return {std::max(0, C.Right - kButtonWidth), 0, C.Right, C.Bottom};
}

bool TCustomComboBox::WantsKey(WORD Key) const {
  // Return and Escape are taken only while the list is open; otherwise they are left for others to
  // handle.
  if (Key == VK_RETURN || Key == VK_ESCAPE) return DroppedDown();
  if (Key == 0) return FStyle == csDropDown || FStyle == csSimple;
  return Key == VK_UP || Key == VK_DOWN;
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  // While open, keys move only the list's highlight; the combo's own selection changes on
  // CloseUp(true).
  if (DroppedDown()) {
    TCustomListBox* L = FDropList.get();
    const int N = FItems->Count();
    switch (Key) {
      case VK_UP: L->SetItemIndex(std::max(0, L->ItemIndex() - 1)); break;
      // From no highlight, Down goes to 0; on an empty list End gives -1.
      case VK_DOWN: L->SetItemIndex(std::min(N - 1, L->ItemIndex() + 1)); break;
      case VK_HOME: L->SetItemIndex(N > 0 ? 0 : -1); break;
      case VK_END: L->SetItemIndex(N - 1); break;
      case VK_RETURN: CloseUp(true); break;
      case VK_ESCAPE:
      case kF4: CloseUp(false); break;
      default: return;
    }
    Key = 0;
    return;
  }
  // F4, or Alt with Up or Down, opens the list.
  if (Key == kF4 || ((Shift & ssAlt) && (Key == VK_DOWN || Key == VK_UP))) {
    SetDroppedDown(true);
    Key = 0;
    return;
  }
  const int N = FItems->Count();
  if (N == 0) return;
  switch (Key) {
    // From no selection, Up selects item 0.
    case VK_UP: UserSelect(std::max(0, FItemIndex - 1)); break;
    case VK_DOWN: UserSelect(std::min(N - 1, FItemIndex + 1)); break;
    case VK_HOME: UserSelect(0); break;
    case VK_END: UserSelect(N - 1); break;
    default: return;
  }
  Key = 0;
}

void TCustomComboBox::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  const auto U = static_cast<unsigned char>(Key);
  // Key handlers see characters as bytes; one typed above ASCII is taken whole from the
  // message, unless a handler changed it.
  const unsigned Ch = TypedAboveAscii(FTypedChar, Key) ? FTypedChar : U;
  if (Ch >= 0x80) {
    // C1 controls, code points past Unicode and surrogate halves are refused and the key is left
    // for others.
    if (Ch < 0xA0 || Ch > 0x10FFFF || (Ch >= 0xD800 && Ch <= 0xDFFF)) return;
    // A drop-down list ignores such characters but still takes the key.
    if (FStyle == csDropDown || FStyle == csSimple) {
      AppendUtf8(FText, static_cast<char32_t>(Ch));
      FItemIndex = FItems->IndexOf(FText);
      Invalidate();
      Change();
    }
    Key = 0;
    return;
  }
  if (FStyle == csDropDown || FStyle == csSimple) {
    if (Key == '\b') {
      if (FText.empty()) return;
      // Remove one whole UTF-8 character.
      std::size_t N = FText.size() - 1;
      while (N > 0 && (static_cast<unsigned char>(FText[N]) & 0xC0) == 0x80) --N;
      // For text ending in C3 A9, N steps back from A9 to the lead byte C3 and both bytes go.
      FText.erase(N);
    } else if (U >= 0x20 && U != 0x7F) {
      // Printable ASCII is appended; other control characters return unhandled.
      FText += Key;
    } else {
      return;
    }
    // Editing selects the item whose text now matches exactly, or -1.
    FItemIndex = FItems->IndexOf(FText);
    Invalidate();
    Change();
    Key = 0;
    return;
  }
  // A drop-down list jumps to the next item that starts with the typed letter.
  if (U < 0x20) return;
  const int N = FItems->Count();
  for (int Step = 1; Step <= N; ++Step) {
    // The search starts after the current item and wraps, so repeated presses of one letter cycle
    // through its items; with 5 items and item 3 selected it tries 4, 0, 1, 2, 3. An empty list
    // skips the loop, so no division by zero.
    const int I = (std::max(FItemIndex, -1) + Step) % N;
    const std::string& S = (*FItems)[I];
    // Only the first byte is compared, without case for ASCII letters.
    if (!S.empty() && std::tolower(static_cast<unsigned char>(S[0])) == std::tolower(U)) {
      if (DroppedDown()) {
        // While open, only the highlight moves; Return or a click accepts it.
        FDropList->SetItemIndex(I);
      } else {
        UserSelect(I);
      }
      break;
    }
  }
  Key = 0;
}

void TCustomComboBox::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_CHAR: {
      // The first half of a UTF-16 surrogate pair comes back as 0 and is held in FHighSurrogate;
      // the message is dropped until the second half completes it.
      const unsigned Ch = JoinTypedUnit(FHighSurrogate, static_cast<unsigned>(M.WParam));
      if (Ch == 0 && M.WParam != 0) return;  // half a character
      // Kept so KeyPress can recover the full code point after key handlers have seen it only as a
      // byte.
      FTypedChar = Ch;
      M.WParam = Ch;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (CanFocus() && !Focused()) SetFocus();
      const TPoint P{GetXLParam(M.LParam), GetYLParam(M.LParam)};
      const bool OnButton = ButtonRect().Contains(P.X, P.Y);
      // A drop-down list opens or closes on any click; editable styles open only from the button,
      // though any click closes an open list.
      if (FStyle == csDropDownList || OnButton || DroppedDown()) SetDroppedDown(!DroppedDown());
      // MouseDown is raised here because the base class never sees this message.
      MouseDown(mbLeft, KeysToShiftState(M.WParam), P.X, P.Y);
      return;
    }
    case WM_MOUSEWHEEL:
      if (DroppedDown()) {
        // The wheel scrolls the open list, not the selection.
        FDropList->Perform(M.Msg, M.WParam, M.LParam);
        M.Result = 1;
        return;
      }
      break;
    case WM_KILLFOCUS:
      // Losing the focus closes the list without accepting.
      CloseUp(false);
      Invalidate();
      break;
    case WM_SETFOCUS: Invalidate(); break;
    case CM_TEXTCHANGED: TextChanged(); return;
    case WM_DESTROY: CloseUp(false); break;
    default: break;
  }
  TCustomControl::WndProc(M);
}

void TCustomComboBox::Paint() {
  TCanvas* C = Canvas();
  C->SetFont(Font());
  const TRect Client = ClientRect();
  const TRect Button = ButtonRect();
  const TRect Field{0, 0, Button.Left, Client.Bottom};
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FColor);
  C->FillRect(Field);

  const bool Dropped = DroppedDown();
  // The button looks pressed while the list is open.
  C->Brush()->SetColor(Dropped ? flat::PressedFace : clBtnFace);
  C->FillRect(Button);
  C->Brush()->SetColor(flat::BorderColor);
  C->FillRect({Button.Left, 0, Button.Left + 1, Client.Bottom});
  flat::DrawDownArrow(C, {Button.Left + 1, 0, Button.Right, Button.Bottom},
                      FEnabled ? clBtnText : clGrayText);

  // Clamped to 2 so a tiny control gets no inverted rectangle.
  const TRect Inner{2, 2, std::max(2, Field.Right - 2), std::max(2, Client.Bottom - 2)};
  TColor Text = FEnabled ? clWindowText : clGrayText;
  const bool HasFocus = Focused();
  const bool Editable = FStyle == csDropDown || FStyle == csSimple;
  // A focused drop-down list shows its text as selected; editable styles show an insertion point
  // instead.
  if (HasFocus && !Editable && !Dropped) {
    C->Brush()->SetColor(clHighlight);
    C->FillRect(Inner);
    Text = clHighlightText;
  }
  const TRect TextBox{Inner.Left + 2, Inner.Top, Inner.Right - 1, Inner.Bottom};
  flat::LineText(C, TextBox, FText, Text);
  if (HasFocus && Editable) {
    // The insertion point sits at the end of the text.
    const int X = std::min(TextBox.Left + C->TextWidth(FText), TextBox.Right - 1);
    C->Brush()->SetColor(clWindowText);
    C->FillRect({X, Inner.Top + 1, X + 1, Inner.Bottom - 1});
  }
}

}  // namespace lx
