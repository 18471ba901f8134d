// SPDX-License-Identifier: MIT
#include "game/Car/InteractiveTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Moves a part between its default and target poses with a routine stepped by physics time, and
// passes the part's events on. Interact and ForceTranslate prepare timer and choose the sign of
// the step, Move replaces a running motion with a new one, Motion advances timer and Apply turns
// timer into a pose. A motion ends once timer has left the range 0 to transactionDuration, and the
// value it rests at tells the next call which end the part is at.
void InteractiveTransform::Register(td::TypeBuilder<InteractiveTransform>& t) {
  t.Method("Interact", &InteractiveTransform::Interact);
  t.Method("ForceTranslate", &InteractiveTransform::ForceTranslate);
  t.Field("transactionDuration", &InteractiveTransform::transactionDuration);
  t.Field("inProgress", &InteractiveTransform::inProgress);
  t.Field("timer", &InteractiveTransform::timer);
  t.Field("initialized", &InteractiveTransform::initialized);
  t.Property("IsInDefaultPosition", [](const InteractiveTransform& p) { return p.IsInDefaultPosition(); });
}

void InteractiveTransform::OnEnable() {
  // A later enabling may find the part away from its default pose; reading the pose again would
  // make that one the default.
  if (initialized) return;
  self = transform();
  defaultPosition = transform()->GetLocalPosition();
  defaultRotation = transform()->GetLocalEulerAngles();
  initialized = true;
  initialEventPending_ = true;
  // Event components enabled before this part existed start listening now.
  for (auto* events : gameObject()->GetComponents<BehaviourEventInteractiveTransform>())
    if (events->IsActiveAndEnabled()) events->Hook();
}

void InteractiveTransform::Start() {
  if (!initialEventPending_) return;
  initialEventPending_ = false;
  // interactInTarget otherwise marks the start of a return to the default pose, so here it
  // announces a part that begins there, although timer is 0.
  interactInTarget.Invoke();
}

void InteractiveTransform::Interact() {
  if (inProgress) return;
  const float dt = td::Time::FixedDeltaTime();
  if (IsInDefaultPosition()) {
    // Events go out on departure, before timer and inProgress change, so listeners still see the
    // part resting in its old pose.
    interactInDefault.Invoke();
    timer = 0;
    Move(dt);
  } else {
    interactInTarget.Invoke();
    timer = transactionDuration;
    Move(-dt);
  }
}

void InteractiveTransform::ForceTranslate(bool toDefault) {
  if (toDefault ? timer <= 0 : timer >= transactionDuration) return;
  // From the opposite end (or beyond it) the motion starts exactly there.
  if (toDefault && timer > transactionDuration) timer = transactionDuration;
  // A finished return leaves timer below 0, for example at -0.02. Without this reset Motion would
  // find it out of range at its first check and end with the part unmoved.
  if (!toDefault && timer < 0) timer = 0;
  // Midway nothing is reset: with timer at 0.2 of 0.5 the part turns round from that very pose.
  const float dt = td::Time::FixedDeltaTime();
  Move(toDefault ? -dt : dt);
}

void InteractiveTransform::SetTargetPosition(InteractiveTransformHolder* holder) {
  if (!holder) return;
  // Copies, so later changes to the holder have no effect. Apply reads the target at every step: a
  // moving part blends towards the new pose from its next step, a resting one stays put until
  // moved again.
  targetPosition = holder->position;
  targetRotation = holder->rotation;
}

void InteractiveTransform::Move(float step) {
  // Two motions at once would both add their step to timer, so the old one ends first.
  if (motion_.IsRunning()) StopRoutine(motion_);
  inProgress = true;
  motion_ = StartRoutine(Motion(step));
  if (!motion_) inProgress = false;  // an inactive part cannot move
}

void InteractiveTransform::Apply() {
  td::Transform* t = self.Get();
  if (!t) return;
  // timer overshoots either end by up to a step, hence the clamp. A duration of 0 cannot be
  // divided by; any positive timer then counts as the target.
  const float k = transactionDuration > 0 ? std::clamp(timer / transactionDuration, 0.0f, 1.0f) : (timer > 0 ? 1.0f : 0.0f);
  t->SetLocalPosition(td::Vector3::LerpUnclamped(defaultPosition, targetPosition, k));
  // Angles blend component by component, not by the shorter way round: from 350 to 10 degrees the
  // half-way value is 180.
  t->SetLocalEulerAngles(td::Vector3::LerpUnclamped(defaultRotation, targetRotation, k));
}

// Poses the part, waits a physics step, then advances timer. With a duration of 0.05 and a step of
// 0.02, timer runs 0, 0.02, 0.04, 0.06 and the blend 0, 0.4, 0.8, 1; the next check finds 0.06 out
// of range and ends the motion.
td::Routine InteractiveTransform::Motion(float step) {
  for (;;) {
    Apply();
    co_await td::NextFixedStep();
    if (timer >= 0 && timer <= transactionDuration) {
      timer += step;
      continue;
    }
    inProgress = false;
    co_return;
  }
}

// ---- holders ---------------------------------------------------------------------------------

void InteractiveTransformHolder::Register(td::TypeBuilder<InteractiveTransformHolder>&) {}

void InteractiveHolder::Register(td::TypeBuilder<InteractiveHolder>& t) {
  t.Method("ForceTranslate", &InteractiveHolder::ForceTranslate);
}

void InteractiveHolder::ForceTranslate(bool toDefault) {
  // A copy, so a change to the list during the walk cannot invalidate the loop.
  auto parts = interactiveTransforms;
  for (auto& ref : parts)
    if (InteractiveTransform* p = td::Alive(ref)) p->ForceTranslate(toDefault);
}

// ---- events ----------------------------------------------------------------------------------

void BehaviourEventInteractiveTransform::Register(td::TypeBuilder<BehaviourEventInteractiveTransform>& t) {
  t.Property("onDefault", [](const BehaviourEventInteractiveTransform& b) {
    return std::string(BehaviourEvents::EventName(b.onDefault));
  });
  t.Property("onTarget", [](const BehaviourEventInteractiveTransform& b) {
    return std::string(BehaviourEvents::EventName(b.onTarget));
  });
}

void BehaviourEventInteractiveTransform::OnEnable() { Hook(); }

void BehaviourEventInteractiveTransform::Hook() {
  if (!td::Alive(io)) io = GetComponent<InteractiveTransform>();
  InteractiveTransform* part = td::Alive(io);
  // A non-zero id means already listening, so the calls from this OnEnable and from the part's can
  // come in either order without a double subscription.
  if (!part || defaultListener_) return;
  td::Ref<BehaviourEventInteractiveTransform> me(this);
  defaultListener_ = part->interactInDefault.AddListener([me] {
    if (auto* b = td::Alive(me)) BehaviourEvents::OnBehaviourEvent(b->onDefault, b->gameObject());
  });
  targetListener_ = part->interactInTarget.AddListener([me] {
    if (auto* b = td::Alive(me)) BehaviourEvents::OnBehaviourEvent(b->onTarget, b->gameObject());
  });
}

void BehaviourEventInteractiveTransform::OnDisable() {
  if (InteractiveTransform* part = io.Get()) {
    part->interactInDefault.RemoveListener(defaultListener_);
    part->interactInTarget.RemoveListener(targetListener_);
  }
  // Zero lets the next OnEnable subscribe again.
  defaultListener_ = targetListener_ = 0;
}

}  // namespace game
