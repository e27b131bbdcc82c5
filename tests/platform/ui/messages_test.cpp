#include "platform/ui/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/clock.h"

namespace lx {
namespace {

// Windows are opaque handles here; the queue never looks inside them.
alignas(8) char WindowA;
alignas(8) char WindowB;
HWND const WndA = reinterpret_cast<HWND>(&WindowA);
HWND const WndB = reinterpret_cast<HWND>(&WindowB);

std::vector<std::string> gCalls;

void RecordTimer(HWND Wnd, UINT Msg, std::uintptr_t Id, DWORD /*Time*/) {
  gCalls.push_back("timer " + std::to_string(Id) + (Wnd == WndA ? " A" : "") +
                   (Msg == WM_TIMER ? "" : " ?"));
}

LRESULT RecordWindow(const TMsg* Msg) {
  gCalls.push_back("window " + std::string(Msg->hwnd == WndA ? "A" : "B") + " " +
                   std::to_string(Msg->message));
  return 7;
}

// Empties the queue and puts the clock on virtual time.
class Messages : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    UseVirtualClock(true);
    TMsg Msg;
    for (int I = 0; I < 10000 && PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE); ++I) {
    }
    ASSERT_FALSE(PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE)) << "the queue does not empty";
    gCalls.clear();
  }
  void TearDown() override {
    for (std::uintptr_t Id : ThreadTimers) KillTimer(nullptr, Id);
    DiscardWindowMessages(WndA);
    DiscardWindowMessages(WndB);
    SetWindowDispatcher(nullptr);
    SetPaintMessageSource(nullptr);
    SetEventWaiter(nullptr);
    UseVirtualClock(WasVirtual);
  }
  std::uintptr_t StartTimer(UINT Ms, TIMERPROC Proc = &RecordTimer) {
    const std::uintptr_t Id = SetTimer(nullptr, 0, Ms, Proc);
    ThreadTimers.push_back(Id);
    return Id;
  }
  // Loops below are bounded so that a queue that never empties fails instead of hanging.
  static constexpr int kMaxMessages = 1000;
  // Takes and dispatches everything that is there now, as the application loop does.
  void RunPending() {
    TMsg Msg;
    for (int I = 0; I < kMaxMessages && PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE); ++I) {
      DispatchMessage(&Msg);
    }
  }
  // The messages there now, as "message wParam" strings, without dispatching them.
  std::vector<std::string> Take(HWND Wnd = nullptr, UINT Min = 0, UINT Max = 0) {
    std::vector<std::string> R;
    TMsg Msg;
    while (R.size() < kMaxMessages && PeekMessage(&Msg, Wnd, Min, Max, PM_REMOVE)) {
      R.push_back(std::to_string(Msg.message) + " " + std::to_string(Msg.wParam));
    }
    return R;
  }
  std::vector<std::uintptr_t> ThreadTimers;
  bool WasVirtual = false;
};

std::string M(UINT Message, WPARAM W) { return std::to_string(Message) + " " + std::to_string(W); }

TEST_F(Messages, PostedMessagesComeInOrderAndHonourFilters) {
  PostMessage(WndA, WM_USER + 1, 1, 0);
  PostThreadMessage(WM_APP, 2, 0);
  PostMessage(WndB, WM_USER + 1, 3, 0);
  PostMessage(WndA, WM_USER + 2, 4, 0);
  TMsg Msg;
  ASSERT_TRUE(PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(Msg.wParam, 1u);
  EXPECT_EQ(Take(WndA, WM_USER + 2, WM_USER + 5), (std::vector<std::string>{M(WM_USER + 2, 4)}));
  EXPECT_EQ(Take(WndB), (std::vector<std::string>{M(WM_USER + 1, 3)}));
  EXPECT_EQ(Take(nullptr, WM_APP, WM_APP), (std::vector<std::string>{M(WM_APP, 2)}));
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_USER + 1, 1)}));
}

TEST_F(Messages, PostedMessagesComeBeforeTimersAndTimersInDueOrder) {
  const std::uintptr_t Slow = StartTimer(30);
  const std::uintptr_t Fast = StartTimer(10);
  const std::uintptr_t Middle = StartTimer(20);
  const std::uintptr_t Twin = StartTimer(20);  // due with Middle, armed after it
  AdvanceVirtualClockMs(30);
  PostThreadMessage(WM_USER, 99, 0);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{M(WM_USER, 99), M(WM_TIMER, Fast), M(WM_TIMER, Middle),
                                      M(WM_TIMER, Twin), M(WM_TIMER, Slow)}));
  // Each fired once and was re-armed from now.
  EXPECT_TRUE(Take().empty());
}

