// One whole "Fade" step of the transition engine (source copy, mask, alpha scaling, colour
// key, blend) against the floor of touching a frame at all: one memcpy of the same frame.
// Every step reports x_memcpy, its time per frame over the memcpy's of the same size in this
// run. The row-wise path runs once per pixel-operator variant; the step-by-step path (whole
// surfaces, bound operators) is the reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/lx_effect.h"
#include "engine/lx_effect_compose.h"

namespace {

using Clock = std::chrono::steady_clock;
using lx::TlxColor;

const std::pair<int, int> kSizes[] = {{1920, 1080}, {650, 470}};

// Nanoseconds per memcpy of a frame, by frame size, as measured in this run.
std::map<std::pair<int, int>, double> gMemcpyNs;

std::unique_ptr<lx::TlxBitmap> Noise(int W, int H, std::uint32_t Seed) {
  auto B = std::make_unique<lx::TlxBitmap>();
  B->SetSize(W, H);
  std::mt19937 Rng(Seed);
  for (int I = 0; I < W * H; ++I) B->Bits()[I] = Rng() | 0xFF000000u;
  // Some key-colour pixels, so that the key clearing has work to do.
  for (int I = 0; I < W * H; I += 97) B->Bits()[I] = 0xFF000000u | lx::TransparentKeyColor;
  return B;
}

double MemcpyNs(benchmark::State* State, int W, int H) {
  const std::size_t Bytes = static_cast<std::size_t>(W) * H * sizeof(TlxColor);
  std::vector<TlxColor> Src(Bytes / 4, 0x12345678u), Dst(Bytes / 4);
  std::int64_t Frames = 0;
  const auto Start = Clock::now();
  if (State) {
    for (auto _ : *State) {
      std::memcpy(Dst.data(), Src.data(), Bytes);
      benchmark::DoNotOptimize(Dst.data());
      benchmark::ClobberMemory();
      ++Frames;
    }
  } else {
    for (; Frames < 100; ++Frames) {
      std::memcpy(Dst.data(), Src.data(), Bytes);
      benchmark::DoNotOptimize(Dst.data());
      benchmark::ClobberMemory();
    }
  }
  const std::chrono::duration<double, std::nano> Elapsed = Clock::now() - Start;
  return Frames > 0 ? Elapsed.count() / static_cast<double>(Frames) : 0;
}

double MemcpyFloor(int W, int H) {
  double& Ns = gMemcpyNs[{W, H}];
  if (Ns <= 0) Ns = MemcpyNs(nullptr, W, H);
  return Ns;
}

void BM_EffectMemcpyFrame(benchmark::State& State) {
  const int W = static_cast<int>(State.range(0)), H = static_cast<int>(State.range(1));
  gMemcpyNs[{W, H}] = MemcpyNs(&State, W, H);
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(W) * H * 4);
}

// Args: pixel-operator variant (-1: the step-by-step reference path), width, height.
void BM_FadeStep(benchmark::State& State) {
  const int Variant = static_cast<int>(State.range(0));
  const int W = static_cast<int>(State.range(1)), H = static_cast<int>(State.range(2));
  if (Variant >= lx::PixelOpsVariantCount()) {
    State.SkipWithError("variant not available on this processor");
    return;
  }
  const lx::TlxPixelOps& Ops = Variant < 0 ? lx::ActivePixelOps() : lx::PixelOpsVariant(Variant);
  const lx::TlxMaskPath Path = Variant < 0 ? lx::TlxMaskPath::Plain : lx::TlxMaskPath::Fused;
  State.SetLabel(Variant < 0 ? "plain" : Ops.Name);

  auto Source = Noise(W, H, 1), Dest = Noise(W, H, 2);
  lx::TlxAnimationRec Anim;
  Anim.SetEffect("[ FADE ] - Fade");
  lx::TlxMultiSlot Slot;
  if (!lx::PrepareSlot(Slot, Source.get(), Dest.get(), &Anim)) {
    State.SkipWithError("the transition did not start");
    return;
  }
  double StepNs = 0;
  std::int64_t Frames = 0;
  for (auto _ : State) {
    const auto Start = Clock::now();
    lx::ComposeSlotFrameWith(Slot, 50, Path, Ops);
    benchmark::DoNotOptimize(Slot.WorkImage->Bits());
    benchmark::ClobberMemory();
    StepNs += std::chrono::duration<double, std::nano>(Clock::now() - Start).count();
    ++Frames;
  }
  lx::ReleaseSlot(Slot);
  const double PerFrame = Frames > 0 ? StepNs / static_cast<double>(Frames) : 0;
  State.counters["x_memcpy"] = PerFrame / MemcpyFloor(W, H);
  State.counters["ns_per_px"] = PerFrame / (static_cast<double>(W) * H);
}

void RegisterBenchmarks() {
  for (const auto& [W, H] : kSizes) {
    benchmark::RegisterBenchmark("BM_EffectMemcpyFrame", BM_EffectMemcpyFrame)
        ->Args({W, H})
        ->Unit(benchmark::kMillisecond);
    for (int Variant = -1; Variant < 3; ++Variant)
      benchmark::RegisterBenchmark("BM_FadeStep", BM_FadeStep)
          ->Args({Variant, W, H})
          ->Unit(benchmark::kMillisecond);
  }
}

const int gRegistered = (RegisterBenchmarks(), 0);

}  // namespace
