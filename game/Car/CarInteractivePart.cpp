// SPDX-License-Identifier: MIT
#include "game/Car/CarInteractivePart.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Animates a part between its closed pose, captured in Awake, and its target pose with a
// coroutine. A switch flips the state, ends any running motion and starts a new routine; listeners
// follow the motion through onInteraction. EndAnimation and the routine's normal end both clear
// animating_ before raising false, so a listener that reads IsAnimating agrees with the event.
void CarInteractivePart::Register(td::TypeBuilder<CarInteractivePart>& t) {
  t.Method("SwitchOpenedState", &CarInteractivePart::SwitchOpenedState);
  t.Property("IsOpened", [](const CarInteractivePart& p) { return p.IsOpened(); });
  t.Property("IsAnimating", [](const CarInteractivePart& p) { return p.IsAnimating(); });
  t.Field("time", &CarInteractivePart::time);
}

void CarInteractivePart::Awake() {
  initialPosition = transform()->GetLocalPosition();
  initialRotation = transform()->GetLocalRotation();
}

void CarInteractivePart::SwitchOpenedState() {
  // Flipped before EndAnimation, so listeners told that the old motion ended already see the new
  // IsOpened.
  opened_ = !opened_;
  EndAnimation();
  animation_ = StartRoutine(Animate(opened_));
}

void CarInteractivePart::OnDisable() { EndAnimation(); }

void CarInteractivePart::EndAnimation() {
  if (animation_.IsRunning()) StopRoutine(animation_);
  animation_ = {};
  // A routine stopped during its first-frame wait has not raised true, so no unmatched false is
  // sent.
  if (!animating_) return;
  animating_ = false;
  onInteraction.Invoke(false);
}

td::Routine CarInteractivePart::Animate(bool opened) {
  const td::Quaternion openRotation = td::Quaternion::Euler(targetLocalRotation);
  const td::Quaternion fromRotation = opened ? initialRotation : openRotation;
  const td::Quaternion toRotation = opened ? openRotation : initialRotation;
  const td::Vector3 fromPosition = opened ? initialPosition : targetLocalPosition;
  const td::Vector3 toPosition = opened ? targetLocalPosition : initialPosition;
  co_await td::NextFrame();
  animating_ = true;
  onInteraction.Invoke(true);
  float elapsed = 0;
  // The <= lets a time of 0 run one pass with k = 1, reaching the end pose. With time 0.5 and
  // frames of 0.25, k is 0.5, 1, then 1 again through the clamp.
  while (elapsed <= time) {
    elapsed += td::Time::DeltaTime();
    const float k = time > 0 ? std::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
    if (rotateOnInteract) transform()->SetLocalRotation(td::Quaternion::Slerp(fromRotation, toRotation, k));
    if (moveOnInteract) transform()->SetLocalPosition(td::Vector3::Lerp(fromPosition, toPosition, k));
    co_await td::NextFrame();
  }
  animating_ = false;
  onInteraction.Invoke(false);
}

}  // namespace game
