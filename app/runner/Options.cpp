#include "app/runner/Options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

#include "engine/automation/InputDriver.h"
#include "engine/text/Numbers.h"
#include "game/scenes/GameScenes.h"
#include "platform/lobby/LobbyAddress.h"
#include "platform/network/UdpTransport.h"

#ifndef TOWNDRIVE_BUILD_TYPE
#define TOWNDRIVE_BUILD_TYPE "unknown"
#endif

namespace td::runner {

std::string UsageText() {
  return "usage: towndrive [options]\n"
         "       towndrive --list-scenes | --describe-scene NAME\n"
         "       towndrive prefs [--profile DIR]\n"
         "Runs the game headless, frame by frame, from the first scene. Without --scenario or\n"
         "--seconds it plays the tour, the content folder's Scenarios/Tour.json: logo, menu,\n"
         "level selection, a drive, a multiplayer free ride. The log goes to stderr; stdout\n"
         "carries only what a command prints.\n"
         "  --scenario FILE       run a scenario (README \"Scenarios\"); exit 0 when it held,\n"
         "                        1 when a step failed, 2 when the file is malformed\n"
         "  --seconds N           run N seconds of frames instead of the tour\n"
         "  --profile DIR|memory  profile folder (default: the user's data folder); exit 1\n"
         "                        when it cannot be used\n"
         "  --frame-seconds S     unscaled time of one frame (default 1/60)\n"
         "  --seed N              random seed (default 12345)\n"
         "  --log FILE            also write every log line to FILE\n"
         "  --server HOST:PORT    play against towndrive-server there instead of the\n"
         "                        network settings' server\n"
         "  --lobby redis://HOST:PORT[/DB]  match through the lobby of a server fleet: joins\n"
         "                        go to the server holding a matching room, creates to the\n"
         "                        least-loaded one\n"
         "  --dump-prefs          print the whole profile as JSON at the end\n"
         "  --render              draw every frame offscreen at the screen's size (1280x720)\n"
         "  --screenshots DIR     where scenario screenshot steps write (default: the\n"
         "                        profile's data folder); a screenshot step implies --render\n"
         "  --trace T.P[,T.P...]  with --trace-file FILE: one CSV row per frame (frame, game\n"
         "                        time, each property of the first active instance of T)\n"
         "  --list-scenes         print the scene table (build index and name)\n"
         "  --describe-scene NAME print a scene's objects, buttons and components\n"
         "  -h, --help            this text\n"
         "  --version             the game's version and build\n"
         "Options take a value as the next argument or after '=' (--seed=7); '--' ends them.\n"
         "The prefs command prints a profile as JSON without running the game.\n";
}

std::string VersionText() {
  return std::string("towndrive ") + game::GameScenes::VERSION + " (build " +
         std::to_string(game::GameScenes::VERSION_CODE) + ", " + TOWNDRIVE_BUILD_TYPE + ")";
}

std::filesystem::path DefaultProfileDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "towndrive" / "profile";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "towndrive" / "profile";
  return std::filesystem::path("towndrive-profile");
}

namespace {

enum OptionId : int {
  HELP = 'h',
  SCENARIO = 256,
  SECONDS,
  PROFILE,
  FRAME_SECONDS,
  SEED,
  LOG,
  SERVER,
  LOBBY,
  DUMP_PREFS,
  TRACE,
  TRACE_FILE,
  LIST_SCENES,
  DESCRIBE_SCENE,
  VERSION,
  RENDER,
  SCREENSHOTS,
};

const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, HELP},
    {"scenario", required_argument, nullptr, SCENARIO},
    {"seconds", required_argument, nullptr, SECONDS},
    {"profile", required_argument, nullptr, PROFILE},
    {"frame-seconds", required_argument, nullptr, FRAME_SECONDS},
    {"seed", required_argument, nullptr, SEED},
    {"log", required_argument, nullptr, LOG},
    {"server", required_argument, nullptr, SERVER},
    {"lobby", required_argument, nullptr, LOBBY},
    {"dump-prefs", no_argument, nullptr, DUMP_PREFS},
    {"trace", required_argument, nullptr, TRACE},
    {"trace-file", required_argument, nullptr, TRACE_FILE},
    {"list-scenes", no_argument, nullptr, LIST_SCENES},
    {"describe-scene", required_argument, nullptr, DESCRIBE_SCENE},
    {"version", no_argument, nullptr, VERSION},
    {"render", no_argument, nullptr, RENDER},
    {"screenshots", required_argument, nullptr, SCREENSHOTS},
    {nullptr, 0, nullptr, 0},
};

