// SPDX-License-Identifier: MIT
#include "app/play/PlayOptions.h"

#include "app/cli/OptionTable.h"
#include "app/cli/SharedOptions.h"
#include "engine/text/Numbers.h"

namespace td::play {
namespace {

// The window's command line. Every option is one entry: its --help line comes from here.
cli::OptionTable PlayOptionTable(PlayOptions& o) {
  // Entries keep references into o and write through them while parsing, so the table must not
  // outlive the PlayOptions it was built for. Both callers use it up within a single statement.
  cli::OptionTable t;
  cli::AddProfileOption(t, "profile folder (default: the user's data folder)", o.memoryProfile, o.profileDir);
  cli::AddSeedOption(t, o.seed);
  cli::AddFileOption(t, "record", "write the session as a scenario the runner replays", o.recordFile);
  cli::AddFileOption(t, "log", "also write every log line to FILE", o.logFile);
  cli::AddServerOption(
      t, "play against towndrive-server there (default: the config file's, else the network settings' server)",
      o.server);
  cli::AddLobbyOption(t, "play multiplayer on a server fleet through its lobby", o.lobby);
  // Without the switch the optional stays unset rather than false, which is how ApplyConfig can
  // tell that the config file's value should count.
  t.Switch("fullscreen", "open full screen on the desktop's resolution", [&o] { o.fullscreen = true; });
  t.Add("size", "WxH", "the window's size in pixels (default 1280x720); resizing it later scales the picture",
        [&o](const std::string& v) -> std::string {
          // A value that does not parse also clears o.size. The message quotes at most 80
          // characters of it, so a huge argument still gives a short error.
          o.size = ParseWindowSize(v);
          return o.size ? "" : "--size needs WIDTHxHEIGHT (64 to 16384 each), not '" + v.substr(0, 80) + "'";
        });
  cli::AddFileOption(t, "config", "read these settings instead of $XDG_CONFIG_HOME/towndrive/towndrive.conf",
                     o.configFile);
  cli::AddJumpInOptions(t, o.jumpIn);
  t.Switch(
      "help", "this text", [&o] { o.help = true; }, 'h');
  t.Switch("version", "the game's version and build", [&o] { o.version = true; });
  return t;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
  // The first x or X splits the text: "1600x900" gives "1600" and "900".
  const size_t x = text.find_first_of("xX");
  int64_t w = 0, h = 0;
  // The npos test must come first: npos + 1 wraps to 0, so the height would otherwise be read from
  // the whole text.
  if (x == std::string::npos || !ParseInt64(text.substr(0, x), w) || !ParseInt64(text.substr(x + 1), h))
    return std::nullopt;
  // The range is checked while the sides are still 64 bits wide, so the casts to int below cannot
  // cut a value. 64x64 passes, 63x900 does not.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
  return WindowSize{static_cast<int>(w), static_cast<int>(h)};
}

std::string PlayUsageText() {
  // A scratch object: the table needs something to bind to, but nothing is parsed into it here.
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
  // Checked only after the whole command line is read, so the order of the jump-in options does
  // not matter. The assignment also leaves error empty on success.
  if (error = o.jumpIn.Fault(); !error.empty()) return std::nullopt;
  return o;
}

}  // namespace td::play
