// SPDX-License-Identifier: MIT
#include "game/Missions/ObjectTransportationMission.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

// Runs a mission to carry one object as a set of hooks around a shared cargo base. The start makes
// the object pickable and hides the destination, a successful capture reveals it, and reset and
// disable take the object out of play again. TransportableObject passes a tap on to the mission
// and raises its own event only when the load succeeded. The case kind overrides the start and the
// capture to leave the trunk out.
void ObjectTransportationMission::Register(td::TypeBuilder<ObjectTransportationMission>& t) {
  t.Field("reward", &ObjectTransportationMission::reward).Field("objectPickedUp", &ObjectTransportationMission::objectPickedUp);
  t.Method("OnObjectCaptured", &ObjectTransportationMission::OnObjectCaptured);
}

td::GameObject* ObjectTransportationMission::Target() const {
  td::Transform* target = td::Alive(targetTransform);
  return target ? target->gameObject() : nullptr;
}

void ObjectTransportationMission::OnMissionStart() {
  FindCarParts();
  SetTrunkHighlight(!TrunkOpened());
  SetPickable(Target(), true);
  if (td::Transform* destination = td::Alive(endTriggerTransform)) destination->gameObject()->SetActive(false);
  Subscribe();
}

void ObjectTransportationMission::OnTrunkEvent(BehaviourEvents::Event e) {
  if (e == BehaviourEvents::Event::TRUNK_CLOSE) SetTrunkHighlight(!objectPickedUp);
  else if (e == BehaviourEvents::Event::TRUNK_OPEN) SetTrunkHighlight(false);
}

bool ObjectTransportationMission::OnObjectCaptured() {
  // A refused load returns before anything changes, so the object can be tapped again.
  if (!Load(true)) return false;
  objectPickedUp = true;
  ShowDestination();
  return true;
}

void ObjectTransportationMission::OnMissionReset() {
  objectPickedUp = false;
  if (td::GameObject* target = Target()) {
    // The scene may have hidden the object on pickup, so it is shown again, but it cannot be
    // picked until the next start.
    target->SetActive(true);
    SetPickable(target, false);
  }
}

void ObjectTransportationMission::OnMissionDisable() {
  SetPickable(Target(), false);
  EmptyTrunk();
}

void CaseTransportationMission::OnMissionStart() {
  ObjectTransportationMission::OnMissionStart();
  SetPickable(Target(), true);
  // The base start may have lit the trunk and has subscribed to events, so both are undone after
  // it, not before.
  SetTrunkHighlight(false);
  Unsubscribe();
}

bool CaseTransportationMission::OnObjectCaptured() {
  if (!Load(false)) return false;
  objectPickedUp = true;
  ShowDestination();
  return true;
}

void TransportableObject::Register(td::TypeBuilder<TransportableObject>& t) {
  t.Method("OnInteract", &TransportableObject::OnInteract);
}

void TransportableObject::OnInteract() {
  ObjectTransportationMission* m = td::Alive(mission);
  if (m && m->OnObjectCaptured()) onPickedUp.Invoke();
}

}  // namespace game
