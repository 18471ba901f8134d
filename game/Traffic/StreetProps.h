// SPDX-License-Identifier: MIT
#pragma once
// Street props and the small contact helpers scenes build checks from.
//
// svetofor: a traffic light or post that stands until the player's car (an object tagged
// "Player") first hits it; then it gets a rigid body, once, and physics lets it fall and
// roll. It never stands up again.
// CollisionDetector: a trigger that raises onCollide with each entering collider of a
// collisionMask layer, and reads IsCollided while one is inside.
// ColliderGroup: collided when every detector among its object and descendants is
// (collected each time it is enabled); an empty group counts as collided.
// ColliderDeletor: destroys every active collider of its object and descendants when the
// scene's objects start.
// destroyAfter: destroys its object after destroyTime seconds of game time (paused time
// does not count).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace game {

class svetofor : public td::Behaviour {
  TD_TYPE(svetofor, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<svetofor>& t);
  static constexpr const char* PLAYER_TAG = "Player";
  static constexpr float FALLEN_MASS = 80;

  bool triggered = false;

  static constexpr float TIP_OVER_SPEED = 2;  // radians a second it starts tipping with

  // Lets it fall (the first time only), pushed by a hit of that velocity.
  void KnockOver();
  void KnockOver(td::Vector3 hitVelocity);

  void OnCollisionEnter(const td::Collision& collision) override;
};

class CollisionDetector : public td::Behaviour {
  TD_TYPE(CollisionDetector, td::Behaviour)

 public:
  using CollisionDelegate = td::Event<td::Collider*>;
  static void Register(td::TypeBuilder<CollisionDetector>& t);

  int collisionMask = ~0;
  bool IsCollided = false;
  CollisionDelegate onCollide;

  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerStay(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  bool Counts(const td::Collider* other) const;
};

class ColliderGroup : public td::Behaviour {
  TD_TYPE(ColliderGroup, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ColliderGroup>& t);

  std::vector<td::Ref<CollisionDetector>> detectors;

  bool IsCollided() const;

  void OnEnable() override;
};

class ColliderDeletor : public td::Behaviour {
  TD_TYPE(ColliderDeletor, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ColliderDeletor>& t) { (void)t; }
  void Start() override;
};

class destroyAfter : public td::Behaviour {
  TD_TYPE(destroyAfter, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<destroyAfter>& t);

  float destroyTime = 5;
  float timer = 0;

  void Update() override;
};

}  // namespace game
