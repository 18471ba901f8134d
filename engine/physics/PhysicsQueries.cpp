// SPDX-License-Identifier: MIT
// Scene queries: rays and sphere overlaps against the Bullet world.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace td {

using namespace physics_internal;

namespace {

// Answers ray and sphere queries against the Bullet world after bringing it up to date with the
// transforms. A ray is checked and clamped by MakeRay, the world is synced by SyncForQuery, and a
// RayCallback then tests boxes and spheres itself and leaves other shapes to Bullet. The winning
// RayHitRecord becomes a RaycastHit in MakeHit. Grouped rays share one broadphase walk, but each
// has its own callback and closest hit. The sphere query has Bullet report contacts against a
// temporary probe and collects each collider once.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Decides which colliders a query sees: layer mask, triggers.
struct QueryFilter {
  int layerMask;
  bool hitTriggers;

  // A null slot is refused, so callers can pass SlotOf's result unchecked; it is null when a hit
  // on a body cannot be tied to one of its parts.
  bool Accepts(const ColliderSlot* s) const {
    if (!s) return false;
    if (s->trigger && !hitTriggers) return false;
    return Physics::IsMaskContainsLayer(layerMask, s->collider->gameObject()->GetLayer());
  }
  // Object level: a body's parts are checked one by one as they are hit.
  bool AcceptsObject(const btCollisionObject* object) const {
    SlotBase* owner = WorldImpl::Owner(object);
    if (!owner) return false;
    // A body with parts passes whatever its own layer, since each part has its own layer and
    // trigger flag; a body without parts has nothing to report.
    if (owner->kind == SlotBase::Kind::BODY) return !static_cast<BodySlot*>(owner)->children.empty();
    return Accepts(static_cast<ColliderSlot*>(owner));
  }
};

struct RayHitRecord {
  // Null until something is hit; the queries read that as a miss.
  ColliderSlot* slot = nullptr;
  float fraction = 1;
  btVector3 normal;
  int triangle = -1;
};

// Exact ray tests for boxes and spheres, several times cheaper than Bullet's general
// convex cast; the wheel rays of every car go through here. A ray that starts inside the
// shape does not hit it. fraction is along from -> to.
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
            float& fraction, btVector3& normal) {
  // In the box's own space its faces are axis-aligned. The pose carries no scale, so a fraction
  // along the ray means the same in both spaces.
  btVector3 o = pose.invXform(from);
  btVector3 d = pose.invXform(to) - o;
  float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  float sign = 0;
  // Narrows the interval in which the ray lies between each pair of faces. With half = 1, a ray
  // along the x axis from -3 to 1 has d = 4, so t1 = 0.5 and t2 = 1: it enters at 0.5 through the
  // -x face.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      // Parallel to this pair of faces: the ray either misses the box or the axis sets no limit,
      // and a division by d is avoided.
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    float s = -1;  // entering through the -half face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // A negative enter means the start is inside the box or already past it; axis is still -1 for a
  // ray of no length that starts inside.
  if (axis < 0 || enter < 0 || enter > 1) return false;
  btVector3 local(0, 0, 0);
  local[axis] = sign;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

// Takes the smaller root of the quadratic for the distance to the center. For a unit sphere at the
// origin and a ray from x = -3 to x = 1: c = 8, a = 16, b = -12, disc = 16, so t = (12 - 4) / 16 =
// 0.5.
bool RaySphere(const btVector3& center, float radius, const btVector3& from, const btVector3& to, float& fraction,
               btVector3& normal) {
  btVector3 d = to - from;
  btVector3 m = from - center;
  float c = m.length2() - radius * radius;
  if (c <= 0) return false;  // starts inside
  float a = d.length2();
  float b = m.dot(d);
  float disc = b * b - a * c;
  // a is zero for a ray of no length and would be divided by below; a negative disc means the line
  // passes the sphere by.
  if (a <= 0 || disc < 0) return false;
  float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  fraction = t;
  normal = (m + d * t).normalized();
  return true;
}

// -1: not a shape the exact tests know; 0: no hit; 1: hit.
int ExactRay(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
             float& fraction, btVector3& normal) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // Bullet stores a box's half extents without the margin, so the full size has to be asked
      // for.
      return RayBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), from, to, fraction, normal);
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), from, to, fraction,
                       normal);
    default:
      return -1;
  }
}

