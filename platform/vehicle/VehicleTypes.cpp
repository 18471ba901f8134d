// SPDX-License-Identifier: MIT
#include "platform/vehicle/VehicleTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeInfo.h"
#include "platform/vehicle/CarAudio.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarDashboard.h"
#include "platform/vehicle/CarEnterExit.h"
#include "platform/vehicle/CarNetworkSync.h"
#include "platform/vehicle/CarWheel.h"
#include "platform/vehicle/ComputerDriver.h"

namespace td::vehicle {

// Registers the network and audio types first and then the package's eight component types, each
// through RegisterType. Repeated calls rely on those functions accepting a type again, as nothing
// here remembers an earlier call. A new vehicle component needs its own line here.
void RegisterVehicleTypes() {
  net::RegisterNetworkTypes();
  RegisterAudioTypes();
  RegisterType<CarController>();
  RegisterType<CarWheel>();
  RegisterType<CarEnterExit>();
  RegisterType<CarCamera>();
  RegisterType<CarDashboard>();
  RegisterType<ComputerDriver>();
  RegisterType<CarNetworkSync>();
  RegisterType<CarAudio>();
}

}  // namespace td::vehicle
