// SPDX-License-Identifier: MIT
// One room of 5, 20 or 50 players, each streaming a car state record 10 times a second.
// Compares the service's cost of one second of that traffic (its pumps, the in-process
// transport's delivery included) with a relay baseline: each record decoded once, its relay
// encoded once, and one shared frame handed to each recipient's queue. Both run
// interleaved, nine repetitions each. Goal: the service's median at most 1.5x the
// baseline's at every room size. Also measures the in-process transport's latency in
// frames (a frame = every client pumps once, then the service).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "bench/network/CarPlayer.h"
#include "engine/log/Log.h"
#include "platform/network/Codec.h"
#include "platform/network/InProcessTransport.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/RoomService.h"

namespace {

using namespace td;
using namespace td::net;

constexpr int STREAM_RATE = 10;
constexpr double FRAME_SECONDS = 1.0 / STREAM_RATE;  // one record per view per frame

// Position, rotation, velocity, four inputs and two flags.
std::vector<NetValue> CarRecord(float t) {
  return {NetValue(0.1f * t),         NetValue(0.5f),  NetValue(0.0f),
          NetValue(Vector3(t, 0, 2 * t)), NetValue(Quaternion(0, 0.38f, 0, 0.92f)),
          NetValue(Vector3(10, 0, 1)), NetValue(0.8f), NetValue(true), NetValue(false)};
}

struct CarStream : StreamObserver {
  float t = 0;
  int reads = 0;
  float lastMarker = -1;
  void OnStream(Stream& s, const StreamInfo&) override {
    if (s.IsWriting()) {
      for (NetValue& v : CarRecord(t)) s.SendNext(std::move(v));
      return;
    }
    lastMarker = s.ReceiveFloat();
    for (int i = 0; i < 2; ++i) s.ReceiveFloat();
    s.ReceiveVector3();
    s.ReceiveQuaternion();
    s.ReceiveVector3();
    s.ReceiveFloat();
    s.ReceiveBool();
    s.ReceiveBool();
    ++reads;
  }
};

using Game = td::bench::CarPlayer<CarStream>;

struct Process {
  Log log;
  InProcessHub hub;
  RoomService service{log, hub};
  std::vector<std::unique_ptr<Game>> games;

