// SPDX-License-Identifier: MIT
// Rooms served over UDP on loopback: one server (a thread of its own running the room service
// behind the UDP transport), rooms of 10 clients, each client streaming a car record 10
// times a second. Reports
//  - the server's CPU time per relayed record at 1000 and 4000 clients against its floor, a
//    bare ENet relay run in the same process with the same number of clients, the same
//    records and the same loop (flush, wait, drain, relay: each record checked and relayed as
//    bytes in one ENet packet shared by the room's other members). Goal: at most 1.5x,
//  - the server's CPU time per second of traffic of 20 rooms against the in-process
//    service's cost for the same records (the benchmark below),
//  - the 99th-percentile delivery latency (a record carries its send time; clients and
//    server share the clock). Goal at 4000 clients: under 20 ms.
// The clients all run in the bench's main thread, so the latencies are an upper bound on
// what the server gives. Everything is bounded: about a minute in all.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "bench/SummaryReporter.h"
#include "bench/network/ByteRelay.h"
#include "bench/network/CarPlayer.h"
#include "platform/network/Codec.h"
#include "engine/log/Log.h"
#include "platform/network/InProcessTransport.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/RoomService.h"
#include "platform/network/UdpTransport.h"

namespace {

using namespace td;
using namespace td::net;
using Clock = std::chrono::steady_clock;

constexpr int ROOM_SIZE = 10;
constexpr int ROOMS = 20;
constexpr int STREAM_RATE = 10;

int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The car record of the network bench, its first item the send time.
struct CarStream : StreamObserver {
  std::vector<double>* latenciesMs = nullptr;
  bool recording = false;
  void OnStream(Stream& s, const StreamInfo&) override {
    if (s.IsWriting()) {
      s.SendNext(NetValue(NowNs()));
      s.SendNext(NetValue(Vector3(1, 0, 2)));
      s.SendNext(NetValue(Quaternion(0, 0.38f, 0, 0.92f)));
      s.SendNext(NetValue(Vector3(10, 0, 1)));
      s.SendNext(NetValue(0.8f));
      s.SendNext(NetValue(true));
      return;
    }
    NetValue sent = s.ReceiveNext();
    if (recording && sent.Is<int64_t>() && latenciesMs)
      latenciesMs->push_back(static_cast<double>(NowNs() - *sent.Get<int64_t>()) * 1e-6);
  }
};

using Player = td::bench::CarPlayer<CarStream>;

// Clients enter rooms of ROOM_SIZE: the first of each creates it, the others join it by
// its lobby property. Returns false when setup did not finish within the bound.
template <class PumpAll>
bool FillRooms(std::vector<std::unique_ptr<Player>>& players, PumpAll pump, double limitSeconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
  auto until = [&](auto done) {
    while (!done() && Clock::now() < deadline) pump();
    return done();
  };
  if (!until([&] {
        for (auto& p : players)
          if (p->client->State() != ClientState::ON_MASTER) return false;
        return true;
      }))
    return false;
  for (size_t i = 0; i < players.size(); i += ROOM_SIZE) {
    RoomOptions options;
    options.maxPlayers = ROOM_SIZE;
    options.customProperties = {{"room", NetValue(static_cast<int32_t>(i))}};
    options.lobbyProperties = {"room"};
    players[i]->client->CreateRoom("", options);
  }
  if (!until([&] {
        for (size_t i = 0; i < players.size(); i += ROOM_SIZE)
          if (!players[i]->client->InRoom()) return false;
        return true;
      }))
    return false;
  for (size_t i = 0; i < players.size(); ++i)
    if (i % ROOM_SIZE) players[i]->client->JoinRandomRoom({{"room", NetValue(static_cast<int32_t>(i - i % ROOM_SIZE))}}, 0);
  if (!until([&] {
        for (auto& p : players)
          if (!p->client->InRoom()) return false;
        return true;
      }))
    return false;
  for (auto& p : players) p->client->Instantiate("Car", {}, {});
  return until([&] {
    for (auto& p : players)
      if (p->remoteCars != ROOM_SIZE - 1) return false;
    return true;
  });
}

NetworkSettings Settings(std::string address) {
  NetworkSettings s;
  s.applicationId = "bench";
  s.serverAddress = std::move(address);
  s.streamRate = STREAM_RATE;
  return s;
}

// ---- the in-process baseline ---------------------------------------------------------

void InProcess_SecondOfTraffic(benchmark::State& state) {
  Log log;
  InProcessHub hub;
  RoomService service(log, hub);
  service.RegisterTemplate("Car");
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < ROOMS * ROOM_SIZE; ++i) {
    auto p = std::make_unique<Player>();
    p->client = std::make_unique<NetworkClient>(p->log, hub.CreateClientTransport(), Settings(hub.Address()));
    p->client->SetFactory(p.get());
    p->client->Connect("1.0");
    players.push_back(std::move(p));
  }
  auto frame = [&] {
    for (auto& p : players) p->client->Pump(1.0 / STREAM_RATE);
    auto start = Clock::now();
    service.Pump();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  if (!FillRooms(players, frame, 30)) {
    state.SkipWithError("in-process rooms did not fill");
    return;
  }
  for (auto _ : state) {
    double seconds = 0;
    for (int f = 0; f < STREAM_RATE; ++f) seconds += frame();
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(InProcess_SecondOfTraffic)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ---- over UDP ------------------------------------------------------------------------

struct UdpRun {
  bool ok = false;
  double serverCpuPerSecond = 0;  // CPU seconds of the server thread per second of traffic
  double cpuUsPerRecord = 0;      // the same per record relayed
  double recordsPerSecond = 0;    // records relayed
  double p99Ms = 0;
  size_t records = 0;
};

double P99(std::vector<double>& latencies) {
  if (latencies.empty()) return 0;
  std::sort(latencies.begin(), latencies.end());
  return latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
}

UdpRun RunOverUdp(int clients, double trafficSeconds) {
  UdpRun run;
  UdpOptions options;
  options.timeoutMs = 10000;
  options.maxLinksPerAddress = static_cast<size_t>(clients);  // every client is on 127.0.0.1
  UdpServerTransport transport(options);
  if (!transport.Listen("127.0.0.1", 0, static_cast<size_t>(clients) + 8)) return run;
  Log serverLog;
  RoomService service(serverLog, transport);
  service.RegisterTemplate("Car");
  std::atomic<bool> stop{false}, measuring{false};
  std::atomic<double> cpuStart{0}, cpuEnd{0};
  std::atomic<uint64_t> relayedStart{0}, relayedEnd{0};
  std::thread server([&] {
    bool was = false;
    while (!stop) {
      transport.Wait(1);
      service.Pump();
      if (measuring != was) {
        was = measuring;
        (was ? relayedStart : relayedEnd) = service.Stats().streamRecordsRelayed;
        (was ? cpuStart : cpuEnd) = ThreadCpuSeconds();
      }
    }
  });
  std::vector<double> latencies;
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < clients; ++i) {
    auto p = std::make_unique<Player>();
    p->client = std::make_unique<NetworkClient>(p->log, std::make_unique<UdpTransport>(options),
                                                Settings("udp://127.0.0.1:" + std::to_string(transport.Port())));
    p->client->SetFactory(p.get());
    p->others.latenciesMs = &latencies;
    p->client->Connect("1.0");
    players.push_back(std::move(p));
  }
  auto last = Clock::now();
  auto pump = [&] {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    for (auto& p : players) p->client->Pump(dt);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  // The server runs in its own thread; every client call stays on this one.
  run.ok = FillRooms(players, pump, 20);
  if (run.ok) {
    for (int i = 0; i < 5; ++i) pump();
    for (auto& p : players) p->others.recording = true;
    measuring = true;
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::duration<double>(trafficSeconds)) pump();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measuring = false;
    while (cpuEnd.load() == 0 && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.serverCpuPerSecond = (cpuEnd - cpuStart) / seconds;
    const uint64_t relayed = relayedEnd - relayedStart;
    run.cpuUsPerRecord = relayed ? (cpuEnd - cpuStart) * 1e6 / static_cast<double>(relayed) : 0;
    run.recordsPerSecond = static_cast<double>(relayed) / seconds;
    for (auto& p : players) p->others.recording = false;
  }
  stop = true;
  server.join();
  players.clear();
  run.records = latencies.size();
  run.p99Ms = P99(latencies);
  return run;
}

// ---- the floor: a bare ENet relay ------------------------------------------------------

using td::bench::ByteRelay;

// The record a bench client streams, as the network client encodes it: its send time
// first, then the car's state.
Bytes RecordBytes(int32_t viewId, uint32_t sequence) {
  return EncodeClientMessage(StreamOp{viewId, sequence,
                                      {NetValue(NowNs()), NetValue(Vector3(1, 0, 2)),
                                       NetValue(Quaternion(0, 0.38f, 0, 0.92f)), NetValue(Vector3(10, 0, 1)),
                                       NetValue(0.8f), NetValue(true)}},
                             CodecLimits{})
      .bytes;
}

// One ENet host per client, as the network client's transport has; peers enter rooms of
// ROOM_SIZE in the order they connect, actor numbers counting from 1 in each room.
UdpRun RunBareRelay(int clients, double trafficSeconds) {
  UdpRun run;
  enet_initialize();  // what the transport does once per process; nothing to undo on this system
  const enet_uint8 STREAM_CHANNEL = 1;
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* host = enet_host_create(&address, static_cast<size_t>(clients) + 8, 2, 0, 0);
  if (!host) return run;
  const enet_uint16 port = host->address.port;
  struct Member {
    int room = 0;
    int32_t actor = 0;
    int32_t viewId = 0;
    uint32_t last = 0;
    bool streamed = false;
  };
  std::atomic<bool> stop{false}, measuring{false};
  std::atomic<double> cpuStart{0}, cpuEnd{0};
  std::atomic<uint64_t> relayedStart{0}, relayedEnd{0};
  std::thread server([&] {
    std::vector<Member> members;
    std::vector<std::vector<ENetPeer*>> rooms;
    std::vector<std::pair<ENetPeer*, ENetPacket*>> drained;
    uint64_t relayed = 0;
    bool was = false;
    while (!stop) {
      // Flush, wait, drain everything that came, then relay it: relaying while draining
      // would have ENet send a datagram per peer at every drain step.
      enet_host_flush(host);
      ENetEvent e;
      int got = enet_host_service(host, &e, 1);
      while (got > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
          const int index = static_cast<int>(members.size());
          if (index % ROOM_SIZE == 0) rooms.emplace_back();
          const int32_t actor = index % ROOM_SIZE + 1;
          members.push_back({index / ROOM_SIZE, actor, actor * VIEW_ID_RANGE + 1, 0, false});
          rooms.back().push_back(e.peer);
          e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1));
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
          if (e.channelID == STREAM_CHANNEL) drained.emplace_back(e.peer, e.packet);
          else enet_packet_destroy(e.packet);
        }
        got = enet_host_check_events(host, &e);
        if (got <= 0) got = enet_host_service(host, &e, 0);
      }
      for (auto [from, packet] : drained) {
        const auto index = reinterpret_cast<uintptr_t>(from->data);
        int32_t viewId = 0;
        uint32_t sequence = 0;
        if (index > 0 && ByteRelay::ReadRecord(packet->data, packet->dataLength, viewId, sequence)) {
          Member& m = members[index - 1];
          if (viewId == m.viewId && (!m.streamed || SequenceNewer(sequence, m.last))) {
            m.last = sequence;
            m.streamed = true;
            ++relayed;
            ENetPacket* relay = enet_packet_create(nullptr, ByteRelay::RelaySize(packet->dataLength), 0);
            ByteRelay::WriteRelay(packet->data, packet->dataLength, m.actor, relay->data);
            for (ENetPeer* to : rooms[static_cast<size_t>(m.room)])
              if (to != from) enet_peer_send(to, STREAM_CHANNEL, relay);
            if (relay->referenceCount == 0) enet_packet_destroy(relay);
          }
        }
        enet_packet_destroy(packet);
      }
      drained.clear();
      if (measuring != was) {
        was = measuring;
        (was ? relayedStart : relayedEnd) = relayed;
        (was ? cpuStart : cpuEnd) = ThreadCpuSeconds();
      }
    }
  });
  struct Client {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    int32_t viewId = 0;
    uint32_t sequence = 0;
    double nextSend = 0;
  };
  std::vector<Client> cs(static_cast<size_t>(clients));
  ENetAddress target{};
  enet_address_set_host(&target, "127.0.0.1");
  target.port = port;
  bool recording = false;
  std::vector<double> latencies;
  int connected = 0;
  // Clients connect one after another, so their order is the server's.
  auto serviceClient = [&](Client& c) {
    ENetEvent e;
    while (enet_host_service(c.host, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        c.connected = true;
        ++connected;
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        // The send time is the relay's first item: after its header, the count and the tag.
        const size_t at = ByteRelay::RELAY_HEADER + 4 + 1;
        if (recording && e.packet->dataLength >= at + 8) {
          int64_t sent = 0;
          std::memcpy(&sent, e.packet->data + at, 8);
          latencies.push_back(static_cast<double>(NowNs() - sent) * 1e-6);
        }
        enet_packet_destroy(e.packet);
      }
    }
  };
  auto deadline = Clock::now() + std::chrono::seconds(20);
  for (int i = 0; i < clients && Clock::now() < deadline; ++i) {
    Client& c = cs[static_cast<size_t>(i)];
    c.host = enet_host_create(nullptr, 1, 2, 0, 0);
    c.peer = c.host ? enet_host_connect(c.host, &target, 2, 0) : nullptr;
    c.viewId = (i % ROOM_SIZE + 1) * VIEW_ID_RANGE + 1;
    c.nextSend = static_cast<double>(i % STREAM_RATE) / (STREAM_RATE * STREAM_RATE);
    if (!c.peer) break;
    while (!c.connected && Clock::now() < deadline) {
      enet_host_flush(c.host);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      serviceClient(c);
    }
  }
  run.ok = connected == clients;
  const auto begin = Clock::now();
  auto pump = [&] {
    const double now = std::chrono::duration<double>(Clock::now() - begin).count();
    for (Client& c : cs) {
      serviceClient(c);
      if (now >= c.nextSend) {
        c.nextSend += 1.0 / STREAM_RATE;
        if (c.nextSend < now) c.nextSend = now + 1.0 / STREAM_RATE;
        const Bytes record = RecordBytes(c.viewId, ++c.sequence);
        enet_peer_send(c.peer, STREAM_CHANNEL, enet_packet_create(record.data(), record.size(), 0));
      }
      enet_host_flush(c.host);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  if (run.ok) {
    for (int i = 0; i < 5; ++i) pump();
    recording = true;
    measuring = true;
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::duration<double>(trafficSeconds)) pump();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measuring = false;
    recording = false;
    while (cpuEnd.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.serverCpuPerSecond = (cpuEnd - cpuStart) / seconds;
    const uint64_t relayed = relayedEnd - relayedStart;
    run.cpuUsPerRecord = relayed ? (cpuEnd - cpuStart) * 1e6 / static_cast<double>(relayed) : 0;
    run.recordsPerSecond = static_cast<double>(relayed) / seconds;
  }
  stop = true;
  server.join();
  for (Client& c : cs)
    if (c.host) enet_host_destroy(c.host);
  enet_host_destroy(host);
  run.records = latencies.size();
  run.p99Ms = P99(latencies);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double inProcessUs = reporter.Micros("InProcess_SecondOfTraffic/min_time:1.000/manual_time");
  UdpRun room = RunOverUdp(ROOMS * ROOM_SIZE, 3.0);
  if (!room.ok) {
    std::printf("bench_UdpRoom: the %d clients did not all join their rooms\n", ROOMS * ROOM_SIZE);
    return 1;
  }
  constexpr double CPU_GOAL = 1.5, P99_GOAL_MS = 20;
  // Server and floor alternately, at each count, so drift on a shared machine hits both.
  bool met = true;
  std::string line;
  double p99At4000 = 0;
  for (int clients : {1000, 4000}) {
    UdpRun floor = RunBareRelay(clients, 3.0);
    UdpRun served = RunOverUdp(clients, 3.0);
    std::printf("  %d clients: server %.2f us/record (%.0f records/s, %.1f%% CPU, p99 %.1f ms%s), bare ENet relay "
                "%.2f us/record (%.0f records/s, %.1f%% CPU, p99 %.1f ms%s)\n",
                clients, served.cpuUsPerRecord, served.recordsPerSecond, served.serverCpuPerSecond * 100, served.p99Ms,
                served.ok ? "" : ", setup did not finish", floor.cpuUsPerRecord, floor.recordsPerSecond,
                floor.serverCpuPerSecond * 100, floor.p99Ms, floor.ok ? "" : ", setup did not finish");
    const double ratio = floor.cpuUsPerRecord > 0 ? served.cpuUsPerRecord / floor.cpuUsPerRecord : 0;
    met &= served.ok && floor.ok && ratio > 0 && ratio <= CPU_GOAL;
    char part[200];
    std::snprintf(part, sizeof part, " %d=%.2f (server %.2f us, bare %.2f us)", clients, ratio, served.cpuUsPerRecord,
                  floor.cpuUsPerRecord);
    line += part;
    if (clients == 4000) p99At4000 = served.p99Ms;
  }
  met &= p99At4000 > 0 && p99At4000 < P99_GOAL_MS;
  const double udpUs = room.serverCpuPerSecond * 1e6;
  std::printf("udp_server_vs_bare_enet_cpu_per_record%s (goal <= %.1f) p99_delivery_ms_4000=%.1f (goal < %.0f) "
              "udp_vs_inprocess_server_cost_ratio=%.2f udp_server_cpu_us_per_traffic_second=%.0f "
              "inprocess_us_per_traffic_second=%.0f p99_delivery_ms_200=%.2f records=%zu [%s]\n",
              line.c_str(), CPU_GOAL, p99At4000, P99_GOAL_MS, inProcessUs > 0 ? udpUs / inProcessUs : 0.0, udpUs,
              inProcessUs, room.p99Ms, room.records, met ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}
