// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace td::physics_internal {

namespace {

// Mirrors the engine's colliders and rigidbodies into a Bullet world and carries simulated poses
// back to their transforms. Changes only mark slots dirty; Prepare then rebuilds colliders before
// bodies, because processing a collider can dirty a body. Moved transforms are found by comparing
// chain stamps with those saved at the last sync. A fixed step syncs, applies drag and requested
// moves, steps Bullet once, writes poses back, gathers contacts and only then runs callbacks. A
// collider becomes either a child shape in a body's compound or a static object of its own, which
// may follow a body.
constexpr int STATIC_GROUP = btBroadphaseProxy::StaticFilter;
constexpr int KINEMATIC_GROUP = btBroadphaseProxy::KinematicFilter;
constexpr int DYNAMIC_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int TRIGGER_GROUP = btBroadphaseProxy::SensorTrigger;
// Static and kinematic objects touch dynamic ones only.
constexpr int NOT_FIXED = btBroadphaseProxy::AllFilter ^ (STATIC_GROUP | KINEMATIC_GROUP);
// Below these speeds for two seconds a dynamic body falls asleep (m/s, rad/s).
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
// An upper limit: BuildShape picks a smaller margin for thin boxes.
constexpr float BOX_MARGIN = 0.04f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Mirrored transforms have negative scale, while shape extents must be positive.
Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Clamps in the step as well as after it, so a huge impulse cannot spin a body through
// one whole step at full speed.
bool ClampAngular(btVector3& w, float limit) {
  float speed = w.length();
  // Written as a negation so that a NaN speed also leaves w alone. With a limit of 7 and a speed
  // of 14, w is halved; true is returned only when w was changed.
  if (!(speed > limit) || speed <= 0) return false;
  w *= limit / speed;
  return true;
}

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  // An installed filter callback replaces Bullet's own group and mask test, so both directions are
  // checked here.
  if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
  if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
  SlotBase* a = WorldImpl::Owner(static_cast<btCollisionObject*>(proxy0->m_clientObject));
  SlotBase* b = WorldImpl::Owner(static_cast<btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b) return false;
  auto bodyOf = [](SlotBase* s) -> const BodySlot* {
    return s->kind == SlotBase::Kind::BODY ? static_cast<BodySlot*>(s) : static_cast<ColliderSlot*>(s)->body;
  };
  const BodySlot* ba = bodyOf(a);
  // Without the null test, two static colliders that have no body would count as parts of the same
  // one.
  if (ba && ba == bodyOf(b)) return false;  // a mesh riding on its own body
  // A body is judged by the layer of the object holding its rigidbody, not by the layers of its
  // parts.
  return !world->Ignored(world->LayerOf(a), world->LayerOf(b));
}

WorldImpl::WorldImpl(Application& application, PhysicsWorld& physics) : app(application), owner(physics) {
  filter.world = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
  // Only active objects get their bounds refreshed by Bullet; the sync refreshes the
  // static ones it moves, so a resting town costs nothing per step.
  world.setForceUpdateAllAabbs(false);
}

// Everything leaves the Bullet world before its memory goes, and the components' back pointers are
// cleared so that later calls on them find no slot.
WorldImpl::~WorldImpl() {
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->rb->slot_ = nullptr;
    b->rb->world_ = nullptr;
  }
  for (auto& [id, s] : colliders) {
    if (s->object) world.removeCollisionObject(s->object.get());
    s->collider->slot_ = nullptr;
    s->collider->world_ = nullptr;
  }
  // Bodies go first, because their compounds point at shapes owned by the collider slots.
  bodies.clear();
  colliders.clear();
}

// Finds the collider behind a hit. A body needs a valid child index unless it has exactly one
// child: index -1 gives that child for a body of one and null for a body of three.
ColliderSlot* WorldImpl::SlotOf(SlotBase* owner, int index) {
  if (!owner) return nullptr;
  if (owner->kind == SlotBase::Kind::COLLIDER) return static_cast<ColliderSlot*>(owner);
  auto* b = static_cast<BodySlot*>(owner);
  if (index >= 0 && static_cast<size_t>(index) < b->children.size()) return b->children[static_cast<size_t>(index)];
  if (b->children.size() == 1) return b->children[0];
  return nullptr;
}

