// SPDX-License-Identifier: MIT
// One frame of 10,000 behaviours with an empty Update, against a plain loop of virtual
// calls over the same objects. Both run interleaved, nine repetitions each. Goal: the
// median frame costs at most 1.3x the median plain loop.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/SummaryReporter.h"
#include "engine/core/Application.h"

namespace {

class Empty : public td::Behaviour {
  TD_TYPE(Empty, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Empty>&) {}
  void Update() override { benchmark::ClobberMemory(); }
};

constexpr int COUNT = 10000;

struct World {
  td::Application app;
  std::vector<td::Behaviour*> all;
  World() {
    for (int i = 0; i < COUNT; ++i) all.push_back(app.CreateGameObject("o")->AddComponent<Empty>());
    app.Step(1.0 / 60);  // everything started
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state)
    for (td::Behaviour* b : w.all) b->Update();
  state.SetItemsProcessed(state.iterations() * COUNT);
}

void BM_EngineFrame(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.app.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * COUNT);
}

BENCHMARK(BM_PlainVirtualLoop)->MinTime(0.2)->Repetitions(9)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->MinTime(0.2)->Repetitions(9)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunInterleaved(argc, argv, reporter)) return 1;
  const double plain = reporter.Median("BM_PlainVirtualLoop");
  const double frame = reporter.Median("BM_EngineFrame");
  if (plain > 0)
    std::printf("frame_vs_plain_ratio=%.2f (goal <= 1.3) plain_us=%.1f frame_us=%.1f [%s]\n", frame / plain, plain,
                frame, frame / plain <= 1.3 ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}
