// SPDX-License-Identifier: MIT
#pragma once
// Keeps one server's entry and rooms in the lobby, from a thread of its own so that a slow
// or lost Redis never holds up the server's loop. The loop hands over what it holds
// (Update) as often as it likes; the writer publishes whenever that changed, and at least
// every third of the expiry so the entry stays alive. A server that dies stops refreshing
// and drops out of the lobby when the expiry runs out, its rooms with it.
//
// Reports ("Lobby unreachable: ...", "Lobby reachable again") are queued for the owner's
// log, which the writer thread never touches.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/lobby/RedisLobby.h"
#include "platform/network/RoomService.h"

namespace td::lobby {

class LobbyPublisher {
 public:
  LobbyPublisher(std::unique_ptr<RedisLobby> lobby, net::ListedServer self, uint32_t expiryMs);
  ~LobbyPublisher();  // Stop()
  LobbyPublisher(const LobbyPublisher&) = delete;
  LobbyPublisher& operator=(const LobbyPublisher&) = delete;

  // Registers the server now, on the caller's thread, and starts the writer; false and the
  // reason when the lobby cannot be written (nothing started then).
  bool Start(std::string& error);
  // The server's load and rooms as they are now.
  void Update(uint32_t players, std::vector<net::ListedRoom> rooms);
  // Ends the writer and removes the entry from the lobby at once; harmless twice.
  void Stop();
  std::vector<std::string> TakeReports();

  // How many publishes succeeded (for tests and the figures).
  uint64_t Published() const;

 private:
  void Run();
  bool PublishNow(std::string& error);

  std::unique_ptr<RedisLobby> lobby_;
  uint32_t expiryMs_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  net::ListedServer self_;
  std::vector<net::ListedRoom> rooms_;
  bool changed_ = false;
  bool stopping_ = false;
  bool reachable_ = true;
  uint64_t published_ = 0;
  std::vector<std::string> reports_;
  std::thread writer_;
};

// What the lobby shows of a service's rooms.
std::vector<net::ListedRoom> ListedRooms(const std::vector<net::RoomSummary>& summaries);

}  // namespace td::lobby