int WorldImpl::LayerOf(const SlotBase* s) const {
  if (s->kind == SlotBase::Kind::BODY) return static_cast<const BodySlot*>(s)->rb->gameObject()->GetLayer();
  return static_cast<const ColliderSlot*>(s)->collider->gameObject()->GetLayer();
}

// ---------------------------------------------------------------- structure

void WorldImpl::MarkColliderDirty(ColliderSlot* s) {
  // The flag keeps a slot from being queued twice, however often it changes between two calls of
  // Prepare.
  if (!s->dirty) {
    s->dirty = true;
    dirtyColliders.push_back(s);
  }
  // The body's compound points at this collider's shape, which the rebuild will free, so it has to
  // be dropped now. Followers are not in the compound and leave the body as it is.
  if (s->body && s->solidChild) MarkBodyDirty(s->body);
}

void WorldImpl::MarkBodyDirty(BodySlot* b) {
  // A body out of date leaves the world and drops its compound at once, so Bullet never
  // holds a shape that is about to go; Prepare() puts it back.
  if (b->inWorld) {
    world.removeRigidBody(b->body.get());
    b->inWorld = false;
  }
  // Must come before the reset: the Bullet body holds a plain pointer to its shape and would be
  // left pointing at freed memory.
  b->body->setCollisionShape(&b->empty);
  b->compound.reset();
  if (!b->dirty) {
    b->dirty = true;
    dirtyBodies.push_back(b);
  }
}

// Undoes whichever form the collider took, standalone object or part of a body, and leaves a slot
// tied to neither. The shape itself stays until BuildShape or the slot's end.
void WorldImpl::Detach(ColliderSlot* s) {
  if (s->object) {
    // Bullet holds a plain pointer to the object, so it is removed from the world before being
    // freed.
    world.removeCollisionObject(s->object.get());
    s->object.reset();
    std::erase(statics, s);
    std::erase(triggers, s);
  }
  if (BodySlot* b = s->body) {
    if (s->solidChild) {
      std::erase(b->children, s);
      // Losing a solid part changes the compound, center of mass and inertia, so the body needs a
      // rebuild.
      MarkBodyDirty(b);
    } else {
      std::erase(b->followers, s);
    }
  }
  s->body = nullptr;
  s->solidChild = false;
}

// Bakes the scale into a new shape, since poses carry none. Returns false, with no shape, for a
// mesh that is absent or fails Validate and for a collider type not handled here.
bool WorldImpl::BuildShape(ColliderSlot* s, const Vector3& lossyScale) {
  // Freed from user to used: the shape refers to the mesh interface, which refers to the vertex
  // and index arrays.
  s->shape.reset();
  s->meshInterface.reset();
  s->bakedVertices.clear();
  s->indices.clear();
  s->mesh.reset();
  s->volume = 0;
  Collider* c = s->collider;
  Vector3 scale = Abs(lossyScale);
  const float maxScale = std::max({scale.x, scale.y, scale.z});
  const float m = Collider::MIN_EXTENT;
  if (auto* box = dynamic_cast<BoxCollider*>(c)) {
    Vector3 half = Abs(Vector3::Scale(box->GetSize(), scale)) * 0.5f;
    // Keeps flat or zero-sized boxes from becoming degenerate.
    half = Vector3::Max(half, Vector3(m, m, m));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside the box; a thin box needs a thinner one.
    shape->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({half.x, half.y, half.z})));
    s->volume = 8 * half.x * half.y * half.z;
    s->shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
    // A sphere cannot be stretched, so the largest axis counts: radius 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    float r = std::max(m, std::fabs(sphere->GetRadius()) * maxScale);
    s->shape = std::make_unique<btSphereShape>(r);
    s->volume = 4.18879f * r * r * r;
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
    int axis = capsule->GetDirection();
    // The radius follows the larger of the two scales across the capsule's axis, the height the
    // scale along it.
    float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z)
                                                                      : std::max(scale.x, scale.y);
    float r = std::max(m, std::fabs(capsule->GetRadius()) * across);
    float h = std::fabs(capsule->GetHeight()) * scale[axis];
    // The collider's height includes both caps, Bullet's only the part between their centers.
    // Height 2 with radius 0.5 gives 1; height 1 with radius 1 gives 0, which is a sphere.
    float cylinder = std::max(0.f, h - 2 * r);
    if (axis == 0) s->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1) s->shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else s->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    s->volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
  } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(c)) {
    const auto& mesh = meshCollider->GetMesh();
    if (!mesh || !mesh->Validate().empty()) return false;
    s->mesh = mesh;
    s->bakedVertices.reserve(mesh->vertices.size() * 3);
    for (const Vector3& v : mesh->vertices) {
      Vector3 w = Vector3::Scale(v, lossyScale);  // signed: a mirrored mesh stays mirrored
      s->bakedVertices.insert(s->bakedVertices.end(), {w.x, w.y, w.z});
    }
    s->indices = mesh->triangles;
    // Bullet reads these arrays in place, so they must not be resized or freed while the shape
    // exists.
    s->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s->indices.size() / 3), s->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh->vertices.size()), s->bakedVertices.data(), static_cast<int>(3 * sizeof(float)));
    s->shape = std::make_unique<btBvhTriangleMeshShape>(s->meshInterface.get(), true);
  } else {
    return false;
  }
  return true;
}

