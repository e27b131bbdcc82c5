// The window manager: window records, the tree and z-order, geometry, styles, procedures and
// the default handling of messages.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/ui/backend_hooks.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_internal.h"

namespace lx {

namespace {

// Adapts a TWndMethod to the procedure interface. The window handle is dropped, the message
// travels in a TMessage whose Result starts at 0, and whatever the method leaves in Result is what
// the call returns.
class TObjectProcedure : public TWindowProcedure {
 public:
  explicit TObjectProcedure(TWndMethod M) : FMethod(std::move(M)) {}
  LRESULT Call(HWND, UINT Msg, WPARAM wParam, LPARAM lParam) override {
    TMessage M{Msg, wParam, lParam, 0};
    FMethod(M);
    return M.Result;
  }

 private:
  TWndMethod FMethod;
};

// Wraps a plain function pointer. MakeProcInstance keeps one of these per distinct function, so
// the same function always yields the same WNDPROC pointer.
class TFunctionProcedure : public TWindowProcedure {
 public:
  explicit TFunctionProcedure(LRESULT (*F)(HWND, UINT, WPARAM, LPARAM)) : FFunc(F) {}
  LRESULT Call(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) override {
    return FFunc(Wnd, Msg, wParam, lParam);
  }

 private:
  LRESULT (*FFunc)(HWND, UINT, WPARAM, LPARAM);
};

// Per-class settings from RegisterWindowClass. The default WM_ERASEBKGND uses the background, and
// ClassHasDoubleClicks reports the flag; a class that was never registered has none of these.
struct TClassInfo {
  bool HasBackground = false;
  COLORREF Background = 0;
  bool DoubleClicks = false;
};

// All window-manager state lives in one instance reached through Mgr(). The live set, the
// deferred-free lists and the call depth together let a window or procedure be destroyed from
// inside its own message and still stay allocated until every call has unwound.
struct TManager {
  // Every created window that is not yet destroyed. CheckWindow accepts a handle only if it is
  // here or is the desktop, so a destroyed pointer is rejected without being dereferenced.
  std::unordered_set<TWindow*> Live;
  std::vector<TWindow*> Graveyard;  // destroyed, freed when no message to them is running
  // Object instances freed while a window procedure ran (perhaps their own): deleted with the
  // windows, once every call has unwound.
  std::vector<WNDPROC> ProcGraveyard;
  // Number of CallWindowProc calls in progress, nested ones included. Collect frees nothing while
  // it is above zero.
  int CallDepth = 0;
  // Registered classes by name; registering a name again replaces the earlier entry.
  std::map<std::string, TClassInfo> Classes;
  // One shared adapter per function pointer. Unlike object instances, these are owned here for the
  // life of the process.
  std::map<LRESULT (*)(HWND, UINT, WPARAM, LPARAM), std::unique_ptr<TWindowProcedure>> FuncProcs;
  // The desktop is a member rather than a heap record, so it never enters Live and never reaches
  // the graveyard; CheckWindow and DesktopWindow handle it separately.
  TWindow Desktop;

