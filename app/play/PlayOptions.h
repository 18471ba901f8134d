#pragma once
// Command line of the window:
//
//   towndrive-play [--profile DIR|memory] [--seed N] [--record FILE] [--log FILE]
//                  [--lobby redis://HOST:PORT[/DB]]
//   towndrive-play --help
//
// Options take their value as the next argument or after "=".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace td::play {

struct PlayOptions {
  bool help = false;
  std::optional<std::filesystem::path> profileDir;  // empty optional: the user's default folder
  bool memoryProfile = false;
  uint64_t seed = 12345;
  std::optional<std::filesystem::path> recordFile;
  std::optional<std::filesystem::path> logFile;
  std::optional<std::string> lobby;  // a fleet's lobby for multiplayer
};

// argv without the program name; nullopt with a one-line `error` on a fault.
std::optional<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args, std::string& error);
std::string PlayUsageText();

}  // namespace td::play
