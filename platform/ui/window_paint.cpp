// Painting: backing surfaces, visible regions, device contexts of windows, invalid areas and
// the WM_PAINT messages the queue makes up for them.
#include <algorithm>
#include <optional>

#include "platform/ui/backend_hooks.h"
#include "platform/ui/clock.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_internal.h"

namespace lx {

// Exposes the window's pixel buffer as a top-down 32-bit view with four bytes per pixel, so a
// surface 100 pixels wide has a pitch of 400. A null window or a window with no pixels yields a
// default view.
TPixelView TWindowTarget::Surface() {
  TPixelView V;
  if (Wnd == nullptr || Wnd->Pixels.empty()) return V;
  V.Top = reinterpret_cast<BYTE*>(Wnd->Pixels.data());
  V.Pitch = static_cast<std::ptrdiff_t>(Wnd->SurfaceWidth) * 4;
  V.Width = Wnd->SurfaceWidth;
  V.Height = Wnd->SurfaceHeight;
  V.BitCount = 32;
  return V;
}

// The backend is told about the damage only when there is a window, but the screen is always
// marked changed.
void TWindowTarget::Changed(const TRect& Rect) {
  if (Wnd != nullptr) BackendHooks().SurfaceDamaged(Wnd, Rect);
  ScreenChanged();
}

namespace {

// What of W (its client area, or the whole window) can be drawn on, in W's top-level
// surface coordinates: inside every parent's client area and region, without the siblings
// above it that WS_CLIPSIBLINGS asks to leave out, and without its children under
// WS_CLIPCHILDREN.
TRegionData VisibleRegion(TWindow* W, bool ClientOnly) {
  // A hidden window, or a hidden ancestor below the top level, leaves nothing to draw on. The
  // top-level window's own style is not checked here.
  for (TWindow* A = W; A->IsChildWindow(); A = A->Parent) {
    if (!(A->Style & WS_VISIBLE)) return {};
  }
  const TPoint O = OriginInTop(W);
  // Client is in window coordinates. The whole-window area starts at the window's own corner.
  TRect Area = ClientOnly ? W->Client : TRect{0, 0, W->Rect.Width(), W->Rect.Height()};
  TRegionData R(Area.Offset(O.X, O.Y));
  if (W->HasRegion) {
    TRegionData G = W->Region;
    G.Offset(O.X, O.Y);
    R = TRegionData::Combine(R, G, RGN_AND);
  }
  if (ClientOnly && (W->Style & WS_CLIPCHILDREN)) {
    // A child's Rect is relative to its parent's client area, so each child's shape is moved by
    // W's client corner.
    const TPoint CO{O.X + W->Client.Left, O.Y + W->Client.Top};
    for (TWindow* C : W->Children) {
      if (!(C->Style & WS_VISIBLE)) continue;
      TRegionData S = WindowShape(C);
      S.Offset(CO.X, CO.Y);
      R = TRegionData::Combine(R, S, RGN_DIFF);
    }
  }
  // Each ancestor clips in turn. A parent's Children list runs from top to bottom, so the siblings
  // before A are the ones above it.
  for (TWindow* A = W; A->IsChildWindow(); A = A->Parent) {
    TWindow* P = A->Parent;
    const TPoint PO = OriginInTop(P);
    const TPoint PC{PO.X + P->Client.Left, PO.Y + P->Client.Top};
    R = TRegionData::Combine(R, TRegionData(P->Client.Offset(PO.X, PO.Y)), RGN_AND);
    if (P->HasRegion) {
      TRegionData G = P->Region;
      G.Offset(PO.X, PO.Y);
      R = TRegionData::Combine(R, G, RGN_AND);
    }
    if (A->Style & WS_CLIPSIBLINGS) {
      for (TWindow* S : P->Children) {
        if (S == A) break;
        if (!(S->Style & WS_VISIBLE)) continue;
        TRegionData Sh = WindowShape(S);
        Sh.Offset(PC.X, PC.Y);
        R = TRegionData::Combine(R, Sh, RGN_DIFF);
      }
    }
  }
  return R;
}

// A DC on W's top-level surface whose device origin is W's client (or window) corner.
HDC MakeWindowDC(TWindow* W, bool ClientOnly, const TRegionData* Limit) {
  TWindow* T = TopLevelOf(W);
  if (T == nullptr || !T->Target) return nullptr;
  const TPoint O = OriginInTop(W);
  const TPoint Corner = ClientOnly ? TPoint{O.X + W->Client.Left, O.Y + W->Client.Top} : O;
  const TSize Size = ClientOnly ? TSize{W->Client.Width(), W->Client.Height()}
                                : TSize{W->Rect.Width(), W->Rect.Height()};
  TRegionData Clip = VisibleRegion(W, ClientOnly);
  // Moves the region from top-level surface coordinates to the DC's origin. Limit is expected in
  // these coordinates: client coordinates when ClientOnly is set.
  Clip.Offset(-Corner.X, -Corner.Y);
  if (Limit != nullptr) Clip = TRegionData::Combine(Clip, *Limit, RGN_AND);
  return CreateTargetDC(T->Target, Corner, Size, &Clip);
}

// The window and its parents let it paint: shown, and none has redraw turned off.
bool MayPaint(TWindow* W) {
  // Walks up while the window is a child. The top-level window is checked too, and then the loop
  // stops.
  for (TWindow* A = W; A != nullptr; A = A->IsChildWindow() ? A->Parent : nullptr) {
    if (!(A->Style & WS_VISIBLE) || !A->Redraw) return false;
  }
  return true;
}

bool NeedsPaint(const TWindow* W) {
  return !W->Update.Empty() || W->InternalPaint || W->FrameDirty;
}

bool HasFrame(const TWindow* W) {
  // A client rect smaller than the window rect means there is a non-client frame to paint.
  return W->Client != TRect{0, 0, W->Rect.Width(), W->Rect.Height()};
}

// Adds Rgn (client coordinates of W; null: all of it) to W's invalid area and, when asked,
// to the children it covers.
void AddInvalid(TWindow* W, const TRegionData* Rgn, UINT Flags) {
  if (!MayPaint(W)) return;
  const TRect ClientArea{0, 0, W->Client.Width(), W->Client.Height()};
  // The given region is clipped to the client area. A null region means the whole client area.
  TRegionData R = Rgn != nullptr ? TRegionData::Combine(*Rgn, TRegionData(ClientArea), RGN_AND)
                                 : TRegionData(ClientArea);
  if (!R.Empty()) {
    W->Update = TRegionData::Combine(W->Update, R, RGN_OR);
    if (Flags & RDW_ERASE) W->EraseNeeded = true;
  }
  if ((Flags & RDW_FRAME) && HasFrame(W)) W->FrameDirty = true;
  if (Flags & RDW_INTERNALPAINT) W->InternalPaint = true;
  // Children are reached when RDW_ALLCHILDREN is set, or when neither RDW_NOCHILDREN nor
  // WS_CLIPCHILDREN holds.
  const bool Children =
      (Flags & RDW_ALLCHILDREN) || (!(Flags & RDW_NOCHILDREN) && !(W->Style & WS_CLIPCHILDREN));
  if (!Children) return;
  for (TWindow* C : W->Children) {
    if (!(C->Style & WS_VISIBLE)) continue;
    TRegionData Part = TRegionData::Combine(R, WindowShape(C), RGN_AND);
    if (Part.Empty()) continue;
    // Any part of the child's shape outside its client area lies on its frame, so only then does
    // the frame become dirty.
    const bool TouchesFrame =
        !TRegionData::Combine(Part, TRegionData(C->Client.Offset(C->Rect.Left, C->Rect.Top)),
                              RGN_DIFF)
             .Empty();
    // Converts from W's client coordinates to the child's. With Rect.Left 10 and Client.Left 2,
    // parent x 15 becomes child x 3.
    Part.Offset(-C->Rect.Left - C->Client.Left, -C->Rect.Top - C->Client.Top);
    // Frame and internal-paint requests are not inherited. The frame comes back only when this
    // child's frame is touched.
    UINT ChildFlags = Flags & ~(RDW_FRAME | RDW_INTERNALPAINT);
    if (TouchesFrame) ChildFlags |= RDW_FRAME;
    AddInvalid(C, &Part, ChildFlags);
  }
}

// A window that does not clip its siblings paints over the ones above it; they are painted
// again after it, where they overlap the area.
void InvalidateSiblingsAbove(TWindow* W, const TRegionData* Rgn, UINT Flags) {
  // Only a child that does not clip its siblings overdraws them.
  if (!W->IsChildWindow() || (W->Style & WS_CLIPSIBLINGS)) return;
  const TPoint C{W->Rect.Left + W->Client.Left, W->Rect.Top + W->Client.Top};
  TRegionData Area(TRect{0, 0, W->Client.Width(), W->Client.Height()});
  if (Rgn != nullptr) Area = TRegionData::Combine(Area, *Rgn, RGN_AND);
  Area.Offset(C.X, C.Y);  // the parent's client coordinates
  for (TWindow* S : W->Parent->Children) {
    if (S == W) break;
    if (!(S->Style & WS_VISIBLE)) continue;
    TRegionData Part = TRegionData::Combine(Area, WindowShape(S), RGN_AND);
    if (Part.Empty()) continue;
    Part.Offset(-S->Rect.Left - S->Client.Left, -S->Rect.Top - S->Client.Top);
    // RDW_FRAME is always passed, but AddInvalid marks the frame only for siblings that have one.
    AddInvalid(S, &Part, (Flags & ~RDW_INTERNALPAINT) | RDW_FRAME);
  }
}

void RemoveInvalid(TWindow* W, const TRegionData* Rgn, UINT Flags) {
  // A null region clears everything, internal paint included. Otherwise Rgn is taken in W's client
  // coordinates.
  W->Update = Rgn != nullptr ? TRegionData::Combine(W->Update, *Rgn, RGN_DIFF) : TRegionData();
  if (Rgn == nullptr) W->InternalPaint = false;
  if (Flags & RDW_NOINTERNALPAINT) W->InternalPaint = false;
  // The erase request survives while any invalid area remains.
  if (W->Update.Empty()) W->EraseNeeded = false;
  if (Flags & RDW_NOFRAME) W->FrameDirty = false;
  const bool Children =
      (Flags & RDW_ALLCHILDREN) || (!(Flags & RDW_NOCHILDREN) && !(W->Style & WS_CLIPCHILDREN));
  if (!Children) return;
  for (TWindow* C : W->Children) {
    if (Rgn == nullptr) {
      RemoveInvalid(C, nullptr, Flags);
      continue;
    }
    TRegionData Part = *Rgn;
    // Moves Rgn into the child's client coordinates. This uses the same offset as AddInvalid but
    // does not clip to the child's shape.
    Part.Offset(-C->Rect.Left - C->Client.Left, -C->Rect.Top - C->Client.Top);
    RemoveInvalid(C, &Part, Flags);
  }
}

// Sends W its WM_PAINT; a procedure that leaves the area invalid (it ignored the message)
// gets it validated, so that the queue does not offer the same WM_PAINT forever.
void PaintNow(TWindow* W) {
  SendMessage(W, WM_PAINT, 0, 0);
  // The window may have been destroyed during the call, so each send is followed by a check.
  if (CheckWindow(W) == nullptr) return;
  if (W->FrameDirty) {
    W->FrameDirty = false;
    SendMessage(W, WM_NCPAINT, 1, 0);
    if (CheckWindow(W) == nullptr) return;
  }
  W->Update = TRegionData();
  W->EraseNeeded = false;
  W->InternalPaint = false;
}

// The first window that waits for its WM_PAINT: parents before children, lower siblings
// before upper ones, so that what lies on top is painted last.
TWindow* FindPaintable(TWindow* W, HWND Only) {
  // The desktop itself is never returned, only its descendants. A window that may not paint hides
  // its whole subtree from the search.
  const bool IsRoot = W == DesktopWindow();
  if (!IsRoot) {
    if (!MayPaint(W)) return nullptr;
    // With Only set, other windows are not returned, but the search still descends through them.
    if (NeedsPaint(W) && (Only == nullptr || Only == W)) return W;
  }
  // Reverse order visits the bottom sibling first, because Children lists the top sibling first.
  for (auto It = W->Children.rbegin(); It != W->Children.rend(); ++It) {
    if (TWindow* F = FindPaintable(*It, Only)) return F;
  }
  return nullptr;
}

// The removal flag is unused: the message is made up from window state each time. It keeps being
// offered until painting clears that state.
bool PaintSource(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT /*RemoveMsg*/) {
  // A 0..0 filter means all messages.
  if (!((FilterMin == 0 && FilterMax == 0) || (WM_PAINT >= FilterMin && WM_PAINT <= FilterMax))) {
    return false;
  }
  TWindow* W = FindPaintable(DesktopWindow(), Wnd);
  if (W == nullptr) return false;
  *Msg = TMsg{};
  Msg->hwnd = W;
  Msg->message = WM_PAINT;
  Msg->time = GetTickCount();
  return true;
}

LRESULT Dispatch(const TMsg* Msg) {
  TWindow* W = CheckWindow(Msg->hwnd);
  if (W == nullptr) return 0;
  if (Msg->message == WM_PAINT) {
    // State may have changed since the message was made, so both conditions are checked again.
    if (MayPaint(W) && NeedsPaint(W)) PaintNow(W);
    return 0;
  }
  return SendMessage(W, Msg->message, Msg->wParam, Msg->lParam);
}

void PaintTree(TWindow* W, bool Children) {
  if (!CheckWindow(W) || !MayPaint(W)) return;
  if (NeedsPaint(W)) PaintNow(W);
  // Painting may destroy W, hence the second check.
  if (!Children || !CheckWindow(W)) return;
  // A copy of the list, because painting may add, remove or reorder children.
  std::vector<TWindow*> Kids(W->Children.rbegin(), W->Children.rend());
  for (TWindow* C : Kids) PaintTree(C, true);
}

}  // namespace

void InstallWindowSystem() {
  SetWindowDispatcher(&Dispatch);
  SetPaintMessageSource(&PaintSource);
}

// A null window or the desktop gets the screen DC. Any other window gets a DC on its client area,
// clipped to what is visible.
HDC GetDC(HWND Wnd) {
  if (Wnd == nullptr) return GetScreenDC();
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return nullptr;
  if (W == DesktopWindow()) return GetScreenDC();
  return MakeWindowDC(W, true, nullptr);
}

HDC GetWindowDC(HWND Wnd) {
  if (Wnd == nullptr) return GetScreenDC();
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return nullptr;
  if (W == DesktopWindow()) return GetScreenDC();
  return MakeWindowDC(W, false, nullptr);
}

int ReleaseDC(HWND /*Wnd*/, HDC DC) { return DeleteDC(DC); }

// The frame is painted first. The update area is taken and cleared before drawing, so an
// invalidation made during painting produces a new WM_PAINT.
HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr || Paint == nullptr) return nullptr;
  if (W->FrameDirty) {
    W->FrameDirty = false;
    SendMessage(W, WM_NCPAINT, 1, 0);
    if (CheckWindow(W) == nullptr) return nullptr;
  }
  const TRegionData Area = W->Update;
  const bool Erase = W->EraseNeeded;
  W->Update = TRegionData();
  W->EraseNeeded = false;
  W->InternalPaint = false;
  HDC DC = MakeWindowDC(W, true, &Area);
  Paint->hdc = DC;
  Paint->rcPaint = Area.Box();
  // fErase stays true unless WM_ERASEBKGND was sent and returned nonzero.
  Paint->fErase = true;
  if (Erase && DC != nullptr) {
    Paint->fErase = SendMessage(W, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0) == 0;
  }
  return DC;
}

