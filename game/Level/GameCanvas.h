// SPDX-License-Identifier: MIT
#pragma once
// Switches the HUD between on foot and in the car, every interface pass:
//   isPlayerNearCar: the walking player reports a car in reach;
//   isPlayerInCar: the level's player car has an enter-exit component with the player in;
//   isCarAvailableToEnter: that component, or the car in reach, may be entered now.
// While the on-foot HUD is inactive or the player is in the car, the on-foot HUD shows
// exactly when the player is out and the in-car HUD exactly when in (so an open on-foot
// HUD is left alone while walking). The enter button shows on foot next to an enterable
// car, the exit button in an enterable car. Without a walking player (`error`) every flag
// is false.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace td {
class Button;
}

namespace game {

class GameController3;
class PlayerController;

class GameCanvas : public td::Behaviour {
  TD_TYPE(GameCanvas, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GameCanvas>& t);

  td::Ref<td::GameObject> fpsUI;
  td::Ref<td::GameObject> carUI;
  td::Ref<td::Button> enterButton;
  td::Ref<td::Button> exitButton;

  bool error = false;
  bool isCarAvailableToEnter = false;
  bool isPlayerNearCar = false;
  bool isPlayerInCar = false;
  td::Ref<GameController3> gameController;
  td::Ref<PlayerController> player;

  void OnEnable() override;
  void OnGUI() override;
};

}  // namespace game
