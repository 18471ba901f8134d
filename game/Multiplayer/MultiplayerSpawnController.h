#pragma once
// Turns a freshly created networked car into an opponent's car when somebody else created
// it, on every client when the car appears:
//   - logs "Instantiate " + the object's name, reads the creator's properties
//     (PhotonPlayerHolder) and looks for the scene's car camera;
//   - on an opponent's car: deactivates objectsToDisable, moves objectsToChangeLayer to
//     targetLayer, gives each OpponentMaterial's renderer its material, applies the
//     creator's tuning state with the tuning controller's saveInPrefs off (nothing of an
//     opponent reaches this player's store), and points the name card at the car camera
//     (without one: "<name> : Cannot find VehicleCameraController!" and the card keeps its
//     target);
//   - enables the name card's holder exactly on opponents' cars and writes the creator's
//     nickname into it (on the own car too, where the card stays hidden).
// An instantiation without a sender is logged and changes nothing.

#include <memory>
#include <vector>

#include "platform/network/NetworkView.h"

namespace td {
class GameObject;
class Material;
class Renderer;
}  // namespace td

namespace game {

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
};

}  // namespace game
