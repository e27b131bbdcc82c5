/*
 * Keeps one process-wide queue of posted messages, a quit flag and timers, created on first use
 * and seen as gone once destroyed at exit, after which every call fails quietly. PeekMessage
 * serves posted messages first, then WM_QUIT, then what the installed paint source makes up, then
 * a due timer. GetMessage alternates PeekMessage with WaitFor, which waits on the virtual clock,
 * the installed event waiter or a sleep until the next timer. DispatchMessage calls a timer's
 * callback only while that timer still runs, and hands window messages to the installed
 * dispatcher.
 */
#include "platform/ui/messages.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/backend_hooks.h"
#include "platform/ui/clock.h"

namespace lx {

namespace {

// One armed timer; a null Wnd marks a thread timer, whose Id the queue picks.
struct TTimerEntry {
  HWND Wnd;
  std::uintptr_t Id;
  std::uint64_t IntervalNs;
  // An absolute time on the ClockNowNs scale, in nanoseconds.
  std::uint64_t DueNs;
  TIMERPROC Proc;
  std::uint64_t Seq;  // arming order: the earlier of two timers due at once fires first
};

struct TQueue;
// Set when the queue has been destroyed at exit, so that timers and components destroyed
// later by other files' static destructors find no queue instead of a dead one.
constinit bool gQueueGone = false;
constinit TWindowDispatcher gDispatcher = nullptr;
constinit TMessageSource gPaintSource = nullptr;
constinit TEventWaiter gEventWaiter = nullptr;

struct TQueue {
  std::deque<TMsg> Posted;
  std::vector<TTimerEntry> Timers;
  bool QuitPosted = false;
  int QuitCode = 0;
  std::uintptr_t NextThreadTimerId = 1;
  std::uint64_t NextSeq = 0;

  TQueue() = default;
  TQueue(const TQueue&) = delete;
  TQueue& operator=(const TQueue&) = delete;
  ~TQueue() { gQueueGone = true; }

  TTimerEntry* FindTimer(HWND Wnd, std::uintptr_t Id) {
    for (TTimerEntry& T : Timers) {
      if (T.Wnd == Wnd && T.Id == Id) return &T;
    }
    return nullptr;
  }
};

// The static is built on the first call; once its destructor has set gQueueGone, every caller gets
// null and returns 0 or does nothing.
TQueue* Queue() {
  if (gQueueGone) return nullptr;
  static TQueue Q;
  return &Q;
}

constexpr std::uint64_t kNsPerMs = 1000000ull;

// Both bounds 0 means no filter; otherwise the range is inclusive, so (WM_TIMER, WM_TIMER) takes
// timers only.
bool InRange(UINT Message, UINT FilterMin, UINT FilterMax) {
  return (FilterMin == 0 && FilterMax == 0) || (Message >= FilterMin && Message <= FilterMax);
}

bool Matches(const TMsg& M, HWND Wnd, UINT FilterMin, UINT FilterMax) {
  return (Wnd == nullptr || M.hwnd == Wnd) && InRange(M.message, FilterMin, FilterMax);
}

// The matching timer that fires next: the earliest due time, then the earliest armed.
TTimerEntry* NextTimer(TQueue& Q, HWND Wnd, UINT FilterMin, UINT FilterMax) {
  // Only WM_TIMER comes from timers, so a filter without it finds none; the result may not be due
  // yet, and callers check DueNs.
  if (!InRange(WM_TIMER, FilterMin, FilterMax)) return nullptr;
  TTimerEntry* Best = nullptr;
  for (TTimerEntry& T : Q.Timers) {
    // A null Wnd takes window and thread timers alike.
    if (Wnd != nullptr && T.Wnd != Wnd) continue;
    if (Best == nullptr || T.DueNs < Best->DueNs || (T.DueNs == Best->DueNs && T.Seq < Best->Seq)) {
      Best = &T;
    }
  }
  return Best;
}

// Waits until a matching message may be there. False when none can ever come.
bool WaitFor(HWND Wnd, UINT FilterMin, UINT FilterMax) {
  TQueue* Q = Queue();
  if (Q == nullptr) return false;
  TMsg Pending;
  // Anything already takeable means no wait.
  if (PeekMessage(&Pending, Wnd, FilterMin, FilterMax, PM_NOREMOVE)) return true;
  std::optional<std::uint64_t> Due;
  if (const TTimerEntry* T = NextTimer(*Q, Wnd, FilterMin, FilterMax)) Due = T->DueNs;
  const std::uint64_t Now = ClockNowNs();
  if (IsVirtualClock()) {
    // Nobody else can post, so the only thing to wait for is the next timer.
    if (!Due) return false;
    // Jumping the clock to the due time lets the next PeekMessage find that timer due.
    if (*Due > Now) AdvanceVirtualClock(*Due - Now);
    return true;
  }
  if (gEventWaiter != nullptr) {
    // The timeout is 0 for an overdue timer and -1 with no timer.
    gEventWaiter(Due ? static_cast<std::int64_t>(*Due > Now ? *Due - Now : 0) : -1);
    return true;
  }
  if (!Due) return false;
  // True even after sleeping; GetMessage peeks again and loops if nothing is there yet.
  if (*Due > Now) std::this_thread::sleep_for(std::chrono::nanoseconds(*Due - Now));
  return true;
}

}  // namespace

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  TQueue* Q = Queue();
  if (Q == nullptr) return 0;
  TMsg M;
  M.hwnd = Wnd;
  M.message = Msg;
  M.wParam = wParam;
  M.lParam = lParam;
  M.time = GetTickCount();
  Q->Posted.push_back(M);
  return 1;
}

