// SPDX-License-Identifier: MIT
#include "app/server/RoomServerProcess.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "app/server/MetricsEndpoint.h"
#include "app/server/ServerConsole.h"
#include "engine/text/Strings.h"
#include "platform/lobby/LobbyPublisher.h"

namespace td::server {
namespace {

using Clock = std::chrono::steady_clock;

// Passes everything through, logging links as they open and close.
class LoggedTransport : public net::ServerTransport {
 public:
  // Holds references only, so the wrapped transport and the log must outlive this object.
  // RunRoomServer declares udp ahead of it for that reason.
  LoggedTransport(net::UdpServerTransport& inner, Log& log) : inner_(inner), log_(log) {}
  void Poll(std::vector<net::ServerTransportEvent>& out) override {
    // The caller's vector may already hold events, so only those appended by this call are logged.
    size_t first = out.size();
    inner_.Poll(out);
    for (size_t i = first; i < out.size(); ++i) {
      const auto& e = out[i];
      if (e.kind == net::ServerTransportEvent::Kind::OPENED) {
        log_.Info("Peer connected: link " + std::to_string(e.link));
      } else if (e.kind == net::ServerTransportEvent::Kind::CLOSED) {
        log_.Info("Peer disconnected: link " + std::to_string(e.link) + " (" + net::DisconnectCauseName(e.cause) + ")");
      }
    }
  }
  void Send(net::LinkId link, net::Channel channel, std::span<const uint8_t> frame) override {
    inner_.Send(link, channel, frame);
  }
  void CloseLink(net::LinkId link, net::DisconnectCause cause) override {
    log_.Info("Peer closed: link " + std::to_string(link) + " (" + net::DisconnectCauseName(cause) + ")");
    inner_.CloseLink(link, cause);
  }