  // Each list is swapped into a local before any deletion runs, so the member lists are already
  // empty while the deletions happen.
  void Collect() {
    if (CallDepth != 0) return;
    std::vector<TWindow*> G;
    G.swap(Graveyard);
    for (TWindow* W : G) delete W;
    std::vector<WNDPROC> P;
    P.swap(ProcGraveyard);
    for (WNDPROC Proc : P) delete Proc;
  }
};

// Never destroyed: components freed by other files' static destructors may still destroy
// their windows at exit.
TManager& Mgr() {
  static TManager* M = new TManager;
  return *M;
}

// Returns the list that orders W among its siblings: the parent's Children for a child, or the
// desktop's Children for a top-level window. Index 0 is the top of the z-order in both.
std::vector<TWindow*>& Siblings(TWindow* W) {
  return W->IsChildWindow() ? W->Parent->Children : DesktopWindow()->Children;
}

// Removes W from the list Siblings picks from its current Parent and style. Callers must therefore
// unlink before they change either, as SetParent does.
void Unlink(TWindow* W) {
  auto& S = Siblings(W);
  std::erase(S, W);
}

// Top-level order: topmost windows first, and owned windows above their owners.
void NormaliseTopOrder() {
  // stable_partition moves topmost windows to the front while keeping the relative order inside
  // each group.
  auto& S = DesktopWindow()->Children;
  std::stable_partition(S.begin(), S.end(),
                        [](TWindow* W) { return (W->ExStyle & WS_EX_TOPMOST) != 0; });
  // Each pass moves at most one popup and restarts the scan. The n*n+1 bound stops the loop even
  // if moves never settle.
  for (std::size_t Guard = 0; Guard < S.size() * S.size() + 1; ++Guard) {
    bool Moved = false;
    for (std::size_t I = 0; I < S.size() && !Moved; ++I) {
      TWindow* Owner = S[I]->Owner;
      if (Owner == nullptr) continue;
      auto OwnerIt = std::find(S.begin(), S.end(), Owner);
      // Skips a window whose owner is not among the top-level siblings, or whose owner already
      // lies below it (at a higher index).
      if (OwnerIt == S.end() || OwnerIt > S.begin() + static_cast<std::ptrdiff_t>(I)) continue;
      // The owner is above its popup: put the popup right above the owner.
      TWindow* Popup = S[I];
      S.erase(S.begin() + static_cast<std::ptrdiff_t>(I));
      // The owner is looked up again because the erase shifted it. Inserting at the owner's new
      // index puts the popup directly above it: [Owner, Popup] becomes [Popup, Owner].
      S.insert(std::find(S.begin(), S.end(), Owner), Popup);
      Moved = true;
    }
    // A full pass with no move means every owned window already sits above its owner.
    if (!Moved) break;
  }
}

// HWND_BOTTOM puts W last. HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST put it first. Any other
// handle puts W just below that sibling, or first if that handle is not a sibling. For top-level
// windows the topmost and owner rules then run, and they can override the requested place.
void PlaceInZOrder(TWindow* W, HWND InsertAfter) {
  auto& S = Siblings(W);
  // W is erased first, so InsertAfter == W is not found and W goes to the front.
  std::erase(S, W);
  if (InsertAfter == HWND_BOTTOM) {
    S.push_back(W);
  } else if (InsertAfter == HWND_TOP || InsertAfter == HWND_TOPMOST ||
             InsertAfter == HWND_NOTOPMOST) {
    S.insert(S.begin(), W);
  } else {
    auto It = std::find(S.begin(), S.end(), InsertAfter);
    S.insert(It == S.end() ? S.begin() : It + 1, W);
  }
  if (!W->IsChildWindow()) NormaliseTopOrder();
}

// The thick frame wins over the dialog frame, which wins over the plain border. With
// GetSystemMetrics below this gives 4, 3, 1 or 0 pixels.
int FrameWidth(DWORD Style) {
  if (Style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (Style & WS_DLGFRAME) return GetSystemMetrics(SM_CXDLGFRAME);
  if (Style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// When set, DefaultClient gives top-level windows with a full caption no non-client area at all.
bool gManagedFrames = false;

// The client rectangle for a window rectangle (same coordinates).
TRect DefaultClient(const TWindow* W, TRect R) {
  if (gManagedFrames && !W->IsChildWindow() && (W->Style & WS_CAPTION) == WS_CAPTION) return R;
  // Example: a WS_CAPTION | WS_THICKFRAME window at {0,0,200,100} gives F = 4, so {4,4,196,96}.
  // The caption moves Top to 28, and WS_EX_CLIENTEDGE then gives {6,30,194,94}.
  const int F = FrameWidth(W->Style);
  R = {R.Left + F, R.Top + F, R.Right - F, R.Bottom - F};
  if ((W->Style & WS_CAPTION) == WS_CAPTION) R.Top += GetSystemMetrics(SM_CYCAPTION);
  if (W->ExStyle & WS_EX_CLIENTEDGE) {
    const int E = GetSystemMetrics(SM_CXEDGE);
    R = {R.Left + E, R.Top + E, R.Right - E, R.Bottom - E};
  }
  // Keeps the size from going negative on tiny windows. With width 6 and F = 4, Left becomes 4 and
  // Right 2, so Right is raised to 4.
  R.Right = std::max(R.Left, R.Right);
  R.Bottom = std::max(R.Top, R.Bottom);
  return R;
}

// The window's procedure decides the client area through WM_NCCALCSIZE. It receives the window
// rectangle in the parent's coordinates, and the answer is stored relative to the window's own
// top-left corner.
void CalcClient(TWindow* W) {
  TRect R = W->Rect;
  SendMessage(W, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&R));
  // The procedure may have destroyed the window during the message.
  if (!CheckWindow(W)) return;
  W->Client = R.Offset(-W->Rect.Left, -W->Rect.Top);
}

// A backing surface holds at most 2^28 pixels, as pictures do; a larger window gets a surface
// of its top-left part (at least 16384 pixels wide where the window is, then the rows that fit)
// and draws there: painting is clipped to the surface, the rest shows nothing new.
constexpr std::int64_t MaxSurfacePixels = std::int64_t{1} << 28;
constexpr std::int64_t MinClippedSurfaceWidth = 16384;

// Example: a 20000 x 100000 window needs 2e9 pixels and does not fit. 2^28/100000 is 2684, raised
// to 16384, so NW = 16384 and NH = min(100000, 2^28/16384) = 16384. For a 100000 x 5000 window, NW
// = 53687 and NH = 5000.
void ResizeSurface(TWindow* W) {
  // Child windows keep no surface of their own.
  if (W->IsChildWindow()) return;
  // 64-bit arithmetic keeps width times height from overflowing int; negative extents count as 0.
  const std::int64_t RW = std::max<std::int64_t>(0, std::int64_t{W->Rect.Right} - W->Rect.Left);
  const std::int64_t RH = std::max<std::int64_t>(0, std::int64_t{W->Rect.Bottom} - W->Rect.Top);
  // Tests RW * RH <= MaxSurfacePixels by division. The RH == 0 case avoids dividing by zero.
  const bool Fits = RH == 0 || RW <= MaxSurfacePixels / RH;
  const int NW = static_cast<int>(
      Fits ? RW : std::min(RW, std::max(MinClippedSurfaceWidth, MaxSurfacePixels / RH)));
  // NW is 0 only when RW is 0, and that case skips the division.
  const int NH = static_cast<int>(Fits || NW == 0 ? RH : std::min(RH, MaxSurfacePixels / NW));
  // Unchanged dimensions keep the existing pixels untouched.
  if (NW == W->SurfaceWidth && NH == W->SurfaceHeight) return;
  // The overlapping top-left block is copied row by row because the row stride changes with the
  // width. Pixels outside it take the fill value.
  std::vector<TPixel> P(static_cast<std::size_t>(NW) * NH, 0xFFFFFFFFu);
  for (int Y = 0; Y < std::min(NH, W->SurfaceHeight); ++Y) {
    std::copy_n(W->Pixels.begin() + static_cast<std::ptrdiff_t>(Y) * W->SurfaceWidth,
                std::min(NW, W->SurfaceWidth), P.begin() + static_cast<std::ptrdiff_t>(Y) * NW);
  }
  W->Pixels.swap(P);
  W->SurfaceWidth = NW;
  W->SurfaceHeight = NH;
  // Layer pixels are zeroed at the new size instead of being copied, so per-pixel layer content
  // has to be supplied again.
  if (W->HasLayerPixels) W->LayerPixels.assign(W->Pixels.size(), 0);
}

// The parent's area that W covers, invalidated so that what lay under it is painted again.
void InvalidateUnder(TWindow* W) {
  // WindowShape is in the parent's client coordinates, so this must run while W still has its old
  // rectangle and region. A top-level window only reports ScreenChanged.
  if (W->IsChildWindow()) {
    const TRegionData R = WindowShape(W);
    RedrawArea(W->Parent, &R, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  ScreenChanged();
}

void InvalidateWhole(TWindow* W) {
  // Everything is invalidated, including the frame and all children.
  RedrawWindow(W, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  ScreenChanged();
}

void DestroyTree(TWindow* W, bool Notify);

}  // namespace

// ---- Records ---------------------------------------------------------------------------------

TWindow* CheckWindow(HWND Wnd) {
  // Null is invalid. The desktop is always valid, and any other handle is valid only while it is
  // in Live.
  if (Wnd == nullptr) return nullptr;
  TManager& M = Mgr();
  if (Wnd == &M.Desktop) return Wnd;
  return M.Live.contains(Wnd) ? Wnd : nullptr;
}

// The desktop is set up on the first call. Its rectangle is refreshed from the screen size on
// every call, so callers always see the current screen size.
TWindow* DesktopWindow() {
  TWindow& D = Mgr().Desktop;
  if (D.ClassName.empty()) {
    D.ClassName = "#desktop";
    D.Style = WS_VISIBLE;
    D.Proc = MakeProcInstance(&DefWindowProc);
  }
  D.Rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  D.Client = D.Rect;
  return &D;
}

// A null input stays null; a top-level window returns itself.
TWindow* TopLevelOf(TWindow* W) {
  while (W != nullptr && W->IsChildWindow()) W = W->Parent;
  return W;
}

// Adds each level's offset inside its parent's client area plus that client area's offset in the
// parent window, up to the top-level window. Example: a child at (10,5) in a parent whose client
// starts at (4,28) gets (14,33).
TPoint OriginInTop(TWindow* W) {
  TPoint P;
  while (W->IsChildWindow()) {
    P.X += W->Rect.Left + W->Parent->Client.Left;
    P.Y += W->Rect.Top + W->Parent->Client.Top;
    W = W->Parent;
  }
  return P;
}

// Only the desktop itself has the desktop as its top-level window, so only it adds nothing.
TPoint ScreenOrigin(TWindow* W) {
  TPoint P = OriginInTop(W);
  TWindow* T = TopLevelOf(W);
  if (T != DesktopWindow()) P = {P.X + T->Rect.Left, P.Y + T->Rect.Top};
  return P;
}

// True only if W and every ancestor up to its top-level window carry WS_VISIBLE; the desktop is
// not consulted. A null W yields true.
bool VisibleChain(TWindow* W) {
  for (; W != nullptr; W = W->IsChildWindow() ? W->Parent : nullptr) {
    if ((W->Style & WS_VISIBLE) == 0) return false;
  }
  return true;
}

// The rectangle is intersected with the window region, which is stored relative to the window's
// top-left and shifted here to the parent's coordinates.
TRegionData WindowShape(TWindow* W) {
  TRegionData R(W->Rect);
  if (W->HasRegion) {
    TRegionData Rg = W->Region;
    Rg.Offset(W->Rect.Left, W->Rect.Top);
    R = TRegionData::Combine(R, Rg, RGN_AND);
  }
  return R;
}

// ---- Window procedures -----------------------------------------------------------------------

WNDPROC MakeObjectInstance(TWndMethod Method) { return new TObjectProcedure(std::move(Method)); }

// Null is ignored. Immediate deletion happens only when no procedure call is running; otherwise
// Collect deletes the instance later.
void FreeObjectInstance(WNDPROC Proc) {
  if (Proc == nullptr) return;
  TManager& M = Mgr();
  if (M.CallDepth == 0) {
    delete Proc;
    return;
  }
  // A procedure may free its own instance (a hook that removes itself at WM_DESTROY): the
  // instance must outlive the call that is running it.
  M.ProcGraveyard.push_back(Proc);
}

// Repeated calls with one function return the same pointer. The instance lives as long as the
// process.
WNDPROC MakeProcInstance(LRESULT (*Func)(HWND, UINT, WPARAM, LPARAM)) {
  auto& Slot = Mgr().FuncProcs[Func];
  if (!Slot) Slot = std::make_unique<TFunctionProcedure>(Func);
  return Slot.get();
}

// The depth counter brackets the call, so frees made during it are deferred. On an exception the
// counter is restored and Collect runs before rethrowing, which keeps the count from staying
// raised. A null procedure returns 0.
LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Proc == nullptr) return 0;
  TManager& M = Mgr();
  ++M.CallDepth;
  LRESULT R = 0;
  try {
    R = Proc->Call(Wnd, Msg, wParam, lParam);
  } catch (...) {
    --M.CallDepth;
    M.Collect();
    throw;
  }
  --M.CallDepth;
  M.Collect();
  return R;
}

// The call runs synchronously through the window's current procedure. An unknown handle returns 0
// without calling anything.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  return CallWindowProc(W->Proc, W, Msg, wParam, lParam);
}

void SetManagedFrames(bool Value) { gManagedFrames = Value; }
bool ManagedFrames() { return gManagedFrames; }

void RegisterWindowClass(const std::string& ClassName, bool HasBackground, COLORREF Background,
                         bool DoubleClicks) {
  // Registering a name again overwrites the earlier settings.
  Mgr().Classes[ClassName] = TClassInfo{HasBackground, Background, DoubleClicks};
}

bool ClassHasDoubleClicks(const std::string& ClassName) {
  auto It = Mgr().Classes.find(ClassName);
  // Unregistered classes report no double clicks.
  return It != Mgr().Classes.end() && It->second.DoubleClicks;
}

// ---- Creation and destruction ----------------------------------------------------------------

HWND CreateWindowEx(DWORD ExStyle, const std::string& ClassName, const std::string& WindowName,
                    DWORD Style, int X, int Y, int Width, int Height, HWND Parent, WNDPROC Proc,
                    void* Param) {
  InstallWindowSystem();
  TWindow* P = CheckWindow(Parent);
  // A child needs a real parent, not the desktop; otherwise creation fails before anything is
  // allocated.
  if ((Style & WS_CHILD) && (P == nullptr || P == DesktopWindow())) return nullptr;
  TManager& M = Mgr();
  auto* W = new TWindow;
  // Visibility is held back until the creation messages are done. A requested WS_VISIBLE is
  // applied at the end through ShowWindow, so WM_SHOWWINDOW and activation take the normal path.
  W->Style = Style & ~WS_VISIBLE;
  W->ExStyle = ExStyle;
  W->ClassName = ClassName;
  W->Text = WindowName;
  W->Proc = Proc != nullptr ? Proc : MakeProcInstance(&DefWindowProc);
  // Negative sizes are clamped to 0.
  W->Rect = Bounds(X, Y, std::max(0, Width), std::max(0, Height));
  if (Style & WS_CHILD) {
    W->Parent = P;
  } else {
    // The owner is the top-level ancestor of the given parent. The desktop or no parent means no
    // owner.
    W->Owner = P != nullptr && P != DesktopWindow() ? TopLevelOf(P) : nullptr;
    W->Target = std::make_shared<TWindowTarget>(W);
  }
  M.Live.insert(W);
  // A new window starts at the top of its siblings.
  Siblings(W).insert(Siblings(W).begin(), W);
  if (!W->IsChildWindow()) NormaliseTopOrder();
  ResizeSurface(W);
  // A provisional client area from the default frame rules, made relative to the window.
  // WM_NCCREATE sees a sensible value, and CalcClient replaces it right after.
  W->Client = DefaultClient(W, W->Rect).Offset(-X, -Y);
  if (SendMessage(W, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(Param)) == 0 && CheckWindow(W)) {
    // The default answers true; a procedure that refuses creation ends it here.
    DestroyTree(W, false);
    M.Collect();
    return nullptr;
  }
  // Each creation message may have destroyed the window; the result is then null.
  if (!CheckWindow(W)) return nullptr;
  CalcClient(W);
  if (!CheckWindow(W)) return nullptr;
  // A WM_CREATE answer of -1 destroys the window with the full destroy messages.
  if (SendMessage(W, WM_CREATE, 0, reinterpret_cast<LPARAM>(Param)) == -1) {
    DestroyWindow(W);
    return nullptr;
  }
  if (!CheckWindow(W)) return nullptr;
  if (Style & WS_VISIBLE) ShowWindow(W, SW_SHOW);
  // Null if showing the window destroyed it.
  return CheckWindow(W);
}

namespace {

// WM_DESTROY goes to the window before its children; WM_NCDESTROY to the children before
// the window, so that each window's last message comes after everything below it is gone.
void DestroyTree(TWindow* W, bool Notify) {
  if (Notify) SendMessage(W, WM_DESTROY, 0, 0);
  // The front is read again on every pass because each recursion unlinks that child. Entries
  // already marked dead are only dropped from the list.
  while (!W->Children.empty()) {
    TWindow* C = W->Children.front();
    if (C->Dead) {
      W->Children.erase(W->Children.begin());
      continue;
    }
    DestroyTree(C, Notify);
  }
  if (Notify) SendMessage(W, WM_NCDESTROY, 0, 0);
  // After the last message the window leaves input state, the back end, the pending messages and
  // its sibling list. The target stops pointing at it. Removal from Live makes CheckWindow fail
  // from here on, but the record stays allocated in the graveyard until Collect.
  ForgetWindowInput(W);
  BackendHooks().WindowDestroyed(W);
  DiscardWindowMessages(W);
  Unlink(W);
  if (W->Target) W->Target->Wnd = nullptr;
  W->Dead = true;
  TManager& M = Mgr();
  M.Live.erase(W);
  M.Graveyard.push_back(W);
}

}  // namespace

// The desktop cannot be destroyed. The window is hidden first so the area it covered is
// invalidated. Owned windows are gathered into a copy, because each DestroyWindow changes the
// desktop's children.
BOOL DestroyWindow(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || W == DesktopWindow()) return 0;
  if (W->Style & WS_VISIBLE) ShowWindow(W, SW_HIDE);
  // Owned popups go first.
  std::vector<TWindow*> Owned;
  for (TWindow* T : DesktopWindow()->Children) {
    if (T->Owner == W) Owned.push_back(T);
  }
  for (TWindow* T : Owned) DestroyWindow(T);
  // An owned window's procedure may already have destroyed W; the call still reports success.
  if (!CheckWindow(W)) return 1;
  DestroyTree(W, true);
  Mgr().Collect();
  ScreenChanged();
  return 1;
}

BOOL IsWindow(HWND Wnd) { return CheckWindow(Wnd) != nullptr; }

// True when Parent is any ancestor reached through child links. Owners do not count, and a window
// is not its own child.
BOOL IsChild(HWND Parent, HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  for (; W != nullptr && W->IsChildWindow(); W = W->Parent) {
    if (W->Parent == Parent) return 1;
  }
  return 0;
}

HWND GetParent(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return nullptr;
  // Returns the parent for a child, and the owner (possibly null) for a top-level window.
  return W->IsChildWindow() ? W->Parent : W->Owner;
}

// Returns the previous parent, which is null both for a former top-level window and on failure. A
// null or desktop NewParent makes the window top-level. The walk up from the new parent refuses to
// attach a window under itself or its descendants.
HWND SetParent(HWND Child, HWND NewParent) {
  TWindow* W = CheckWindow(Child);
  TWindow* P = CheckWindow(NewParent);
  if (W == nullptr || W == DesktopWindow()) return nullptr;
  if (P == DesktopWindow()) P = nullptr;
  for (TWindow* A = P; A != nullptr; A = A->Parent) {
    if (A == W) return nullptr;  // would make a cycle
  }
  TWindow* Old = W->IsChildWindow() ? W->Parent : nullptr;
  const bool Visible = (W->Style & WS_VISIBLE) != 0;
  // The old area is invalidated while Rect is still in the old parent's coordinates.
  if (Visible) InvalidateUnder(W);
  Unlink(W);
  W->Parent = P;
  // The owner link is dropped in both directions of the change.
  W->Owner = nullptr;
  // Becoming a child drops the top-level target and surface. Becoming top-level creates them
  // again, and Rect keeps its numbers, which are now read as screen coordinates.
  if (P != nullptr) {
    W->Style |= WS_CHILD;
    W->Target.reset();
    W->Pixels.clear();
    W->SurfaceWidth = W->SurfaceHeight = 0;
  } else {
    W->Style &= ~WS_CHILD;
    if (!W->Target) W->Target = std::make_shared<TWindowTarget>(W);
    ResizeSurface(W);
  }
  // The window enters its new sibling list at the top.
  Siblings(W).insert(Siblings(W).begin(), W);
  if (P == nullptr) NormaliseTopOrder();
  if (Visible) InvalidateWhole(W);
  return Old;
}

HWND GetWindowOwner(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  return W != nullptr ? W->Owner : nullptr;
}

std::string GetClassName(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  return W != nullptr ? W->ClassName : std::string();
}

// GW_CHILD gives the topmost child and GW_OWNER the owner. The sibling commands walk W's own list,
// where NEXT is the window below (higher index). The desktop has no siblings.
HWND GetWindow(HWND Wnd, UINT Cmd) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return nullptr;
  if (Cmd == GW_CHILD) return W->Children.empty() ? nullptr : W->Children.front();
  if (Cmd == GW_OWNER) return W->Owner;
  if (W == DesktopWindow()) return nullptr;
  auto& S = Siblings(W);
  auto It = std::find(S.begin(), S.end(), W);
  switch (Cmd) {
    case GW_HWNDFIRST: return S.front();
    case GW_HWNDLAST: return S.back();
    case GW_HWNDNEXT: return It + 1 < S.end() ? *(It + 1) : nullptr;
    case GW_HWNDPREV: return It > S.begin() ? *(It - 1) : nullptr;
    default: return nullptr;
  }
}

// Null means the desktop, so the result is the topmost top-level window.
HWND GetTopWindow(HWND Wnd) { return GetWindow(Wnd != nullptr ? Wnd : DesktopWindow(), GW_CHILD); }

HWND GetDesktopWindow() { return DesktopWindow(); }

// ---- Long values and text --------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND Wnd, int Index) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  switch (Index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(W->Style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(W->ExStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(W->Proc);
    case GWLP_USERDATA: return W->UserData;
    case GWLP_ID: return W->Id;
    // Gives the parent for a child and the owner for a top-level window, as GetParent does.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(W));
    default: return 0;
  }
}

