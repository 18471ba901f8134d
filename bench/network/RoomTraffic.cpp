// One room of 20 players, each streaming a car state record 10 times a second.
// Compares the service's cost of one second of that traffic with the codec's raw encode
// and decode of the same records, and measures the in-process transport's latency in
// frames (a frame = every client pumps once, then the service).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/network/Codec.h"
#include "platform/network/InProcessTransport.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/RoomService.h"

namespace {

using namespace td;
using namespace td::net;

constexpr int PLAYERS = 20;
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

struct Game : NetworkObjectFactory {
  Log log;
  std::unique_ptr<NetworkClient> client;
  CarStream own;
  CarStream others;
  int remoteCars = 0;

  int ViewCount(std::string_view name) const override { return name == "Car" ? 1 : 0; }
  bool Create(const InstantiationInfo& info) override {
    client->AddStreamObserver(info.viewIds.front(), info.senderIsLocal ? &own : &others);
    if (!info.senderIsLocal) ++remoteCars;
    return true;
  }
  void Destroy(int32_t) override {}
};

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
  Process p(PLAYERS);
  uint64_t relayed = p.service.Stats().streamRecordsRelayed;
  for (auto _ : state) {
    double serviceSeconds = 0;
    for (int f = 0; f < STREAM_RATE; ++f) serviceSeconds += p.Frame();
    state.SetIterationTime(serviceSeconds);
  }
  double records = static_cast<double>(p.service.Stats().streamRecordsRelayed - relayed);
  state.counters["records/s"] = records / static_cast<double>(state.iterations());
  state.counters["reads/player/s"] = static_cast<double>(p.games[0]->others.reads) /
                                     static_cast<double>(state.iterations() + 1);
}
BENCHMARK(Service_SecondOfTraffic)->UseManualTime()->Unit(benchmark::kMicrosecond);

void Process_SecondOfTraffic(benchmark::State& state) {
  Process p(PLAYERS);
  for (auto _ : state) {
    for (int f = 0; f < STREAM_RATE; ++f) p.Frame();
  }
}
BENCHMARK(Process_SecondOfTraffic)->Unit(benchmark::kMicrosecond);

// The same second of records, each encoded once as sent and decoded once as received.
void Codec_SecondOfTraffic(benchmark::State& state) {
  CodecLimits limits;
  std::vector<StreamOp> records;
  for (int player = 1; player <= PLAYERS; ++player) {
    for (int f = 0; f < STREAM_RATE; ++f) {
      records.push_back(StreamOp{player * VIEW_ID_RANGE + 1, static_cast<uint32_t>(f + 1),
                                 CarRecord(static_cast<float>(f))});
    }
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (const StreamOp& r : records) {
      EncodeResult e = EncodeClientMessage(r, limits);
      auto d = DecodeClientMessage(e.bytes, limits);
      benchmark::DoNotOptimize(d);
      bytes = e.bytes.size();
    }
  }
  state.counters["bytes/record"] = static_cast<double>(bytes);
}
BENCHMARK(Codec_SecondOfTraffic)->Unit(benchmark::kMicrosecond);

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

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double service = reporter.Time("Service_SecondOfTraffic");
  double codec = reporter.Time("Codec_SecondOfTraffic");
  if (service > 0 && codec > 0) {
    std::printf("\nOne second of a %d-player room at %d records/s each: service %.1f us, "
                "raw codec %.1f us, ratio %.2f\n",
                PLAYERS, STREAM_RATE, service, codec, service / codec);
  }
  for (int delay : {0, 2}) {
    Latency l = MeasureLatency(delay);
    std::printf("In-process transport, delay %d: request to answer %d frames, "
                "stream record read %d frames after the write\n",
                delay, l.requestFrames, l.streamFrames);
  }
  benchmark::Shutdown();
  return 0;
}
