// SPDX-License-Identifier: MIT
#include "game/Level/PlayerCarBinding.h"

#include "game/Level/PlayerController.h"
#include "game/Profile/Constants.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game {

// The controller and enter-exit component may sit anywhere below the model and may be missing.
// Without a camera the pivot is null.
PlayerCar PlayerCarBinding::Bind(td::GameObject& model) const {
  PlayerCar car{model.transform(), model.GetComponentInChildren<td::vehicle::CarController>(true),
                model.GetComponentInChildren<td::vehicle::CarEnterExit>(true),
                camera_ ? camera_->GetPivot() : nullptr};
  // The town's triggers (gas stations, ...) know the player's own car by this tag.
  model.SetTag(Constants::PLAYER_TAG);
  // Raised after the tag is set, so a follower reacting to BOUND already finds the car tagged.
  PlayerCarEvents::Bind(car);
  return car;
}

bool PlayerCarBinding::GetIn() const {
  const PlayerCar* car = PlayerCarEvents::Bound();
  // Any failed condition returns before an event is raised, so the followers see no change.
  if (!walker_ || !walker_->IsPlayerCarNear() || !car || !car->EnterExit()) return false;
  PlayerCarEvents::GotIn(camera_ ? camera_->transform() : nullptr);
  return true;
}

bool PlayerCarBinding::GetOut() const {
  const PlayerCar* car = PlayerCarEvents::Bound();
  td::vehicle::CarEnterExit* enterExit = car ? car->EnterExit() : nullptr;
  if (!enterExit || !enterExit->isPlayerIn) return false;
  // Without a walking player the event is still raised, with a null camera.
  PlayerCarEvents::GotOut(walker_ ? walker_->FpsCamera() : nullptr);
  return true;
}

void PlayerCarBinding::Release() const { PlayerCarEvents::Release(); }

}  // namespace game
