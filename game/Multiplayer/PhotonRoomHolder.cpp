// SPDX-License-Identifier: MIT
#include "game/Multiplayer/PhotonRoomHolder.h"

#include "engine/core/Application.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "platform/network/Network.h"

namespace game {

namespace {

// Wraps a copy of one room, reads its type and map from the room's custom properties and writes
// edited values back. With stores the room and fills the two fields; afterwards the setters change
// the fields while the getters keep reading the stored room. Save sends the fields to the network
// and, once they are accepted, merges them into the stored room so that fields and getters agree
// again.
std::string RoomText(const td::net::Room& room) {
  std::string text = "'" + room.name + "' " + std::to_string(room.playerCount) + "/";
  text += room.maxPlayers == td::net::MAX_PLAYERS_NO_LIMIT ? "any" : std::to_string(room.maxPlayers);
  text += " players";
  if (!room.open) text += ", closed";
  if (!room.visible) text += ", hidden";
  return text;
}

}  // namespace

PhotonRoomHolder PhotonRoomHolder::With(std::optional<td::net::Room> room) {
  PhotonRoomHolder holder;
  holder.room_ = std::move(room);
  // Must follow the assignment of room_: Type and Map read it and would give their defaults on an
  // empty holder.
  holder.type = holder.Type();
  holder.map = holder.Map();
  return holder;
}

RoomType PhotonRoomHolder::Type() const {
  if (!room_) return RoomType::UNDEFINED;
  const td::net::NetValue* value = td::net::FindProperty(room_->properties, PhotonMatchmaker::ROOM_TYPE_PROPERTY);
  const int32_t* number = value ? value->Get<int32_t>() : nullptr;
  return number ? static_cast<RoomType>(*number) : RoomType::UNDEFINED;
}

std::string PhotonRoomHolder::Map() const {
  if (!room_) return PhotonMatchmaker::MAP_PROPERTY_UNDEFINED;
  const td::net::NetValue* value = td::net::FindProperty(room_->properties, PhotonMatchmaker::ROOM_MAP_PROPERTY);
  const std::string* text = value ? value->Get<std::string>() : nullptr;
  return text ? *text : PhotonMatchmaker::MAP_PROPERTY_UNDEFINED;
}

PhotonRoomHolder& PhotonRoomHolder::Save() {
  td::Application* app = td::Application::CurrentOrNull();
  if (!app) return *this;
  std::optional<td::net::Room> current = td::net::Network::CurrentRoom();
  // The client may have changed rooms since With copied this one, so the names are compared at the
  // moment of saving; otherwise the type and map would land in a different room.
  if (!room_ || !current || current->name != room_->name) {
    app->GetLog().Warning("PhotonRoomHolder: room properties not saved: not in room " +
                          (room_ ? "'" + room_->name + "'" : std::string("(none)")));
    return *this;
  }
  td::net::PropertyTable changes = PhotonMatchmaker::GenerateRoomProperties(type, map);
  td::net::OpResult result = td::net::Network::SetRoomCustomProperties(changes);
  if (result != td::net::OpResult::OK) {
    app->GetLog().Warning(std::string("PhotonRoomHolder: room properties not saved: ") +
                          td::net::OpResultName(result));
    return *this;
  }
  // Reached after an OK result, so a refused write leaves Type and Map reading the old values
  // while the fields keep the edited ones.
  td::net::MergeProperties(room_->properties, changes);
  return *this;
}

bool PhotonRoomHolder::Full() const {
  return room_ && static_cast<int>(room_->maxPlayers) == room_->playerCount;
}

std::string PhotonRoomHolder::ToString() const {
  return "PhotonRoom=" + (room_ ? RoomText(*room_) : std::string("none")) + ", Type=" + RoomTypeName(type) +
         ", Map=" + map;
}

}  // namespace game