  explicit Process(int players, int delayFrames = 0) {
    hub.SetDelayFrames(delayFrames);
    service.RegisterTemplate("Car");
    NetworkSettings settings;
    settings.applicationId = "bench";
    settings.serverAddress = hub.Address();
    settings.streamRate = STREAM_RATE;
    for (int i = 0; i < players; ++i) {
      auto g = std::make_unique<Game>();
      g->client = std::make_unique<NetworkClient>(g->log, hub.CreateClientTransport(), settings);
      g->client->SetFactory(g.get());
      g->client->Connect("1.0");
      games.push_back(std::move(g));
    }
    Until([&] { return AllIn(ClientState::ON_MASTER); });
    RoomOptions options;
    options.maxPlayers = static_cast<uint8_t>(players);
    games[0]->client->CreateRoom("", options);
    Until([&] { return games[0]->client->InRoom(); });
    for (int i = 1; i < players; ++i) games[i]->client->JoinRandomRoom({}, 0);
    Until([&] { return AllIn(ClientState::IN_ROOM); });
    for (auto& g : games) g->client->Instantiate("Car", {}, {});
    Until([&] {
      for (auto& g : games) {
        if (g->remoteCars != players - 1) return false;
      }
      return true;
    });
  }
  bool AllIn(ClientState state) const {
    for (auto& g : games) {
      if (g->client->State() != state) return false;
    }
    return true;
  }
  template <class F>
  void Until(F done) {
    for (int i = 0; i < 100 && !done(); ++i) Frame();
    if (!done()) {
      std::fprintf(stderr, "room setup did not complete\n");
      std::abort();
    }
  }
  // Returns the seconds the service spent.
  double Frame() {
    for (auto& g : games) {
      g->own.t += 1;
      g->client->Pump(FRAME_SECONDS);
    }
    auto start = std::chrono::steady_clock::now();
    service.Pump();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void Service_SecondOfTraffic(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Process p(players);
  uint64_t relayed = p.service.Stats().streamRecordsRelayed;
  const int reads = p.games[0]->others.reads;
  for (auto _ : state) {
    double serviceSeconds = 0;
    for (int f = 0; f < STREAM_RATE; ++f) serviceSeconds += p.Frame();
    state.SetIterationTime(serviceSeconds);
  }
  double records = static_cast<double>(p.service.Stats().streamRecordsRelayed - relayed);
  state.counters["records/s"] = records / static_cast<double>(state.iterations());
  state.counters["reads/player/s"] =
      static_cast<double>(p.games[0]->others.reads - reads) / static_cast<double>(state.iterations());
}

void Process_SecondOfTraffic(benchmark::State& state) {
  Process p(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int f = 0; f < STREAM_RATE; ++f) p.Frame();
  }
}

// The same second of records as they arrive from the clients, relayed as simply as it can
// be: decoded once, the relay encoded once, one shared frame queued for every other player.
void Relay_SecondOfTraffic(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  CodecLimits limits;
  std::vector<Bytes> arriving;
  for (int f = 0; f < STREAM_RATE; ++f) {
    for (int player = 1; player <= players; ++player) {
      arriving.push_back(EncodeClientMessage(StreamOp{player * VIEW_ID_RANGE + 1, static_cast<uint32_t>(f + 1),
                                                      CarRecord(static_cast<float>(f))},
                                             limits)
                             .bytes);
    }
  }
  std::vector<std::vector<std::shared_ptr<const Bytes>>> queues(static_cast<size_t>(players));
  for (auto _ : state) {
    for (size_t i = 0; i < arriving.size(); ++i) {
      auto decoded = DecodeClientMessage(arriving[i], limits);
      auto* op = decoded.message ? std::get_if<StreamOp>(&*decoded.message) : nullptr;
      if (!op) {
        state.SkipWithError("record did not decode");
        return;
      }
      const int sender = static_cast<int>(i % static_cast<size_t>(players));
      EncodeResult relay =
          EncodeServerMessage(StreamRelayEvent{op->viewId, op->sequence, sender + 1, std::move(op->items)}, limits);
      auto frame = std::make_shared<const Bytes>(std::move(relay.bytes));
      for (int r = 0; r < players; ++r)
        if (r != sender) queues[static_cast<size_t>(r)].push_back(frame);
      if (i % static_cast<size_t>(players) == static_cast<size_t>(players) - 1)
        for (auto& q : queues) {  // the frame's deliveries are taken
          for (auto& f : q) benchmark::DoNotOptimize(f->data());
          q.clear();
        }
    }
  }
}

constexpr int REPETITIONS = 9;
BENCHMARK(Service_SecondOfTraffic)->Arg(5)->Arg(20)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true);
BENCHMARK(Relay_SecondOfTraffic)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(0.2)
    ->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true);
BENCHMARK(Process_SecondOfTraffic)->Arg(20)->Unit(benchmark::kMicrosecond);

// requestFrames: frames run after a request made between two frames until its answer has
// been delivered (leave room -> back on the master server). streamFrames: frames after the
// one in which a record was written until the one in which it is read.
struct Latency {
  int requestFrames = 0;
  int streamFrames = 0;
};

Latency MeasureLatency(int delayFrames) {
  Latency l;
  Process p(2, delayFrames);
  NetworkClient& a = *p.games[0]->client;
  a.LeaveRoom();
  while (a.State() != ClientState::ON_MASTER && l.requestFrames < 100) {
    p.Frame();
    ++l.requestFrames;
  }
  // The stream: the second player writes t, the first reads it back.
  Process q(2, delayFrames);
  CarStream& reader = q.games[0]->others;
  float written = q.games[1]->own.t + 1;  // the value the next frame writes
  q.Frame();  // writes `written`
  while (reader.lastMarker < 0.1f * written && l.streamFrames < 100) {
    q.Frame();
    ++l.streamFrames;
  }
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunInterleaved(argc, argv, reporter)) return 1;
  std::printf("room_traffic_vs_relay");
  bool met = true, any = false;
  for (int players : {5, 20, 50}) {
    const std::string arg = "/" + std::to_string(players);
    const double service = reporter.Median("Service_SecondOfTraffic" + arg + "");
    const double relay = reporter.Median("Relay_SecondOfTraffic" + arg + "");
    if (service <= 0 || relay <= 0) continue;
    any = true;
    met &= service / relay <= 1.5;
    std::printf(" %dp=%.2f (service %.1f us, relay %.1f us)", players, service / relay, service, relay);
  }
  std::printf(" (goal <= 1.5 each, one second of traffic at %d records/s per player) [%s]\n", STREAM_RATE,
              any && met ? "met" : "MISSED");
  for (int delay : {0, 2}) {
    Latency l = MeasureLatency(delay);
    std::printf("In-process transport, delay %d: request to answer %d frames, "
                "stream record read %d frames after the write\n",
                delay, l.requestFrames, l.streamFrames);
  }
  benchmark::Shutdown();
  return 0;
}
