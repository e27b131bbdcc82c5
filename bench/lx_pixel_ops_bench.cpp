// The pixel-line operators over whole frames, per variant, against a memcpy of the same frame.
// Every benchmark reports "x_memcpy": its time per frame divided by the memcpy's, measured in
// the same run (the memcpy of each size is registered, and so runs, first).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

std::map<std::pair<int, int>, double>& MemcpySeconds() {
  static std::map<std::pair<int, int>, double> m;
  return m;
}

// This thread's processor time: the machine is shared, and wall time would count the
// moments other processes run.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times each frame by hand so that the mean can be compared with the memcpy's.
template <class TBody>
void RunFrames(benchmark::State& State, TFrame& F, bool IsBaseline, TBody Body) {
  double total = 0;
  for (auto _ : State) {
    const double t0 = ThreadSeconds();
    Body(F);
    benchmark::ClobberMemory();
    const double s = ThreadSeconds() - t0;
    State.SetIterationTime(s);
    total += s;
  }
  const double perFrame = total / static_cast<double>(State.iterations());
  const auto key = std::make_pair(F.W, F.H);
  if (IsBaseline) MemcpySeconds()[key] = perFrame;
  const auto it = MemcpySeconds().find(key);
  if (it != MemcpySeconds().end()) State.counters["x_memcpy"] = perFrame / it->second;
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(F.W) * F.H * 4);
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
    auto add = [&](const std::string& Name, bool Baseline, auto Body) {
      benchmark::RegisterBenchmark(
          (Name + "/" + size).c_str(),
          [f, Baseline, Body](benchmark::State& s) { RunFrames(s, *f, Baseline, Body); })
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    };
    add("memcpy", true, [](TFrame& F) {
      std::memcpy(F.Dst.data(), F.Src.data(), F.Src.size() * sizeof(TlxColor));
    });
    add("CopyLine", false, [](TFrame& F) { EachRow(F, CopyLine); });
    for (int i = 0; i < PixelOpsVariantCount(); ++i) {
      const TlxPixelOps* ops = &PixelOpsVariant(i);
      const std::string v = ops->Name;
      add("BlendLine/" + v, false, [ops](TFrame& F) { EachRow(F, ops->BlendLine); });
      add("TransparentCopyLine/" + v, false,
          [ops](TFrame& F) { EachRow(F, ops->TransparentCopyLine); });
      add("ClearKeyAlphaLine/" + v, false, [ops](TFrame& F) {
        for (int y = 0; y < F.H; ++y)
          ops->ClearKeyAlphaLine(F.Keys.data() + y * F.W, F.W, 0x7F007F);
      });
      add("FillLine/" + v, false, [ops](TFrame& F) {
        for (int y = 0; y < F.H; ++y) ops->FillLine(F.Fill.data() + y * F.W, F.W, 0x80402010);
      });
    }
  }
}

const int GRegistered = (Register(), 0);

}  // namespace
}  // namespace lx
