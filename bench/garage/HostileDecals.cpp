// SPDX-License-Identifier: MIT
// What a hostile decal costs the client that decodes it, against harmless input of the same
// size, so a regression that reads or splits what it should skip shows as a ratio:
//   png    a 1 x 1 decal carrying twenty zTXt chunks that inflate to libpng's chunk limit
//          each, against the same image carrying the same bytes in private ancillary
//          chunks (skipped by every decoder)
//   flood  a tuning state whose decal block is 4 MB of "_" (four million texture
//          separators), against one pass over the same string (the least any reader does)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "../SummaryReporter.h"
#include "TuningCar.h"
#include "engine/core/Application.h"
#include "engine/render/PngCodec.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/GarageRegistration.h"
#include "tests/support/PngChunks.h"

namespace {

constexpr int CHUNKS = 20;

std::vector<uint8_t> PrivateChunksPng() {
  std::vector<td::Color32> pixel{td::Color32(10, 20, 30, 255)};
  const std::vector<uint8_t> bomb = td::testing::ZtxtChunk(td::testing::LIBPNG_CHUNK_LIMIT - 1024);
  // Same length and payload; a lower-case first letter makes it ancillary, the third
  // letter's case keeps it private.
  const std::vector<uint8_t> payload(bomb.begin() + 8, bomb.end() - 4);
  std::vector<std::vector<uint8_t>> chunks(CHUNKS, td::testing::PngChunk("prVt", payload));
  return td::testing::WithChunksAfterHeader(td::EncodePng(1, 1, pixel), chunks);
}

void BM_PngPrivateChunks(benchmark::State& state) {
  const std::vector<uint8_t> png = PrivateChunksPng();
  for (auto _ : state) benchmark::DoNotOptimize(td::DecodePng(png, 16, 16).ok);
}

void BM_PngTextBomb(benchmark::State& state) {
  const std::vector<uint8_t> png = td::testing::TextBombPng(CHUNKS);
  for (auto _ : state) benchmark::DoNotOptimize(td::DecodePng(png, 16, 16).ok);
}

const std::string& Flood() {
  static const std::string s = "0|P|0|0.5|[True-" + std::string(size_t(1) << 22, '_') + "]";
  return s;
}

void BM_OnePass(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::count(Flood().begin(), Flood().end(), '_'));
}

void BM_ApplyFlood(benchmark::State& state) {
  td::Application app;
  td::Application::Scope scope(app);
  game::RegisterGarage(app);
  game::CarTuningController* car = td::bench::MakeTuningCar(app);
  for (auto _ : state)
    if (car->ApplyTuningState(Flood())) state.SkipWithError("a flood of separators was read");
}

BENCHMARK(BM_PngPrivateChunks)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PngTextBomb)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_OnePass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ApplyFlood)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunInterleaved(argc, argv, reporter)) return 1;
  const double quiet = reporter.Median("BM_PngPrivateChunks"), bomb = reporter.Median("BM_PngTextBomb");
  const double pass = reporter.Median("BM_OnePass"), flood = reporter.Median("BM_ApplyFlood");
  if (quiet > 0 && bomb > 0 && pass > 0 && flood > 0) {
    const double pngRatio = bomb / quiet, floodRatio = flood / pass;
    const bool met = pngRatio <= 2 && floodRatio <= 10;
    std::printf("png_text_bomb_vs_private_chunks=%.2f (goal <= 2) bomb_us=%.1f private_us=%.1f "
                "separator_flood_vs_one_pass=%.1f (goal <= 10) flood_us=%.0f one_pass_us=%.0f %s\n",
                pngRatio, bomb, quiet, floodRatio, flood, pass, met ? "[met]" : "[MISSED]");
  }
  return 0;
}