// "CarController.speed,Fuel.fuel" into columns; false on an item without a dot.
bool ParseTrace(const std::string& text, std::vector<TraceColumn>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    const size_t dot = item.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == item.size()) return false;
    out.push_back({item.substr(0, dot), item.substr(dot + 1)});
    start = comma + 1;
  }
  return !out.empty();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  size_t first = 0;
  const bool prefsCommand = !args.empty() && args[0] == "prefs";
  if (prefsCommand) {
    o.command = "prefs";
    first = 1;
  }
  // getopt_long reads a C argv; it permutes only pointers, the strings stay ours.
  std::vector<std::string> storage;
  storage.reserve(args.size() - first + 1);
  storage.push_back("towndrive");
  for (size_t i = first; i < args.size(); ++i) storage.push_back(args[i]);
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  bool secondsGiven = false, help = false, version = false, listScenes = false, describe = false;
  std::vector<std::string> onlyForPlay;  // options the prefs command refuses
  optind = 0;  // a fresh scan (GNU)
  opterr = 0;  // our own messages
  int id;
  int index = -1;
  while ((id = getopt_long(argc, argv.data(), "+:h", LONG_OPTIONS, &index)) != -1) {
    const std::string name = index >= 0 ? std::string("--") + LONG_OPTIONS[index].name : "";
    const std::string v = optarg ? optarg : "";
    index = -1;
    switch (id) {
      case ':': {
        const char* given = argv[optind - 1];
        std::string shown = given;
        if (auto eq = shown.find('='); eq != std::string::npos) shown.erase(eq);
        error = shown + " needs a value";
        return std::nullopt;
      }
      case '?': {
        std::string shown = optopt > 0 && optopt < 128 ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
        if (auto eq = shown.find('='); eq != std::string::npos && eq > 2) shown.erase(eq);
        // An option that takes no value, given one: "--dump-prefs=1".
        for (const option& known : LONG_OPTIONS)
          if (known.name && shown == std::string("--") + known.name) {
            error = shown + " takes no value";
            return std::nullopt;
          }
        error = "unknown option '" + shown + "'";
        return std::nullopt;
      }
      case HELP:
        help = true;
        break;
      case VERSION:
        version = true;
        break;
      case PROFILE:
        if (v.empty()) {
          error = "--profile needs a folder or 'memory'";
          return std::nullopt;
        }
        if (v == "memory") o.memoryProfile = true;
        else o.profileDir = v;
        break;
      case SECONDS:
        if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0) || o.seconds > 1e7) {
          error = "--seconds needs a number of seconds, not '" + v + "'";
          return std::nullopt;
        }
        secondsGiven = true;
        onlyForPlay.push_back(name);
        break;
      case FRAME_SECONDS:
        if (!ParseDouble(v, o.frameSeconds) || !td::InputDriver::FrameSecondsAllowed(o.frameSeconds)) {
          error = "--frame-seconds needs a number from " + td::FormatDoubleGeneral(td::InputDriver::MIN_FRAME_SECONDS) +
                  " to " + td::FormatDoubleGeneral(td::InputDriver::MAX_FRAME_SECONDS) + ", not '" + v + "'";
          return std::nullopt;
        }
        o.frameSecondsGiven = true;
        onlyForPlay.push_back(name);
        break;
      case SEED: {
        int64_t seed = 0;
        if (!ParseInt64(v, seed)) {
          error = "--seed needs an integer, not '" + v + "'";
          return std::nullopt;
        }
        o.seed = static_cast<uint64_t>(seed);
        o.seedGiven = true;
        onlyForPlay.push_back(name);
        break;
      }
      case SERVER:
        if (!net::ParseUdpEndpoint(v)) {
          error = "--server needs HOST:PORT, not '" + v.substr(0, 80) + "'";
          return std::nullopt;
        }
        o.server = v;
        onlyForPlay.push_back(name);
        break;
      case LOBBY: {
        std::string why;
        if (!lobby::ParseLobbyAddress(v, why)) {
          error = "--lobby: " + why;
          return std::nullopt;
        }
        o.lobby = v;
        onlyForPlay.push_back(name);
        break;
      }
      case LOG:
        if (v.empty()) {
          error = "--log needs a file";
          return std::nullopt;
        }
        o.logFile = v;
        onlyForPlay.push_back(name);
        break;
      case SCENARIO:
        if (v.empty()) {
          error = "--scenario needs a file";
          return std::nullopt;
        }
        o.scenarioFile = v;
        onlyForPlay.push_back(name);
        break;
      case DUMP_PREFS:
        o.dumpPrefs = true;
        onlyForPlay.push_back(name);
        break;
      case TRACE:
        if (!ParseTrace(v, o.trace)) {
          error = "--trace needs TYPE.PROPERTY[,TYPE.PROPERTY...], not '" + v + "'";
          return std::nullopt;
        }
        onlyForPlay.push_back(name);
        break;
      case TRACE_FILE:
        if (v.empty()) {
          error = "--trace-file needs a file";
          return std::nullopt;
        }
        o.traceFile = v;
        onlyForPlay.push_back(name);
        break;
      case RENDER:
        o.render = true;
        onlyForPlay.push_back(name);
        break;
      case SCREENSHOTS:
        if (v.empty()) {
          error = "--screenshots needs a folder";
          return std::nullopt;
        }
        o.screenshotDir = v;
        onlyForPlay.push_back(name);
        break;
      case LIST_SCENES:
        listScenes = true;
        onlyForPlay.push_back(name);
        break;
      case DESCRIBE_SCENE:
        describe = true;
        o.describeScene = v;
        onlyForPlay.push_back(name);
        break;
      default:
        error = "unknown option";
        return std::nullopt;
    }
  }
  if (optind < argc) {
    error = std::string("unexpected argument '") + argv[optind] + "'";
    return std::nullopt;
  }
  if (td::InputDriver::FramesFor(o.seconds, o.frameSeconds) > td::InputDriver::MAX_OPERATION_FRAMES) {
    error = "--seconds " + td::FormatDoubleGeneral(o.seconds) + " at --frame-seconds " +
            td::FormatDoubleGeneral(o.frameSeconds) + " would run more than " +
            std::to_string(td::InputDriver::MAX_OPERATION_FRAMES) + " frames";
    return std::nullopt;
  }
  if (help || version) {
    o.command = help ? "help" : "version";
    return o;
  }
  if (prefsCommand) {
    if (!onlyForPlay.empty()) {
      error = "the prefs command takes only --profile DIR, not '" + onlyForPlay.front() + "'";
      return std::nullopt;
    }
    if (o.memoryProfile) {
      error = "the prefs command reads a profile folder; 'memory' has nothing to print";
      return std::nullopt;
    }
    return o;
  }
  if (listScenes || describe) {
    if (listScenes && describe) {
      error = "--list-scenes and --describe-scene do not go together";
      return std::nullopt;
    }
    o.command = listScenes ? "list-scenes" : "describe-scene";
    return o;
  }
  if (o.scenarioFile && secondsGiven) {
    error = "--scenario and --seconds do not go together: the scenario says how long to run";
    return std::nullopt;
  }
  if (o.trace.empty() != !o.traceFile) {
    error = "--trace and --trace-file go together";
    return std::nullopt;
  }
  if (o.scenarioFile) o.command = "scenario";
  else if (secondsGiven) o.command = "run";
  return o;
}

}  // namespace td::runner
