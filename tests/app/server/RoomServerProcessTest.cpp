// SPDX-License-Identifier: MIT
// towndrive-server as game clients meet it: the server and each client in a process of its
// own on 127.0.0.1. Two players share a free ride through it while a third peer breaks the
// rules; a killed server and a peer that stops reading end the way they must.

#include "tests/app/server/ServerProcessHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

#include "game/scenes/CarPrefabs.h"
#include "platform/network/Codec.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/UdpTransport.h"

namespace td::server::testing {
namespace {

using namespace td::net;

constexpr uint32_t TIMEOUT_MS = 1000;
constexpr int RECORDS_AFTER_ROGUE = 10;

std::string CarTemplate() { return game::CarPrefabs::Models().front().PrefabName(game::CarModelKind::NETWORK); }

struct Counter : StreamObserver {
  int32_t next = 0;
  void OnStream(Stream& s, const StreamInfo&) override { s.SendNext(NetValue(next++)); }
};

struct Watcher : StreamObserver {
  std::vector<int32_t> got;
  bool ordered = true;
  void OnStream(Stream& s, const StreamInfo&) override {
    NetValue item = s.ReceiveNext();
    int32_t value = item.Is<int32_t>() ? *item.Get<int32_t>() : -1;
    if (value < 0 || (!got.empty() && value <= got.back())) ordered = false;
    got.push_back(value);
  }
};

struct Factory : NetworkObjectFactory {
  std::string name = CarTemplate();
  std::optional<InstantiationInfo> remote;
  int ViewCount(std::string_view n) const override { return n == name ? 1 : 0; }
  bool Create(const InstantiationInfo& info) override {
    if (!info.senderIsLocal) remote = info;
    return true;
  }
  void Destroy(int32_t) override {}
};

struct Listener : NetworkCallbacks {
  bool joinFailed = false;
  std::optional<DisconnectCause> disconnected;
  void OnJoinRandomFailed(ErrorCode, const std::string&) override { joinFailed = true; }
  void OnDisconnected(DisconnectCause cause) override { disconnected = cause; }
};

// One game client over UDP, pumped with the real time that passed.
struct Peer {
  explicit Peer(const std::string& address, const std::string& name) {
    NetworkSettings s;
    s.applicationId = APP_ID;
    s.serverAddress = address;
    s.streamRate = 20;
    s.connectionTimeoutMs = TIMEOUT_MS;
    UdpOptions o;
    o.timeoutMs = TIMEOUT_MS;
    client = std::make_unique<NetworkClient>(log, std::make_unique<UdpTransport>(o), s);
    client->SetFactory(&factory);
    client->AddListener(&listener);
    client->SetLocalPlayerName(name);
    client->SetLocalPlayerProperties({{"car", NetValue(name + " car")}});
    client->Connect("1.0");
  }
  ~Peer() { client->RemoveListener(&listener); }
  void Pump() {
    auto now = Clock::now();
    client->Pump(std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Pumps until done() or the limit; done() afterwards.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) Pump();
    return done();
  }
  // Creates the free-ride room, or joins it (retrying until it exists).
  bool EnterRoom(bool creates) {
    auto asked = Clock::time_point{};
    return PumpUntil([&] {
      if (client->InRoom()) return true;
      if (client->State() == ClientState::ON_MASTER && Clock::now() - asked > std::chrono::milliseconds(100)) {
        asked = Clock::now();
        RoomOptions options;
        options.maxPlayers = 10;
        options.customProperties = {{"type", NetValue("FREE_RIDE")}};
        options.lobbyProperties = {"type"};
        if (creates) client->CreateRoom("free ride", options);
        else client->JoinRandomRoom({{"type", NetValue("FREE_RIDE")}}, 0);
      }
      return false;
    });
  }
  std::optional<Player> Named(const std::string& name) const {
    for (const Player& p : client->Players())
      if (p.name == name) return p;
    return std::nullopt;
  }

