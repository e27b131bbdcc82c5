// Messages, the message queue and timers of the GUI thread.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/graphics/gdi.h"

namespace lx {

struct TMsg {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  TPoint pt;
};
using MSG = TMsg;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Thread timer callback: (hwnd, WM_TIMER, id, tick count).
using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t, DWORD);

// Posts to the queue of the GUI thread; a null window makes a thread message.
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int ExitCode);

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
// Takes the next posted message, or else a due timer's WM_TIMER; false when there is none.
BOOL PeekMessage(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveMsg);
// Waits for the next message (see WaitMessage); false for WM_QUIT.
BOOL GetMessage(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax);
// Blocks until a message is posted or a timer is due. On the virtual clock there is no one
// else to post, so waiting moves the clock forward to the next timer's due time; with no
// timer and no message it returns at once.
void WaitMessage();
BOOL TranslateMessage(const TMsg* Msg);
// A WM_TIMER with a callback in lParam calls it; other messages go to their window.
LRESULT DispatchMessage(const TMsg* Msg);

// Window timers and thread timers (Wnd null, then the id is chosen and returned).
std::uintptr_t SetTimer(HWND Wnd, std::uintptr_t IDEvent, UINT Elapse, TIMERPROC TimerFunc);
BOOL KillTimer(HWND Wnd, std::uintptr_t IDEvent);

// The window system installs its window-message dispatcher here; without one, messages for a
// window are dropped.
using TWindowDispatcher = LRESULT (*)(const TMsg* Msg);
void SetWindowDispatcher(TWindowDispatcher Dispatcher);

}  // namespace lx
