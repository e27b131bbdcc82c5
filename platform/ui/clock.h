// The one monotonic clock of the platform. Timers, tick counts and the high-resolution
// counter all read it. It runs on real time, or on a virtual clock that only moves when a
// test (or the headless back end's idle wait) advances it.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace lx {

// Nanoseconds since an arbitrary start.
std::uint64_t ClockNowNs();

// Switches between the virtual clock and real time; the virtual clock keeps its reading
// across switches and starts at 1 s. Running timers keep the time they have left.
void UseVirtualClock(bool Enable);
// Whether the clock runs on virtual time (tests, the headless back end).
bool IsVirtualClock();
// Moves the virtual clock forward; ignored on real time.
void AdvanceVirtualClock(std::uint64_t Nanoseconds);
// Moves the virtual clock forward by Ms milliseconds; ignored on real time.
inline void AdvanceVirtualClockMs(std::uint64_t Ms) { AdvanceVirtualClock(Ms * 1000000ull); }

// Waits Milliseconds on real time; moves the virtual clock forward by as much.
void Sleep(DWORD Milliseconds);

// Milliseconds since the start of the clock (wraps at 2^32).
DWORD GetTickCount();
// Milliseconds since the start of the clock, without wrapping.
std::uint64_t GetTickCount64();
// The high-resolution counter: counts of 1/Frequency seconds.
BOOL QueryPerformanceCounter(std::int64_t* Count);
// The counter's frequency: 10 000 000 counts per second; 0 for a null pointer.
BOOL QueryPerformanceFrequency(std::int64_t* Frequency);

}  // namespace lx
