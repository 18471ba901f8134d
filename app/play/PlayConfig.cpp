// SPDX-License-Identifier: MIT
#include "app/play/PlayConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/text/Strings.h"
#include "platform/network/UdpTransport.h"

namespace td::play {
namespace {

constexpr const char* KEY_PREFIX = "key.";

// The reason `value` does not fit `key`, or "" after storing it.
std::string Take(const std::string& key, const std::string& value, PlayConfig& out) {
  if (key == "size") {
    out.size = ParseWindowSize(value);
    return out.size ? "" : "size needs WIDTHxHEIGHT (64 to 16384 each), not '" + value + "'";
  }
  if (key == "fullscreen") {
    if (value == "true" || value == "yes" || value == "1")
      out.fullscreen = true;
    else if (value == "false" || value == "no" || value == "0")
      out.fullscreen = false;
    else
      return "fullscreen needs true or false, not '" + value + "'";
    return "";
  }
  if (key == "server") {
    if (!net::ParseUdpEndpoint(value)) return "server needs HOST:PORT, not '" + value + "'";
    out.server = value;
    return "";
  }
  // The pressed key is what follows the prefix and the value is the key it stands for: "key.A =
  // UpArrow" stores UpArrow under A. Both names must be known before anything is stored.
  if (key.rfind(KEY_PREFIX, 0) == 0) {
    const std::string pressed = key.substr(std::strlen(KEY_PREFIX));
    auto from = KeyCodeFromName(pressed);
    if (!from) return "no key named '" + pressed + "' (the engine's key names: A, Alpha1, Space, UpArrow, ...)";
    auto to = KeyCodeFromName(value);
    if (!to) return "no key named '" + value + "' (the engine's key names: A, Alpha1, Space, UpArrow, ...)";
    out.keys[*from] = *to;
    return "";
  }
  return "unknown setting '" + key + "' (settings: size, fullscreen, server, key.NAME)";
}

}  // namespace

std::filesystem::path DefaultConfigFile() {
  // A variable set to the empty string counts as unset and falls through to the next choice; the
  // last one is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "towndrive" / "towndrive.conf";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "towndrive" / "towndrive.conf";
  return "towndrive.conf";
}

// Stops at the first bad line and returns nothing, with `error` naming the source and the line,
// counted from 1. Empty text is valid and gives the defaults.
std::optional<PlayConfig> ParsePlayConfig(const std::string& text, const std::string& name, std::string& error) {
  PlayConfig config;
  std::set<std::string> seen;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (line.find('\0') != std::string::npos) {
      error = where + "not a text line";
      return std::nullopt;
    }
    // A '#' starts a comment anywhere in the line, so no value can contain one: "size = 800x600 #
    // small" is read as "size = 800x600".
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) continue;
    // Only the first '=' splits the line; later ones stay in the value.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = where + "expected key = value, found '" + line.substr(0, 80) + "'";
      return std::nullopt;
    }
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key.empty() || value.empty()) {
      error = where + "expected key = value, found '" + line.substr(0, 80) + "'";
      return std::nullopt;
    }
    // Compares the trimmed key, so a repeat is refused even when both lines give the same value.
    if (!seen.insert(key).second) {
      error = where + key + " is set twice";
      return std::nullopt;
    }
    if (std::string why = Take(key, value, config); !why.empty()) {
      error = where + why;
      return std::nullopt;
    }
  }
  return config;
}

std::optional<PlayConfig> LoadPlayConfig(const std::filesystem::path& file, bool mustExist, std::string& error) {
  std::error_code ec;
  // Opening a folder for reading can succeed on some platforms and would then read as an empty
  // config. With the error code overload a missing path doesn't throw, it goes on to the open
  // below.
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": the config file is a folder";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Only a file that doesn't exist may be passed over, giving the defaults; one that exists but
    // can't be opened is an error even when `mustExist` is false.
    if (errno == ENOENT && !mustExist) return PlayConfig{};
    error = file.string() + ": cannot read the config file (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParsePlayConfig(text.str(), file.string(), error);
}

// Fills only the options still unset, so `options` must already hold whatever is to win over the
// config file.
void ApplyConfig(const PlayConfig& config, PlayOptions& options) {
  if (!options.size) options.size = config.size;
  if (!options.fullscreen) options.fullscreen = config.fullscreen;
  if (!options.server) options.server = config.server;
}

}  // namespace td::play
