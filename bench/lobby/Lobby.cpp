// SPDX-License-Identifier: MIT
// Matchmaking through the lobby on a Redis the bench starts on loopback.
//  - A join through the lobby against a join through a known server address, side by side:
//    a fresh client connects and joins a room that a resident client holds on a server (the
//    room service behind UDP on a thread of its own, listed in the lobby as a towndrive-server
//    lists itself), from Connect to OnJoinedRoom. With the lobby the client first looks up a
//    live server and then the room. Interleaved, 200 joins each; the goal is that the
//    lookups add at most 5 ms at the 99th percentile.
//  - How many lookups a second one Redis serves with 100 servers and 10,000 rooms listed
//    (ten maps, rooms of five, filled at random): a join lookup (live servers, then rooms
//    server by server until one offers a place), the same for a map no room has (every
//    server's rooms read), and a create lookup (live servers, least loaded); one client
//    and eight at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/log/Log.h"
#include "platform/lobby/LobbyPublisher.h"
#include "platform/lobby/RedisLobby.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/RoomService.h"
#include "platform/network/UdpTransport.h"
#include "tests/support/RedisProcess.h"

namespace {

using namespace td;
using namespace td::net;
using Clock = std::chrono::steady_clock;

constexpr int JOINS = 200;
constexpr double GOAL_MS = 5;
constexpr int FLEET_SERVERS = 100;
constexpr int ROOMS_PER_SERVER = 100;
constexpr int MAPS = 10;

test::RedisProcess* g_redis = nullptr;

const PropertyTable FREE_RIDE{{"room_type", int32_t{1}}, {"room_map", "Level1"}};

NetworkSettings Settings(std::string address) {
  NetworkSettings s;
  s.applicationId = "bench";
  s.serverAddress = std::move(address);
  return s;
}

struct Joined : NetworkCallbacks {
  bool onMaster = false, inRoom = false, failed = false;
  void OnConnectedToMaster() override { onMaster = true; }
  void OnJoinedRoom() override { inRoom = true; }
  void OnJoinRandomFailed(ErrorCode, const std::string&) override { failed = true; }
  void OnCreateRoomFailed(ErrorCode, const std::string&) override { failed = true; }
  void OnDisconnected(DisconnectCause) override { failed = true; }
};

// Pumps until the condition holds or five seconds pass.
template <class C>
bool PumpUntil(NetworkClient& client, C condition) {
  auto end = Clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (Clock::now() > end) return false;
    client.Pump(0.001);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

// One server as towndrive-server runs it: the service behind UDP on its thread, its rooms
// published to the lobby on every tick.
struct ListedServerThread {
  Log log;
  UdpServerTransport udp;
  RoomService service{log, udp};
  std::unique_ptr<lobby::LobbyPublisher> publisher;
  std::atomic<bool> stop{false};
  std::thread thread;

  bool Start() {
    if (!udp.Listen("127.0.0.1", 0, 64)) return false;
    ListedServer self{"127.0.0.1:" + std::to_string(udp.Port()), 0, 0, 64, "bench"};
    publisher = std::make_unique<lobby::LobbyPublisher>(std::make_unique<lobby::RedisLobby>(g_redis->Address(), nullptr),
                                                        self, 10'000);
    std::string error;
    if (!publisher->Start(error)) return false;
    thread = std::thread([this] {
      auto lastTick = Clock::now();
      while (!stop) {
        udp.Wait(1);
        service.Pump();
        if (Clock::now() - lastTick > std::chrono::milliseconds(100)) {
          lastTick = Clock::now();
          publisher->Update(static_cast<uint32_t>(udp.LinkCount()), lobby::ListedRooms(service.Rooms()));
        }
      }
    });
    return true;
  }
  ~ListedServerThread() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

// Milliseconds from Connect to OnJoinedRoom for one fresh client; negative when it failed.
double TimeOneJoin(const std::string& address, ServerDirectory* directory) {
  Log log;
  NetworkClient client(log, std::make_unique<UdpTransport>(), Settings(address));
  if (directory) client.UseDirectory(directory, [](const std::string&) { return std::make_unique<UdpTransport>(); });
  Joined seen;
  client.AddListener(&seen);
  auto start = Clock::now();
  client.Connect("1.0");
  if (!PumpUntil(client, [&] { return seen.onMaster || seen.failed; }) || seen.failed) return -1;
  client.JoinRandomRoom(FREE_RIDE, 0);
  if (!PumpUntil(client, [&] { return seen.inRoom || seen.failed; }) || seen.failed) return -1;
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  client.Disconnect();
  client.Pump(0);
  return ms;
}

double P99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

struct JoinRun {
  bool ok = false;
  double knownP99 = 0, lobbyP99 = 0;
};

JoinRun CompareJoins() {
  JoinRun run;
  ListedServerThread server;
  if (!server.Start()) return run;
  const std::string address = "udp://127.0.0.1:" + std::to_string(server.udp.Port());
  // The resident player holds the room every fresh client joins.
  Log log;
  NetworkClient host(log, std::make_unique<UdpTransport>(), Settings(address));
  Joined hostSeen;
  host.AddListener(&hostSeen);
  host.Connect("1.0");
  if (!PumpUntil(host, [&] { return hostSeen.onMaster; })) return run;
  RoomOptions options;
  options.customProperties = FREE_RIDE;
  options.lobbyProperties = {"room_type", "room_map"};
  host.CreateRoom("", options);
  if (!PumpUntil(host, [&] { return hostSeen.inRoom; })) return run;
  lobby::RedisLobby directory(g_redis->Address(), nullptr);
  std::string error;
  if (!PumpUntil(host, [&] {
        auto rooms = directory.RoomsOf(address.substr(6), error);
        return rooms && !rooms->empty();
      }))
    return run;
  std::vector<double> known, viaLobby;
  for (int i = 0; i < JOINS; ++i) {
    double a = TimeOneJoin(address, nullptr);
    double b = TimeOneJoin(address, &directory);
    host.Pump(0.001);
    if (a < 0 || b < 0) return run;
    known.push_back(a);
    viaLobby.push_back(b);
  }
  run.ok = true;
  run.knownP99 = P99(known);
  run.lobbyP99 = P99(viaLobby);
  return run;
}

// ---- lookups against a listed fleet ----------------------------------------------------

bool ListFleet() {
  lobby::RedisLobby writer(g_redis->Address(), nullptr);
  uint32_t seed = 7;
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };  // the high bits: the low ones cycle
  for (int s = 0; s < FLEET_SERVERS; ++s) {
    ListedServer server{"10.1." + std::to_string(s / 250) + "." + std::to_string(s % 250 + 1) + ":5055", 0,
                        ROOMS_PER_SERVER, 512, "bench"};
    std::vector<ListedRoom> rooms;
    for (int r = 0; r < ROOMS_PER_SERVER; ++r) {
      ListedRoom room;
      room.name = "room-" + std::to_string(r);
      room.gameVersion = "1.0";
      room.properties = {{"room_type", int32_t{1}}, {"room_map", "Town" + std::to_string(next() % MAPS)}};
      room.maxPlayers = 5;
      room.playerCount = next() % 6;  // a sixth of them full
      server.players += room.playerCount;
      rooms.push_back(std::move(room));
    }
    std::string error;
    if (!writer.Publish(server, rooms, 600'000, error)) return false;
  }
  return true;
}

void Lookup(benchmark::State& state, const char* map, bool create) {
  lobby::RedisLobby lobby(g_redis->Address(), nullptr);
  RoomQuery query{{{"room_type", int32_t{1}}, {"room_map", map}}, 5, "1.0", {}};
  for (auto _ : state) {
    std::string error;
    std::optional<std::vector<ListedServer>> servers = lobby.LiveServers(error);
    if (!servers || servers->size() != FLEET_SERVERS) {
      state.SkipWithError("the fleet is not listed");
      return;
    }
    std::vector<std::string> problems;
    benchmark::DoNotOptimize(create ? LeastLoaded(*servers) : FindServerWithRoom(lobby, *servers, query, "", problems));
  }
  state.SetItemsProcessed(state.iterations());
}
void JoinLookup(benchmark::State& state) { Lookup(state, "Town3", false); }
void JoinLookupNoMatch(benchmark::State& state) { Lookup(state, "Nowhere", false); }
void CreateLookup(benchmark::State& state) { Lookup(state, "", true); }
BENCHMARK(JoinLookup)->UseRealTime()->Threads(1)->Threads(8)->MinTime(1.0);
BENCHMARK(JoinLookupNoMatch)->UseRealTime()->Threads(1)->Threads(8)->MinTime(1.0);
BENCHMARK(CreateLookup)->UseRealTime()->Threads(1)->Threads(8)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  test::RedisProcess redis;
  if (!redis.Started()) {
    std::printf("bench_Lobby: %s\n", redis.Error().c_str());
    return 1;
  }
  g_redis = &redis;
  JoinRun joins = CompareJoins();
  if (!joins.ok) {
    std::printf("bench_Lobby: the joins did not all succeed\n");
    return 1;
  }
  if (!ListFleet()) {
    std::printf("bench_Lobby: the fleet could not be listed\n");
    return 1;
  }
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  auto perSecond = [&](const char* name) {
    double us = reporter.Micros(name);
    return us > 0 ? 1e6 / us : 0.0;
  };
  const double added = joins.lobbyP99 - joins.knownP99;
  std::printf("lobby_vs_known_join_p99_ratio=%.2f lobby_join_p99_ms=%.2f known_join_p99_ms=%.2f "
              "lookup_added_p99_ms=%.2f (goal <= %.0f) join_lookups_per_s=%.0f join_lookups_per_s_8_clients=%.0f "
              "no_match_lookups_per_s=%.0f create_lookups_per_s=%.0f (%d servers, %d rooms)\n",
              joins.knownP99 > 0 ? joins.lobbyP99 / joins.knownP99 : 0.0, joins.lobbyP99, joins.knownP99, added,
              GOAL_MS, perSecond("JoinLookup/min_time:1.000/real_time/threads:1"),
              perSecond("JoinLookup/min_time:1.000/real_time/threads:8"),
              perSecond("JoinLookupNoMatch/min_time:1.000/real_time/threads:1"),
              perSecond("CreateLookup/min_time:1.000/real_time/threads:1"), FLEET_SERVERS,
              FLEET_SERVERS * ROOMS_PER_SERVER);
  benchmark::Shutdown();
  return 0;
}
