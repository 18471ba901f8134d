#include "app/server/ServerOptions.h"

#include <charconv>

#include "platform/lobby/LobbyAddress.h"
#include "platform/network/ServerDirectory.h"

namespace td::server {
namespace {

bool ParseCount(const std::string& text, uint64_t low, uint64_t high, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

std::string ServerUsageText() {
  return "usage: towndrive-server [--port N] [--bind ADDR] [--max-peers N] [--settings FILE] [--log FILE]\n"
         "                        [--lobby redis://HOST:PORT[/DB]] [--public-address HOST:PORT]\n"
         "                        [--lobby-expiry SECONDS] [--metrics HOST:PORT]\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  bool expiryGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name != "--port" && name != "--bind" && name != "--max-peers" && name != "--settings" && name != "--log" &&
        name != "--lobby" && name != "--public-address" && name != "--lobby-expiry" && name != "--metrics") {
      error = "unknown option " + name.substr(0, 80);
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    uint64_t number = 0;
    if (name == "--port") {
      if (!ParseCount(*value, 0, 65535, number)) {
        error = "--port takes a port number 0..65535";
        return std::nullopt;
      }
      options.port = static_cast<uint16_t>(number);
    } else if (name == "--max-peers") {
      if (!ParseCount(*value, 1, 4000, number)) {
        error = "--max-peers takes a number 1..4000";
        return std::nullopt;
      }
      options.maxPeers = number;
    } else if (name == "--bind") {
      options.bind = *value;
    } else if (name == "--lobby") {
      std::string why;
      if (!lobby::ParseLobbyAddress(*value, why)) {
        error = "--lobby: " + why;
        return std::nullopt;
      }
      options.lobby = *value;
    } else if (name == "--public-address") {
      if (!net::IsListedAddress(*value)) {
        error = "--public-address takes HOST:PORT";
        return std::nullopt;
      }
      options.publicAddress = *value;
    } else if (name == "--lobby-expiry") {
      if (!ParseCount(*value, 1, 3600, number)) {
        error = "--lobby-expiry takes seconds 1..3600";
        return std::nullopt;
      }
      options.lobbyExpirySeconds = static_cast<uint32_t>(number);
      expiryGiven = true;
    } else if (name == "--metrics") {
      size_t colon = value->rfind(':');
      if (colon == std::string::npos || colon == 0 || !ParseCount(value->substr(colon + 1), 0, 65535, number)) {
        error = "--metrics takes HOST:PORT";
        return std::nullopt;
      }
      options.metrics = *value;
    } else if (name == "--settings") {
      options.settingsFile = *value;
    } else {
      options.logFile = *value;
    }
  }
  if ((options.publicAddress || expiryGiven) && !options.lobby) {
    error = "--public-address and --lobby-expiry need --lobby";
    return std::nullopt;
  }
  return options;
}

}  // namespace td::server
