// SPDX-License-Identifier: MIT
#include "game/Multiplayer/OpponentLooks.h"

#include "engine/core/Application.h"
#include "game/Multiplayer/MultiplayerSpawnController.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/network/NetworkService.h"

namespace game {

// Keeps one decoded set of decals per player and redresses that player's cars when the published
// look changes. Cars get a reader from ReaderFor, which leads to ReadDecals and its cache, and are
// listed through AddCar. The room callbacks then drop cache entries, dress the listed cars again,
// or forget a player who has left.
OpponentLooks::OpponentLooks(td::Application& app) : app_(app) {
  // Made here, so the network service outlives this one (services go newest first).
  app_.GetService<td::net::NetworkService>().AddCallbacks(this);
}

OpponentLooks::~OpponentLooks() {
  if (auto* network = app_.FindService<td::net::NetworkService>()) network->RemoveCallbacks(this);
}

OpponentLooks& OpponentLooks::Of(td::Application& app) { return app.GetService<OpponentLooks>(); }

bool OpponentLooks::ReadDecals(int32_t actor, std::string_view field, int maxSide, size_t maxTextures,
                               CarTuningController::DecalState& out, std::string& error) {
  // An entry is reused only if the text and both limits match, since other limits may turn the
  // same text into another result.
  auto it = entries_.find(actor);
  if (it == entries_.end() || it->second.field != field || it->second.maxSide != maxSide ||
      it->second.maxTextures != maxTextures) {
    Entry entry;
    entry.field = std::string(field);
    entry.maxSide = maxSide;
    entry.maxTextures = maxTextures;
    // The result is stored whether or not it succeeded, and decodes_ counts failures too.
    entry.ok = CarTuningController::DecalState::TryDeserialize(field, entry.decals, entry.error, maxSide, maxTextures);
    ++decodes_;
    // Replaces the player's former entry, so alternating between two texts decodes each time.
    it = entries_.insert_or_assign(actor, std::move(entry)).first;
  }
  out = it->second.decals;
  error = it->second.error;
  return it->second.ok;
}

CarTuningController::DecalReader OpponentLooks::ReaderFor(int32_t actor) {
  // The reader holds the application and the actor number, not this object, and looks the service
  // up on each call; the application must outlive it.
  td::Application* app = &app_;
  return [app, actor](std::string_view field, int maxSide, size_t maxTextures, CarTuningController::DecalState& out,
                      std::string& error) { return Of(*app).ReadDecals(actor, field, maxSide, maxTextures, out, error); };
}

void OpponentLooks::AddCar(int32_t actor, MultiplayerSpawnController& car) {
  auto& list = cars_[actor];
  // Dead references are cleared only when another car is added. The list is not checked for
  // duplicates, so add each car once.
  std::erase_if(list, [](const td::Ref<MultiplayerSpawnController>& ref) { return !td::Alive(ref); });
  list.emplace_back(&car);
}

void OpponentLooks::OnPlayerPropertiesChanged(const td::net::Player& player, const td::net::PropertyTable& changed) {
  const std::string chunkPrefix = std::string(PhotonMatchmaker::PLAYER_TUNING_STATE_PROPERTY) + "_part";
  bool look = false, name = false;
  for (const auto& [key, value] : changed) {
    // This is a starts-with test: "tuning_state_part0" counts as a look change, while
    // "tuning_state" alone does not.
    if (key.rfind(chunkPrefix, 0) == 0) look = true;
    if (key == PhotonMatchmaker::PLAYER_NICKNAME_PROPERTY) name = true;
  }
  // Released before the cars are dressed, so the first one to read decals decodes the new text and
  // the rest share it.
  if (look) Release(player.actorNumber);
  if (!look && !name) return;
  auto cars = cars_.find(player.actorNumber);
  if (cars == cars_.end()) return;
  const PhotonPlayerHolder owner = PhotonPlayerHolder::With(player);
  // A copy: dressing a car may create or destroy objects, never cars of this list, but
  // the list itself must not be walked while it could change.
  const std::vector<td::Ref<MultiplayerSpawnController>> list = cars->second;
  for (const auto& ref : list)
    if (MultiplayerSpawnController* car = td::Alive(ref)) car->Dress(owner);
}

void OpponentLooks::OnPlayerDisconnected(const td::net::Player& player) {
  Release(player.actorNumber);
  cars_.erase(player.actorNumber);
}

void OpponentLooks::ReleaseAll() {
  entries_.clear();
  cars_.clear();
}

}  // namespace game