// The old value is read before any change and returned. The desktop, unknown windows and unknown
// indexes change nothing and return 0.
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || W == DesktopWindow()) return 0;
  LONG_PTR Old = GetWindowLongPtr(W, Index);
  switch (Index) {
    case GWL_STYLE: {
      // Visibility and the child flag change through ShowWindow and SetParent only.
      const DWORD Keep = WS_VISIBLE | WS_CHILD;
      W->Style = (static_cast<DWORD>(Value) & ~Keep) | (W->Style & Keep);
      break;
    }
    case GWL_EXSTYLE: {
      const DWORD OldEx = W->ExStyle;
      W->ExStyle = static_cast<DWORD>(Value);
      // Turning the layered flag on or off resets the layer attributes to opaque and drops any
      // per-pixel layer content.
      if ((OldEx ^ W->ExStyle) & WS_EX_LAYERED) {
        W->LayerAlpha = 255;
        W->LayerFlags = 0;
        W->HasLayerPixels = false;
        W->LayerPixels.clear();
      }
      // A change to the topmost flag re-sorts the top-level order.
      if (!W->IsChildWindow() && ((OldEx ^ W->ExStyle) & WS_EX_TOPMOST)) NormaliseTopOrder();
      ScreenChanged();
      break;
    }
    case GWLP_WNDPROC:
      // Zero is ignored, so a window always keeps a procedure. The replaced procedure is returned,
      // not freed here.
      if (Value != 0) W->Proc = reinterpret_cast<WNDPROC>(Value);
      break;
    case GWLP_USERDATA: W->UserData = Value; break;
    case GWLP_ID: W->Id = Value; break;
    case GWLP_HWNDPARENT:
      // Only top-level windows take an owner. The owner becomes the top-level ancestor of the
      // given window, and a window named as its own owner gets none. For a child nothing changes,
      // but the old value is still returned.
      if (!W->IsChildWindow()) {
        TWindow* O = CheckWindow(reinterpret_cast<HWND>(Value));
        W->Owner = O != nullptr && O != DesktopWindow() ? TopLevelOf(O) : nullptr;
        if (W->Owner == W) W->Owner = nullptr;
        NormaliseTopOrder();
        ScreenChanged();
      }
      break;
    default: return 0;
  }
  return Old;
}

