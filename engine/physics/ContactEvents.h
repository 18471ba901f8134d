// SPDX-License-Identifier: MIT
#pragma once
// Scene components that turn contacts into scene-bound events, so a scene wires a zone to
// operations ("call Show on the marker when a car enters") without a component of its own.
//   TriggerEvents    a collider enters, stays in or leaves a trigger volume of its object
//   CollisionEvents  a collider starts, continues or ends a collision with its object
// Only colliders whose object's layer is in `mask` count (Physics::IsMaskContainsLayer);
// each contact raises the matching event once, with no argument, from the physics step's
// contact dispatch (stay once per step while it lasts). The engine reports a trigger
// contact to both sides, so TriggerEvents on an object without a trigger of its own hears
// the trigger volumes its colliders enter.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"

namespace td {

class ContactEvents : public Behaviour {
  TD_TYPE(ContactEvents, Behaviour)

 public:
  static void Register(TypeBuilder<ContactEvents>& t);

  int mask = Physics::ALL_LAYERS;
  SceneEvent enter;
  SceneEvent stay;
  SceneEvent exit;
  // How often each event was raised since the component was made, for tests and scripts.
  int enterCount = 0;
  int stayCount = 0;
  int exitCount = 0;

  void RaiseEnter();
  void RaiseStay();
  void RaiseExit();

 protected:
  ContactEvents() = default;
  // True when the object of `other` is on a layer of the mask.
  bool Counts(const Collider* other) const;
};

class TriggerEvents final : public ContactEvents {
  TD_TYPE(TriggerEvents, ContactEvents)

 public:
  static void Register(TypeBuilder<TriggerEvents>&) {}

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

class CollisionEvents final : public ContactEvents {
  TD_TYPE(CollisionEvents, ContactEvents)

 public:
  static void Register(TypeBuilder<CollisionEvents>&) {}

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace td
