// The cell, direct and bitmap-driven transition steps and the stack blur against the memcpy of
// one frame (x_memcpy, see lx_bench_common.h), at 1920 x 1080 and 3840 x 2160.
// - CellBlurStep: one step of the effect through ComposeSlotFrame (source copy, procedure,
//   composition), Resolution 1, the mean of the steps at 25, 50 and 75 percent.
// - CellBlurStackBlur: the stack blur per variant (scalar reference, sse2, avx2) and radius.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/lx_bench_common.h"
#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "raster/lx_blur.h"

namespace lx::bench {
namespace {

// Each iteration times these three step positions and takes their mean as its time.
constexpr std::uint8_t kPercents[] = {25, 50, 75};
const char* const kLabels[] = {"[ SLIDE ] - Interlace",        "[ SLIDE ] - Corner",
                               "[ MANUAL ] - Slide",           "[ MANUAL ] - Push",
                               "[ MANUAL ] - SlideBack",       "[ MANUAL ] - Blur",
                               "[ BITMAP ] - Bitmap Animation"};

std::unique_ptr<TlxBitmap> NoisePicture(int W, int H, std::uint32_t Seed) {
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(W, H);
  const std::vector<TlxColor> P = NoisePixels(W, H, Seed, 0xFF000000u);
  for (std::size_t I = 0; I < P.size(); ++I)
    B->Bits()[I] = I % 97 == 0 ? 0xFF000000u | TransparentKeyColor : P[I];
  return B;
}

void BM_Step(benchmark::State& State, std::string Label, int W, int H) {
  auto Source = NoisePicture(W, H, 1);
  auto Dest = NoisePicture(W, H, 2);
  TlxAnimationRec Anim;
  Anim.SetEffect(Label);
  // The bitmap effect needs a driving map, here a 256 x 144 grey ramp.
  if (Label == BitmapEffectLabel) {
    TBitmap Map;
    Map.SetPixelFormat(pf32bit);
    Map.SetSize(256, 144);
    for (int Y = 0; Y < 144; ++Y) {
      auto* Row = static_cast<std::uint32_t*>(Map.ScanLine(Y));
      for (int X = 0; X < 256; ++X)
        Row[X] = 0xFF000000u | static_cast<std::uint32_t>((X + Y * 255 / 143) / 2) * 0x010101u;
    }
    Anim.SetBitmap(&Map);
  }
  TlxMultiSlot Slot;
  // A transition that does not start skips this benchmark with an error rather than timing
  // nothing.
  if (!PrepareSlot(Slot, Source.get(), Dest.get(), &Anim)) {
    State.SkipWithError("the transition did not start");
    return;
  }
  double Total = 0;
  for (auto _ : State) {
    double Ns = 0;
    for (std::uint8_t Percent : kPercents) {
      const double T0 = ThreadNs();
      ComposeSlotFrame(Slot, Percent);
      benchmark::DoNotOptimize(Slot.WorkImage->Bits());
      benchmark::ClobberMemory();
      Ns += ThreadNs() - T0;
    }
    // Divides by the three positions, so the iteration time is the mean of one step.
    Ns /= static_cast<double>(std::size(kPercents));
    State.SetIterationTime(Ns * 1e-9);
    Total += Ns;
  }
  // Released after the timed loop; the one slot serves every iteration.
  ReleaseSlot(Slot);
  if (State.iterations() > 0)
    ReportFrameNs(State, W, H, Total / static_cast<double>(State.iterations()));
}

void BM_Blur(benchmark::State& State, int W, int H) {
  const int Variant = static_cast<int>(State.range(0));
  const int Radius = static_cast<int>(State.range(1));
  // Variants are numbered from 0; on a processor with fewer variants, the higher numbers are
  // skipped with an error and the rest of the run continues.
  if (Variant >= StackBlurVariantCount()) {
    State.SkipWithError("variant not available on this processor");
    return;
  }
  const TlxStackBlurOps& Ops = StackBlurVariant(Variant);
  State.SetLabel(Ops.Name);
  const std::vector<TlxColor> Src = NoisePixels(W, H, 1);
  std::vector<TlxColor> Work(Src.size());
  RunFrames(
      State, W, H,
      [&] {
        Ops.Blur(Work.data(), W, H, Radius);
        benchmark::DoNotOptimize(Work.data());
      },
      [&] { std::memcpy(Work.data(), Src.data(), Src.size() * sizeof(TlxColor)); });
}

void RegisterCellBlurBenchmarks() {
  const int Sizes[][2] = {{1920, 1080}, {3840, 2160}};
  for (const auto& S : Sizes) {
    const int W = S[0], H = S[1];
    RegisterMemcpyFloor(W, H);
    const std::string Size = std::to_string(W) + "x" + std::to_string(H);
    for (const char* Label : kLabels)
      benchmark::RegisterBenchmark(("CellBlurStep/" + Size + "/" + Label).c_str(), BM_Step,
                                   std::string(Label), W, H)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    // Three variants times four radii per size, all under one name per size, with the benchmark
    // library adding the variant and radius as arguments.
    for (int Variant = 0; Variant < 3; ++Variant)
      for (int Radius : {1, 5, 10, 50})
        benchmark::RegisterBenchmark(("CellBlurStackBlur/" + Size).c_str(), BM_Blur, W, H)
            ->Args({Variant, Radius})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
  }
}

// Registration waits for main through AtStartup because the effect labels come from the engine.
const int GRegistered = AtStartup(&RegisterCellBlurBenchmarks);

}  // namespace
}  // namespace lx::bench
