// SPDX-License-Identifier: MIT
// One room of 5, 20, 50 or 100 players, each streaming a car state record 10 times a second.
// Compares the service's cost of one second of that traffic (its pumps, the in-process
// transport's delivery included) with its floor: a byte-level relay doing the same checks
// and writing byte-identical relay frames (checked before the run), one shared frame handed
// to each recipient's queue. Both run interleaved, nine repetitions each. Goal: the
// service's median at most 1.2x the floor's at every room size. Also measures the
// in-process transport's latency in frames (a frame = every client pumps once, then the
// service).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/SummaryReporter.h"
#include "bench/network/ByteRelay.h"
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

// The floor: the same second of records as the bytes that arrive from the clients, relayed
// by plain code that does the service's checks and nothing else. Each record's frame and
// items are walked once (kinds, tags, lengths, bools, nothing trailing), its view looked up
// in a hash table (known, owned by the sender, newer sequence number), and its relay
// written as the relay's fixed header followed by the record's item bytes copied verbatim;
// one shared frame is queued for every other player.
namespace plain {

using td::bench::ByteRelay;

struct View {
  int32_t owner = 0;
  uint32_t last = 0;
  bool streamed = false;
};

struct Arrival {
  LinkId link = 0;
  Bytes bytes;
};

class Relay {
 public:
  explicit Relay(int players) : actorByLink_(static_cast<size_t>(players) + 1), queues_(static_cast<size_t>(players)) {
    for (int actor = 1; actor <= players; ++actor) {
      actorByLink_[static_cast<size_t>(actor)] = actor;
      views_[actor * VIEW_ID_RANGE + 1] = View{actor, 0, false};
    }
  }
  // The relay frame of one arriving record, or null when a check refused it.
  std::shared_ptr<const Bytes> Frame(const Arrival& a, int32_t& sender) {
    const Bytes& b = a.bytes;
    int32_t viewId = 0;
    uint32_t sequence = 0;
    if (!ByteRelay::ReadRecord(b.data(), b.size(), viewId, sequence)) return nullptr;
    sender = a.link < actorByLink_.size() ? actorByLink_[a.link] : 0;
    auto view = views_.find(viewId);
    if (view == views_.end() || view->second.owner != sender ||
        (view->second.streamed && !SequenceNewer(sequence, view->second.last)))
      return nullptr;
    view->second.last = sequence;
    view->second.streamed = true;
    auto frame = std::make_shared<Bytes>(ByteRelay::RelaySize(b.size()));
    ByteRelay::WriteRelay(b.data(), b.size(), sender, frame->data());
    return frame;
  }
  // Relays one record to every other player; false when it was refused.
  bool Relay1(const Arrival& a) {
    int32_t sender = 0;
    auto frame = Frame(a, sender);
    if (!frame) return false;
    for (size_t r = 0; r < queues_.size(); ++r)
      if (static_cast<int32_t>(r) + 1 != sender) queues_[r].push_back(frame);
    return true;
  }
  void TakeDeliveries() {
    for (auto& q : queues_) {
      for (auto& f : q) benchmark::DoNotOptimize(f->data());
      q.clear();
    }
  }
  void Restart() {
    for (auto& [id, view] : views_) view.streamed = false;
  }

