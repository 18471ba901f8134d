// SPDX-License-Identifier: MIT
#pragma once
// What the garage offers on each car model: body and wheel colours with their locks and
// prices, the glass colour, and the optional parts (spoilers, hoods, wheel sets) with their
// prices. Definitions only: what the player bought or unlocked lives in the profile and is
// read through CarTuningController::ColorState.
//
// The settings asset "Content/CarTuning" (content/Content/CarTuning.json, type
// "CarTuningSettings"), loaded once per application on first use and read only afterwards;
// the car recipes read it when they build a model. Designers edit it:
//   { "type": "CarTuningSettings",
//     "default": { options },                  what every car offers
//     "cars": { "car_03": { options }, ... } }  by catalogue car id: what differs there
// options (every field optional; a field given replaces that whole field of the level
// below: the plain look, then "default", then the car's entry):
//   "glassColor": [0.1, 0.12, 0.15, 0.5],
//   "bodyColors": [colour, ...], "wheelColors": [colour, ...]   at least one colour each
//   "spoilers": [part, ...], "hoods": [part, ...], "wheelSets": [part, ...]
// colour: { "color": [r, g, b] or [r, g, b, a]  each 0..1, a defaults to 1; required
//           "lock": "None", "Money", "ByAd", "ByTime" or "Timed"  (default "None")
//           "price": 500           whole number, 0 or more: required with "Money", refused
//                                  with the other locks
//           "lockHours": 24        ByTime: hours after the first launch until it opens
//                                  (default 0)
//           "unlockedMinutes": 10  Timed: minutes it stays open after a video (default 1) }
// part:   { "price": 300 }  whole number, 0 or more (default 0). A car shows the first part
//         of each list until the player picks another.
// An entry for a car id no model has is never read. An unknown field, a value of the wrong
// type or out of range, an empty colour list or an empty car id makes the whole asset
// invalid: one Error names the file and the position ("cars[\"car_03\"].spoilers[1].price
// must be ..."), one Warning says the defaults serve, and every car gets the plain look. So
// does a missing or malformed file.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"
#include "engine/math/Color.h"
#include "game/Garage/CarTuningController.h"

namespace game {

// One colour on offer and its lock.
struct ColorOption {
  td::Color color = td::Color::White();
  CarTuningController::LockType lock = CarTuningController::LockType::None;
  int price = 0;  // in-game money; read only with a Money lock
  float lockHours = 0;
  float unlockedMinutes = 1;

  bool operator==(const ColorOption&) const = default;
};

// One part on offer (a spoiler, a hood, a set of rims).
struct PartOption {
  int price = 0;  // in-game money

  bool operator==(const PartOption&) const = default;
};

// Everything one car model offers. Colour lists are never empty in a loaded asset.
struct CarTuningOptions {
  td::Color glassColor;
  std::vector<ColorOption> bodyColors;
  std::vector<ColorOption> wheelColors;
  std::vector<PartOption> spoilers;
  std::vector<PartOption> hoods;
  std::vector<PartOption> wheelSets;

  // What a car offers when the asset gives nothing: one open white body colour, one open
  // dark grey wheel colour, a dark glass, no parts.
  static CarTuningOptions PlainLook();

  bool operator==(const CarTuningOptions&) const = default;
};

class CarTuningSettings {
 public:
  static constexpr const char* RESOURCE_TYPE = "CarTuningSettings";
  static constexpr const char* RESOURCE_PATH = "Content/CarTuning";
  static constexpr const char* SETTINGS_NAME = "car tuning options";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::DEFAULTS_WITH_WARNING;

  CarTuningOptions defaults = CarTuningOptions::PlainLook();
  // By catalogue car id, each already laid over `defaults`.
  std::map<std::string, CarTuningOptions, std::less<>> cars;

  // The car's own options, else the defaults.
  const CarTuningOptions& For(std::string_view carId) const;

  // The current application's (the plain look for every car when the asset is missing or
  // invalid; never null).
  static std::shared_ptr<const CarTuningSettings> Instance();

  static bool FromJson(const nlohmann::json& j, CarTuningSettings& out, std::string& error);
};

}  // namespace game
