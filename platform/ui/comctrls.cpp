/*
 * Implements a tabbed page control and its pages. A TTabSheet joins a TPageControl by being
 * parented to it: SetParent keeps the sheet's FPageControl and the control's FPages in step
 * through InsertPage and RemovePage. Each destructor breaks the link, so neither side calls the
 * other once it is gone. The control shows only its active page, sized to the area below the tab
 * strip, and measures and paints one tab per sheet whose tab is visible. UserSelect asks
 * OnChanging before a change and reports OnChange after it; the Set methods change pages without
 * these events.
 */
#include "platform/ui/comctrls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/flat_paint.h"

namespace lx {

namespace {

// A tab's width is its text width plus 16.
constexpr int kTabPadding = 8;  // on each side of a tab's text
constexpr int kTabsLeft = 2;

// The width of a text in a font, measured without a window.
int MeasureText(TFont* Font, const std::string& Text) {
  // A memory DC with the font selected; the old object is selected back before the DC is deleted.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font->Handle());
  SIZE S{};
  GetTextExtentPoint32(DC, Text, &S);
  SelectObject(DC, Old);
  DeleteDC(DC);
  return S.cx;
}

}  // namespace

// ---- TTabSheet -----------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle |= csAcceptsControls;
  FWidth = 100;
  FHeight = 100;
}

TTabSheet::~TTabSheet() {
  // Takes the sheet out of FPages so the control keeps no pointer to it.
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
  FPageControl = nullptr;
}

void TTabSheet::SetParent(TWinControl* AParent) {
  // Null when the new parent is not a page control.
  auto* NewControl = dynamic_cast<TPageControl*>(AParent);
  if (FPageControl != nullptr && FPageControl != NewControl) {
    TPageControl* Old = FPageControl;
    FPageControl = nullptr;
    Old->RemovePage(this);
  }
  TCustomControl::SetParent(AParent);
  // Reparenting to the same control does not insert the page twice.
  if (NewControl != nullptr && FPageControl != NewControl) {
    FPageControl = NewControl;
    NewControl->InsertPage(this);
  }
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

int TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  const auto& P = FPageControl->FPages;
  // Position in FPages, counting hidden tabs too; -1 when detached.
  return static_cast<int>(std::find(P.begin(), P.end(), this) - P.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl == nullptr) return;
  auto& P = FPageControl->FPages;
  // Example: with 5 pages, 9 becomes 4 and -1 becomes 0.
  Value = std::clamp(Value, 0, static_cast<int>(P.size()) - 1);
  const int Old = PageIndex();
  if (Old == Value) return;
  // Moving index 1 to 3 in [A,B,C,D,E] gives [A,C,D,B,E]. The active page does not change; only
  // the tab order and the repaint do.
  P.erase(P.begin() + Old);
  P.insert(P.begin() + Value, this);
  FPageControl->Invalidate();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  if (FPageControl != nullptr) FPageControl->Invalidate();
}

int TTabSheet::TabIndex() const {
  // Position among visible tabs only; -1 for a hidden tab or a detached sheet.
  if (FPageControl == nullptr || !FTabVisible) return -1;
  const auto Tabs = FPageControl->VisibleTabs();
  return static_cast<int>(std::find(Tabs.begin(), Tabs.end(), this) - Tabs.begin());
}

void TTabSheet::WndProc(TMessage& M) {
  // Repaints because tab widths come from captions.
  if (M.Msg == CM_TEXTCHANGED && FPageControl != nullptr) FPageControl->Invalidate();
  TCustomControl::WndProc(M);
}

// ---- TPageControl --------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle &= ~csClickEvents;
  FControlStyle |= csAcceptsControls;
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
}

TPageControl::~TPageControl() {
  // The children go with the window control; they must not call back into a half-gone page
  // control.
  for (TTabSheet* P : FPages) P->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPages[static_cast<std::size_t>(Index)];
}

// Keeps FPages order. Every tab index (TabRect, IndexOfTabAt, SetTabIndex) counts only these.
std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> R;
  for (TTabSheet* P : FPages)
    if (P->FTabVisible) R.push_back(P);
  return R;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  // The first page inserted becomes active; ShowActivePage hides the others.
  if (FActivePage == nullptr) {
    FActivePage = Page;
  }
  ShowActivePage();
  AlignControls(nullptr);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto It = std::find(FPages.begin(), FPages.end(), Page);
  if (It == FPages.end()) return;
  if (FActivePage == Page) {
    // Computed before the erase, since FindNextPage searches FPages. If only this page's tab is
    // visible, it finds the page itself, which is turned into null.
    TTabSheet* Next = FindNextPage(Page, true, true);
    if (Next == Page) Next = nullptr;
    FPages.erase(It);
    FActivePage = Next;
    ShowActivePage();
  } else {
    FPages.erase(It);
  }
  Invalidate();
}

