/*
 * Serves every time query from one source: real steady_clock time, or a virtual nanosecond counter
 * held in atomics. Sleep, the tick counts and the performance counter all derive from ClockNowNs.
 * Switching sources rebases the timers, so pending ones keep the time they have left.
 */
#include "platform/ui/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/messages.h"

namespace lx {

namespace {

// Constant-initialised, so the clock works from any static initialiser.
constinit std::atomic<bool> gVirtual{false};
// 10^9 ns, so the virtual clock reads 1 s until it is advanced.
constinit std::atomic<std::uint64_t> gVirtualNs{1000000000ull};

std::uint64_t RealNowNs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

std::uint64_t ClockNowNs() { return gVirtual.load() ? gVirtualNs.load() : RealNowNs(); }

void UseVirtualClock(bool Enable) {
  if (gVirtual.load() == Enable) return;
  // The readings before and after the switch go to RebaseTimers. Without them, a timer due in 200
  // ms could fire at once or wait for years.
  const std::uint64_t Before = ClockNowNs();
  gVirtual.store(Enable);
  RebaseTimers(Before, ClockNowNs());
}

bool IsVirtualClock() { return gVirtual.load(); }

void AdvanceVirtualClock(std::uint64_t Nanoseconds) {
  if (gVirtual.load()) gVirtualNs.fetch_add(Nanoseconds);
}

void Sleep(DWORD Milliseconds) {
  if (gVirtual.load()) {
    AdvanceVirtualClockMs(Milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
  }
}

std::uint64_t GetTickCount64() { return ClockNowNs() / 1000000ull; }

// Truncates to 32 bits, so the value wraps after 2^32 ms.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

BOOL QueryPerformanceCounter(std::int64_t* Count) {
  if (Count == nullptr) return 0;
  *Count = static_cast<std::int64_t>(ClockNowNs() / 100);
  return 1;
}

BOOL QueryPerformanceFrequency(std::int64_t* Frequency) {
  if (Frequency == nullptr) return 0;
  *Frequency = 10000000;
  return 1;
}

}  // namespace lx
