// SPDX-License-Identifier: MIT
#include "platform/network/ServerDirectory.h"

#include <algorithm>
#include <tuple>

#include "platform/network/UdpTransport.h"

namespace td::net {

// Picks a server address from a fleet's listings. For a random join, FindServerWithRoom reads
// rooms server by server and puts each through OffersPlace, whose cheap flag and count tests run
// before the property match. For a create, LeastLoaded compares the load figures alone and reads
// no rooms. IsListedAddress checks address text and touches no directory.
bool OffersPlace(const ListedRoom& room, const PropertyTable& expected, uint8_t expectedMaxPlayers,
                 const std::string& gameVersion, const Lobby& lobby) {
  if (!room.visible || !room.open) return false;
  if (room.gameVersion != gameVersion || !(room.lobby == lobby)) return false;
  if (room.maxPlayers != MAX_PLAYERS_NO_LIMIT && room.playerCount >= room.maxPlayers) return false;
  if (expectedMaxPlayers != 0 && room.maxPlayers != expectedMaxPlayers) return false;
  return MatchesExpected(room.properties, expected);
}

std::optional<std::string> FindServerWithRoom(ServerDirectory& directory, std::vector<ListedServer> servers,
                                              const RoomQuery& query, const std::string& preferred,
                                              std::vector<std::string>& problems) {
  // The list is a by-value copy, so the caller's order survives; the other servers keep their
  // relative order, and rooms are read lazily until one fits.
  std::stable_partition(servers.begin(), servers.end(), [&](const ListedServer& s) { return s.address == preferred; });
  for (const ListedServer& server : servers) {
    std::string error;
    std::optional<std::vector<ListedRoom>> rooms = directory.RoomsOf(server.address, error);
    if (!rooms) {
      problems.push_back(server.address + ": " + error);
      continue;
    }
    for (const ListedRoom& room : *rooms)
      if (OffersPlace(room, query.expected, query.expectedMaxPlayers, query.gameVersion, query.lobby))
        return server.address;
  }
  return std::nullopt;
}

std::optional<std::string> LeastLoaded(const std::vector<ListedServer>& servers) {
  const ListedServer* best = nullptr;
  for (const ListedServer& s : servers) {
    // A maxPlayers of 0 counts as no limit here, so such a server is never skipped as full.
    if (s.maxPlayers != 0 && s.players >= s.maxPlayers) continue;
    // Compared field by field: 3 players and 9 rooms beats 4 players and 1 room.
    if (!best || std::tie(s.players, s.rooms, s.address) < std::tie(best->players, best->rooms, best->address))
      best = &s;
  }
  if (!best) return std::nullopt;
  return best->address;
}

bool IsListedAddress(std::string_view text) {
  std::optional<UdpEndpoint> endpoint = ParseUdpEndpoint(text);
  // Narrower than ParseUdpEndpoint, which would let '_' through.
  if (!endpoint || endpoint->host.size() > 253) return false;
  return std::all_of(endpoint->host.begin(), endpoint->host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':';
  });
}

}  // namespace td::net
