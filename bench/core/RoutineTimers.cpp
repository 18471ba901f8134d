// Routines waiting game seconds: with 1,000 due per frame, the cost of a frame should
// follow the due ones, not the waiting ones. Reports the per-frame time with 10,000 and
// with 100,000 waiters (goal: within 1.2x of each other).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Application.h"

namespace {

class Host : public td::Behaviour {
  TD_TYPE(Host, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Host>&) {}
  // Waits `first` seconds, then every `period` seconds for ever.
  td::Routine Tick(double first, double period) {
    co_await td::Seconds(first);
    for (;;) co_await td::Seconds(period);
  }
};

constexpr double FRAME = 1.0 / 64;  // exact in binary
constexpr int DUE_PER_FRAME = 1000;

void BM_Frame(benchmark::State& state) {
  const int waiters = static_cast<int>(state.range(0));
  td::Application app;
  Host* host = app.CreateGameObject("host")->AddComponent<Host>();
  // Spread the waiters so that DUE_PER_FRAME fall due each frame.
  const int framesPerCycle = waiters / DUE_PER_FRAME;
  const double period = framesPerCycle * FRAME;
  for (int i = 0; i < waiters; ++i) {
    int slot = i % framesPerCycle;
    host->StartRoutine(host->Tick((slot + 0.5) * FRAME, period));
  }
  app.Step(FRAME);
  for (auto _ : state) app.Step(FRAME);
  state.counters["waiting"] = static_cast<double>(app.GetRoutines().WaitingCount());
}

BENCHMARK(BM_Frame)->Arg(10000)->Arg(100000)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collect : benchmark::ConsoleReporter {
    std::vector<double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (auto& r : runs) times.push_back(r.GetAdjustedRealTime());
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.times.size() >= 2)
    std::printf("routine_frame_ratio_100k_vs_10k=%.2f (goal <= 1.2) frame_us_10k=%.1f frame_us_100k=%.1f\n",
                reporter.times[1] / reporter.times[0], reporter.times[0], reporter.times[1]);
  return 0;
}
