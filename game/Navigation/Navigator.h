// SPDX-License-Identifier: MIT
#pragma once
// An arrow in the world that turns smoothly towards a target position: every physics step
// its forward turns towards the position the target had when it was set, by at most
// TURN_RADIANS_PER_SECOND, and only the rotation about its own z axis is applied (the
// look rotation's x and y quaternion components dropped). Later moves of the target are
// not followed. A target at the arrow's own position, or a turn that leaves no rotation
// about z (a target straight behind), keeps the current rotation.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class Navigator : public td::Behaviour {
  TD_TYPE(Navigator, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Navigator>& t);

  static constexpr float TURN_RADIANS_PER_SECOND = 7;

  td::Ref<td::GameObject> target;
  td::Ref<td::Transform> myTransform;  // its own transform, taken when the scene starts
  td::Vector3 targetCalc;              // the target's position when it was set

  void SetTarget(td::GameObject* _target);

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