// Takes the nearest rigidbody on the collider's own object or an ancestor. One without a slot is
// not registered in the world and is passed over, so a body further up can still be found.
BodySlot* WorldImpl::FindBody(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->GetParent())
    for (auto& comp : t->gameObject()->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (rb->slot_) return rb->slot_;
  return nullptr;
}

// The center offset is scaled and rotated with the transform: at x = 5 with scale 2, no rotation
// and a center of (1, 0, 0), the shape sits at x = 7.
btTransform WorldImpl::ShapePose(const ColliderSlot* s) const {
  const Transform* t = s->transform;
  Quaternion q = t->GetRotation();
  Vector3 p = t->GetPosition() + q * Vector3::Scale(s->collider->GetCenter(), t->GetLossyScale());
  return MakePose(p, q);
}

// Bullet places a body's origin at its center of mass, so the pose is shifted by com in the body's
// frame. WriteBack takes the same shift off again.
btTransform WorldImpl::BodyPose(const BodySlot* b) const {
  const Transform* t = b->transform;
  btTransform pose = MakePose(t->GetPosition(), t->GetRotation());
  pose.setOrigin(pose * b->com);
  return pose;
}

// Rebuilds a collider from scratch and chooses its form anew, so one path serves additions, edits,
// rescaling and reparenting.
void WorldImpl::ProcessCollider(ColliderSlot* s) {
  s->dirty = false;
  // Must precede BuildShape, which frees the old shape while a Bullet object or compound could
  // still be using it.
  Detach(s);
  Collider& c = *s->collider;
  Transform* t = c.transform();
  Vector3 scale = t->GetLossyScale();
  s->isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
  s->trigger = c.IsTrigger() && !s->isMesh;
  s->movedEpoch = epoch;
  if (s->isMesh && c.IsTrigger() && !s->warnedMeshTrigger) {
    s->warnedMeshTrigger = true;
    app.GetLog().Warning("MeshCollider on '" + c.GetName() + "' cannot be a trigger; it stays solid");
  }
  if (!BuildShape(s, scale)) {
    // Without a shape the slot stays registered but has no object and is in none of the polled
    // lists; it is tried again once marked dirty.
    s->stamp = ChainStamp(t, nullptr);
    return;
  }
  s->builtScale = scale;
  BodySlot* b = FindBody(c);
  // Only solid primitives join the compound. Triggers and meshes continue below as objects of
  // their own.
  if (b && !s->trigger && !s->isMesh) {
    s->body = b;
    s->solidChild = true;
    b->children.push_back(s);
    MarkBodyDirty(b);
    // Stamped against the body's transform, as PollBody does when it compares; the two calls must
    // use the same arguments.
    s->stamp = ChainStamp(t, b->transform);
    return;
  }
  if (b && s->isMesh && !s->warnedMeshUnderBody) {
    s->warnedMeshUnderBody = true;
    app.GetLog().Warning("MeshCollider on '" + c.GetName() +
                         "' does not move with its rigidbody; it stays a static collider following its transform");
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(s->shape.get());
  // Cast to the base first, because the pointer passes through void* and is read back as a
  // SlotBase, whose kind then tells the two slot types apart.
  object->setUserPointer(static_cast<SlotBase*>(s));
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (s->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  object->setWorldTransform(ShapePose(s));
  // Solid statics sleep (Bullet then skips them unless a body moves near). Triggers stay
  // awake: Bullet builds no contacts between two sleeping objects, and a trigger must see
  // a parked, sleeping body; having no pairs, an awake trigger costs only its bounds.
  object->forceActivationState(s->trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Triggers form no Bullet pairs at all: their overlaps are tested after the step.
  if (s->trigger) world.addCollisionObject(object.get(), TRIGGER_GROUP, 0);
  else world.addCollisionObject(object.get(), STATIC_GROUP, NOT_FIXED);
  // Bullet is told not to refresh the bounds of resting objects, so each placement has to do it.
  world.updateSingleAabb(object.get());
  ++addedSinceOptimize;
  s->object = std::move(object);
  if (s->trigger) triggers.push_back(s);
  // A follower is polled through its body and the rest through statics, so a standalone object is
  // in exactly one of the two lists. The body pointer also lets LayerFilter keep a follower from
  // colliding with its own body.
  if (b) {
    s->body = b;
    b->followers.push_back(s);
    b->deepParts = true;
  } else {
    statics.push_back(s);
  }
  s->stamp = ChainStamp(t, nullptr);
}

// Has to run after the compound is in place, since a dynamic body's inertia comes from it. Without
// parts an inertia of 1 on each axis is used; a kinematic body gets zero mass, which Bullet treats
// as immovable by forces.
void WorldImpl::ApplyMass(BodySlot* b) {
  btRigidBody* body = b->body.get();
  if (b->rb->IsKinematic()) {
    body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(1, 1, 1);
    if (b->compound && b->compound->getNumChildShapes() > 0) b->compound->calculateLocalInertia(b->rb->GetMass(), inertia);
    body->setMassProps(b->rb->GetMass(), inertia);
  }
  body->updateInertiaTensor();
}

void WorldImpl::ApplyGravity(BodySlot* b) {
  btRigidBody* body = b->body.get();
  if (b->rb->GetUseGravity() && !b->rb->IsKinematic()) {
    // With the flag set, Bullet does not put the world's gravity on the body, so a body without
    // gravity keeps its zero.
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(gravity));
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
}

void WorldImpl::ApplyFactors(BodySlot* b) {
  unsigned c = b->rb->GetConstraints();
  // A frozen axis gets factor 0 and a free one 1: freezing only position Y gives a linear factor
  // of (1, 0, 1).
  auto free = [c](unsigned bit) { return (c & bit) ? 0.f : 1.f; };
  b->body->setLinearFactor(btVector3(free(FREEZE_POSITION_X), free(FREEZE_POSITION_Y), free(FREEZE_POSITION_Z)));
  b->body->setAngularFactor(btVector3(free(FREEZE_ROTATION_X), free(FREEZE_ROTATION_Y), free(FREEZE_ROTATION_Z)));
}

// Needs its children's shapes to be current, which is why Prepare runs it after the colliders.
void WorldImpl::RebuildBody(BodySlot* b) {
  b->dirty = false;
  if (b->inWorld) {
    world.removeRigidBody(b->body.get());
    b->inWorld = false;
  }
  Rigidbody& rb = *b->rb;
  Transform* t = b->transform;
  // The frame holds position and rotation only; scale is already in the shapes and in the offsets
  // from ShapePose.
  btTransform frame = MakePose(t->GetPosition(), t->GetRotation());
  btTransform toFrame = frame.inverse();
  btVector3 weighted(0, 0, 0);
  float volume = 0;
  for (ColliderSlot* child : b->children) {
    child->localToBody = toFrame * ShapePose(child);
    child->stamp = ChainStamp(child->transform, t);
    child->movedEpoch = epoch;
    // The default center of mass is the mean of the part origins weighted by volume: volume 1 at x
    // = 0 and volume 3 at x = 4 give 12 / 4 = 3.
    weighted += child->localToBody.getOrigin() * child->volume;
    volume += child->volume;
  }
  // A center set on the rigidbody wins over the computed one; a body without volume falls back to
  // its own origin.
  if (rb.centerOfMass_) b->com = ToBt(*rb.centerOfMass_);
  else b->com = volume > 0 ? weighted / volume : btVector3(0, 0, 0);

  btRigidBody* body = b->body.get();
  if (b->children.empty()) {
    body->setCollisionShape(&b->empty);
    b->compound.reset();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->children.size()));
    for (ColliderSlot* child : b->children) {
      btTransform local = child->localToBody;
      // Parts are stored relative to the center of mass, matching the origin BodyPose gives the
      // body.
      local.setOrigin(local.getOrigin() - b->com);
      compound->addChildShape(local, child->shape.get());
    }
    // The body is switched to the new compound before the assignment below releases any old one.
    body->setCollisionShape(compound.get());
    b->compound = std::move(compound);
  }
  // Both flags are cleared first, so a body that changed between kinematic and dynamic keeps
  // nothing of its former kind.
  int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.IsKinematic()) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body->setCollisionFlags(flags);
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
  }
  body->setDamping(0, 0);  // drag is applied by PreStep, without Bullet's clamp to [0, 1]
  body->setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
  ApplyMass(b);
  ApplyFactors(b);
  body->setCenterOfMassTransform(BodyPose(b));
  int group = rb.IsKinematic() ? KINEMATIC_GROUP : DYNAMIC_GROUP;
  // A body without parts gets mask 0 and so forms no pairs, yet it still moves under gravity and
  // velocity.
  int mask = b->children.empty() ? 0 : rb.IsKinematic() ? NOT_FIXED : int(btBroadphaseProxy::AllFilter);
  world.addRigidBody(body, group, mask);
  ApplyGravity(b);  // after adding: the world sets its own gravity on bodies it adds
  world.updateSingleAabb(body);
  b->inWorld = true;
  // Tells PollBody whether any part can move apart from the body. Parts on the body's own
  // transform cannot, so the usual simple body skips that loop.
  b->deepParts = !b->followers.empty() ||
                 std::any_of(b->children.begin(), b->children.end(), [t](ColliderSlot* c) { return c->transform != t; });
  b->stamp = ChainStamp(t, nullptr);
  b->builtScale = t->GetLossyScale();
  b->movedEpoch = epoch;
}

