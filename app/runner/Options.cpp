#include "app/runner/Options.h"

#include <cstdlib>

#include "engine/text/Numbers.h"

namespace td::runner {

std::string UsageText() {
  return "usage: towndrive [options]\n"
         "Runs the game headless, frame by frame, from the first scene.\n"
         "  --profile DIR|memory  profile folder (default: the user's data folder)\n"
         "  --seconds N           seconds of frames to run (default 5)\n"
         "  --frame-seconds S     unscaled time of one frame (default 1/60)\n"
         "  --seed N              random seed (default 12345)\n"
         "  --log FILE            also write every log line to FILE\n"
         "  --help                this text\n";
}

std::filesystem::path DefaultProfileDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "towndrive" / "profile";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "towndrive" / "profile";
  return std::filesystem::path("towndrive-profile");
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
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
      o.command = "help";
    } else if (a == "--profile") {
      if (!value(v)) return std::nullopt;
      if (v == "memory") o.memoryProfile = true;
      else o.profileDir = v;
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0) {
        error = "--seconds needs a number of seconds, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--frame-seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.frameSeconds) || o.frameSeconds <= 0 || o.frameSeconds > 1) {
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
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace td::runner
