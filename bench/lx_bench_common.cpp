/*
 * Provides the shared benchmark machinery: the memcpy floor for each frame size, the per-thread
 * processor clock, noise frames, and the start and finish functions run from main. FloorNs maps a
 * frame size to nanoseconds per copy. BM_MemcpyFrame fills it when the floor benchmark runs, and
 * MemcpyFrameNs fills it with a short measurement when a suite reports first. main runs the
 * startup functions before Initialize, so the benchmarks they register can be chosen, and runs the
 * finish functions after every benchmark has run.
 */
#include "bench/lx_bench_common.h"

#include <time.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace lx::bench {

namespace {

using TSize = std::pair<int, int>;

// A function-local static, so registrations made during other files' static initialisation find it
// already built.
std::map<TSize, double>& FloorNs() {
  static std::map<TSize, double> M;
  return M;
}

// The copy that every figure is divided by: source and target of one frame each, touched
// before timing so that no page is mapped inside the measurement.
struct TCopyFrame {
  std::vector<TlxColor> Src, Dst;
  TCopyFrame(int W, int H) : Src(NoisePixels(W, H, 1)), Dst(Src.size()) { CopyOnce(); }
  void CopyOnce() {
    std::memcpy(Dst.data(), Src.data(), Src.size() * sizeof(TlxColor));
    benchmark::DoNotOptimize(Dst.data());
    benchmark::ClobberMemory();
  }
};

void BM_MemcpyFrame(benchmark::State& State, int W, int H) {
  TCopyFrame F(W, H);
  double Total = 0;
  for (auto _ : State) {
    const double T0 = ThreadNs();
    F.CopyOnce();
    const double Ns = ThreadNs() - T0;
    State.SetIterationTime(Ns * 1e-9);
    Total += Ns;
  }
  if (State.iterations() == 0) return;
  // Overwrites any short measurement taken earlier, so later reports divide by the floor
  // benchmark's mean.
  FloorNs()[{W, H}] = Total / static_cast<double>(State.iterations());
  // Four bytes per pixel. Example: a 1920 x 1080 frame counts 8,294,400 bytes per iteration.
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(W) * H * 4);
  ReportFrameNs(State, W, H, FloorNs()[{W, H}]);
}

}  // namespace

double ThreadNs() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e9 + static_cast<double>(T.tv_nsec);
}

void RegisterMemcpyFloor(int W, int H) {
  static std::map<TSize, bool> Registered;
  if (Registered[{W, H}]) return;
  Registered[{W, H}] = true;
  const std::string Name = "memcpy/" + std::to_string(W) + "x" + std::to_string(H);
  benchmark::RegisterBenchmark(Name.c_str(), BM_MemcpyFrame, W, H)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

double MemcpyFrameNs(int W, int H) {
  // operator[] inserts 0 for a new size, and 0 counts as not yet measured.
  double& Ns = FloorNs()[{W, H}];
  if (Ns > 0) return Ns;
  TCopyFrame F(W, H);
  constexpr int kFrames = 50;
  const double T0 = ThreadNs();
  for (int I = 0; I < kFrames; ++I) F.CopyOnce();
  // Stored through the reference, so each size is measured at most once.
  Ns = (ThreadNs() - T0) / kFrames;
  return Ns;
}

void ReportFrameNs(benchmark::State& State, int W, int H, double FrameNs) {
  State.counters["x_memcpy"] = FrameNs / MemcpyFrameNs(W, H);
  State.counters["ns_per_px"] = FrameNs / (static_cast<double>(W) * H);
}

std::vector<void (*)()>& StartupFns() {
  static std::vector<void (*)()> Fns;
  return Fns;
}

int AtStartup(void (*Fn)()) {
  StartupFns().push_back(Fn);
  return 0;
}

std::vector<void (*)()>& FinishFns() {
  static std::vector<void (*)()> Fns;
  return Fns;
}

void AtFinish(void (*Fn)()) { FinishFns().push_back(Fn); }

std::vector<TlxColor> NoisePixels(int W, int H, std::uint32_t Seed, TlxColor Alpha) {
  std::mt19937 Rng(Seed);
  std::vector<TlxColor> P(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
  for (TlxColor& V : P) V = static_cast<TlxColor>(Rng()) | Alpha;
  return P;
}

}  // namespace lx::bench

int main(int argc, char** argv) {
  for (void (*Fn)() : lx::bench::StartupFns()) Fn();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  for (void (*Fn)() : lx::bench::FinishFns()) Fn();
  benchmark::Shutdown();
  return 0;
}