void WorldImpl::Prepare() {
  if (rebuildAll) {
    rebuildAll = false;
    for (auto& [id, s] : colliders) MarkColliderDirty(s.get());
    for (auto& b : bodies) MarkBodyDirty(b.get());
  }
  while (!dirtyColliders.empty()) {
    std::vector<ColliderSlot*> list;
    // Swapped out so that slots marked during processing go into a fresh list and do not disturb
    // this loop; the outer while picks them up.
    list.swap(dirtyColliders);
    for (ColliderSlot* s : list)
      if (s->dirty) ProcessCollider(s);
  }
  std::vector<BodySlot*> list;
  // Taken only now, because detaching or attaching colliders above may have marked more bodies.
  list.swap(dirtyBodies);
  for (BodySlot* b : list)
    if (b->dirty) RebuildBody(b);
  // Objects inserted one by one (a whole town on scene load) leave the broadphase tree
  // lopsided, and every ray pays for it. Bullet moves resting objects into its static
  // tree over the next two steps, one insertion at a time, so the top-down rebuild waits
  // for that (see OnFixedStep).
  if (BroadphaseRebuildDue()) {
    // OnFixedStep counts this down after each Bullet step, so the tree is rebuilt after the third
    // step from here.
    optimizeCountdown = 3;
    addedSinceOptimize = 0;
  }
}

