// SPDX-License-Identifier: MIT
// Rooms served over UDP on loopback: one server (a thread of its own running the room service
// behind the UDP transport), 20 rooms of 10 clients, each client streaming a car record 10
// times a second. Reports
//  - the server's CPU time per second of traffic against the in-process service's cost for
//    the same records (the benchmark below),
//  - the 99th-percentile delivery latency (a record carries its send time; clients and
//    server share the clock),
//  - the most clients one server holds at 10 records a second each before that latency
//    passes 50 ms, found by doubling from 200 up to a bound and then narrowed by halving steps.
// The clients all run in the bench's main thread, so the capacity found is a lower bound on
// what the server holds. Everything is bounded: about 20 seconds in all.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "bench/SummaryReporter.h"
#include "bench/network/CarPlayer.h"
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
constexpr double LATENCY_GOAL_MS = 50;
constexpr int MAX_CLIENTS = 6400;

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
  double p99Ms = 0;
  size_t records = 0;
};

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
  std::thread server([&] {
    bool was = false;
    while (!stop) {
      transport.Wait(1);
      service.Pump();
      if (measuring != was) {
        was = measuring;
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
    for (auto& p : players) p->others.recording = false;
  }
  stop = true;
  server.join();
  players.clear();
  run.records = latencies.size();
  if (!latencies.empty()) {
    std::sort(latencies.begin(), latencies.end());
    run.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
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
  // The largest count, doubling from the 200 above, whose p99 stays within the goal.
  int capacity = room.p99Ms <= LATENCY_GOAL_MS ? ROOMS * ROOM_SIZE : 0;
  for (int clients = 2 * ROOMS * ROOM_SIZE; capacity == clients / 2 && clients <= MAX_CLIENTS; clients *= 2) {
    UdpRun more = RunOverUdp(clients, 2.0);
    std::printf("  %d clients: p99 %.1f ms, server CPU %.1f%%%s\n", clients, more.p99Ms,
                more.serverCpuPerSecond * 100, more.ok ? "" : " (setup did not finish)");
    if (more.ok && more.p99Ms <= LATENCY_GOAL_MS) capacity = clients;
  }
  // Past the first count that missed, two halving steps narrow the figure to a quarter of it.
  for (int step = capacity / 2, i = 0; capacity > 0 && capacity < MAX_CLIENTS && i < 2; step /= 2, ++i) {
    const int clients = capacity + step;
    UdpRun more = RunOverUdp(clients, 2.0);
    std::printf("  %d clients: p99 %.1f ms, server CPU %.1f%%%s\n", clients, more.p99Ms,
                more.serverCpuPerSecond * 100, more.ok ? "" : " (setup did not finish)");
    if (more.ok && more.p99Ms <= LATENCY_GOAL_MS) capacity = clients;
  }
  const double udpUs = room.serverCpuPerSecond * 1e6;
  std::printf("udp_vs_inprocess_server_cost_ratio=%.2f udp_server_cpu_us_per_traffic_second=%.0f "
              "inprocess_us_per_traffic_second=%.0f p99_delivery_ms=%.2f (goal <= %.0f) records=%zu "
              "clients_held_at_10_records_s=%d%s\n",
              inProcessUs > 0 ? udpUs / inProcessUs : 0.0, udpUs, inProcessUs, room.p99Ms, LATENCY_GOAL_MS,
              room.records, capacity, capacity >= MAX_CLIENTS ? " (the search's bound)" : "");
  benchmark::Shutdown();
  return 0;
}
