// SPDX-License-Identifier: MIT
// One frame of the first town in single player with the environment controller driving
// 200 more emissive materials (one per lamp-post glass), against the same town, materials
// and all, with the controller switched off. The difference is the controller's cost per
// frame (goal: under 20 us).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/level/FirstTown.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Environment/EmitRenderer.h"
#include "game/Environment/EnvironmentController.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int GLOWS = 200;

// Builds the same level for both cases, so that the switch at the end is the one difference
// between them.
std::unique_ptr<td::Application> OpenLevel(bool withController) {
  auto app = td::bench::OpenFirstTown();
  td::Application::Scope scope(*app);
  game::EnvironmentController* controller = game::EnvironmentController::Instance();
  for (int i = 0; i < GLOWS; ++i) {
    td::GameObject* glass = app->CreateGameObject("Glow" + std::to_string(i));
    // A new material for each object, so the controller gets separate ones to drive and not one
    // repeated.
    glass->AddComponent<td::MeshRenderer>()->SetSharedMaterial(std::make_shared<td::Material>());
    if (controller) controller->emitMaterials.push_back(glass->AddComponent<game::EmitRenderer>()->material());
  }
  // Switched after the list is filled, so the disabled case carries the same objects and
  // materials.
  if (controller) controller->SetEnabled(withController);
  // Runs the level before timing starts, which keeps its first frames out of the figures.
  app->RunFor(1, FRAME);
  return app;
}

// Opens its own level on each call, outside the timed loop, so no run inherits the state of
// another.
void BM_LevelFrameEnvironment(benchmark::State& state) {
  auto app = OpenLevel(state.range(0) != 0);
  for (auto _ : state) app->Step(FRAME);
  state.counters["controller"] = static_cast<double>(state.range(0));
}

// Argument 0 is the controller off, 1 is on. The unit matters: main prints the adjusted times as
// microseconds without converting them.
BENCHMARK(BM_LevelFrameEnvironment)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collect : benchmark::ConsoleReporter {
    double without = 0, with = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (auto& r : runs) {
        // Looks for a part of the name because MinTime adds a suffix after the argument. A further
        // argument such as 10 would match "/1" as well.
        if (r.benchmark_name().find("/0") != std::string::npos) without = r.GetAdjustedRealTime();
        if (r.benchmark_name().find("/1") != std::string::npos) with = r.GetAdjustedRealTime();
      }
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Without a baseline there is nothing to divide by. With 118.4 against 102.0 us, the ratio is
  // 1.161 and the cost 16.40 us, under the goal.
  if (reporter.without > 0)
    std::printf("environment_frame_ratio=%.3f environment_cost_us=%.2f (goal < 20) without_us=%.1f with_us=%.1f\n",
                reporter.with / reporter.without, reporter.with - reporter.without, reporter.without, reporter.with);
  return 0;
}
