#include "platform/backends/x11/x11.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/backends/x11/x11_keys.h"
#include "platform/core/utf8.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/clock.h"
#include "platform/graphics/composition.h"
#include "platform/ui/screen.h"
#include "platform/ui/toplevel_view.h"

// Xlib last: its macros (None, Bool, Status, KeyPress, ...) must not meet the headers above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>

namespace lx::x11 {

namespace {

// How an X window stands towards the window manager and which visual it has.
constexpr unsigned kDecorated = 1;  // managed, with the manager's frame and the caption as title
constexpr unsigned kOverride = 2;   // override-redirect: popups, hints, overlays, drop-downs
constexpr unsigned kArgb = 4;       // 32-bit visual with alpha (a compositor composes it)

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | EnterWindowMask | LeaveWindowMask |
                            StructureNotifyMask | FocusChangeMask;

// Damage rectangles kept apart per window before they are merged into their bounding box.
constexpr std::size_t kMaxDamageRects = 16;

// Events are read between messages at most this often (the wait reads them at once).
constexpr std::uint64_t kReadIntervalNs = 2000000;

int gLastError = 0;

int OnXError(Display*, XErrorEvent* E) {
  // Requests on windows that another client or the manager has just destroyed fail
  // harmlessly; remember the error for the few calls that check.
  gLastError = E->error_code;
  return 0;
}

std::uint64_t RealNs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

TRect Clip(const TRect& R, int W, int H) {
  return {std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, W), std::min(R.Bottom, H)};
}

// The pixels sent to one X window.
struct TImage {
  XImage* Image = nullptr;
  XShmSegmentInfo Shm{};
  bool Shared = false;
  int Width = 0;
  int Height = 0;
  TPixel* Row(int Y) const {
    return reinterpret_cast<TPixel*>(Image->data +
                                     static_cast<std::ptrdiff_t>(Y) * Image->bytes_per_line);
  }
};

// How the server's visual stores a pixel, for displays whose pixels are not 8 bits a
// channel in the order of ours (16-bit, 30-bit): rows are converted when they are put.
struct TPixelFormat {
  unsigned long Mask[3] = {0, 0, 0};  // red, green, blue
  int Shift[3] = {0, 0, 0};
  unsigned long Max[3] = {0, 0, 0};
  unsigned long To[3][256] = {};  // a channel's byte as the channel's bits in place

  void Init(const Visual* V) {
    const unsigned long Masks[3] = {V->red_mask, V->green_mask, V->blue_mask};
    for (int C = 0; C < 3; ++C) {
      Mask[C] = Masks[C];
      Shift[C] = 0;
      while (Mask[C] != 0 && !((Mask[C] >> Shift[C]) & 1ul)) ++Shift[C];
      Max[C] = Mask[C] >> Shift[C];
      for (unsigned long B = 0; B < 256; ++B) To[C][B] = ((B * Max[C] + 127) / 255) << Shift[C];
    }
  }
  unsigned long FromRgb(TPixel P) const {
    return To[0][(P >> 16) & 0xFFu] | To[1][(P >> 8) & 0xFFu] | To[2][P & 0xFFu];
  }
  TPixel ToRgb(unsigned long V) const {
    TPixel Out = 0xFF000000u;
    for (int C = 0; C < 3; ++C) {
      const unsigned long Ch = Max[C] != 0 ? ((V & Mask[C]) >> Shift[C]) * 255 : 0;
      Out |= static_cast<TPixel>(Max[C] != 0 ? (Ch + Max[C] / 2) / Max[C] : 0) << (16 - 8 * C);
    }
    return Out;
  }
};

struct TXWindow {
  TWindow* W = nullptr;
  Window Id = 0;
  GC Gc = nullptr;
  unsigned Kind = 0;
  bool Mapped = false;
  TRect Rect;  // what the server was last told, screen coordinates
  std::string Text;
  bool HasRegion = false;
  TRegionData Region;
  TWindow* Owner = nullptr;
  bool OnTop = false;  // asked the manager to keep it above others
  // Layering as last applied.
  bool Layered = false;
  BYTE Alpha = 255;
  DWORD Flags = 0;
  COLORREF Key = 0;
  bool PerPixel = false;
  TImage Img;
  std::vector<TRect> Damage;  // window coordinates
  // What lay under a layered window when it was shown or moved, without a compositor.
  std::vector<TPixel> Behind;
  // The last geometries we asked for (managed windows), oldest first: their echoes may come
  // after newer requests.
  std::vector<TRect> Requested;
  XIC Ic = nullptr;  // this window's input context, when an input method runs
  // The window's picture in our pixels when the server's differ (see TPixelFormat).
  std::vector<TPixel> Wide;
};

class TX11 final : public TBackendHooks {
 public:
  Display* Dpy = nullptr;
  std::string Name;
  int ScreenNo = 0;
  Window Root = 0;
  Visual* Vis = nullptr;
  int Depth = 0;
  // Whether the default visual's pixels are ours (8 bits a channel, 32 bits, in our byte
  // order); otherwise Format converts them.
  bool Native = true;
  TPixelFormat Format;
  Visual* ArgbVis = nullptr;
  Colormap ArgbMap = 0;
  bool Shm = false;
  bool Shape = false;
  bool Compositor = false;
  XErrorHandler OldHandler = nullptr;
  // The selections we own (clipboard, primary), served from an unmapped window of our own.
  Window SelWin = 0;
  Atom Selections[2] = {0, 0};
  Atom Targets = 0, Text = 0, SelProperty = 0, Incr = 0, Timestamp = 0, TimeProperty = 0;
  std::string SelText[2];
  bool SelOwned[2] = {false, false};
  Time SelTime[2] = {0, 0};  // when we took each selection
  // Texts too large for one request go to their requestor in pieces (INCR): each piece when
  // the requestor has deleted the previous one.
  struct TOutgoing {
    Window Requestor = 0;
    Atom Property = 0;
    Atom Type = 0;
    std::string Data;
    std::size_t Sent = 0;
    std::uint64_t Started = 0;
  };
  std::vector<TOutgoing> Outgoing;
  Time LastTime = CurrentTime;  // of the last user event
  XIM Im = nullptr;  // the input method (the server's keyboard map and compose, or XMODIFIERS')

  Atom WmProtocols = 0, WmDeleteWindow = 0, NetWmName = 0, Utf8String = 0, MotifHints = 0,
       NetWmWindowType = 0, TypeNormal = 0, TypeUtility = 0, TypePopupMenu = 0, TypeTooltip = 0,
       NetWmOpacity = 0, NetWmState = 0, StateAbove = 0;

  std::vector<std::unique_ptr<TXWindow>> Windows;
  std::vector<Window> Order;       // the mapped windows as last stacked, topmost first
  std::vector<TXWindow*> Stacked;  // the same records
  bool Dirty = true;
  bool InPump = false;
  std::uint64_t LastRead = 0;
  std::map<int, Cursor> Cursors;
  const char* CursorName = "arrow";
  TWindow* Grabbed = nullptr;
  std::vector<TPixel> ScreenBuf;
  TImage RootImg;  // shared memory the server copies the whole screen into

  // ---- Hooks ---------------------------------------------------------------------------------

  void WindowsChanged() override { Dirty = true; }

  void WindowDestroyed(TWindow* W) override {
    auto It = std::find_if(Windows.begin(), Windows.end(),
                           [W](const std::unique_ptr<TXWindow>& X) { return X->W == W; });
    if (It == Windows.end()) return;
    if (Grabbed == W) Ungrab();
    std::erase(Stacked, It->get());
    DestroyX(**It);
    Windows.erase(It);
    Dirty = true;
  }

  void SurfaceDamaged(TWindow* Top, const TRect& R) override {
    if (TXWindow* X = Find(Top)) AddDamage(*X, R);
  }

  void CaptureChanged(TWindow* W) override {
    TXWindow* X = W != nullptr ? Find(TopLevelOf(W)) : nullptr;
    if (X == nullptr || !X->Mapped) {
      Ungrab();
      return;
    }
    const unsigned Mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    if (XGrabPointer(Dpy, X->Id, False, Mask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) ==
        GrabSuccess) {
      Grabbed = X->W;
    }
    XFlush(Dpy);
  }

  void CursorChanged(const char* Shape) override {
    if (Shape == nullptr || (CursorName != nullptr && std::strcmp(Shape, CursorName) == 0)) return;
    CursorName = Shape;
    const Cursor C = CursorFor(Shape);
    for (auto& X : Windows) {
      if (X->Id != 0) XDefineCursor(Dpy, X->Id, C);
    }
  }

