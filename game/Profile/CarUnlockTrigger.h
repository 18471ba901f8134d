// SPDX-License-Identifier: MIT
#pragma once
// A level's unlock point for one catalogue car. While the car is locked the trigger's
// object stays visible; once it is available (or when the id is not in the catalogue)
// the object shows only with showAnyway. The scene's event wiring calls
// MakeCarAvailable when the unlocking achievement happens.

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class CarUnlockTrigger final : public td::Behaviour {
  TD_TYPE(CarUnlockTrigger, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarUnlockTrigger>& t);

  std::string carId;  // a catalogue entry's id
  bool showAnyway = false;

  // Decides the object's visibility (see above); may deactivate the object.
  void OnEnable() override;
  // Stores the car as available when carId names a catalogue entry; otherwise nothing.
  // True when the car was marked available.
  bool MakeCarAvailable();
};

}  // namespace game
