/*
 * Exercises TTimer against the virtual clock: each test advances the clock by hand and runs the
 * application's message loop, so ticks land on exact millisecond counts. The fixture switches the
 * virtual clock on for each test and restores the earlier mode afterwards. Counting builds timers
 * whose handler bumps a counter the caller owns. The cases cover firing cadence, the sender passed
 * to the handler, what stops or restarts a timer, several timers at once, destruction (including
 * from inside the handler) and exceptions thrown by a handler.
 */
#include "platform/ui/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/ui/application.h"
#include "platform/ui/clock.h"

namespace lx {
namespace {

class Timer : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    UseVirtualClock(true);
    // Drains messages already queued, so they are handled before the test starts counting.
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The exception test installs a handler that captures a local vector, so it is cleared before
    // that vector goes out of scope.
    Application->OnException = nullptr;
    UseVirtualClock(WasVirtual);
  }
  // Moves the clock in steps and runs the loop after each, as a live program would.
  void Run(int Ms, int Step = 1) {
    // The loop advances in whole steps and may overshoot: Run(5, 2) moves the clock 6 ms.
    for (int T = 0; T < Ms; T += Step) {
      AdvanceVirtualClockMs(static_cast<std::uint64_t>(Step));
      Application->ProcessMessages();
    }
  }
  // A timer whose ticks are counted.
  std::unique_ptr<TTimer> Counting(UINT Interval, int& Count, TComponent* Owner = nullptr) {
    auto T = std::make_unique<TTimer>(Owner);
    T->SetInterval(Interval);
    // Count is captured by reference, so it must outlive the returned timer.
    T->SetOnTimer([&Count](TObject*) { ++Count; });
    return T;
  }
  bool WasVirtual = false;
};

TEST_F(Timer, FiresOncePerIntervalAdvanced) {
  int Count = 0;
  auto T = Counting(20, Count);
  for (int I = 1; I <= 10; ++I) {
    AdvanceVirtualClockMs(19);
    Application->ProcessMessages();
    EXPECT_EQ(Count, I - 1);
    AdvanceVirtualClockMs(1);
    Application->ProcessMessages();
    EXPECT_EQ(Count, I);
  }
}

TEST_F(Timer, SenderIsTheTimer) {
  TObject* Sender = nullptr;
  TTimer T;
  T.SetInterval(5);
  T.SetOnTimer([&Sender](TObject* S) { Sender = S; });
  Run(5);
  EXPECT_EQ(Sender, &T);
}

TEST_F(Timer, RunsOnlyWhileEnabledWithIntervalAndHandler) {
  struct Case {
    bool Enabled;
    UINT Interval;
    bool Handler;
    int Ticks;  // in 100 ms
  };
  // Over 100 ms an interval of 10 gives 10 ticks and one of 25 gives 4 (at 25, 50, 75 and 100).
  // Disabled, zero-interval and handler-less timers give none.
  const Case Cases[] = {
      {true, 10, true, 10}, {false, 10, true, 0}, {true, 0, true, 0},
      {true, 10, false, 0}, {true, 25, true, 4},
  };
  for (const Case& C : Cases) {
    int Count = 0;
    TTimer T;
    EXPECT_TRUE(T.Enabled());
    EXPECT_EQ(T.Interval(), 1000u);
    T.SetEnabled(C.Enabled);
    T.SetInterval(C.Interval);
    if (C.Handler) T.SetOnTimer([&Count](TObject*) { ++Count; });
    Run(100);
    EXPECT_EQ(Count, C.Ticks) << C.Enabled << " " << C.Interval << " " << C.Handler;
  }
}

