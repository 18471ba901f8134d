/*
 * Sets up a networked car at the moment it is created, using the creator's player properties. One
 * flag, whether the sender is the local player, decides between an opponent's car, which is
 * stripped down, recoloured and tuned, and the player's own, where only the name card is touched.
 * References are resolved through td::Alive and skipped when that yields null, so a partly filled
 * component still works.
 */
#include "game/Multiplayer/MultiplayerSpawnController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/Environment/Billboards.h"
#include "game/Garage/CarTuningController.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/vehicle/CarCamera.h"

namespace game {

void MultiplayerSpawnController::Register(td::TypeBuilder<MultiplayerSpawnController>& t) {
  t.Field("targetLayer", &MultiplayerSpawnController::targetLayer);
  t.Field("profile", &MultiplayerSpawnController::profile);
}

void MultiplayerSpawnController::OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) {
  td::Log& log = GetApplication().GetLog();
  const std::string& name = gameObject()->GetName();
  log.Info("Instantiate " + name);
  if (!info.sender) {
    log.Warning("MultiplayerSpawnController: " + name + " was created without a sender");
    return;
  }
  const PhotonPlayerHolder sender = PhotonPlayerHolder::With(*info.sender);
  td::vehicle::CarCamera* camera = GetApplication().FindObjectOfType<td::vehicle::CarCamera>();
  ProfileHolder* card = td::Alive(profile);
  const bool opponent = !info.senderIsLocal;
  if (opponent) {
    for (auto& ref : objectsToDisable)
      if (td::GameObject* go = td::Alive(ref)) go->SetActive(false);
    for (auto& ref : objectsToChangeLayer)
      if (td::GameObject* go = td::Alive(ref)) go->SetLayer(targetLayer);
    for (auto& pair : renderersToChangeMaterial)
      if (td::Renderer* r = td::Alive(pair.renderer)) r->SetMaterial(pair.material);
    if (auto* tuning = GetComponent<CarTuningController>()) {
      // Saving is switched off before the state is applied, since applying it is the step that
      // could write to this player's own store.
      tuning->saveInPrefs = false;
      log.Info("Apply from MultiplayerSpawnController");
      tuning->ApplyTuningState(sender.tuningState);
    }
    // Null when the card, its canvas or the expected canvas type is absent; the card then keeps
    // its target.
    auto* billboard = card ? dynamic_cast<BillboardObject*>(td::Alive(card->billboardCanvas)) : nullptr;
    if (!camera) log.Info(name + " : Cannot find VehicleCameraController!");
    else if (billboard) billboard->lookTransform = camera->transform();
  }
  // This part runs for both kinds of car, so the nickname is filled in even where the holder is
  // disabled.
  if (card) {
    card->SetEnabled(opponent);
    if (td::Text* text = td::Alive(card->nicknameText)) text->text = sender.nickname;
  }
}

}  // namespace game
