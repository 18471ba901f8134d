// SPDX-License-Identifier: MIT
// One brush stamp covering about 5% of a 1024 x 1024 paint texture on a car body of a few
// thousand triangles, against the floor: a plain loop that blends the same number of
// texels with the same arithmetic (no projection, no triangles). Painting while the finger
// moves stamps once a frame, so the stamp must stay well inside a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/scenes/CarBodyMesh.h"
#include "platform/uvpaint/UvPainter.h"

namespace {

constexpr int TEXTURE = 1024;
constexpr int BODY_CELLS = 20;  // 6 sides x 20 x 20 quads: 4,800 triangles
constexpr float STAMP_EDGE = 0.9f;  // metres; about 5% of the texture on the body's front

struct Scene {
  Scene() {
    body = app.CreateGameObject("Body");
    const td::Vector3 size(1.8f, 1.4f, 4.4f);
    body->AddComponent<td::MeshFilter>()->SetSharedMesh(game::CarBodyMesh::Build(size, BODY_CELLS));
    auto material = std::make_shared<td::Material>(nullptr, "paint");
    auto decals = std::make_shared<td::Texture2D>(TEXTURE, TEXTURE);
    material->SetTexture("_DecalTex", decals);
    body->AddComponent<td::MeshRenderer>()->SetSharedMaterial(material);
    stamp = std::make_shared<td::Texture2D>(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) stamp->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>((x + y) % 256)});
    painter.SetTextureProperty("_DecalTex");
    position = td::Vector3(0.1f, 0.05f, -size.z);
    texels = Stamp().texels;
    floorTexture.assign(static_cast<size_t>(TEXTURE) * TEXTURE, td::Color32(0, 0, 0, 0));
  }
  td::uvpaint::StampResult Stamp() {
    return painter.Paint(*body, position, td::Quaternion::Identity(), stamp.get(), {STAMP_EDGE, {1, 0, 0, 1}, 30, 1});
  }

  td::Application app;
  td::GameObject* body = nullptr;
  std::shared_ptr<td::Texture2D> stamp;
  td::uvpaint::UvPainter painter;
  td::Vector3 position;
  int texels = 0;
  std::vector<td::Color32> floorTexture;
};

Scene& TheScene() {
  static Scene s;
  return s;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// The same straight-alpha blend over a square block of `texels` texels, the stamp sampled
// nearest along the rows.
void BM_PlainBlendLoop(benchmark::State& state) {
  Scene& s = TheScene();
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(s.texels))));
  const auto stamp = s.stamp->RawPixels();
  const float inv255 = 1.0f / 255.0f, r = 255, g = 0, b = 0;
  for (auto _ : state) {
    int done = 0;
    for (int y = 0; y < side + 1 && done < s.texels; ++y) {
      td::Color32* row = s.floorTexture.data() + static_cast<size_t>(y) * TEXTURE;
      const td::Color32* stampRow = stamp.data() + static_cast<size_t>(y * 128 / side) * 128;
      for (int x = 0; x < side && done < s.texels; ++x, ++done) {
        const td::Color32 t = stampRow[x * 128 / side];
        const float w = t.a * inv255;
        if (w <= 0) continue;
        td::Color32& d = row[x];
        const float dstA = d.a * inv255, outA = w + dstA * (1 - w), keep = dstA * (1 - w), inv = 1 / outA;
        d.r = Byte((r * t.r * inv255 * w + d.r * keep) * inv);
        d.g = Byte((g * t.g * inv255 * w + d.g * keep) * inv);
        d.b = Byte((b * t.b * inv255 * w + d.b * keep) * inv);
        d.a = Byte(outA * 255);
      }
    }
    benchmark::DoNotOptimize(s.floorTexture.data());
  }
  state.counters["texels"] = s.texels;
}

void BM_UvStamp(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) benchmark::DoNotOptimize(s.Stamp());
  state.counters["texels"] = s.texels;
  state.counters["coverage_pct"] = 100.0 * s.texels / (TEXTURE * TEXTURE);
}

BENCHMARK(BM_PlainBlendLoop)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UvStamp)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collect : benchmark::ConsoleReporter {
    double plain = 0, stamp = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (auto& r : runs) {
        if (r.benchmark_name().find("PlainBlendLoop") != std::string::npos) plain = r.GetAdjustedRealTime();
        if (r.benchmark_name().find("UvStamp") != std::string::npos) stamp = r.GetAdjustedRealTime();
      }
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.plain > 0)
    std::printf("stamp_vs_plain_ratio=%.2f (goal <= 3) plain_us=%.1f stamp_us=%.1f (goal < 2000)\n",
                reporter.stamp / reporter.plain, reporter.plain, reporter.stamp);
  return 0;
}
