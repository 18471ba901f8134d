// SPDX-License-Identifier: MIT
// One fixed step of a town: a floor, static buildings, trigger zones and 50 cars, each a
// box body holding itself up on four wheel raycasts (the shape of the vehicle code).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/SummaryReporter.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace td;

// Holds a car up on four springs: each fixed step casts a ray down from every corner and pushes up
// where it finds ground, then drives the car forward. body must be set before the first step.
class Wheels : public Behaviour {
  TD_TYPE(Wheels, Behaviour)

 public:
  Rigidbody* body = nullptr;
  // Running total over the car's life, never reset, so a reader takes the difference between two
  // readings.
  int hits = 0;
  void FixedUpdate() override {
    Transform* t = transform();
    for (Vector3 corner : {Vector3(-0.9f, 0, 1.5f), Vector3(0.9f, 0, 1.5f), Vector3(-0.9f, 0, -1.5f),
                           Vector3(0.9f, 0, -1.5f)}) {
      Vector3 mount = t->TransformPoint(corner);
      RaycastHit hit;
      // Cars drive along +z into the zones, whose boxes span heights 0 to 4. Ignoring triggers
      // keeps a zone from counting as ground.
      if (Physics::Raycast(mount, -t->GetUp(), hit, 1.2f, Physics::DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction::IGNORE)) {
        ++hits;
        // The push grows with how far the ground is inside the ray's 1.2 reach: ground at 0.9
        // gives 0.3, so 2700 for that wheel. Applied at the mount, it also turns a tilted car back
        // level.
        float compression = 1.2f - hit.distance;
        body->AddForceAtPosition(t->GetUp() * (compression * 9000.f), mount);
      }
    }
    body->AddRelativeForce({0, 0, 2000});  // drive forward
  }
};

// The ground is a box, or a road mesh of 2 x cells x cells triangles.
void BuildTown(Application& app, int buildings, int zones, int meshCells = 0) {
  GameObject* floor = app.CreateGameObject("floor");
  if (meshCells == 0) {
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
  } else {
    auto mesh = std::make_shared<CollisionMesh>();
    const float cell = 2000.f / meshCells;
    for (int z = 0; z <= meshCells; ++z)
      for (int x = 0; x <= meshCells; ++x) {
        mesh->vertices.push_back({-1000 + x * cell, 0, -1000 + z * cell});
        mesh->uv.push_back({float(x) / meshCells, float(z) / meshCells});
      }
    for (int z = 0; z < meshCells; ++z)
      for (int x = 0; x < meshCells; ++x) {
        // Rows hold meshCells + 1 vertices. With 200 cells, the first cell gives triangles 0, 201,
        // 1 and 1, 201, 202, both wound the same way.
        int i = z * (meshCells + 1) + x;
        for (int k : {i, i + meshCells + 1, i + 1, i + 1, i + meshCells + 1, i + meshCells + 2})
          mesh->triangles.push_back(k);
      }
    floor->AddComponent<MeshCollider>()->SetMesh(mesh);
  }
  for (int i = 0; i < buildings; ++i) {
    GameObject* b = app.CreateGameObject("building");
    // Rows of 34, spaced 30 apart, with integer division picking the row: i = 35 lands at x =
    // -470, z = 70.
    b->transform()->SetPosition({-500.f + 30.f * (i % 34), 5, 40.f + 30.f * (i / 34)});
    b->AddComponent<BoxCollider>()->SetSize({10, 10, 10});
  }
  for (int i = 0; i < zones; ++i) {
    GameObject* z = app.CreateGameObject("zone");
    // Zones cover z = -10 to 10, between the cars' start line at -20 and the first buildings, so
    // cars going straight ahead in their lanes enter them.
    z->transform()->SetPosition({-250.f + 50.f * i, 2, 0});
    auto* box = z->AddComponent<BoxCollider>();
    box->SetSize({20, 4, 20});
    box->SetIsTrigger(true);
  }
  for (int i = 0; i < 50; ++i) {
    GameObject* car = app.CreateGameObject("car");
    car->transform()->SetPosition({-250.f + 10.f * i, 1.2f, -20});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.8f, 4});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    rb->SetDrag(0.5f);
    car->AddComponent<Wheels>()->body = rb;
  }
}

void BM_TownFixedStep(benchmark::State& state) {
  Application app;
  BuildTown(app, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            static_cast<int>(state.range(2)));
  for (int i = 0; i < 100; ++i) app.Step(0.02);  // settle on the wheels
  auto wheels = app.FindObjectsOfType<Wheels>();
  int before = 0;
  for (Wheels* w : wheels) before += w->hits;
  for (auto _ : state) app.Step(0.02);  // one fixed step per frame
  int after = 0;
  for (Wheels* w : wheels) after += w->hits;
  // About 200 when every car stands on its four wheels.
  state.counters["wheelHitsPerStep"] = double(after - before) / double(state.iterations());
  state.SetLabel(std::to_string(state.range(0)) + " buildings, " + std::to_string(state.range(1)) + " zones, " +
                 (state.range(2) ? "mesh" : "box") + " ground, 50 cars x 4 rays");
}
// Args are buildings, zones and mesh cells. main finds results by names made of these numbers, so
// a changed row needs its name changed there too.
BENCHMARK(BM_TownFixedStep)
    ->Args({0, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({1000, 10, 0})
    ->Args({1000, 10, 200})
    ->Unit(benchmark::kMicrosecond);

void BM_RaycastInTown(benchmark::State& state) {
  Application app;
  BuildTown(app, 1000, 10);
  app.Step(0.02);
  RaycastHit hit;
  // One car spawns at x = 0, z = -20, so this ray aims at its roof near 1.6 rather than at open
  // floor.
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({0, 3, -20}, Vector3::Down(), hit, 5.f));
}
BENCHMARK(BM_RaycastInTown)->Unit(benchmark::kNanosecond);

}  // namespace

// Reported, not held to a goal: the step's cost in the plain town and the busiest one
// against the empty world's, and one ray.
int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double plain = reporter.Micros("BM_TownFixedStep/0/0/0");
  const double busy = reporter.Micros("BM_TownFixedStep/1000/10/200");
  const double ray = reporter.Micros("BM_RaycastInTown");
  // The summary needs all three results, and a positive plain time keeps the division defined.
  if (plain > 0 && busy > 0 && ray > 0)
    std::printf("town_step_busy_vs_plain_ratio=%.2f (reported, no goal) plain_us=%.1f busy_us=%.1f raycast_ns=%.0f\n",
                busy / plain, plain, busy, ray * 1000);
  benchmark::Shutdown();
  return 0;
}
