// Control geometry and parent-background painting: the raster core's helpers that need the
// platform's controls, kept apart so that the surface and its drawing compile without them.
#include "raster/ui/lx_controlutils.h"

#include "platform/ui/forms.h"

namespace lx {

// ---- Control geometry ------------------------------------------------------------------------

TPoint ClientOffset(TControl* Ctl) {
  // A windowed control's client origin on the screen, minus its window rectangle's top-left, gives
  // the frame widths: a window at (10, 10) whose client area starts at (12, 12) answers (2, 2).
  auto* W = dynamic_cast<TWinControl*>(Ctl);
  if (W == nullptr) return {};
  HWND H = W->Handle();
  POINT Client{0, 0};
  ::lx::ClientToScreen(H, &Client);
  RECT Outer;
  GetWindowRect(H, &Outer);
  return {Client.X - Outer.Left, Client.Y - Outer.Top};
}

// Client rectangle (0, 0, 196, 146) with offset (2, 2) becomes (2, 2, 198, 148).
TRect ClientRectInBounds(TControl* Ctl) {
  const TPoint O = ClientOffset(Ctl);
  return Ctl->ClientRect().Offset(O.X, O.Y);
}

TRect ControlBoundsRect(TControl* Ctl) { return Ctl->BoundsRect(); }

// Works in screen coordinates, cutting by each ancestor's client area until the first form, then
// shifts the result back to the control's client coordinates.
TRect VisibleClientRect(TControl* Ctl) {
  const TRect Plain = Ctl->ClientRect();
  const TPoint O = Ctl->ClientOrigin();
  TRect V = Plain.Offset(O.X, O.Y);
  TRect Last;
  bool Any = false;
  for (TWinControl* A = Ctl->Parent(); A != nullptr; A = A->Parent()) {
    if (dynamic_cast<TCustomForm*>(A) != nullptr) break;
    const TPoint AO = A->ClientOrigin();
    Last = A->ClientRect().Offset(AO.X, AO.Y);
    TRect Meet;
    IntersectRect(Meet, V, Last);
    V = Meet;
    Any = true;
  }
  // With no ancestor below a form, or when the last one's screen rectangle ends at or before the
  // screen origin, the plain client rectangle is answered.
  if (!Any || Last.Right <= 0 || Last.Bottom <= 0) return Plain;
  return V.Offset(-O.X, -O.Y);
}

// ---- Painting --------------------------------------------------------------------------------

namespace {
// Sets csPaintCopy on a control for a scope, also when an exception passes.
class TPaintCopyMark {
 public:
  explicit TPaintCopyMark(TControl* C) : FControl(C) {
    FControl->SetControlState(FControl->ControlState() | csPaintCopy);
  }
  ~TPaintCopyMark() { FControl->SetControlState(FControl->ControlState() & ~csPaintCopy); }
  TPaintCopyMark(const TPaintCopyMark&) = delete;
  TPaintCopyMark& operator=(const TPaintCopyMark&) = delete;

 private:
  TControl* FControl;
};

class TSavedDC {
 public:
  // The index SaveDC answers is what RestoreDC needs, so the offsets and clips set in the scope
  // are undone.
  explicit TSavedDC(HDC DC) : FDC(DC), FSaved(SaveDC(DC)) {}
  ~TSavedDC() { RestoreDC(FDC, FSaved); }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

 private:
  HDC FDC;
  int FSaved;
};
}  // namespace

void PaintParentBackground(TControl* Ctl, TCanvas* Canvas) {
  if (Ctl == nullptr || Ctl->Parent() == nullptr || Canvas == nullptr) return;
  TWinControl* P = Ctl->Parent();
  HDC D = Canvas->Handle();
  TPaintCopyMark ParentMark(P);
  {
    TSavedDC Saved(D);
    // With Ctl at (30, 20), the parent's point (30, 20) lands at the canvas origin.
    OffsetViewportOrgEx(D, -Ctl->Left(), -Ctl->Top(), nullptr);
    const TRect C = P->ClientRect();
    IntersectClipRect(D, 0, 0, C.Width(), C.Height());
    P->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(D), 0);
    // Forms get only the erase.
    if (dynamic_cast<TCustomForm*>(P) == nullptr) P->PaintWindow(D);
  }
  const TRect Mine = Ctl->BoundsRect();
  // Only siblings before Ctl are walked; of them, only visible graphic controls overlapping Ctl
  // are painted.
  for (int I = 0; I < P->ControlCount(); ++I) {
    TControl* Child = P->Controls(I);
    if (Child == Ctl) break;
    if (dynamic_cast<TWinControl*>(Child) != nullptr || !Child->Visible()) continue;
    TRect Meet;
    if (!IntersectRect(Meet, Child->BoundsRect(), Mine)) continue;
    TPaintCopyMark ChildMark(Child);
    TSavedDC Saved(D);
    // A child at (40, 25) under Ctl at (30, 20) is drawn with its origin at (10, 5).
    OffsetViewportOrgEx(D, Child->Left() - Ctl->Left(), Child->Top() - Ctl->Top(), nullptr);
    IntersectClipRect(D, 0, 0, Child->Width(), Child->Height());
    Child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(D), 0);
  }
}

}  // namespace lx