void TPageControl::ShowActivePage() {
  if (FActivePage != nullptr) {
    // The bounds are set before the page is shown.
    FActivePage->SetBoundsRect(DisplayRect());
    FActivePage->SetVisible(true);
  }
  for (TTabSheet* P : FPages)
    if (P != FActivePage) P->SetVisible(false);
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  // Pages of another control are ignored. Null is allowed and hides every page.
  if (Page != nullptr && Page->FPageControl != this) return;
  if (Page == FActivePage) return;
  TTabSheet* Old = FActivePage;
  // Focus inside the page going away stays with the page control.
  const bool FocusInOld = Old != nullptr && Old->HandleAllocated() && GetFocus() != nullptr &&
                          IsChild(Old->Handle(), GetFocus());
  FActivePage = Page;
  ShowActivePage();
  // Focus goes to the control itself, not into the new page.
  if (FocusInOld && CanFocus()) SetFocus();
  Invalidate();
}

int TPageControl::ActivePageIndex() const {
  return FActivePage != nullptr ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value) {
  // An out-of-range index means no active page.
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<std::size_t>(Value)]
                                                  : nullptr);
}

int TPageControl::TabIndex() const { return FActivePage != nullptr ? FActivePage->TabIndex() : -1; }

void TPageControl::SetTabIndex(int Value) {
  const auto Tabs = VisibleTabs();
  // Unlike SetActivePageIndex, an out-of-range value is ignored.
  if (Value >= 0 && Value < static_cast<int>(Tabs.size()))
    SetActivePage(Tabs[static_cast<std::size_t>(Value)]);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward,
                                      bool CheckTabVisible) const {
  const int N = PageCount();
  if (N == 0) return nullptr;
  auto It = std::find(FPages.begin(), FPages.end(), Current);
  // An unknown Current starts at N-1 going forward, so the first step lands on 0; going backward
  // it starts at 0 and the first step lands on N-1.
  int Start = It == FPages.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - FPages.begin());
  for (int Step = 1; Step <= N; ++Step) {
    // Adding N again keeps C++'s negative remainder in range. Example: N 4, Start 0, backward:
    // ((0-1)%4+4)%4 = 3. Step N comes back to Current itself.
    const int I = ((Start + (GoForward ? Step : -Step)) % N + N) % N;
    TTabSheet* P = FPages[static_cast<std::size_t>(I)];
    if (!CheckTabVisible || P->FTabVisible) return P;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* P = FindNextPage(FActivePage, GoForward, true);
  if (P != nullptr) UserSelect(P);
}

bool TPageControl::CanChange() {
  bool Allow = true;
  if (OnChanging) OnChanging(this, Allow);
  return Allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

bool TPageControl::UserSelect(TTabSheet* Page) {
  // False for null, for the page already active, or when OnChanging vetoes.
  if (Page == nullptr || Page == FActivePage) return false;
  if (!CanChange()) return false;
  SetActivePage(Page);
  Change();
  return true;
}

int TPageControl::TabHeight() const {
  const int H = Font()->Height();
  // A negative height is used as is; a positive one is scaled by 3/4. Example: -11 gives 20 and 16
  // gives 21.
  return (H < 0 ? -H : H * 3 / 4) + 9;
}

TRect TPageControl::DisplayRect() const {
  const TRect C = ClientRect();
  const int Top = std::min(TabHeight() + 1, C.Bottom);
  // A 1-pixel border, starting one row below the tabs. The clamps keep it from inverting in a tiny
  // client. Example: a 289x193 client with TabHeight 20 gives {1,21,288,192}.
  return {1, Top, std::max(1, C.Right - 1), std::max(Top, C.Bottom - 1)};
}

TRect TPageControl::TabRect(int Index) {
  const auto Tabs = VisibleTabs();
  int X = kTabsLeft;
  // Tabs run left to right from x 2. Each call measures every tab up to Index; an index out of
  // range gives an empty rectangle.
  for (int I = 0; I < static_cast<int>(Tabs.size()); ++I) {
    const int W =
        MeasureText(Font(), Tabs[static_cast<std::size_t>(I)]->Caption()) + 2 * kTabPadding;
    if (I == Index) return {X, 0, X + W, TabHeight()};
    X += W;
  }
  return {};
}

int TPageControl::IndexOfTabAt(int X, int Y) {
  const int N = static_cast<int>(VisibleTabs().size());
  for (int I = 0; I < N; ++I)
    if (TabRect(I).Contains(X, Y)) return I;
  return -1;
}

void TPageControl::AlignControls(TControl* AControl) {
  // Not applied while an alignment is already running.
  if (FActivePage != nullptr && !(FControlState & csAligning))
    FActivePage->SetBoundsRect(DisplayRect());
  TCustomControl::AlignControls(AControl);
}

void TPageControl::Loaded() {
  TCustomControl::Loaded();
  // After loading, the first page becomes active if none was set.
  if (FActivePage == nullptr && !FPages.empty()) FActivePage = FPages.front();
  ShowActivePage();
}

void TPageControl::GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const {
  // Pages in their order, then anything else placed on the control.
  for (TTabSheet* P : FPages)
    if (P->Owner() == Root) Children.push_back(P);
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C->Owner() == Root && std::find(FPages.begin(), FPages.end(), C) == FPages.end())
      Children.push_back(C);
  }
}