BOOL PostThreadMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, Msg, wParam, lParam);
}

void PostQuitMessage(int ExitCode) {
  TQueue* Q = Queue();
  if (Q == nullptr) return;
  Q->QuitPosted = true;
  Q->QuitCode = ExitCode;
}

BOOL PeekMessage(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveMsg) {
  TQueue* Q = Queue();
  if (Msg == nullptr || Q == nullptr) return 0;
  BackendHooks().PumpEvents();
  const bool Remove = (RemoveMsg & PM_REMOVE) != 0;

  for (auto It = Q->Posted.begin(); It != Q->Posted.end(); ++It) {
    if (!Matches(*It, Wnd, FilterMin, FilterMax)) continue;
    *Msg = *It;
    // Erasing invalidates It, which is why the loop returns at once.
    if (Remove) Q->Posted.erase(It);
    return 1;
  }

  // WM_QUIT comes whatever the filter, once the posted messages are gone.
  if (Q->QuitPosted) {
    *Msg = TMsg{};
    Msg->message = WM_QUIT;
    Msg->wParam = static_cast<WPARAM>(Q->QuitCode);
    Msg->time = GetTickCount();
    if (Remove) Q->QuitPosted = false;
    return 1;
  }

  // The source gets the caller's own arguments and forgets its message itself under PM_REMOVE.
  if (gPaintSource != nullptr && gPaintSource(Msg, Wnd, FilterMin, FilterMax, RemoveMsg)) return 1;

  TTimerEntry* T = NextTimer(*Q, Wnd, FilterMin, FilterMax);
  const std::uint64_t Now = ClockNowNs();
  // The earliest matching timer not being due means no timer can fire now.
  if (T == nullptr || T->DueNs > Now) return 0;
  *Msg = TMsg{};
  Msg->hwnd = T->Wnd;
  Msg->message = WM_TIMER;
  Msg->wParam = T->Id;
  // Carrying the callback lets DispatchMessage call it without the window.
  Msg->lParam = reinterpret_cast<LPARAM>(T->Proc);
  Msg->time = GetTickCount();
  if (Remove) {
    // Re-armed from when it fired: a late tick delays the following ones and never piles up.
    T->DueNs = Now + T->IntervalNs;
    // A fresh Seq puts it behind timers armed earlier with the same due time.
    T->Seq = Q->NextSeq++;
  }
  return 1;
}

BOOL GetMessage(TMsg* Msg, HWND Wnd, UINT FilterMin, UINT FilterMax) {
  if (Msg == nullptr) return 0;
  for (;;) {
    if (PeekMessage(Msg, Wnd, FilterMin, FilterMax, PM_REMOVE)) return Msg->message != WM_QUIT;
    // Nothing can ever arrive, so a made-up WM_QUIT ends the caller's loop instead of spinning.
    if (!WaitFor(Wnd, FilterMin, FilterMax)) {
      *Msg = TMsg{};
      Msg->message = WM_QUIT;
      return 0;
    }
  }
}

void WaitMessage() { WaitFor(nullptr, 0, 0); }

BOOL TranslateMessage(const TMsg* /*Msg*/) { return 0; }