BOOL SetWindowText(HWND Wnd, const std::string& Text) {
  // The text is stored only through the procedure's WM_SETTEXT handling, so a procedure that
  // ignores the message leaves the text unchanged. The result is 1 either way.
  if (CheckWindow(Wnd) == nullptr) return 0;
  SendMessage(Wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
  return 1;
}

std::string GetWindowText(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  // The stored text is read directly, without a message.
  return W != nullptr ? W->Text : std::string();
}

// ---- Position, size, order, visibility -------------------------------------------------------

BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || W == DesktopWindow()) return 0;
  WINDOWPOS Pos{W, InsertAfter, X, Y, CX, CY, Flags};
  // With SWP_NOMOVE or SWP_NOSIZE the current values are filled in, so WM_WINDOWPOSCHANGING sees
  // the position that will take effect.
  if (Flags & SWP_NOMOVE) {
    Pos.x = W->Rect.Left;
    Pos.y = W->Rect.Top;
  }
  if (Flags & SWP_NOSIZE) {
    Pos.cx = W->Rect.Width();
    Pos.cy = W->Rect.Height();
  }
  if ((Flags & SWP_NOSENDCHANGING) == 0) {
    SendMessage(W, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Pos));
    if (!CheckWindow(W)) return 0;
  }
  // The procedure may have rewritten any field of Pos, the flags and insert-after included.
  // Everything below uses Pos.
  Flags = Pos.flags;
  const TRect NewRect = Bounds(Pos.x, Pos.y, std::max(0, Pos.cx), std::max(0, Pos.cy));
  // Moved and Sized compare with the current rectangle, so asking for the current position counts
  // as neither.
  const bool Moved =
      (Flags & SWP_NOMOVE) == 0 && (NewRect.Left != W->Rect.Left || NewRect.Top != W->Rect.Top);
  const bool Sized = (Flags & SWP_NOSIZE) == 0 &&
                     (NewRect.Width() != W->Rect.Width() || NewRect.Height() != W->Rect.Height());
  // Reorder holds whenever SWP_NOZORDER is absent, even if the order ends up the same.
  const bool Reorder = (Flags & SWP_NOZORDER) == 0;
  // Show and Hide hold only when visibility actually changes.
  const bool Show = (Flags & SWP_SHOWWINDOW) && !(W->Style & WS_VISIBLE);
  const bool Hide = (Flags & SWP_HIDEWINDOW) && (W->Style & WS_VISIBLE);
  const bool Redraw = (Flags & SWP_NOREDRAW) == 0;
  const bool WasVisible = (W->Style & WS_VISIBLE) != 0;

  // The covered area is invalidated before anything changes, while the rectangle and order are
  // still the old ones.
  if (WasVisible && Redraw && (Moved || Sized || Hide || Reorder)) InvalidateUnder(W);
  if (Hide) W->Style &= ~WS_VISIBLE;
  if (Reorder) {
    if (!W->IsChildWindow()) {
      // For top-level windows, HWND_TOPMOST and HWND_NOTOPMOST set or clear the topmost flag
      // before placement, so the normalising that follows sorts by the new flag.
      if (Pos.hwndInsertAfter == HWND_TOPMOST) W->ExStyle |= WS_EX_TOPMOST;
      if (Pos.hwndInsertAfter == HWND_NOTOPMOST) W->ExStyle &= ~WS_EX_TOPMOST;
    }
    PlaceInZOrder(W, Pos.hwndInsertAfter);
  }
  if (Moved || Sized) {
    W->Rect = NewRect;
    ResizeSurface(W);
  }
  // The client area is recomputed on a size or frame change. WM_NCCALCSIZE may destroy the window.
  if (Sized || (Flags & SWP_FRAMECHANGED)) {
    CalcClient(W);
    if (!CheckWindow(W)) return 0;
  }
  if (Show) W->Style |= WS_VISIBLE;
  if ((W->Style & WS_VISIBLE) && Redraw &&
      (Show || Sized || Moved || Reorder || (Flags & SWP_FRAMECHANGED))) {
    // A top-level window that only moved or changed order is not invalidated, and its surface is
    // kept as it is. A child is invalidated whole on any of these changes.
    if (Show || Sized || (Flags & SWP_FRAMECHANGED) || W->IsChildWindow()) InvalidateWhole(W);
  }
  ScreenChanged();
  Pos.x = W->Rect.Left;
  Pos.y = W->Rect.Top;
  Pos.cx = W->Rect.Width();
  Pos.cy = W->Rect.Height();
  // The flags report what actually changed. NOMOVE and NOSIZE are added when position or size
  // stayed the same, even if the caller asked to change them. DefWindowProc uses these flags to
  // choose WM_MOVE and WM_SIZE. The message is sent even when nothing changed.
  Pos.flags = Flags | (Moved ? 0 : SWP_NOMOVE) | (Sized ? 0 : SWP_NOSIZE);
  SendMessage(W, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Pos));
  return 1;
}

BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint) {
  // SWP_NOZORDER keeps the order, and Repaint false adds SWP_NOREDRAW.
  return SetWindowPos(Wnd, nullptr, X, Y, Width, Height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND Wnd) {
  return SetWindowPos(Wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns the previous visibility. Any command other than SW_HIDE shows the window. When
// visibility would not change, no message is sent.
BOOL ShowWindow(HWND Wnd, int CmdShow) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || W == DesktopWindow()) return 0;
  const bool Was = (W->Style & WS_VISIBLE) != 0;
  const bool Want = CmdShow != SW_HIDE;
  if (Was == Want) return Was;
  SendMessage(W, WM_SHOWWINDOW, Want ? 1 : 0, 0);
  if (!CheckWindow(W)) return Was;
  UINT Flags = SWP_NOMOVE | SWP_NOSIZE | (Want ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  // Only a show of a top-level window, without SW_SHOWNA or SW_SHOWNOACTIVATE, raises it to the
  // top and activates it. Hides, child shows and no-activate shows keep the z-order.
  const bool Activate =
      Want && CmdShow != SW_SHOWNA && CmdShow != SW_SHOWNOACTIVATE && !W->IsChildWindow();
  if (!Activate) Flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPos(W, HWND_TOP, 0, 0, 0, 0, Flags);
  if (!CheckWindow(W)) return Was;
  // A window with WS_EX_NOACTIVATE is raised but not activated.
  if (Activate && !(W->ExStyle & WS_EX_NOACTIVATE)) SetActiveWindow(W);
  return Was;
}

BOOL IsWindowVisible(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  return W != nullptr && VisibleChain(W);
}

// Returns the previous disabled state. Disabling takes the focus away when it is on the window or
// any descendant, and releases the capture only when the window itself holds it.
BOOL EnableWindow(HWND Wnd, BOOL Enable) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  const bool WasDisabled = (W->Style & WS_DISABLED) != 0;
  // Enable is compared as a boolean, so any nonzero value enables. With no change, no WM_ENABLE is
  // sent.
  if (WasDisabled == !Enable) return WasDisabled;
  if (Enable) {
    W->Style &= ~WS_DISABLED;
  } else {
    W->Style |= WS_DISABLED;
    if (GetFocus() == W || IsChild(W, GetFocus())) SetFocus(nullptr);
    if (GetCapture() == W) ReleaseCapture();
  }
  SendMessage(W, WM_ENABLE, Enable ? 1 : 0, 0);
  return WasDisabled;
}

BOOL IsWindowEnabled(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  return W != nullptr && (W->Style & WS_DISABLED) == 0;
}

// ---- Coordinates -----------------------------------------------------------------------------

BOOL GetWindowRect(HWND Wnd, RECT* Rect) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || Rect == nullptr) return 0;
  // The whole window, frame included, in screen coordinates.
  const TPoint P = ScreenOrigin(W);
  *Rect = Bounds(P.X, P.Y, W->Rect.Width(), W->Rect.Height());
  return 1;
}

