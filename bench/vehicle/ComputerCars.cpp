// SPDX-License-Identifier: MIT
// One frame (one physics step) of a town-sized ground plane with N computer-driven cars
// lapping a ring road, against the same scene without cars (N = 0). The per-car cost is
// the difference divided by N.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/SummaryReporter.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/ComputerDriver.h"
#include "platform/vehicle/VehicleTypes.h"

namespace {

constexpr float RING_RADIUS = 150;  // metres
constexpr int WAYPOINTS = 32;
constexpr double FRAME = 0.02;

void BuildScene(td::Application& app, int cars) {
  td::vehicle::RegisterVehicleTypes();
  td::GameObject* ground = app.CreateGameObject("Ground");
  ground->transform()->SetPosition(td::Vector3(0, -0.5f, 0));
  ground->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(2000, 1, 2000));
  td::GameObject* route = app.CreateGameObject("Ring");
  for (int i = 0; i < WAYPOINTS; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / WAYPOINTS;
    td::GameObject* w = app.CreateGameObject("W" + std::to_string(i), route->transform());
    w->transform()->SetPosition(td::Vector3(RING_RADIUS * std::sin(a), 0, RING_RADIUS * std::cos(a)));
  }
  app.GetPrefabs().Register("AiCar", [](td::GameObject& root) {
    td::vehicle::CarSpec design;
    design.parts.enterExit = false;
    design.parts.computerDriver = true;
    td::vehicle::CarBuilder::BuildCar(root, design);
  });
  for (int i = 0; i < cars; ++i) {
    // Evenly along the ring, heading clockwise (towards increasing angle).
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(cars);
    const td::Vector3 at(RING_RADIUS * std::sin(a), 0, RING_RADIUS * std::cos(a));
    const float heading = a * 57.2957795f + 90.0f;
    td::GameObject* car = app.Instantiate("AiCar", at, td::Quaternion::Euler(0, heading, 0));
    auto* driver = car->GetComponent<td::vehicle::ComputerDriver>();
    driver->maximumSpeed = 50;
    driver->SetWaypointsContainer(route->transform());
    driver->currentWaypoint = (static_cast<int>(std::floor(static_cast<float>(i) * WAYPOINTS / cars)) + 1) % WAYPOINTS;
  }
}

void BM_ComputerCarsFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  td::Application app;
  BuildScene(app, cars);
  for (int i = 0; i < 150; ++i) app.Step(FRAME);  // under way
  for (auto _ : state) app.Step(FRAME);
  // Shows the cars were really under way while measured.
  float speed = 0;
  for (auto* car : app.FindObjectsOfType<td::vehicle::CarController>()) speed += car->speed;
  state.counters["mean_kmh"] = cars ? speed / static_cast<float>(cars) : 0;
  state.counters["cars"] = cars;
  state.SetItemsProcessed(state.iterations() * std::max(1, cars));
}
BENCHMARK(BM_ComputerCarsFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

// Reported, not held to a goal: the frame with 50 cars against the same frame without
// them, and what one car adds.
int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double empty = reporter.Micros("BM_ComputerCarsFrame/0");
  const double full = reporter.Micros("BM_ComputerCarsFrame/50");
  if (empty > 0 && full > 0)
    std::printf("computer_cars_frame_50_vs_0_ratio=%.2f (reported, no goal) frame_us_0=%.1f frame_us_50=%.1f per_car_us=%.2f\n",
                full / empty, empty, full, (full - empty) / 50);
  benchmark::Shutdown();
  return 0;
}
