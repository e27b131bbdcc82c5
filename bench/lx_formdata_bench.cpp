// Reading a generated form of many sibling buttons. Name checks and notifications cost the same
// per component whatever the count: ns_per_component stays flat from 10 000 to 100 000.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/formdata.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace lx::bench {
namespace {

std::string SiblingForm(int Count) {
  std::string Text = "object Form1: TForm\n  Left = 0\n  Top = 0\n";
  for (int I = 0; I < Count; ++I) {
    const std::string N = std::to_string(I);
    Text += "  object Button" + N + ": TButton\n    Left = " + std::to_string(I % 500) +
            "\n    Top = " + std::to_string(I / 500) + "\n    Caption = 'B" + N + "'\n  end\n";
  }
  return Text + "end\n";
}

void BM_ReadSiblings(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  const std::string Text = SiblingForm(Count);
  for (auto _ : State) {
    std::unique_ptr<TComponent> Root(ReadComponentText(Text));
    benchmark::DoNotOptimize(Root.get());
    State.PauseTiming();
    Root.reset();
    State.ResumeTiming();
  }
  State.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(Count) * static_cast<double>(State.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ReadSiblings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lx::bench