BOOL GetClientRect(HWND Wnd, RECT* Rect) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || Rect == nullptr) return 0;
  *Rect = {0, 0, W->Client.Width(), W->Client.Height()};
  return 1;
}

namespace {
// The screen position of the client area's top-left corner.
TPoint ClientScreenOrigin(TWindow* W) {
  const TPoint P = ScreenOrigin(W);
  return {P.X + W->Client.Left, P.Y + W->Client.Top};
}
}  // namespace

BOOL ClientToScreen(HWND Wnd, POINT* Point) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || Point == nullptr) return 0;
  const TPoint O = ClientScreenOrigin(W);
  Point->X += O.X;
  Point->Y += O.Y;
  return 1;
}

BOOL ScreenToClient(HWND Wnd, POINT* Point) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || Point == nullptr) return 0;
  const TPoint O = ClientScreenOrigin(W);
  Point->X -= O.X;
  Point->Y -= O.Y;
  return 1;
}

// A null or unknown window stands for screen coordinates, with origin 0,0. Points may be null. The
// result packs DX in the low 16 bits and DY in the high 16 bits. Example: from a client at
// (100,50) to one at (30,20), DX = 70 and DY = 30, so the result is 30*65536+70 = 1966150.
int MapWindowPoints(HWND From, HWND To, POINT* Points, UINT Count) {
  TPoint A, B;
  if (TWindow* F = CheckWindow(From)) A = ClientScreenOrigin(F);
  if (TWindow* T = CheckWindow(To)) B = ClientScreenOrigin(T);
  const int DX = A.X - B.X, DY = A.Y - B.Y;
  for (UINT I = 0; Points != nullptr && I < Count; ++I) {
    Points[I].X += DX;
    Points[I].Y += DY;
  }
  return static_cast<int>((static_cast<unsigned>(DY & 0xFFFF) << 16) |
                          static_cast<unsigned>(DX & 0xFFFF));
}

// ---- Regions and layering --------------------------------------------------------------------

int SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw) {
  // Always 1 for a live window. A null or unknown region removes the window region. The region's
  // data is copied into the window and the region object is deleted, so the caller's handle is
  // gone afterwards. The covered area is invalidated both before and after.
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  TGdiRegion* R = CheckRegion(Rgn);
  if ((W->Style & WS_VISIBLE) && Redraw) InvalidateUnder(W);
  W->HasRegion = R != nullptr;
  W->Region = R != nullptr ? R->Data : TRegionData();
  if (R != nullptr) DeleteObject(R);  // the window owns the region from now on
  if ((W->Style & WS_VISIBLE) && Redraw) InvalidateWhole(W);
  ScreenChanged();
  return 1;
}

// Copies the window region into the caller's region and returns its kind. ERROR_REGION is returned
// when either handle is invalid or no region is set.
int GetWindowRgn(HWND Wnd, HRGN Rgn) {
  TWindow* W = CheckWindow(Wnd);
  TGdiRegion* R = CheckRegion(Rgn);
  if (W == nullptr || R == nullptr || !W->HasRegion) return ERROR_REGION;
  R->Data = W->Region;
  return R->Data.Kind();
}

// Works only for layered windows. Alpha applies only with LWA_ALPHA, otherwise 255 is used. The
// call switches the window from per-pixel content back to attribute mode.
BOOL SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || !(W->ExStyle & WS_EX_LAYERED)) return 0;
  W->LayerKey = Key;
  W->LayerAlpha = (Flags & LWA_ALPHA) ? Alpha : 255;
  W->LayerFlags = Flags;
  W->HasLayerPixels = false;
  W->LayerPixels.clear();
  ScreenChanged();
  return 1;
}

BOOL GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags) {
  TWindow* W = CheckWindow(Wnd);
  // Fails while per-pixel content from UpdateLayeredWindow is in effect.
  if (W == nullptr || !(W->ExStyle & WS_EX_LAYERED) || W->HasLayerPixels) return 0;
  if (Key) *Key = W->LayerKey;
  if (Alpha) *Alpha = W->LayerAlpha;
  if (Flags) *Flags = W->LayerFlags;
  return 1;
}

