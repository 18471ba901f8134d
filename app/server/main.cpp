// towndrive-server: the room service on a UDP port, for game clients on other machines.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/server/RoomServerProcess.h"
#include "app/server/ServerOptions.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/network/NetworkSettings.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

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
  td::Log log;
  log.SetEcho(stderr, td::LogLevel::Info);
  std::ofstream logFile;
  if (options->logFile) {
    logFile.open(*options->logFile, std::ios::app);
    if (!logFile) {
      std::cerr << "towndrive-server: cannot write the log " << *options->logFile << "\n";
      return 2;
    }
    log.AddSink(
        [&logFile](td::LogLevel level, std::string_view line) {
          logFile << "[" << td::LogLevelName(level) << "] " << line << "\n";
          logFile.flush();
        },
        td::LogLevel::Info);
  }

  td::server::ServerConfig config;
  config.port = options->port;
  config.bind = options->bind;
  config.maxPeers = options->maxPeers;
  config.version = TOWNDRIVE_SERVER_VERSION;
  if (options->lobby) {
    config.lobby = *options->lobby;
    config.publicAddress = options->publicAddress.value_or("");
    config.lobbyExpiryMs = options->lobbyExpirySeconds * 1000;
  }
  if (options->metrics) {
    size_t colon = options->metrics->rfind(':');
    config.metricsHost = options->metrics->substr(0, colon);
    config.metricsPort = static_cast<uint16_t>(std::stoul(options->metrics->substr(colon + 1)));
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

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // The game's networked templates are the ones the service lets peers instantiate.
  for (const game::CarModelSpec& model : game::CarPrefabs::Models())
    config.templates.push_back(model.PrefabName(game::CarModelKind::NETWORK));
  return td::server::RunRoomServer(config, log, g_stop);
}
