// SPDX-License-Identifier: MIT
#pragma once
// Objects that keep turning towards a look target, normally the camera: signs, markers
// and name cards.
//
// BillboardObject turns a world object every physics step; CanvasBillboard turns a
// rectangle of a world-space canvas every frame. Both use one facing rule, FacingRotation:
// the look rotation along (target - origin) with the world's up direction as up, measured
// from mainTransform (the object itself, or customTransform when useCustomTransform is
// set). While lookTransform is none the object keeps the rotation it was placed with; a
// target at the origin point itself (no direction) keeps the current rotation too, so a
// card never turns to NaN or snaps to the identity.

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td {
class RectTransform;
}

namespace game {

class BillboardObject : public td::Behaviour {
  TD_TYPE(BillboardObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BillboardObject>& t);

  bool useCustomTransform = false;
  td::Ref<td::Transform> customTransform;
  td::Ref<td::Transform> lookTransform;  // none: the object does not turn
  td::Ref<td::Transform> selfTransform;  // set in Awake: what turns
  td::Ref<td::Transform> mainTransform;  // set in Awake: where the direction starts

  // The rotation that faces `target` from `origin`; `current` when there is no direction.
  static td::Quaternion FacingRotation(const td::Quaternion& current, const td::Vector3& origin,
                                       const td::Vector3& target);

  void Awake() override;
  void FixedUpdate() override;

 protected:
  // Sets selfTransform and mainTransform (shared by the canvas form).
  void SetUp();
  // Turns `self` towards lookTransform, when both are there.
  void Face(td::Transform* self);
};

class CanvasBillboard : public BillboardObject {
  TD_TYPE(CanvasBillboard, BillboardObject)

 public:
  static void Register(td::TypeBuilder<CanvasBillboard>& t);

  td::Ref<td::RectTransform> selfRect;  // set in Awake: the rectangle that turns

  void Awake() override;
  void FixedUpdate() override {}
  void Update() override;
};

}  // namespace game
