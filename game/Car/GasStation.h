// SPDX-License-Identifier: MIT
#pragma once
// A gas station: a large trigger volume round it (GasStationTrigger) that shows the
// station's refuelling spot while the player's car is near, and the spot itself
// (GasStationPlace, a smaller trigger volume inside the object the trigger shows) that
// refuels the car standing in it. Both react only to colliders tagged "Player" (the
// player's own car); the fuel component is looked up on the collider's object or its
// nearest ancestor that has one.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class GasStationTrigger : public td::Behaviour {
  TD_TYPE(GasStationTrigger, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GasStationTrigger>& t);

  td::Ref<td::GameObject> place;  // the station's refuelling spot

  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;
};

class GasStationPlace : public td::Behaviour {
  TD_TYPE(GasStationPlace, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GasStationPlace>& t);

  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;
};

}  // namespace game