// ---------------------------------------------------------------- transforms

void WorldImpl::PlaceStandalone(ColliderSlot* s) {
  // Moves the existing object without rebuilding its shape, so the scale must be unchanged and the
  // object must exist; callers check both or have just moved only the body.
  s->object->setWorldTransform(ShapePose(s));
  world.updateSingleAabb(s->object.get());
  s->stamp = ChainStamp(s->transform, nullptr);
  s->movedEpoch = epoch;
}

void WorldImpl::PollStandalone(ColliderSlot* s) {
  if (s->dirty || !s->object) return;
  const Transform* t = s->transform;
  // The cheap way out for whatever has not moved, which keeps polling a large scene affordable.
  if (ChainStamp(t, nullptr) == s->stamp) return;
  // Moved, rescaled or reparented (it may now belong to a rigidbody).
  BodySlot* b = FindBody(*s->collider);
  bool wouldBeChild = b && !s->trigger && !s->isMesh;
  // A new body, a change from standalone to part, or a new scale needs a full rebuild; any other
  // move only needs a new pose.
  if (b != s->body || wouldBeChild || t->GetLossyScale() != s->builtScale) {
    MarkColliderDirty(s);
    return;
  }
  PlaceStandalone(s);
}

void WorldImpl::Teleport(BodySlot* b) {
  btRigidBody* body = b->body.get();
  btTransform pose = BodyPose(b);
  body->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms. Setting
  // both makes this a jump with no sweep velocity.
  body->setInterpolationWorldTransform(pose);
  body->updateInertiaTensor();
  // A sleeping body would otherwise stay hanging where it was put.
  if (!b->rb->IsKinematic()) body->activate(true);
  world.updateSingleAabb(body);
  b->movedEpoch = epoch;
}

