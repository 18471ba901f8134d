// SPDX-License-Identifier: MIT
#pragma once
// The messages between client and room service. Operations go from client to service on
// the reliable ordered channel, except StreamOp (unreliable sequenced); events go back the
// same way, StreamRelay on the unreliable channel. Codec.h turns them into bytes.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/network/NetTypes.h"
#include "platform/network/NetValue.h"

namespace td::net {

// Bumped whenever the byte layout changes; a mismatch refuses the connection.
inline constexpr uint8_t PROTOCOL_VERSION = 2;

// ---- client -> service -----------------------------------------------------------------

struct ConnectOp {
  uint8_t protocolVersion = PROTOCOL_VERSION;
  std::string applicationId;
  std::string gameVersion;
  std::string playerName;
  PropertyTable properties;  // the local player's properties set before connecting
};

struct JoinRandomOp {
  PropertyTable expectedProperties;
  uint8_t expectedMaxPlayers = 0;  // 0: any size
  MatchMode mode = MatchMode::RANDOM;
  Lobby lobby;
};

struct JoinRoomOp {
  std::string roomName;
};

struct CreateRoomOp {
  std::string roomName;  // empty: the service assigns a unique name
  RoomOptions options;
  Lobby lobby;
};

struct LeaveRoomOp {};

struct SetPlayerPropertiesOp {
  PropertyTable changes;
};

struct SetRoomPropertiesOp {
  PropertyTable changes;
};

struct InstantiateOp {
  std::string resourceName;
  Vector3 position;
  Quaternion rotation;
  uint8_t group = 0;
  std::vector<int32_t> viewIds;
  std::vector<NetValue> data;
};

struct StreamOp {
  int32_t viewId = 0;
  uint32_t sequence = 0;
  std::vector<NetValue> items;
};

// The name other players see, changed while connected (ConnectOp carries the first one).
struct SetPlayerNameOp {
  std::string name;
};

using ClientMessage = std::variant<ConnectOp, JoinRandomOp, JoinRoomOp, CreateRoomOp, LeaveRoomOp,
                                   SetPlayerPropertiesOp, SetRoomPropertiesOp, InstantiateOp,
                                   StreamOp, SetPlayerNameOp>;

// ---- service -> client -----------------------------------------------------------------

struct ConnectRefusedEvent {
  DisconnectCause cause = DisconnectCause::CONNECT_REFUSED;
};

struct ConnectedToMasterEvent {};

struct PlayerRecord {
  int32_t actorNumber = 0;
  std::string name;
  PropertyTable properties;
};

// One per player already in the room (the joiner included), sent before JoinedRoomEvent,
// so that no single message has to carry every player's properties.
struct RoomPlayerEvent {
  PlayerRecord player;
};

struct JoinedRoomEvent {
  std::string roomName;
  PropertyTable properties;
  std::vector<std::string> lobbyProperties;
  uint8_t maxPlayers = 0;
  bool visible = true;
  bool open = true;
  int32_t masterActor = 0;
  int32_t localActor = 0;
};

struct JoinFailedEvent {
  bool randomJoin = true;  // false: a join by name
  ErrorCode code = ErrorCode::NONE;
  std::string message;
};

struct CreateFailedEvent {
  ErrorCode code = ErrorCode::NONE;
  std::string message;
};

struct LeftRoomEvent {};

struct PlayerJoinedEvent {
  PlayerRecord player;
};

struct PlayerLeftEvent {
  int32_t actorNumber = 0;
  int32_t masterActor = 0;  // the master after the departure
};

// replace = true: `changes` is the player's whole table (sent to correct a client whose
// own change the service refused).
struct PlayerPropertiesEvent {
  int32_t actorNumber = 0;
  bool replace = false;
  PropertyTable changes;
};

struct RoomPropertiesEvent {
  bool replace = false;
  PropertyTable changes;
};

struct InstantiatedEvent {
  std::string resourceName;
  Vector3 position;
  Quaternion rotation;
  uint8_t group = 0;
  std::vector<int32_t> viewIds;
  int32_t ownerActor = 0;
  std::vector<NetValue> data;
};

struct InstantiateRefusedEvent {
  int32_t firstViewId = 0;
  ErrorCode code = ErrorCode::NONE;
  std::string message;
};

// Objects named by their first view id.
struct ObjectsDestroyedEvent {
  std::vector<int32_t> firstViewIds;
};

struct OperationRefusedEvent {
  ErrorCode code = ErrorCode::NONE;
  std::string message;
};

struct StreamRelayEvent {
  int32_t viewId = 0;
  uint32_t sequence = 0;
  int32_t senderActor = 0;
  std::vector<NetValue> items;
};

// A player's new name. To the player itself (its own actor number, or 0 outside a room)
// it puts back the name the service kept after refusing a change.
struct PlayerNameEvent {
  int32_t actorNumber = 0;
  std::string name;
};

using ServerMessage =
    std::variant<ConnectRefusedEvent, ConnectedToMasterEvent, RoomPlayerEvent, JoinedRoomEvent,
                 JoinFailedEvent, CreateFailedEvent, LeftRoomEvent, PlayerJoinedEvent,
                 PlayerLeftEvent, PlayerPropertiesEvent, RoomPropertiesEvent, InstantiatedEvent,
                 InstantiateRefusedEvent, ObjectsDestroyedEvent, OperationRefusedEvent,
                 StreamRelayEvent, PlayerNameEvent>;

// True when a sequence number is newer than another, with wrap-around (serial numbers).
inline bool SequenceNewer(uint32_t candidate, uint32_t last) {
  return static_cast<int32_t>(candidate - last) > 0;
}

}  // namespace td::net