// The closest hit, or with `each` every collider's nearest hit (kept by the caller, so the
// closest-hit rays a car casts every step build no map).
using EachHit = std::unordered_map<ColliderSlot*, RayHitRecord>;
// Without `each`, m_closestHitFraction shrinks with every nearer hit, so whatever lies beyond it
// can be skipped. With `each` it stays at 1 and no collider is hidden by a nearer one.
struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  RayHitRecord closest;
  EachHit* each = nullptr;

  RayCallback(QueryFilter f, EachHit* collectAll, const btVector3& rayFrom, const btVector3& rayTo)
      : filter(f), from(rayFrom), to(rayTo), each(collectAll) {}

  // Takes hits from both the exact tests and addSingleResult. The returned fraction tells Bullet
  // how far along the ray it still has to look.
  btScalar Record(const btCollisionObject* object, const RayHitRecord& hit) {
    m_collisionObject = object;
    if (each) {
      // One entry per collider: a mesh that reports a triangle at 0.6 and then one at 0.4 ends up
      // with 0.4.
      auto [it, added] = each->try_emplace(hit.slot, hit);
      if (!added && hit.fraction < it->second.fraction) it->second = hit;
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    if (!closest.slot || hit.fraction < closest.fraction) closest = hit;
    m_closestHitFraction = closest.fraction;
    return closest.fraction;
  }

  // Boxes and spheres (also as parts of a body) are tested here exactly and Bullet is told
  // to skip them; other shapes go on to Bullet's own test and addSingleResult.
  // A body whose colliders the ray does not see (the caster's own), or null.
  const Rigidbody* ignore = nullptr;
  // Followers point at their body too, so meshes and triggers under the caster are skipped along
  // with its solid parts.
  bool Ignored(const ColliderSlot* s) const { return ignore && s->body && s->body->rb == ignore; }

  // Does the narrow test as a side effect: true hands the object to Bullet, false means it was
  // filtered out or has been dealt with here. Returning true after a Record would test the same
  // shape twice.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    SlotBase* owner = WorldImpl::Owner(object);
    if (!owner) return false;
    // Bullet declares this method const, yet an exact hit has to be recorded from inside it.
    auto* self = const_cast<RayCallback*>(this);
    if (owner->kind == SlotBase::Kind::COLLIDER) {
      auto* s = static_cast<ColliderSlot*>(owner);
      if (!filter.Accepts(s) || Ignored(s)) return false;
      RayHitRecord hit;
      int r = ExactRay(object->getCollisionShape(), object->getWorldTransform(), from, to, hit.fraction, hit.normal);
      if (r < 0) return true;
      if (r > 0 && hit.fraction < m_closestHitFraction) {
        hit.slot = s;
        self->Record(object, hit);
      }
      return false;
    }
    auto* b = static_cast<BodySlot*>(owner);
    if (b->children.empty() || !b->compound || (ignore && b->rb == ignore)) return false;
    const int n = b->compound->getNumChildShapes();
    // Child shapes and slots are matched by index; if the counts differ, the match cannot be
    // relied on and Bullet tests the body.
    if (n != static_cast<int>(b->children.size())) return true;
    // A single part of another type sends the whole body to Bullet, so this is settled before any
    // part is recorded.
    for (int i = 0; i < n; ++i) {
      int type = b->compound->getChildShape(i)->getShapeType();
      if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return true;
    }
    for (int i = 0; i < n; ++i) {
      ColliderSlot* s = b->children[static_cast<size_t>(i)];
      if (!filter.Accepts(s)) continue;
      RayHitRecord hit;
      // The body's world transform sits at its center of mass and the child transforms are
      // relative to that point, so the product is the part's world pose.
      btTransform pose = object->getWorldTransform() * b->compound->getChildTransform(i);
      if (ExactRay(b->compound->getChildShape(i), pose, from, to, hit.fraction, hit.normal) > 0 &&
          hit.fraction < m_closestHitFraction) {
        hit.slot = s;
        self->Record(object, hit);
      }
    }
    return false;
  }

  // Receives hits on objects that needsCollision passed on. A body gets through there as a whole,
  // so the part actually hit is filtered here.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    SlotBase* owner = WorldImpl::Owner(r.m_collisionObject);
    int part = -1;
    if (r.m_localShapeInfo) part = r.m_localShapeInfo->m_triangleIndex;  // compound child or mesh triangle
    // For a body the index picks the child; for a lone collider it is a triangle number and must
    // not be taken for a child.
    ColliderSlot* s = WorldImpl::SlotOf(owner, owner && owner->kind == SlotBase::Kind::BODY ? part : -1);
    if (!s || !filter.Accepts(s) || Ignored(s)) return m_closestHitFraction;
    RayHitRecord hit;
    hit.slot = s;
    hit.fraction = r.m_hitFraction;
    // Only the rotation is applied, since a direction must not pick up the object's position.
    hit.normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.triangle = s->isMesh ? part : -1;
    return Record(r.m_collisionObject, hit);
  }
};

