// SPDX-License-Identifier: MIT
#pragma once
// Command line of the headless runner.
//
//   towndrive [--scenario FILE] [--seconds N] [--profile DIR|memory] [--seed N]
//             [--frame-seconds S] [--log FILE] [--server HOST:PORT] [--dump-prefs]
//             [--lobby redis://HOST:PORT[/DB]]
//             [--render] [--screenshots DIR]
//             [--trace TYPE.PROPERTY[,...] --trace-file FILE]
//             [--start-scene NAME [--car ID] [--start-point N] [--game-type TYPE]]
//   towndrive --list-scenes | --describe-scene NAME | --describe-prefab NAME
//   towndrive prefs [--profile DIR]
//   towndrive --help | --version
//
// Options take their value as the next argument or after "=" (--seed=7); "--" ends the
// options. The table of them is RunnerOptions in Options.cpp.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/JumpInOptions.h"

namespace td::runner {

// The tour the runner plays without --scenario or --seconds, under the content folder.
inline constexpr const char* TOUR_SCENARIO = "Scenarios/Tour.json";

// One column of a trace: a readable property of a component type.
struct TraceColumn {
  std::string component, property;
};

struct Options {
  // "demo" (the tour, a scenario file in the content folder), "scenario", "run" (plain
  // frames for --seconds), "prefs" (print a profile), "list-scenes", "describe-scene",
  // "describe-prefab", "help" or "version".
  std::string command = "demo";
  std::optional<std::filesystem::path> profileDir;  // empty optional: default folder
  bool memoryProfile = false;
  double seconds = 5.0;  // for "run"
  double frameSeconds = 1.0 / 60.0;
  uint64_t seed = 12345;
  // Whether the command line named them (a scenario's own seed and frame time yield to it).
  bool frameSecondsGiven = false;
  bool seedGiven = false;
  // Draw every frame offscreen (the software front end); a scenario with a screenshot step
  // draws without being asked.
  bool render = false;
  std::optional<std::filesystem::path> screenshotDir;  // empty optional: the profile's data folder
  std::optional<std::filesystem::path> logFile;
  std::optional<std::string> server;  // HOST:PORT of a towndrive-server
  std::optional<std::string> lobby;   // redis://HOST:PORT[/DB] of a fleet's lobby
  std::optional<std::filesystem::path> scenarioFile;
  bool dumpPrefs = false;
  std::string describeScene;   // for "describe-scene"
  std::string describePrefab;  // for "describe-prefab"
  std::vector<TraceColumn> trace;
  std::optional<std::filesystem::path> traceFile;
  // --start-scene and its level options; without --scenario the run lasts --seconds.
  cli::JumpIn jumpIn;
};

// Parses argv (without the program name); on failure returns nullopt and sets `error`
// to one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// "towndrive 1.0.0 (build 100, RelWithDebInfo)"
std::string VersionText();
// The user's default profile folder: $XDG_DATA_HOME/towndrive/profile, else
// ~/.local/share/towndrive/profile.
std::filesystem::path DefaultProfileDir();

}  // namespace td::runner
