// SPDX-License-Identifier: MIT
#include "platform/lobby/LobbyPublisher.h"

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>

namespace td::lobby {
namespace {

// Keeps a server's lobby entry current from a writer thread. Start publishes once on the caller's
// thread and then launches Run; Update stores new state under mutex_ and wakes Run, which has
// PublishNow copy that state and send it with the mutex free. SameRoom lets Update ignore a list
// that has not changed. Stop joins the writer before it uses the Redis link itself, so two threads
// never share lobby_.
bool SameRoom(const net::ListedRoom& a, const net::ListedRoom& b) {
  return std::tie(a.name, a.gameVersion, a.lobby, a.properties, a.maxPlayers, a.visible, a.open, a.playerCount) ==
         std::tie(b.name, b.gameVersion, b.lobby, b.properties, b.maxPlayers, b.visible, b.open, b.playerCount);
}

}  // namespace

std::vector<net::ListedRoom> ListedRooms(const std::vector<net::RoomSummary>& summaries) {
  std::vector<net::ListedRoom> rooms;
  for (const net::RoomSummary& s : summaries) {
    net::ListedRoom r;
    r.name = s.name;
    r.gameVersion = s.gameVersion;
    r.lobby = s.lobby;
    r.properties = s.lobbyProperties;
    r.maxPlayers = s.maxPlayers;
    r.visible = s.visible;
    r.open = s.open;
    r.playerCount = static_cast<uint32_t>(s.actors.size());
    rooms.push_back(std::move(r));
  }
  return rooms;
}

LobbyPublisher::LobbyPublisher(std::unique_ptr<RedisLobby> lobby, net::ListedServer self, uint32_t expiryMs)
    : lobby_(std::move(lobby)), expiryMs_(expiryMs), self_(std::move(self)) {}

LobbyPublisher::~LobbyPublisher() { Stop(); }

bool LobbyPublisher::PublishNow(std::string& error) {
  net::ListedServer self;
  std::vector<net::ListedRoom> rooms;
  {
    std::lock_guard lock(mutex_);
    self = self_;
    rooms = rooms_;
    // Cleared with the snapshot, not after the write: an Update that arrives while Redis is busy
    // sets it again and gets its own publish.
    changed_ = false;
  }
  // Only this thread (or Start, before it exists) talks to Redis.
  bool ok = lobby_->Publish(self, rooms, expiryMs_, error);
  std::lock_guard lock(mutex_);
  if (ok) ++published_;
  return ok;
}

bool LobbyPublisher::Start(std::string& error) {
  // On failure no thread exists, so a later Stop returns at once and withdraws nothing.
  if (!PublishNow(error)) return false;
  writer_ = std::thread([this] { Run(); });
  return true;
}

void LobbyPublisher::Update(uint32_t players, std::vector<net::ListedRoom> rooms) {
  std::lock_guard lock(mutex_);
  // Rooms are compared by position, so the same rooms in another order count as a change.
  bool same = players == self_.players && rooms.size() == rooms_.size();
  for (size_t i = 0; same && i < rooms.size(); ++i) same = SameRoom(rooms[i], rooms_[i]);
  if (same) return;
  self_.players = players;
  self_.rooms = static_cast<uint32_t>(rooms.size());
  rooms_ = std::move(rooms);
  changed_ = true;
  wake_.notify_one();
}

void LobbyPublisher::Run() {
  // An expiry of 9000 ms refreshes every 3000 ms; the floor of 1 keeps an expiry below 3 from
  // giving a zero wait and a busy loop.
  const auto refresh = std::chrono::milliseconds(std::max<uint32_t>(expiryMs_ / 3, 1));
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, refresh, [this] { return changed_ || stopping_; });
    if (stopping_) break;
    // PublishNow locks mutex_ itself, and std::mutex is not recursive.
    lock.unlock();
    std::string error;
    bool ok = PublishNow(error);
    lock.lock();
    // Reports only a change of state, so a long outage gives one line, not one per try.
    if (ok != reachable_) {
      reports_.push_back(ok ? "Lobby reachable again" : "Lobby unreachable: " + error);
      reachable_ = ok;
    }
    // After a failure the next try waits for the refresh, not for the next change.
    if (!ok) wake_.wait_for(lock, refresh, [this] { return stopping_; });
  }
}

void LobbyPublisher::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!writer_.joinable()) return;
    stopping_ = true;
    wake_.notify_one();
  }
  // Joined after the lock is released, because Run needs mutex_ to see stopping_ and leave.
  writer_.join();
  std::string error;
  lobby_->Withdraw(self_.address, error);
}

std::vector<std::string> LobbyPublisher::TakeReports() {
  std::lock_guard lock(mutex_);
  return std::exchange(reports_, {});
}

uint64_t LobbyPublisher::Published() const {
  std::lock_guard lock(mutex_);
  return published_;
}

}  // namespace td::lobby
