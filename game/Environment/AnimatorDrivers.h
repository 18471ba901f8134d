// SPDX-License-Identifier: MIT
#pragma once
// Components that drive the animator on their object: random idle states, scene-bound
// stages and triggers, and a path mover whose walk animation follows its speed.

#include <string>

#include "engine/core/Behaviour.h"
#include "platform/animator/Animator.h"
#include "platform/spline/SplineMove.h"

namespace game {

// Every `duration` seconds of game time sets the animator's integer `animatorTag` to a
// random state 0..maxStates - 1 (0 when maxStates < 2). Switching pauses while the
// component is disabled and goes on when it is enabled again.
class RandomIdleAnimationController : public td::Behaviour {
  TD_TYPE(RandomIdleAnimationController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<RandomIdleAnimationController>& t);

  td::Ref<td::animator::Animator> animator;
  std::string animatorTag = "state";
  float duration = 5;
  int maxStates = 1;

  void Start() override;
  void OnEnable() override;

 private:
  td::Routine Switch();
  bool started_ = false;
};

// Scene-bound calls onto the animator: SetStage sets the integer `animationTag`,
// InvokeTrigger fires a trigger by name. Without an animator the calls do nothing.
class AnimatorController : public td::Behaviour {
  TD_TYPE(AnimatorController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<AnimatorController>& t);

  td::Ref<td::animator::Animator> animator;
  std::string animationTag = "stage";

  void SetStage(int number);
  void InvokeTrigger(const std::string& name);

  void Awake() override;
};

// The path mover of a walker: when a move starts it takes the animator on its object, and
// every movement it builds sets the animator's float `animationTag` to the mover's speed.
class AnimatorSplineMove : public td::spline::SplineMove {
  TD_TYPE(AnimatorSplineMove, td::spline::SplineMove)

 public:
  static void Register(td::TypeBuilder<AnimatorSplineMove>& t);

  td::Ref<td::animator::Animator> animator;
  std::string animationTag = "speed";

  void StartMove() override;

 protected:
  void CreateMovement() override;
};

}  // namespace game
