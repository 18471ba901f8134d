// One frame of 10,000 behaviours with an empty Update, against a plain loop of virtual
// calls over the same objects. Goal: the frame costs at most 1.5x the plain loop.

#include <benchmark/benchmark.h>

#include <cstdio>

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

BENCHMARK(BM_PlainVirtualLoop)->MinTime(0.5);
BENCHMARK(BM_EngineFrame)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collect : benchmark::ConsoleReporter {
    double plain = 0, frame = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (auto& r : runs) {
        if (r.benchmark_name().find("Plain") != std::string::npos) plain = r.GetAdjustedRealTime();
        if (r.benchmark_name().find("EngineFrame") != std::string::npos) frame = r.GetAdjustedRealTime();
      }
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.plain > 0)
    std::printf("frame_vs_plain_ratio=%.2f (goal <= 1.5) plain_us=%.1f frame_us=%.1f\n", reporter.frame / reporter.plain,
                reporter.plain / 1000, reporter.frame / 1000);
  return 0;
}
