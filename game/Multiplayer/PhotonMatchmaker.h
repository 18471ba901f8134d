// SPDX-License-Identifier: MIT
#pragma once
// The matchmaker's static side: the room and player property keys, the room options and
// expected properties of a request, the lobby, and wrappers of the current room and of the
// local player. Everything reads the current application's network client.

#include <cstdint>
#include <optional>
#include <string>

#include "game/Multiplayer/MatchmakerTypes.h"
#include "game/Multiplayer/PhotonRoomHolder.h"
#include "platform/network/NetTypes.h"

namespace game {

class PhotonMatchmaker {
 public:
  // Room properties, both published to the lobby so that a random join can filter by them.
  static constexpr const char* ROOM_TYPE_PROPERTY = "room_type";  // 32-bit int: a RoomType
  static constexpr const char* ROOM_MAP_PROPERTY = "room_map";    // string: the level's scene name
  // The map of no request, and of a room without a map property.
  static constexpr const char* MAP_PROPERTY_UNDEFINED = "map_undefined";
  static constexpr uint8_t MAX_PLAYERS_NO_LIMIT = 0;
  static constexpr uint8_t FREE_RIDE_PLAYERS_COUNT = 20;
  static constexpr const char* FREE_RIDE_MAP = "0000.Free_Ride";  // nothing reads it

  // Player properties, published by the players' profile holders.
  static constexpr const char* PLAYER_CAR_PROPERTY = "player_car";
  static constexpr const char* PLAYER_CAR_COLOR_PROPERTY = "car_color";
  static constexpr const char* PLAYER_NICKNAME_PROPERTY = "nickname";
  static constexpr const char* PLAYER_CARNUMBER_PROPERTY = "car_number";
  static constexpr const char* PLAYER_TUNING_STATE_PROPERTY = "tuning_state";

  // {"room_type": int32 roomType, "room_map": map}.
  static td::net::PropertyTable GenerateRoomProperties(RoomType roomType, const std::string& map);
  // Those properties, the lobby property names ["room_type", "room_map"] in that order and
  // the room size; visible and open as by default.
  static td::net::RoomOptions GenerateRoomOptions(RoomType type, const std::string& map, uint8_t maxPlayers);
  // A new descriptor each time: no name, the asynchronous-random lobby kind.
  static td::net::Lobby Lobby();

  // A holder of the current room while the client is in one, else nothing.
  static std::optional<PhotonRoomHolder> Room();
  // The local player (always present once an application runs); nothing without an
  // application. The profile holder of the player properties wraps it.
  static std::optional<td::net::Player> Player();
};

}  // namespace game
