// SPDX-License-Identifier: MIT
#pragma once
// The lobby directory on Redis (keys and entries in LobbyEntries.h): what matchmaking reads
// and what each towndrive-server writes. Reads skip an entry that does not parse (a key
// edited by hand, a wrong type) with one warning naming the key, so nothing unparsed ever
// becomes an address to connect to. Every call is one or a few pipelined round trips,
// each bounded by the time-out; the link is made on first use and again after a failure.
// Not thread-safe: one owner.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/lobby/RedisConnection.h"
#include "platform/network/ServerDirectory.h"

namespace td::lobby {

inline constexpr int LOBBY_TIMEOUT_MS = 500;

class RedisLobby final : public net::ServerDirectory {
 public:
  // log (not owned, may be null) hears the skipped entries.
  RedisLobby(LobbyAddress address, Log* log, int timeoutMs = LOBBY_TIMEOUT_MS);

  std::optional<std::vector<net::ListedServer>> LiveServers(std::string& error) override;
  std::optional<std::vector<net::ListedRoom>> RoomsOf(const std::string& address, std::string& error) override;

  // Writes this server's entry and replaces its rooms, in one transaction; both expire
  // after expiryMs unless written again.
  bool Publish(const net::ListedServer& self, const std::vector<net::ListedRoom>& rooms, uint32_t expiryMs,
               std::string& error);
  // Removes this server's entry and rooms at once (a server that stops cleanly).
  bool Withdraw(const std::string& address, std::string& error);

  const LobbyAddress& Address() const { return address_; }

 private:
  void Skip(const std::string& key, const std::string& why);

  LobbyAddress address_;
  Log* log_;
  RedisConnection redis_;
};

// Opens a lobby address for a client's matchmaking (NetworkService::SetDirectoryOpener);
// null and the reason when the address is not one. Nothing is connected yet.
std::unique_ptr<net::ServerDirectory> OpenLobbyDirectory(const std::string& address, Log& log, std::string& error);

}  // namespace td::lobby