void WorldImpl::PollBody(BodySlot* b) {
  if (b->dirty) return;
  const Transform* t = b->transform;
  uint64_t stamp = ChainStamp(t, nullptr);
  if (stamp != b->stamp) {
    if (t->GetLossyScale() != b->builtScale) {
      // Every part's shape depends on the scale: rebuild them all.
      for (ColliderSlot* child : b->children) MarkColliderDirty(child);
      for (ColliderSlot* f : b->followers) MarkColliderDirty(f);
      MarkBodyDirty(b);
      return;
    }
    Teleport(b);
    // Followers and parts have stamps of their own, so accepting the body's move here does not
    // hide theirs.
    b->stamp = stamp;
  }
  if (!b->deepParts) return;
  // A part that moved relative to its body changes the compound, so it cannot simply be re-posed
  // like a follower.
  for (ColliderSlot* child : b->children)
    if (!child->dirty && ChainStamp(child->transform, t) != child->stamp) MarkColliderDirty(child);
  for (ColliderSlot* f : b->followers) PollStandalone(f);
}

void WorldImpl::PollBodies() {
  for (auto& owned : bodies) PollBody(owned.get());
}

// Does the full sync that queries avoid, static colliders included. The first Prepare settles
// known changes, the second rebuilds whatever polling found.
void WorldImpl::SyncAll() {
  Prepare();
  PollBodies();
  // Polling only queues slots and never edits this list, so the loop stays valid; entries are
  // removed later, in Detach.
  for (ColliderSlot* s : statics) PollStandalone(s);
  Prepare();
}

// ---------------------------------------------------------------- step

void WorldImpl::PreStep(float dt) {
  for (auto& owned : bodies) {
    BodySlot* b = owned.get();
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rb;
    btRigidBody* body = b->body.get();
    if (rb.movePosition_ || rb.moveRotation_) {
      Transform* t = b->transform;
      // Position and rotation can be requested separately; the missing one is taken from the
      // transform.
      btTransform target = MakePose(rb.movePosition_.value_or(t->GetPosition()), rb.moveRotation_.value_or(t->GetRotation()));
      target.setOrigin(target * b->com);
      if (rb.IsKinematic()) {
        // Only the current pose moves: Bullet derives the sweep velocity from the step.
        body->setWorldTransform(target);
      } else {
        // A dynamic body jumps at once and its request is used up here. A kinematic one keeps its
        // request until WriteBack moves the transform.
        t->SetPositionAndRotation(rb.movePosition_.value_or(t->GetPosition()), rb.moveRotation_.value_or(t->GetRotation()));
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
        Teleport(b);
        // Records our own write, so the next poll does not take it for a move made by code.
        b->stamp = ChainStamp(t, nullptr);
      }
    }
    if (rb.IsKinematic()) continue;
    // Remembered so that WriteBack still copies the last pose of a body that falls asleep during
    // this step.
    b->activeBefore = body->isActive();
    if (!b->activeBefore) {
      // Acceleration collected for a sleeping body is dropped, so it cannot build up and fire on
      // waking.
      b->angularAcceleration.setZero();
      b->impactLinear = body->getLinearVelocity();
      b->impactAngular = body->getAngularVelocity();
      continue;
    }
    // Dividing instead of subtracting means strong drag slows a body but never reverses it: drag 2
    // at dt 0.02 turns 10 into 10 / 1.04, about 9.6.
    btVector3 v = body->getLinearVelocity() / (1 + rb.GetDrag() * dt);
    btVector3 w = body->getAngularVelocity() / (1 + rb.GetAngularDrag() * dt);
    w += b->angularAcceleration * body->getAngularFactor() * dt;
    b->angularAcceleration.setZero();
    ClampAngular(w, rb.GetMaxAngularVelocity());
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    // The velocities with which the body enters the step, kept because contacts will change the
    // live ones.
    b->impactLinear = v;
    b->impactAngular = w;
  }
}

