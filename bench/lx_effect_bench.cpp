// Whole steps of the transition engine against the memcpy of one frame (x_memcpy, see
// lx_bench_common.h). A step is what one tick does for a slot before showing the frame: the
// source copy, the effect procedure and the composition onto the work surface, through the
// same ComposeSlotFrame that the timer and lumivex-render call.
// - EffectStep: every registered effect, and the bitmap-driven transition, at 1920 x 1080 and
//   at 3840 x 2160 with Resolution 1; one iteration is the mean of the steps at 25, 50 and 75
//   percent. At the end of the run a table lists each effect's ratio to the memcpy of its size
//   (on one composing thread) and its times in milliseconds (see BM_EffectStep).
// - FadeStep: the "Fade" step per pixel-operator variant, against the step-by-step path.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/lx_bench_common.h"
#include "engine/lx_band_pool.h"
#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "engine/lx_effect_compose.h"

namespace lx::bench {
namespace {

const std::pair<int, int> kStepSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr std::uint8_t kPercents[] = {25, 50, 75};
const std::pair<int, int> kFadeSizes[] = {{1920, 1080}, {650, 470}};

// An opaque noise picture, as the render tool loads one, with a sprinkling of key-colour pixels
// so that the colour key has work to do.
// The noise of each size and seed is made once per run: large frames take a while.
std::unique_ptr<TlxBitmap> NoisePicture(int W, int H, std::uint32_t Seed) {
  static std::map<std::tuple<int, int, std::uint32_t>, std::vector<TlxColor>> Made;
  std::vector<TlxColor>& P = Made[{W, H, Seed}];
  if (P.empty()) {
    P = NoisePixels(W, H, Seed, 0xFF000000u);
    for (std::size_t I = 0; I < P.size(); I += 97) P[I] = 0xFF000000u | TransparentKeyColor;
  }
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(W, H);
  std::copy(P.begin(), P.end(), B->Bits());
  return B;
}

// A grey radial map for the bitmap-driven transition.
void PaintMap(TBitmap& Map, int W, int H) {
  Map.SetPixelFormat(pf32bit);
  Map.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y) {
    auto* Row = static_cast<std::uint32_t*>(Map.ScanLine(Y));
    for (int X = 0; X < W; ++X) {
      const int V = (X * 255 / W + Y * 255 / H) / 2;
      Row[X] = 0xFF000000u | static_cast<std::uint32_t>(V) * 0x010101u;
    }
  }
}

// A slot prepared for a transition, released at the end of the benchmark.
struct TSlotRun {
  std::unique_ptr<TlxBitmap> Source;
  std::unique_ptr<TlxBitmap> Dest;
  TlxAnimationRec Anim;
  TlxMultiSlot Slot;
  bool Ready = false;

  TSlotRun(int W, int H, const std::string& Label)
      : Source(NoisePicture(W, H, 1)), Dest(NoisePicture(W, H, 2)) {
    Anim.SetEffect(Label);
    if (Label == BitmapEffectLabel) {
      TBitmap Map;
      PaintMap(Map, 256, 144);
      Anim.SetBitmap(&Map);
    }
    Ready = PrepareSlot(Slot, Source.get(), Dest.get(), &Anim);
  }
  ~TSlotRun() {
    if (Ready) ReleaseSlot(Slot);
  }
};

// What the summary table shows of one effect at one size.
struct TStepResult {
  double Ratio = 0, OneMs = 0, BandedMs = 0, WallMs = 0;
};
std::map<std::string, std::map<std::pair<int, int>, TStepResult>>& StepResults() {
  static std::map<std::string, std::map<std::pair<int, int>, TStepResult>> M;
  return M;
}
std::vector<std::string>& StepOrder() {
  static std::vector<std::string> Order;
  return Order;
}

double WallNs() {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
}

double ProcessNs() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e9 + static_cast<double>(T.tv_nsec);
}

// One iteration: the steps at 25, 50 and 75 percent on one composing thread (their processor
// time gives the ratio), then the same steps composed in bands on the engine's threads. Of
// those the table shows the processor time of the busiest thread (this thread, or all the
// others together: exact with one worker, as on a 2-core machine), which is what the step
// takes on an idle machine, and the wall time, which on a shared machine also counts the
// moments when other processes have the cores.
void BM_EffectStep(benchmark::State& State, const std::string& Label, int W, int H) {
  TSlotRun Run(W, H, Label);
  if (!Run.Ready) {
    State.SkipWithError("the transition did not start");
    return;
  }
  const double Steps = static_cast<double>(std::size(kPercents));
  double Total = 0, TotalBanded = 0, TotalWall = 0;
  for (auto _ : State) {
    double Ns = 0;
    SetComposeThreads(1);
    for (std::uint8_t Percent : kPercents) {
      const double T0 = ThreadNs();
      ComposeSlotFrame(Run.Slot, Percent);
      benchmark::DoNotOptimize(Run.Slot.WorkImage->Bits());
      benchmark::ClobberMemory();
      Ns += ThreadNs() - T0;
    }
    SetComposeThreads(0);
    for (std::uint8_t Percent : kPercents) {
      const double W0 = WallNs(), T0 = ThreadNs(), P0 = ProcessNs();
      ComposeSlotFrame(Run.Slot, Percent);
      benchmark::DoNotOptimize(Run.Slot.WorkImage->Bits());
      benchmark::ClobberMemory();
      const double Mine = ThreadNs() - T0, All = ProcessNs() - P0;
      TotalBanded += std::max(Mine, All - Mine) / Steps;
      TotalWall += (WallNs() - W0) / Steps;
    }
    State.SetIterationTime(Ns / Steps * 1e-9);
    Total += Ns / Steps;
  }
  if (State.iterations() == 0) return;
  const double N = static_cast<double>(State.iterations());
  ReportFrameNs(State, W, H, Total / N);
  State.counters["banded_ms"] = TotalBanded / N * 1e-6;
  State.counters["wall_ms"] = TotalWall / N * 1e-6;
  TStepResult& R = StepResults()[Label][{W, H}];
  R.Ratio = Total / N / MemcpyFrameNs(W, H);
  R.OneMs = Total / N * 1e-6;
  R.BandedMs = TotalBanded / N * 1e-6;
  R.WallMs = TotalWall / N * 1e-6;
}

