// SPDX-License-Identifier: MIT
#include "game/Multiplayer/MultiplayerSpawnController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/Environment/Billboards.h"
#include "game/Garage/CarTuningController.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Multiplayer/OpponentLooks.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/vehicle/CarCamera.h"

namespace game {

// Sets up a networked car by who created it, then dresses it with that player's properties.
// OnNetworkInstantiate runs first and fixes the owner and the opponent flag; Dress relies on that
// flag and may be called again later with newer properties.
void MultiplayerSpawnController::Register(td::TypeBuilder<MultiplayerSpawnController>& t) {
  t.Field("targetLayer", &MultiplayerSpawnController::targetLayer);
  t.Field("profile", &MultiplayerSpawnController::profile);
  t.Property("OwnerActor", [](const MultiplayerSpawnController& c) { return c.OwnerActor(); });
  t.Property("IsOpponent", [](const MultiplayerSpawnController& c) { return c.IsOpponent(); });
}

void MultiplayerSpawnController::OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) {
  td::Application& app = GetApplication();
  td::Log& log = app.GetLog();
  const std::string& name = gameObject()->GetName();
  log.Info("Instantiate " + name);
  // Returning here leaves the owner at 0 and the opponent flag false, as before the call.
  if (!info.sender) {
    log.Warning("MultiplayerSpawnController: " + name + " was created without a sender");
    return;
  }
  const PhotonPlayerHolder sender = PhotonPlayerHolder::With(*info.sender);
  td::vehicle::CarCamera* camera = app.FindObjectOfType<td::vehicle::CarCamera>();
  ProfileHolder* card = td::Alive(profile);
  ownerActor_ = info.senderActor;
  opponent_ = !info.senderIsLocal;
  auto* tuning = GetComponent<CarTuningController>();
  if (opponent_) {
    for (auto& ref : objectsToDisable)
      if (td::GameObject* go = td::Alive(ref)) go->SetActive(false);
    for (auto& ref : objectsToChangeLayer)
      if (td::GameObject* go = td::Alive(ref)) go->SetLayer(targetLayer);
    for (auto& pair : renderersToChangeMaterial)
      if (td::Renderer* r = td::Alive(pair.renderer)) r->SetMaterial(pair.material);
    if (tuning) {
      // The save switch, decal limit and decal reader must be in place before Dress below applies
      // the owner's state. Without loaded settings the limit is 512.
      tuning->saveInPrefs = false;
      auto settings = MultiplayerSettings::Instance();
      tuning->maxDecalSide = settings ? settings->maxRemoteDecalSide : MultiplayerSettings::DEFAULT_MAX_REMOTE_DECAL_SIDE;
      tuning->decalReader = OpponentLooks::Of(app).ReaderFor(ownerActor_);
    }
    // The cast yields null when the canvas is another kind of object; the card then keeps its
    // target without a log line.
    auto* billboard = card ? dynamic_cast<BillboardObject*>(td::Alive(card->billboardCanvas)) : nullptr;
    if (!camera) log.Info(name + " : Cannot find VehicleCameraController!");
    else if (billboard) billboard->lookTransform = camera->transform();
    OpponentLooks::Of(app).AddCar(ownerActor_, *this);
  } else if (tuning) {
    tuning->saveInPrefs = true;
    tuning->ApplyStoredTuningState();
  }
  if (card) card->SetEnabled(opponent_);
  Dress(sender);
}

// The nickname is written before the early return, so a change of name alone still reaches the
// card. The player's own car stops after that, as its look came from the stored state.
void MultiplayerSpawnController::Dress(const PhotonPlayerHolder& owner) {
  if (ProfileHolder* card = td::Alive(profile))
    if (td::Text* text = td::Alive(card->nicknameText)) text->text = owner.nickname;
  auto* tuning = opponent_ ? GetComponent<CarTuningController>() : nullptr;
  // dressed_ lets the first call through even if the owner's state equals the initial
  // appliedState_. Afterwards states A, A, B cause two applications, not three.
  if (!tuning || (dressed_ && owner.tuningState == appliedState_)) return;
  GetApplication().GetLog().Info("Apply from MultiplayerSpawnController");
  tuning->ApplyTuningState(owner.tuningState);
  appliedState_ = owner.tuningState;
  dressed_ = true;
}

}  // namespace game
