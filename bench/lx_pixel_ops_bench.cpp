// The pixel-line operators over whole frames, per variant, against a memcpy of the same frame
// (x_memcpy, see lx_bench_common.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/lx_bench_common.h"
#include "raster/lx_pixel_ops.h"

namespace lx {
namespace {

// Each operator writes its own buffer, so that no benchmark sees what another left behind.
struct TFrame {
  int W, H;
  std::vector<TlxColor> Src, Dst, Keys, Fill;
};

// Random pixels: any alpha (the blend's general path), about a quarter of them in the key
// colour (the transparent copy and the key-alpha clearing act on those).
TFrame MakeFrame(int W, int H) {
  std::mt19937 rng(7);
  const std::size_t n = static_cast<std::size_t>(W) * H;
  TFrame f{W, H, std::vector<TlxColor>(n), std::vector<TlxColor>(n), {}, std::vector<TlxColor>(n)};
  for (auto* v : {&f.Src, &f.Dst})
    for (auto& p : *v) p = rng() % 4 == 0 ? (rng() & 0xFF000000u) | 0x007F007Fu : rng();
  f.Keys = f.Src;
  return f;
}

template <class TRowOp>
void EachRow(TFrame& F, TRowOp Op) {
  for (int y = 0; y < F.H; ++y) Op(F.Src.data() + y * F.W, F.Dst.data() + y * F.W, F.W);
}

void Register() {
  static std::vector<std::unique_ptr<TFrame>> frames;
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{650, 470}}) {
    frames.push_back(std::make_unique<TFrame>(MakeFrame(w, h)));
    TFrame* f = frames.back().get();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    bench::RegisterMemcpyFloor(w, h);
    auto add = [&](const std::string& Name, auto Body) {
      benchmark::RegisterBenchmark(
          (Name + "/" + size).c_str(),
          [f, Body](benchmark::State& s) {
            bench::RunFrames(s, f->W, f->H, [&] { Body(*f); });
            s.SetBytesProcessed(s.iterations() * static_cast<std::int64_t>(f->W) * f->H * 4);
          })
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    };
    add("CopyLine", [](TFrame& F) { EachRow(F, CopyLine); });
    for (int i = 0; i < PixelOpsVariantCount(); ++i) {
      const TlxPixelOps* ops = &PixelOpsVariant(i);
      const std::string v = ops->Name;
      add("BlendLine/" + v, [ops](TFrame& F) { EachRow(F, ops->BlendLine); });
      add("TransparentCopyLine/" + v, [ops](TFrame& F) { EachRow(F, ops->TransparentCopyLine); });
      add("ClearKeyAlphaLine/" + v, [ops](TFrame& F) {
        for (int y = 0; y < F.H; ++y)
          ops->ClearKeyAlphaLine(F.Keys.data() + y * F.W, F.W, 0x7F007F);
      });
      add("FillLine/" + v, [ops](TFrame& F) {
        for (int y = 0; y < F.H; ++y) ops->FillLine(F.Fill.data() + y * F.W, F.W, 0x80402010);
      });
    }
  }
}

const int GRegistered = (Register(), 0);

}  // namespace
}  // namespace lx
