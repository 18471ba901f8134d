// SPDX-License-Identifier: MIT
#pragma once
// Internal to engine_physics: the Bullet side of the world. Included by the module's .cpp
// files only, so users of the physics API never see Bullet headers.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace td {
class Application;
}  // namespace td

namespace td::physics_internal {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform MakePose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Identifies a transform chain's state: changes whenever any transform from t up to (not
// including) stop changes or the chain itself changes. Versions only grow, so an equal
// stamp means nothing moved. Inline: the polls run it for every body before each query.
inline uint64_t ChainStamp(const Transform* t, const Transform* stop) {
  uint64_t h = 1469598103934665603ull;
  for (; t && t != stop; t = t->GetParent()) {
    h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    h = (h ^ t->Version()) * 1099511628211ull;
  }
  return h;
}

// The user pointer of every Bullet collision object.
struct SlotBase {
  enum class Kind : uint8_t { COLLIDER, BODY };
  explicit SlotBase(Kind k) : kind(k) {}
  Kind kind;
};

struct BodySlot;

struct ColliderSlot : SlotBase {
  ColliderSlot() : SlotBase(Kind::COLLIDER) {}
  Collider* collider = nullptr;  // alive while the slot exists (removed in OnDisable)
  Transform* transform = nullptr;  // the collider's, cached for the per-step polls
  uint64_t id = 0;               // the collider's instance id
  std::unique_ptr<btCollisionShape> shape;
  // Mesh colliders: scaled vertices and indices Bullet reads in place.
  std::shared_ptr<const CollisionMesh> mesh;
  std::vector<float> bakedVertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  bool isMesh = false;
  bool trigger = false;  // effective (a mesh never is)
  float volume = 0;
  // A standalone collision object (static colliders, triggers, meshes); null when the
  // collider is a solid part of a rigidbody's compound shape.
  std::unique_ptr<btCollisionObject> object;
  BodySlot* body = nullptr;  // the rigidbody it belongs to (solid part or rider)
  bool solidChild = false;
  btTransform localToBody = btTransform::getIdentity();
  Vector3 builtScale;
  uint64_t stamp = 0;  // standalone: whole chain; solid child: chain below the body
  uint64_t movedEpoch = 0;
  bool dirty = false;
  bool warnedMeshUnderBody = false;
  bool warnedMeshTrigger = false;
  std::vector<uint64_t> partners;  // ids of colliders it is paired with
};

struct BodySlot : SlotBase {
  BodySlot() : SlotBase(Kind::BODY) {}
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // the rigidbody's
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderSlot*> children;   // solid parts, in compound order
  std::vector<ColliderSlot*> followers;  // triggers and meshes riding along
  bool deepParts = false;  // a part on another object than the body's, or a rider
  btVector3 com{0, 0, 0};                // centre of mass in the body frame
  Vector3 builtScale;
  uint64_t stamp = 0;
  uint64_t movedEpoch = 0;
  // The application's transform change count when the body's own Rigidbody last synced
  // it (Rigidbody::PrepareWorld); while it is still the count, that sync has nothing to do.
  uint64_t syncedAtChange = ~uint64_t{0};
  bool dirty = false;
  bool inWorld = false;
  bool activeBefore = false;
  btVector3 angularAcceleration{0, 0, 0};  // queued by AddTorque(ACCELERATION)
  // Velocities used for impact data: before the step for dynamic bodies, the swept
  // velocity for kinematic ones.
  btVector3 impactLinear{0, 0, 0};
  btVector3 impactAngular{0, 0, 0};
};

struct PairKey {
  uint64_t lo, hi;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi); }
};

struct Side {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
};

struct Pair {
  Side lo, hi;
  bool trigger = false;
  bool enteredLo = false, enteredHi = false;  // each side got Enter
  uint64_t serial = 0;
  uint64_t seenEpoch = 0;
};

struct ContactRecord {
  Vector3 point;
  Vector3 normalToLo;  // from the hi collider towards the lo one
  float separation;
  float impulse;
};

