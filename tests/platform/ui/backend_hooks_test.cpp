/*
 * Checks that the window system reports its changes to the back-end hooks object installed by
 * SetBackendHooks. TRecordingHooks counts or stores each callback's arguments so that a test can
 * compare them afterwards. SetUp starts the headless back end, registers the HookTestForm class
 * and installs the recorder. TearDown removes the recorder before destroying any windows that are
 * left. The second test checks that screen copies read ScreenPixels when it returns a buffer, and
 * the desktop otherwise.
 */
#include "platform/ui/backend_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace lx {
namespace {

// Remembers what the window system tells a back end.
class TRecordingHooks : public TBackendHooks {
 public:
  int Changes = 0;
  int Pumps = 0;
  std::vector<TWindow*> Destroyed;
  std::vector<TWindow*> DamagedWindows;
  TRect DamageBox;
  std::vector<TWindow*> Captures;
  std::vector<std::string> Cursors;
  std::vector<std::uint32_t> Screen;  // empty: no picture of its own

  void WindowsChanged() override { ++Changes; }
  void WindowDestroyed(TWindow* W) override { Destroyed.push_back(W); }
  void SurfaceDamaged(TWindow* Top, const TRect& R) override {
    DamagedWindows.push_back(Top);
    // The first rectangle is taken as it is, and each later one widens the box to cover both; for
    // example {0,0,10,10} followed by {5,5,40,30} gives {0,0,40,30}.
    DamageBox =
        DamageBox.IsEmpty()
            ? R
            : TRect{std::min(DamageBox.Left, R.Left), std::min(DamageBox.Top, R.Top),
                    std::max(DamageBox.Right, R.Right), std::max(DamageBox.Bottom, R.Bottom)};
  }
  void CaptureChanged(TWindow* W) override { Captures.push_back(W); }
  void CursorChanged(const char* Shape) override { Cursors.push_back(Shape); }
  void PumpEvents() override { ++Pumps; }
  // A null result tells the window system to use its own desktop picture.
  const std::uint32_t* ScreenPixels() override { return Screen.empty() ? nullptr : Screen.data(); }
};

class BackendHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start();
    RegisterWindowClass("HookTestForm", true, RGB(10, 20, 30));
    SetBackendHooks(&Hooks);
  }
  void TearDown() override {
    // Hooks are removed first, so destroying the windows left behind records nothing.
    SetBackendHooks(nullptr);
    // Child comes before Top; IsWindow skips any window the test has already destroyed.
    for (HWND W : {Child, Top}) {
      if (IsWindow(W)) DestroyWindow(W);
    }
  }
  TRecordingHooks Hooks;
  HWND Top = nullptr;
  HWND Child = nullptr;
};

TEST_F(BackendHooksTest, TheWindowSystemTellsTheBackEndWhatChanged) {
  Top = CreateWindowEx(0, "HookTestForm", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr,
                       nullptr, nullptr);
  Child = CreateWindowEx(0, "HookTestForm", "", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, Top, nullptr,
                         nullptr);
  EXPECT_GT(Hooks.Changes, 0);
  Application->ProcessMessages();
  EXPECT_GT(Hooks.Pumps, 0);
  // Painting damages the top-level window's surface, children included, and nothing else.
  ASSERT_FALSE(Hooks.DamagedWindows.empty());
  for (TWindow* W : Hooks.DamagedWindows) EXPECT_EQ(W, Top);
  // The damage is in the top window's own coordinates: a 40×30 window gives {0,0,40,30}.
  EXPECT_EQ(Hooks.DamageBox, (TRect{0, 0, 40, 30}));

  const int Before = Hooks.Changes;
  SetWindowText(Top, "Caption");
  EXPECT_EQ(Hooks.Changes, Before + 1);

  SetCapture(Child);
  ReleaseCapture();
  SetCapture(Top);
  // Destroying Child here adds nothing to Captures, since Top holds the capture.
  DestroyWindow(Child);  // not the capture: no change
  SetCursor("hand");
  // SetCapture(Child), ReleaseCapture and SetCapture(Top) record Child, nullptr and Top in that
  // order.
  EXPECT_EQ(Hooks.Captures, (std::vector<TWindow*>{Child, nullptr, Top}));
  EXPECT_EQ(Hooks.Cursors, (std::vector<std::string>{"hand"}));
  TWindow* const WasTop = Top;
  TWindow* const WasChild = Child;
  DestroyWindow(Top);  // the capture goes with it
  EXPECT_EQ(Hooks.Captures.back(), nullptr);
  // Children are reported destroyed before their parent.
  EXPECT_EQ(Hooks.Destroyed, (std::vector<TWindow*>{WasChild, WasTop}));
}

TEST_F(BackendHooksTest, ScreenCopiesReadTheBackEndsPictureWhenItHasOne) {
  const TSize S = ScreenSize();
  // Copies screen pixel (7,3) into a 1×1 memory bitmap with BitBlt, reads it back, and restores
  // and frees the GDI objects.
  const auto Copied = [] {
    HDC Screen = GetDC(nullptr);
    HDC Mem = CreateCompatibleDC(nullptr);
    HBITMAP B = CreateCompatibleBitmap(nullptr, 1, 1);
    HGDIOBJ Old = SelectObject(Mem, B);
    BitBlt(Mem, 0, 0, 1, 1, Screen, 7, 3, SRCCOPY);
    const COLORREF C = GetPixel(Mem, 0, 0);
    SelectObject(Mem, Old);
    DeleteObject(B);
    DeleteDC(Mem);
    ReleaseDC(nullptr, Screen);
    return C;
  };
  // The expected colour takes red from bits 16–23, green from bits 8–15 and blue from bits 0–7 of
  // the desktop pixel.
  const std::uint32_t D = DesktopPixel(7, 3);
  EXPECT_EQ(Copied(),
            RGB(static_cast<BYTE>(D >> 16), static_cast<BYTE>(D >> 8), static_cast<BYTE>(D)));
  // Once the buffer is non-empty the copy reads it; 0xFF112233 yields RGB(0x11, 0x22, 0x33), with
  // the top byte dropped.
  Hooks.Screen.assign(static_cast<std::size_t>(S.cx) * S.cy, 0xFF112233u);
  EXPECT_EQ(Copied(), RGB(0x11, 0x22, 0x33));
}

}  // namespace
}  // namespace lx
