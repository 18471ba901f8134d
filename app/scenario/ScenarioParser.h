#pragma once
// Reads a scenario's JSON into its parsed form. The whole script is checked before
// anything runs: a malformed one is refused with the position of the fault
// ("steps[3].call.method: expected a string, found a number").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/Scenario.h"

namespace td::scenario {

struct ScenarioParse {
  std::optional<Scenario> scenario;
  std::string error;  // with the position of the fault
};

inline constexpr double DEFAULT_UNTIL_TIMEOUT_SECONDS = 60.0;
inline constexpr double DEFAULT_TOLERANCE = 1e-4;
// Upper bound of every duration in a scenario (seconds of frames), so a typo cannot run
// the game for years.
inline constexpr double MAX_SCENARIO_SECONDS = 86400.0;
inline constexpr int64_t MAX_SCENARIO_FRAMES = 10'000'000;

ScenarioParse ParseScenario(std::string_view json);
// Reads and parses a file; errors begin with the file name.
ScenarioParse LoadScenarioFile(const std::filesystem::path& file);

}  // namespace td::scenario