// The table of every effect step that ran, both sizes side by side.
void PrintStepSummary() {
  if (StepResults().empty()) return;
  std::printf(
      "\nWhole steps: ratio to the memcpy of one frame of the same size in this run (one"
      " composing thread); ms on one thread / in bands on %d threads (busiest thread) / wall\n",
      ComposeThreads());
  std::printf("memcpy 1920x1080: %.3f ms   memcpy 3840x2160: %.3f ms\n",
              MemcpyFrameNs(1920, 1080) * 1e-6, MemcpyFrameNs(3840, 2160) * 1e-6);
  std::printf("%-36s %7s %7s  %-22s %-22s\n", "effect", "1080p x", "4K x", "1080p ms", "4K ms");
  for (const std::string& Label : StepOrder()) {
    auto It = StepResults().find(Label);
    if (It == StepResults().end()) continue;
    std::printf("%-36s", Label.c_str());
    for (const auto& Size : kStepSizes) {
      auto R = It->second.find(Size);
      if (R == It->second.end())
        std::printf(" %7s", "-");
      else
        std::printf(" %7.2f", R->second.Ratio);
    }
    std::printf(" ");
    for (const auto& Size : kStepSizes) {
      auto R = It->second.find(Size);
      char Cell[64] = "-";
      if (R != It->second.end())
        std::snprintf(Cell, sizeof Cell, "%.2f/%.2f/%.2f", R->second.OneMs, R->second.BandedMs,
                      R->second.WallMs);
      std::printf(" %-22s", Cell);
    }
    std::printf("\n");
  }
}

// Args: pixel-operator variant (-1: the step-by-step reference path), width, height.
void BM_FadeStep(benchmark::State& State) {
  const int Variant = static_cast<int>(State.range(0));
  const int W = static_cast<int>(State.range(1)), H = static_cast<int>(State.range(2));
  if (Variant >= PixelOpsVariantCount()) {
    State.SkipWithError("variant not available on this processor");
    return;
  }
  const TlxPixelOps& Ops = Variant < 0 ? ActivePixelOps() : PixelOpsVariant(Variant);
  const TlxMaskPath Path = Variant < 0 ? TlxMaskPath::Plain : TlxMaskPath::Fused;
  State.SetLabel(Variant < 0 ? "plain" : Ops.Name);
  TSlotRun Run(W, H, "[ FADE ] - Fade");
  if (!Run.Ready) {
    State.SkipWithError("the transition did not start");
    return;
  }
  SetComposeThreads(1);
  RunFrames(State, W, H, [&] {
    ComposeSlotFrameWith(Run.Slot, 50, Path, Ops);
    benchmark::DoNotOptimize(Run.Slot.WorkImage->Bits());
  });
  SetComposeThreads(0);
}

void RegisterEffectBenchmarks() {
  for (const auto& [W, H] : kStepSizes) RegisterMemcpyFloor(W, H);
  std::vector<std::string>& Labels = StepOrder();
  for (int I = 0; I < ProcList()->Count(); ++I) Labels.push_back(ProcList()->Items(I)->Name());
  Labels.push_back(BitmapEffectLabel);
  for (const auto& [W, H] : kStepSizes)
    for (const std::string& Label : Labels)
      benchmark::RegisterBenchmark(
          ("EffectStep/" + std::to_string(W) + "x" + std::to_string(H) + "/" + Label).c_str(),
          BM_EffectStep, Label, W, H)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  AtFinish(&PrintStepSummary);
  for (const auto& [W, H] : kFadeSizes) {
    RegisterMemcpyFloor(W, H);
    for (int Variant = -1; Variant < 4; ++Variant)
      benchmark::RegisterBenchmark("FadeStep", BM_FadeStep)
          ->Args({Variant, W, H})
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  }
}

// The registry is read once the engine has started, after static initialisation.
const int GRegistered = AtStartup(&RegisterEffectBenchmarks);

}  // namespace
}  // namespace lx::bench
