// SPDX-License-Identifier: MIT
#pragma once
// On every car model created from the catalogue: the entry the model was made from. The
// garage, the level and the multiplayer spawner find a model's car through it. The
// holder shares ownership of the entry, so it stays valid as long as the model lives.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/Profile/ContentSettings.h"

namespace game {

class CarStateHolder final : public td::Component {
  TD_TYPE(CarStateHolder, td::Component)

 public:
  static void Register(td::TypeBuilder<CarStateHolder>& t);

  std::shared_ptr<const ContentSettings::CarState> state;

  // The entry's id, or "" when no entry is set.
  std::string CarId() const { return state ? state->id : std::string(); }
};

}  // namespace game
