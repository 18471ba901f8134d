// SPDX-License-Identifier: MIT
#pragma once
// Scene queries and world settings, reading the current application's PhysicsWorld.
// Layer masks are 32-bit: bit n set means layer n is included.

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace td {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
  USE_GLOBAL,  // the world's queriesHitTriggers setting (default true)
  IGNORE,
  COLLIDE,
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;       // unit, facing the ray's origin side of the surface
  float distance = 0;   // from the ray's origin, metres
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's rigidbody, or null
  Transform* transform = nullptr;  // the rigidbody's transform, else the collider's
  // Mesh colliders only (otherwise -1 and zero): the hit triangle, the barycentric weights
  // of its three vertices and the UV interpolated from the mesh's per-vertex UVs.
  int triangleIndex = -1;
  Vector3 barycentricCoordinate;
  Vector2 textureCoord;
};

// One ray of a group cast together (PhysicsWorld::RaycastEach): what to cast, and what it
// hit.
struct RayQuery {
  Vector3 origin;
  Vector3 direction;  // need not be unit
  float maxDistance = 0;
  bool hit = false;
  RaycastHit result;  // valid when hit
};

struct Physics {
  static constexpr int IGNORE_RAYCAST_LAYER = 2;
  static constexpr int ALL_LAYERS = ~0;
  // Every layer but IGNORE_RAYCAST_LAYER.
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
  // Longer rays (an infinite one included) are cut to this many metres.
  static constexpr float MAX_RAY_DISTANCE = 1e5f;

  // True when the mask holds the layer's bit; the layer is taken modulo 32 (so -1 is 31).
  static constexpr bool IsMaskContainsLayer(int mask, int layer) {
    return ((static_cast<unsigned>(mask) >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
  }

  // Closest hit along direction (need not be unit) within maxDistance. A zero or
  // non-finite direction, a non-finite origin or a negative distance hit nothing; a ray
  // that starts inside a box or sphere collider does not hit that collider.
  // Queries first bring the world up to date with colliders added or changed and with
  // rigidbodies (and what rides on them) moved by code; static colliders moved by code
  // since the last step are seen after SyncTransforms() or the next step.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = DEFAULT_RAYCAST_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = DEFAULT_RAYCAST_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
  // Every collider the ray crosses, one hit per collider (its nearest), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = INFINITE_DISTANCE,
                                            int layerMask = DEFAULT_RAYCAST_LAYERS,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
  // Colliders touching or inside the sphere, each once. A non-finite centre or a negative
  // or non-finite radius give none.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = ALL_LAYERS,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);

  // Contacts and trigger overlaps between the two layers are skipped (symmetric). Layers
  // outside 0..31 are refused with an Error log line.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static Vector3 GetGravity();
  static void SetGravity(const Vector3& gravity);
  static bool GetQueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Brings the world up to date with every transform moved by code.
  static void SyncTransforms();
};

}  // namespace td
