// SPDX-License-Identifier: MIT
#pragma once
// Movable parts that travel between two local poses over physics steps (a trunk lid, a
// hood, a gate), and the small components around them:
//   InteractiveTransform                 the part: Interact goes to the other pose,
//                                        ForceTranslate to a chosen one
//   InteractiveTransformHolder           an alternative target pose for SetTargetPosition
//   InteractiveHolder                    ForceTranslate on a list of parts
//   BehaviourEventInteractiveTransform   turns the part's events into behaviour events
//
// The part's timer runs from 0 (the default pose, taken from the object when it is first
// enabled) to transactionDuration (the target pose); every physics step moves it by one
// fixed time step and blends the pose by timer / transactionDuration.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "game/Car/BehaviourEvents.h"

namespace td {
class Transform;
}

namespace game {

class InteractiveTransformHolder;

class InteractiveTransform : public td::Behaviour {
  TD_TYPE(InteractiveTransform, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveTransform>& t);

  td::Ref<td::Transform> self;
  float transactionDuration = 0.5f;
  td::Vector3 targetPosition;
  td::Vector3 targetRotation;  // local angles, degrees
  td::SceneEvent interactInDefault;
  td::SceneEvent interactInTarget;
  bool inProgress = false;
  td::Vector3 defaultPosition;
  td::Vector3 defaultRotation;
  float timer = 0;
  bool initialized = false;

  bool IsInDefaultPosition() const { return timer <= 0; }

  // Ignored while moving. From the default pose raises interactInDefault and moves to the
  // target; otherwise raises interactInTarget and moves back.
  void Interact();
  // To the default (true) or target (false) pose unless already there, from wherever the
  // part is; raises no event.
  void ForceTranslate(bool toDefault);
  // The target pose becomes the holder's; a null holder changes nothing.
  void SetTargetPosition(InteractiveTransformHolder* holder);

  void OnEnable() override;
  // The first enabling's "at target" event goes out here, once every component of the
  // object has been enabled, so a listener beside the part hears it whatever the order.
  void Start() override;

 private:
  void Move(float step);
  td::Routine Motion(float step);
  void Apply();
  td::RoutineHandle motion_;
  bool initialEventPending_ = false;
};

class InteractiveTransformHolder : public td::Behaviour {
  TD_TYPE(InteractiveTransformHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveTransformHolder>& t);

  td::Vector3 position;
  td::Vector3 rotation;
  td::Ref<InteractiveTransform> parentTransform;
};

class InteractiveHolder : public td::Behaviour {
  TD_TYPE(InteractiveHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveHolder>& t);

  std::vector<td::Ref<InteractiveTransform>> interactiveTransforms;

  // ForceTranslate on each part in list order; parts that have gone are skipped.
  void ForceTranslate(bool toDefault);
};

// Beside an InteractiveTransform: while enabled, the part's interactInDefault sends
// onDefault and its interactInTarget sends onTarget, with this object as sender.
class BehaviourEventInteractiveTransform : public td::Behaviour {
  TD_TYPE(BehaviourEventInteractiveTransform, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BehaviourEventInteractiveTransform>& t);

  BehaviourEvents::Event onDefault = BehaviourEvents::Event::TRUNK_OPEN;
  BehaviourEvents::Event onTarget = BehaviourEvents::Event::TRUNK_CLOSE;
  td::Ref<InteractiveTransform> io;

  void OnEnable() override;
  void OnDisable() override;
  // Starts listening to the part beside it (a part added after this component calls it).
  void Hook();

 private:
  td::Event<>::Id defaultListener_ = 0;
  td::Event<>::Id targetListener_ = 0;
};

}  // namespace game