 private:
  std::vector<int32_t> actorByLink_;
  std::unordered_map<int32_t, View> views_;
  std::vector<std::vector<std::shared_ptr<const Bytes>>> queues_;
};

// One second of records: a record per player and frame, player p on link p.
std::vector<Arrival> SecondOfRecords(int players) {
  std::vector<Arrival> arriving;
  for (int f = 0; f < STREAM_RATE; ++f) {
    for (int player = 1; player <= players; ++player) {
      arriving.push_back({static_cast<LinkId>(player),
                          EncodeClientMessage(StreamOp{player * VIEW_ID_RANGE + 1, static_cast<uint32_t>(f + 1),
                                                       CarRecord(static_cast<float>(f))},
                                              CodecLimits{})
                              .bytes});
    }
  }
  return arriving;
}

// The relay frame the service sends for a record of player 1 to player 2, over the
// in-process transport, read raw.
Bytes ServiceRelayOf(const Bytes& record) {
  Log log;
  InProcessHub hub;
  RoomService service{log, hub};
  service.RegisterTemplate("Car");
  CodecLimits limits;
  auto a = hub.CreateClientTransport();
  auto b = hub.CreateClientTransport();
  std::vector<TransportEvent> got;
  auto send = [&](Transport& t, const ClientMessage& m) {
    t.Send(Channel::RELIABLE, EncodeClientMessage(m, limits).bytes);
    service.Pump();
    a->Poll(got);
    b->Poll(got);
  };
  a->Open(hub.Address());
  b->Open(hub.Address());
  send(*a, ConnectOp{PROTOCOL_VERSION, "bench", "1.0", "a", {}});
  send(*b, ConnectOp{PROTOCOL_VERSION, "bench", "1.0", "b", {}});
  send(*a, CreateRoomOp{"floor", {}, {}});
  send(*b, JoinRoomOp{"floor"});
  send(*a, InstantiateOp{"Car", {}, {}, 0, {VIEW_ID_RANGE + 1}, {}});
  a->Send(Channel::UNRELIABLE_SEQUENCED, record);
  service.Pump();
  got.clear();
  b->Poll(got);
  for (const TransportEvent& e : got)
    if (e.channel == Channel::UNRELIABLE_SEQUENCED) return Bytes(e.Frame().begin(), e.Frame().end());
  return {};
}

// The floor's frames are the service's, byte for byte: the codec's relay of every record,
// and what the service itself sent for the first.
bool SameAsService(const std::vector<Arrival>& arriving, int players) {
  Relay relay(players);
  for (const Arrival& a : arriving) {
    int32_t sender = 0;
    auto frame = relay.Frame(a, sender);
    auto op = DecodeClientMessage(a.bytes, CodecLimits{});
    if (!frame || !op.Ok()) return false;
    auto& record = std::get<StreamOp>(*op.message);
    auto expected = EncodeServerMessage(
        StreamRelayEvent{record.viewId, record.sequence, sender, std::move(record.items)}, CodecLimits{});
    if (*frame != expected.bytes) return false;
  }
  int32_t sender = 0;
  Relay first(players);
  return *first.Frame(arriving.front(), sender) == ServiceRelayOf(arriving.front().bytes);
}

}  // namespace plain

void Floor_SecondOfTraffic(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const std::vector<plain::Arrival> arriving = plain::SecondOfRecords(players);
  if (!plain::SameAsService(arriving, players)) {
    state.SkipWithError("the floor's relay frames differ from the service's");
    return;
  }
  plain::Relay relay(players);
  for (auto _ : state) {
    relay.Restart();  // the same second again: sequence numbers start over
    for (size_t i = 0; i < arriving.size(); ++i) {
      if (!relay.Relay1(arriving[i])) {
        state.SkipWithError("record refused");
        return;
      }
      if (i % static_cast<size_t>(players) == static_cast<size_t>(players) - 1) relay.TakeDeliveries();
    }
  }
}

constexpr int REPETITIONS = 9;
BENCHMARK(Service_SecondOfTraffic)->Arg(5)->Arg(20)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)->Repetitions(REPETITIONS)->DisplayAggregatesOnly(true);
BENCHMARK(Floor_SecondOfTraffic)->Arg(5)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(0.2)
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
  constexpr double GOAL = 1.2;
  std::printf("room_traffic_vs_byte_relay");
  bool met = true, any = false;
  for (int players : {5, 20, 50, 100}) {
    const std::string arg = "/" + std::to_string(players);
    const double service = reporter.Median("Service_SecondOfTraffic" + arg + "");
    const double relay = reporter.Median("Floor_SecondOfTraffic" + arg + "");
    if (service <= 0 || relay <= 0) continue;
    any = true;
    met &= service / relay <= GOAL;
    std::printf(" %dp=%.2f (service %.1f us, floor %.1f us)", players, service / relay, service, relay);
  }
  std::printf(" (goal <= %.1f each, one second of traffic at %d records/s per player) [%s]\n", GOAL, STREAM_RATE,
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
