// SPDX-License-Identifier: MIT
#include "game/Navigation/Navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace game {
namespace {

// Takes a snapshot of a target's position and swings the arrow towards it a bounded step at a
// time. SetTarget makes the snapshot, Start caches the arrow's own transform, and FixedUpdate does
// nothing until both a live target and that transform exist. RotateTowards then limits the turn.
// NO_TURN is the shared cut-off for angles, squared lengths and quaternion components.
constexpr float NO_TURN = 1e-6f;

// `from` turned towards `to` by at most `maxRadians`, keeping its length.
td::Vector3 RotateTowards(td::Vector3 from, td::Vector3 to, float maxRadians) {
  const float length = from.Magnitude();
  const td::Vector3 a = from.Normalized(), b = to.Normalized();
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN, hence the clamp.
  const float angle = std::acos(std::clamp(td::Vector3::Dot(a, b), -1.0f, 1.0f));
  if (angle <= maxRadians || angle < NO_TURN) return b * length;
  td::Vector3 axis = td::Vector3::Cross(a, b);
  if (axis.SqrMagnitude() < NO_TURN) axis = td::Vector3::Up();  // opposite: turn about up
  const td::Quaternion turn = td::Quaternion::AngleAxis(maxRadians * 57.29578f, axis.Normalized());
  return (turn * a) * length;
}

}  // namespace

void Navigator::Register(td::TypeBuilder<Navigator>& t) {
  t.Property("targetName", [](const Navigator& n) {
    td::GameObject* target = n.target.Get();
    return target ? target->GetName() : std::string();
  });
}

void Navigator::SetTarget(td::GameObject* _target) {
  target = _target;
  if (_target) targetCalc = _target->transform()->GetPosition();
}

void Navigator::Start() { myTransform = transform(); }

void Navigator::FixedUpdate() {
  td::Transform* self = myTransform.Get();
  if (!self || !td::Alive(target)) return;
  const td::Vector3 toTarget = targetCalc - self->GetPosition();
  if (toTarget.SqrMagnitude() < NO_TURN) return;
  // With a physics step of 0.02 s the limit is 7 * 0.02 = 0.14 radians, about 8 degrees per step.
  const td::Vector3 forward =
      RotateTowards(self->GetForward(), toTarget, TURN_RADIANS_PER_SECOND * td::Time::FixedDeltaTime());
  const td::Quaternion look = td::Quaternion::LookRotation(forward);
  if (std::fabs(look.z) < NO_TURN && std::fabs(look.w) < NO_TURN) return;
  self->SetRotation(td::Quaternion(0, 0, look.z, look.w));
}

}  // namespace game