  Log log;
  Factory factory;
  Listener listener;
  std::unique_ptr<NetworkClient> client;
  Clock::time_point last = Clock::now();
};

// A player of the shared free ride, run in a forked process: it drives a networked car that
// streams a counter, waits for the other player's properties, car and records, keeps
// streaming until RECORDS_AFTER_ROGUE more records came after the rogue peer said it was
// done, then says it is done itself and leaves once the other one has too. Writes what it
// saw to reportPath; exit code 0 when everything arrived.
int PlayFreeRide(const std::string& address, const std::string& name, const std::string& other, bool creates,
                 const std::string& reportPath) {
  Peer peer(address, name);
  Counter counter;
  Watcher watcher;
  std::string otherCar;
  std::optional<size_t> rogueMark;
  bool saidDone = false, instantiated = false, watching = false;
  auto step = [&] {
    NetworkClient& c = *peer.client;
    if (!c.InRoom()) return false;
    if (!instantiated) {
      instantiated = true;
      c.AddStreamObserver(c.Instantiate(peer.factory.name, {}, {}).FirstViewId(), &counter);
    }
    if (peer.factory.remote && !watching) {
      watching = true;
      c.AddStreamObserver(peer.factory.remote->viewIds.front(), &watcher);
    }
    std::optional<Player> them = peer.Named(other);
    if (const NetValue* car = them ? FindProperty(them->properties, "car") : nullptr)
      if (car->Is<std::string>()) otherCar = *car->Get<std::string>();
    if (!rogueMark && FindProperty(c.CurrentRoom()->properties, "rogue")) rogueMark = watcher.got.size();
    if (!saidDone && !otherCar.empty() && rogueMark && watcher.got.size() >= *rogueMark + RECORDS_AFTER_ROGUE) {
      saidDone = true;
      c.SetLocalPlayerProperties({{"done", NetValue(true)}});
    }
    return saidDone && them && FindProperty(them->properties, "done");
  };
  bool finished = peer.EnterRoom(creates) && peer.PumpUntil(step, std::chrono::seconds(30));
  peer.PumpUntil([] { return false; }, std::chrono::milliseconds(300));  // the last messages go out
  std::ofstream(reportPath) << "car=" << otherCar << " object="
                            << (peer.factory.remote ? peer.factory.remote->resourceName : "") << " records="
                            << watcher.got.size() << " ordered=" << watcher.ordered << " finished=" << finished;
  peer.client->Disconnect();
  peer.PumpUntil([&] { return peer.listener.disconnected.has_value(); }, std::chrono::seconds(2));
  return finished && watcher.ordered ? 0 : 3;
}

// A peer that speaks the protocol by hand to do what the game client never would.
class Rogue {
 public:
  explicit Rogue(const ServerProcess& server) : server_(server) {
    UdpOptions o;
    o.timeoutMs = TIMEOUT_MS;
    link_ = std::make_unique<UdpTransport>(o);
    EXPECT_TRUE(link_->Open(server.Address()));
  }
  void Send(const ClientMessage& m) { Raw(EncodeClientMessage(m, CodecLimits{}).bytes); }
  // Connects under `name` with the test's application id.
  void SendConnect(const std::string& name) {
    ConnectOp hello;
    hello.applicationId = APP_ID;
    hello.gameVersion = "1.0";
    hello.playerName = name;
    Send(hello);
  }
  void Raw(const Bytes& frame) { link_->Send(Channel::RELIABLE, frame); }
  void Datagram(std::string_view junk) const {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server_.Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(fd);
  }
  // Polls and decodes what the service sent.
  void Poll() {
    std::vector<TransportEvent> events;
    link_->Poll(events);
    for (TransportEvent& e : events) {
      if (e.kind == TransportEvent::Kind::CLOSED) closed = true;
      if (e.kind != TransportEvent::Kind::MESSAGE) continue;
      DecodeResult<ServerMessage> d = DecodeServerMessage(e.bytes, CodecLimits{});
      if (d.Ok()) inbox.push_back(std::move(*d.message));
    }
  }
  template <class E>
  std::vector<const E*> All() const {
    std::vector<const E*> out;
    for (const ServerMessage& m : inbox)
      if (const E* e = std::get_if<E>(&m)) out.push_back(e);
    return out;
  }
  bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
      Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::vector<ServerMessage> inbox;
  bool closed = false;

