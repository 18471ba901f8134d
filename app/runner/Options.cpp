#include "app/runner/Options.h"

#include <cstdlib>

#include "engine/text/Numbers.h"

namespace td::runner {

std::string UsageText() {
  return "usage: towndrive [options]\n"
         "       towndrive prefs [--profile DIR]\n"
         "Runs the game headless, frame by frame, from the first scene. Without --scenario or\n"
         "--seconds it plays the tour, the content folder's Scenarios/Tour.json: logo, menu,\n"
         "level selection, a drive, a multiplayer free ride.\n"
         "  --scenario FILE       run a scenario (README \"Scenarios\"); exit 0 when it held,\n"
         "                        1 when a step failed, 2 when the file is malformed\n"
         "  --seconds N           run N seconds of frames instead of the tour\n"
         "  --profile DIR|memory  profile folder (default: the user's data folder)\n"
         "  --frame-seconds S     unscaled time of one frame (default 1/60)\n"
         "  --seed N              random seed (default 12345)\n"
         "  --log FILE            also write every log line to FILE\n"
         "  --dump-prefs          print the whole profile as JSON at the end\n"
         "  --help                this text\n"
         "The prefs command prints a profile as JSON without running the game.\n";
}

std::filesystem::path DefaultProfileDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "towndrive" / "profile";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "towndrive" / "profile";
  return std::filesystem::path("towndrive-profile");
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  size_t first = 0;
  const bool prefsCommand = !args.empty() && args[0] == "prefs";
  if (prefsCommand) {
    o.command = "prefs";
    first = 1;
  }
  bool secondsGiven = false, help = false;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--profile") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--profile needs a folder or 'memory'";
        return std::nullopt;
      }
      if (v == "memory") o.memoryProfile = true;
      else o.profileDir = v;
    } else if (prefsCommand) {
      error = "the prefs command takes only --profile DIR, not '" + a + "'";
      return std::nullopt;
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0) || o.seconds > 1e7) {
        error = "--seconds needs a number of seconds, not '" + v + "'";
        return std::nullopt;
      }
      secondsGiven = true;
    } else if (a == "--frame-seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.frameSeconds) || !(o.frameSeconds > 0) || o.frameSeconds > 1) {
        error = "--frame-seconds needs a number in (0, 1], not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      int64_t seed = 0;
      if (!ParseInt64(v, seed)) {
        error = "--seed needs an integer, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(seed);
    } else if (a == "--log") {
      if (!value(v)) return std::nullopt;
      o.logFile = v;
    } else if (a == "--scenario") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--scenario needs a file";
        return std::nullopt;
      }
      o.scenarioFile = v;
    } else if (a == "--dump-prefs") {
      o.dumpPrefs = true;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (help) {
    o.command = "help";
    return o;
  }
  if (prefsCommand) {
    if (o.memoryProfile) {
      error = "the prefs command reads a profile folder; 'memory' has nothing to print";
      return std::nullopt;
    }
    return o;
  }
  if (o.scenarioFile && secondsGiven) {
    error = "--scenario and --seconds do not go together: the scenario says how long to run";
    return std::nullopt;
  }
  if (o.scenarioFile) o.command = "scenario";
  else if (secondsGiven) o.command = "run";
  return o;
}

}  // namespace td::runner