  void PumpEvents() override {
    if (InPump) return;
    InPump = true;
    if (Dirty) Reconcile();
    const std::uint64_t Now = RealNs();
    if (XEventsQueued(Dpy, QueuedAlready) > 0 || Now - LastRead >= kReadIntervalNs) {
      LastRead = Now;
      ReadEvents();
      if (Dirty) Reconcile();
    }
    PresentAll();
    InPump = false;
  }

  const std::uint32_t* ScreenPixels() override {
    if (!InPump) {
      if (Dirty) Reconcile();
      PresentAll();
    }
    const TSize S = ScreenSize();
    ScreenBuf.assign(static_cast<std::size_t>(S.cx) * S.cy, 0xFF000000u);
    if (Native && Shm && RootImg.Image == nullptr && !MakeShared(RootImg, Vis, Depth, S.cx, S.cy)) {
      Shm = false;
    }
    if (Native && RootImg.Image != nullptr && RootImg.Width == S.cx && RootImg.Height == S.cy &&
        XShmGetImage(Dpy, Root, RootImg.Image, 0, 0, AllPlanes)) {
      for (int Y = 0; Y < S.cy; ++Y) {
        const TPixel* From = RootImg.Row(Y);
        TPixel* To = ScreenBuf.data() + static_cast<std::ptrdiff_t>(Y) * S.cx;
        for (int X = 0; X < S.cx; ++X) To[X] = From[X] | 0xFF000000u;
      }
    } else {
      ReadRoot(TRect{0, 0, S.cx, S.cy}, ScreenBuf.data(), S.cx);
    }
    return ScreenBuf.data();
  }

  // ---- The wait ------------------------------------------------------------------------------

  // Also reached from a modal loop inside a handler of ReadEvents: nothing here holds on to
  // windows across a call into a window procedure, so it may run nested.
  void Wait(std::int64_t TimeoutNs) {
    const bool WasInPump = InPump;
    InPump = true;
    if (Dirty) Reconcile();
    PresentAll();
    if (XPending(Dpy) == 0) {
      pollfd P{ConnectionNumber(Dpy), POLLIN, 0};
      int Ms = -1;
      if (TimeoutNs >= 0) {
        // Rounded up: waking before the timer is due would only spin.
        const std::int64_t Up = (TimeoutNs + 999999) / 1000000;
        Ms = static_cast<int>(std::min<std::int64_t>(Up, INT_MAX));
      }
      poll(&P, 1, Ms);
    }
    LastRead = RealNs();
    ReadEvents();
    if (Dirty) Reconcile();
    InPump = WasInPump;
  }

  // ---- Windows -------------------------------------------------------------------------------

  TXWindow* Find(TWindow* W) {
    for (auto& X : Windows) {
      if (X->W == W) return X.get();
    }
    return nullptr;
  }

  TXWindow* FindId(Window Id) {
    for (auto& X : Windows) {
      if (X->Id == Id && Id != 0) return X.get();
    }
    return nullptr;
  }

  static bool LayerEffect(const TWindow* T) {
    if (!(TopLevelView(T).ExStyle & WS_EX_LAYERED)) return false;
    return TopLevelView(T).HasLayerPixels || TopLevelView(T).LayerAlpha != 255 ||
           (TopLevelView(T).LayerFlags & LWA_COLORKEY);
  }

  unsigned KindOf(const TWindow* T) const {
    unsigned K = 0;
    if ((TopLevelView(T).Style & WS_CAPTION) == WS_CAPTION) {
      K |= kDecorated;
    } else if ((TopLevelView(T).ExStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE)) ||
               TopLevelView(T).Owner != nullptr) {
      K |= kOverride;
    }
    if (Compositor && ArgbVis != nullptr && (TopLevelView(T).ExStyle & WS_EX_LAYERED) &&
        (TopLevelView(T).HasLayerPixels || (TopLevelView(T).LayerFlags & LWA_COLORKEY))) {
      K |= kArgb;
    }
    return K;
  }

  // The copy of what lies behind fits the window's picture (a resize by the manager makes it
  // stale until the next capture).
  static bool HasBehind(const TXWindow& X) {
    return !X.Behind.empty() &&
           X.Behind.size() == static_cast<std::size_t>(X.Img.Width) * X.Img.Height;
  }

  // Without a compositor, a layered window shows its pixels composed over what lay behind.
  bool NeedsBehind(const TXWindow& X) const { return !Compositor && LayerEffect(X.W); }

  void AddDamage(TXWindow& X, const TRect& R) {
    if (R.IsEmpty()) return;
    if (X.Damage.size() >= kMaxDamageRects) {
      TRect Box = R;
      for (const TRect& D : X.Damage) {
        Box = {std::min(Box.Left, D.Left), std::min(Box.Top, D.Top), std::max(Box.Right, D.Right),
               std::max(Box.Bottom, D.Bottom)};
      }
      X.Damage.assign(1, Box);
      return;
    }
    X.Damage.push_back(R);
  }

  void DamageAll(TXWindow& X) { X.Damage.assign(1, TRect{0, 0, X.Rect.Width(), X.Rect.Height()}); }

  Cursor CursorFor(const char* Shape) {
    const int F = FontCursorOfShape(Shape);
    auto It = Cursors.find(F);
    if (It != Cursors.end()) return It->second;
    Cursor C = 0;
    if (F >= 0) {
      C = XCreateFontCursor(Dpy, static_cast<unsigned>(F));
    } else {
      // An empty 1x1 bitmap hides the pointer.
      static const char Zero[1] = {0};
      Pixmap P = XCreateBitmapFromData(Dpy, Root, Zero, 1, 1);
      XColor Black{};
      C = XCreatePixmapCursor(Dpy, P, P, &Black, &Black, 0, 0);
      XFreePixmap(Dpy, P);
    }
    Cursors[F] = C;
    return C;
  }

  void Ungrab() {
    if (Grabbed == nullptr) return;
    Grabbed = nullptr;
    XUngrabPointer(Dpy, CurrentTime);
    XFlush(Dpy);
  }

  void FreeImage(TImage& I) {
    if (I.Image == nullptr) return;
    if (I.Shared) {
      XShmDetach(Dpy, &I.Shm);
      XSync(Dpy, False);
      I.Image->data = nullptr;
      XDestroyImage(I.Image);
      shmdt(I.Shm.shmaddr);
    } else {
      XDestroyImage(I.Image);  // frees the pixel memory too
    }
    I = TImage{};
  }

  bool MakeShared(TImage& I, Visual* V, int D, int W, int H) {
    I.Image = XShmCreateImage(Dpy, V, static_cast<unsigned>(D), ZPixmap, nullptr, &I.Shm,
                              static_cast<unsigned>(W), static_cast<unsigned>(H));
    if (I.Image == nullptr) return false;
    const std::size_t Bytes = static_cast<std::size_t>(I.Image->bytes_per_line) * H;
    I.Shm.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
    if (I.Shm.shmid < 0) {
      XDestroyImage(I.Image);
      I.Image = nullptr;
      return false;
    }
    I.Shm.shmaddr = static_cast<char*>(shmat(I.Shm.shmid, nullptr, 0));
    if (I.Shm.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(I.Shm.shmid, IPC_RMID, nullptr);
      XDestroyImage(I.Image);
      I.Image = nullptr;
      return false;
    }
    I.Image->data = I.Shm.shmaddr;
    I.Shm.readOnly = False;
    gLastError = 0;
    XShmAttach(Dpy, &I.Shm);
    XSync(Dpy, False);
    // Gone once both sides have detached.
    shmctl(I.Shm.shmid, IPC_RMID, nullptr);
    if (gLastError != 0) {
      // A display on another machine cannot reach our memory.
      I.Image->data = nullptr;
      XDestroyImage(I.Image);
      shmdt(I.Shm.shmaddr);
      I = TImage{};
      return false;
    }
    I.Shared = true;
    I.Width = W;
    I.Height = H;
    return true;
  }

