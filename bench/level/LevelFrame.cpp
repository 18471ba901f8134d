// One frame of the first town in single player (the player's car, the HUD, the walking
// player) with N computer-driven cars lapping a loop outside the houses, against the same
// level without them (N = 0). The per-car cost is the difference divided by N.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/SummaryReporter.h"
#include "bench/level/FirstTown.h"
#include "engine/core/Application.h"
#include "game/scenes/LevelScenes.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ComputerDriver.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Corners of the traffic loop, metres, clockwise seen from above.
const td::Vector3 LOOP[] = {{120, 0, -140}, {120, 0, 140}, {-120, 0, 140}, {-120, 0, -140}};

std::unique_ptr<td::Application> OpenLevel(int cars) {
  auto app = td::bench::OpenFirstTown();
  td::Application::Scope scope(*app);

  td::GameObject* route = app->CreateGameObject("TrafficLoop");
  for (int i = 0; i < 4; ++i)
    app->CreateGameObject("W" + std::to_string(i), route->transform())->transform()->SetPosition(LOOP[i]);
  app->GetPrefabs().Register("TrafficCar", [](td::GameObject& root) {
    td::vehicle::CarSpec design;
    design.parts.enterExit = false;
    design.parts.computerDriver = true;
    td::vehicle::CarBuilder::BuildCar(root, design);
  });
  // Evenly round the loop, each facing the next corner.
  const float side[] = {280, 240, 280, 240};
  const float perimeter = 1040;
  for (int i = 0; i < cars; ++i) {
    float along = perimeter * static_cast<float>(i) / static_cast<float>(cars);
    int leg = 0;
    while (along > side[leg]) along -= side[leg++];
    td::Vector3 from = LOOP[leg], to = LOOP[(leg + 1) % 4];
    td::Vector3 dir = (to - from).Normalized();
    td::GameObject* car = app->Instantiate("TrafficCar", from + dir * along, td::Quaternion::LookRotation(dir));
    auto* driver = car->GetComponent<td::vehicle::ComputerDriver>();
    driver->SetWaypointsContainer(route->transform());
    driver->currentWaypoint = (leg + 1) % 4;
    driver->maximumSpeed = 50;
  }
  app->RunFor(3, FRAME);  // every car under way
  return app;
}

// Mean speed of the traffic, km/h: shows the cars were driving, not stuck.
double TrafficSpeed(td::Application& app) {
  td::Application::Scope scope(app);
  double sum = 0;
  int n = 0;
  for (auto* driver : app.FindObjectsOfType<td::vehicle::ComputerDriver>()) {
    sum += std::abs(driver->gameObject()->GetComponent<td::vehicle::CarController>()->speed);
    ++n;
  }
  return n ? sum / n : 0;
}

void BM_LevelFrame(benchmark::State& state) {
  auto app = OpenLevel(static_cast<int>(state.range(0)));
  for (auto _ : state) app->Step(FRAME);
  state.counters["cars"] = static_cast<double>(state.range(0));
  state.counters["trafficKmh"] = TrafficSpeed(*app);
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
// Reported, not held to a goal: the frame with 50 cars against the same frame without
// them, and what one car adds.
int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double empty = reporter.Micros("BM_LevelFrame/0");
  const double full = reporter.Micros("BM_LevelFrame/50");
  if (empty > 0 && full > 0)
    std::printf("level_frame_50_vs_0_ratio=%.2f (reported, no goal) frame_us_0=%.1f frame_us_50=%.1f per_car_us=%.2f\n",
                full / empty, empty, full, (full - empty) / 50);
  benchmark::Shutdown();
  return 0;
}
