// SPDX-License-Identifier: MIT
#include "game/Environment/AnimatorDrivers.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {

using td::animator::Animator;

// Passes values to the animator on the same object from three sources: a timed random draw, calls
// bound in the scene, and the speed of a path mover. Each component keeps a reference to the
// animator and checks that it is still alive before each write, so a missing animator turns the
// write into a no-op.
void RandomIdleAnimationController::Register(td::TypeBuilder<RandomIdleAnimationController>& t) {
  t.Field("duration", &RandomIdleAnimationController::duration);
  t.Field("maxStates", &RandomIdleAnimationController::maxStates);
}

void RandomIdleAnimationController::Start() {
  if (!td::Alive(animator)) animator = GetComponent<Animator>();
  // From here on OnEnable may start the switching itself.
  started_ = true;
  StartRoutine(Switch());
}

void RandomIdleAnimationController::OnEnable() {
  // The first enable comes before Start, which begins the switching.
  if (started_) StartRoutine(Switch());
}

td::Routine RandomIdleAnimationController::Switch() {
  for (;;) {
    co_await td::Seconds(duration);
    // The upper bound is exclusive: with maxStates 3 the draw is 0, 1 or 2. The same state can
    // come up twice running, which leaves the animator's integer as it was.
    if (Animator* a = td::Alive(animator)) a->SetInteger(animatorTag, GetApplication().GetRandom().Range(0, maxStates));
  }
}

void AnimatorController::Register(td::TypeBuilder<AnimatorController>& t) {
  t.Method("SetStage", &AnimatorController::SetStage);
  t.Call("InvokeTrigger", td::ValueKind::STRING,
         [](AnimatorController& c, const td::Value& v) { c.InvokeTrigger(v.AsString()); });
}

void AnimatorController::Awake() {
  if (!td::Alive(animator)) animator = GetComponent<Animator>();
}

void AnimatorController::SetStage(int number) {
  if (Animator* a = td::Alive(animator)) a->SetInteger(animationTag, number);
}

void AnimatorController::InvokeTrigger(const std::string& name) {
  if (Animator* a = td::Alive(animator)) a->SetTrigger(name);
}

void AnimatorSplineMove::Register(td::TypeBuilder<AnimatorSplineMove>& t) { (void)t; }

void AnimatorSplineMove::StartMove() {
  // Fetched before the base call, so that a movement built during that call already finds the
  // animator.
  animator = GetComponent<Animator>();
  SplineMove::StartMove();
}

void AnimatorSplineMove::CreateMovement() {
  SplineMove::CreateMovement();
  if (Animator* a = td::Alive(animator)) a->SetFloat(animationTag, speed);
}

}  // namespace game
