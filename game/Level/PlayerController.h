// SPDX-License-Identifier: MIT
#pragma once
// The walking player. A trigger sphere of interactiveRadius around the player finds the
// car in reach: while a collider on a `carLayer` layer stays inside and it or an ancestor
// carries a car's enter-exit component, IsPlayerCarNear is that car's AvailableToEnter
// and carNear the component when available; when such a collider leaves, both clear.
//
// The sphere is the SphereCollider on the player's object (added when missing); it is
// made a trigger of interactiveRadius when the component is enabled.
//
// The walking player follows the player's car (PlayerCarEvents): a bound car with an
// enter-exit component is entered at once, one without deactivates the player; GOT_IN
// enters the player's car, GOT_OUT lets the player out of it, and a released car lets go
// of the player (world pose kept) so that it lives on for the next car. Unlike the other
// followers it listens from Awake to OnDestroy: it is inactive exactly while it sits in a
// car, and must still be put into the next car and let go of by a released one.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/Car/PlayerCarEvents.h"

namespace td {
class Application;
}
namespace td::vehicle {
class CarEnterExit;
}

namespace game {

class PlayerController : public td::Behaviour {
  TD_TYPE(PlayerController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PlayerController>& t);

  // The scene's walking player, active or not (it is inactive while it sits in the car).
  static PlayerController* FindIn(td::Application& app);

  float interactiveRadius = 5;
  int interactiveLayer = ~1;  // every layer but layer 0
  int carLayer = ~1;          // every layer but layer 0

  bool IsPlayerCarNear() const { return isPlayerCarNear_; }
  td::vehicle::CarEnterExit* carNear() const;

  // Gets into / out of the car in reach, if any.
  void EnterCarNear();
  void ExitCar();

  // The player's first-person camera: the first camera below the player (inactive ones
  // included), else the player's own transform.
  td::Transform* FpsCamera() const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnTriggerStay(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  void OnPlayerCar(const PlayerCarEvent& e);

  PlayerCarFollower follower_;
  bool isPlayerCarNear_ = false;
  td::Ref<td::vehicle::CarEnterExit> carNear_;
};

}  // namespace game
