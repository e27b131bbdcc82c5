// Messages, the message queue and timers of the GUI thread.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/graphics/gdi.h"

namespace lx {

// A message as the queue holds it: target window, number, arguments, time and cursor position.
struct TMsg {
  // The target window; null for a thread message.
  HWND hwnd = nullptr;
  // The message number.
  UINT message = 0;
  // The first argument.
  WPARAM wParam = 0;
  // The second argument (for WM_TIMER: the timer's callback, or null).
  LPARAM lParam = 0;
  // The tick count in milliseconds when the message was posted or made up.
  DWORD time = 0;
  // A screen position; this queue leaves it at (0, 0).
  TPoint pt;
};
// The platform's other name for TMsg.
using MSG = TMsg;

// The queue's idle message; a posted WM_NULL does nothing.
constexpr UINT WM_NULL = 0x0000;
// Ends the message loop: GetMessage answers false for it (see PostQuitMessage).
constexpr UINT WM_QUIT = 0x0012;
// A timer is due: wParam its id, lParam its callback (null: the window handles it).
constexpr UINT WM_TIMER = 0x0113;
// The first message number free for a control's own messages.
constexpr UINT WM_USER = 0x0400;
// The first message number free for the application's own messages.
constexpr UINT WM_APP = 0x8000;

// Thread timer callback: (hwnd, WM_TIMER, id, tick count).
using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t, DWORD);

// Posts to the queue of the GUI thread; a null window makes a thread message.
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Posts a message to the GUI thread's queue for no window; 0 when the queue is gone.
BOOL PostThreadMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
// Makes the message loop end: WM_QUIT comes after the posted messages, with ExitCode.
void PostQuitMessage(int ExitCode);

// PeekMessage leaves the message in the queue.
constexpr UINT PM_NOREMOVE = 0;
// PeekMessage takes the message out of the queue.
constexpr UINT PM_REMOVE = 1;
// Takes the next posted message, then WM_QUIT after PostQuitMessage, then what the paint
// source offers, then the WM_TIMER of the due timer that was due first; false when there is
// none. A null Wnd takes messages of every window and thread messages; FilterMin and
// FilterMax both 0 take every message. Taking a WM_TIMER re-arms its timer from now.
BOOL PeekMessage(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveMsg);
// Waits for the next message (see WaitMessage); false for WM_QUIT. Being single-threaded,
// it cannot wait for a message that nothing could produce: then it answers false with
// WM_QUIT in Msg as well.
BOOL GetMessage(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax);
// Blocks until a message is posted or a timer is due. On the virtual clock there is no one
// else to post, so waiting moves the clock forward to the next timer's due time; with no
// timer and no message it returns at once.
void WaitMessage();
// Does nothing and answers 0: key messages already carry their characters as WM_CHAR.
BOOL TranslateMessage(const TMsg* Msg);
// A WM_TIMER with a callback in lParam calls it; other messages go to their window.
LRESULT DispatchMessage(const TMsg* Msg);

// Window timers (keyed by window and id; setting one again restarts it) and thread timers
// (Wnd null: a new id is chosen and returned unless IDEvent names a running thread timer,
// which is then restarted). Elapse is in milliseconds, at least 1.
std::uintptr_t SetTimer(HWND Wnd, std::uintptr_t IDEvent, UINT Elapse, TIMERPROC TimerFunc);
// Stops a timer; 0 when no timer of Wnd has the id.
BOOL KillTimer(HWND Wnd, std::uintptr_t IDEvent);

// The window system installs its window-message dispatcher here; without one, messages for a
// window are dropped.
using TWindowDispatcher = LRESULT (*)(const TMsg* Msg);
// Installs the dispatcher of window messages (null removes it).
void SetWindowDispatcher(TWindowDispatcher Dispatcher);

// Messages that the window system makes up when asked rather than posts (WM_PAINT for
// windows with invalid areas). PeekMessage asks the source after the posted messages and
// before the timers, with its own arguments; the source answers true and fills Msg when it
// has one (and forgets it when RemoveMsg is PM_REMOVE).
using TMessageSource = bool (*)(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax,
                                UINT RemoveMsg);
// Installs the source of made-up messages (null removes it).
void SetPaintMessageSource(TMessageSource Source);

// A window system with outside events (a display connection) installs its wait here.
// WaitMessage on real time calls it when nothing is pending, with the longest time to wait in
// nanoseconds (negative: no timer is set, wait for events only); it posts what arrives.
using TEventWaiter = void (*)(std::int64_t TimeoutNs);
// Installs the wait for outside events (null removes it).
void SetEventWaiter(TEventWaiter Waiter);

// False when nothing is pending, no timer is set and no event waiter can be asked (none is
// installed, or the clock is virtual): then no message can ever arrive and waiting for one
// would never end.
bool MessageCanArrive();

// Drops the posted messages and the timers of a window that is being destroyed.
void DiscardWindowMessages(HWND Wnd);

// Called by the clock when it switches between real and virtual time: due times move from
// the old reading to the new one, so that every timer keeps the time it has left.
void RebaseTimers(std::uint64_t OldNowNs, std::uint64_t NewNowNs);

}  // namespace lx
