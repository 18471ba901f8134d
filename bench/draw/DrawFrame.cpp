// SPDX-License-Identifier: MIT
// One frame of the first town drawn by the software front end at 1280 x 720, offscreen:
// the full town view (its houses, trees, kerbs and lamps) with 50 cars standing in its
// lanes, many of them ahead of the player's car, from the car camera and the HUD over it,
// against a frame that only clears the picture. Goal: under 8 ms a frame on one core, so
// software drawing keeps 60 frames a second beside the game's own time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/draw/SoftwareFrontEnd.h"
#include "bench/SummaryReporter.h"
#include "bench/level/FirstTown.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Selectable.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/CarRecipes.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double GOAL_MS = 8.0;
constexpr int CARS = 50;
double trianglesPerFrame = 0;

struct Town {
  std::unique_ptr<td::Application> app = td::bench::OpenFirstTown();
  td::draw::SoftwareFrontEnd* front = nullptr;
  Town() {
    td::Application::Scope scope(*app);
    app->SetScreenSize(1280, 720);
    // The cars of every model, parked in both lanes of the two roads, 12 m apart.
    const auto& models = game::CarPrefabs::Models();
    for (int i = 0; i < CARS; ++i) {
      const bool northSouth = i % 2 == 0;
      const float along = -130.0f + 12.0f * static_cast<float>(i / 2) + (i % 4 < 2 ? 0.0f : 6.0f);
      const float lane = (i % 4 < 2 ? 2.5f : -2.5f);
      const td::Vector3 at = northSouth ? td::Vector3(lane, 0.1f, along) : td::Vector3(along, 0.1f, lane);
      const float yaw = northSouth ? (lane > 0 ? 0.0f : 180.0f) : (lane > 0 ? 270.0f : 90.0f);
      app->Instantiate(models[static_cast<size_t>(i) % models.size()].PrefabName(game::CarModelKind::GARAGE), at,
                       td::Quaternion::Euler(0, yaw, 0));
    }
    app->RunFor(1, FRAME);  // the car down on its wheels, the camera behind it
    // How to steer chosen, as every start after the first: the question's panel closes.
    if (td::GameObject* arrows = app->FindObjectByName("BtnArrows"))
      if (auto* button = arrows->GetComponent<td::Button>()) button->Press();
    app->RunFor(0.1, FRAME);
    auto drawing = std::make_unique<td::draw::SoftwareFrontEnd>(*app);
    front = drawing.get();
    app->SetFrontEnd(std::move(drawing));
    app->Step(FRAME);
  }
};

void BM_DrawFrame(benchmark::State& state) {
  Town town;
  td::Application::Scope scope(*town.app);
  td::FrontEnd& presenter = *town.front;  // as the application presents it
  for (auto _ : state) presenter.PresentFrame(*town.app);
  trianglesPerFrame = static_cast<double>(town.front->TrianglesDrawn());
  state.counters["triangles"] = trianglesPerFrame;
  state.counters["cars"] = CARS;
}

// The baseline: the same picture only cleared.
void BM_ClearFrame(benchmark::State& state) {
  td::draw::Framebuffer picture;
  picture.Resize(1280, 720);
  for (auto _ : state) {
    picture.Clear(td::Color32(51, 77, 115, 255));
    benchmark::DoNotOptimize(picture.color.data());
  }
}

}  // namespace

BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double draw = reporter.Micros("BM_DrawFrame") / 1000.0;
  const double clear = reporter.Micros("BM_ClearFrame") / 1000.0;
  if (draw > 0 && clear > 0)
    std::printf("draw_frame_ms=%.2f (goal < %.0f) clear_frame_ms=%.3f draw_vs_clear_ratio=%.1f triangles=%.0f cars=%d %s\n",
                draw, GOAL_MS, clear, draw / clear, trianglesPerFrame, CARS, draw < GOAL_MS ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}
