// SPDX-License-Identifier: MIT
#pragma once
// The level's HUD controller, on the main object beside the level controller: the pause
// panel, the colours of the light buttons, the gear picture, popups, the players count of
// a multiplayer room, and the fuel HUD elements the car's Gasoline takes over.
//
// When it starts it shows the control-type panel, hides the siren button and takes the
// level controller beside it and the walking player (found whether or not it sits in the
// car). While enabled it follows the player's car (PlayerCarEvents) and takes each bound
// car's controller through BindCar (a multiplayer level binds one only after joining, and
// another after each room switch); until then, and once the car is gone, the HUD has no car.
// Every interface pass, with a car controller: the light buttons take their "on" colour
// while the function is on, else inactiveBtnColor; with a manual gearbox (the package's
// automaticReverse off) the gear button shows reverseGearSprite while the car drives
// backwards and driveGearSprite while it drives forwards. Then the players text is
// playersTextFormat with the other players' count in a room, empty outside one.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/Car/Gasoline.h"
#include "game/Car/PlayerCarEvents.h"

namespace td {
class Sprite;
class Text;
}  // namespace td

namespace td::vehicle {
class CarController;
}

namespace game {

class GameController3;
class PlayerController;

class GuiController3 : public td::Behaviour, public FuelHud {
  TD_TYPE(GuiController3, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GuiController3>& t);

  td::Ref<td::GameObject> btnPause;
  td::Ref<td::GameObject> pauseGui;
  td::Ref<td::GameObject> resetBtn;
  td::Ref<td::GameObject> sirenBtn;
  td::Ref<td::Image> emergencyBtn;
  td::Ref<td::Image> leftLightBtn;
  td::Ref<td::Image> rightLightBtn;
  td::Ref<td::Image> frontLightBtn;
  td::Color emergencyBtnColor = td::Color(1, 0.5f, 0, 1);
  td::Color turnLightBtnColor = td::Color(0, 1, 0, 1);
  td::Color frontLightBtnColor = td::Color(0.3f, 0.6f, 1, 1);
  td::Color inactiveBtnColor = td::Color(1, 1, 1, 0.5f);
  td::Ref<td::Image> btnGears;
  std::shared_ptr<td::Sprite> driveGearSprite;
  std::shared_ptr<td::Sprite> reverseGearSprite;
  td::Ref<td::GameObject> popup;  // a text somewhere below it takes the message
  std::string playersTextFormat = "players around : {0}";
  td::Ref<td::Text> playersCountText;
  td::Ref<td::GameObject> selectControlGui;
  td::Ref<td::Transform> gasIndicator;
  td::Ref<td::Image> gasLevel;
  td::Ref<td::GameObject> helpWhenFuelEnded;
  td::Ref<td::GameObject> refuelWithCansDialog;
  td::Ref<td::GameObject> noConnectionDialog;
  td::Ref<td::GameObject> noVideoDialog;
  td::Ref<td::GameObject> popupObject;
  td::Ref<td::Image> popupImage;

  // Runtime.
  td::Ref<GameController3> gameController;
  td::Ref<td::vehicle::CarController> carController;
  td::Ref<PlayerController> playerController;

  // The player's car from now on (none: no car); the light and gear buttons follow it.
  void BindCar(td::vehicle::CarController* car);

  // btnPause shown when not paused, pauseGui when paused.
  void Pause(bool pause);
  // The message goes into the first text below `popup` (if any); then `popup` is shown.
  void ShowPopup(std::string message);
  void ShowPopup(std::shared_ptr<td::Sprite> sprite);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnGUI() override;

  // FuelHud.
  td::Transform* FuelIndicator() const override { return gasIndicator.Get(); }
  td::Image* FuelLevelImage() const override { return gasLevel.Get(); }
  td::GameObject* FuelEndedHelp() const override { return helpWhenFuelEnded.Get(); }

  // The players text for a room of `playerCount` players (the local one included).
  std::string PlayersText(int playerCount) const;

 private:
  void OnPlayerCar(const PlayerCarEvent& e);

  PlayerCarFollower follower_;
};

}  // namespace game
