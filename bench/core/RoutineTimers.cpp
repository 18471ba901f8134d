// SPDX-License-Identifier: MIT
// What the routine scheduler adds to a routine's resume, and what waiting routines cost
// while they are not due.
//
// 1. 10,000 routines waiting game seconds, 1,000 of them due each frame (each waits ten
//    frames again when resumed), against the same number of bare coroutine frames, made
//    alongside them in the same heap, of which the same 1,000 a frame are resumed. The floor
//    does the least a timed wait needs: it takes the frame's due list and pushes each
//    resumed frame onto the list ten frames ahead. The bare resume walks a fixed list and
//    re-arms nothing. Goals: the scheduler's cost per due resume at most 2x the floor's,
//    and at most 6 ns more than the bare resume.
// 2. A frame of the scheduler with 1,000 routines waiting that are not due. Goal: under 1 us.
//
// Cases run interleaved, nine repetitions each; the figures are the medians.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdio>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/log/Log.h"

namespace {

constexpr double FRAME = 1.0 / 64;  // exact in binary
constexpr int ROUTINES = 10000;
constexpr int DUE_PER_FRAME = 1000;
constexpr int FRAMES_PER_CYCLE = ROUTINES / DUE_PER_FRAME;
constexpr int NOT_DUE = 1000;

// Waits `first` seconds, then every `period` seconds for ever.
td::Routine Tick(double first, double period) {
  co_await td::Seconds(first);
  for (;;) co_await td::Seconds(period);
}

// A coroutine with no scheduler: it suspends at every wait and is resumed by hand.
struct Bare {
  struct promise_type {
    double due = 0;
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};
struct BareWait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Bare::promise_type> h) noexcept { h.promise().due += seconds; }
  void await_resume() const noexcept {}
};
Bare BareTick(double first, double period) {
  co_await BareWait{first};
  for (;;) co_await BareWait{period};
}

// Both kinds made alternately, so their frames share the heap as they would in a game.
struct Population {
  td::Log log;
  td::RoutineScheduler scheduler{log};
  std::vector<std::coroutine_handle<Bare::promise_type>> bare;
  double time = 0;
  uint64_t frame = 1;
  Population() {
    scheduler.SetClocks(time, time, frame);
    const double period = FRAMES_PER_CYCLE * FRAME;
    for (int i = 0; i < ROUTINES; ++i) {
      const double first = (i % FRAMES_PER_CYCLE + 0.5) * FRAME;
      scheduler.Start(Tick(first, period), nullptr);
      Bare b = BareTick(first, period);
      b.handle.resume();  // to its first wait, as the scheduler does
      bare.push_back(b.handle);
    }
  }
  ~Population() {
    for (auto h : bare) h.destroy();
  }
  void Advance() {
    time += FRAME;
    scheduler.SetClocks(time, time, ++frame);
  }
};

void BM_SchedulerResume(benchmark::State& state) {
  Population p;
  for (auto _ : state) {
    p.Advance();
    p.scheduler.RunUpdate();
  }
  state.SetItemsProcessed(state.iterations() * DUE_PER_FRAME);
}

void BM_DirectResume(benchmark::State& state) {
  Population p;
  size_t slot = 0;
  for (auto _ : state) {
    p.Advance();
    // The routines of one slot of the cycle fall due together.
    for (size_t i = slot; i < p.bare.size(); i += FRAMES_PER_CYCLE) p.bare[i].resume();
    slot = (slot + 1) % FRAMES_PER_CYCLE;
  }
  state.SetItemsProcessed(state.iterations() * DUE_PER_FRAME);
}

// The floor: a ring of due lists, one per frame of the cycle and one more, so the list a
// frame drains is never the one it fills.
void BM_DueListResume(benchmark::State& state) {
  Population p;
  using Handle = std::coroutine_handle<Bare::promise_type>;
  std::vector<std::vector<Handle>> due(FRAMES_PER_CYCLE + 1);
  for (size_t i = 0; i < p.bare.size(); ++i) due[i % FRAMES_PER_CYCLE].push_back(p.bare[i]);
  size_t now = 0;
  for (auto _ : state) {
    p.Advance();
    std::vector<Handle>& list = due[now];
    std::vector<Handle>& ahead = due[(now + FRAMES_PER_CYCLE) % due.size()];
    for (Handle h : list) {
      h.resume();
      ahead.push_back(h);
    }
    list.clear();
    now = (now + 1) % due.size();
  }
  state.SetItemsProcessed(state.iterations() * DUE_PER_FRAME);
}

void BM_NotDueFrame(benchmark::State& state) {
  td::Log log;
  td::RoutineScheduler scheduler{log};
  double time = 0;
  uint64_t frame = 1;
  scheduler.SetClocks(time, time, frame);
  // Far ahead of any run's game time, each at its own time.
  for (int i = 0; i < NOT_DUE; ++i) scheduler.Start(Tick(1e6 + i, 1e6), nullptr);
  for (auto _ : state) {
    time += FRAME;
    scheduler.SetClocks(time, time, ++frame);
    scheduler.RunUpdate();
  }
  state.counters["waiting"] = static_cast<double>(scheduler.WaitingCount());
}

constexpr int REPETITIONS = 9;
BENCHMARK(BM_SchedulerResume)->MinTime(0.2)->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectResume)->MinTime(0.2)->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueListResume)->MinTime(0.2)->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotDueFrame)->MinTime(0.1)->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunInterleaved(argc, argv, reporter)) return 1;
  constexpr double RATIO_GOAL = 2.0, OVERHEAD_GOAL_NS = 6.0, NOT_DUE_GOAL_NS = 1000;
  const double scheduled = reporter.Median("BM_SchedulerResume") * 1000 / DUE_PER_FRAME;
  const double floor = reporter.Median("BM_DueListResume") * 1000 / DUE_PER_FRAME;
  const double bare = reporter.Median("BM_DirectResume") * 1000 / DUE_PER_FRAME;
  const double notDue = reporter.Median("BM_NotDueFrame") * 1000;
  if (scheduled > 0 && floor > 0 && bare > 0) {
    const double ratio = scheduled / floor;
    const double overhead = scheduled - bare;
    std::printf("routine_resume_vs_due_list=%.2f (goal <= %.0f) ns_per_resume=%.1f due_list_ns=%.1f bare_ns=%.1f "
                "overhead_over_bare_ns=%.1f (goal <= %.0f) not_due_1000_frame_ns=%.0f (goal < %.0f) [%s]\n",
                ratio, RATIO_GOAL, scheduled, floor, bare, overhead, OVERHEAD_GOAL_NS, notDue, NOT_DUE_GOAL_NS,
                ratio <= RATIO_GOAL && overhead <= OVERHEAD_GOAL_NS && notDue < NOT_DUE_GOAL_NS ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