// Works only for top-level layered windows. Dst or Size first moves or resizes through
// SetWindowPos, so the surface size read below is the new one, possibly clipped as in
// ResizeSurface. Layer pixels are sized to the surface and zeroed, and without a source DC they
// stay zero.
BOOL UpdateLayeredWindow(HWND Wnd, HDC /*DstDC*/, const POINT* Dst, const TSize* Size, HDC SrcDC,
                         const POINT* SrcPos, COLORREF Key, const BLENDFUNCTION* Blend,
                         DWORD Flags) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || W->IsChildWindow() || !(W->ExStyle & WS_EX_LAYERED)) return 0;
  if (Dst != nullptr || Size != nullptr) {
    const int X = Dst ? Dst->X : W->Rect.Left, Y = Dst ? Dst->Y : W->Rect.Top;
    const int CX = Size ? Size->cx : W->Rect.Width(), CY = Size ? Size->cy : W->Rect.Height();
    SetWindowPos(W, nullptr, X, Y, CX, CY, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!CheckWindow(W)) return 0;
  }
  const int WW = W->SurfaceWidth, WH = W->SurfaceHeight;
  W->LayerKey = Key;
  W->LayerFlags = Flags;
  W->LayerAlpha = (Blend != nullptr && !(Flags & ULW_OPAQUE)) ? Blend->SourceConstantAlpha : 255;
  W->HasLayerPixels = true;
  W->LayerPixels.assign(static_cast<std::size_t>(WW) * WH, 0);
  if (SrcDC != nullptr && WW > 0 && WH > 0) {
    // Read the source through a section of our own, whatever kind of DC it is.
    void* Bits = nullptr;
    BITMAPINFO Info;
    Info.bmiHeader.biWidth = WW;
    // A negative height makes the rows top-down, so row 0 of the section matches row 0 of
    // LayerPixels.
    Info.bmiHeader.biHeight = -WH;
    Info.bmiHeader.biBitCount = 32;
    HBITMAP B = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HDC Mem = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Mem, B);
    BitBlt(Mem, 0, 0, WW, WH, SrcDC, SrcPos ? SrcPos->X : 0, SrcPos ? SrcPos->Y : 0, SRCCOPY);
    const auto* P = static_cast<const TPixel*>(Bits);
    // Per-pixel alpha needs AC_SRC_ALPHA in the blend, ULW_ALPHA in the flags and no ULW_OPAQUE.
    // Otherwise the alpha byte of each pixel is forced to full.
    const bool PerPixel = Blend != nullptr && (Blend->AlphaFormat & AC_SRC_ALPHA) &&
                          (Flags & ULW_ALPHA) && !(Flags & ULW_OPAQUE);
    for (std::size_t I = 0; I < W->LayerPixels.size(); ++I) {
      W->LayerPixels[I] = PerPixel ? P[I] : (P[I] | 0xFF000000u);
    }
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(B);
  }
  // The whole surface is reported as damaged.
  BackendHooks().SurfaceDamaged(W, TRect{0, 0, WW, WH});
  ScreenChanged();
  return 1;
}

// ---- Default handling ------------------------------------------------------------------------