  void MakeImage(TXWindow& X) {
    FreeImage(X.Img);
    const int W = std::max(1, X.Rect.Width()), H = std::max(1, X.Rect.Height());
    Visual* V = (X.Kind & kArgb) ? ArgbVis : Vis;
    const int D = (X.Kind & kArgb) ? 32 : Depth;
    if (Shm && !MakeShared(X.Img, V, D, W, H)) Shm = false;
    if (X.Img.Image == nullptr) {
      char* Data = static_cast<char*>(std::calloc(static_cast<std::size_t>(W) * H, 4));
      X.Img.Image = XCreateImage(Dpy, V, static_cast<unsigned>(D), ZPixmap, 0, Data,
                                 static_cast<unsigned>(W), static_cast<unsigned>(H), 32, W * 4);
      if (X.Img.Image == nullptr) std::free(Data);
    }
    X.Img.Width = W;
    X.Img.Height = H;
    if (Converted(X)) {
      X.Wide.assign(static_cast<std::size_t>(W) * H, 0);
    } else {
      X.Wide.clear();
    }
  }

  // Whether the window's rows go through the pixel format (the ARGB visual is always ours).
  bool Converted(const TXWindow& X) const { return !Native && !(X.Kind & kArgb); }

  // A row of the window's picture in our pixels.
  TPixel* PixRow(TXWindow& X, int Y) {
    if (Converted(X)) return X.Wide.data() + static_cast<std::ptrdiff_t>(Y) * X.Img.Width;
    return X.Img.Row(Y);
  }

  // Puts pixels X0..X1 of row Y of the window's picture into its image in the server's format.
  void ConvertRow(TXWindow& X, int Y, int X0, int X1) {
    const TPixel* From = PixRow(X, Y);
    XImage* I = X.Img.Image;
    char* Line = I->data + static_cast<std::ptrdiff_t>(Y) * I->bytes_per_line;
    const bool Lsb = I->byte_order == LSBFirst;
    if (I->bits_per_pixel == 16 && Lsb) {
      auto* To = reinterpret_cast<std::uint16_t*>(Line);
      for (int K = X0; K < X1; ++K) To[K] = static_cast<std::uint16_t>(Format.FromRgb(From[K]));
    } else if (I->bits_per_pixel == 32 && Lsb) {
      auto* To = reinterpret_cast<std::uint32_t*>(Line);
      for (int K = X0; K < X1; ++K) To[K] = static_cast<std::uint32_t>(Format.FromRgb(From[K]));
    } else {
      for (int K = X0; K < X1; ++K) XPutPixel(I, K, Y, Format.FromRgb(From[K]));
    }
  }

  void SetText(TXWindow& X) {
    X.Text = TopLevelView(X.W).Text;
    const auto* Bytes = reinterpret_cast<const unsigned char*>(X.Text.c_str());
    const int N = static_cast<int>(X.Text.size());
    XChangeProperty(Dpy, X.Id, NetWmName, Utf8String, 8, PropModeReplace, Bytes, N);
    XChangeProperty(Dpy, X.Id, XA_WM_NAME, Utf8String, 8, PropModeReplace, Bytes, N);
  }

  void SetRegion(TXWindow& X) {
    X.HasRegion = TopLevelView(X.W).HasRegion;
    X.Region = TopLevelView(X.W).Region;
    if (!Shape) return;
    if (!X.HasRegion) {
      XShapeCombineMask(Dpy, X.Id, ShapeBounding, 0, 0, 0, ShapeSet);
      return;
    }
    std::vector<XRectangle> R;
    R.reserve(X.Region.Rects().size());
    for (const TRect& T : X.Region.Rects()) {
      R.push_back(XRectangle{static_cast<short>(T.Left), static_cast<short>(T.Top),
                             static_cast<unsigned short>(T.Width()),
                             static_cast<unsigned short>(T.Height())});
    }
    XShapeCombineRectangles(Dpy, X.Id, ShapeBounding, 0, 0, R.data(), static_cast<int>(R.size()),
                            ShapeSet, YXBanded);
  }

  void SetOwner(TXWindow& X) {
    X.Owner = TopLevelView(X.W).Owner;
    TXWindow* O = X.Owner != nullptr ? Find(X.Owner) : nullptr;
    if (O != nullptr && O->Id != 0) {
      XSetTransientForHint(Dpy, X.Id, O->Id);
    } else {
      XDeleteProperty(Dpy, X.Id, XA_WM_TRANSIENT_FOR);
    }
  }

