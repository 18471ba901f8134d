// SPDX-License-Identifier: MIT
#pragma once
// The looks of other players' cars, one per application (a service made on first use).
//
// Decals: a player's decal text is decoded once and its textures are shared by every car of
// that player (a 2048 x 2048 decal is 16 MB of pixels; a player may put up a hundred cars).
// The cache is keyed by player and decal text (with the side and count limits it was read
// under); an entry goes when its player publishes another state, leaves the room, or this
// client leaves the room or loses its connection. A text that does not read is kept as
// its error, so it is not decoded again for the next car either.
//
// Dressing: each opponent's car (its MultiplayerSpawnController) is listed under its owner;
// when that player's nickname or tuning state changes, the cache lets the old state go and
// every car of the player is dressed again, so a car created before its owner's properties
// arrived (or whose owner changes them later) shows what the owner published.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "game/Garage/CarTuningController.h"
#include "platform/network/NetworkCallbacks.h"

namespace td {
class Application;
}

namespace game {

class MultiplayerSpawnController;

class OpponentLooks final : public td::Service, private td::net::NetworkCallbacks {
 public:
  explicit OpponentLooks(td::Application& app);
  ~OpponentLooks() override;
  OpponentLooks(const OpponentLooks&) = delete;
  OpponentLooks& operator=(const OpponentLooks&) = delete;

  static OpponentLooks& Of(td::Application& app);

  // The decals of `actor`'s decal text: the shared textures, decoded now when no entry
  // holds them. False with the reason when the text does not read.
  bool ReadDecals(int32_t actor, std::string_view field, int maxSide, size_t maxTextures,
                  CarTuningController::DecalState& out, std::string& error);
  // A reader for the tuning component of a car of `actor`.
  CarTuningController::DecalReader ReaderFor(int32_t actor);

  // Lists an opponent's car under its owner, to be dressed again on the owner's changes.
  void AddCar(int32_t actor, MultiplayerSpawnController& car);

  // ---- for tests and figures
  size_t DecodeCount() const { return decodes_; }
  size_t CachedPlayers() const { return entries_.size(); }

 private:
  struct Entry {
    std::string field;
    int maxSide = 0;
    size_t maxTextures = 0;
    bool ok = false;
    CarTuningController::DecalState decals;
    std::string error;
  };

  void Release(int32_t actor) { entries_.erase(actor); }

  void OnPlayerPropertiesChanged(const td::net::Player& player, const td::net::PropertyTable& changed) override;
  void OnPlayerDisconnected(const td::net::Player& player) override;
  void OnLeftRoom() override { ReleaseAll(); }
  void OnDisconnected(td::net::DisconnectCause) override { ReleaseAll(); }
  void ReleaseAll();

  td::Application& app_;
  std::map<int32_t, Entry> entries_;  // one decal text per player
  std::map<int32_t, std::vector<td::Ref<MultiplayerSpawnController>>> cars_;
  size_t decodes_ = 0;
};

}  // namespace game
