#include "app/play/PlayOptions.h"

#include "engine/text/Numbers.h"
#include "platform/lobby/LobbyAddress.h"

namespace td::play {

std::string PlayUsageText() {
  return "usage: towndrive-play [--profile DIR|memory] [--seed N] [--record FILE] [--log FILE]\n"
         "                      [--lobby redis://HOST:PORT[/DB]]\n"
         "Plays the game in a 1280x720 window (resizable) from the first scene, in real time at\n"
         "the display's rate.\n"
         "  --profile DIR|memory  profile folder (default: the user's data folder)\n"
         "  --seed N              random seed (default 12345)\n"
         "  --record FILE         write the session as a scenario the runner replays\n"
         "  --log FILE            also write every log line to FILE\n"
         "  --lobby redis://HOST:PORT[/DB]  play multiplayer on a server fleet through its lobby\n"
         "  -h, --help            this text\n"
         "Keys: arrows or W/A/S/D steer and drive, Space is the handbrake, Escape the back key\n"
         "(pause in a level, quit in the menu), Q/E slow down/speed up the day, E and R the paint\n"
         "studio's eraser and random rotation; the mouse taps, presses and drags; the wheel zooms\n"
         "as two fingers do; F12 writes a screenshot into the profile's data folder. Closing the\n"
         "window quits as the back key in the menu does.\n";
}

std::optional<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args, std::string& error) {
  PlayOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
      inlineValue = true;
    }
    if (name == "-h" || name == "--help") {
      if (inlineValue) {
        error = name + " takes no value";
        return std::nullopt;
      }
      o.help = true;
      continue;
    }
    if (name != "--profile" && name != "--seed" && name != "--record" && name != "--log" && name != "--lobby") {
      error = name.rfind("-", 0) == 0 ? "unknown option '" + name + "'" : "unexpected argument '" + name + "'";
      return std::nullopt;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (value.empty()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    if (name == "--profile") {
      if (value == "memory") o.memoryProfile = true;
      else o.profileDir = value;
    } else if (name == "--seed") {
      int64_t seed = 0;
      if (!ParseInt64(value, seed)) {
        error = "--seed needs an integer, not '" + value + "'";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(seed);
    } else if (name == "--lobby") {
      std::string why;
      if (!lobby::ParseLobbyAddress(value, why)) {
        error = "--lobby: " + why;
        return std::nullopt;
      }
      o.lobby = value;
    } else if (name == "--record") {
      o.recordFile = value;
    } else {
      o.logFile = value;
    }
  }
  return o;
}

}  // namespace td::play
