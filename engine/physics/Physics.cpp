// SPDX-License-Identifier: MIT
#include "engine/physics/Physics.h"

#include "engine/core/Application.h"
#include "engine/physics/PhysicsWorld.h"

namespace td {

namespace {
// Forwards the static Physics calls to the PhysicsWorld of the current application. The world is
// looked up again on each call and not cached, so a call follows whichever application is current
// at that moment. No state is kept here; settings such as gravity and the layer matrix live in the
// world.
PhysicsWorld& World() { return Application::Current().GetService<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // The null hit pointer asks only whether something was hit, for callers that need no details.
  return World().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

// The default mask here is ALL_LAYERS, whereas raycasts leave out IGNORE_RAYCAST_LAYER. A collider
// on layer 2 is therefore found by a default sphere query but not by a default ray.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}
Vector3 Physics::GetGravity() { return World().GetGravity(); }
void Physics::SetGravity(const Vector3& gravity) { World().SetGravity(gravity); }
bool Physics::GetQueriesHitTriggers() { return World().queriesHitTriggers; }
// Affects later queries that pass USE_GLOBAL; IGNORE and COLLIDE state their own choice.
void Physics::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace td