namespace {

constexpr COLORREF kFrameOuter = RGB(84, 92, 104);
constexpr COLORREF kFrameFill = RGB(226, 230, 236);
constexpr COLORREF kCaptionActive = RGB(52, 104, 168);
constexpr COLORREF kCaptionInactive = RGB(150, 160, 174);
constexpr COLORREF kEdgeOuter = RGB(148, 156, 168);
constexpr COLORREF kEdgeInner = RGB(214, 218, 224);

// An empty rectangle draws nothing. A temporary brush is created and deleted on each call.
void Fill(HDC DC, const TRect& R, COLORREF C) {
  if (R.IsEmpty()) return;
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

void Frame(HDC DC, const TRect& R, COLORREF C) {
  if (R.IsEmpty()) return;
  HBRUSH B = CreateSolidBrush(C);
  FrameRect(DC, &R, B);
  DeleteObject(B);
}

// The frame in window coordinates of DC: outer line, frame band, caption bar, client edge.
// The frame is painted again with the next paint messages (a new title, a new activation).
void MarkFrameDirty(TWindow* W) {
  // Only windows with a non-client area get the flag. A window whose client covers its whole
  // rectangle has no frame to repaint.
  if (W->Client != TRect{0, 0, W->Rect.Width(), W->Rect.Height()}) W->FrameDirty = true;
}

// The title in the caption bar: bold, white when active, left-aligned with a margin, cut with
// an ellipsis when it does not fit.
void PaintCaptionText(HDC DC, const TRect& Bar, const std::string& Text, bool Active) {
  // An empty title draws nothing. The font is created and deleted on each call.
  if (Text.empty()) return;
  LOGFONT L;
  L.lfHeight = -12;
  L.lfWeight = FW_BOLD;
  L.lfFaceName = "Tahoma";
  HFONT Font = CreateFontIndirect(&L);
  HGDIOBJ Old = SelectObject(DC, Font);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Active ? RGB(255, 255, 255) : RGB(235, 238, 242));
  TRect R{Bar.Left + 6, Bar.Top, Bar.Right - 6, Bar.Bottom};
  DrawText(DC, Text, &R, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(DC, Old);
  DeleteObject(Font);
}

// Draws in the DC's window coordinates and does nothing when the client covers the whole window.
// With the client excluded from the clip, the fills of the whole rectangle touch only the frame.
// The drawing order is fill, outer line, caption bar, then client edge. The caption is drawn
// active when the window's top-level ancestor is the active window.
void PaintFrame(TWindow* W, HDC DC) {
  const TRect All{0, 0, W->Rect.Width(), W->Rect.Height()};
  const TRect& C = W->Client;
  if (C == All) return;
  SaveDC(DC);
  ExcludeClipRect(DC, C.Left, C.Top, C.Right, C.Bottom);
  const int F = FrameWidth(W->Style);
  Fill(DC, All, kFrameFill);
  if (F > 0) Frame(DC, All, kFrameOuter);
  if ((W->Style & WS_CAPTION) == WS_CAPTION) {
    const bool Active = GetActiveWindow() == TopLevelOf(W);
    // The bar lies inside the frame band, from F to F plus the caption height. For F = 4 that is
    // rows 4 to 27.
    const TRect Bar{F, F, All.Right - F, F + GetSystemMetrics(SM_CYCAPTION)};
    Fill(DC, Bar, Active ? kCaptionActive : kCaptionInactive);
    PaintCaptionText(DC, Bar, W->Text, Active);
  }
  if (W->ExStyle & WS_EX_CLIENTEDGE) {
    const int E = GetSystemMetrics(SM_CXEDGE);
    // The client edge occupies the E-pixel band around the client area. The second, inner line is
    // drawn only when E is above 1.
    const TRect Outer{C.Left - E, C.Top - E, C.Right + E, C.Bottom + E};
    Frame(DC, Outer, kEdgeOuter);
    if (E > 1)
      Frame(DC, {Outer.Left + 1, Outer.Top + 1, Outer.Right - 1, Outer.Bottom - 1}, kEdgeInner);
  }
  RestoreDC(DC, -1);
}

// The screen point is converted to window coordinates first. The tests run in order: outside,
// client, caption bar, then the thick-frame edges with corners first, and HTBORDER for the rest.
// Example with F = 4 on a 200-wide window: (2,2) gives HTTOPLEFT and (2,10) gives HTLEFT.
LRESULT HitTest(TWindow* W, TPoint Screen) {
  const TPoint O = ScreenOrigin(W);
  const int X = Screen.X - O.X, Y = Screen.Y - O.Y;
  const TRect All{0, 0, W->Rect.Width(), W->Rect.Height()};
  if (!All.Contains(X, Y)) return HTNOWHERE;
  if (W->Client.Contains(X, Y)) return HTCLIENT;
  const int F = FrameWidth(W->Style);
  if ((W->Style & WS_CAPTION) == WS_CAPTION && Y >= F && Y < F + GetSystemMetrics(SM_CYCAPTION) &&
      X >= F && X < All.Right - F) {
    return HTCAPTION;
  }
  if (W->Style & WS_THICKFRAME) {
    const bool L = X < F, R = X >= All.Right - F, T = Y < F, B = Y >= All.Bottom - F;
    if (T && L) return HTTOPLEFT;
    if (T && R) return HTTOPRIGHT;
    if (B && L) return HTBOTTOMLEFT;
    if (B && R) return HTBOTTOMRIGHT;
    if (L) return HTLEFT;
    if (R) return HTRIGHT;
    if (T) return HTTOP;
    if (B) return HTBOTTOM;
  }
  return HTBORDER;
}

// Starts with the DC in window coordinates. The erase and client-painting messages go through the
// procedure and may destroy the window, hence the checks. Children are painted bottom to top from
// a reversed copy. Each child gets its rectangle as clip and origin, and receives WM_PRINT with
// PRF_NONCLIENT added so its frame is painted too.
void PrintWindow(TWindow* W, HDC DC, LPARAM Flags) {
  if ((Flags & PRF_CHECKVISIBLE) && !VisibleChain(W)) return;
  if (Flags & PRF_NONCLIENT) PaintFrame(W, DC);
  SaveDC(DC);
  // From here on the DC's origin is the client area's top-left corner.
  OffsetWindowOrgEx(DC, -W->Client.Left, -W->Client.Top, nullptr);
  IntersectClipRect(DC, 0, 0, W->Client.Width(), W->Client.Height());
  const WPARAM D = reinterpret_cast<WPARAM>(DC);
  if (Flags & PRF_ERASEBKGND) SendMessage(W, WM_ERASEBKGND, D, 0);
  if ((Flags & PRF_CLIENT) && CheckWindow(W)) SendMessage(W, WM_PRINTCLIENT, D, Flags);
  if ((Flags & PRF_CHILDREN) && CheckWindow(W)) {
    std::vector<TWindow*> Kids(W->Children.rbegin(), W->Children.rend());  // bottom first
    for (TWindow* C : Kids) {
      if (!CheckWindow(C) || !(C->Style & WS_VISIBLE)) continue;
      SaveDC(DC);
      IntersectClipRect(DC, C->Rect.Left, C->Rect.Top, C->Rect.Right, C->Rect.Bottom);
      OffsetWindowOrgEx(DC, -C->Rect.Left, -C->Rect.Top, nullptr);
      SendMessage(C, WM_PRINT, D, Flags | PRF_NONCLIENT);
      RestoreDC(DC, -1);
    }
  }
  RestoreDC(DC, -1);
}

}  // namespace

LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  switch (Msg) {
    // Accepts creation; returning 0 here would make CreateWindowEx destroy the window.
    case WM_NCCREATE: return 1;
    case WM_NCCALCSIZE: {
      auto* R = reinterpret_cast<TRect*>(lParam);
      // A null rectangle is ignored.
      if (R != nullptr) *R = DefaultClient(W, *R);
      return 0;
    }
    case WM_NCPAINT: {
      HDC DC = GetWindowDC(W);
      PaintFrame(W, DC);
      ReleaseDC(W, DC);
      return 0;
    }
    case WM_PAINT:
      // A zero wParam is a real paint, so only BeginPaint and EndPaint run, with nothing drawn. A
      // nonzero wParam carries a DC from WM_PRINTCLIENT and does nothing.
      if (wParam == 0) {
        PAINTSTRUCT PS;
        BeginPaint(W, &PS);
        EndPaint(W, &PS);
      }
      return 0;
    case WM_ERASEBKGND: {
      // Fills the client area with the class background and returns 1 only for classes registered
      // with a background. Otherwise it returns 0, meaning nothing was erased.
      auto It = Mgr().Classes.find(W->ClassName);
      if (It == Mgr().Classes.end() || !It->second.HasBackground) return 0;
      Fill(reinterpret_cast<HDC>(wParam), {0, 0, W->Client.Width(), W->Client.Height()},
           It->second.Background);
      return 1;
    }
    case WM_PRINT: PrintWindow(W, reinterpret_cast<HDC>(wParam), lParam); return 0;
    // Forwarded as WM_PAINT with the DC in wParam. A procedure that paints in WM_PAINT has to draw
    // into that DC when wParam is nonzero.
    case WM_PRINTCLIENT: SendMessage(W, WM_PAINT, wParam, 0); return 0;
    case WM_SETTEXT:
      // A null pointer clears the text. Captioned windows mark their frame so the new title is
      // repainted.
      W->Text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      BackendHooks().WindowsChanged();
      if ((W->Style & WS_CAPTION) == WS_CAPTION) MarkFrameDirty(W);
      return 1;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(W->Text.size());
    case WM_SETREDRAW: W->Redraw = wParam != 0; return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* P = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (P == nullptr) return 0;
      if (!(P->flags & SWP_NOMOVE)) {
        // WM_MOVE carries the client area's top-left in the parent's coordinates, the rectangle
        // plus the client offset. WM_SIZE carries the client size.
        SendMessage(W, WM_MOVE, 0,
                    MakeLParam(W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top));
      }
      if (!(P->flags & SWP_NOSIZE) && CheckWindow(W)) {
        SendMessage(W, WM_SIZE, 0, MakeLParam(W->Client.Width(), W->Client.Height()));
      }
      return 0;
    }
    case WM_NCHITTEST: return HitTest(W, {GetXLParam(lParam), GetYLParam(lParam)});
    case WM_MOUSEACTIVATE: return (W->ExStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    // A change in activation marks the frame, so the caption colour is repainted. The answer 1
    // accepts the change.
    case WM_NCACTIVATE: MarkFrameDirty(W); return 1;
    // The default answer to WM_CLOSE destroys the window.
    case WM_CLOSE: DestroyWindow(W); return 0;
    default: return 0;
  }
}

// Fixed metrics, except the screen size, which comes from ScreenSize; unknown indexes give 0. The
// frame and caption values here set the sizes used by DefaultClient, PaintFrame and HitTest.
int GetSystemMetrics(int Index) {
  switch (Index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      const TSize S = ScreenSize();
      return Index == SM_CXSCREEN ? S.cx : S.cy;
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 24;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
  }
}

// ---- The view of back ends ---------------------------------------------------------------------

TTopLevelView TopLevelView(const TWindow* W) {
  // Gathers the fields back ends need for a top-level window, including its surface and layer
  // pixels, into one view.
  return {W->Owner,      W->Style,      W->ExStyle,  W->Rect,           W->Text,
          W->HasRegion,  W->Region,     W->Pixels,   W->SurfaceWidth,   W->SurfaceHeight,
          W->LayerAlpha, W->LayerFlags, W->LayerKey, W->HasLayerPixels, W->LayerPixels};
}

// The live list of top-level windows in z-order, topmost first. It changes as windows are created,
// destroyed or reordered.
const std::vector<TWindow*>& TopLevelWindows() { return DesktopWindow()->Children; }

}  // namespace lx