TEST_F(Messages, TimerIsReArmedFromWhenItFired) {
  const std::uintptr_t Id = StartTimer(20);
  AdvanceVirtualClockMs(50);  // late: fires once, not twice
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_TIMER, Id)}));
  AdvanceVirtualClockMs(19);
  EXPECT_TRUE(Take().empty());
  AdvanceVirtualClockMs(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_TIMER, Id)}));
  // Looking without taking does not re-arm.
  AdvanceVirtualClockMs(20);
  TMsg Msg;
  EXPECT_TRUE(PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(Take().size(), 1u);
}

TEST_F(Messages, WaitMessageAdvancesToTheNextDueTimer) {
  const std::uint64_t Start = ClockNowNs();
  WaitMessage();  // nothing to wait for: returns at once
  EXPECT_EQ(ClockNowNs(), Start);
  StartTimer(50);
  const std::uintptr_t Id = StartTimer(30);
  WaitMessage();
  EXPECT_EQ(ClockNowNs() - Start, 30000000u);
  WaitMessage();  // already due: no further move
  EXPECT_EQ(ClockNowNs() - Start, 30000000u);
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_TIMER, Id)}));
  PostThreadMessage(WM_USER, 0, 0);
  WaitMessage();  // a posted message is there: no move
  EXPECT_EQ(ClockNowNs() - Start, 30000000u);
  Take();
  WaitMessage();
  EXPECT_EQ(ClockNowNs() - Start, 50000000u);
}

TEST_F(Messages, GetMessageWaitsForTimersAndEndsOnQuit) {
  const std::uint64_t Start = ClockNowNs();
  const std::uintptr_t Id = StartTimer(40);
  TMsg Msg;
  ASSERT_TRUE(GetMessage(&Msg, nullptr, 0, 0));
  EXPECT_EQ(Msg.message, WM_TIMER);
  EXPECT_EQ(Msg.wParam, Id);
  EXPECT_EQ(ClockNowNs() - Start, 40000000u);

  PostThreadMessage(WM_USER, 1, 0);
  PostQuitMessage(3);
  PostThreadMessage(WM_USER, 2, 0);
  std::vector<std::string> Got;
  while (Got.size() < kMaxMessages && GetMessage(&Msg, nullptr, 0, 0)) {
    Got.push_back(M(Msg.message, Msg.wParam));
  }
  EXPECT_EQ(Got, (std::vector<std::string>{M(WM_USER, 1), M(WM_USER, 2)}));
  EXPECT_EQ(Msg.message, WM_QUIT);
  EXPECT_EQ(Msg.wParam, 3u);

  // With nothing that could ever arrive, GetMessage does not hang.
  KillTimer(nullptr, Id);
  EXPECT_FALSE(MessageCanArrive());
  EXPECT_FALSE(GetMessage(&Msg, nullptr, 0, 0));
  EXPECT_EQ(Msg.message, WM_QUIT);
}

std::uintptr_t gSelfKillId = 0;
BOOL gSelfKillResult = -1;
void KillSelf(HWND, UINT, std::uintptr_t Id, DWORD) {
  gCalls.push_back("self " + std::to_string(Id));
  gSelfKillResult = KillTimer(nullptr, gSelfKillId);
}

std::uintptr_t gVictimId = 0;
void KillVictim(HWND, UINT, std::uintptr_t Id, DWORD) {
  gCalls.push_back("killer " + std::to_string(Id));
  KillTimer(nullptr, gVictimId);
}

TEST_F(Messages, KillingTimersFromCallbacks) {
  gSelfKillId = StartTimer(10, &KillSelf);
  AdvanceVirtualClockMs(10);
  RunPending();
  EXPECT_EQ(gSelfKillResult, 1);
  AdvanceVirtualClockMs(100);
  RunPending();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"self " + std::to_string(gSelfKillId)}));
  EXPECT_FALSE(KillTimer(nullptr, gSelfKillId));

  // A timer killed after its WM_TIMER was taken is not called any more.
  gCalls.clear();
  const std::uintptr_t Killer = StartTimer(10, &KillVictim);
  gVictimId = StartTimer(10);
  AdvanceVirtualClockMs(10);
  TMsg First, Second;
  ASSERT_TRUE(PeekMessage(&First, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&Second, nullptr, 0, 0, PM_REMOVE));
  DispatchMessage(&First);
  DispatchMessage(&Second);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"killer " + std::to_string(Killer)}));
}

TEST_F(Messages, ThreadTimerIds) {
  const std::uintptr_t A = StartTimer(10);
  const std::uintptr_t B = StartTimer(10);
  EXPECT_NE(A, 0u);
  EXPECT_NE(B, 0u);
  EXPECT_NE(A, B);
  // Setting a running thread timer again restarts it with the new interval.
  AdvanceVirtualClockMs(5);
  EXPECT_EQ(SetTimer(nullptr, A, 30, &RecordTimer), A);
  AdvanceVirtualClockMs(5);
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_TIMER, B)}));
  EXPECT_TRUE(KillTimer(nullptr, B));
  AdvanceVirtualClockMs(24);
  EXPECT_TRUE(Take().empty());
  AdvanceVirtualClockMs(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_TIMER, A)}));
  EXPECT_TRUE(KillTimer(nullptr, A));
  EXPECT_FALSE(KillTimer(nullptr, A));
}

