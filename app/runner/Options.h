#pragma once
// Command line of the headless runner.
//
//   towndrive [--scenario FILE] [--seconds N] [--profile DIR|memory] [--seed N]
//             [--frame-seconds S] [--log FILE] [--dump-prefs]
//   towndrive prefs [--profile DIR]
//   towndrive --help

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace td::runner {

// The tour the runner plays without --scenario or --seconds, under the content folder.
inline constexpr const char* TOUR_SCENARIO = "Scenarios/Tour.json";

struct Options {
  // "demo" (the tour, a scenario file in the content folder), "scenario", "run" (plain frames for --seconds), "prefs"
  // (print a profile) or "help".
  std::string command = "demo";
  std::optional<std::filesystem::path> profileDir;  // empty optional: default folder
  bool memoryProfile = false;
  double seconds = 5.0;  // for "run"
  double frameSeconds = 1.0 / 60.0;
  uint64_t seed = 12345;
  std::optional<std::filesystem::path> logFile;
  std::optional<std::filesystem::path> scenarioFile;
  bool dumpPrefs = false;
};

// Parses argv; on failure returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// The user's default profile folder: $XDG_DATA_HOME/towndrive/profile, else
// ~/.local/share/towndrive/profile.
std::filesystem::path DefaultProfileDir();

}  // namespace td::runner
