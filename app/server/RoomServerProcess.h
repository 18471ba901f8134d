// SPDX-License-Identifier: MIT
#pragma once
// The room service served over UDP: what towndrive-server runs. The loop waits for
// traffic a few milliseconds at a time, pumps the service, and writes one line of figures
// every `figuresEvery` seconds:
//   "Figures: peers P, rooms R, in M msg/s B B/s, out M msg/s B B/s, refused: malformed N,
//    oversized N, streams N, slow peers N, full N"
// and one more for the last, shorter interval when it stops. It stops when `stop` turns true
// (the signal handler sets it) or the console says quit, closing every link with
// SERVER_CLOSED first.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/network/RoomService.h"
#include "platform/network/UdpTransport.h"

namespace td::server {

struct ServerConfig {
  std::string bind = "0.0.0.0";
  uint16_t port = 0;
  size_t maxPeers = 512;
  net::ServiceSettings service;
  net::UdpOptions udp;
  double figuresEvery = 10.0;  // seconds
  std::vector<std::string> templates;  // networked templates peers may instantiate
  // The shared lobby ("redis://..."; empty: none) and the address clients reach this server
  // at there ("": the bound address and the port taken).
  std::string lobby;
  std::string publicAddress;
  uint32_t lobbyExpiryMs = 10000;
  std::string version;  // of this build, listed in the lobby
  // The Prometheus text endpoint (MetricsEndpoint.h); empty host: none.
  std::string metricsHost;
  uint16_t metricsPort = 0;
  // The operator's console (ServerConsole.h): commands from this descriptor, answers to
  // consoleOut; -1 for none.
  int consoleFd = -1;
  std::FILE* consoleOut = stdout;
};

// With a lobby the server registers there before it serves, keeps its load and rooms
// there while it runs ("Lobby unreachable" / "Lobby reachable again" when that changes) and
// withdraws when it stops. With metrics it logs "Metrics on http://HOST:PORT/metrics".
//
// Serves until stop is set. Returns the process exit code (0, or 1 when the port cannot
// be bound, the lobby cannot be written at start, or the metrics port cannot be had).
int RunRoomServer(const ServerConfig& config, Log& log, const volatile std::sig_atomic_t& stop);

}  // namespace td::server
