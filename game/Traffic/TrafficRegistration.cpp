// SPDX-License-Identifier: MIT
#include "game/Traffic/TrafficRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/Traffic/StreetProps.h"
#include "game/Traffic/TrafficCar.h"
#include "platform/spline/SplineMove.h"

namespace game {

// Registers the traffic components by type after the engine, render, physics and spline types they
// build on. The spline types matter to both car components, which hold references to a SplineMove.
// The application argument is not used; the work goes through free registration functions.
void RegisterTraffic(td::Application&) {
  // What the module builds on first; registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterPhysicsTypes();
  td::spline::RegisterSplineTypes();
  td::RegisterType<TrafficCollision>();
  td::RegisterType<TrafficWheel>();
  td::RegisterType<svetofor>();
  td::RegisterType<CollisionDetector>();
  td::RegisterType<ColliderGroup>();
  td::RegisterType<ColliderDeletor>();
  td::RegisterType<destroyAfter>();
}

}  // namespace game