// Solves p = a + v(b - a) + w(c - a) with dot products; the weights belong to a, b and c in that
// order and add up to 1. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.5,0) the result
// is (0.25, 0.25, 0.5).
Vector3 Barycentric(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& p) {
  btVector3 v0 = b - a, v1 = c - a, v2 = p - a;
  float d00 = v0.dot(v0), d01 = v0.dot(v1), d11 = v1.dot(v1), d20 = v2.dot(v0), d21 = v2.dot(v1);
  float denom = d00 * d11 - d01 * d01;
  // A triangle with almost no area has no usable solution, so all the weight goes to its first
  // corner.
  if (std::fabs(denom) < 1e-12f) return Vector3(1, 0, 0);
  float v = (d11 * d20 - d01 * d21) / denom;
  float w = (d00 * d21 - d01 * d20) / denom;
  return Vector3(1 - v - w, v, w);
}

RaycastHit MakeHit(const RayHitRecord& r, const btVector3& from, const btVector3& to, float length) {
  RaycastHit hit;
  ColliderSlot* s = r.slot;
  btVector3 point = from.lerp(to, r.fraction);
  hit.point = FromBt(point);
  // A zero normal is passed through unchanged, because normalizing it would divide by zero.
  hit.normal = FromBt(r.normal.length2() > 0 ? r.normal.normalized() : r.normal);
  // from and to are `length` apart, so a fraction of 0.25 on a ray of 80 gives a distance of 20.
  hit.distance = r.fraction * length;
  hit.collider = s->collider;
  hit.rigidbody = s->body ? s->body->rb : nullptr;
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : s->collider->transform();
  // The whole index triple must exist: with 6 indices, triangle 1 ends at index 5 and passes,
  // while triangle 2 would need index 8.
  if (s->isMesh && s->object && r.triangle >= 0 && static_cast<size_t>(r.triangle) * 3 + 2 < s->indices.size()) {
    const btTransform& pose = s->object->getWorldTransform();
    int corner[3];
    btVector3 world[3];
    for (int k = 0; k < 3; ++k) {
      corner[k] = s->indices[static_cast<size_t>(r.triangle) * 3 + static_cast<size_t>(k)];
      // Baked vertices already contain the scale, so the pose adds only rotation and position.
      const float* v = &s->bakedVertices[static_cast<size_t>(corner[k]) * 3];
      world[k] = pose * btVector3(v[0], v[1], v[2]);
    }
    hit.triangleIndex = r.triangle;
    hit.barycentricCoordinate = Barycentric(world[0], world[1], world[2], point);
    const auto& uv = s->mesh->uv;
    // Texture coordinates are blended only when there is one per vertex, since the corner indices
    // are used on both arrays.
    if (uv.size() == s->mesh->vertices.size()) {
      const Vector3& b = hit.barycentricCoordinate;
      hit.textureCoord = uv[static_cast<size_t>(corner[0])] * b.x + uv[static_cast<size_t>(corner[1])] * b.y +
                         uv[static_cast<size_t>(corner[2])] * b.z;
    }
  }
  return hit;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  // Compared by address to tell which side of a contact is the query's own sphere.
  const btCollisionObject* probe;
  std::vector<Collider*> found;
  // Bullet can report several contact points for one collider; the set keeps it from entering
  // `found` twice.
  std::unordered_set<ColliderSlot*> seen;

  OverlapCallback(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // The probe can be on either side of the contact, and both the object and the child index must
    // come from the other side.
    bool firstIsProbe = wrap0->getCollisionObject() == probe;
    const btCollisionObject* other = firstIsProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    ColliderSlot* s = WorldImpl::SlotOf(WorldImpl::Owner(other), firstIsProbe ? index1 : index0);
    if (filter.Accepts(s) && seen.insert(s).second) found.push_back(s->collider);
    return 0;
  }
};

}  // namespace

