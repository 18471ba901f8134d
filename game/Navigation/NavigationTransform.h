// SPDX-License-Identifier: MIT
#pragma once
// The HUD route arrow. While a target is set the arrow object is shown, turned every
// physics step towards the target relative to the reference heading, and the distance is
// written as "{0}m" below distanceTreshold metres (whole metres, truncated) or "{0:0.0}km"
// from there on.
//
// Reference: the position is always selfTransform's; the heading is offsetTransform's
// rotation when that is set (the car camera while driving), else selfTransform's. While
// enabled the arrow follows the player's car (PlayerCarEvents) and sets both: a bound car
// with an enter-exit component makes the car camera's pivot the reference position (the
// heading reference stays as it was); getting in makes it the pivot again and the heading
// the car camera's (none without a camera); getting out makes it the walking player's
// camera without a heading reference. A target at the reference point has no direction:
// the distance is written, the arrow keeps its angles.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/Car/PlayerCarEvents.h"

namespace td {
class RectTransform;
class Text;
}  // namespace td

namespace game {

class NavigationTransform : public td::Behaviour {
  TD_TYPE(NavigationTransform, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<NavigationTransform>& t);

  td::Ref<td::GameObject> navigatorObject;  // active exactly while a target is set
  td::Ref<td::RectTransform> navigatorRect;  // the arrow that is turned
  td::Vector3 rotationOffset;                // degrees, added to the computed angles
  td::Ref<td::Transform> offsetTransform;    // optional reference heading
  bool freezeX = false;
  bool freezeY = false;
  td::Ref<td::Text> distanceText;  // optional
  float distanceTreshold = 500;    // metres
  td::Ref<td::Transform> selfTransform;  // reference position; own transform when unset

  // Last computed values.
  td::Vector3 direction;    // towards the target, length 90
  td::Vector3 selfForward;  // reference rotation angles
  td::Vector3 euler;        // arrow angles
  float distance = 0;       // metres

  td::Transform* Target() const { return target_.Get(); }
  // Stores the target and shows the arrow object for a real one, hides it for none.
  void SetTarget(td::Transform* target);
  void ClearTarget() { SetTarget(nullptr); }
  // The active object of that name becomes the target; an empty name or none found (a
  // Warning) clears it. What missions and scenarios call.
  void SetTargetObject(const std::string& name);

  // Closer than this the target is taken to stand at the reference point.
  static constexpr float MIN_DIRECTION_LENGTH = 1e-4f;

  // The distance text for a distance in metres.
  std::string DistanceLabel(float metres) const;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void OnPlayerCar(const PlayerCarEvent& e);

  PlayerCarFollower follower_;
  td::Ref<td::Transform> target_;
};

}  // namespace game
