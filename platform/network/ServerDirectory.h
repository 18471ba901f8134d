// SPDX-License-Identifier: MIT
#pragma once
// A directory of room servers shared by a fleet: each server lists itself (its address and
// load) and the rooms it holds with what the lobby shows of them. A client with a
// directory asks it before connecting: a random join goes to a server that lists a
// matching room with a free place, a create to the least-loaded server. Without one the
// client connects to its settings' address as always.
//
// What a directory returns was written by other processes (or by hand): an implementation
// hands out only entries it parsed, and `address` is always a checked "HOST:PORT".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/network/NetTypes.h"
#include "platform/network/NetValue.h"

namespace td::net {

struct ListedServer {
  std::string address;  // "HOST:PORT" of its UDP port
  uint32_t players = 0;
  uint32_t rooms = 0;
  uint32_t maxPlayers = 0;  // the most peers it admits
  std::string version;      // the server build's version
};

struct ListedRoom {
  std::string name;
  std::string gameVersion;
  Lobby lobby;
  PropertyTable properties;  // the lobby-visible ones
  uint8_t maxPlayers = MAX_PLAYERS_NO_LIMIT;
  bool visible = true;
  bool open = true;
  uint32_t playerCount = 0;
};

class ServerDirectory {
 public:
  virtual ~ServerDirectory() = default;
  // The servers alive now; nullopt and the reason when the directory cannot be read.
  virtual std::optional<std::vector<ListedServer>> LiveServers(std::string& error) = 0;
  // The rooms one live server lists; nullopt and the reason when they cannot be read.
  virtual std::optional<std::vector<ListedRoom>> RoomsOf(const std::string& address, std::string& error) = 0;
};

// What a random join with these filters would accept: visible, open, a free place, the same
// game version and lobby, every expected property equal (type-strict), and the expected
// maximum when it is not 0.
bool OffersPlace(const ListedRoom& room, const PropertyTable& expected, uint8_t expectedMaxPlayers,
                 const std::string& gameVersion, const Lobby& lobby);

// What a random join asks for, as OffersPlace reads it.
struct RoomQuery {
  PropertyTable expected;
  uint8_t expectedMaxPlayers = 0;
  std::string gameVersion;
  Lobby lobby;
};

// The first of the listed servers (`preferred`, a "HOST:PORT", before the others) whose
// listed rooms offer a place to the query; nullopt when none does. A server whose rooms
// cannot be read is passed over, its reason added to `problems`.
std::optional<std::string> FindServerWithRoom(ServerDirectory& directory, std::vector<ListedServer> servers,
                                              const RoomQuery& query, const std::string& preferred,
                                              std::vector<std::string>& problems);

// The server with the fewest players (then rooms, then the smaller address), among those
// with a free place; nullopt when none has one.
std::optional<std::string> LeastLoaded(const std::vector<ListedServer>& servers);

// "HOST:PORT" as the directory accepts it: a host of letters, digits, '.', '-' or ':' (at
// most 253 bytes) and a port 1..65535.
bool IsListedAddress(std::string_view text);

}  // namespace td::net
