// SPDX-License-Identifier: MIT
// The tuning state string of a car with one painted 1024 x 1024 decal: writing it
// (CreateTuningState) and reading it back (ApplyTuningState), against the same work done
// directly: libpng encode and decode with the decal settings plus Base64 of the bytes.
// The encoder settings are measured too (encode time and size per zlib level and filter),
// which is how the decal settings were chosen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../SummaryReporter.h"
#include "TuningCar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngCodec.h"
#include "engine/text/Base64.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/TextureSerializer.h"

namespace {

// The four main cases share one lazily built car and one painted decal, so the direct and the
// tuning-state paths handle the same pixels. Each case does its setup before its timed loop, and
// the decode and apply cases encode their input there. After the runs, main reads the mean times
// back by benchmark name and prints one summary line. The sweep over encoder settings stays out of
// that line and reports its own byte counts.
constexpr int SIDE = 1024;

// A decal as the brush leaves it: mostly transparent, with a few soft round stamps in a
// handful of colours.
std::shared_ptr<td::Texture2D> PaintedDecal() {
  auto t = std::make_shared<td::Texture2D>(SIDE, SIDE, td::TextureFormat::RGBA32, false);
  std::vector<td::Color32> px(static_cast<size_t>(SIDE) * SIDE, td::Color32(0, 0, 0, 0));
  struct Stamp { int x, y, r; td::Color32 c; };
  const Stamp stamps[] = {{200, 300, 90, {220, 30, 30, 255}}, {520, 540, 160, {20, 90, 200, 255}},
                          {800, 200, 60, {250, 210, 20, 255}}, {700, 820, 120, {30, 160, 60, 255}},
                          {330, 760, 70, {240, 240, 240, 255}}};
  for (const Stamp& s : stamps)
    for (int y = s.y - s.r; y <= s.y + s.r; ++y)
      for (int x = s.x - s.r; x <= s.x + s.r; ++x) {
        if (x < 0 || y < 0 || x >= SIDE || y >= SIDE) continue;
        int dx = x - s.x, dy = y - s.y, d2 = dx * dx + dy * dy;
        if (d2 > s.r * s.r) continue;
        td::Color32 c = s.c;
        // Alpha falls with the squared distance, from 255 at the centre to 55 at the rim. With r =
        // 90 and a pixel 45 away, d2 is 2025, 200 * 2025 / 8100 is 50, and alpha is 205.
        c.a = static_cast<uint8_t>(255 - 200 * d2 / (s.r * s.r));
        // A plain store without blending, which is enough because the five stamps do not overlap.
        px[static_cast<size_t>(y) * SIDE + x] = c;
      }
  t->SetPixels32(px);
  return t;
}

// Members initialise in declaration order, so the decal is already painted when the constructor
// body hands it to the car. The fixture keeps its own pointer because the direct cases read the
// pixels without going through the car.
struct Fixture {
  td::Application app;
  game::CarTuningController* car = nullptr;
  std::shared_ptr<td::Texture2D> decal = PaintedDecal();
  Fixture() {
    game::RegisterGarage(app);
    car = td::bench::MakeTuningCar(app);
    car->decalState = {true, {decal}};
  }
};

// Built on the first call and kept until exit. Callers fetch it ahead of their timed loop, so
// painting and car setup are never measured.
Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_DirectEncode(benchmark::State& state) {
  Fixture& f = TheFixture();
  size_t length = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = td::EncodePng(SIDE, SIDE, f.decal->RawPixels(), game::TextureSerializer::DECAL_PNG);
    std::string text = td::Base64Encode(std::span<const uint8_t>(png));
    length = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["chars"] = static_cast<double>(length);
}

void BM_CreateTuningState(benchmark::State& state) {
  Fixture& f = TheFixture();
  size_t length = 0;
  for (auto _ : state) {
    std::string s = f.car->CreateTuningState();
    length = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["chars"] = static_cast<double>(length);
}

void BM_DirectDecode(benchmark::State& state) {
  Fixture& f = TheFixture();
  // The temporary PNG vector lives until the end of this full expression, so the span stays valid
  // while Base64Encode reads it.
  std::string text = td::Base64Encode(std::span<const uint8_t>(
      td::EncodePng(SIDE, SIDE, f.decal->RawPixels(), game::TextureSerializer::DECAL_PNG)));
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    td::Base64Decode(text, bytes);
    td::PngDecodeResult r = td::DecodePng(bytes, SIDE, SIDE);
    // Creating and filling a texture is part of the timed work, so the direct path also ends in a
    // texture and not just in decoded pixels.
    auto t = std::make_shared<td::Texture2D>(SIDE, SIDE, td::TextureFormat::ARGB32, false, true);
    t->SetPixels32(r.image.pixels);
    benchmark::DoNotOptimize(t.get());
  }
}

void BM_ApplyTuningState(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::string s = f.car->CreateTuningState();
  for (auto _ : state)
    if (!f.car->ApplyTuningState(s)) state.SkipWithError("the state did not apply");
}

// Encoder settings: zlib level x filter (0 none, 2 up, 4 paeth, 5 adaptive).
void BM_EncodeSettings(benchmark::State& state) {
  Fixture& f = TheFixture();
  // The second argument is cast straight to PngFilter, so the numbers registered below must match
  // that enum's values.
  td::PngEncodeOptions o{static_cast<int>(state.range(0)), static_cast<td::PngFilter>(state.range(1))};
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png = td::EncodePng(SIDE, SIDE, f.decal->RawPixels(), o);
    // Raw PNG bytes, before Base64 turns every 3 bytes into 4 characters.
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_DirectEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateTuningState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyTuningState)->Unit(benchmark::kMillisecond);
// The first list feeds range(0) and the second range(1), giving 4 x 4 = 16 cases.
BENCHMARK(BM_EncodeSettings)
    ->ArgsProduct({{1, 3, 6, 9}, {0, 2, 4, 5}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double enc = reporter.Micros("BM_DirectEncode"), create = reporter.Micros("BM_CreateTuningState");
  const double dec = reporter.Micros("BM_DirectDecode"), apply = reporter.Micros("BM_ApplyTuningState");
  // Guards the division below: unless both direct times are positive, no summary is printed.
  if (enc > 0 && dec > 0) {
    const size_t length = TheFixture().car->CreateTuningState().size();
    // A ratio of sums, so the slower direction weighs more: create 22 and apply 11 against 20 and
    // 10 gives 33 / 30 = 1.100. The goal is only printed; missing it does not change the exit
    // code.
    std::printf("tuning_state_vs_direct_ratio=%.3f (goal <= 1.15) create_ms=%.2f direct_encode_ms=%.2f "
                "apply_ms=%.2f direct_decode_ms=%.2f string_chars=%zu\n",
                (create + apply) / (enc + dec), create / 1000, enc / 1000, apply / 1000, dec / 1000, length);
  }
  return 0;
}