TEST_F(Messages, WindowTimersAreKeyedByWindowAndId) {
  SetWindowDispatcher(&RecordWindow);
  EXPECT_EQ(SetTimer(WndA, 1, 10, nullptr), 1u);
  EXPECT_EQ(SetTimer(WndB, 1, 10, nullptr), 1u);
  EXPECT_EQ(SetTimer(WndA, 2, 10, &RecordTimer), 2u);
  AdvanceVirtualClockMs(10);
  EXPECT_EQ(Take(WndB), (std::vector<std::string>{M(WM_TIMER, 1)}));
  EXPECT_TRUE(KillTimer(WndA, 1));
  EXPECT_FALSE(KillTimer(nullptr, 2));
  AdvanceVirtualClockMs(10);
  RunPending();
  // Window B's timer goes to the window; A's second timer has a callback.
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"timer 2 A", "window B " + std::to_string(WM_TIMER)}));
  DiscardWindowMessages(WndA);
  DiscardWindowMessages(WndB);
  AdvanceVirtualClockMs(100);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Messages, DispatchGoesToTheWindowDispatcherOrNowhere) {
  TMsg Msg;
  Msg.hwnd = WndA;
  Msg.message = WM_USER + 5;
  EXPECT_EQ(DispatchMessage(&Msg), 0);  // no dispatcher: dropped
  SetWindowDispatcher(&RecordWindow);
  EXPECT_EQ(DispatchMessage(&Msg), 7);
  Msg.hwnd = nullptr;  // a thread message has no window to go to
  EXPECT_EQ(DispatchMessage(&Msg), 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"window A " + std::to_string(WM_USER + 5)}));
  // A made-up WM_TIMER naming a callback of no running timer calls nothing.
  Msg.message = WM_TIMER;
  Msg.wParam = 12345;
  Msg.lParam = reinterpret_cast<LPARAM>(&RecordTimer);
  DispatchMessage(&Msg);
  EXPECT_EQ(gCalls.size(), 1u);
}

int gPaintsLeft = 0;
bool PaintSource(TMsg* Msg, HWND Wnd, UINT Min, UINT Max, UINT Remove) {
  if (gPaintsLeft == 0 || (Wnd != nullptr && Wnd != WndA)) return false;
  if (!(Min == 0 && Max == 0) && !(Min <= WM_USER + 100 && WM_USER + 100 <= Max)) return false;
  *Msg = TMsg{};
  Msg->hwnd = WndA;
  Msg->message = WM_USER + 100;
  Msg->wParam = static_cast<WPARAM>(gPaintsLeft);
  if (Remove == PM_REMOVE) --gPaintsLeft;
  return true;
}

TEST_F(Messages, PaintSourceComesBetweenPostedMessagesAndTimers) {
  SetPaintMessageSource(&PaintSource);
  gPaintsLeft = 2;
  const std::uintptr_t Id = StartTimer(10);
  AdvanceVirtualClockMs(10);
  PostThreadMessage(WM_USER, 0, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{M(WM_USER, 0), M(WM_USER + 100, 2),
                                              M(WM_USER + 100, 1), M(WM_TIMER, Id)}));
}

std::vector<std::int64_t> gWaits;
void RecordWait(std::int64_t TimeoutNs) { gWaits.push_back(TimeoutNs); }

TEST_F(Messages, EventWaiterIsAskedOnRealTimeOnly) {
  SetEventWaiter(&RecordWait);
  gWaits.clear();
  WaitMessage();  // virtual clock: the waiter is not asked
  EXPECT_TRUE(gWaits.empty());
  EXPECT_FALSE(MessageCanArrive());

  UseVirtualClock(false);
  EXPECT_TRUE(MessageCanArrive());
  WaitMessage();
  const std::uintptr_t Id = StartTimer(3600 * 1000);
  WaitMessage();
  KillTimer(nullptr, Id);
  ASSERT_EQ(gWaits.size(), 2u);
  EXPECT_LT(gWaits[0], 0);  // no timer: wait for events only
  EXPECT_GT(gWaits[1], 0);
  EXPECT_LE(gWaits[1], 3600ll * 1000 * 1000000);
  PostThreadMessage(WM_USER, 0, 0);
  WaitMessage();  // something is pending: no wait at all
  EXPECT_EQ(gWaits.size(), 2u);
}

}  // namespace
}  // namespace lx
