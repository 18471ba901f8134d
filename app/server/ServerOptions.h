// SPDX-License-Identifier: MIT
#pragma once
// Command line of the room server.
//
//   towndrive-server [--port N] [--bind ADDR] [--max-peers N] [--settings FILE] [--log FILE]
//                    [--lobby redis://HOST:PORT[/DB]] [--public-address HOST:PORT]
//                    [--lobby-expiry SECONDS] [--metrics HOST:PORT] [--no-console]
//   towndrive-server --help | --version
//
// --port 0 takes any free port; the log's "Listening on" line names the one taken.
// Options take their value as the next argument or after "=" (--port=5055). The table of
// them is ServerOptionTable in ServerOptions.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace td::server {

struct ServerOptions {
  uint16_t port = 5055;
  std::string bind = "0.0.0.0";
  size_t maxPeers = 512;
  std::optional<std::string> settingsFile;
  std::optional<std::string> logFile;
  // The shared lobby this server registers in, and the address clients reach it at (by
  // default the bound address and the port taken; a wildcard bind needs it given).
  std::optional<std::string> lobby;
  std::optional<std::string> publicAddress;
  uint32_t lobbyExpirySeconds = 10;  // 1..3600; refreshed every third of it
  // HOST:PORT of the Prometheus text endpoint (port 0: any free one).
  struct Endpoint {
    std::string host;
    uint16_t port = 0;
  };
  std::optional<Endpoint> metrics;
  bool console = true;  // commands on stdin (ServerConsole.h)
  bool help = false;
  bool version = false;
};

// Parses argv (without the program name); nullopt and a one-line error on failure.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
std::string ServerUsageText();

}  // namespace td::server