bool TPageControl::WantsKey(WORD Key) const {
  // The arrow keys are claimed so that KeyDown receives them.
  return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_TAB:
      // Tab turns pages only with Ctrl; Shift turns them backward.
      if (!(Shift & ssCtrl)) return;
      SelectNextPage(!(Shift & ssShift));
      break;
    case VK_LEFT:
    case VK_UP: SelectNextPage(false); break;
    case VK_RIGHT:
    case VK_DOWN: SelectNextPage(true); break;
    default: return;
  }
  // Handled keys are cleared so that nothing else acts on them.
  Key = 0;
}

void TPageControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {  // a quick second press is a press too
      // The press is taken first (the mouse captured, the button noted), then the tab changes:
      // the change's handlers may run messages, and the release that comes meanwhile must find
      // the press it ends, or the control would keep the mouse after the button is up.
      TCustomControl::WndProc(M);
      // Coordinates are client pixels from the message's LParam.
      const int I = IndexOfTabAt(GetXLParam(M.LParam), GetYLParam(M.LParam));
      if (I >= 0) {
        UserSelect(VisibleTabs()[static_cast<std::size_t>(I)]);
        if (CanFocus() && !Focused()) SetFocus();
      }
      return;
    }
    case CM_DIALOGKEY:
      // Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is inside them.
      if (M.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
          HandleAllocated() && GetFocus() != nullptr &&
          (GetFocus() == Handle() || IsChild(Handle(), GetFocus()))) {
        // A non-negative key state means Shift is up, so the pages turn forward.
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        M.Result = 1;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // Repaints for the focus dots and for tab sizes that depend on the font.
    case CM_FONTCHANGED: Invalidate(); break;
    default: break;
  }
  TCustomControl::WndProc(M);
}

void TPageControl::Paint() {
  TCanvas* C = Canvas();
  C->SetFont(Font());
  const TRect Client = ClientRect();
  const int TabH = TabHeight();
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FColor);
  C->FillRect(Client);
  // The body's outline starts at the tabs' bottom, capped by the client height.
  flat::Outline(C, {0, std::min(TabH, Client.Bottom), Client.Right, Client.Bottom},
                flat::BorderColor);

  const auto Tabs = VisibleTabs();
  const TColor Text = FEnabled ? clBtnText : clGrayText;
  TRect Active;
  // Idle tabs are drawn first, so the wider active tab is painted over their edges.
  for (int I = 0; I < static_cast<int>(Tabs.size()); ++I) {
    TTabSheet* P = Tabs[static_cast<std::size_t>(I)];
    const TRect R = TabRect(I);
    if (P == FActivePage) {
      Active = R;
      continue;
    }
    // Idle tabs stand 2 pixels lower, their bottom edge on the body's top line.
    const TRect T{R.Left, R.Top + 2, R.Right, R.Bottom + 1};
    C->Brush()->SetColor(flat::IdleTabFace);
    C->FillRect(T);
    flat::Outline(C, T, flat::BorderColor);
    flat::LineText(C, {T.Left, T.Top, T.Right, T.Bottom - 1}, P->Caption(), Text, DT_CENTER);
  }
  if (!Active.IsEmpty()) {
    // The active tab is a little wider and taller and opens into the page below it.
    const TRect T{Active.Left - 2, 0, Active.Right + 2, TabH + 1};
    C->Brush()->SetColor(FColor);
    C->FillRect(T);
    C->Brush()->SetColor(flat::BorderColor);
    // Top, left and right border lines only; the open bottom joins the page.
    C->FillRect({T.Left, T.Top, T.Right, T.Top + 1});
    C->FillRect({T.Left, T.Top, T.Left + 1, T.Bottom});
    C->FillRect({T.Right - 1, T.Top, T.Right, T.Bottom});
    flat::LineText(C, {T.Left, T.Top, T.Right, TabH}, FActivePage->Caption(), Text, DT_CENTER);
    // The focus dots sit inside the active tab.
    if (Focused()) flat::DrawFocusDots(C, {T.Left + 3, T.Top + 3, T.Right - 3, TabH - 2}, Text);
  }
}

}  // namespace lx
