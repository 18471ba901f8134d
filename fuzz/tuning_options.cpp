// SPDX-License-Identifier: MIT
// The car tuning options asset as designers hand it over: any JSON document is either read
// into option sets the car recipes can build from (colour lists never empty, colours within
// 0..1, no negative price or duration) or refused with a reason and nothing changed.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/JsonFile.h"
#include "game/Garage/CarTuningOptions.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "car tuning options: %s\n", what);
  std::abort();
}

bool InUnitRange(float v) { return v >= 0 && v <= 1; }

bool Buildable(const game::ColorOption& c) {
  return InUnitRange(c.color.r) && InUnitRange(c.color.g) && InUnitRange(c.color.b) && InUnitRange(c.color.a) &&
         c.price >= 0 && std::isfinite(c.lockHours) && c.lockHours >= 0 && std::isfinite(c.unlockedMinutes) &&
         c.unlockedMinutes >= 0;
}

void RequireBuildable(const game::CarTuningOptions& options) {
  Require(!options.bodyColors.empty() && !options.wheelColors.empty(), "an empty colour list was read");
  for (const auto* list : {&options.bodyColors, &options.wheelColors})
    for (const auto& c : *list) Require(Buildable(c), "a colour out of range was read");
  for (const auto* list : {&options.spoilers, &options.hoods, &options.wheelSets})
    for (const auto& p : *list) Require(p.price >= 0, "a negative part price was read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const td::JsonFile parsed = td::JsonFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;  // the settings target covers the JSON reader
  game::CarTuningSettings out;
  out.cars.emplace("sentinel", game::CarTuningOptions{});
  std::string error;
  if (!game::CarTuningSettings::FromJson(parsed.value, out, error)) {
    Require(!error.empty(), "refused without a reason");
    Require(out.cars.size() == 1 && out.cars.count("sentinel"), "a refused asset changed the options");
    return 0;
  }
  Require(error.empty(), "read with an error");
  RequireBuildable(out.defaults);
  for (const auto& [carId, options] : out.cars) {
    Require(!carId.empty(), "an empty car id was read");
    Require(&out.For(carId) == &options, "a car's options are not found by its id");
    RequireBuildable(options);
  }
  return 0;
}
