// SPDX-License-Identifier: MIT
#pragma once
// Turns a freshly created networked car into an opponent's car when somebody else created
// it, on every client when the car appears:
//   - logs "Instantiate " + the object's name, reads the creator's properties
//     (PhotonPlayerHolder) and looks for the scene's car camera;
//   - on an opponent's car: deactivates objectsToDisable, moves objectsToChangeLayer to
//     targetLayer, gives each OpponentMaterial's renderer its material, keeps the tuning
//     controller's saveInPrefs off (nothing of an opponent is read from or written to this
//     player's store), reads decals through the owner's shared ones (OpponentLooks) no
//     larger than the multiplayer settings' maxRemoteDecalSide, and points the name card at
//     the car camera (without one: "<name> : Cannot find VehicleCameraController!" and the
//     card keeps its target);
//   - on the player's own car: applies the stored tuning state (a networked model reads no
//     profile when it wakes: most of its copies are other players' cars);
//   - enables the name card's holder exactly on opponents' cars, and dresses the car
//     (Dress) with the creator's properties.
// An opponent's car is dressed again whenever its owner's nickname or tuning state
// changes (OpponentLooks), so properties that arrive after the car still reach it.
// An instantiation without a sender is logged and changes nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/network/NetworkView.h"

namespace td {
class GameObject;
class Material;
class Renderer;
}  // namespace td

namespace game {

class PhotonPlayerHolder;
class ProfileHolder;

class MultiplayerSpawnController : public td::net::NetworkBehaviour {
  TD_TYPE(MultiplayerSpawnController, td::net::NetworkBehaviour)

 public:
  struct OpponentMaterial {
    td::Ref<td::Renderer> renderer;
    std::shared_ptr<td::Material> material;
  };

  static void Register(td::TypeBuilder<MultiplayerSpawnController>& t);

  std::vector<td::Ref<td::GameObject>> objectsToDisable;
  int targetLayer = 0;
  std::vector<td::Ref<td::GameObject>> objectsToChangeLayer;
  std::vector<OpponentMaterial> renderersToChangeMaterial;
  td::Ref<ProfileHolder> profile;

  void OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) override;

  // Writes the owner's nickname into the card; on an opponent's car also applies the
  // owner's tuning state ("Apply from MultiplayerSpawnController") unless it is the one
  // applied last.
  void Dress(const PhotonPlayerHolder& owner);

  // The creator's actor number (0 before the car is created through the network).
  int32_t OwnerActor() const { return ownerActor_; }
  bool IsOpponent() const { return opponent_; }

 private:
  int32_t ownerActor_ = 0;
  bool opponent_ = false;
  bool dressed_ = false;
  std::string appliedState_;
};

}  // namespace game
