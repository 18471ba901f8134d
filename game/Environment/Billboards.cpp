// SPDX-License-Identifier: MIT
#include "game/Environment/Billboards.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Turns an object towards a look target by recomputing its whole rotation on each step, with
// nothing carried over between steps. Awake fixes which transform turns and which one the
// direction is measured from; Face then reads the live positions and writes the rotation. The two
// classes share this path and differ in whether the physics step or the frame calls it.
void BillboardObject::Register(td::TypeBuilder<BillboardObject>& t) {
  t.Field("useCustomTransform", &BillboardObject::useCustomTransform);
  t.Field("customTransform", &BillboardObject::customTransform);
  t.Field("lookTransform", &BillboardObject::lookTransform);
  t.Field("selfTransform", &BillboardObject::selfTransform);
  t.Field("mainTransform", &BillboardObject::mainTransform);
}

td::Quaternion BillboardObject::FacingRotation(const td::Quaternion& current, const td::Vector3& origin,
                                               const td::Vector3& target) {
  const td::Vector3 direction = target - origin;
  const float length = direction.Magnitude();
  // Written as a negated comparison so that a NaN length also ends here; the division below needs
  // a finite length above zero.
  if (!(length > 1e-6f) || !std::isfinite(length)) return current;
  return td::Quaternion::LookRotation(direction / length, td::Vector3::Up());
}

void BillboardObject::SetUp() {
  selfTransform = transform();
  td::Transform* custom = customTransform.Get();
  mainTransform = useCustomTransform && custom ? custom : transform();
}

void BillboardObject::Face(td::Transform* self) {
  td::Transform* look = td::Alive(lookTransform);
  td::Transform* main = td::Alive(mainTransform);
  // Any missing transform leaves the rotation untouched.
  if (!self || !look || !main) return;
  self->SetRotation(FacingRotation(self->GetRotation(), main->GetPosition(), look->GetPosition()));
}

void BillboardObject::Awake() { SetUp(); }

void BillboardObject::FixedUpdate() { Face(td::Alive(selfTransform)); }

void CanvasBillboard::Register(td::TypeBuilder<CanvasBillboard>& t) { t.Field("selfRect", &CanvasBillboard::selfRect); }

void CanvasBillboard::Awake() {
  // This Awake replaces the base one, so the shared set-up has to be called here; without it Face
  // would find no transforms.
  SetUp();
  selfRect = GetComponent<td::RectTransform>();
}

void CanvasBillboard::Update() { Face(td::Alive(selfTransform)); }

}  // namespace game
