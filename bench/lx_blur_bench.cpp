// The stack blur against the floor of touching a frame at all: one memcpy of the same frame.
// Each blur reports x_memcpy, its time per frame over the memcpy's in this run, and ns_per_px;
// both must stay flat as the radius grows. Times are this thread's CPU time, so that other load
// on a shared machine does not skew the ratio.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "raster/lx_blur.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

double ThreadNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Nanoseconds per frame of the memcpy floor, set by BM_MemcpyFrame (registered first).
double gMemcpyNs = 0;

std::vector<lx::TlxColor> Frame() {
  std::mt19937 rng(1);
  std::vector<lx::TlxColor> p(kPixels);
  for (auto& v : p) v = rng();
  return p;
}

double MeasureMemcpyNs(benchmark::State* State) {
  const std::vector<lx::TlxColor> src = Frame();
  std::vector<lx::TlxColor> dst(kPixels);
  std::int64_t frames = 0;
  const double start = ThreadNs();
  if (State != nullptr) {
    for (auto _ : *State) {
      std::memcpy(dst.data(), src.data(), kPixels * sizeof(lx::TlxColor));
      benchmark::DoNotOptimize(dst.data());
      benchmark::ClobberMemory();
      ++frames;
    }
  } else {
    for (; frames < 50; ++frames) {
      std::memcpy(dst.data(), src.data(), kPixels * sizeof(lx::TlxColor));
      benchmark::DoNotOptimize(dst.data());
      benchmark::ClobberMemory();
    }
  }
  return frames > 0 ? (ThreadNs() - start) / static_cast<double>(frames) : 0;
}

void BM_MemcpyFrame(benchmark::State& State) {
  gMemcpyNs = MeasureMemcpyNs(&State);
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(kPixels * 4));
  State.counters["ns_per_px"] = gMemcpyNs / static_cast<double>(kPixels);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

void BM_StackBlur(benchmark::State& State) {
  const int radius = static_cast<int>(State.range(0));
  const std::vector<lx::TlxColor> src = Frame();
  std::vector<lx::TlxColor> work(kPixels);
  double blurNs = 0;
  std::int64_t frames = 0;
  for (auto _ : State) {
    // Every frame starts from the noise picture: a picture blurred over and over turns flat.
    State.PauseTiming();
    std::memcpy(work.data(), src.data(), kPixels * sizeof(lx::TlxColor));
    State.ResumeTiming();
    const double start = ThreadNs();
    lx::StackBlurPixels(work.data(), kWidth, kHeight, radius);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
    blurNs += ThreadNs() - start;
    ++frames;
  }
  if (gMemcpyNs <= 0) gMemcpyNs = MeasureMemcpyNs(nullptr);
  const double perFrame = frames > 0 ? blurNs / static_cast<double>(frames) : 0;
  State.counters["x_memcpy"] = perFrame / gMemcpyNs;
  State.counters["ns_per_px"] = perFrame / static_cast<double>(kPixels);
}
BENCHMARK(BM_StackBlur)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
