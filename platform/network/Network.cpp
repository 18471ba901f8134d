// SPDX-License-Identifier: MIT
#include "platform/network/Network.h"

#include "engine/core/Application.h"
#include "platform/network/NetworkService.h"

namespace td::net {

// Forwards static calls to the networking of the application that is current at the moment of the
// call. Nothing is cached between calls: Service() asks Application::Current() each time, so
// stepping another application redirects the same call to that application's client. Most
// functions go on to Client(), while Instantiate stops at the service.
NetworkService& Network::Service() { return Application::Current().GetService<NetworkService>(); }
NetworkClient& Network::Client() { return Service().Client(); }

OpResult Network::Connect(std::string_view gameVersion) { return Client().Connect(gameVersion); }
OpResult Network::Disconnect() { return Client().Disconnect(); }
ClientState Network::State() { return Client().State(); }
bool Network::IsConnected() { return Client().IsConnected(); }
bool Network::IsConnectedAndReady() { return Client().IsConnectedAndReady(); }
bool Network::InRoom() { return Client().InRoom(); }

OpResult Network::JoinRandomRoom(const PropertyTable& expectedProperties, uint8_t expectedMaxPlayers,
                                 MatchMode mode, const Lobby& lobby) {
  return Client().JoinRandomRoom(expectedProperties, expectedMaxPlayers, mode, lobby);
}
OpResult Network::CreateRoom(std::string_view name, const RoomOptions& options, const Lobby& lobby) {
  return Client().CreateRoom(name, options, lobby);
}
OpResult Network::LeaveRoom() { return Client().LeaveRoom(); }
std::optional<Room> Network::CurrentRoom() { return Client().CurrentRoom(); }
OpResult Network::SetRoomCustomProperties(const PropertyTable& changes) {
  return Client().SetRoomProperties(changes);
}

Player Network::LocalPlayer() { return Client().LocalPlayer(); }
std::vector<Player> Network::PlayerList() { return Client().Players(); }
std::vector<Player> Network::OtherPlayers() {
  // Players() returns copies, so dropping the local player here leaves the client's room
  // untouched. The isLocal flag was set when the copies were made.
  std::vector<Player> players = Client().Players();
  std::erase_if(players, [](const Player& p) { return p.isLocal; });
  return players;
}
std::optional<Player> Network::FindPlayer(int32_t actorNumber) { return Client().FindPlayer(actorNumber); }
bool Network::IsMasterClient() { return Client().IsMasterClient(); }
// The name is taken by value and moved on, so a caller passing a temporary pays for no copy.
OpResult Network::SetPlayerName(std::string name) { return Client().SetLocalPlayerName(std::move(name)); }
OpResult Network::SetPlayerCustomProperties(const PropertyTable& changes) {
  return Client().SetLocalPlayerProperties(changes);
}

GameObject* Network::Instantiate(std::string_view resourceName, Vector3 position, Quaternion rotation,
                                 uint8_t group, std::vector<NetValue> data) {
  // This goes through the service rather than the client because game code wants the created
  // object, whereas NetworkClient::Instantiate answers with a result code and view ids.
  return Service().Instantiate(resourceName, position, rotation, group, std::move(data));
}

}  // namespace td::net