BOOL EndPaint(HWND /*Wnd*/, const PAINTSTRUCT* Paint) {
  if (Paint == nullptr || Paint->hdc == nullptr) return 0;
  DeleteDC(Paint->hdc);
  return 1;
}

BOOL InvalidateRect(HWND Wnd, const RECT* Rect, BOOL Erase) {
  return RedrawWindow(Wnd, Rect, nullptr, RDW_INVALIDATE | (Erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND Wnd, HRGN Rgn, BOOL Erase) {
  // A bad region handle fails here, before any redraw.
  if (Rgn != nullptr && CheckRegion(Rgn) == nullptr) return 0;
  return RedrawWindow(Wnd, nullptr, Rgn, RDW_INVALIDATE | (Erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND Wnd, const RECT* Rect) {
  // Only this window is validated, never its children.
  return RedrawWindow(Wnd, Rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND Wnd, RECT* Rect, BOOL Erase) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  if (Rect != nullptr) *Rect = W->Update.Box();
  if (Erase && W->EraseNeeded && !W->Update.Empty()) {
    HDC DC = MakeWindowDC(W, true, &W->Update);
    // The erase request stays set when the procedure returns zero from WM_ERASEBKGND.
    W->EraseNeeded = SendMessage(W, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0) == 0;
    DeleteDC(DC);
  }
  // Internal paint and a dirty frame do not count, only the invalid area.
  return !W->Update.Empty();
}

BOOL UpdateWindow(HWND Wnd) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  // Paints only W, not its children.
  PaintTree(W, false);
  return 1;
}

BOOL RedrawWindow(HWND Wnd, const RECT* Update, HRGN UpdateRgn, UINT Flags) {
  std::optional<TRegionData> Area;
  // A region takes precedence over a rectangle. A null window means the desktop.
  if (UpdateRgn != nullptr) {
    TGdiRegion* R = CheckRegion(UpdateRgn);
    if (R == nullptr) return 0;
    Area = R->Data;
  } else if (Update != nullptr) {
    Area = TRegionData(*Update);
  }
  return RedrawArea(Wnd != nullptr ? Wnd : DesktopWindow(), Area ? &*Area : nullptr, Flags);
}

BOOL RedrawArea(HWND Wnd, const TRegionData* Area, UINT Flags) {
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  // For the desktop, Area is ignored and validation does nothing. Every top-level window is
  // invalidated whole, with all of its children, and RDW_UPDATENOW is not honoured.
  if (W == DesktopWindow()) {
    // The whole screen: every top-level window.
    if (Flags & RDW_INVALIDATE) {
      for (TWindow* T : W->Children) AddInvalid(T, nullptr, Flags | RDW_ALLCHILDREN);
    }
    ScreenChanged();
    return 1;
  }
  // When both flags are set, invalidation wins.
  if (Flags & RDW_INVALIDATE) {
    AddInvalid(W, Area, Flags);
    InvalidateSiblingsAbove(W, Area, Flags);
  } else if (Flags & RDW_VALIDATE) {
    RemoveInvalid(W, Area, Flags);
  }
  // RDW_NOERASE is applied after the invalidation, so it overrides RDW_ERASE.
  if (Flags & RDW_NOERASE) W->EraseNeeded = false;
  if (Flags & RDW_UPDATENOW) PaintTree(W, !(Flags & RDW_NOCHILDREN));
  return 1;
}

}  // namespace lx
