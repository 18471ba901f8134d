// SPDX-License-Identifier: MIT
#include "game/Multiplayer/PhotonMatchmaker.h"

#include "engine/core/Application.h"
#include "platform/network/Network.h"

namespace game {

// Builds the properties, options and lobby that matchmaking requests use, and wraps the current
// room and local player. Join filters and created rooms both take their properties from here, so a
// created room matches later requests for the same type and map.
td::net::PropertyTable PhotonMatchmaker::GenerateRoomProperties(RoomType roomType, const std::string& map) {
  return {{ROOM_TYPE_PROPERTY, td::net::NetValue(static_cast<int32_t>(roomType))},
          {ROOM_MAP_PROPERTY, td::net::NetValue(map)}};
}

td::net::RoomOptions PhotonMatchmaker::GenerateRoomOptions(RoomType type, const std::string& map,
                                                           uint8_t maxPlayers) {
  td::net::RoomOptions options;
  options.customProperties = GenerateRoomProperties(type, map);
  // Only properties named here are visible in the lobby, which random joins filter by.
  options.lobbyProperties = {ROOM_TYPE_PROPERTY, ROOM_MAP_PROPERTY};
  options.maxPlayers = maxPlayers;
  return options;
}

td::net::Lobby PhotonMatchmaker::Lobby() { return td::net::Lobby{"", td::net::LobbyKind::ASYNC_RANDOM}; }

std::optional<PhotonRoomHolder> PhotonMatchmaker::Room() {
  // Checked first because the static Network calls need a current application.
  if (!td::Application::CurrentOrNull()) return std::nullopt;
  std::optional<td::net::Room> room = td::net::Network::CurrentRoom();
  if (!room) return std::nullopt;
  return PhotonRoomHolder::With(std::move(room));
}

std::optional<td::net::Player> PhotonMatchmaker::Player() {
  if (!td::Application::CurrentOrNull()) return std::nullopt;
  return td::net::Network::LocalPlayer();
}

}  // namespace game