TEST_F(Timer, ChangingTheIntervalOrHandlerRestartsIt) {
  int Count = 0;
  auto T = Counting(20, Count);
  Run(15);
  T->SetInterval(20);  // unchanged: keeps running
  Run(5);
  EXPECT_EQ(Count, 1);
  Run(15);
  // At 35 ms elapsed the old 20 ms period was 15 ms along; restarting moves the next tick from 40
  // ms to 65 ms.
  T->SetInterval(30);  // restarts from now
  Run(29);
  EXPECT_EQ(Count, 1);
  Run(1);
  EXPECT_EQ(Count, 2);
  Run(10);
  // At 75 ms the handler change pushes the next tick to 105 ms, where the new handler adds 100.
  T->SetOnTimer([&Count](TObject*) { Count += 100; });  // restarts too
  Run(29);
  EXPECT_EQ(Count, 2);
  Run(1);
  EXPECT_EQ(Count, 102);
}

TEST_F(Timer, DisablingStopsAndEnablingStartsAfresh) {
  int Count = 0;
  auto T = Counting(20, Count);
  Run(10);
  T->SetEnabled(false);
  Run(100);
  EXPECT_EQ(Count, 0);
  T->SetEnabled(true);
  // Re-enabled, the timer needs a full 20 ms; the 10 ms run before disabling is not carried over.
  Run(19);
  EXPECT_EQ(Count, 0);
  Run(1);
  EXPECT_EQ(Count, 1);
}

TEST_F(Timer, TimersWithDifferentIntervalsRunSideBySide) {
  int Fast = 0;
  int Slow = 0;
  auto A = Counting(20, Fast);
  auto B = Counting(50, Slow);
  // Ten 10 ms steps: the 20 ms timer fires at 20, 40, 60, 80 and 100, and the 50 ms one at 50 and
  // 100.
  Run(100, 10);
  EXPECT_EQ(Fast, 5);
  EXPECT_EQ(Slow, 2);
}

TEST_F(Timer, DestroyedTimerNeverTicksAgain) {
  int Count = 0;
  TComponent Owner;
  auto Owned = Counting(10, Count, &Owner);
  Owned.release();  // the owner frees it
  auto Freed = Counting(10, Count);
  Run(10);
  EXPECT_EQ(Count, 2);
  // Both are due when they go.
  AdvanceVirtualClockMs(10);
  // Both are destroyed after their second tick came due but before the loop runs, so the pending
  // ticks must be dropped.
  Freed.reset();
  // The released timer is the owner's only component.
  delete Owner.Components(0);
  Application->ProcessMessages();
  Run(50);
  EXPECT_EQ(Count, 2);
}

TEST_F(Timer, HandlerMayFreeOrStopItsOwnTimer) {
  int Count = 0;
  TTimer* Self = new TTimer;
  Self->SetInterval(10);
  Self->SetOnTimer([&Count, &Self](TObject* Sender) {
    ++Count;
    EXPECT_EQ(Sender, Self);
    delete Self;
    Self = nullptr;
  });
  TTimer Stopper;
  Stopper.SetInterval(10);
  Stopper.SetOnTimer([&Count, &Stopper](TObject*) {
    ++Count;
    Stopper.SetEnabled(false);
  });
  // Each timer ticks once in 50 ms: one deletes itself and the other disables itself, so Count
  // stays at 2.
  Run(50);
  EXPECT_EQ(Count, 2);
  EXPECT_EQ(Self, nullptr);
}

TEST_F(Timer, ExceptionsGoToTheApplicationAndTicksGoOn) {
  std::vector<std::string> Reported;
  Application->OnException = [&Reported](const std::exception& E) { Reported.push_back(E.what()); };
  int Count = 0;
  TTimer T;
  T.SetInterval(10);
  T.SetOnTimer([&Count](TObject*) {
    ++Count;
    throw std::runtime_error("tick " + std::to_string(Count));
  });
  // Each 10 ms tick throws, yet the timer keeps running, giving three reports in 30 ms.
  Run(30);
  EXPECT_EQ(Count, 3);
  EXPECT_EQ(Reported, (std::vector<std::string>{"tick 1", "tick 2", "tick 3"}));
}

}  // namespace
}  // namespace lx
