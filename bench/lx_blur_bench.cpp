// The stack blur of a 1920 x 1080 frame at several radii. Its cost per pixel must not grow with
// the radius: x_memcpy and ns_per_px stay flat from radius 1 to 10.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/lx_bench_common.h"
#include "raster/lx_blur.h"

namespace lx::bench {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_StackBlur(benchmark::State& State) {
  const int Radius = static_cast<int>(State.range(0));
  const std::vector<TlxColor> Src = NoisePixels(kWidth, kHeight, 1);
  std::vector<TlxColor> Work(Src.size());
  RunFrames(
      State, kWidth, kHeight,
      [&] {
        StackBlurPixels(Work.data(), kWidth, kHeight, Radius);
        benchmark::DoNotOptimize(Work.data());
      },
      // Every frame starts from the noise picture: a picture blurred over and over turns flat.
      [&] { std::memcpy(Work.data(), Src.data(), Src.size() * sizeof(TlxColor)); });
}

const int GRegistered = [] {
  RegisterMemcpyFloor(kWidth, kHeight);
  benchmark::RegisterBenchmark("StackBlur/1920x1080", BM_StackBlur)
      ->Arg(1)
      ->Arg(5)
      ->Arg(10)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
}  // namespace lx::bench
