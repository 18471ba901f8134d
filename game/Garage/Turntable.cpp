// SPDX-License-Identifier: MIT
#include "game/Garage/Turntable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace game {

// Advances a stored angle each frame and writes it as the whole local rotation, so a tilt set
// elsewhere is overwritten.
void Turntable::Register(td::TypeBuilder<Turntable>& t) {
  t.Field("degreesPerSecond", &Turntable::degreesPerSecond);
  t.Field("angle", &Turntable::angle);
}

void Turntable::Update() {
  if (const td::GameObject* hold = td::Alive(holdWhileShown); hold && hold->IsActiveInHierarchy()) return;
  // The wrap keeps precision over long sessions: 359.9 plus 0.2 becomes 0.1.
  angle = std::fmod(angle + degreesPerSecond * td::Time::DeltaTime(), 360.0f);
  transform()->SetLocalRotation(td::Quaternion::Euler(0, angle, 0));
}

}  // namespace game
