/*
 * Turns the server's arguments into a ServerOptions, or into an error text at the first one it
 * cannot accept. Each argument is split at "=" if it has one, checked against the known names,
 * given its value and then converted. Options left out keep the defaults of the struct, and a
 * repeated one takes its last value.
 */
#include "app/server/ServerOptions.h"

#include <charconv>

namespace td::server {
namespace {

// The whole text must be digits: "80x" stops early, and an empty text, a sign or an overflow is an
// error. The range is checked last, so "70000" parses but fails against 65535.
bool ParseCount(const std::string& text, uint64_t low, uint64_t high, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

std::string ServerUsageText() {
  return "usage: towndrive-server [--port N] [--bind ADDR] [--max-peers N] [--settings FILE] [--log FILE]\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first "=", so "--log=a=b" gives the value "a=b", and "--log=" gives an empty
    // value instead of taking the next argument.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--help" || name == "-h") {
      // Parsing goes on, so a bad option after --help still fails.
      options.help = true;
      continue;
    }
    if (name != "--port" && name != "--bind" && name != "--max-peers" && name != "--settings" && name != "--log") {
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
    } else if (name == "--settings") {
      options.settingsFile = *value;
    } else {
      options.logFile = *value;
    }
  }
  return options;
}

}  // namespace td::server
