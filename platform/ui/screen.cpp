// The screen: the desktop picture and the composition of the top-level windows over it.
#include "platform/ui/screen.h"

#include <algorithm>
#include <memory>

#include "platform/graphics/composition.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/window_internal.h"

namespace lx {

namespace {

struct TScreenState {
  int Width = 1280;
  int Height = 800;
  bool Dirty = true;
  std::vector<TPixel> Desktop;
  std::vector<TPixel> Composed;
};

// Never destroyed, as windows may still go away during the static destructors at exit.
TScreenState& State() {
  static TScreenState* S = new TScreenState;
  return *S;
}

// A calm diagonal gradient, deep blue at the top left to a lighter slate at the bottom right.
void PaintDesktop(TScreenState& S) {
  S.Desktop.resize(static_cast<std::size_t>(S.Width) * S.Height);
  const double H = std::max(1, S.Height - 1), W = std::max(1, S.Width - 1);
  for (int Y = 0; Y < S.Height; ++Y) {
    for (int X = 0; X < S.Width; ++X) {
      const double T = 0.8 * Y / H + 0.2 * X / W;
      const auto C = [T](double From, double To) {
        return static_cast<TPixel>(From + (To - From) * T + 0.5);
      };
      S.Desktop[static_cast<std::size_t>(Y) * S.Width + X] =
          0xFF000000u | (C(36, 104) << 16) | (C(58, 128) << 8) | C(96, 156);
    }
  }
}

void ComposeWindow(TScreenState& S, TWindow* T) {
  const bool Layered = (T->ExStyle & WS_EX_LAYERED) != 0;
  const bool PerPixel = Layered && T->HasLayerPixels;
  const std::vector<TPixel>& Src = PerPixel ? T->LayerPixels : T->Pixels;
  if (Src.empty()) return;
  TLayerBlend Blend;
  Blend.PerPixel = PerPixel;
  Blend.Alpha = Layered ? T->LayerAlpha : 255;
  Blend.Keyed = Layered && !PerPixel && (T->LayerFlags & LWA_COLORKEY);
  Blend.Key = ColorRefToPixel(T->LayerKey) & 0xFFFFFFu;
  // The window's shape on the screen, within what its surface holds (a window too large for
  // a surface has a surface of its top-left part).
  const TRect Held{T->Rect.Left, T->Rect.Top, T->Rect.Left + T->SurfaceWidth,
                   T->Rect.Top + T->SurfaceHeight};
  TRect Visible;
  if (!IntersectRect(Visible, TRect{0, 0, S.Width, S.Height}, Held)) return;
  const TRegionData Shape = TRegionData::Combine(WindowShape(T), TRegionData(Visible), RGN_AND);
  for (const TRect& R : Shape.Rects()) {
    for (int Y = R.Top; Y < R.Bottom; ++Y) {
      const TPixel* From =
          Src.data() + static_cast<std::size_t>(Y - T->Rect.Top) * T->SurfaceWidth - T->Rect.Left;
      TPixel* To = S.Composed.data() + static_cast<std::size_t>(Y) * S.Width;
      ComposeLayerRow(From + R.Left, To + R.Left, To + R.Left, R.Right - R.Left, Blend);
    }
  }
}

class TScreenTarget : public TDcTarget {
 public:
  TPixelView Surface() override {
    // A display shows more than our windows: read the screen from it when there is one.
    const TPixel* Shown = BackendHooks().ScreenPixels();
    if (Shown == nullptr) Shown = ComposedScreen().data();
    TPixelView V;
    V.Top = reinterpret_cast<BYTE*>(const_cast<TPixel*>(Shown));
    V.Pitch = static_cast<std::ptrdiff_t>(State().Width) * 4;
    V.Width = State().Width;
    V.Height = State().Height;
    return V;
  }
};

}  // namespace

void ScreenChanged() {
  State().Dirty = true;
  BackendHooks().WindowsChanged();
}

TSize ScreenSize() { return {State().Width, State().Height}; }

void SetScreenSize(int Width, int Height) {
  TScreenState& S = State();
  S.Width = std::max(1, Width);
  S.Height = std::max(1, Height);
  S.Desktop.clear();
  S.Dirty = true;
}

std::uint32_t DesktopPixel(int X, int Y) {
  TScreenState& S = State();
  if (S.Desktop.empty()) PaintDesktop(S);
  if (X < 0 || Y < 0 || X >= S.Width || Y >= S.Height) return 0;
  return S.Desktop[static_cast<std::size_t>(Y) * S.Width + X];
}

const std::vector<std::uint32_t>& ComposedScreen() {
  TScreenState& S = State();
  if (S.Desktop.empty()) PaintDesktop(S);
  if (!S.Dirty && S.Composed.size() == S.Desktop.size()) return S.Composed;
  S.Composed = S.Desktop;
  const std::vector<TWindow*>& Tops = DesktopWindow()->Children;
  for (auto It = Tops.rbegin(); It != Tops.rend(); ++It) {
    if ((*It)->Style & WS_VISIBLE) ComposeWindow(S, *It);
  }
  S.Dirty = false;
  return S.Composed;
}

HDC GetScreenDC() {
  static const std::shared_ptr<TScreenTarget> Target = std::make_shared<TScreenTarget>();
  const TSize Size = ScreenSize();
  return CreateTargetDC(Target, {0, 0}, Size, nullptr);
}

}  // namespace lx
