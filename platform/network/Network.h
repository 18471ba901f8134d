// SPDX-License-Identifier: MIT
#pragma once
// Static access to the networking of the current application, in the style game code
// expects: Network::Connect("1.0"), Network::InRoom(), Network::Instantiate(...). Each call
// goes to Application::Current()'s NetworkService (created on first use); with several
// applications stepped in turn, each reaches its own client. The results and callbacks are
// those of NetworkClient (see NetworkClient.h and NetworkCallbacks.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/network/NetTypes.h"
#include "platform/network/NetworkClient.h"

namespace td::net {

class NetworkService;

class Network {
 public:
  static NetworkService& Service();
  static NetworkClient& Client();

  // ---- connection ---------------------------------------------------------------------
  static OpResult Connect(std::string_view gameVersion);
  static OpResult Disconnect();
  static ClientState State();
  static bool IsConnected();
  static bool IsConnectedAndReady();
  static bool InRoom();

  // ---- rooms --------------------------------------------------------------------------
  static OpResult JoinRandomRoom(const PropertyTable& expectedProperties, uint8_t expectedMaxPlayers,
                                 MatchMode mode = MatchMode::RANDOM, const Lobby& lobby = {});
  static OpResult CreateRoom(std::string_view name, const RoomOptions& options, const Lobby& lobby = {});
  static OpResult LeaveRoom();
  static std::optional<Room> CurrentRoom();
  static OpResult SetRoomCustomProperties(const PropertyTable& changes);

  // ---- players ------------------------------------------------------------------------
  static Player LocalPlayer();
  // Everyone in the room, the local player included, in join order; empty outside a room.
  static std::vector<Player> PlayerList();
  // The same without the local player.
  static std::vector<Player> OtherPlayers();
  static std::optional<Player> FindPlayer(int32_t actorNumber);
  static bool IsMasterClient();
  // Travels with Connect; a change while connected reaches the room's other players.
  static OpResult SetPlayerName(std::string name);
  static OpResult SetPlayerCustomProperties(const PropertyTable& changes);

  // ---- networked objects --------------------------------------------------------------
  // The created object, or null when refused (logged).
  static GameObject* Instantiate(std::string_view resourceName, Vector3 position, Quaternion rotation,
                                 uint8_t group = 0, std::vector<NetValue> data = {});
};

}  // namespace td::net