struct ContactEvent {
  enum Type : uint8_t { EXIT = 0, ENTER = 1, STAY = 2 } type;
  bool trigger;
  PairKey key;
  uint64_t serial;
  Side lo, hi;
  bool enteredLo = false, enteredHi = false;  // exits: which sides to tell
  std::vector<ContactRecord> contacts;
  Vector3 relativeVelocityOfHi;  // hi's velocity minus lo's, at the contact
  const ColliderSlot* loSlot = nullptr;  // valid while gathering only
  const ColliderSlot* hiSlot = nullptr;
};

struct WorldImpl;

struct LayerFilter : btOverlapFilterCallback {
  WorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct WorldImpl {
  WorldImpl(Application& app, PhysicsWorld& owner);
  ~WorldImpl();

  Application& app;
  // The application's transform change count at the last body poll for a query.
  uint64_t polledAtChange = ~uint64_t{0};
  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;

  std::unordered_map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::vector<ColliderSlot*> statics;   // standalone and not riding on a body
  std::vector<ColliderSlot*> triggers;  // standalone triggers (static or riding)
  std::vector<ColliderSlot*> dirtyColliders;
  std::vector<BodySlot*> dirtyBodies;
  bool rebuildAll = false;
  int addedSinceOptimize = 0;  // objects put into the broadphase since its last rebuild
  int optimizeCountdown = 0;   // steps until the broadphase rebuild (0: none pending)
  uint32_t ignoreMask[32] = {};
  Vector3 gravity{0, -9.81f, 0};
  uint64_t epoch = 1;  // the step whose contacts are gathered next
  uint64_t steps = 0;
  uint64_t pairSerial = 0;
  std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
  // Per-step gathering.
  std::vector<ContactEvent> events;
  std::unordered_map<PairKey, size_t, PairKeyHash> eventOfPair;

  static SlotBase* Owner(const btCollisionObject* o) { return static_cast<SlotBase*>(o->getUserPointer()); }
  static ColliderSlot* SlotOf(SlotBase* owner, int index);
  int LayerOf(const SlotBase* owner) const;
  bool Ignored(int layerA, int layerB) const { return (ignoreMask[layerA & 31] >> (layerB & 31)) & 1u; }
  bool Moved(const ColliderSlot* s) const {
    return s->movedEpoch == epoch || (s->solidChild && s->body && s->body->movedEpoch == epoch);
  }

  // Structure.
  void MarkColliderDirty(ColliderSlot* s);
  void MarkBodyDirty(BodySlot* b);
  void Detach(ColliderSlot* s);
  bool BuildShape(ColliderSlot* s, const Vector3& scale);
  void ProcessCollider(ColliderSlot* s);
  void RebuildBody(BodySlot* b);
  void ApplyMass(BodySlot* b);
  void ApplyGravity(BodySlot* b);
  void ApplyFactors(BodySlot* b);
  BodySlot* FindBody(const Collider& c) const;
  void Prepare();
  // Enough objects went into the broadphase since its last rebuild to rebuild it.
  bool BroadphaseRebuildDue() const {
    return addedSinceOptimize > 32 && addedSinceOptimize * 8 > static_cast<int>(colliders.size());
  }
  // Whether Prepare would find nothing to do (no rebuild waits, no broadphase rebuild due).
  bool Prepared() const {
    return !rebuildAll && dirtyColliders.empty() && dirtyBodies.empty() && !BroadphaseRebuildDue();
  }
  btTransform ShapePose(const ColliderSlot* s) const;
  btTransform BodyPose(const BodySlot* b) const;

  // Transforms.
  void PollBody(BodySlot* b);
  void PollBodies();
  void PollStandalone(ColliderSlot* s);
  void PlaceStandalone(ColliderSlot* s);
  void Teleport(BodySlot* b);
  void SyncAll();

  // Step.
  void PreStep(float dt);
  void WriteBack();
  void Gather();
  size_t Touch(ColliderSlot* a, ColliderSlot* b, bool trigger);
  Side SideOf(const ColliderSlot* s) const;
  void GatherTriggers();
  void Dispatch(std::vector<ContactEvent>& list);
  bool Current(const ContactEvent& e, Pair** out);
  void Deliver(const ContactEvent& e, bool toLo);
  Vector3 PointVelocity(const ColliderSlot* s, const btVector3& point) const;

  // Removal.
  void EndPairsOf(ColliderSlot* s, std::vector<ContactEvent>& ended);
  void DropSlot(ColliderSlot* s);
};

}  // namespace td::physics_internal