namespace {
// Queries see colliders added or changed and bodies moved by code; static colliders
// moved by code are read by the step or SyncTransforms (polling them all per query
// would cost every query the whole town).
void SyncForQuery(WorldImpl& w) {
  // Runs even when no transform changed, so colliders and bodies marked dirty since the last query
  // are rebuilt first.
  w.Prepare();
  // Between queries of one pass nothing usually moves (a car casts its four wheel rays in
  // a row): while no transform changed since the last poll, the bodies are as polled.
  const uint64_t changes = w.app.TransformChangeCount();
  if (changes == w.polledAtChange) return;
  // Polling may mark bodies and parts dirty, which takes those bodies out of the world; the second
  // Prepare puts them back before the query runs.
  w.PollBodies();
  w.Prepare();
  w.polledAtChange = w.app.TransformChangeCount();
}

bool MakeRay(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from, btVector3& to,
             float& length) {
  // NaN needs its own test because it is not less than 0. An infinite maxDistance is accepted and
  // clamped below.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero()) return false;
  length = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
  from = ToBt(origin);
  to = ToBt(origin + dir * length);
  // A distance of zero is refused here, so callers never divide by or walk along an empty ray.
  return length > 0;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
  btVector3 from, to;
  float length;
  if (!MakeRay(origin, direction, maxDistance, from, to, length)) return false;
  SyncForQuery(*impl_);
  // USE_GLOBAL defers to the world's own setting; of the other values only COLLIDE lets triggers
  // be hit.
  bool hitTriggers = triggers == QueryTriggerInteraction::USE_GLOBAL ? queriesHitTriggers
                                                                      : triggers == QueryTriggerInteraction::COLLIDE;
  RayCallback cb(QueryFilter{layerMask, hitTriggers}, nullptr, from, to);
  impl_->world.rayTest(from, to, cb);
  if (!cb.closest.slot) return false;
  // `hit` may be null when only the yes or no matters; on a miss it is left untouched.
  if (hit) *hit = MakeHit(cb.closest, from, to, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  btVector3 from, to;
  float length;
  if (!MakeRay(origin, direction, maxDistance, from, to, length)) return out;
  SyncForQuery(*impl_);
  bool hitTriggers = triggers == QueryTriggerInteraction::USE_GLOBAL ? queriesHitTriggers
                                                                      : triggers == QueryTriggerInteraction::COLLIDE;
  EachHit each;
  RayCallback cb(QueryFilter{layerMask, hitTriggers}, &each, from, to);
  impl_->world.rayTest(from, to, cb);
  out.reserve(each.size());
  // The map yields its entries in no fixed order, so the sort below is what makes the result
  // usable.
  for (auto& [slot, record] : each) out.push_back(MakeHit(record, from, to, length));
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();  // a stable order for ties
  });
  return out;
}

