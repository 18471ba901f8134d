// SPDX-License-Identifier: MIT
#pragma once
// The window's config file: what a player sets once, as "key = value" lines.
//
//   # ~/.config/towndrive/towndrive.conf
//   size = 1600x900
//   fullscreen = false
//   server = 192.168.1.20:5055
//   key.I = UpArrow        # the I key acts as the up arrow
//
// Blank lines and lines starting with '#' are skipped; a value may be followed by a '#'
// comment. A line that is not "key = value", an unknown key, a key given twice or a value
// that does not parse is an error naming the file and the line: the window refuses to start
// rather than run with half a config. No file is no error (every setting keeps its default).
// The command line overrides the file (ApplyConfig).

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/play/PlayOptions.h"
#include "engine/input/KeyCode.h"

namespace td::play {

struct PlayConfig {
  std::optional<WindowSize> size;
  std::optional<bool> fullscreen;
  std::optional<std::string> server;
  // A pressed key (the engine's name of it) and the game key it stands for.
  std::map<KeyCode, KeyCode> keys;
};

// $XDG_CONFIG_HOME/towndrive/towndrive.conf, else ~/.config/towndrive/towndrive.conf.
std::filesystem::path DefaultConfigFile();

// Parses the text of a config file; `name` opens the error ("towndrive.conf:3: ...").
std::optional<PlayConfig> ParsePlayConfig(const std::string& text, const std::string& name, std::string& error);
// Reads the file; a missing file is an empty config unless `mustExist` (a file the player
// named), an unreadable one an error.
std::optional<PlayConfig> LoadPlayConfig(const std::filesystem::path& file, bool mustExist, std::string& error);

// The settings the window runs with: each command-line value where given, else the file's.
void ApplyConfig(const PlayConfig& config, PlayOptions& options);

}  // namespace td::play
