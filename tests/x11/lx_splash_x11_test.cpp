// The layered splash form on a real display. Without a compositing manager its picture is
// composed over what lay behind (transparent pixels show the root, a grey of alpha 128 shows
// 128 + D * 127 / 255) and each fade step reaches the screen; with one (scripts/x11_test.sh runs
// these again under xcompmgr with LX_X11_COMPOSITOR=1) the window has a 32-bit ARGB visual and
// its opacity property follows the fade.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "controls/lx_splashform.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/backends/x11/x11.h"
#include "platform/ui/application.h"
#include "platform/ui/backend_hooks.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lx {
namespace {

constexpr unsigned long kRoot = 0x305070;
constexpr int kLeft = 300, kTop = 200, kW = 60, kH = 40;
constexpr unsigned long kNoProperty = ~0ul;

unsigned long Channel(unsigned long P, int Shift) { return (P >> Shift) & 0xFF; }

// Passes everything on to the display's back end and, each time it has shown what was
// painted, lets Observe look at the screen.
class TWatchingHooks : public TBackendHooks {
 public:
  TWatchingHooks(TBackendHooks* Inner, std::function<void()> Observe)
      : FInner(Inner), FObserve(std::move(Observe)) {}
  void WindowsChanged() override { FInner->WindowsChanged(); }
  void WindowDestroyed(TWindow* W) override { FInner->WindowDestroyed(W); }
  void SurfaceDamaged(TWindow* Top, const TRect& R) override { FInner->SurfaceDamaged(Top, R); }
  void CaptureChanged(TWindow* W) override { FInner->CaptureChanged(W); }
  void CursorChanged(const char* Shape) override { FInner->CursorChanged(Shape); }
  const std::uint32_t* ScreenPixels() override { return FInner->ScreenPixels(); }
  void PumpEvents() override {
    FInner->PumpEvents();
    if (FObserving) return;
    FObserving = true;
    x11::Sync();
    FObserve();
    FObserving = false;
  }

 private:
  TBackendHooks* FInner;
  std::function<void()> FObserve;
  bool FObserving = false;
};

class X11Splash : public ::testing::Test {
 protected:
  static inline Display* Probe = nullptr;
  static inline bool Started = false;

