// SPDX-License-Identifier: MIT
#pragma once
// A wrapper of one room that reads and writes its type and map properties. A holder is a
// short-lived value: it keeps the room as it was when made (With) and does not follow
// later changes; ask PhotonMatchmaker::Room() again for a fresh one.

#include <optional>
#include <string>

#include "game/Multiplayer/MatchmakerTypes.h"
#include "platform/network/NetTypes.h"

namespace game {

class PhotonRoomHolder {
 public:
  // A holder for the room (or for none), with `type` and `map` read from it.
  static PhotonRoomHolder With(std::optional<td::net::Room> room);

  const std::optional<td::net::Room>& PhotonRoom() const { return room_; }

  // The values Save writes.
  RoomType type = RoomType::UNDEFINED;
  std::string map = "map_undefined";

  // "room_type" of the room's properties; UNDEFINED when absent, of another type than a
  // 32-bit int, or without a room.
  RoomType Type() const;
  // Sets the field `type` only.
  void SetType(RoomType value) { type = value; }
  // "room_map" of the room's properties; "map_undefined" when absent, not a string, or
  // without a room.
  std::string Map() const;
  // Sets the field `map` only.
  void SetMap(std::string value) { map = std::move(value); }

  // Writes {"room_type": type, "room_map": map} into the room's properties (through the
  // current application's client) and into this holder's copy. Only while that client is
  // in this very room; otherwise nothing is written and a warning is logged.
  PhotonRoomHolder& Save();

  // False without a room; else whether the room's maximum equals its player count.
  bool Full() const;

  // "PhotonRoom={0}, Type={1}, Map={2}": the room's text ("none" without a room), the name
  // of `type` and `map`.
  std::string ToString() const;

 private:
  std::optional<td::net::Room> room_;
};

}  // namespace game
