// SPDX-License-Identifier: MIT
#include "app/runner/Options.h"

#include <cstdlib>
#include <functional>

#include "app/cli/SharedOptions.h"
#include "engine/automation/InputDriver.h"
#include "engine/text/Numbers.h"
#include "game/scenes/GameScenes.h"

#ifndef TOWNDRIVE_BUILD_TYPE
// Turns the runner's arguments into an Options value and produces the usage and version texts. One
// table, built by RunnerOptions, serves both parsing and help, and its callbacks write straight
// into the caller's Options and Seen. ParseOptions runs that table first and only then judges
// combinations, because options may come in any order. The checks after parsing go from the frame
// limit through help, prefs and the describing commands to the options for playing, and the first
// that applies decides the result. A build that defines no build type reports the fallback here.
#define TOWNDRIVE_BUILD_TYPE "unknown"
#endif

namespace td::runner {

std::string VersionText() {
  return std::string("towndrive ") + game::GameScenes::VERSION + " (build " +
         std::to_string(game::GameScenes::VERSION_CODE) + ", " + TOWNDRIVE_BUILD_TYPE + ")";
}

std::filesystem::path DefaultProfileDir() {
  // A variable that is set but empty counts as unset, otherwise the path would start at
  // "towndrive" in the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "towndrive" / "profile";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "towndrive" / "profile";
  // With neither variable usable, the profile lands in a folder relative to the working directory.
  return std::filesystem::path("towndrive-profile");
}

namespace {

// "CarController.speed,Fuel.fuel" into columns; false on an item without a dot.
bool ParseTrace(const std::string& text, std::vector<TraceColumn>& out) {
  size_t start = 0;
  // The bound is <= so that an empty item after a trailing comma is still examined. For "A.b," the
  // second round starts at 4, the text's size, finds an empty item and refuses the list.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    // The first dot splits the item, so "A.b.c" gives component "A" and property "b.c". A dot at
    // either end would leave one half empty and is refused.
    const size_t dot = item.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == item.size()) return false;
    out.push_back({item.substr(0, dot), item.substr(dot + 1)});
    // Steps past the comma. For "A.b,C.d" the starts are 0, 4 and then 8, which is beyond the size
    // of 7 and ends the loop.
    start = comma + 1;
  }
  return !out.empty();
}

// What the options found, beyond the Options themselves.
struct Seen {
  // Presence is recorded apart from the values, because a value can equal its default: --seconds 5
  // leaves Options::seconds at 5.0 but must still select plain frames over the tour.
  bool seconds = false, help = false, version = false, listScenes = false, describe = false, describePrefab = false;
  std::vector<std::string> onlyForPlay;  // options the prefs command refuses
};

// The runner's command line. Every option is one entry: its --help line comes from here.
cli::OptionTable RunnerOptions(Options& o, Seen& seen) {
  // The callbacks refer to the caller's o and seen, so both must outlive the returned table.
  cli::OptionTable t;
  cli::AddFileOption(t, "scenario",
                     "run a scenario (README \"Scenarios\"); exit 0 when it held, 1 when a step failed, 2 when the "
                     "file is malformed",
                     o.scenarioFile);
  t.Add("seconds", "N", "run N seconds of frames instead of the tour", [&](const std::string& v) -> std::string {
    // Written as !(x >= 0) so that NaN, which fails every ordered comparison, is refused along
    // with negative numbers.
    if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0) || o.seconds > 1e7)
      return "--seconds needs a number of seconds, not '" + v + "'";
    seen.seconds = true;
    return "";
  });
  cli::AddProfileOption(t, "profile folder (default: the user's data folder); exit 1 when it cannot be used",
                        o.memoryProfile, o.profileDir);
  t.Add("frame-seconds", "S", "unscaled time of one frame (default 1/60)", [&](const std::string& v) -> std::string {
    // The allowed range comes from InputDriver, so the check and the message follow its limits
    // when they change.
    if (!ParseDouble(v, o.frameSeconds) || !td::InputDriver::FrameSecondsAllowed(o.frameSeconds))
      return "--frame-seconds needs a number from " + td::FormatDoubleGeneral(td::InputDriver::MIN_FRAME_SECONDS) +
             " to " + td::FormatDoubleGeneral(td::InputDriver::MAX_FRAME_SECONDS) + ", not '" + v + "'";
    o.frameSecondsGiven = true;
    return "";
  });
  cli::AddSeedOption(t, o.seed, &o.seedGiven);
  cli::AddFileOption(t, "log", "also write every log line to FILE", o.logFile);
  cli::AddServerOption(t, "play against towndrive-server there instead of the network settings' server", o.server);
  cli::AddLobbyOption(t,
                      "match through the lobby of a server fleet: joins go to the server holding a matching room, "
                      "creates to the least-loaded one",
                      o.lobby);
  cli::AddJumpInOptions(t, o.jumpIn);
  t.Switch("dump-prefs", "print the whole profile as JSON at the end", [&] { o.dumpPrefs = true; });
  t.Switch("render", "draw every frame offscreen at the screen's size (1280x720)", [&] { o.render = true; });
  t.Add("screenshots", "DIR",
        "where scenario screenshot steps write (default: the profile's data folder); a screenshot step implies "
        "--render",
        [&](const std::string& v) -> std::string {
          if (v.empty()) return "--screenshots needs a folder";
          o.screenshotDir = v;
          return "";
        });
  t.Add("trace", "T.P[,T.P...]",
        "with --trace-file FILE: one CSV row per frame (frame, game time, each property of the first active "
        "instance of T)",
        [&](const std::string& v) -> std::string {
          if (!ParseTrace(v, o.trace)) return "--trace needs TYPE.PROPERTY[,TYPE.PROPERTY...], not '" + v + "'";
          return "";
        });
  cli::AddFileOption(t, "trace-file", "the CSV file --trace writes", o.traceFile);
  t.Switch("list-scenes", "print the scene table (build index and name)", [&] { seen.listScenes = true; });
  t.Add("describe-scene", "NAME", "print a scene's objects, buttons and components, and what it creates when it starts",
        [&](const std::string& v) -> std::string {
          // The flag, not the name, selects the command in ParseOptions.
          seen.describe = true;
          o.describeScene = v;
          return "";
        });
  t.Add("describe-prefab", "NAME", "build a prefab (a car, ...) and print its objects and components",
        [&](const std::string& v) -> std::string {
          seen.describePrefab = true;
          o.describePrefab = v;
          return "";
        });
  t.Switch(
      "help", "this text", [&] { seen.help = true; }, 'h');
  t.Switch("version", "the game's version and build", [&] { seen.version = true; });
  return t;
}

}  // namespace

