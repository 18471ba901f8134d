// SPDX-License-Identifier: MIT
#include "app/server/ServerOptions.h"

#include <charconv>

#include "app/cli/OptionTable.h"
#include "app/cli/SharedOptions.h"
#include "platform/network/ServerDirectory.h"

namespace td::server {
namespace {

// Turns the server's argument strings into a ServerOptions value and builds the usage text, both
// from one option table. Each value handler checks its text, writes the field through a captured
// reference and returns an empty string, or returns the error message and leaves the field as it
// was. Numbers go through ParseCount, which wants the whole text consumed: "80x", "-1" and an
// empty string fail. It can write its output even when it returns false (70000 against a limit of
// 65535), so handlers pass a local. Rules that span several options are checked once the whole
// line has been parsed.
bool ParseCount(const std::string& text, uint64_t low, uint64_t high, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// The server's command line. Every option is one entry: its --help line comes from here.
cli::OptionTable ServerOptionTable(ServerOptions& o, bool* lobbyExpiryGiven = nullptr) {
  cli::OptionTable t;
  t.Add("port", "N",
        "the UDP port to serve on (default " + std::to_string(ServerOptions{}.port) +
            "); 0 takes any free port and the log's \"Listening on\" line names it",
        [&o](const std::string& v) -> std::string {
          uint64_t n = 0;
          if (!ParseCount(v, 0, 65535, n)) return "--port takes a port number 0..65535";
          // The range check above makes this narrowing lossless.
          o.port = static_cast<uint16_t>(n);
          return "";
        });
  t.Add("bind", "ADDR", "the local address to listen on (default " + ServerOptions{}.bind + ": every interface)",
        [&o](const std::string& v) -> std::string {
          if (v.empty()) return "--bind needs an address";
          o.bind = v;
          return "";
        });
  t.Add("max-peers", "N", "at most N links at once, 1..4000 (default " + std::to_string(ServerOptions{}.maxPeers) + ")",
        [&o](const std::string& v) -> std::string {
          uint64_t n = 0;
          if (!ParseCount(v, 1, 4000, n)) return "--max-peers takes a number 1..4000";
          o.maxPeers = n;
          return "";
        });
  t.Add("settings", "FILE",
        "the game's network settings (content/Network/NetworkSettings.json): their application id is the one "
        "accepted, their limits and time-outs the service's (default: built-in limits, any application id)",
        [&o](const std::string& v) -> std::string {
          if (v.empty()) return "--settings needs a file";
          // Only the path is kept; main loads the file later and exits with status 2 if that
          // fails.
          o.settingsFile = v;
          return "";
        });
  t.Add("log", "FILE", "also append every log line to FILE; each run starts with a line naming the version and options",
        [&o](const std::string& v) -> std::string {
          if (v.empty()) return "--log needs a file";
          o.logFile = v;
          return "";
        });
  cli::AddLobbyOption(t, "register this server and its rooms in a fleet's lobby on Redis (default: no lobby)", o.lobby);
  t.Add("public-address", "HOST:PORT",
        "the address clients reach this server at, written to the lobby (default: the bound address and the port "
        "taken; a wildcard bind needs it given)",
        [&o](const std::string& v) -> std::string {
          if (!net::IsListedAddress(v)) return "--public-address takes HOST:PORT";
          o.publicAddress = v;
          return "";
        });
  t.Add("lobby-expiry", "SECONDS",
        "the lobby drops this server and its rooms when it has not refreshed them for SECONDS, 1..3600 (default " +
            std::to_string(ServerOptions{}.lobbyExpirySeconds) + "; refreshed every third of it)",
        [&o, lobbyExpiryGiven](const std::string& v) -> std::string {
          uint64_t n = 0;
          if (!ParseCount(v, 1, 3600, n)) return "--lobby-expiry takes seconds 1..3600";
          // The upper bound also keeps main's conversion to milliseconds small: 3600 * 1000 =
          // 3,600,000 fits in 32 bits.
          o.lobbyExpirySeconds = static_cast<uint32_t>(n);
          // The field has a default of 10, so its value alone cannot tell "--lobby-expiry 10" from
          // no option at all. The pointer is null when the table is built only for the usage text.
          if (lobbyExpiryGiven) *lobbyExpiryGiven = true;
          return "";
        });
  t.Add("metrics", "HOST:PORT", "serve the server's figures as Prometheus text at /metrics there (default: off)",
        [&o](const std::string& v) -> std::string {
          // Splitting at the last colon lets the host contain colons itself: "[::1]:9100" gives
          // host "[::1]" and port 9100. ":9100" is refused for its empty host, "localhost:" for
          // its empty port.
          const size_t colon = v.rfind(':');
          uint64_t n = 0;
          if (colon == std::string::npos || colon == 0 || !ParseCount(v.substr(colon + 1), 0, 65535, n))
            return "--metrics takes HOST:PORT";
          o.metrics = ServerOptions::Endpoint{v.substr(0, colon), static_cast<uint16_t>(n)};
          return "";
        });
  t.Switch("no-console", "do not read console commands from stdin", [&o] { o.console = false; });
  t.Switch(
      "help", "this text", [&o] { o.help = true; }, 'h');
  t.Switch("version", "the server's version", [&o] { o.version = true; });
  // The handlers in the returned table still refer to the caller's options and flag, so both must
  // outlive it.
  return t;
}

}  // namespace

std::string ServerUsageText() {
  // Gives the handlers something to bind to; the defaults in the help lines come from separate
  // fresh ServerOptions values.
  ServerOptions o;
  return "Usage: towndrive-server [options]\n"
         "Serves the game's rooms (multiplayer free rides) on a UDP port until SIGINT, SIGTERM or the\n"
         "console's quit. The log goes to stderr, each line with its UTC time.\n"
         "\n"
         "Options:\n" +
         ServerOptionTable(o).Help() +
         "\n"
         "Console: commands on stdin, one a line: status (peers, rooms, figures), rooms (each room\n"
         "and its players), kick NAME (close the links of the players with that name), quit (stop as\n"
         "SIGTERM does), help. Answers go to stdout.\n"
         "\n"
         "Exit status: 0 after a clean stop, 1 when the port cannot be bound, 2 for a bad command\n"
         "line, settings file or log file.\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  bool expiryGiven = false;
  if (!ServerOptionTable(options, &expiryGiven).Parse(args, error)) return std::nullopt;
  // Checked after parsing so that --lobby may come before or after the options that depend on it.
  if ((options.publicAddress || expiryGiven) && !options.lobby) {
    error = "--public-address and --lobby-expiry need --lobby";
    return std::nullopt;
  }
  return options;
}

}  // namespace td::server
