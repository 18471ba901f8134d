#include "game/Car/CarRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Car/CarLights.h"
#include "game/Car/GasStation.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/InteractiveCarObject.h"
#include "game/Car/Indicators.h"
#include "game/Car/Siren.h"
#include "game/Car/SirenPickup.h"

namespace game {

void RegisterCar(td::Application&) {
  td::RegisterType<Gasoline>();
  td::RegisterType<Horn>();
  td::RegisterType<Blinker>();
  td::RegisterType<Siren>();
  td::RegisterType<GasStationTrigger>();
  td::RegisterType<GasStationPlace>();
  td::RegisterType<CarLights>();
  td::RegisterType<Povorot>();
  td::RegisterType<EmissiveIndicator>();
  td::RegisterType<BlinkerEnabler>();
  td::RegisterType<BlinkerSpawner>();
  td::RegisterType<SirenSpherePlace>();
  td::RegisterType<SirenSphere>();
  td::RegisterType<InteractiveCarObject>();
}

}  // namespace game