namespace {
// Where a ray enters an axis-aligned box, as a fraction along from -> to; false when it
// misses it within the ray.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi,
                  float& enter) {
  // Starting at 0 makes a ray that begins inside the box enter at 0 rather than miss, unlike
  // RayBox: these are only bounds, and the shape within may still lie ahead. From x = 2 to 10
  // against 4..6 the result is 0.25.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = to[i] - from[i];
    if (std::fabs(d) < 1e-12f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - from[i]) / d, b = (hi[i] - from[i]) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  enter = t0;
  return true;
}

struct GroupRay {
  // Points into the caller's span, since rays refused by MakeRay are skipped and positions in the
  // group need not match it.
  RayQuery* query;
  btVector3 from, to;
  float length;
  RayCallback cb;
};

// Visits each broadphase leaf in the group's box once and tests it against every ray of
// the group that can reach it before its closest hit so far.
struct GroupWalk : btBroadphaseAabbCallback {
  std::vector<GroupRay>* rays;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    for (GroupRay& r : *rays) {
      float enter;
      // Nothing in a box entered beyond the closest hit can be nearer, so each hit lets this ray
      // skip more of the leaves that follow.
      if (!RayEntersBox(r.from, r.to, proxy->m_aabbMin, proxy->m_aabbMax, enter) || enter > r.cb.m_closestHitFraction)
        continue;
      // Boxes and spheres are finished inside needsCollision; only what it passes on reaches
      // Bullet's single-object test.
      if (!r.cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) continue;
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), r.from),
                                      btTransform(btQuaternion::getIdentity(), r.to), object,
                                      object->getCollisionShape(), object->getWorldTransform(), r.cb);
    }
    return true;
  }
};
}  // namespace

int PhysicsWorld::RaycastEach(std::span<RayQuery> rays, int layerMask, QueryTriggerInteraction triggers,
                              const Rigidbody* ignore) {
  const bool hitTriggers = triggers == QueryTriggerInteraction::USE_GLOBAL ? queriesHitTriggers
                                                                            : triggers == QueryTriggerInteraction::COLLIDE;
  // Kept between calls: a car casts its group every step.
  thread_local std::vector<GroupRay> group;
  group.clear();
  // Starts as an inverted box, so the first ray's ends replace both corners.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (RayQuery& q : rays) {
    // Cleared for each query up front, so a refused ray also reads as a miss; `result` is written
    // only on a hit.
    q.hit = false;
    btVector3 from, to;
    float length;
    if (!MakeRay(q.origin, q.direction, q.maxDistance, from, to, length)) continue;
    group.push_back({&q, from, to, length, RayCallback(QueryFilter{layerMask, hitTriggers}, nullptr, from, to)});
    group.back().cb.ignore = ignore;
    lo.setMin(from);
    lo.setMin(to);
    hi.setMax(from);
    hi.setMax(to);
  }
  if (group.empty()) return 0;
  SyncForQuery(*impl_);
  GroupWalk walk;
  walk.rays = &group;
  // One walk over the box around all the rays replaces a tree walk per ray.
  impl_->broadphase.aabbTest(lo, hi, walk);
  int hits = 0;
  for (GroupRay& r : group) {
    if (!r.cb.closest.slot) continue;
    r.query->hit = true;
    r.query->result = MakeHit(r.cb.closest, r.from, r.to, r.length);
    ++hits;
  }
  // Drops the pointers to the caller's queries but keeps the vector's storage for the next call.
  group.clear();
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
  SyncForQuery(*impl_);
  bool hitTriggers = triggers == QueryTriggerInteraction::USE_GLOBAL ? queriesHitTriggers
                                                                      : triggers == QueryTriggerInteraction::COLLIDE;
  // A radius of zero is allowed and is raised to the smallest extent a shape may have.
  btSphereShape sphere(std::max(radius, Collider::MIN_EXTENT));
  // The probe lives on the stack and is never added to the world, so other queries and the step do
  // not see it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(QueryFilter{layerMask, hitTriggers}, &probe);
  impl_->world.contactTest(&probe, cb);
  return cb.found;
}

}  // namespace td
