// SPDX-License-Identifier: MIT
// One second of the first town on a client in a room where other players' cars are
// streamed: each remote car's record arrives 20 times a second and the client receives it,
// smooths the copy toward it every physics step and applies its inputs, against the same
// frames in the same room with no remote cars. The records are written before the timing
// (by the car's own networked components, as the scenario's scripted players write them), so
// the figure is the client's: the in-process service relaying them, receiving, smoothing,
// and the copies' own vehicle physics driven by the received inputs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/GamePeers.h"
#include "bench/SummaryReporter.h"
#include "bench/level/FirstTown.h"
#include "engine/core/Application.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"
#include "platform/network/RoomService.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int FRAMES_PER_RECORD = 3;  // 20 records a second
constexpr float SPEED = 10;           // metres a second
constexpr int LOOP_RECORDS = 80;      // the cars drive 40 m in 4 s, then start over

struct Room {
  std::unique_ptr<td::Application> app;
  std::unique_ptr<game::GamePeers> records;
  struct Remote {
    td::net::ScriptedPeer* peer;
    int32_t view;
    std::vector<std::vector<td::net::NetValue>> records;  // LOOP_RECORDS of them
    std::vector<td::Vector3> positions;                   // where each record puts the car
  };
  std::vector<Remote> remotes;
  int next = 0;
};

Room OpenRoom(int cars) {
  Room room;
  room.app = td::bench::OpenFirstTown();
  td::Application& app = *room.app;
  td::Application::Scope scope(app);
  auto& network = app.GetService<td::net::NetworkService>();
  td::net::Network::Connect("1.0");
  for (int i = 0; i < 20 && !td::net::Network::IsConnectedAndReady(); ++i) app.Step(FRAME);
  td::net::Network::CreateRoom("", td::net::RoomOptions{});
  for (int i = 0; i < 20 && !td::net::Network::InRoom(); ++i) app.Step(FRAME);
  room.records = std::make_unique<game::GamePeers>(app);
  const std::string model = room.records->CarTemplate("car_02");
  const std::string roomName = td::net::Network::CurrentRoom() ? td::net::Network::CurrentRoom()->name : "";
  for (int i = 0; i < cars; ++i) {
    auto& peer = network.Server()->Service().AddScriptedPeer(network.Settings().applicationId, "1.0",
                                                           "P" + std::to_string(i));
    peer.JoinRoom(roomName);
    peer.SetProperties(game::PhotonPlayerHolder::PublishedProperties("car_02", "P" + std::to_string(i), "2|P|0|0.5|[False-]"));
    const td::Vector3 start(-30.0f + 3.0f * static_cast<float>(i), 0.0f, -62.5f);
    Room::Remote remote{&peer, peer.Instantiate(model, start), {}, {}};
    for (int k = 0; k < LOOP_RECORDS; ++k) {
      remote.positions.push_back(start + td::Vector3(0, 0, SPEED * k / 20.0f));
      remote.records.push_back(
          room.records->CarRecord(model, remote.positions.back(), td::Quaternion::Identity(), td::Vector3(0, 0, SPEED)));
    }
    room.remotes.push_back(std::move(remote));
  }
  app.RunFor(1, FRAME);  // every copy created and settled
  return room;
}

// One second: the remote cars drive along z and stream; the client runs its frames.
void OneSecond(Room& room) {
  td::Application::Scope scope(*room.app);
  for (int f = 0; f < FRAMES_PER_SECOND; ++f) {
    if (f % FRAMES_PER_RECORD == 0) {
      for (auto& r : room.remotes) r.peer->Stream(r.view, r.records[room.next]);
      room.next = (room.next + 1) % LOOP_RECORDS;
    }
    room.app->Step(FRAME);
  }
}

void BM_RemoteCarsSecond(benchmark::State& state) {
  Room room = OpenRoom(static_cast<int>(state.range(0)));
  for (auto _ : state) OneSecond(room);
  state.counters["remoteCars"] = static_cast<double>(room.remotes.size());
  // How far the copies are from their owners' last records: shows they follow.
  double lag = 0;
  const int last = (room.next + LOOP_RECORDS - 1) % LOOP_RECORDS;
  for (auto& r : room.remotes)
    if (td::GameObject* copy = room.app->GetService<td::net::NetworkService>().FindObject(r.view))
      lag += td::Vector3::Distance(copy->transform()->GetPosition(), r.positions[last]) / room.remotes.size();
  state.counters["copyLagM"] = lag;
}

}  // namespace

BENCHMARK(BM_RemoteCarsSecond)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// Reported, not held to a goal: the second with 20 remote cars against the same second with
// none, and what one remote car adds.
int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double empty = reporter.Micros("BM_RemoteCarsSecond/0");
  const double full = reporter.Micros("BM_RemoteCarsSecond/20");
  if (empty > 0 && full > 0)
    std::printf("remote_cars_20_vs_0_ratio=%.2f (reported, no goal) second_ms_0=%.2f second_ms_20=%.2f per_car_ms=%.3f\n",
                full / empty, empty / 1000, full / 1000, (full - empty) / 1000 / 20);
  benchmark::Shutdown();
  return 0;
}