void WorldImpl::WriteBack() {
  for (auto& owned : bodies) {
    BodySlot* b = owned.get();
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rb;
    btRigidBody* body = b->body.get();
    Transform* t = b->transform;
    bool moved = false;
    if (rb.IsKinematic()) {
      // For a kinematic body these are the velocities Bullet derived from this step's sweep, so
      // they are known only now.
      b->impactLinear = body->getLinearVelocity();
      b->impactAngular = body->getAngularVelocity();
      if (rb.movePosition_ || rb.moveRotation_) {
        t->SetPositionAndRotation(rb.movePosition_.value_or(t->GetPosition()), rb.moveRotation_.value_or(t->GetRotation()));
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
        moved = true;
      }
    } else if (b->activeBefore || body->isActive()) {
      // Contacts in the step may have spun the body up again after the clamp in PreStep.
      btVector3 w = body->getAngularVelocity();
      if (ClampAngular(w, rb.GetMaxAngularVelocity())) body->setAngularVelocity(w);
      const btTransform& pose = body->getWorldTransform();
      // Goes back from the center of mass to the transform's origin, the reverse of BodyPose.
      btVector3 origin = pose.getOrigin() - pose.getBasis() * b->com;
      t->SetPositionAndRotation(FromBt(origin), FromBt(pose.getRotation()));
      moved = true;
    }
    if (!moved) continue;
    // Without the new stamp the next poll would see this write as a teleport and wake the body.
    b->stamp = ChainStamp(t, nullptr);
    b->movedEpoch = epoch;
    // Followers are separate Bullet objects, so the body does not carry them; they are moved here,
    // ahead of Gather.
    for (ColliderSlot* f : b->followers)
      if (!f->dirty && f->object) PlaceStandalone(f);
  }
}

// ---------------------------------------------------------------- removal

void WorldImpl::DropSlot(ColliderSlot* s) {
  // Every plain pointer to the slot has to be gone before the erase at the end frees it: Detach
  // clears the body and object lists, the next line the dirty list.
  Detach(s);
  std::erase(dirtyColliders, s);
  s->collider->slot_ = nullptr;
  s->collider->world_ = nullptr;
  colliders.erase(s->id);
}

}  // namespace td::physics_internal

