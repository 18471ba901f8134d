// SPDX-License-Identifier: MIT
#include "game/Driving/DrivingRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Car/CarRegistration.h"
#include "game/Driving/CarTools.h"
#include "game/Driving/DrivingOptions.h"
#include "game/Driving/DrownController.h"
#include "game/Driving/FirstPersonKit.h"
#include "game/Driving/Gauges.h"
#include "game/Driving/OnScreenSteering.h"
#include "game/Driving/OrbitCameras.h"
#include "game/Driving/SteeringWheel.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "game/Level/LevelRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Makes the driving types known to the type system in two stages: first the engine, vehicle and
// game modules they build on, then the behaviours of this module. A caller therefore needs no
// other registration beforehand. The application is passed on to the game modules' registrations,
// while the engine's take no argument.
void RegisterDriving(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterAudioTypes();
  td::RegisterPhysicsTypes();
  td::vehicle::RegisterVehicleTypes();
  RegisterProfile(app);
  RegisterCar(app);
  RegisterEnvironment(app);
  RegisterLevel(app);
  // The module's own behaviours start here. A new one needs its line in this list to be found by
  // name in scenes and scenarios.
  td::RegisterType<SteeringWheel>();
  td::RegisterType<DebugInfo>();
  td::RegisterType<Speedometr>();
  td::RegisterType<Tachometr>();
  td::RegisterType<Dashboard>();
  td::RegisterType<ToggleTransmission>();
  td::RegisterType<ToggleCarDamage>();
  td::RegisterType<ToggleControls>();
  td::RegisterType<ToggleHands>();
  td::RegisterType<ToggleShadows>();
  // Of this type only isShown is exposed by its Register; the quality level itself is read from
  // the engine's service.
  td::RegisterType<GraphicQuality>();
  td::RegisterType<OnScreenSteering>();
  td::RegisterType<DrownController>();
  td::RegisterType<MouseOrbitImproved>();
  td::RegisterType<OrbitDragArea>();
  td::RegisterType<WallClip>();
  td::RegisterType<FirstPersonController>();
  td::RegisterType<TouchPad>();
  td::RegisterType<FPSInputController>();
  td::RegisterType<DamageParts>();
  td::RegisterType<TestRay>();
  // CameraInverter's Register adds no members, so this makes the type known by name but none of
  // its fields.
  td::RegisterType<CameraInverter>();
}

}  // namespace game
