// SPDX-License-Identifier: MIT
#pragma once
// The matchmaker component: connects, joins a random room of a room type and a map
// (creating one when none matches), switches rooms, and turns the networking client's
// callbacks into one stream of matchmaker events. The level controller derives from it and
// overrides OnMatchmakerEvent.
//
// The pending request (tempRoomType, tempRoomMap, tempMaxPlayers) lives from a join
// request until the next joined-room or random-join-failed callback, or until a
// connected-to-master callback consumes it. Clearing it means UNDEFINED, 0 and
// "map_undefined".
//
// Callbacks, each with its log line, in this order:
//   joined room         "Room joined"; clear the request; ROOM_JOINED
//   left room           "Left room"
//   connected to master "Connected to master"; CONNECTED; then the pending request is
//                       joined, or with none: "Failed to join room. Empty temp state! Exit
//                       matchmaker.", clear, FAIL_TO_JOIN_ROOM
//   connection failed   CONNECTION_LOST(cause), then "Connection fail <cause>"
//   disconnected        "Disconnected"; DISCONNECTED
//   random join failed  with a request: "Failed to join room. <type> map <map>" and a
//                       create with it; without: the empty-state line and
//                       FAIL_TO_JOIN_ROOM; the request is cleared in both cases
//   create failed       "Failed to create room. Exit matchmaker."; FAIL_TO_CREATE_ROOM
//   player connected    "Player connected <name>"; PLAYER_CONNECTED(player)
//   player disconnected "Player disconnected <name>"; PLAYER_DISCONNECTED(player)
//
// The component listens while it is enabled. It reaches the network of its own
// application (the NetworkService), so several applications stepped in turn each have
// their own matchmaker.

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Behaviour.h"
#include "game/Multiplayer/MatchmakerTypes.h"
#include "platform/network/NetTypes.h"
#include "platform/network/NetworkCallbacks.h"

namespace td::net {
class NetworkClient;
}

namespace game {

// What an event carries: nothing, the player (PLAYER_CONNECTED, PLAYER_DISCONNECTED) or
// the disconnect cause (CONNECTION_LOST).
using MatchmakerEventArg = std::variant<std::monostate, td::net::Player, td::net::DisconnectCause>;

class PhotonMatchmakerBehaviour : public td::Behaviour, public td::net::NetworkCallbacks {
  TD_TYPE(PhotonMatchmakerBehaviour, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PhotonMatchmakerBehaviour>& t);

  // The pending request.
  RoomType tempRoomType = RoomType::UNDEFINED;  // UNDEFINED: nothing pending
  std::string tempRoomMap;
  uint8_t tempMaxPlayers = 0;

  void OnEnable() override;
  void OnDisable() override;

  // ---- requests -----------------------------------------------------------------------
  // Connects with the networking settings and this game version. A refusal (already
  // connected, say) is logged; nothing else happens.
  void Connect(std::string version);
  void Disconnect();
  // Joins a random room of that type, map and size; creates one when none matches. While
  // in a room it raises SWITCH_ROOM_STARTED and leaves first; the join follows the
  // connected-to-master callback. A request that cannot be sent now (not connected yet,
  // a join under way) stays pending and is sent on the next connected-to-master.
  virtual void JoinRace(RoomType type, std::string mapId, uint8_t maxPlayers);
  // Creates a room of that type, map and size, the service naming it.
  virtual void CreateRace(RoomType type, std::string mapId, uint8_t maxPlayers);
  // JoinRace(FREE_RIDE, "map_undefined", FREE_RIDE_PLAYERS_COUNT); the map given is not
  // used.
  virtual void JoinFreeRide(std::string mapId);

  // ---- events -------------------------------------------------------------------------
  // Derived classes override this one; the base does nothing. A class that overrides it
  // and wants the one-argument form too adds `using PhotonMatchmakerBehaviour::OnMatchmakerEvent;`.
  virtual void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArg& arg);
  void OnMatchmakerEvent(MatchmakerEventType e);

  // ---- networking callbacks -----------------------------------------------------------
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnConnectedToMaster() override;
  void OnConnectionFailed(td::net::DisconnectCause cause) override;
  void OnDisconnected(td::net::DisconnectCause cause) override;
  void OnJoinRandomFailed(td::net::ErrorCode code, const std::string& message) override;
  void OnCreateRoomFailed(td::net::ErrorCode code, const std::string& message) override;
  void OnPlayerConnected(const td::net::Player& player) override;
  void OnPlayerDisconnected(const td::net::Player& player) override;

  // Scene and scenario form of JoinRace and CreateRace with one text argument
  // "<type>|<map>|<maxPlayers>" (type by name or number, maxPlayers 0..255). A malformed
  // argument is logged and changes nothing.
  void JoinRaceByText(std::string request);
  void CreateRaceByText(std::string request);

 private:
  td::net::NetworkClient& Client() const;
  void ClearRequest();
  void StoreRequest(RoomType type, const std::string& mapId, uint8_t maxPlayers);
};

}  // namespace game
