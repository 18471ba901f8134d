// SPDX-License-Identifier: MIT
#pragma once
// The physics world of one application: a Bullet world behind the engine's colliders and
// rigidbodies. A service (app.GetService<PhysicsWorld>()); its step is the engine's fixed
// step, so nothing moves while the time scale holds the fixed steps back.
//
// Each fixed step, after FixedUpdate:
//   1. sync: colliders added, removed or changed get their shapes; transforms moved by
//      code since the last step are read (static colliders, kinematic bodies, dynamic
//      bodies - teleported, keeping their velocity)
//   2. one Bullet step of exactly the fixed delta time (no substeps)
//   3. dynamic bodies write their pose back to their transforms
//   4. contact pairs and trigger overlaps are gathered, then enter/stay/exit callbacks are
//      dispatched from that buffer (never from inside the Bullet step): trigger events
//      first, then collisions; within each, exits, then enters, then stays.
//
// Who is called: every active and enabled Behaviour on the collider's object and, when
// the collider belongs to a rigidbody on another (ancestor) object, every one on the
// rigidbody's object. Pairs are per collider pair: a body with two colliders touching
// one wall gets two collision pairs. Trigger pairs form between a trigger and any other
// collider (static, trigger or moving), but never within one object or one rigidbody.
// Solid contacts need a dynamic body on one side (kinematic and static do not touch).
//
// Lifetimes: Enter comes after the first step that sees an overlap - for a collider
// enabled (or whose object is activated) while already overlapping, that is the next
// step; nothing is raised outside the step. When a collider leaves the world (disabled,
// object deactivated or destroyed) each of its pairs ends at once: Exit is raised right
// then, from its OnDisable, to the sides that received Enter and whose behaviours are
// still active (those on the leaving object no longer are, unless only the collider was
// disabled), so nothing keeps a stale "inside" state. Callbacks may destroy, deactivate,
// move or create objects; every call is made through weak handles checked before it, and
// a pair ended by an earlier callback raises nothing more.
//
// Cost per step: linear in rigidbodies and triggers, plus one cheap version check per
// static collider (a moved one is re-placed). Trigger pairs where neither side moved are
// carried over without a narrow-phase test.
//
// Layers: the layer collision matrix (IgnoreLayerCollision) filters solid contacts by the
// layer of the rigidbody's object (or the static collider's), and trigger overlaps and
// queries by each collider's own layer. A change of an object's layer applies to
// contacts that begin afterwards.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Service.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace td {

class Application;
class Collider;
class Rigidbody;

namespace physics_internal {
struct WorldImpl;
}

class PhysicsWorld final : public Service {
 public:
  // Metres: contact points closer than this count as touching.
  static constexpr float CONTACT_OFFSET = 0.01f;

  explicit PhysicsWorld(Application& app);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnFixedStep(float seconds) override;

  Vector3 GetGravity() const;
  void SetGravity(const Vector3& gravity);
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  // A group of rays cast as one query (a car's wheel rays): one sync, one walk of the
  // broadphase over the box that holds every ray, and exact tests against the colliders
  // found there. Each ray gets the closest hit Raycast would give it among the colliders
  // that are not part of `ignore` (null: none is ignored). Returns how many rays hit.
  int RaycastEach(std::span<RayQuery> rays, int layerMask, QueryTriggerInteraction triggers,
                  const Rigidbody* ignore = nullptr);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  void SyncTransforms();

  // Counts, for tests and diagnostics.
  int ColliderCount() const;
  int BodyCount() const;
  int PairCount() const;
  uint64_t StepCount() const;

  // Engine side: called by the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodyChanged(Rigidbody& body, bool rebuild);
  // Builds whatever is pending so the Bullet side matches the components.
  void Prepare();
  physics_internal::WorldImpl& Internal() { return *impl_; }

 private:
  std::unique_ptr<physics_internal::WorldImpl> impl_;
};

}  // namespace td