  static void SetUpTestSuite() {
    Probe = XOpenDisplay(nullptr);
    if (Probe == nullptr) return;
    if (const char* E = std::getenv("LX_X11_COMPOSITOR"); E != nullptr && *E == '1') {
      // The compositing manager was just started: wait until it owns its selection.
      const Atom Cm = XInternAtom(Probe, "_NET_WM_CM_S0", False);
      for (int I = 0; I < 100 && XGetSelectionOwner(Probe, Cm) == 0; ++I)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XSetWindowBackground(Probe, DefaultRootWindow(Probe), kRoot);
    XClearWindow(Probe, DefaultRootWindow(Probe));
    XSync(Probe, False);
    Started = x11::Start();
  }
  static void TearDownTestSuite() {
    x11::Stop();
    if (Probe != nullptr) XCloseDisplay(Probe);
    Probe = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(Started && Probe != nullptr) << "needs an X display (scripts/x11_test.sh)";
  }

  static unsigned long RootPixel(int X, int Y) {
    XImage* I = XGetImage(Probe, DefaultRootWindow(Probe), X, Y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long P = XGetPixel(I, 0, 0) & 0xFFFFFF;
    XDestroyImage(I);
    return P;
  }
  static unsigned long Opacity(unsigned long Window) {
    if (Window == 0) return kNoProperty;
    Atom Type;
    int Format;
    unsigned long Count, After;
    unsigned char* Data = nullptr;
    XGetWindowProperty(Probe, Window, XInternAtom(Probe, "_NET_WM_WINDOW_OPACITY", False), 0, 1,
                       False, XA_CARDINAL, &Type, &Format, &Count, &After, &Data);
    unsigned long V = kNoProperty;
    // 32-bit properties come as longs.
    if (Data != nullptr && Count == 1) V = *reinterpret_cast<unsigned long*>(Data) & 0xFFFFFFFFul;
    if (Data != nullptr) XFree(Data);
    return V;
  }
  // Runs messages on real time until Done holds (at most 3 s).
  static bool PumpUntil(const std::function<bool()>& Done) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < Until) {
      Application->ProcessMessages();
      if (Done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

// A 60 x 40 opaque red picture whose left column is transparent and whose pixel (30, 20) is
// grey 128 at alpha 128.
std::unique_ptr<TlxPngImage> Picture() {
  auto P = std::make_unique<TlxPngImage>();
  P->CreateBlank(COLOR_RGBALPHA, 8, kW, kH);
  for (int Y = 0; Y < kH; ++Y)
    for (int X = 0; X < kW; ++X) {
      P->SetPixels(X, Y, RGB(255, 0, 0));
      P->AlphaScanline(Y)[X] = X == 0 ? 0 : 255;
    }
  P->SetPixels(30, 20, RGB(128, 128, 128));
  P->AlphaScanline(20)[30] = 128;
  return P;
}

TEST_F(X11Splash, AppearsWithItsShapeFadesAndCloses) {
  TForm Form;
  Form.SetBounds(kLeft, kTop, 200, 100);
  auto* Storage = new TlxPngImageStorage(&Form);
  auto Png = Picture();
  Storage->PngImages()->Add()->SetPngImage(Png.get());
  auto* Splash = new TlxLayeredSplashForm(&Form);
  Splash->SetOnShowAnimation(true);
  Splash->SetOnHideAnimation(true);
  Splash->SetPngImageStorage(Storage);
  Splash->SetPngImageIndex(0);
  Splash->UpdateSplashImage();
  ASSERT_EQ(Form.Width(), kW);

  // What the screen shows at an opaque pixel (no compositor) or the opacity (with one), each
  // time it changed.
  const bool Compositor = x11::HasCompositor();
  std::vector<unsigned long> Seen;
  auto Observe = [&] {
    const unsigned long V =
        Compositor ? Opacity(x11::XWindowOf(Form.Handle())) : RootPixel(kLeft + 10, kTop + 10);
    if (Seen.empty() || Seen.back() != V) Seen.push_back(V);
  };
  TBackendHooks* Display = RegisteredBackendHooks();
  TWatchingHooks Watch(Display, Observe);
  SetBackendHooks(&Watch);
  struct TRestore {
    TBackendHooks* H;
    ~TRestore() { SetBackendHooks(H); }
  } Restore{Display};

  Form.Show();
  const unsigned long Full = Compositor ? kNoProperty : 0xFF0000ul;
  ASSERT_TRUE(PumpUntil([&] { return !Seen.empty() && Seen.back() == Full; }));
  std::vector<unsigned long> Expected;
  if (Compositor) {
    XWindowAttributes A;
    XGetWindowAttributes(Probe, x11::XWindowOf(Form.Handle()), &A);
    EXPECT_EQ(A.depth, 32);
    // Shown at opacity 0, then 17, 34, ... 238; at 255 the property goes.
    for (int K = 0; K < 15; ++K) Expected.push_back(17ul * K * 0x01010101ul);
    Expected.push_back(kNoProperty);
    EXPECT_EQ(Seen, Expected);
  } else {
    // 15 rising steps of red over the root, from the root itself.
    ASSERT_EQ(Seen.size(), 16u);
    EXPECT_EQ(Seen.front(), kRoot);
    for (std::size_t I = 1; I < Seen.size(); ++I)
      EXPECT_GT(Channel(Seen[I], 16), Channel(Seen[I - 1], 16)) << I;
    EXPECT_EQ(RootPixel(kLeft, kTop + 10), kRoot);  // the transparent column
    unsigned long Grey = 0;
    for (int S = 0; S < 24; S += 8) Grey |= (128 + (Channel(kRoot, S) * 127 + 127) / 255) << S;
    EXPECT_EQ(RootPixel(kLeft + 30, kTop + 20), Grey);
  }

  Seen.clear();
  Observe();
  Form.Close();
  PumpUntil([&] { return x11::XWindowOf(Form.Handle()) == 0; });
  EXPECT_FALSE(IsWindowVisible(Form.Handle()));
  if (Compositor) {
    // 238 down to 0, each step shown before the window goes.
    ASSERT_GE(Seen.size(), 16u);
    for (int K = 1; K <= 15; ++K) EXPECT_EQ(Seen[K], (255ul - 17ul * K) * 0x01010101ul) << K;
  } else {
    ASSERT_GE(Seen.size(), 16u);
    for (std::size_t I = 1; I < 16; ++I)
      EXPECT_LT(Channel(Seen[I], 16), Channel(Seen[I - 1], 16)) << I;
    EXPECT_EQ(Seen.back(), kRoot);
  }
}

}  // namespace
}  // namespace lx
