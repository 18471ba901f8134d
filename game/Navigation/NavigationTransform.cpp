// SPDX-License-Identifier: MIT
#include "game/Navigation/NavigationTransform.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// Turns an arrow towards a target and writes the distance beside it on each physics step. Two
// transforms steer the result: selfTransform is where the distance is measured from, and
// offsetTransform, if set, supplies the heading the arrow is relative to. Player-car events switch
// both as the player gets in or out, while SetTarget stores the goal and shows or hides the arrow.
void NavigationTransform::Register(td::TypeBuilder<NavigationTransform>& t) {
  t.Method("ClearTarget", &NavigationTransform::ClearTarget);
  t.Field("freezeX", &NavigationTransform::freezeX);
  t.Field("freezeY", &NavigationTransform::freezeY);
  t.Field("distanceTreshold", &NavigationTransform::distanceTreshold);
  t.Field("distance", &NavigationTransform::distance);
  t.Call("SetTargetObject", td::ValueKind::STRING, [](NavigationTransform& n, const td::Value& v) {
    n.SetTargetObject(v.AsString());
  });
  t.Property("targetName", [](const NavigationTransform& n) {
    td::Transform* s = n.Target();
    return s ? s->GetName() : std::string();
  });
  t.Property("distanceText", [](const NavigationTransform& n) {
    td::Text* text = n.distanceText.Get();
    return text ? text->text : std::string();
  });
  t.Property("selfTransformName", [](const NavigationTransform& n) {
    td::Transform* s = n.selfTransform.Get();
    return s ? s->GetName() : std::string();
  });
  t.Property("offsetTransformName", [](const NavigationTransform& n) {
    td::Transform* s = n.offsetTransform.Get();
    return s ? s->GetName() : std::string();
  });
}

void NavigationTransform::SetTarget(td::Transform* target) {
  target_ = target;
  if (td::GameObject* arrow = navigatorObject.Get()) arrow->SetActive(target != nullptr);
}

void NavigationTransform::SetTargetObject(const std::string& name) {
  td::GameObject* found = name.empty() ? nullptr : GetApplication().FindObjectByName(name);
  // An empty name clears the target silently; an unknown one clears it too, but with a warning.
  if (!found && !name.empty()) GetApplication().GetLog().Warning("NavigationTransform: no active object named '" + name + "' to guide to");
  SetTarget(found ? found->transform() : nullptr);
}

void NavigationTransform::OnEnable() {
  // Set before following starts, so it is only a fallback that a car event can replace.
  if (!selfTransform) selfTransform = transform();
  // Applies the stored target again, so the arrow's visibility matches it from the start.
  SetTarget(target_.Get());
  follower_.Follow(*this, &NavigationTransform::OnPlayerCar);
}

void NavigationTransform::OnDisable() { follower_.Leave(); }

void NavigationTransform::OnPlayerCar(const PlayerCarEvent& e) {
  td::Transform* pivot = e.car.ViewPivot();
  switch (e.type) {
    case PlayerCarEvent::Type::BOUND:
      if (e.car.EnterExit() && pivot) selfTransform = pivot;
      break;
    case PlayerCarEvent::Type::GOT_IN:
      if (pivot) selfTransform = pivot;
      offsetTransform = e.viewHeading.Get();
      break;
    case PlayerCarEvent::Type::GOT_OUT:
      // With no separate heading, FixedUpdate uses the angles of selfTransform, here the player's
      // eyes.
      offsetTransform = nullptr;
      selfTransform = e.eyes.Get();
      break;
    case PlayerCarEvent::Type::RELEASED:
      break;
  }
}

std::string NavigationTransform::DistanceLabel(float metres) const {
  // Truncated, not rounded: with a threshold of 1000, 999.9 shows "999m" and never "1000m", while
  // 1500 shows "1.5km".
  if (metres < distanceTreshold) return td::Format("{0}m", static_cast<int64_t>(std::trunc(metres)));
  return td::Format("{0:0.0}km", metres / 1000.0f);
}

void NavigationTransform::FixedUpdate() {
  td::Transform* target = target_.Get();
  td::Transform* self = selfTransform.Get();
  if (!target || !self) return;
  td::Transform* reference = offsetTransform ? offsetTransform.Get() : self;
  selfForward = reference->GetEulerAngles();
  td::Vector3 d = target->GetPosition() - self->GetPosition();
  distance = d.Magnitude();
  if (td::Text* text = distanceText.Get()) text->text = DistanceLabel(distance);
  // At the reference point there is no direction: the arrow keeps its last angles.
  if (distance < MIN_DIRECTION_LENGTH) return;
  direction = d.Normalized() * 90.0f;
  td::Vector3 look = td::Quaternion::LookRotation(d.Normalized()).EulerAngles();
  // A viewer heading of 30 degrees and a target at bearing 90 give a y of -60 without an offset.
  euler = selfForward - look + rotationOffset;
  if (td::RectTransform* arrow = navigatorRect.Get()) {
    // The axes are swapped for the flat arrow: the heading difference in y becomes its z turn, and
    // z becomes its y, so freezeY suppresses euler.z.
    td::Vector3 angles(freezeX ? 0.0f : euler.x, freezeY ? 0.0f : euler.z, euler.y);
    arrow->gameObject()->transform()->SetLocalEulerAngles(angles);
  }
}

}  // namespace game