LRESULT DispatchMessage(const TMsg* Msg) {
  if (Msg == nullptr) return 0;
  // A WM_TIMER with null lParam goes to its window like any other message.
  if (Msg->message == WM_TIMER && Msg->lParam != 0) {
    const auto Proc = reinterpret_cast<TIMERPROC>(Msg->lParam);
    // Only the callback of a timer that still runs: an earlier handler may have killed it
    // after its WM_TIMER was taken.
    TQueue* Q = Queue();
    const TTimerEntry* T = Q != nullptr ? Q->FindTimer(Msg->hwnd, Msg->wParam) : nullptr;
    if (T == nullptr || T->Proc != Proc) return 0;
    Proc(Msg->hwnd, WM_TIMER, Msg->wParam, GetTickCount());
    return 0;
  }
  // Thread messages without a timer callback are dropped.
  if (Msg->hwnd != nullptr && gDispatcher != nullptr) return gDispatcher(Msg);
  return 0;
}

std::uintptr_t SetTimer(HWND Wnd, std::uintptr_t IDEvent, UINT Elapse, TIMERPROC TimerFunc) {
  TQueue* Q = Queue();
  if (Q == nullptr) return 0;
  // Elapse 0 becomes 1 ms; the value is widened to 64 bits before multiplying, so 250 gives
  // 250,000,000 ns without overflow.
  const std::uint64_t IntervalNs = static_cast<std::uint64_t>(std::max<UINT>(Elapse, 1)) * kNsPerMs;
  std::uintptr_t Id = IDEvent;
  TTimerEntry* T = nullptr;
  // A thread timer with IDEvent 0 skips the lookup and always gets a new id; a window timer with a
  // known id is restarted.
  if (Wnd != nullptr || IDEvent != 0) T = Q->FindTimer(Wnd, IDEvent);
  if (T == nullptr && Wnd == nullptr) {
    // A new thread timer: an id that no running thread timer has.
    do {
      // The counter skips 0 and ids still held by running thread timers.
      Id = Q->NextThreadTimerId++;
    } while (Id == 0 || Q->FindTimer(nullptr, Id) != nullptr);
  }
  if (T == nullptr) {
    Q->Timers.push_back(TTimerEntry{Wnd, Id, 0, 0, nullptr, 0});
    T = &Q->Timers.back();
  }
  T->IntervalNs = IntervalNs;
  // A restarted timer keeps its place in the list but counts as newly armed.
  T->DueNs = ClockNowNs() + IntervalNs;
  T->Proc = TimerFunc;
  T->Seq = Q->NextSeq++;
  // A window timer set with id 0 is stored under 0 yet reports 1.
  return Id != 0 ? Id : 1;
}

BOOL KillTimer(HWND Wnd, std::uintptr_t IDEvent) {
  TQueue* Q = Queue();
  if (Q == nullptr) return 0;
  // Ids are unique per window because SetTimer reuses an existing entry.
  auto It = std::find_if(Q->Timers.begin(), Q->Timers.end(),
                         [&](const TTimerEntry& T) { return T.Wnd == Wnd && T.Id == IDEvent; });
  if (It == Q->Timers.end()) return 0;
  Q->Timers.erase(It);
  return 1;
}

void SetWindowDispatcher(TWindowDispatcher Dispatcher) { gDispatcher = Dispatcher; }

void SetPaintMessageSource(TMessageSource Source) { gPaintSource = Source; }

void SetEventWaiter(TEventWaiter Waiter) { gEventWaiter = Waiter; }

bool MessageCanArrive() {
  TQueue* Q = Queue();
  if (Q == nullptr) return false;
  TMsg Pending;
  // On real time an installed waiter may still deliver outside events.
  return !Q->Timers.empty() || (gEventWaiter != nullptr && !IsVirtualClock()) ||
         PeekMessage(&Pending, nullptr, 0, 0, PM_NOREMOVE);
}

void DiscardWindowMessages(HWND Wnd) {
  TQueue* Q = Queue();
  if (Q == nullptr || Wnd == nullptr) return;
  std::erase_if(Q->Posted, [Wnd](const TMsg& M) { return M.hwnd == Wnd; });
  std::erase_if(Q->Timers, [Wnd](const TTimerEntry& T) { return T.Wnd == Wnd; });
}

void RebaseTimers(std::uint64_t OldNowNs, std::uint64_t NewNowNs) {
  TQueue* Q = Queue();
  if (Q == nullptr) return;
  for (TTimerEntry& T : Q->Timers) {
    // Example: due 5000, old reading 3000, new reading 100 gives 2100; an overdue timer becomes
    // due at the new reading.
    const std::uint64_t Left = T.DueNs > OldNowNs ? T.DueNs - OldNowNs : 0;
    T.DueNs = NewNowNs + Left;
  }
}

}  // namespace lx
