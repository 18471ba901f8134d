// SPDX-License-Identifier: MIT
#include "game/Garage/ColorButton.h"

#include "engine/core/GameObject.h"

namespace game {

// Shows a paint button's lock and reads its lock state and time label straight from the referenced
// UI objects, so neither has a second copy to keep in step.
void ColorButton::Register(td::TypeBuilder<ColorButton>& t) {
  t.Method("SetLocked", &ColorButton::SetLocked);
  t.Property("locked", [](const ColorButton& b) { return b.IsLocked(); });
  t.Property("timeText", [](const ColorButton& b) { return b.TimeText(); });
  t.Property("lockType", [](const ColorButton& b) { return static_cast<int>(b.colorEntity.lockType); });
}

void ColorButton::SetLocked(bool value) { td::Show(lockObject, value); }

bool ColorButton::IsLocked() const {
  const td::GameObject* lock = td::Alive(lockObject);
  // A missing icon counts as unlocked; the icon's own flag is read, whatever its parents' state.
  return lock && lock->IsActiveSelf();
}

std::string ColorButton::TimeText() const {
  const td::Text* text = td::Alive(timeText);
  return text ? text->text : std::string();
}

}  // namespace game
