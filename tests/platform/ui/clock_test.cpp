/*
 * Tests the virtual clock that every time reading and wait shares. The fixture turns the virtual
 * clock on and puts back the previous mode afterwards. The tests check that tick counts, the
 * performance counter and Sleep all follow ClockNowNs. They also check that switching modes keeps
 * the virtual reading and each timer's time left.
 */
#include "platform/ui/clock.h"

#include <gtest/gtest.h>

#include "platform/ui/messages.h"

namespace lx {
namespace {

class Clock : public testing::Test {
 protected:
  void SetUp() override {
    WasVirtual = IsVirtualClock();
    UseVirtualClock(true);
  }
  void TearDown() override { UseVirtualClock(WasVirtual); }
  bool WasVirtual = false;
};

TEST_F(Clock, EveryReadingFollowsTheVirtualClock) {
  const std::uint64_t Start = ClockNowNs();
  const std::uint64_t Ticks = GetTickCount64();
  std::int64_t Frequency = 0;
  std::int64_t Counter = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&Frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&Counter));
  // 10,000,000 counts per second means one count per 100 ns.
  EXPECT_EQ(Frequency, 10000000);

  AdvanceVirtualClock(1234567);  // 1.234567 ms
  AdvanceVirtualClockMs(20);
  // 1234567 ns plus 20 ms gives 21234567 ns.
  EXPECT_EQ(ClockNowNs() - Start, 21234567u);
  std::int64_t Counter2 = 0;
  QueryPerformanceCounter(&Counter2);
  // Counts of 100 ns of the same clock.
  EXPECT_EQ(Counter, static_cast<std::int64_t>(Start / 100));
  EXPECT_EQ(Counter2, static_cast<std::int64_t>((Start + 21234567) / 100));
  // Milliseconds are nanoseconds divided by 1,000,000.
  EXPECT_EQ(GetTickCount64(), ClockNowNs() / 1000000);
  // The difference is at least 21 rather than exactly 21, because the starting reading need not
  // fall on a whole millisecond.
  EXPECT_GE(GetTickCount64() - Ticks, 21u);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(GetTickCount64()));

  const std::uint64_t BeforeSleep = ClockNowNs();
  // On the virtual clock Sleep advances time by 250 ms instead of waiting.
  Sleep(250);
  EXPECT_EQ(ClockNowNs() - BeforeSleep, 250000000u);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST_F(Clock, VirtualReadingSurvivesRealTimeAndIgnoresAdvances) {
  const std::uint64_t Virtual = ClockNowNs();
  UseVirtualClock(false);
  EXPECT_FALSE(IsVirtualClock());
  AdvanceVirtualClockMs(5000);  // ignored on real time
  const std::uint64_t A = ClockNowNs();
  const std::uint64_t B = ClockNowNs();
  EXPECT_LE(A, B);
  UseVirtualClock(true);
  EXPECT_EQ(ClockNowNs(), Virtual);
}

TEST_F(Clock, TimersKeepTheirTimeLeftAcrossASwitch) {
  UseVirtualClock(false);
  // The timer is set under real time, but after the switch it comes due only after a full virtual
  // hour: 60 s is too early, and the remaining 3540 s makes it due.
  const std::uintptr_t Id = SetTimer(nullptr, 0, 3600 * 1000, nullptr);  // one hour
  UseVirtualClock(true);
  TMsg Msg;
  AdvanceVirtualClockMs(60 * 1000);
  EXPECT_FALSE(PeekMessage(&Msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  AdvanceVirtualClockMs(3600 * 1000 - 60 * 1000);
  ASSERT_TRUE(PeekMessage(&Msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(Msg.wParam, Id);
  KillTimer(nullptr, Id);
}

}  // namespace
}  // namespace lx
