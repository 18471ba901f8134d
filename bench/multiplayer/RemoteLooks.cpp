// SPDX-License-Identifier: MIT
// Memory of one other player's cars on a client: the player publishes a tuning state with
// one decal and puts N cars in the room; the figure is the growth of this process's
// resident memory from before the cars were created to after they are dressed. Reported,
// not held to a goal (bench/README.md, "Opponents' decals").
//   bench_RemoteLooks [CARS] [DECAL_SIDE]      (defaults: 100 cars, a 512 x 512 decal; 0: none)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Texture2D.h"
#include "game/Garage/TextureSerializer.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"
#include "platform/network/RoomService.h"

namespace {

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A painted decal: a band of colour across a transparent square, as a brush leaves it.
std::string DecalState(int side) {
  if (side <= 0) return "0|LOOKS|0|0.5|[False-]";
  td::Texture2D decal(side, side, td::TextureFormat::RGBA32, false);
  for (int y = side / 3; y < side / 2; ++y)
    for (int x = 0; x < side; ++x) decal.SetPixel32(x, y, {uint8_t(x), uint8_t(y), 200, 255});
  return "0|LOOKS|0|0.5|[True-" + game::TextureSerializer::Texture2DToBase64(decal) + "]";
}

}  // namespace

int main(int argc, char** argv) {
  const int cars = argc > 1 ? std::atoi(argv[1]) : 100;
  const int side = argc > 2 ? std::atoi(argv[2]) : 512;
  td::Application app;
  td::Application::Scope scope(app);
  game::RegisterMultiplayer(app);
  game::CarPrefabs::Register(app);
  auto server = std::make_shared<td::net::LocalRoomServer>();
  auto& network = app.GetService<td::net::NetworkService>();
  network.UseServer(server);
  td::net::Network::Connect("1.0");
  for (int i = 0; i < 20 && !td::net::Network::IsConnectedAndReady(); ++i) app.Step(0.02);
  td::net::Network::CreateRoom("", td::net::RoomOptions{});
  for (int i = 0; i < 20 && !td::net::Network::InRoom(); ++i) app.Step(0.02);

  const std::string state = DecalState(side);
  const std::string model = game::CarPrefabs::Models()[1].PrefabName(game::CarModelKind::NETWORK);
  td::net::ScriptedPeer& peer = server->Service().AddScriptedPeer("towndrive-local", "1.0", "Bob");
  peer.JoinRoom(td::net::Network::CurrentRoom()->name);
  peer.SetProperties(game::PhotonPlayerHolder::PublishedProperties("car_02", "Bob", state));
  app.Step(0.02);
  // One car first, so the figure is what each further car adds, not the first car's set-up.
  peer.Instantiate(model, td::Vector3(0, 0, 0));
  app.Step(0.02);
  const long before = ResidentKb();
  for (int i = 1; i < cars; ++i) peer.Instantiate(model, td::Vector3(4.0f * float(i % 20), 0, 4.0f * float(i / 20)));
  app.Step(0.02);
  app.Step(0.02);
  const long after = ResidentKb();
  std::printf("remote_looks cars=%d decal=%dx%d state_chars=%zu rss_growth_mb=%.1f per_car_kb=%.0f (reported, no goal)\n",
              cars, side, side, state.size(), double(after - before) / 1024.0,
              cars > 1 ? double(after - before) / double(cars - 1) : 0.0);
  return 0;
}
