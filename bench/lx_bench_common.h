// What every suite shares: the memcpy floor that speed figures are divided by, a per-thread
// processor clock, and noise frames. Every timed benchmark reports "x_memcpy", its time per
// frame over the time of one memcpy of a frame of the same size measured in the same run, and
// "ns_per_px".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "raster/lx_pixel_ops.h"

namespace lx::bench {

// This thread's processor time in nanoseconds: the machine is shared, and wall time would
// count the moments other processes run.
double ThreadNs();

// Registers "memcpy/WxH", the floor for frames of that size; a second call for the same size
// does nothing. Suites register it before their own benchmarks so that it runs first.
void RegisterMemcpyFloor(int W, int H);

// Nanoseconds per memcpy of a W x H frame in this run: the figure of the floor benchmark when
// it has run, else a short measurement of the same copy (a filtered run, or a suite
// registered ahead of the floor).
double MemcpyFrameNs(int W, int H);

// Sets x_memcpy and ns_per_px from the mean time of one W x H frame.
void ReportFrameNs(benchmark::State& State, int W, int H, double FrameNs);

// Runs Frame once per iteration, timing it on the thread's clock (the benchmark must use
// manual time), and reports the ratios. Setup runs untimed before each frame.
template <class TFrame, class TSetup>
void RunFrames(benchmark::State& State, int W, int H, TFrame&& Frame, TSetup&& Setup) {
  double Total = 0;
  for (auto _ : State) {
    Setup();
    const double T0 = ThreadNs();
    Frame();
    benchmark::ClobberMemory();
    const double Ns = ThreadNs() - T0;
    State.SetIterationTime(Ns * 1e-9);
    Total += Ns;
  }
  if (State.iterations() > 0)
    ReportFrameNs(State, W, H, Total / static_cast<double>(State.iterations()));
}

template <class TFrame>
void RunFrames(benchmark::State& State, int W, int H, TFrame&& Frame) {
  RunFrames(State, W, H, Frame, [] {});
}

// Runs Fn from main, after static initialisation and before the benchmarks are chosen: for
// suites whose list of benchmarks comes from the engine. Returns 0.
int AtStartup(void (*Fn)());
// Runs Fn from main after the benchmarks have run (summaries).
void AtFinish(void (*Fn)());

// W x H pixels of random colour, from a fixed seed; Alpha is or-ed into every pixel.
std::vector<TlxColor> NoisePixels(int W, int H, std::uint32_t Seed, TlxColor Alpha = 0);

}  // namespace lx::bench
