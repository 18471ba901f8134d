// SPDX-License-Identifier: MIT
#include "app/runner/GamePeers.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/Level/GameController3.h"
#include "game/Level/SpawnPointController.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Profile/ContentSettings.h"
#include "platform/network/NetworkView.h"

namespace game {

// Answers questions about scripted players by delegating to the game's own classes: the player
// holder, the matchmaker, the multiplayer settings, the car catalogue and the active level. Where
// the settings, the car or the level are absent, the queries fall back to default settings, an
// empty string or false. CarRecord alone keeps state between calls: an inactive stand object and
// one cached car per template under it.
td::net::PropertyTable GamePeers::PlayerProperties(const std::string& car, const std::string& nickname,
                                                   const std::string& tuningState) const {
  return PhotonPlayerHolder::PublishedProperties(car, nickname, tuningState);
}

std::string GamePeers::Nickname(const td::net::PropertyTable& properties) const {
  td::net::Player player;
  player.properties = properties;
  return PhotonPlayerHolder::With(player).Nickname();
}

std::string GamePeers::GameVersion() const {
  auto settings = MultiplayerSettings::Instance();
  // Without a settings instance the defaults of a fresh MultiplayerSettings apply, as they do in
  // FreeRideRoom.
  return settings ? settings->version : MultiplayerSettings().version;
}

std::string GamePeers::CarTemplate(const std::string& car) const {
  auto entry = ContentSettings::FindCar(car);
  return entry ? entry->prefabName : std::string();
}

td::net::RoomOptions GamePeers::FreeRideRoom() const {
  auto settings = MultiplayerSettings::Instance();
  return PhotonMatchmaker::GenerateRoomOptions(RoomType::FREE_RIDE, app_.GetActiveScene().name,
                                               settings ? settings->maxPlayersInRoom : MultiplayerSettings().maxPlayersInRoom);
}

td::net::Lobby GamePeers::RoomLobby() const { return PhotonMatchmaker::Lobby(); }

bool GamePeers::SpawnPoint(td::Vector3& position, td::Quaternion& rotation) const {
  auto* level = app_.FindObjectOfType<GameController3>();
  td::Transform* points = level ? level->multiplayerSpawnPoints.Get() : nullptr;
  if (!points) return false;
  // The first child that is not occupied wins, and a child without a SpawnPointController counts
  // as free. With the first of three points occupied, the second is returned. When none is free,
  // position and rotation keep the caller's values.
  for (td::Transform* point : points->Children()) {
    auto* spawn = point->gameObject()->GetComponent<SpawnPointController>();
    if (spawn && spawn->IsOccupied()) continue;
    position = point->GetPosition();
    rotation = point->GetRotation();
    return true;
  }
  return false;
}

std::vector<td::net::NetValue> GamePeers::CarRecord(const std::string& carTemplate, const td::Vector3& position,
                                                    const td::Quaternion& rotation, const td::Vector3& velocity) {
  td::GameObject* stand = td::Alive(stand_);
  if (!stand) {
    stand = app_.CreateGameObject("ScriptedPlayersRecordWriters");
    // Switched off before any car is placed under it, so the copies are never active in the
    // hierarchy.
    stand->SetActive(false);
    stand_ = stand;
    // The cached writers were children of the previous stand, so they are built anew with it.
    writers_.clear();
  }
  // A new template gets an empty entry here, and a failed Instantiate leaves it empty, so the next
  // call tries again.
  td::GameObject* writer = td::Alive(writers_[carTemplate]);
  if (!writer) {
    writer = app_.Instantiate(carTemplate, stand->transform());
    if (!writer) return {};
    writers_[carTemplate] = writer;
  }
  // Pose and velocity go in before the components serialize the car below.
  writer->transform()->SetPositionAndRotation(position, rotation);
  if (auto* body = writer->GetComponent<td::Rigidbody>()) body->SetVelocity(velocity);
  td::net::Stream stream = td::net::Stream::ForWriting();
  // Every component writes to the same stream, so component order fixes the record's layout.
  for (auto* b : writer->GetComponents<td::net::NetworkBehaviour>()) b->OnSerializeNetworkView(stream, {});
  return stream.TakeItems();
}

}  // namespace game
