// SPDX-License-Identifier: MIT
#pragma once
// Makes the car camera on its object follow the player's car: each bound car becomes the
// camera's followed car (PlayerCarEvents BOUND; the camera warns about a car without a car
// controller). Getting in and out switches the camera through the car's enter-exit
// component, so the other events leave it alone. Put it beside the CarCamera; it listens
// while enabled, whether or not the camera itself is switched on.

#include "engine/core/Behaviour.h"
#include "game/Car/PlayerCarEvents.h"

namespace td::vehicle {
class CarCamera;
}

namespace game {

class PlayerCarCamera : public td::Behaviour {
  TD_TYPE(PlayerCarCamera, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PlayerCarCamera>& t);

  // The camera beside this component, or null.
  td::vehicle::CarCamera* Camera() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPlayerCar(const PlayerCarEvent& e);

  PlayerCarFollower follower_;
};

}  // namespace game
