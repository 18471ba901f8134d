// SPDX-License-Identifier: MIT
#include "game/Garage/BrushButton.h"

#include "engine/core/GameObject.h"

namespace game {

// Keeps the locked state of a brush button in its lock icon's own active flag, so a button without
// an icon reads as unlocked.
void BrushButton::Register(td::TypeBuilder<BrushButton>& t) {
  t.Method("SetLocked", &BrushButton::SetLocked);
  t.Property("locked", [](const BrushButton& b) { return b.IsLocked(); });
}

void BrushButton::SetLocked(bool value) { td::Show(lockObject, value); }

bool BrushButton::IsLocked() const {
  const td::GameObject* lock = td::Alive(lockObject);
  return lock && lock->IsActiveSelf();
}

}  // namespace game