std::string UsageText() {
  // Only the help text is wanted, but the table's callbacks need targets to refer to, so both are
  // throwaway values.
  Options o;
  Seen seen;
  return "Usage: towndrive [options]\n"
         "  or:  towndrive --list-scenes | --describe-scene NAME | --describe-prefab NAME\n"
         "  or:  towndrive prefs [--profile DIR]\n"
         "Runs the game headless, frame by frame, from the first scene. Without --scenario or\n"
         "--seconds it plays the tour, the content folder's Scenarios/Tour.json: logo, menu,\n"
         "level selection, a drive, a multiplayer free ride. The log goes to stderr; stdout\n"
         "carries only what a command prints.\n"
         "\n"
         "Options:\n" +
         RunnerOptions(o, seen).Help() +
         "\n"
         "Options take a value as the next argument or after '=' (--seed=7); '--' ends them.\n"
         "The prefs command prints a profile as JSON without running the game.\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  Seen seen;
  // The command word is recognised only as the very first argument. It is then left out of what
  // the table parses.
  const bool prefsCommand = !args.empty() && args[0] == "prefs";
  if (prefsCommand) o.command = "prefs";
  // Every option but these few runs the game, which the prefs command does not.
  auto noteForPlay = [&seen](const cli::OptionEntry& e) {
    // These three are the options prefs accepts. An option added to the table is refused by prefs
    // unless it is named here too.
    if (e.name != "profile" && e.name != "help" && e.name != "version") seen.onlyForPlay.push_back("--" + e.name);
  };
  const std::vector<std::string> options(args.begin() + (prefsCommand ? 1 : 0), args.end());
  if (!RunnerOptions(o, seen).Parse(options, error, noteForPlay)) return std::nullopt;
  // The frame count depends on two options, so it can be judged only after all of them are read.
  // The defaults, 5 seconds at 1/60, come to about 300 frames. This precedes the help test, so an
  // excessive length is reported even with --help.
  if (td::InputDriver::FramesFor(o.seconds, o.frameSeconds) > td::InputDriver::MAX_OPERATION_FRAMES) {
    error = "--seconds " + td::FormatDoubleGeneral(o.seconds) + " at --frame-seconds " +
            td::FormatDoubleGeneral(o.frameSeconds) + " would run more than " +
            std::to_string(td::InputDriver::MAX_OPERATION_FRAMES) + " frames";
    return std::nullopt;
  }
  // Help wins over version, and both win over the combination checks below: --help with --scenario
  // and --seconds still shows the help.
  if (seen.help || seen.version) {
    o.command = seen.help ? "help" : "version";
    return o;
  }
  if (prefsCommand) {
    // Only the first refused option is named, in the order the command line gave them.
    if (!seen.onlyForPlay.empty()) {
      error = "the prefs command takes only --profile DIR, not '" + seen.onlyForPlay.front() + "'";
      return std::nullopt;
    }
    if (o.memoryProfile) {
      error = "the prefs command reads a profile folder; 'memory' has nothing to print";
      return std::nullopt;
    }
    return o;
  }
  // Counts the describing commands given, since each would claim the single command field.
  if (int(seen.listScenes) + int(seen.describe) + int(seen.describePrefab) > 1) {
    error = "--list-scenes, --describe-scene and --describe-prefab do not go together";
    return std::nullopt;
  }
  // Returns before the checks on play options, so those combinations are not judged for a
  // describing command.
  if (seen.listScenes || seen.describe || seen.describePrefab) {
    o.command = seen.listScenes ? "list-scenes" : seen.describe ? "describe-scene" : "describe-prefab";
    return o;
  }
  if (o.scenarioFile && seen.seconds) {
    error = "--scenario and --seconds do not go together: the scenario says how long to run";
    return std::nullopt;
  }
  // True when exactly one of the two was given. With only --trace, the left side is false and the
  // right side true; with both or neither, the sides are equal.
  if (o.trace.empty() != !o.traceFile) {
    error = "--trace and --trace-file go together";
    return std::nullopt;
  }
  // The assignment also clears error when the jump-in options are consistent.
  if (error = o.jumpIn.Fault(); !error.empty()) return std::nullopt;
  // A scenario takes precedence over a jump-in, whose options stay in o.jumpIn. A jump-in alone
  // runs plain frames for the default 5 seconds, and with none of these the command stays "demo".
  if (o.scenarioFile)
    o.command = "scenario";
  else if (seen.seconds || o.jumpIn.Wanted())
    o.command = "run";
  return o;
}
}  // namespace td::runner
