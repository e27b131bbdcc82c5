// A window through the raw window API: a captioned form with a few shapes and a child
// "button" that changes colour and says so on stdout when clicked. Runs on the X11 back end
// when there is a display, headless otherwise; ends when the form is closed or after
// --seconds N.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/backend.h"
#include "platform/ui/window.h"

using namespace lx;

namespace {

// Chosen by gClicks % 3: no clicks is blue, one is orange, two is green, and three is blue again.
constexpr COLORREF kButtonColours[] = {RGB(40, 120, 200), RGB(220, 120, 40), RGB(60, 170, 90)};
int gClicks = 0;
// True between a press on the button and its release; while true, the edge is painted white.
bool gPressed = false;

// The brush lives only for this fill and is deleted at once, so repeated paints leave no brush
// behind.
void FillWith(HDC DC, const RECT& R, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

LRESULT ButtonProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_PAINT: {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(Wnd, &PS);
      RECT R;
      GetClientRect(Wnd, &R);
      FillWith(DC, R, kButtonColours[gClicks % 3]);
      HBRUSH Edge = CreateSolidBrush(gPressed ? RGB(255, 255, 255) : RGB(20, 30, 50));
      FrameRect(DC, &R, Edge);
      DeleteObject(Edge);
      // A small white triangle as the button's mark.
      const int CX = R.Width() / 2, CY = R.Height() / 2;
      // With the 120 x 48 button, CX is 60 and CY is 24, so the triangle spans x 52 to 70 and y 15
      // to 33.
      const POINT Mark[3] = {{CX - 8, CY - 9}, {CX - 8, CY + 9}, {CX + 10, CY}};
      HBRUSH White = CreateSolidBrush(RGB(255, 255, 255));
      HGDIOBJ OldBrush = SelectObject(DC, White);
      // The null pen leaves the triangle without an outline; the old objects go back into the DC
      // before the brush is deleted.
      HGDIOBJ OldPen = SelectObject(DC, GetStockObject(NULL_PEN));
      Polygon(DC, Mark, 3);
      SelectObject(DC, OldPen);
      SelectObject(DC, OldBrush);
      DeleteObject(White);
      EndPaint(Wnd, &PS);
      return 0;
    }
    // Returning 1 reports the cursor as set, so the default handling does not replace the hand.
    case WM_SETCURSOR: SetCursor("hand"); return 1;
    case WM_LBUTTONDOWN:
      // Capture sends the release to the button even when the pointer has left it, so gPressed is
      // cleared.
      SetCapture(Wnd);
      gPressed = true;
      InvalidateRect(Wnd, nullptr, false);
      return 0;
    case WM_LBUTTONUP: {
      // A release that did not start with a press on this button is ignored.
      if (GetCapture() != Wnd) return 0;
      ReleaseCapture();
      gPressed = false;
      RECT R;
      GetClientRect(Wnd, &R);
      // The release point is client-relative; only a release inside the button counts, so dragging
      // out before letting go cancels the click.
      if (R.Contains(GetXLParam(lParam), GetYLParam(lParam))) {
        ++gClicks;
        std::printf("button clicked %d\n", gClicks);
        std::fflush(stdout);
      }
      InvalidateRect(Wnd, nullptr, false);
      return 0;
    }
    default: return DefWindowProc(Wnd, Msg, wParam, lParam);
  }
}

LRESULT FormProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_PAINT: {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(Wnd, &PS);
      HBRUSH Sun = CreateSolidBrush(RGB(250, 200, 60));
      HPEN Ring = CreatePen(PS_SOLID, 3, RGB(200, 140, 20));
      HGDIOBJ OldBrush = SelectObject(DC, Sun);
      HGDIOBJ OldPen = SelectObject(DC, Ring);
      // The sun is a 100 x 100 circle at a fixed place with a 3-pixel ring.
      Ellipse(DC, 230, 30, 330, 130);
      SelectObject(DC, OldPen);
      DeleteObject(Ring);
      HBRUSH Hill = CreateSolidBrush(RGB(90, 150, 80));
      SelectObject(DC, Hill);
      SelectObject(DC, GetStockObject(NULL_PEN));
      RECT Client;
      GetClientRect(Wnd, &Client);
      const int W = Client.Width(), H = Client.Height();
      // The land follows the client size: with H = 270 it starts at y 250 on the left, peaks at y
      // 160 at x 150, and ends at y 240 and 250 on the right edge.
      const POINT Land[4] = {{0, H - 20}, {150, H - 110}, {W, H - 30}, {W, H - 20}};
      Polygon(DC, Land, 4);
      SelectObject(DC, OldPen);
      SelectObject(DC, OldBrush);
      DeleteObject(Hill);
      DeleteObject(Sun);
      EndPaint(Wnd, &PS);
      return 0;
    }
    // Closing the form destroys it, and the quit message ends the loop in main.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(Wnd, Msg, wParam, lParam);
  }
}

// The timer callback ends the loop like a close does, but without destroying the form.
void Quit(HWND, UINT, std::uintptr_t, DWORD) { PostQuitMessage(0); }

}  // namespace

int main(int argc, char** argv) {
  int Seconds = 0;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--seconds") == 0 && I + 1 < argc) Seconds = std::atoi(argv[++I]);
  }
  StartBackend();
  RegisterWindowClass("SampleForm", true, RGB(200, 225, 245));
  HWND Form = CreateWindowEx(0, "SampleForm", "Lumivex window sample",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 400,
                             300, nullptr, MakeProcInstance(&FormProc), nullptr);
  HWND Button = CreateWindowEx(0, "SampleButton", "", WS_CHILD | WS_VISIBLE, 40, 40, 120, 48, Form,
                               MakeProcInstance(&ButtonProc), nullptr);
  if (Form == nullptr || Button == nullptr) return 1;
  POINT Centre{60, 24};
  ClientToScreen(Button, &Centre);
  std::printf("button at %d %d\n", Centre.X, Centre.Y);
  std::fflush(stdout);
  // The timer has no window and calls Quit after Seconds seconds; 0, or text atoi reads as 0,
  // leaves the form running until it is closed.
  if (Seconds > 0) SetTimer(nullptr, 0, static_cast<UINT>(Seconds) * 1000, &Quit);
  TMsg Msg;
  while (GetMessage(&Msg, nullptr, 0, 0)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
  }
  // After a timed quit the form still exists; after a close it has already been destroyed.
  if (IsWindow(Form)) DestroyWindow(Form);
  return 0;
}