 private:
  net::UdpServerTransport& inner_;
  Log& log_;
};

// Rate over an interval, rounded to the nearest whole number: 25 messages in 10 seconds give 2.5,
// plus 0.5 is 3, and the cast cuts off the rest. now must not be below before, since the unsigned
// subtraction would wrap, and seconds must be above zero, which writeFigures ensures.
std::string PerSecond(uint64_t now, uint64_t before, double seconds) {
  return std::to_string(static_cast<uint64_t>(static_cast<double>(now - before) / seconds + 0.5));
}

// Starts the lobby writer; null with the reason logged when it cannot.
std::unique_ptr<lobby::LobbyPublisher> StartLobby(const ServerConfig& config, uint16_t port, Log& log) {
  std::string address = config.publicAddress;
  if (address.empty()) {
    // A wildcard bind names no address a client could connect to, so there is nothing to list
    // unless the operator supplies one.
    if (config.bind.empty() || config.bind == "0.0.0.0" || config.bind == "::") {
      log.Error("Server cannot start: a server bound to every address needs --public-address for the lobby");
      return nullptr;
    }
    // Uses the port handed in, which is the one actually bound, because config.port may be 0.
    address = config.bind + ":" + std::to_string(port);
  }
  std::string error;
  std::optional<lobby::LobbyAddress> where = lobby::ParseLobbyAddress(config.lobby, error);
  if (!where || !net::IsListedAddress(address)) {
    // When where is set the lobby address was parsed, so the public address is the one refused;
    // otherwise error holds the parser's reason.
    log.Error("Server cannot start: " + (where ? "the public address " + QuotedForLog(address) + " is not HOST:PORT" : error));
    return nullptr;
  }
  net::ListedServer self;
  self.address = address;
  self.maxPlayers = static_cast<uint32_t>(config.maxPeers);
  self.version = config.version;
  auto publisher = std::make_unique<lobby::LobbyPublisher>(std::make_unique<lobby::RedisLobby>(*where, nullptr),
                                                           self, config.lobbyExpiryMs);
  // A lobby that cannot be written at start is fatal, while one lost later is only logged by the
  // serving loop.
  if (!publisher->Start(error)) {
    log.Error("Server cannot start: the lobby cannot be written: " + error);
    return nullptr;
  }
  log.Info("Registered in the lobby " + where->Text() + " as " + address + " (expiry " +
           std::to_string(config.lobbyExpiryMs) + " ms)");
  return publisher;
}

// Peers and rooms are gauges that rise and fall; the rest are running totals, not rates, as a
// Prometheus counter is expected to be. Incoming traffic is taken from the service's counts and
// outgoing traffic from the transport's.
std::string MetricsText(size_t peers, size_t rooms, const net::ServiceStats& s, const net::UdpTransportStats& u) {
  std::string out;
  AppendMetric(out, "towndrive_server_peers", "gauge", "Links open now.", peers);
  AppendMetric(out, "towndrive_server_rooms", "gauge", "Rooms open now.", rooms);
  AppendMetric(out, "towndrive_server_messages_in_total", "counter", "Messages received.", s.framesIn);
  AppendMetric(out, "towndrive_server_bytes_in_total", "counter", "Bytes received.", s.bytesIn);
  AppendMetric(out, "towndrive_server_messages_out_total", "counter", "Messages sent.", u.framesOut);
  AppendMetric(out, "towndrive_server_bytes_out_total", "counter", "Bytes sent.", u.bytesOut);
  AppendMetric(out, "towndrive_server_records_relayed_total", "counter", "Stream records relayed.",
               s.streamRecordsRelayed);
  AppendMetric(out, "towndrive_server_refused_malformed_total", "counter", "Malformed messages dropped.",
               s.malformedFrames);
  AppendMetric(out, "towndrive_server_refused_oversized_total", "counter", "Oversized frames dropped.",
               u.oversizedDropped);
  AppendMetric(out, "towndrive_server_refused_streams_total", "counter", "Stream records refused.",
               s.streamRecordsDropped);
  AppendMetric(out, "towndrive_server_slow_peers_total", "counter", "Links closed for a full send queue.",
               u.slowLinksClosed);
  // Adds both kinds of refusal, so this can be higher than "full" in the figures and status lines,
  // which show refusedConnections alone.
  AppendMetric(out, "towndrive_server_refused_connects_total", "counter", "Connects refused (full or per address).",
               u.refusedConnections + u.refusedPerAddress);
  return out;
}

}  // namespace

// Sets up in an order that matters: the UDP port is bound first because the lobby entry may need
// its number, and the lobby comes last so that the server is not listed before it can listen.
// After that one loop drives traffic, room changes, metrics, figures and the console in turn, and
// a signal and the quit command leave it by the same path.
int RunRoomServer(const ServerConfig& config, Log& log, const volatile std::sig_atomic_t& stop) {
  net::UdpServerTransport udp(config.udp);
  std::string error;
  if (!udp.Listen(config.bind, config.port, config.maxPeers, &error)) {
    log.Error("Server cannot start: " + error);
    return 1;
  }
  // The service sees only this wrapper, so its traffic and link changes pass through the log,
  // while statistics, waiting and shutdown go to udp directly.
  LoggedTransport transport(udp, log);
  net::RoomService service(log, transport, config.service);
  for (const std::string& name : config.templates) service.RegisterTemplate(name);
  log.Info("Listening on udp://" + config.bind + ":" + std::to_string(udp.Port()) + " (at most " +
           std::to_string(config.maxPeers) + " peers)");
  MetricsEndpoint metrics;
  if (!config.metricsHost.empty()) {
    if (!metrics.Listen(config.metricsHost, config.metricsPort, error)) {
      log.Error("Server cannot start: " + error);
      return 1;
    }
    log.Info("Metrics on http://" + config.metricsHost + ":" + std::to_string(metrics.Port()) + "/metrics");
  }
  std::unique_ptr<lobby::LobbyPublisher> lobby;
  // StartLobby runs only when a lobby is configured, and it has already logged the reason when it
  // returns null.
  if (!config.lobby.empty() && !(lobby = StartLobby(config, udp.Port(), log))) return 1;

  // Room names as of the last check. The log of created and closed rooms compares against this
  // set, and the figures and metrics take their room count from it.
  std::set<std::string> rooms;
  auto lastFigures = Clock::now();
  auto lastRooms = Clock::now();
  // Copies, not references: the next figures line subtracts them from the counts at that time.
  net::ServiceStats before = service.Stats();
  net::UdpTransportStats udpBefore = udp.Stats();
  auto writeFigures = [&](Clock::time_point now) {
    // At least a millisecond, so that two lines written back to back, as can happen at shutdown,
    // do not divide by zero.
    double seconds = std::max(std::chrono::duration<double>(now - lastFigures).count(), 1e-3);
    const net::ServiceStats& s = service.Stats();
    const net::UdpTransportStats& u = udp.Stats();
    log.Info("Figures: peers " + std::to_string(udp.LinkCount()) + ", rooms " + std::to_string(rooms.size()) +
             ", in " + PerSecond(s.framesIn, before.framesIn, seconds) + " msg/s " +
             PerSecond(s.bytesIn, before.bytesIn, seconds) + " B/s, out " +
             PerSecond(u.framesOut, udpBefore.framesOut, seconds) + " msg/s " +
             PerSecond(u.bytesOut, udpBefore.bytesOut, seconds) + " B/s, refused: malformed " +
             std::to_string(s.malformedFrames - before.malformedFrames) + ", oversized " +
             std::to_string(u.oversizedDropped - udpBefore.oversizedDropped) + ", streams " +
             std::to_string(s.streamRecordsDropped - before.streamRecordsDropped) + ", slow peers " +
             std::to_string(u.slowLinksClosed - udpBefore.slowLinksClosed) + ", full " +
             std::to_string(u.refusedConnections - udpBefore.refusedConnections));
    // The snapshots and the time move on together; otherwise the next rates would divide the
    // counts of one interval by the length of another.
    before = s;
    udpBefore = u;
    lastFigures = now;
  };
  const auto started = Clock::now();
  ServerConsole console(config.consoleFd);
  bool quit = false;
  auto answer = [&](const std::string& text) {
    // Flushed at once because stdout is usually block-buffered when it is a pipe or a file, and
    // the operator would wait for the answer.
    std::fputs((text + "\n").c_str(), config.consoleOut);
    std::fflush(config.consoleOut);
  };
  auto runCommand = [&](const ConsoleCommand& c) {
    switch (c.kind) {
      case ConsoleCommand::Kind::STATUS: {
        const net::ServiceStats& s = service.Stats();
        const net::UdpTransportStats& u = udp.Stats();
        const auto up = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();
        // Totals since the start, unlike the figures line, which shows one interval. Rooms are
        // asked of the service afresh, so the count can be newer than the set kept by the loop.
        answer("peers " + std::to_string(udp.LinkCount()) + ", rooms " + std::to_string(service.Rooms().size()) +
               ", up " + std::to_string(up) + " s; since the start: in " + std::to_string(s.framesIn) + " msg " +
               std::to_string(s.bytesIn) + " B, out " + std::to_string(u.framesOut) + " msg " +
               std::to_string(u.bytesOut) + " B; refused: malformed " + std::to_string(s.malformedFrames) +
               ", oversized " + std::to_string(u.oversizedDropped) + ", slow peers " +
               std::to_string(u.slowLinksClosed) + ", full " + std::to_string(u.refusedConnections));
        break;
      }
      case ConsoleCommand::Kind::ROOMS: {
        const std::vector<net::RoomSummary> list = service.Rooms();
        const std::vector<net::PeerSummary> peers = service.Peers();
        if (list.empty()) answer("no rooms");
        for (const net::RoomSummary& room : list) {
          // Peers are matched to the room by name, with one pass over the whole peer list for each
          // room.
          std::string players;
          for (const net::PeerSummary& p : peers)
            if (p.room == room.name)
              players += (players.empty() ? "" : ", ") + QuotedForLog(p.name) + " (actor " + std::to_string(p.actor) +
                         ")";
          answer("room " + QuotedForLog(room.name) + ": " + std::to_string(room.actors.size()) + " players, master actor " +
                 std::to_string(room.masterActor) + ", " + std::to_string(room.bufferedObjects) + " objects" +
                 (players.empty() ? "" : ": " + players));
        }
        break;
      }
      case ConsoleCommand::Kind::KICK: {
        // Several players can share a name, so this is a count; 0 means nobody had it, and then
        // only the console hears of it, not the log.
        const size_t kicked = service.Kick(c.argument);
        if (kicked) log.Info("Console: kicked " + std::to_string(kicked) + " peers named " + QuotedForLog(c.argument));
        answer(kicked ? "kicked " + std::to_string(kicked) + " peers named " + QuotedForLog(c.argument)
                      : "no player named " + QuotedForLog(c.argument));
        break;
      }
      case ConsoleCommand::Kind::QUIT:
        log.Info("Console: quit");
        // Only sets the flag. Commands left in the same batch of lines still run, then the loop
        // condition ends the serving.
        quit = true;
        break;
      case ConsoleCommand::Kind::HELP:
        answer(ConsoleHelpText());
        break;
      case ConsoleCommand::Kind::REFUSED:
        // The parser has already put the reason into argument.
        answer(c.argument);
        break;
    }
  };
  while (!stop && !quit) {
    // Sleeps until traffic arrives or the short wait is over, so an idle server does not spin, yet
    // a stop, a console line or a metrics request is soon noticed.
    udp.Wait(2);
    // The service's time is in seconds since started, taken from the steady clock, so a change of
    // the system time cannot move it backwards.
    service.Pump(std::chrono::duration<double>(Clock::now() - started).count());
    auto now = Clock::now();
    // Rooms are compared at most ten times a second, not on each pass. A room that opens and
    // closes between two checks leaves no line in the log.
    if (now - lastRooms >= std::chrono::milliseconds(100)) {
      lastRooms = now;
      std::set<std::string> current;
      for (const net::RoomSummary& room : service.Rooms()) current.insert(room.name);
      // Two set differences: with {A, B} before and {B, C} now, C is logged as created and A, in
      // the loop after this one, as closed.
      for (const std::string& name : current)
        if (!rooms.count(name)) log.Info("Room created: " + QuotedForLog(name));
      for (const std::string& name : rooms)
        if (!current.count(name)) log.Info("Room closed: " + QuotedForLog(name));
      // Must follow both comparisons, which need the old set.
      rooms = std::move(current);
      if (lobby) {
        lobby->Update(static_cast<uint32_t>(udp.LinkCount()), lobby::ListedRooms(service.Rooms()));
        for (const std::string& line : lobby->TakeReports()) {
          // The start of the text decides the level, so this prefix has to match the wording of
          // the publisher's report.
          if (line.rfind("Lobby unreachable", 0) == 0) {
            log.Warning(line);
          } else {
            log.Info(line);
          }
        }
      }
    }
    metrics.Poll([&] { return MetricsText(udp.LinkCount(), rooms.size(), service.Stats(), udp.Stats()); });
    if (now - lastFigures >= std::chrono::duration<double>(config.figuresEvery)) writeFigures(now);
    for (const std::string& line : console.ReadLines())
      if (auto command = ParseConsoleLine(line)) runCommand(*command);
  }
  // What the last interval saw, so nothing counted since the last line goes unreported.
  writeFigures(Clock::now());
  // Out of the lobby first, so that no client is sent to a server that is closing.
  if (lobby) {
    lobby->Stop();
    log.Info("Withdrawn from the lobby");
  }
  log.Info("Server stopping: closing " + std::to_string(udp.LinkCount()) + " links");
  udp.Shutdown(net::DisconnectCause::SERVER_CLOSED);
  // Give the closes a moment to reach the clients.
  auto deadline = Clock::now() + std::chrono::milliseconds(200);
  std::vector<net::ServerTransportEvent> ignored;
  while (Clock::now() < deadline) {
    udp.Wait(10);
    // Polled on udp itself, past the wrapper and the service, so events from closing links are
    // neither logged nor handled. The vector is cleared on each pass because its contents are not
    // needed.
    udp.Poll(ignored);
    ignored.clear();
  }
  log.Info("Server stopped");
  return 0;
}

}  // namespace td::server
