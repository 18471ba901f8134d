// SPDX-License-Identifier: MIT
#pragma once
// Carry one object: start, open the trunk, tap the object (its TransportableObject asks the
// mission to load it), drive to the destination zone, which then appears and is the route
// arrow's target, before the countdown runs out. The trunk's highlight is lit while the
// trunk is closed and the object not loaded. A tap with the trunk closed shows the
// open-the-trunk help instead. The reward (default 5000) is paid on arrival.
//
// The case kind loads through the doors: the trunk's open state is not asked, no help is
// shown and the trunk is never highlighted.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/Missions/CargoMission.h"

namespace game {

class ObjectTransportationMission : public CargoMission {
  TD_TYPE(ObjectTransportationMission, CargoMission)

 public:
  static void Register(td::TypeBuilder<ObjectTransportationMission>& t);

  int reward = 5000;
  td::Ref<td::Transform> targetTransform;  // the object to pick up, with its tap target and highlight
  bool objectPickedUp = false;

  // True when the object went into the car.
  virtual bool OnObjectCaptured();

 protected:
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override { EndRun(success); }
  void OnReward() override { Pay(reward); }
  void OnMissionReset() override;
  void OnMissionDisable() override;
  void OnTrunkEvent(BehaviourEvents::Event e) override;

  td::GameObject* Target() const;
};

class CaseTransportationMission : public ObjectTransportationMission {
  TD_TYPE(CaseTransportationMission, ObjectTransportationMission)

 public:
  static void Register(td::TypeBuilder<CaseTransportationMission>&) {}

  bool OnObjectCaptured() override;

 protected:
  void OnMissionStart() override;
};

// The tap target's handler on the object to carry: raises onPickedUp when the mission took
// it (the scene hides the object with it).
class TransportableObject : public td::Behaviour {
  TD_TYPE(TransportableObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TransportableObject>& t);

  td::Ref<ObjectTransportationMission> mission;
  td::SceneEvent onPickedUp;

  void OnInteract();
};

}  // namespace game