namespace td {

using namespace physics_internal;

PhysicsWorld::PhysicsWorld(Application& app) : impl_(std::make_unique<WorldImpl>(app, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float seconds) {
  // The negated test also turns away NaN, which would spread into every body.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  WorldImpl& w = *impl_;
  w.SyncAll();
  w.PreStep(seconds);
  // With zero substeps allowed, Bullet takes one step of exactly this length and keeps no leftover
  // time.
  w.world.stepSimulation(seconds, 0, seconds);
  ++w.steps;
  if (w.optimizeCountdown > 0 && --w.optimizeCountdown == 0) w.broadphase.optimize();
  w.WriteBack();
  w.Gather();
  // Moves made by the callbacks belong to the next step.
  ++w.epoch;
  std::vector<ContactEvent> list;
  // Callbacks can change the world, so the events are handed over in a local list that those
  // changes cannot touch.
  list.swap(w.events);
  w.eventOfPair.clear();
  w.Dispatch(list);
}

Vector3 PhysicsWorld::GetGravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  // A NaN or infinite value is ignored and the old gravity stays.
  if (!Finite(gravity)) return;
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies) {
    impl_->ApplyGravity(b.get());
    // Sleeping bodies are not integrated and would not notice the new gravity until something
    // touched them.
    if (b->inWorld && !b->rb->IsKinematic()) b->body->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    impl_->app.GetLog().Error("IgnoreLayerCollision: layers are 0..31, got " + std::to_string(layer1) + " and " +
                              std::to_string(layer2));
    return;
  }
  // Setting the same value again stops here, as the change below rebuilds every collider and body.
  if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
  // The matrix is kept symmetric: ignoring layers 2 and 5 sets bit 5 in entry 2 and bit 2 in entry
  // 5.
  auto set = [&](int a, int b) {
    if (ignore) impl_->ignoreMask[a] |= 1u << b;
    else impl_->ignoreMask[a] &= ~(1u << b);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Bullet keeps the pairs it already has; rebuilding lets the new matrix decide them.
  impl_->rebuildAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return impl_->Ignored(layer1, layer2);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }
void PhysicsWorld::Prepare() { impl_->Prepare(); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::PairCount() const { return static_cast<int>(impl_->pairs.size()); }
uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

// Only registers the collider; the shape is built by the next Prepare, so several changes before
// then cost one build. Adding it a second time does nothing.
void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->transform = collider.transform();
  slot->id = collider.GetInstanceID();
  ColliderSlot* s = slot.get();
  impl_->colliders.emplace(s->id, std::move(slot));
  collider.slot_ = s;
  collider.world_ = this;
  impl_->MarkColliderDirty(s);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderSlot* s = collider.slot_;
  if (!s) return;
  std::vector<ContactEvent> ended;
  // The pairs must be ended while the slot still exists, since DropSlot frees it. The events are
  // delivered afterwards, so callbacks meet a world that no longer holds the collider.
  impl_->EndPairsOf(s, ended);
  impl_->DropSlot(s);
  // The leaving collider is still alive here (this runs from its OnDisable).
  for (const ContactEvent& e : ended) {
    // Each side hears of the end only if its own entered flag is set.
    if (e.enteredLo) impl_->Deliver(e, true);
    if (e.enteredHi) impl_->Deliver(e, false);
  }
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider.slot_) impl_->MarkColliderDirty(collider.slot_);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.slot_) return;
  auto slot = std::make_unique<BodySlot>();
  BodySlot* b = slot.get();
  b->rb = &rb;
  b->transform = rb.transform();
  // The body starts on the empty shape, and its mass and inertia are settled by RebuildBody. There
  // is no motion state, because WriteBack copies the poses itself.
  btRigidBody::btRigidBodyConstructionInfo info(rb.GetMass(), nullptr, &b->empty, btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(static_cast<SlotBase*>(b));
  // Velocities set before the body existed are applied now. A kinematic body drops them, and both
  // are cleared so they cannot return on a later add.
  if (!rb.IsKinematic()) {
    b->body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b->body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
  }
  rb.pendingVelocity_ = Vector3::Zero();
  rb.pendingAngularVelocity_ = Vector3::Zero();
  impl_->bodies.push_back(std::move(slot));
  rb.slot_ = b;
  rb.world_ = this;
  impl_->MarkBodyDirty(b);
  // It takes over the colliders below it (from a static life or an ancestor's body).
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->slot_) impl_->MarkColliderDirty(c->slot_);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodySlot* b = rb.slot_;
  if (!b) return;
  if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
  b->inWorld = false;
  for (ColliderSlot* child : b->children) {
    // Links are cut by hand, as Detach would edit the list being walked. With body null,
    // MarkColliderDirty leaves this dying body alone, and the next Prepare finds the collider
    // another body or makes it static.
    child->body = nullptr;
    child->solidChild = false;
    impl_->MarkColliderDirty(child);
  }
  for (ColliderSlot* f : b->followers) {
    f->body = nullptr;
    impl_->MarkColliderDirty(f);
  }
  b->children.clear();
  b->followers.clear();
  // The dirty list holds plain pointers, so the body must leave it before the slot is freed at the
  // end.
  std::erase(impl_->dirtyBodies, b);
  rb.slot_ = nullptr;
  rb.world_ = nullptr;
  std::erase_if(impl_->bodies, [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; });
}

// With rebuild, the body leaves the world until the next Prepare. Otherwise mass, gravity and
// constraints are updated in place and its shape and pose are left alone.
void PhysicsWorld::BodyChanged(Rigidbody& rb, bool rebuild) {
  BodySlot* b = rb.slot_;
  if (!b) return;
  if (rebuild) {
    impl_->MarkBodyDirty(b);
    return;
  }
  if (b->dirty) return;  // the rebuild applies everything
  impl_->ApplyMass(b);
  impl_->ApplyGravity(b);
  impl_->ApplyFactors(b);
  // Wakes the body so that the new settings take effect even if it was asleep.
  if (b->inWorld && !rb.IsKinematic()) b->body->activate(true);
}

}  // namespace td
