#include "capture/lx_grab.h"

#include <algorithm>
#include <cctype>

#include "capture/lx_grabclass.h"
#include "platform/core/startup.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"

namespace lx {

void TlxGrabber::GrabToBitmap(TBitmap*, int, int, TControl*, const TRect&) {}

namespace {
std::vector<TlxGrabberClass>& Registry() {
  static auto* List = new std::vector<TlxGrabberClass>();
  return *List;
}

std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// Releases a screen device context on every path.
struct TScreenDC {
  HDC DC = GetDC(nullptr);
  ~TScreenDC() { ReleaseDC(nullptr, DC); }
  TScreenDC() = default;
  TScreenDC(const TScreenDC&) = delete;
  TScreenDC& operator=(const TScreenDC&) = delete;
};

std::unique_ptr<TlxBitmap> ToSurface(std::unique_ptr<TBitmap> B) {
  auto Image = std::make_unique<TlxBitmap>();
  if (B) Image->Assign(B.get());
  return Image;
}

// A control is painted when it is visible, and so is a top-level control whose window is still
// shown although Visible is already cleared: a form that is being hidden stays on screen until
// its window goes, and a hide transition captures it at that moment.
bool ShownForCapture(TControl* Ctl) {
  if (Ctl->Visible()) return true;
  auto* W = dynamic_cast<TWinControl*>(Ctl);
  return W != nullptr && W->Parent() == nullptr && W->HandleAllocated() &&
         IsWindowVisible(W->Handle());
}

std::unique_ptr<TBitmap> NewBitmap(int W, int H) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(std::max(0, W), std::max(0, H));
  return B;
}
}  // namespace

void RegisterGrabberClass(const TlxGrabberClass& GrabberClass) {
  // The standard grabber registers at start-up, so a program's own grabber comes after it and
  // wins.
  Initialize();
  Registry().push_back(GrabberClass);
}

const std::vector<TlxGrabberClass>& GrabberClassList() {
  Initialize();
  return Registry();
}

TlxGrabberClass FindGrabberClass(const TControl* Ctl) {
  const auto& List = GrabberClassList();
  const std::string Name = Lower(Ctl->ClassName());
  for (auto It = List.rbegin(); It != List.rend(); ++It) {
    if (It->ControlClass && It->ControlClass->IsInstance && It->ControlClass->IsInstance(Ctl))
      return *It;
    if (It->ControlClassNames.find(Name) != std::string::npos) return *It;
  }
  return GrabberClassOf<TlxWControlGrabber>();
}

void PaintControlToBitmap(TBitmap* B, int X, int Y, TControl* Ctl, TRect R) {
  if (Ctl == nullptr || !ShownForCapture(Ctl)) return;
  if (!IntersectRect(R, R, {0, 0, Ctl->Width(), Ctl->Height()})) return;
  HDC D = B->Canvas()->Handle();
  HRGN Clip = CreateRectRgn(X + R.Left, Y + R.Top, X + R.Right, Y + R.Bottom);
  SelectClipRgn(D, Clip);
  struct TClipRelease {
    HDC D;
    HRGN Clip;
    ~TClipRelease() {
      SelectClipRgn(D, nullptr);
      DeleteObject(Clip);
    }
  } Release{D, Clip};

  std::unique_ptr<TlxGrabber> G = FindGrabberClass(Ctl).Create();
  if (R.Width() < Ctl->Width() || R.Height() < Ctl->Height()) {
    // Only part is wanted: painted into a piece of its own, started from what B shows there.
    auto T = NewBitmap(R.Width(), R.Height());
    BitBlt(T->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), D, X + R.Left, Y + R.Top, SRCCOPY);
    G->GrabToBitmap(T.get(), -R.Left, -R.Top, Ctl, {0, 0, T->Width(), T->Height()});
    B->Canvas()->Draw(X + R.Left, Y + R.Top, T.get());
  } else {
    G->GrabToBitmap(B, X, Y, Ctl, R);
  }
  G.reset();

  auto* W = dynamic_cast<TWinControl*>(Ctl);
  if (W == nullptr) return;
  const bool IsForm = dynamic_cast<TCustomForm*>(W) != nullptr;
  const TRect Client = W->ClientRect();
  for (int I = 0; I < W->ControlCount(); ++I) {
    TControl* Child = W->Controls(I);
    if (dynamic_cast<TWinControl*>(Child) == nullptr || !Child->Visible()) continue;
    const TRect K = Child->BoundsRect();
    TRect Meet;
    if (!IntersectRect(Meet, K, Client)) continue;
    const TPoint O = ClientOffset(W);
    const TPoint P{K.Left + O.X, K.Top + O.Y};
    int L = 0, T = 0, Rt = 0, Bm = 0;
    if (!IsForm) {
      const TRect V = VisibleClientRect(W);
      L = std::max(0, V.Left - Child->Left());
      T = std::max(0, V.Top - Child->Top());
      Rt = std::max(0, Child->Left() + Child->Width() - V.Right);
      Bm = std::max(0, Child->Top() + Child->Height() - V.Bottom);
    }
    const TRect Q{L, T, Child->Width() - Rt, Child->Height() - Bm};
    if (Q.Width() > 0 && Q.Height() > 0) PaintControlToBitmap(B, X + P.X, Y + P.Y, Child, Q);
  }
}

std::unique_ptr<TBitmap> GrabControlToBitmap(TWinControl* Ctl, const TRect& R) {
  auto B = NewBitmap(R.Width(), R.Height());
  if (R.Width() > 0 && R.Height() > 0) PaintControlToBitmap(B.get(), -R.Left, -R.Top, Ctl, R);
  return B;
}

std::unique_ptr<TlxBitmap> GrabControlImage(TControl* Ctl, const TRect& R) {
  auto* W = dynamic_cast<TWinControl*>(Ctl);
  if (W == nullptr) {
    // Only windowed controls are painted; a graphic control gives the untouched picture.
    return ToSurface(NewBitmap(R.Width(), R.Height()));
  }
  return ToSurface(GrabControlToBitmap(W, R));
}

std::unique_ptr<TBitmap> GrabScreenToBitmap(const TRect& R) {
  auto B = NewBitmap(R.Width(), R.Height());
  TScreenDC Screen;
  BitBlt(B->Canvas()->Handle(), 0, 0, B->Width(), B->Height(), Screen.DC, R.Left, R.Top, SRCCOPY);
  return B;
}

std::unique_ptr<TlxBitmap> GrabScreenImage(const TRect& R) {
  return ToSurface(GrabScreenToBitmap(R));
}

}  // namespace lx
