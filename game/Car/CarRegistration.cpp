// SPDX-License-Identifier: MIT
#include "game/Car/CarRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Car/BehaviourEvents.h"
#include "game/Car/BehaviourHolder.h"
#include "game/Car/ButtonGUIObject.h"
#include "game/Car/CarBehaviour.h"
#include "game/Car/CarInteractivePart.h"
#include "game/Car/CarLights.h"
#include "game/Car/GasStation.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveCanvas.h"
#include "game/Car/InteractiveCarObject.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/InteractiveTransform.h"
#include "game/Car/ObjectEvents.h"
#include "game/Car/Siren.h"
#include "game/Car/SirenPickup.h"
#include "game/Car/SpawnPlacesHolder.h"
#include "game/Car/TrunkController.h"
#include "game/Profile/ProfileRegistration.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Makes the car module's component types known to the type registry in one pass. The engine,
// audio, render, UI, physics and vehicle types go in first, then the Profile module, and the
// game's own car components last. A new component that scenes or messages must reach by name needs
// its own line here as well as its header above.
void RegisterCar(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterAudioTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterPhysicsTypes();
  td::vehicle::RegisterVehicleTypes();
  // Unlike the type registrations around it, the Profile module's entry takes the application,
  // which is passed straight through.
  RegisterProfile(app);
  // CarBehaviour's Register adds no fields, methods or properties, so this line is only about the
  // type itself.
  td::RegisterType<CarBehaviour>();
  td::RegisterType<SpawnPlacesHolder>();
  td::RegisterType<Gasoline>();
  td::RegisterType<Horn>();
  // Several types share a header with others, so the list of includes is shorter than this list
  // and cannot be used to check it.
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
  // ButtonGUIObject derives from InteractiveCarObject, which is registered just before it; keep a
  // base ahead of its derived types when adding lines.
  td::RegisterType<ButtonGUIObject>();
  td::RegisterType<CarInteractivePart>();
  td::RegisterType<InteractiveCanvas>();
  td::RegisterType<BehaviourEvents>();
  td::RegisterType<BehaviourHolder>();
  td::RegisterType<InteractiveTransform>();
  td::RegisterType<InteractiveTransformHolder>();
  td::RegisterType<TrunkItem>();
  td::RegisterType<TrunkController>();
  td::RegisterType<InteractiveHolder>();
  td::RegisterType<BehaviourEventInteractiveTransform>();
  td::RegisterType<InteractiveObject>();
  td::RegisterType<InteractiveObjectsActivator>();
  td::RegisterType<ObjectEvents>();
  td::RegisterType<TriggeredObject>();
}

}  // namespace game
