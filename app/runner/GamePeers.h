// SPDX-License-Identifier: MIT
#pragma once
// The game's answers for the scenario's scripted players (app/scenario/ScenarioPeers.h):
// what a player publishes (the player holder's table), the catalogue's networked car of a
// car id, the free ride room of the active scene, the level's free multiplayer spawn points,
// and a car's stream record, written by the car's own networked components on a hidden,
// never-woken copy of the template (so the record always has the layout the copies read).

#include <map>
#include <string>

#include "app/scenario/ScenarioPeers.h"
#include "engine/core/Object.h"

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

class GamePeers final : public td::scenario::PeerGame {
 public:
  explicit GamePeers(td::Application& app) : app_(app) {}

  td::net::PropertyTable PlayerProperties(const std::string& car, const std::string& nickname,
                                          const std::string& tuningState) const override;
  std::string Nickname(const td::net::PropertyTable& properties) const override;
  std::string GameVersion() const override;
  std::string CarTemplate(const std::string& car) const override;
  td::net::RoomOptions FreeRideRoom() const override;
  td::net::Lobby RoomLobby() const override;
  bool SpawnPoint(td::Vector3& position, td::Quaternion& rotation) const override;
  std::vector<td::net::NetValue> CarRecord(const std::string& carTemplate, const td::Vector3& position,
                                           const td::Quaternion& rotation, const td::Vector3& velocity) override;

 private:
  td::Application& app_;
  td::Ref<td::GameObject> stand_;                              // inactive parent of the record writers
  std::map<std::string, td::Ref<td::GameObject>> writers_;     // by template
};

}  // namespace game
