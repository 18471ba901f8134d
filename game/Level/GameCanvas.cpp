// SPDX-License-Identifier: MIT
#include "game/Level/GameCanvas.h"

#include "engine/core/Application.h"
#include "engine/ui/Selectable.h"
#include "game/Level/GameController3.h"
#include "game/Level/PlayerController.h"
#include "platform/vehicle/CarController.h"  // CarEnterExit.h reads it inline
#include "platform/vehicle/CarEnterExit.h"

namespace game {

// Works out the HUD state from the walking player and the level's car on each interface pass, then
// shows or hides the HUD objects to match. OnEnable looks up both sources once; OnGUI reads them
// through Alive, so a destroyed one counts as absent.
void GameCanvas::Register(td::TypeBuilder<GameCanvas>& t) {
  t.Field("error", &GameCanvas::error);
  t.Field("isCarAvailableToEnter", &GameCanvas::isCarAvailableToEnter);
  t.Field("isPlayerNearCar", &GameCanvas::isPlayerNearCar);
  t.Field("isPlayerInCar", &GameCanvas::isPlayerInCar);
}

void GameCanvas::OnEnable() {
  td::Application& app = GetApplication();
  gameController = app.FindObjectOfType<GameController3>();
  // The walking player is inactive while it sits in the car.
  player = PlayerController::FindIn(app);
}

void GameCanvas::OnGUI() {
  PlayerController* walker = td::Alive(player);
  GameController3* game = td::Alive(gameController);
  td::vehicle::CarEnterExit* own = game ? td::Alive(game->CarEnter) : nullptr;
  td::vehicle::CarEnterExit* near = walker ? walker->carNear() : nullptr;

  // Must be set before the flags below: each tests !error first, which keeps a null walker from
  // being dereferenced.
  error = walker == nullptr;
  isPlayerNearCar = !error && walker->IsPlayerCarNear() && near;
  isPlayerInCar = !error && own && own->isPlayerIn;
  isCarAvailableToEnter = !error && ((own && own->AvailableToEnter()) || (near && near->AvailableToEnter()));

  td::GameObject* foot = fpsUI.Get();
  // Getting out relies on the on-foot HUD having been hidden during the drive: its inactive state
  // brings the next pass in here, which also hides the in-car HUD.
  if (!foot || !foot->IsActiveSelf() || isPlayerInCar) {
    if (foot) foot->SetActive(!isPlayerInCar);
    if (td::GameObject* inCar = carUI.Get()) inCar->SetActive(isPlayerInCar);
  }
  if (td::Button* enter = enterButton.Get())
    enter->gameObject()->SetActive(!isPlayerInCar && isPlayerNearCar && isCarAvailableToEnter);
  if (td::Button* exit = exitButton.Get()) exit->gameObject()->SetActive(isPlayerInCar && isCarAvailableToEnter);
}

}  // namespace game
