// SPDX-License-Identifier: MIT
#pragma once
// Reads a scenario's JSON into its parsed form. The whole script is checked before
// anything runs: a malformed one is refused with the position of the fault
// ("steps[3].call.method: expected a string, found a number").

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/Scenario.h"

namespace td::scenario {

struct ScenarioParse {
  std::optional<Scenario> scenario;
  std::string error;  // with the position of the fault
};

inline constexpr double DEFAULT_UNTIL_TIMEOUT_SECONDS = 60.0;
// Real seconds an until_log step waits at most, by default and at the most.
inline constexpr double DEFAULT_UNTIL_LOG_REAL_SECONDS = 30.0;
inline constexpr double MAX_UNTIL_LOG_REAL_SECONDS = 3600.0;
inline constexpr double DEFAULT_TOLERANCE = 1e-4;
// Upper bound of every duration in a scenario (seconds of frames), so a typo cannot run
// the game for years.
inline constexpr double MAX_SCENARIO_SECONDS = 86400.0;
inline constexpr int64_t MAX_SCENARIO_FRAMES = 10'000'000;

inline constexpr size_t MAX_SCREENSHOT_NAME = 200;

ScenarioParse ParseScenario(std::string_view json);
// Why `name` cannot be a screenshot's file name ("" when it can): a plain file name ending
// in ".png", no folders, no "..", nothing absolute, no control characters.
std::string ScreenshotNameFault(std::string_view name);
// Reads and parses a file; errors begin with the file name.
ScenarioParse LoadScenarioFile(const std::filesystem::path& file);
// Checks every scene a script names (until_scene, expect scene) against the scene table,
// names in build-index order: "" when all are there, else the first fault with its
// position and the closest name ("steps[2].until_scene: no scene \"Manu\" in the scene
// table (did you mean \"Menu\"?)").
std::string CheckSceneNames(const Scenario& scenario, const std::vector<std::string>& sceneNames);

}  // namespace td::scenario