  void SetLayer(TXWindow& X) {
    const TWindow* T = X.W;
    X.Layered = (TopLevelView(T).ExStyle & WS_EX_LAYERED) != 0;
    X.Alpha = TopLevelView(T).LayerAlpha;
    X.Flags = TopLevelView(T).LayerFlags;
    X.Key = TopLevelView(T).LayerKey;
    X.PerPixel = TopLevelView(T).HasLayerPixels;
    if (Compositor && X.Layered && X.Alpha != 255) {
      const unsigned long Opacity = static_cast<unsigned long>(X.Alpha) * 0x01010101ul;
      XChangeProperty(Dpy, X.Id, NetWmOpacity, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&Opacity), 1);
    } else {
      XDeleteProperty(Dpy, X.Id, NetWmOpacity);
    }
  }

  // Managed windows stay on top through the manager: the property before mapping, a request
  // to the manager after.
  void SetAbove(TXWindow& X, bool OnTop) {
    X.OnTop = OnTop;
    if (!X.Mapped) {
      if (OnTop) {
        XChangeProperty(Dpy, X.Id, NetWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&StateAbove), 1);
      } else {
        XDeleteProperty(Dpy, X.Id, NetWmState);
      }
      return;
    }
    XEvent E{};
    E.xclient.type = ClientMessage;
    E.xclient.window = X.Id;
    E.xclient.message_type = NetWmState;
    E.xclient.format = 32;
    E.xclient.data.l[0] = OnTop ? 1 : 0;  // add or remove
    E.xclient.data.l[1] = static_cast<long>(StateAbove);
    E.xclient.data.l[3] = 1;  // from an application
    XSendEvent(Dpy, Root, False, SubstructureRedirectMask | SubstructureNotifyMask, &E);
  }

  bool LayerChanged(const TXWindow& X) const {
    const TWindow* T = X.W;
    return X.Layered != ((TopLevelView(T).ExStyle & WS_EX_LAYERED) != 0) ||
           X.Alpha != TopLevelView(T).LayerAlpha || X.Flags != TopLevelView(T).LayerFlags ||
           X.Key != TopLevelView(T).LayerKey || X.PerPixel != TopLevelView(T).HasLayerPixels;
  }

  void CreateX(TXWindow& X, unsigned Kind) {
    TWindow* T = X.W;
    X.Kind = Kind;
    X.Rect = TopLevelView(T).Rect;
    XSetWindowAttributes A{};
    unsigned long Mask = CWBackPixmap | CWBorderPixel | CWEventMask | CWOverrideRedirect;
    A.background_pixmap = 0;  // no background: nothing is cleared before we paint
    A.border_pixel = 0;
    A.event_mask = kEventMask;
    A.override_redirect = (Kind & kOverride) ? True : False;
    Visual* V = Vis;
    int D = Depth;
    if (Kind & kArgb) {
      V = ArgbVis;
      D = 32;
      A.colormap = ArgbMap;
      Mask |= CWColormap;
    }
    X.Id = XCreateWindow(
        Dpy, Root, X.Rect.Left, X.Rect.Top, static_cast<unsigned>(std::max(1, X.Rect.Width())),
        static_cast<unsigned>(std::max(1, X.Rect.Height())), 0, D, InputOutput, V, Mask, &A);
    X.Gc = XCreateGC(Dpy, X.Id, 0, nullptr);
    XSetWMProtocols(Dpy, X.Id, &WmDeleteWindow, 1);
    if (Im != nullptr) {
      X.Ic = XCreateIC(Im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, X.Id,
                       XNFocusWindow, X.Id, nullptr);
      if (X.Ic != nullptr) {
        // The method may want more events than we ask for.
        long Wanted = 0;
        if (XGetICValues(X.Ic, XNFilterEvents, &Wanted, nullptr) == nullptr &&
            (Wanted & ~kEventMask)) {
          XSelectInput(Dpy, X.Id, kEventMask | Wanted);
        }
      }
    }

    SetSizeHints(X);
    XWMHints* WmHints = XAllocWMHints();
    WmHints->flags = InputHint;
    WmHints->input = (TopLevelView(T).ExStyle & WS_EX_NOACTIVATE) ? False : True;
    XSetWMHints(Dpy, X.Id, WmHints);
    XFree(WmHints);
    XClassHint* Class = XAllocClassHint();
    char ResName[] = "lumivex";
    char ResClass[] = "Lumivex";
    Class->res_name = ResName;
    Class->res_class = ResClass;
    XSetClassHint(Dpy, X.Id, Class);
    XFree(Class);

    if (!(Kind & (kDecorated | kOverride))) {
      // Borderless: ask the manager (Motif hints) for no frame and no title bar.
      const unsigned long Motif[5] = {2, 0, 0, 0, 0};
      XChangeProperty(Dpy, X.Id, MotifHints, MotifHints, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(Motif), 5);
    }
    Atom Type = TypeNormal;
    if (Kind & kOverride) {
      Type = TopLevelView(T).Owner != nullptr ? TypePopupMenu : TypeTooltip;
    } else if (TopLevelView(T).ExStyle & WS_EX_TOOLWINDOW) {
      Type = TypeUtility;
    }
    XChangeProperty(Dpy, X.Id, NetWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&Type), 1);
    X.OnTop = (TopLevelView(T).ExStyle & WS_EX_TOPMOST) != 0 && !(Kind & kOverride);
    if (X.OnTop) {
      XChangeProperty(Dpy, X.Id, NetWmState, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&StateAbove), 1);
    }
    XDefineCursor(Dpy, X.Id, CursorFor(CursorName));
    SetText(X);
    SetOwner(X);
    SetLayer(X);
    SetRegion(X);
    MakeImage(X);
    X.Behind.clear();
    X.Mapped = false;
    X.Requested.assign(1, X.Rect);
    DamageAll(X);
  }

  void DestroyX(TXWindow& X) {
    if (X.Id == 0) return;
    FreeImage(X.Img);
    if (X.Ic != nullptr) XDestroyIC(X.Ic);
    X.Ic = nullptr;
    if (X.Gc != nullptr) XFreeGC(Dpy, X.Gc);
    XDestroyWindow(Dpy, X.Id);
    X.Id = 0;
    X.Gc = nullptr;
    X.Mapped = false;
    X.Damage.clear();
    X.Behind.clear();
  }

  // Reads screen pixels (0xFFRRGGBB) of the root window inside R into Out (Stride pixels a row,
  // Out standing for R's top-left corner); parts outside the screen stay as they are.
  void ReadRoot(const TRect& R, TPixel* Out, int Stride) {
    const TSize S = ScreenSize();
    const TRect C = Clip(R, S.cx, S.cy);
    if (C.IsEmpty()) return;
    XImage* I = XGetImage(Dpy, Root, C.Left, C.Top, static_cast<unsigned>(C.Width()),
                          static_cast<unsigned>(C.Height()), AllPlanes, ZPixmap);
    if (I == nullptr) return;
    for (int Y = 0; Y < C.Height(); ++Y) {
      TPixel* To =
          Out + static_cast<std::ptrdiff_t>(C.Top - R.Top + Y) * Stride + (C.Left - R.Left);
      if (!Native) {
        for (int X = 0; X < C.Width(); ++X) To[X] = Format.ToRgb(XGetPixel(I, X, Y));
      } else if (I->bits_per_pixel == 32 && I->byte_order == LSBFirst) {
        const auto* From = reinterpret_cast<const TPixel*>(
            I->data + static_cast<std::ptrdiff_t>(Y) * I->bytes_per_line);
        for (int X = 0; X < C.Width(); ++X) To[X] = From[X] | 0xFF000000u;
      } else {
        for (int X = 0; X < C.Width(); ++X) {
          To[X] = static_cast<TPixel>(XGetPixel(I, X, Y)) | 0xFF000000u;
        }
      }
    }
    XDestroyImage(I);
  }

  // Copies what lies under the window now. A shown window is taken away first, and our own
  // windows that it uncovers repaint, so that the copy holds what will be behind it.
  void CaptureBehind(TXWindow& X) {
    if (X.Mapped) {
      XUnmapWindow(Dpy, X.Id);
      X.Mapped = false;
      XSync(Dpy, False);
      XEvent E;
      while (XCheckTypedEvent(Dpy, Expose, &E)) {
        if (TXWindow* O = FindId(E.xexpose.window)) {
          AddDamage(*O, Bounds(E.xexpose.x, E.xexpose.y, E.xexpose.width, E.xexpose.height));
        }
      }
      PresentAll();
      XSync(Dpy, False);
    }
    X.Behind.assign(static_cast<std::size_t>(X.Img.Width) * X.Img.Height, 0xFF000000u);
    ReadRoot(X.Rect, X.Behind.data(), X.Img.Width);
  }

  void Reconcile() {
    Dirty = false;
    const std::vector<TWindow*>& Tops = TopLevelWindows();
    Stacked.clear();
    // Windows that are no longer top-level (made children) lose their X window.
    for (std::size_t I = 0; I < Windows.size();) {
      if (std::find(Tops.begin(), Tops.end(), Windows[I]->W) == Tops.end()) {
        if (Grabbed == Windows[I]->W) Ungrab();
        DestroyX(*Windows[I]);
        Windows.erase(Windows.begin() + static_cast<std::ptrdiff_t>(I));
      } else {
        ++I;
      }
    }
    // Bottom first, so that a layered window finds the windows under it already shown.
    std::vector<Window> Stack;
    for (auto TIt = Tops.rbegin(); TIt != Tops.rend(); ++TIt) {
      TWindow* T = *TIt;
      const bool Visible = (TopLevelView(T).Style & WS_VISIBLE) && !TopLevelView(T).Rect.IsEmpty();
      TXWindow* X = Find(T);
      if (!Visible) {
        if (X != nullptr && X->Mapped) {
          XUnmapWindow(Dpy, X->Id);
          X->Mapped = false;
          if (Grabbed == T) Ungrab();
        }
        continue;
      }
      if (X == nullptr) {
        Windows.push_back(std::make_unique<TXWindow>());
        X = Windows.back().get();
        X->W = T;
      }
      const unsigned Kind = KindOf(T);
      if (X->Id != 0 && X->Kind != Kind) DestroyX(*X);
      if (X->Id == 0) CreateX(*X, Kind);
      Sync(*X);
      Stack.insert(Stack.begin(), X->Id);
      Stacked.insert(Stacked.begin(), X);
    }
    if (Stack != Order) {
      Order = Stack;
      if (!Stack.empty()) {
        XRaiseWindow(Dpy, Stack.front());
        XRestackWindows(Dpy, Stack.data(), static_cast<int>(Stack.size()));
      }
      // What a window uncovers would come as Expose events later; show it now.
      for (TXWindow* X : Stacked) DamageAll(*X);
    }
  }

  // The manager places the window where the window system has it: the position is the
  // client area's own (static gravity), its frame goes around it, so the window is where the
  // program says. A window without a sizing frame gets its size as both least and greatest,
  // so the manager offers no resizing.
  void SetSizeHints(TXWindow& X) {
    XSizeHints* Hints = XAllocSizeHints();
    Hints->flags = USPosition | USSize | PPosition | PSize | PWinGravity;
    Hints->win_gravity = StaticGravity;
    Hints->x = X.Rect.Left;
    Hints->y = X.Rect.Top;
    Hints->width = X.Rect.Width();
    Hints->height = X.Rect.Height();
    if (!(TopLevelView(X.W).Style & WS_THICKFRAME)) {
      Hints->flags |= PMinSize | PMaxSize;
      Hints->min_width = Hints->max_width = std::max(1, X.Rect.Width());
      Hints->min_height = Hints->max_height = std::max(1, X.Rect.Height());
    }
    XSetWMNormalHints(Dpy, X.Id, Hints);
    XFree(Hints);
  }

  // Brings one shown window's X window in step with the window system.
  void Sync(TXWindow& X) {
    TWindow* T = X.W;
    bool Recapture = false;
    if (TopLevelView(T).Rect != X.Rect) {
      const bool Sized = TopLevelView(T).Rect.Width() != X.Rect.Width() ||
                         TopLevelView(T).Rect.Height() != X.Rect.Height();
      X.Rect = TopLevelView(T).Rect;
      // The fixed size moves with a size the program sets.
      if (Sized && !(X.Kind & kOverride) && !(TopLevelView(T).Style & WS_THICKFRAME))
        SetSizeHints(X);
      XMoveResizeWindow(Dpy, X.Id, X.Rect.Left, X.Rect.Top, static_cast<unsigned>(X.Rect.Width()),
                        static_cast<unsigned>(X.Rect.Height()));
      if (!(X.Kind & kOverride)) {
        if (X.Requested.size() >= 8) X.Requested.erase(X.Requested.begin());
        X.Requested.push_back(X.Rect);
      }
      if (Sized) MakeImage(X);
      DamageAll(X);
      Recapture = NeedsBehind(X);
    }
    if (TopLevelView(T).Text != X.Text) SetText(X);
    if (TopLevelView(T).HasRegion != X.HasRegion || TopLevelView(T).Region != X.Region)
      SetRegion(X);
    if (TopLevelView(T).Owner != X.Owner) SetOwner(X);
    const bool OnTop = (TopLevelView(T).ExStyle & WS_EX_TOPMOST) != 0 && !(X.Kind & kOverride);
    if (OnTop != X.OnTop) SetAbove(X, OnTop);
    if (LayerChanged(X)) {
      const bool Had = !X.Behind.empty();
      SetLayer(X);
      DamageAll(X);
      if (NeedsBehind(X) && !Had) Recapture = true;
      if (!NeedsBehind(X)) X.Behind.clear();
    }
    if (!X.Mapped && NeedsBehind(X)) Recapture = true;
    if (Recapture) CaptureBehind(X);
    if (!X.Mapped) {
      XMapWindow(Dpy, X.Id);
      X.Mapped = true;
      DamageAll(X);
    }
  }

  // ---- Presentation --------------------------------------------------------------------------

  // One row of the window's picture as the X window shows it.
  void ComposeRow(const TXWindow& X, int Y, int X0, int X1, TPixel* Out) const {
    const TWindow* T = X.W;
    const bool Layered = (TopLevelView(T).ExStyle & WS_EX_LAYERED) != 0;
    const bool PerPixel = Layered && TopLevelView(T).HasLayerPixels &&
                          TopLevelView(T).LayerPixels.size() == TopLevelView(T).Pixels.size();
    const std::vector<TPixel>& Src =
        PerPixel ? TopLevelView(T).LayerPixels : TopLevelView(T).Pixels;
    const TPixel* From = Src.data() + static_cast<std::ptrdiff_t>(Y) * TopLevelView(T).SurfaceWidth;
    const bool Keyed = Layered && !PerPixel && (TopLevelView(T).LayerFlags & LWA_COLORKEY);
    const TPixel Key = ColorRefToPixel(TopLevelView(T).LayerKey) & 0xFFFFFFu;
    if (X.Kind & kArgb) {
      // The compositor blends: premultiplied pixels with their alpha, keyed ones clear.
      for (int I = X0; I < X1; ++I) {
        TPixel P = From[I];
        if (!PerPixel) P = (Keyed && (P & 0xFFFFFFu) == Key) ? 0 : (P | 0xFF000000u);
        Out[I] = P;
      }
      return;
    }
    const bool Compose = HasBehind(X) && LayerEffect(T);
    if (!Compose) {
      for (int I = X0; I < X1; ++I) Out[I] = From[I] | 0xFF000000u;
      return;
    }
    const TPixel* Under = X.Behind.data() + static_cast<std::ptrdiff_t>(Y) * X.Img.Width;
    TLayerBlend Blend;
    Blend.PerPixel = PerPixel;
    Blend.Keyed = Keyed;
    Blend.Key = Key;
    Blend.Alpha = TopLevelView(T).LayerAlpha;
    ComposeLayerRow(From + X0, Under + X0, Out + X0, X1 - X0, Blend);
  }

  // Sends the damaged parts of a window; answers whether shared memory was used.
  bool Present(TXWindow& X) {
    if (!X.Mapped || X.Damage.empty() || X.Img.Image == nullptr) return false;
    const TWindow* T = X.W;
    const int W = std::min({X.Img.Width, TopLevelView(T).SurfaceWidth, X.Rect.Width()});
    const int H = std::min({X.Img.Height, TopLevelView(T).SurfaceHeight, X.Rect.Height()});
    std::vector<TRect> Damage;
    Damage.swap(X.Damage);
    bool Shared = false;
    for (const TRect& D : Damage) {
      const TRect R = Clip(D, W, H);
      if (R.IsEmpty()) continue;
      for (int Y = R.Top; Y < R.Bottom; ++Y) {
        ComposeRow(X, Y, R.Left, R.Right, PixRow(X, Y));
        if (Converted(X)) ConvertRow(X, Y, R.Left, R.Right);
      }
      PassUp(X, R);
      const unsigned RW = static_cast<unsigned>(R.Width()), RH = static_cast<unsigned>(R.Height());
      if (X.Img.Shared) {
        XShmPutImage(Dpy, X.Id, X.Gc, X.Img.Image, R.Left, R.Top, R.Left, R.Top, RW, RH, False);
        Shared = true;
      } else {
        XPutImage(Dpy, X.Id, X.Gc, X.Img.Image, R.Left, R.Top, R.Left, R.Top, RW, RH);
      }
    }
    return Shared;
  }

  // The layered windows above X (shown without a compositor) have X's new pixels inside R
  // (X's coordinates) behind them where no other window lies between.
  void PassUp(TXWindow& X, const TRect& R) {
    const auto It = std::find(Stacked.begin(), Stacked.end(), &X);
    if (It == Stacked.end()) return;
    const std::ptrdiff_t Index = It - Stacked.begin();
    const TRect Screen = R.Offset(X.Rect.Left, X.Rect.Top);
    for (std::ptrdiff_t J = Index - 1; J >= 0; --J) {
      TXWindow& L = *Stacked[static_cast<std::size_t>(J)];
      if (!HasBehind(L)) continue;
      TRect S;
      if (!IntersectRect(S, Screen, Bounds(L.Rect.Left, L.Rect.Top, L.Img.Width, L.Img.Height))) {
        continue;
      }
      TRect Touched{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
      for (int Y = S.Top; Y < S.Bottom; ++Y) {
        const TPixel* From = PixRow(X, Y - X.Rect.Top);
        TPixel* To = L.Behind.data() + static_cast<std::ptrdiff_t>(Y - L.Rect.Top) * L.Img.Width;
        for (int XX = S.Left; XX < S.Right; ++XX) {
          if (!Shows(X, XX, Y)) continue;
          bool Covered = false;
          for (std::ptrdiff_t K = J + 1; K < Index && !Covered; ++K) {
            Covered = Shows(*Stacked[static_cast<std::size_t>(K)], XX, Y);
          }
          if (Covered) continue;
          To[XX - L.Rect.Left] = From[XX - X.Rect.Left] | 0xFF000000u;
          Touched = {std::min(Touched.Left, XX), std::min(Touched.Top, Y),
                     std::max(Touched.Right, XX + 1), std::max(Touched.Bottom, Y + 1)};
        }
      }
      if (!Touched.IsEmpty()) AddDamage(L, Touched.Offset(-L.Rect.Left, -L.Rect.Top));
    }
  }

  // The window's X window shows at a screen point.
  static bool Shows(const TXWindow& X, int SX, int SY) {
    if (!X.Mapped || !X.Rect.Contains(SX, SY)) return false;
    return !X.HasRegion || X.Region.Contains(SX - X.Rect.Left, SY - X.Rect.Top);
  }

  void PresentAll() {
    bool Shared = false;
    bool Any = false;
    // Bottom first: what a window shows may be behind a layered window above it.
    for (auto It = Stacked.rbegin(); It != Stacked.rend(); ++It) {
      Any = Any || !(*It)->Damage.empty();
      Shared = Present(**It) || Shared;
    }
    // The server reads shared pixels later; they must not change before it has.
    if (Shared) {
      XSync(Dpy, False);
    } else if (Any) {
      XFlush(Dpy);
    }
  }

  // ---- Selections ----------------------------------------------------------------------------

  bool SetSelectionText(int Which, const std::string* Value) override {
    if (Which < 0 || Which > 1) return false;
    if (Value == nullptr) {
      if (SelOwned[Which] && XGetSelectionOwner(Dpy, Selections[Which]) == SelWin) {
        XSetSelectionOwner(Dpy, Selections[Which], 0, SelTime[Which]);
      }
      SelOwned[Which] = false;
      SelText[Which].clear();
      XFlush(Dpy);
      return true;
    }
    SelText[Which] = *Value;
    // The server ignores a claim older than the selection's last change: the time of our
    // last key or click may lie before another program took it (a copy made by the program
    // itself, or by a handler long after the event), so the claim carries the server's time
    // now, which no earlier owner's can exceed.
    SelTime[Which] = ServerTime();
    XSetSelectionOwner(Dpy, Selections[Which], SelWin, SelTime[Which]);
    // A round trip: after it the server has decided, and the previous owner is told by a
    // SelectionClear that it lost the selection.
    SelOwned[Which] = XGetSelectionOwner(Dpy, Selections[Which]) == SelWin;
    return true;
  }

  bool GetSelectionText(int Which, std::string& Out, bool& Has) override {
    Out.clear();
    Has = false;
    if (Which < 0 || Which > 1) return false;
    const Window Owner = XGetSelectionOwner(Dpy, Selections[Which]);
    if (Owner == 0) return true;
    if (Owner == SelWin) {
      // Never ask ourselves: our loop does not serve while we wait for the answer.
      if (SelOwned[Which]) {
        Out = SelText[Which];
        Has = true;
      }
      return true;
    }
    // Ask for UTF-8, then for Latin-1 from owners that have no UTF-8.
    const Time Now = ServerTime();
    for (const Atom Target : {Utf8String, static_cast<Atom>(XA_STRING)}) {
      XDeleteProperty(Dpy, SelWin, SelProperty);
      XConvertSelection(Dpy, Selections[Which], Target, SelProperty, SelWin, Now);
      XEvent E;
      if (!WaitSelectionNotify(Which, Target, E)) return true;  // a dead owner: no text
      if (E.xselection.property == 0) continue;                 // refused this target
      Atom Type = 0;
      int Format = 0;
      unsigned long N = 0, After = 0;
      unsigned char* Data = nullptr;
      if (XGetWindowProperty(Dpy, SelWin, SelProperty, 0, 0x1000000, True, AnyPropertyType, &Type,
                             &Format, &N, &After, &Data) != Success) {
        return true;
      }
      std::string Bytes;
      bool Got = false;
      if (Data != nullptr && Type == Incr) {
        XFree(Data);
        Data = nullptr;
        // Deleting the INCR property (done by the read above) asks for the first piece.
        Got = ReadPieces(Bytes);
      } else if (Data != nullptr && Format == 8) {
        Bytes.assign(reinterpret_cast<const char*>(Data), N);
        Got = true;
      }
      if (Got) {
        if (Target == Utf8String) {
          Out = std::move(Bytes);
        } else {
          for (const char C : Bytes) AppendUtf8(Out, static_cast<unsigned char>(C));
        }
        Has = true;
      }
      if (Data != nullptr) XFree(Data);
      return true;
    }
    return true;
  }

  // Reads a text that its owner sends in pieces: each new value of our property is the next
  // piece, an empty one ends it. Each piece is waited for at most a second; an owner that
  // stops sending gives no text.
  bool ReadPieces(std::string& Out) {
    const Atom Prop = SelProperty;
    for (;;) {
      XEvent E;
      if (!WaitSelWinEvent(E, [Prop](const XEvent& Ev) {
            return Ev.type == PropertyNotify && Ev.xproperty.atom == Prop &&
                   Ev.xproperty.state == PropertyNewValue;
          })) {
        return false;
      }
      Atom Type = 0;
      int Format = 0;
      unsigned long N = 0, After = 0;
      unsigned char* Data = nullptr;
      if (XGetWindowProperty(Dpy, SelWin, SelProperty, 0, 0x1000000, True, AnyPropertyType, &Type,
                             &Format, &N, &After, &Data) != Success) {
        return false;
      }
      // No property: the news of one already read and deleted.
      if (Type == 0) {
        if (Data != nullptr) XFree(Data);
        continue;
      }
      const bool Last = N == 0;
      if (Data != nullptr && Format == 8) Out.append(reinterpret_cast<const char*>(Data), N);
      if (Data != nullptr) XFree(Data);
      if (Last) return true;
    }
  }

  // Waits, at most a second, for the first queued event on our selection window that Match
  // accepts: a hung owner must not hang the program. Other events stay queued for the pump.
  template <class TMatch>
  bool WaitSelWinEvent(XEvent& E, TMatch Match) {
    struct TArg {
      Window W;
      TMatch* M;
    } Arg{SelWin, &Match};
    auto Pred = [](Display*, XEvent* Ev, XPointer P) -> Bool {
      const auto* A = reinterpret_cast<const TArg*>(P);
      return Ev->xany.window == A->W && (*A->M)(*Ev) ? True : False;
    };
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    XFlush(Dpy);
    for (;;) {
      if (XCheckIfEvent(Dpy, &E, Pred, reinterpret_cast<XPointer>(&Arg))) return true;
      const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            Until - std::chrono::steady_clock::now())
                            .count();
      if (Left <= 0) return false;
      pollfd P{ConnectionNumber(Dpy), POLLIN, 0};
      poll(&P, 1, static_cast<int>(Left));
      // Read what arrived into the queue without handling it.
      XEventsQueued(Dpy, QueuedAfterReading);
    }
  }

  // The answer to our request for a selection in Target.
  bool WaitSelectionNotify(int Which, Atom Target, XEvent& E) {
    const Atom Sel = Selections[Which];
    return WaitSelWinEvent(E, [Sel, Target](const XEvent& Ev) {
      return Ev.type == SelectionNotify && Ev.xselection.selection == Sel &&
             Ev.xselection.target == Target;
    });
  }

  // The server's time now: an empty append to a property of ours changes nothing but comes
  // back as an event stamped by the server.
  Time ServerTime() {
    XChangeProperty(Dpy, SelWin, TimeProperty, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XEvent E;
    const Atom Prop = TimeProperty;
    if (!WaitSelWinEvent(E, [Prop](const XEvent& Ev) {
          return Ev.type == PropertyNotify && Ev.xproperty.atom == Prop;
        })) {
      return LastTime;
    }
    return E.xproperty.time;
  }

  // The most bytes put into a property in one request.
  std::size_t PieceLimit() const {
    return std::min<std::size_t>(static_cast<std::size_t>(XMaxRequestSize(Dpy)) * 4 - 256, 65536);
  }

  // Puts a text into the requestor's property: at once when it fits one request, otherwise
  // announced as INCR and sent in pieces as the requestor deletes them.
  void Send(Window Requestor, Atom Property, Atom Type, const std::string& Bytes) {
    if (Bytes.size() <= PieceLimit()) {
      XChangeProperty(Dpy, Requestor, Property, Type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(Bytes.data()),
                      static_cast<int>(Bytes.size()));
      return;
    }
    // Transfers whose requestor stopped reading long ago are given up.
    const std::uint64_t Now = RealNs();
    std::erase_if(Outgoing, [&](const TOutgoing& O) {
      const bool Stale = Now - O.Started > 30ull * 1000000000ull;
      if (Stale) XSelectInput(Dpy, O.Requestor, NoEventMask);
      return Stale;
    });
    // Told of the requestor's deletions from now on.
    XSelectInput(Dpy, Requestor, PropertyChangeMask);
    const long Size = static_cast<long>(Bytes.size());
    XChangeProperty(Dpy, Requestor, Property, Incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&Size), 1);
    Outgoing.push_back(TOutgoing{Requestor, Property, Type, Bytes, 0, Now});
  }

  // A property changed on a window of another program that we send a text to in pieces.
  void OutgoingPropertyChanged(const XPropertyEvent& P) {
    if (P.state != PropertyDelete) return;
    for (auto It = Outgoing.begin(); It != Outgoing.end(); ++It) {
      if (It->Requestor != P.window || It->Property != P.atom) continue;
      const std::size_t N = std::min(PieceLimit(), It->Data.size() - It->Sent);
      XChangeProperty(Dpy, It->Requestor, It->Property, It->Type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(It->Data.data() + It->Sent),
                      static_cast<int>(N));
      It->Sent += N;
      // The empty piece that ends the transfer has gone.
      if (N == 0) {
        XSelectInput(Dpy, It->Requestor, NoEventMask);
        Outgoing.erase(It);
      }
      XFlush(Dpy);
      return;
    }
  }

  // Another program asks for a selection we own.
  void SelectionRequested(const XSelectionRequestEvent& R) {
    XEvent Reply{};
    Reply.xselection.type = SelectionNotify;
    Reply.xselection.display = Dpy;
    Reply.xselection.requestor = R.requestor;
    Reply.xselection.selection = R.selection;
    Reply.xselection.target = R.target;
    Reply.xselection.time = R.time;
    Reply.xselection.property = 0;
    const int Which = R.selection == Selections[0] ? 0 : R.selection == Selections[1] ? 1 : -1;
    // Old clients name no property: the target's name serves.
    const Atom Property = R.property != 0 ? R.property : R.target;
    if (Which >= 0 && SelOwned[Which]) {
      const std::string& S = SelText[Which];
      if (R.target == Targets) {
        const Atom Offered[] = {Targets, Timestamp, Utf8String, Text, XA_STRING};
        XChangeProperty(Dpy, R.requestor, Property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(Offered), 5);
        Reply.xselection.property = Property;
      } else if (R.target == Timestamp) {
        // Xlib hands 32-bit items as longs.
        const long Stamp = static_cast<long>(SelTime[Which]);
        XChangeProperty(Dpy, R.requestor, Property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&Stamp), 1);
        Reply.xselection.property = Property;
      } else if (R.target == Utf8String || R.target == Text) {
        Send(R.requestor, Property, Utf8String, S);
        Reply.xselection.property = Property;
      } else if (R.target == XA_STRING) {
        // Latin-1: characters beyond it become '?'.
        std::string L;
        std::size_t I = 0;
        while (I < S.size()) {
          char32_t C = 0;
          L += DecodeUtf8(S, I, C) && C <= 0xFF ? static_cast<char>(C) : '?';
        }
        Send(R.requestor, Property, XA_STRING, L);
        Reply.xselection.property = Property;
      }
    }
    XSendEvent(Dpy, R.requestor, False, NoEventMask, &Reply);
    XFlush(Dpy);
  }

  // ---- Events --------------------------------------------------------------------------------

  void ReadEvents() {
    while (XPending(Dpy) > 0) {
      XEvent E;
      XNextEvent(Dpy, &E);
      // Dead keys and compose sequences go to the input method first.
      if (Im != nullptr && XFilterEvent(&E, None)) continue;
      Handle(E);
    }
  }

  void Handle(XEvent& E) {
    switch (E.type) {
      case Expose:
        if (TXWindow* X = FindId(E.xexpose.window)) {
          AddDamage(*X, Bounds(E.xexpose.x, E.xexpose.y, E.xexpose.width, E.xexpose.height));
        }
        break;
      case ConfigureNotify: Configured(E.xconfigure); break;
      case MotionNotify: {
        // Of a run of motions only the last position matters.
        XEvent Next;
        while (XEventsQueued(Dpy, QueuedAlready) > 0 && XPeekEvent(Dpy, &Next) &&
               Next.type == MotionNotify) {
          XNextEvent(Dpy, &E);
        }
        InputMouseMove({E.xmotion.x_root, E.xmotion.y_root});
        break;
      }
      case ButtonPress:
      case ButtonRelease: {
        LastTime = E.xbutton.time;
        const TPoint P{E.xbutton.x_root, E.xbutton.y_root};
        const bool Down = E.type == ButtonPress;
        switch (E.xbutton.button) {
          case Button1: InputMouseButton(P, VK_LBUTTON, Down); break;
          case Button2: InputMouseButton(P, VK_MBUTTON, Down); break;
          case Button3: InputMouseButton(P, VK_RBUTTON, Down); break;
          case Button4:
            if (Down) InputMouseWheel(P, 120);
            break;
          case Button5:
            if (Down) InputMouseWheel(P, -120);
            break;
          default: break;
        }
        break;
      }
      case KeyPress:
      case KeyRelease: Key(E.xkey); break;
      case EnterNotify:
      case LeaveNotify:
        if (E.xcrossing.mode == NotifyNormal) {
          InputMouseMove({E.xcrossing.x_root, E.xcrossing.y_root});
        }
        break;
      case FocusIn:
        if (E.xfocus.mode == NotifyNormal && E.xfocus.detail != NotifyPointer) {
          TXWindow* X = FindId(E.xfocus.window);
          if (X != nullptr && GetActiveWindow() != X->W &&
              !(TopLevelView(X->W).ExStyle & WS_EX_NOACTIVATE)) {
            SetActiveWindow(X->W);
          }
        }
        break;
      case ClientMessage:
        if (E.xclient.message_type == WmProtocols &&
            static_cast<Atom>(E.xclient.data.l[0]) == WmDeleteWindow) {
          if (TXWindow* X = FindId(E.xclient.window)) PostMessage(X->W, WM_CLOSE, 0, 0);
        }
        break;
      case SelectionRequest: SelectionRequested(E.xselectionrequest); break;
      case PropertyNotify:
        if (!Outgoing.empty()) OutgoingPropertyChanged(E.xproperty);
        break;
      case SelectionClear:
        for (int I = 0; I < 2; ++I) {
          if (E.xselectionclear.selection == Selections[I]) {
            SelOwned[I] = false;
            SelText[I].clear();
          }
        }
        break;
      case MappingNotify:
        if (E.xmapping.request == MappingKeyboard || E.xmapping.request == MappingModifier) {
          XRefreshKeyboardMapping(&E.xmapping);
        }
        break;
      default: break;
    }
  }

  void Key(XKeyEvent& K) {
    LastTime = K.time;
    const KeySym Plain = XLookupKeysym(&K, 0);
    UINT Vk = VirtualKeyOfKeySym(Plain);
    // Letters of a non-Latin layout still are the keys of Ctrl+C and the like.
    if (Vk == 0 && Plain != NoSymbol) Vk = VirtualKeyOfLetterKeycode(K.keycode);
    const bool Down = K.type == KeyPress;
    if (Vk != 0) InputKey(Vk, Down);
    if (!Down) return;
    KeySym Sym = NoSymbol;
    std::string Text;
    TXWindow* X = FindId(K.window);
    if (X != nullptr && X->Ic != nullptr) {
      char Buf[64];
      Status St = 0;
      int N = Xutf8LookupString(X->Ic, &K, Buf, sizeof(Buf), &Sym, &St);
      if (St == XBufferOverflow && N > 0) {
        Text.resize(static_cast<std::size_t>(N));
        N = Xutf8LookupString(X->Ic, &K, Text.data(), N, &Sym, &St);
      } else if (N > 0) {
        Text.assign(Buf, static_cast<std::size_t>(N));
      }
      if (St != XLookupChars && St != XLookupBoth) Text.clear();
      if (St != XLookupKeySym && St != XLookupBoth) Sym = NoSymbol;
      if (St == XLookupChars) Sym = NoSymbol;
    } else {
      char Buf[16];
      XLookupString(&K, Buf, sizeof(Buf), &Sym, nullptr);
    }
    for (const char32_t C : CharsOfKey(Sym, Vk, (K.state & ControlMask) != 0, Text)) {
      InputChar(static_cast<unsigned>(C));
    }
  }

  // The window manager (or our own request) moved or sized an X window. A manager tells a
  // move of its frame with a synthetic event in root coordinates; real events carry the
  // position inside the frame, so only their size is news. Echoes of our own requests, late
  // ones included, change nothing.
  void Configured(const XConfigureEvent& C) {
    TXWindow* X = FindId(C.window);
    // Nobody but us moves override-redirect windows.
    if (X == nullptr || (X->Kind & kOverride)) return;
    TRect R = Bounds(C.x, C.y, C.width, C.height);
    if (!C.send_event) {
      if (C.width == X->Rect.Width() && C.height == X->Rect.Height()) return;
      for (const TRect& Q : X->Requested) {
        if (Q.Width() == C.width && Q.Height() == C.height) return;
      }
      int RX = 0, RY = 0;
      Window Child = 0;
      XTranslateCoordinates(Dpy, X->Id, Root, 0, 0, &RX, &RY, &Child);
      R = Bounds(RX, RY, C.width, C.height);
    } else if (std::find(X->Requested.begin(), X->Requested.end(), R) != X->Requested.end()) {
      return;
    }
    if (R == X->Rect) return;
    const bool Sized = R.Width() != X->Rect.Width() || R.Height() != X->Rect.Height();
    X->Rect = R;
    if (Sized) {
      MakeImage(*X);
      DamageAll(*X);
    }
    TWindow* T = X->W;
    SetWindowPos(T, nullptr, R.Left, R.Top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

TX11* gX11 = nullptr;

void WaitForEvents(std::int64_t TimeoutNs) {
  if (gX11 != nullptr) gX11->Wait(TimeoutNs);
}

// Bits a pixel of the given depth takes in the server's pictures (0: no such format).
int BitsPerPixel(Display* D, int Depth) {
  int N = 0;
  XPixmapFormatValues* F = XListPixmapFormats(D, &N);
  int Bits = 0;
  for (int I = 0; I < N; ++I) {
    if (F[I].depth == Depth) Bits = F[I].bits_per_pixel;
  }
  if (F != nullptr) XFree(F);
  return Bits;
}

// Pixels as ours are: sent as they are in memory.
bool NativeVisual(Display* D, int Screen) {
  const Visual* V = DefaultVisual(D, Screen);
  const int Depth = DefaultDepth(D, Screen);
  return (Depth == 24 || Depth == 32) && V->c_class == TrueColor && V->red_mask == 0xFF0000 &&
         V->green_mask == 0xFF00 && V->blue_mask == 0xFF && ImageByteOrder(D) == LSBFirst &&
         BitsPerPixel(D, Depth) == 32;
}

// True-colour visuals of 15 bits and more are drawn on, converting rows where they differ
// from ours; colour-mapped ones (8 bits and less) are not.
bool Supported(Display* D, int Screen) {
  const Visual* V = DefaultVisual(D, Screen);
  const int Depth = DefaultDepth(D, Screen);
  const int Bits = BitsPerPixel(D, Depth);
  return V->c_class == TrueColor && Depth >= 15 && Depth <= 32 &&
         (Bits == 16 || Bits == 24 || Bits == 32);
}

}  // namespace

bool Start(const char* DisplayName) {
  if (gX11 != nullptr) return true;
  Display* D = XOpenDisplay(DisplayName);
  if (D == nullptr) return false;
  const int S = DefaultScreen(D);
  if (!Supported(D, S)) {
    // Say which display this is and what to start instead, rather than fall back unexplained.
    const Visual* V = DefaultVisual(D, S);
    std::fprintf(stderr,
                 "lumivex: display %s is not used: its default visual is %d bits deep%s; the "
                 "X11 back end draws on true-colour visuals of 15 to 32 bits (16, 24, 30 and "
                 "32 bits deep). Run the X server at depth 24 (for example Xvfb :1 -screen 0 "
                 "1280x800x24, or DefaultDepth 24 in its configuration).\n",
                 DisplayString(D), DefaultDepth(D, S),
                 V->c_class == TrueColor ? "" : " and maps its colours through a palette");
    XCloseDisplay(D);
    return false;
  }
  auto* X = new TX11;
  X->Dpy = D;
  X->Name = DisplayString(D);
  X->ScreenNo = S;
  X->Root = RootWindow(D, S);
  X->Vis = DefaultVisual(D, S);
  X->Depth = DefaultDepth(D, S);
  X->Native = NativeVisual(D, S);
  X->Format.Init(X->Vis);
  X->OldHandler = XSetErrorHandler(&OnXError);
  // The input method types every layout's characters as UTF-8 and runs dead keys and compose;
  // without one, key symbols are mapped by our own table.
  XSetLocaleModifiers("");
  X->Im = XOpenIM(D, nullptr, nullptr, nullptr);
  // LX_X11_NO_SHM=1 sends every picture through XPutImage (as for a remote display).
  const char* NoShm = std::getenv("LX_X11_NO_SHM");
  X->Shm = XShmQueryExtension(D) == True && (NoShm == nullptr || *NoShm == '\0' || *NoShm == '0');
  int EventBase = 0, ErrorBase = 0;
  X->Shape = XShapeQueryExtension(D, &EventBase, &ErrorBase) == True;
  XVisualInfo Info{};
  // The ARGB visual's pixels go as they are: only one laid out as ours serves.
  if (XMatchVisualInfo(D, S, 32, TrueColor, &Info) && Info.red_mask == 0xFF0000 &&
      Info.green_mask == 0xFF00 && Info.blue_mask == 0xFF && ImageByteOrder(D) == LSBFirst) {
    X->ArgbVis = Info.visual;
    X->ArgbMap = XCreateColormap(D, X->Root, Info.visual, AllocNone);
  }
  char Selection[32];
  std::snprintf(Selection, sizeof(Selection), "_NET_WM_CM_S%d", S);
  X->Compositor = XGetSelectionOwner(D, XInternAtom(D, Selection, False)) != 0;
  X->WmProtocols = XInternAtom(D, "WM_PROTOCOLS", False);
  X->WmDeleteWindow = XInternAtom(D, "WM_DELETE_WINDOW", False);
  X->NetWmName = XInternAtom(D, "_NET_WM_NAME", False);
  X->Utf8String = XInternAtom(D, "UTF8_STRING", False);
  X->MotifHints = XInternAtom(D, "_MOTIF_WM_HINTS", False);
  X->NetWmWindowType = XInternAtom(D, "_NET_WM_WINDOW_TYPE", False);
  X->TypeNormal = XInternAtom(D, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  X->TypeUtility = XInternAtom(D, "_NET_WM_WINDOW_TYPE_UTILITY", False);
  X->TypePopupMenu = XInternAtom(D, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  X->TypeTooltip = XInternAtom(D, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  X->NetWmOpacity = XInternAtom(D, "_NET_WM_WINDOW_OPACITY", False);
  X->NetWmState = XInternAtom(D, "_NET_WM_STATE", False);
  X->StateAbove = XInternAtom(D, "_NET_WM_STATE_ABOVE", False);
  X->Selections[0] = XInternAtom(D, "CLIPBOARD", False);
  X->Selections[1] = XA_PRIMARY;
  X->Targets = XInternAtom(D, "TARGETS", False);
  X->Text = XInternAtom(D, "TEXT", False);
  X->SelProperty = XInternAtom(D, "LX_SELECTION", False);
  X->Incr = XInternAtom(D, "INCR", False);
  X->Timestamp = XInternAtom(D, "TIMESTAMP", False);
  X->TimeProperty = XInternAtom(D, "LX_TIME", False);
  {
    XSetWindowAttributes A{};
    A.event_mask = PropertyChangeMask;
    X->SelWin =
        XCreateWindow(D, X->Root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &A);
  }
  // Held keys repeat as presses only, without a release before each.
  XkbSetDetectableAutoRepeat(D, True, nullptr);
  X->CursorName = GetCursor();
  gX11 = X;

  UseVirtualClock(false);
  SetManagedFrames(true);
  SetDesktopComposition(X->Compositor);
  SetScreenSize(DisplayWidth(D, S), DisplayHeight(D, S));
  InstallWindowSystem();
  SetBackendHooks(X);
  SetEventWaiter(&WaitForEvents);
  ScreenChanged();
  return true;
}

void Stop() {
  TX11* X = gX11;
  if (X == nullptr) return;
  SetEventWaiter(nullptr);
  SetBackendHooks(nullptr);
  SetManagedFrames(false);
  SetDesktopComposition(true);
  gX11 = nullptr;
  X->Ungrab();
  for (auto& W : X->Windows) X->DestroyX(*W);
  X->Windows.clear();
  X->FreeImage(X->RootImg);
  if (X->Im != nullptr) XCloseIM(X->Im);
  if (X->SelWin != 0) XDestroyWindow(X->Dpy, X->SelWin);
  for (auto& [Shape, C] : X->Cursors) XFreeCursor(X->Dpy, C);
  if (X->ArgbMap != 0) XFreeColormap(X->Dpy, X->ArgbMap);
  XCloseDisplay(X->Dpy);
  XSetErrorHandler(X->OldHandler);
  delete X;
}

bool Running() { return gX11 != nullptr; }

std::string DisplayName() { return gX11 != nullptr ? gX11->Name : std::string(); }

void Sync() {
  if (gX11 == nullptr) return;
  if (!gX11->InPump) {
    gX11->InPump = true;
    if (gX11->Dirty) gX11->Reconcile();
    gX11->PresentAll();
    gX11->InPump = false;
  }
  XSync(gX11->Dpy, False);
}

unsigned long XWindowOf(HWND Wnd) {
  if (gX11 == nullptr) return 0;
  TWindow* W = CheckWindow(Wnd);
  if (W == nullptr) return 0;
  if (gX11->Dirty && !gX11->InPump) {
    gX11->InPump = true;
    gX11->Reconcile();
    gX11->InPump = false;
  }
  TXWindow* X = gX11->Find(W);
  return X != nullptr && X->Mapped ? X->Id : 0;
}

bool HasCompositor() { return gX11 != nullptr && gX11->Compositor; }

bool UsesSharedMemory() { return gX11 != nullptr && gX11->Shm; }

}  // namespace lx::x11
