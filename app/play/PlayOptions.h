// SPDX-License-Identifier: MIT
#pragma once
// Command line of the window:
//
//   towndrive-play [--profile DIR|memory] [--seed N] [--record FILE] [--log FILE]
//                  [--server HOST:PORT] [--lobby redis://HOST:PORT[/DB]] [--fullscreen] [--size WxH] [--config FILE]
//                  [--start-scene NAME [--car ID] [--start-point N] [--game-type TYPE]]
//   towndrive-play --help | --version
//
// Options take their value as the next argument or after "=". The table of them is
// PlayOptionTable in PlayOptions.cpp; what a player sets once can also come from the config
// file (PlayConfig.h), which the command line overrides.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/JumpInOptions.h"

namespace td::play {

struct WindowSize {
  int width = 1280, height = 720;
  bool operator==(const WindowSize&) const = default;
};

// "1600x900" (also "1600X900"); each side 64 to 16384 pixels.
std::optional<WindowSize> ParseWindowSize(const std::string& text);

struct PlayOptions {
  bool help = false;
  bool version = false;
  std::optional<std::filesystem::path> profileDir;  // empty optional: the user's default folder
  bool memoryProfile = false;
  uint64_t seed = 12345;
  std::optional<std::filesystem::path> recordFile;
  std::optional<std::filesystem::path> logFile;
  // Unset: the config file's value, else the built-in default.
  std::optional<std::string> server;  // HOST:PORT of a towndrive-server
  std::optional<std::string> lobby;   // redis://HOST:PORT[/DB] of a fleet's lobby for multiplayer
  std::optional<bool> fullscreen;
  std::optional<WindowSize> size;
  std::optional<std::filesystem::path> configFile;  // empty optional: DefaultConfigFile()
  cli::JumpIn jumpIn;
};

// argv without the program name; nullopt with a one-line `error` on a fault.
std::optional<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args, std::string& error);
std::string PlayUsageText();

}  // namespace td::play
