#include "app/play/PlayOptions.h"

#include "app/cli/OptionTable.h"
#include "engine/text/Numbers.h"
#include "platform/network/UdpTransport.h"

namespace td::play {
namespace {

// The window's command line. Every option is one entry: its --help line comes from here.
cli::OptionTable PlayOptionTable(PlayOptions& o) {
  cli::OptionTable t;
  t.Add("profile", "DIR|memory", "profile folder (default: the user's data folder)",
        [&o](const std::string& v) -> std::string {
          if (v.empty()) return "--profile needs a folder or 'memory'";
          if (v == "memory")
            o.memoryProfile = true;
          else
            o.profileDir = v;
          return "";
        });
  t.Add("seed", "N", "random seed (default 12345)", [&o](const std::string& v) -> std::string {
    int64_t seed = 0;
    if (!ParseInt64(v, seed)) return "--seed needs an integer, not '" + v + "'";
    o.seed = static_cast<uint64_t>(seed);
    return "";
  });
  t.Add("record", "FILE", "write the session as a scenario the runner replays",
        [&o](const std::string& v) -> std::string {
          if (v.empty()) return "--record needs a file";
          o.recordFile = v;
          return "";
        });
  t.Add("log", "FILE", "also write every log line to FILE", [&o](const std::string& v) -> std::string {
    if (v.empty()) return "--log needs a file";
    o.logFile = v;
    return "";
  });
  t.Add("server", "HOST:PORT",
        "play against towndrive-server there (default: the config file's, else the network settings' server)",
        [&o](const std::string& v) -> std::string {
          if (!net::ParseUdpEndpoint(v)) return "--server needs HOST:PORT, not '" + v.substr(0, 80) + "'";
          o.server = v;
          return "";
        });
  t.Switch("fullscreen", "open full screen on the desktop's resolution", [&o] { o.fullscreen = true; });
  t.Add("size", "WxH", "the window's size in pixels (default 1280x720); resizing it later scales the picture",
        [&o](const std::string& v) -> std::string {
          o.size = ParseWindowSize(v);
          return o.size ? "" : "--size needs WIDTHxHEIGHT (64 to 16384 each), not '" + v.substr(0, 80) + "'";
        });
  t.Add("config", "FILE", "read these settings instead of $XDG_CONFIG_HOME/towndrive/towndrive.conf",
        [&o](const std::string& v) -> std::string {
          if (v.empty()) return "--config needs a file";
          o.configFile = v;
          return "";
        });
  cli::AddJumpInOptions(t, o.jumpIn);
  t.Switch(
      "help", "this text", [&o] { o.help = true; }, 'h');
  t.Switch("version", "the game's version and build", [&o] { o.version = true; });
  return t;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
  const size_t x = text.find_first_of("xX");
  int64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseInt64(text.substr(0, x), w) || !ParseInt64(text.substr(x + 1), h))
    return std::nullopt;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
  return WindowSize{static_cast<int>(w), static_cast<int>(h)};
}

std::string PlayUsageText() {
  PlayOptions o;
  return "Usage: towndrive-play [options]\n"
         "Plays the game in a window (1280x720 unless told otherwise, resizable) from the first\n"
         "scene, in real time at the display's rate. Without a display it says so and exits 1.\n"
         "\n"
         "Options:\n" +
         PlayOptionTable(o).Help() +
         "\n"
         "Window size, full screen, the server and key bindings can also be set once in the\n"
         "config file (README \"Config file\"); the command line overrides it.\n"
         "Keys: arrows or W/A/S/D steer and drive, Space is the handbrake, Escape the back key\n"
         "(pause in a level, quit in the menu), Q/E slow down/speed up the day, E and R the paint\n"
         "studio's eraser and random rotation; the mouse taps, presses and drags; the wheel zooms\n"
         "as two fingers do; F12 writes a screenshot into the profile's data folder's screenshots\n"
         "folder. Closing the window quits as the back key in the menu does.\n";
}

std::optional<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args, std::string& error) {
  PlayOptions o;
  if (!PlayOptionTable(o).Parse(args, error)) return std::nullopt;
  if (error = o.jumpIn.Fault(); !error.empty()) return std::nullopt;
  return o;
}

}  // namespace td::play
