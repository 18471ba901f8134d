#include "game/Car/CarRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/InteractiveCarObject.h"
#include "game/Car/Siren.h"

namespace game {

void RegisterCar(td::Application&) {
  td::RegisterType<Gasoline>();
  td::RegisterType<Horn>();
  td::RegisterType<Blinker>();
  td::RegisterType<Siren>();
  td::RegisterType<InteractiveCarObject>();
}

}  // namespace game
