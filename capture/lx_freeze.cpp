/*
 * Keeps the list of frozen controls, each covered by an overlay that shows a still picture while
 * the control changes underneath. FreezeControlArea builds the overlay: a sibling TlxLockControl
 * when the control has a parent, otherwise a top-most TlxLockPopup. It records the item and free
 * notifications before any messages are pumped, then answers the overlay's canvas. UnfreezeControl
 * takes the item out, unhooks it and deletes its overlay. TFreezeGuard cleans up when a control or
 * an overlay is destroyed elsewhere, and StopFreezeList unfreezes whatever is still frozen.
 */
#include "capture/lx_freeze.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"

namespace lx {

// ---- Overlays ----------------------------------------------------------------------------

void TlxLockControl::Paint() {
  if (FFrozenImage != nullptr) FFrozenImage->Draw(Canvas(), 0, 0);
}

void TlxLockControl::WndProc(TMessage& M) {
  if (M.Msg == WM_ERASEBKGND) {
    M.Result = 1;  // the picture covers everything: no erase, no flicker
    return;
  }
  TCustomControl::WndProc(M);
}

void TlxLockPopup::CreateParams(TCreateParams& P) {
  TlxLockControl::CreateParams(P);
  // The child style is cleared so the window can be a parentless popup.
  P.Style &= ~(WS_CHILD | 0x00030000u);
  P.Style |= WS_POPUP;
  P.ExStyle |= WS_EX_TOOLWINDOW;
  P.WndParent = nullptr;
}

void TlxLockPopup::WndProc(TMessage& M) {
  switch (M.Msg) {
    // The overlay never takes the focus from the window beneath it.
    case WM_MOUSEACTIVATE: M.Result = MA_NOACTIVATE; return;
    case WM_NCPAINT: M.Result = 0; return;
    default: TlxLockControl::WndProc(M);
  }
}

// ---- The list of frozen controls ---------------------------------------------------------

namespace {
std::vector<std::unique_ptr<TFreezeItem>>& Items() {
  // The list is never deleted, so it stays valid for code that runs late at shutdown.
  static auto* List = new std::vector<std::unique_ptr<TFreezeItem>>();
  return *List;
}
}  // namespace

// Watches the frozen controls and their overlays: a frozen control that is destroyed takes
// its overlay and item with it, and an overlay destroyed with its parent leaves its item.
class TFreezeGuard : public TComponent {
 public:
  static TFreezeGuard& Instance() {
    static auto* G = new TFreezeGuard();
    return *G;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto& L = Items();
    for (auto It = L.begin(); It != L.end(); ++It) {
      TFreezeItem& I = **It;
      // The overlay died with its parent: the item stays frozen, but its pointer is cleared so
      // nothing deletes the overlay a second time.
      if (I.FFreezeWindow == AComponent) {
        I.FFreezeWindow = nullptr;
      } else if (I.FControl == AComponent) {
        // The control's window procedure dies with it: nothing to put back.
        I.FHookControl = false;
        I.FControl = nullptr;
        // The item is moved out before erasing so it outlives the deletion of its overlay; the
        // loop returns at once because the iterator is now invalid.
        std::unique_ptr<TFreezeItem> Item = std::move(*It);
        L.erase(It);
        if (Item->FFreezeWindow != nullptr) {
          // Without this, deleting the overlay would notify the guard again for an item that is
          // already gone.
          Item->FFreezeWindow->RemoveFreeNotification(this);
          delete Item->FFreezeWindow;
        }
        return;
      }
    }
  }
};

const std::vector<std::unique_ptr<TFreezeItem>>& FreezeList() { return Items(); }

void StartFreezeList() {
  Items();
  TFreezeGuard::Instance();
}

void StopFreezeList() {
  // Each pass removes the last item, either by popping it or through UnfreezeControl, so the loop
  // ends.
  while (!Items().empty()) {
    auto* Control = dynamic_cast<TWinControl*>(Items().back()->Control());
    if (Control == nullptr) {
      Items().pop_back();
      continue;
    }
    UnfreezeControl(Control, false);
  }
}

TFreezeItem* FindFreezeItem(const TControl* AControl) {
  for (const auto& I : Items())
    if (I->Control() == AControl) return I.get();
  return nullptr;
}

// ---- TFreezeItem -------------------------------------------------------------------------

TFreezeItem::~TFreezeItem() {
  // The control gets its old window procedure back, because the hook's lambda points at this item.
  if (FHookControl) UnHookControl();
}

void TFreezeItem::HookControl() {
  if (FControl == nullptr) return;
  FHookControl = true;
  FOldWindowProc = FControl->WindowProc;
  // The hook captures this item, so the item must unhook before it is destroyed; the destructor
  // does so.
  FControl->WindowProc = [this](TMessage& M) { NewWndProc(M); };
}

void TFreezeItem::UnHookControl() {
  if (FControl != nullptr && FOldWindowProc) FControl->WindowProc = FOldWindowProc;
  FHookControl = false;
}

void TFreezeItem::NewWndProc(TMessage& M) {
  TlxLockControl* W = FFreezeWindow;
  // When the control's visibility changes, the overlay is hidden at once, both its window and its
  // Visible flag.
  if (M.Msg == CM_VISIBLECHANGED && W != nullptr && W->Visible()) {
    if (W->HandleAllocated()) ShowWindow(W->Handle(), SW_HIDE);
    W->SetVisible(false);
  }
  // The old procedure may end this item (a handler that unfreezes): keep what is needed.
  TWinControl* Control = FControl;
  TWndMethod Old = FOldWindowProc;
  if (Old) Old(M);
  // FindFreezeItem(Control) == this checks that the item survived the old procedure. FLeft and
  // FTop stay -1 unless a popup set them. For example, a control moved to 100, 50 with FLeft 10
  // and FTop 5 puts the overlay at 110, 55.
  if (M.Msg == WM_MOVE && FindFreezeItem(Control) == this && FFreezeWindow != nullptr &&
      FFreezeWindow->Visible() && FLeft != -1 && FTop != -1) {
    FFreezeWindow->SetBounds(Control->Left() + FLeft, Control->Top() + FTop, FFreezeWindow->Width(),
                             FFreezeWindow->Height());
  }
}

// ---- Freeze and unfreeze -----------------------------------------------------------------

TCanvas* FreezeControlArea(TWinControl* AControl, const TRect& ARect, TlxBitmap* AImage) {
  // A control that is already frozen gets null and keeps its first overlay.
  if (AControl == nullptr || FindFreezeItem(AControl) != nullptr) return nullptr;
  TlxLockControl* Overlay = nullptr;
  // ARect becomes the control's parent coordinates: ARect 0, 0, 200, 100 on a control at 30, 40
  // gives 30, 40, 230, 140.
  TRect R = ARect.Offset(AControl->Left(), AControl->Top());
  auto Item = std::make_unique<TFreezeItem>();
  TFreezeItem* Registered = Item.get();
  TFreezeGuard& Guard = TFreezeGuard::Instance();
  // The item and its notifications are in place before anything can pump messages, so that a
  // handler that frees the control or unfreezes it meanwhile finds them.
  auto Register = [&] {
    Item->FControl = AControl;
    Item->FFreezeWindow = Overlay;
    AControl->FreeNotification(&Guard);
    Overlay->FreeNotification(&Guard);
    Items().push_back(std::move(Item));
  };
  if (AControl->Parent() != nullptr) {
    auto* Child = new TlxLockControl(GetApplication());
    Overlay = Child;
    Child->SetVisible(false);
    Child->SetFrozenImage(AImage);
    Child->SetParent(AControl->Parent());
    Child->SetParentColor(false);
    Child->SetParentFont(false);
    Child->SetBoundsRect(R);
    Register();
    Child->SetVisible(true);
    Child->BringToFront();
    // Handlers run here can unfreeze the control or free it; the check below catches that.
    Application->ProcessMessages();
  } else {
    auto* Popup = new TlxLockPopup(GetApplication());
    Overlay = Popup;
    Popup->SetVisible(false);
    Popup->SetFrozenImage(AImage);
    Popup->SetParentColor(false);
    Popup->SetParentFont(false);
    // A shaped form's overlay takes the form's shape; forms get shapes from their form
    // animation, found among the components the form owns.
    HRGN FormShape = CreateRectRgn(0, 0, 0, 0);
    // ERROR_REGION means the form has no shape, so the popup stays rectangular.
    if (AControl->HandleAllocated() &&
        GetWindowRgn(AControl->Handle(), FormShape) != ERROR_REGION) {
      HRGN Shape = CreateRectRgn(0, 0, AControl->Width(), AControl->Height());
      CombineRgn(Shape, Shape, FormShape, RGN_AND);
      // After this call the system owns Shape, so it is not deleted here.
      SetWindowRgn(Popup->Handle(), Shape, false);
    }
    DeleteObject(FormShape);
    // These are the overlay's offsets from the control; NewWndProc uses them to follow the form
    // when it moves.
    Item->FLeft = R.Left - AControl->Left();
    Item->FTop = R.Top - AControl->Top();
    Register();
    Registered->HookControl();
    Popup->SetBoundsRect(R);
    SetWindowPos(Popup->Handle(), HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    Popup->SetVisible(true);
    RedrawWindow(Popup->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Sleep(50);
  }
  // Unfrozen, or the control or the overlay freed, while messages ran: nothing to paint on.
  const auto& L = Items();
  const bool Still =
      std::any_of(L.begin(), L.end(), [&](const auto& I) { return I.get() == Registered; });
  // The item is gone, or its overlay was freed: there is no canvas to answer.
  if (!Still || Registered->FFreezeWindow == nullptr) return nullptr;
  return Registered->FFreezeWindow->Canvas();
}

void UnfreezeControl(TWinControl* AControl, bool AShowControl) {
  auto& L = Items();
  auto It =
      std::find_if(L.begin(), L.end(), [&](const auto& I) { return I->Control() == AControl; });
  if (It == L.end()) return;
  // The item leaves the list first, so notifications arriving during the steps below do not find
  // it.
  std::unique_ptr<TFreezeItem> Item = std::move(*It);
  L.erase(It);
  TFreezeGuard& Guard = TFreezeGuard::Instance();
  AControl->RemoveFreeNotification(&Guard);
  if (AShowControl) {
    AControl->Show();
    SetWindowPos(AControl->Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    AControl->Update();
  }
  // Only popup overlays hooked the control's window procedure.
  if (dynamic_cast<TlxLockPopup*>(Item->FFreezeWindow) != nullptr) Item->UnHookControl();
  if (Item->FFreezeWindow != nullptr) {
    Item->FFreezeWindow->RemoveFreeNotification(&Guard);
    delete Item->FFreezeWindow;
    Item->FFreezeWindow = nullptr;
  }
  auto* Form = dynamic_cast<TCustomForm*>(AControl);
  // The control was made top-most above; a form that is not stay-on-top gets its normal z-order
  // back.
  if (AShowControl && (Form == nullptr || Form->FormStyle() != fsStayOnTop)) {
    SetWindowPos(AControl->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  }
}

}  // namespace lx