 private:
  const ServerProcess& server_;
  std::unique_ptr<UdpTransport> link_;
};

TEST(RoomServerProcess, TwoPlayersShareAFreeRideWhileTheServerRefusesARogue) {
  ServerProcess server("free-ride", TIMEOUT_MS);
  ASSERT_NE(server.Port(), 0);
  const fs::path dir = server.LogPath().parent_path();
  pid_t first = ForkProcess([&] { return PlayFreeRide(server.Address(), "Ann", "Bob", true, dir / "ann.txt"); });
  pid_t second = ForkProcess([&] { return PlayFreeRide(server.Address(), "Bob", "Ann", false, dir / "bob.txt"); });

  // The rogue joins the same room once both cars are in it.
  Rogue rogue(server);
  rogue.SendConnect("Mallory");
  auto asked = Clock::time_point{};
  ASSERT_TRUE(rogue.PollUntil([&] {
    if (!rogue.All<JoinedRoomEvent>().empty()) return rogue.All<InstantiatedEvent>().size() >= 2;
    if (!rogue.All<ConnectedToMasterEvent>().empty() && Clock::now() - asked > std::chrono::milliseconds(100)) {
      asked = Clock::now();
      rogue.Send(JoinRandomOp{});
    }
    return false;
  }));
  // A datagram of no protocol, records for the players' cars with a far-ahead sequence
  // number (relayed, it would hide every later honest record), a frame above the largest
  // allowed and one that does not decode; then it tells the players.
  rogue.Datagram("\xff\xff\x00 not a datagram of ours");
  for (const InstantiatedEvent* car : rogue.All<InstantiatedEvent>())
    rogue.Send(StreamOp{car->viewIds.front(), 1'000'000'000u, {NetValue(int32_t{-1})}});
  rogue.Raw(Bytes(MAX_MESSAGE_BYTES + 1000, 0x01));
  rogue.Raw(Bytes{0x7f, 0xff, 0xff, 0xff, 0x2a});
  rogue.Send(SetRoomPropertiesOp{{{"rogue", NetValue(true)}}});

  EXPECT_EQ(WaitExit(first, std::chrono::seconds(40), [&] { rogue.Poll(); }), 0);
  EXPECT_EQ(WaitExit(second, std::chrono::seconds(10), [&] { rogue.Poll(); }), 0);
  const std::string annSaw = ReadText(dir / "ann.txt"), bobSaw = ReadText(dir / "bob.txt");
  for (const auto& [saw, other] : {std::pair{annSaw, "Bob"}, std::pair{bobSaw, "Ann"}}) {
    EXPECT_NE(saw.find("car=" + std::string(other) + " car object=" + CarTemplate()), std::string::npos) << saw;
    EXPECT_NE(saw.find("ordered=1 finished=1"), std::string::npos) << saw;
  }
  EXPECT_FALSE(rogue.closed);  // refused, not thrown out

  EXPECT_EQ(server.Stop(), 0);
  const std::string log = server.Log();
  auto refused = RefusedFigures(log);
  EXPECT_EQ(refused["oversized"], 1u) << log;
  EXPECT_EQ(refused["malformed"], 1u) << log;
  EXPECT_GE(refused["streams"], 2u) << log;
  EXPECT_NE(log.find("Room created: \"free ride\""), std::string::npos) << log;
  EXPECT_NE(log.find("Server stopped"), std::string::npos) << log;
}

TEST(RoomServerProcess, AKilledServerGivesTheClientATimeOutWithinTheTimeOut) {
  ServerProcess server("killed", TIMEOUT_MS);
  ASSERT_NE(server.Port(), 0);
  Peer peer(server.Address(), "Ann");
  ASSERT_TRUE(peer.EnterRoom(true));
  server.Kill();
  auto killed = Clock::now();
  ASSERT_TRUE(peer.PumpUntil([&] { return peer.listener.disconnected.has_value(); }, std::chrono::seconds(10)));
  // ENet notices the silence at its next ping after the time-out.
  EXPECT_LT(Clock::now() - killed, std::chrono::milliseconds(3 * TIMEOUT_MS));
  EXPECT_EQ(*peer.listener.disconnected, DisconnectCause::TIMEOUT);
  EXPECT_FALSE(peer.client->InRoom());
}

TEST(RoomServerProcess, APeerThatStopsReadingIsDroppedAndTheServerDoesNotGrow) {
  // A time-out far longer than the test: only the bound on the send queue can drop it.
  ServerProcess server("stalled", 60000);
  ASSERT_NE(server.Port(), 0);
  Peer host(server.Address(), "Ann");
  ASSERT_TRUE(host.EnterRoom(true));
  pid_t stalled = ForkProcess([&] {
    Peer peer(server.Address(), "Bob");
    if (!peer.EnterRoom(false)) return 3;
    raise(SIGSTOP);  // reads nothing from here on
    return 0;
  });
  ASSERT_TRUE(host.PumpUntil([&] { return host.Named("Bob").has_value(); }));
  const long before = server.MemoryKb("VmRSS");
  // Room property changes go reliably to every other player; Bob acknowledges none.
  const std::string blob(32 * 1024, 'x');
  size_t sent = 0;
  bool dropped = host.PumpUntil(
      [&] {
        host.client->SetRoomProperties({{"blob", NetValue(blob + std::to_string(sent++))}});
        return !host.Named("Bob");
      },
      std::chrono::seconds(30));
  const long peak = server.MemoryKb("VmHWM");
  kill(stalled, SIGKILL);
  WaitExit(stalled, std::chrono::seconds(5));
  ASSERT_TRUE(dropped) << "after " << sent << " changes";
  // The queue bound is 4 MB; without it the server would hold everything sent to Bob.
  EXPECT_LT(peak - before, 24 * 1024) << "grew from " << before << " kB to " << peak << " kB";
  EXPECT_TRUE(host.client->InRoom());
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(RefusedFigures(server.Log())["slow peers"], 1u) << server.Log();
}


// The operator's console over a pipe: status and rooms answer with what the server serves,
// kick closes a player's link, quit stops the server as SIGTERM does.
TEST(RoomServerProcess, TheConsoleAnswersKicksAndQuits) {
  ServerProcess server("console", TIMEOUT_MS, true);
  ASSERT_NE(server.Port(), 0);
  server.Say("status");
  ASSERT_TRUE(server.ConsoleShows("peers 0, rooms 0, up ")) << server.ConsoleText();

  Rogue player(server);
  player.SendConnect("Mallory");
  ASSERT_TRUE(player.PollUntil([&] { return !player.All<ConnectedToMasterEvent>().empty(); }));
  CreateRoomOp create;
  create.roomName = "night ride";
  player.Send(create);
  ASSERT_TRUE(player.PollUntil([&] { return !player.All<JoinedRoomEvent>().empty(); }));

  server.Say("status");
  EXPECT_TRUE(server.ConsoleShows("peers 1, rooms 1, up ")) << server.ConsoleText();
  server.Say("rooms");
  EXPECT_TRUE(server.ConsoleShows("room \"night ride\": 1 players, master actor 1, 0 objects: \"Mallory\" (actor 1)"))
      << server.ConsoleText();
  server.Say("kick Nobody");
  EXPECT_TRUE(server.ConsoleShows("no player named \"Nobody\"")) << server.ConsoleText();
  server.Say("dance");
  EXPECT_TRUE(server.ConsoleShows("unknown command 'dance'; commands: status")) << server.ConsoleText();
  server.Say("kick Mallory");
  EXPECT_TRUE(server.ConsoleShows("kicked 1 peers named \"Mallory\"")) << server.ConsoleText();
  EXPECT_TRUE(player.PollUntil([&] { return player.closed; })) << "the kicked player's link is closed";
  server.Say("rooms");
  EXPECT_TRUE(server.ConsoleShows("no rooms")) << server.ConsoleText();

  server.Say("quit");
  EXPECT_EQ(server.WaitForExit(), 0);
  const std::string log = server.Log();
  EXPECT_NE(log.find("Console: quit"), std::string::npos) << log;
  EXPECT_NE(log.find("Server stopped"), std::string::npos) << log;
  // Each run opens with a line that names it, and every line carries its UTC time.
  EXPECT_TRUE(std::regex_search(log, std::regex("^---- [0-9-]{10}T[0-9:.]{12}Z towndrive-server [0-9.]+ started: --port 0 ")))
      << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("\n[0-9-]{10}T[0-9:.]{12}Z \\[Info\\] Listening on "))) << log;
}

}  // namespace
}  // namespace td::server::testing
