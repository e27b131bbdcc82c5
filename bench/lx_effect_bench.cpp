// Whole steps of the transition engine against the memcpy of one frame (x_memcpy, see
// lx_bench_common.h). A step is what one tick does for a slot before showing the frame: the
// source copy, the effect procedure and the composition onto the work surface, through the
// same ComposeSlotFrame that the timer and lumivex-render call.
// - EffectStep: every registered effect, and the bitmap-driven transition, at 1920 x 1080 with
//   Resolution 1; one iteration is the mean of the steps at 25, 50 and 75 percent.
// - FadeStep: the "Fade" step per pixel-operator variant, against the step-by-step path.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/lx_bench_common.h"
#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "engine/lx_effect_compose.h"

namespace lx::bench {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::uint8_t kPercents[] = {25, 50, 75};
const std::pair<int, int> kFadeSizes[] = {{1920, 1080}, {650, 470}};

// An opaque noise picture, as the render tool loads one, with a sprinkling of key-colour pixels
// so that the colour key has work to do.
std::unique_ptr<TlxBitmap> NoisePicture(int W, int H, std::uint32_t Seed) {
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(W, H);
  const std::vector<TlxColor> P = NoisePixels(W, H, Seed, 0xFF000000u);
  for (std::size_t I = 0; I < P.size(); ++I)
    B->Bits()[I] = I % 97 == 0 ? 0xFF000000u | TransparentKeyColor : P[I];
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

void BM_EffectStep(benchmark::State& State, const std::string& Label) {
  TSlotRun Run(kWidth, kHeight, Label);
  if (!Run.Ready) {
    State.SkipWithError("the transition did not start");
    return;
  }
  double Total = 0;
  for (auto _ : State) {
    double Ns = 0;
    for (std::uint8_t Percent : kPercents) {
      const double T0 = ThreadNs();
      ComposeSlotFrame(Run.Slot, Percent);
      benchmark::DoNotOptimize(Run.Slot.WorkImage->Bits());
      benchmark::ClobberMemory();
      Ns += ThreadNs() - T0;
    }
    Ns /= static_cast<double>(std::size(kPercents));
    State.SetIterationTime(Ns * 1e-9);
    Total += Ns;
  }
  if (State.iterations() > 0)
    ReportFrameNs(State, kWidth, kHeight, Total / static_cast<double>(State.iterations()));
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
  RunFrames(State, W, H, [&] {
    ComposeSlotFrameWith(Run.Slot, 50, Path, Ops);
    benchmark::DoNotOptimize(Run.Slot.WorkImage->Bits());
  });
}

void RegisterEffectBenchmarks() {
  RegisterMemcpyFloor(kWidth, kHeight);
  std::vector<std::string> Labels;
  for (int I = 0; I < ProcList()->Count(); ++I) Labels.push_back(ProcList()->Items(I)->Name());
  Labels.push_back(BitmapEffectLabel);
  for (const std::string& Label : Labels)
    benchmark::RegisterBenchmark(("EffectStep/" + Label).c_str(), BM_EffectStep, Label)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  for (const auto& [W, H] : kFadeSizes) {
    RegisterMemcpyFloor(W, H);
    for (int Variant = -1; Variant < 3; ++Variant)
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
