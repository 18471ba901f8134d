// SPDX-License-Identifier: MIT
// towndrive-server: the room service on a UDP port, for game clients on other machines.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/server/RoomServerProcess.h"
#include "app/server/ServerOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "platform/network/NetworkSettings.h"

namespace {

// Written by the signal handler and read by the server loop. This type can be set from a handler,
// and volatile makes the loop read it afresh on each pass.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// "2027-01-05T05:40:12.345Z": UTC, to the millisecond, so lines from servers in several
// time zones (and across a daylight-saving change) line up.
std::string UtcStamp() { return td::FormatTicks(td::SystemUtcTicks(), "yyyy-MM-ddTHH:mm:ss.fffZ"); }

std::string Stamped(td::LogLevel level, std::string_view line) {
  return UtcStamp() + " [" + td::LogLevelName(level) + "] " + std::string(line) + "\n";
}

std::string VersionText() { return std::string("towndrive-server ") + game::GameScenes::VERSION; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = td::server::ParseServerOptions(args, error);
  if (!options) {
    std::cerr << "towndrive-server: " << error << "\n" << td::server::ServerUsageText();
    return 2;
  }
  if (options->help) {
    std::cout << td::server::ServerUsageText();
    return 0;
  }
  if (options->version) {
    std::cout << VersionText() << "\n";
    return 0;
  }
  td::Log log;
  log.AddSink([](td::LogLevel level, std::string_view line) { std::fputs(Stamped(level, line).c_str(), stderr); },
              td::LogLevel::Info);
  std::ofstream logFile;
  if (options->logFile) {
    logFile.open(*options->logFile, std::ios::app);
    if (!logFile) {
      std::cerr << "towndrive-server: cannot write the log " << *options->logFile << "\n";
      return 2;
    }
    // A log appended to run after run: each run starts with a line that says which.
    std::string command;
    for (const std::string& a : args) command += " " + a;
    logFile << "---- " << UtcStamp() << " " << VersionText() << " started:" << (command.empty() ? " (no options)" : command)
            << " ----\n";
    logFile.flush();
    log.AddSink(
        [&logFile](td::LogLevel level, std::string_view line) {
          logFile << Stamped(level, line);
          logFile.flush();
        },
        td::LogLevel::Info);
  }

  td::server::ServerConfig config;
  config.port = options->port;
  config.bind = options->bind;
  config.maxPeers = options->maxPeers;
  config.version = game::GameScenes::VERSION;
  if (options->lobby) {
    config.lobby = *options->lobby;
    config.publicAddress = options->publicAddress.value_or("");
    config.lobbyExpiryMs = options->lobbyExpirySeconds * 1000;
  }
  if (options->metrics) {
    config.metricsHost = options->metrics->host;
    config.metricsPort = options->metrics->port;
  }
  if (options->settingsFile) {
    // The game's network settings: their application id is the one accepted, their
    // limits are the service's.
    std::string warning;
    td::net::SettingsResult loaded = td::net::LoadNetworkSettings(*options->settingsFile, &warning);
    if (!loaded.settings) {
      log.Error("Server cannot start: " + loaded.error);
      return 2;
    }
    if (!warning.empty()) log.Warning("Server settings adjusted: " + warning);
    config.service.applicationIds = {loaded.settings->applicationId};
    config.service.limits = loaded.settings->limits;
    config.udp.timeoutMs = loaded.settings->connectionTimeoutMs;
    config.service.maxObjectsPerPlayer = loaded.settings->maxObjectsPerPlayer;
    config.service.maxObjectsPerRoom = loaded.settings->maxObjectsPerRoom;
    config.service.connectWithinSeconds = loaded.settings->connectWithinMs / 1000.0;
    config.udp.maxLinksPerAddress = loaded.settings->maxLinksPerAddress;
  }
  config.udp.maxMessageBytes = config.service.limits.maxMessageBytes;
  if (options->console) config.consoleFd = STDIN_FILENO;

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Started in the background of an interactive shell, reading the console must not stop
  // the server (the read fails instead, ServerConsole.h).
  std::signal(SIGTTIN, SIG_IGN);
  // The game's networked templates are the ones the service lets peers instantiate.
  for (const game::CarModelSpec& model : game::CarPrefabs::Models())
    config.templates.push_back(model.PrefabName(game::CarModelKind::NETWORK));
  return td::server::RunRoomServer(config, log, g_stop);
}
