// SPDX-License-Identifier: MIT
// Contact pairs and trigger overlaps: gathered after the Bullet step, then dispatched to
// the behaviours from a buffer.

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace td::physics_internal {

// Turns what Bullet found in a step into enter, stay and exit events and hands them to behaviours.
// Gather sends trigger overlaps and solid contacts through Touch, which keeps one entry per pair
// and stamps it with the current epoch; entries left with an older stamp become exits. Dispatch
// then orders a buffered list and Deliver calls each side. Callbacks may destroy objects or end
// pairs in between, so events hold Ref handles, as in the Side built here, and are checked against
// the pair's serial.
Side WorldImpl::SideOf(const ColliderSlot* s) const {
  return Side{Ref<Collider>(s->collider), Ref<Rigidbody>(s->body ? s->body->rb : nullptr)};
}

size_t WorldImpl::Touch(ColliderSlot* a, ColliderSlot* b, bool trigger) {
  // Ordering by id gives a pair one key whichever way round it is reported: (7, 3) and (3, 7) both
  // become lo 3, hi 7.
  if (a->id > b->id) std::swap(a, b);
  PairKey key{a->id, b->id};
  auto found = eventOfPair.find(key);
  // Already touched in this gathering, for instance by two triggers that each find the other, so
  // the pair still yields a single event.
  if (found != eventOfPair.end()) return found->second;
  auto it = pairs.find(key);
  ContactEvent e;
  e.trigger = trigger;
  e.key = key;
  e.lo = SideOf(a);
  e.hi = SideOf(b);
  e.loSlot = a;
  e.hiSlot = b;
  if (it == pairs.end()) {
    Pair p;
    p.trigger = trigger;
    // A pair that ends and begins again has the same key but a new serial, which lets Current tell
    // a buffered event of the old contact from the new one.
    p.serial = ++pairSerial;
    it = pairs.emplace(key, std::move(p)).first;
    a->partners.push_back(b->id);
    b->partners.push_back(a->id);
    e.type = ContactEvent::ENTER;
  } else {
    e.type = ContactEvent::STAY;
  }
  Pair& p = it->second;
  p.lo = e.lo;  // attachments may have changed since the pair began
  p.hi = e.hi;
  p.seenEpoch = epoch;
  e.serial = p.serial;
  events.push_back(std::move(e));
  eventOfPair.emplace(key, events.size() - 1);
  // An index and not a reference, because a later push_back may move the events.
  return events.size() - 1;
}

Vector3 WorldImpl::PointVelocity(const ColliderSlot* s, const btVector3& point) const {
  const BodySlot* b = s->body;
  if (!b || !s->solidChild) return Vector3::Zero();
  // Velocity at a point is linear plus angular x arm: a spin of (0, 0, 2) with arm (3, 0, 0) adds
  // (0, 6, 0). The impact velocities are used so that the solver's response does not hide the
  // speed of approach.
  btVector3 arm = point - b->body->getCenterOfMassPosition();
  return FromBt(b->impactLinear + b->impactAngular.cross(arm));
}

namespace {

// Overlaps of one trigger with everything else, after the step.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
  WorldImpl& w;
  ColliderSlot* trigger;
  bool triggerMoved;
  TriggerTest(WorldImpl& world, ColliderSlot* t) : w(world), trigger(t), triggerMoved(world.Moved(t)) {}

  // A pair between two things that did not move since the last step cannot have changed:
  // it is carried over without asking Bullet again.
  template <class Match>
  void CarryOver(Match match) {
    int triggerLayer = trigger->collider->gameObject()->GetLayer();
    // These partners already have a pair, so Touch records a stay and does not append to the list
    // being walked.
    for (uint64_t id : trigger->partners) {
      auto it = w.colliders.find(id);
      if (it == w.colliders.end()) continue;
      ColliderSlot* other = it->second.get();
      if (!match(other)) continue;
      // Skipping the touch leaves the pair's epoch old, so a resting overlap ends once its layers
      // are set to ignore each other.
      if (w.Ignored(triggerLayer, other->collider->gameObject()->GetLayer())) continue;
      w.Touch(trigger, other, true);
    }
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object == trigger->object.get()) return false;
    SlotBase* owner = WorldImpl::Owner(object);
    if (!owner) return false;
    // Bullet declares this callback const, but carrying pairs over has to record touches in the
    // world.
    auto* self = const_cast<TriggerTest*>(this);
    if (owner->kind == SlotBase::Kind::BODY) {
      auto* b = static_cast<BodySlot*>(owner);
      if (b == trigger->body || b->children.empty()) return false;
      if (!triggerMoved && b->movedEpoch != w.epoch) {
        // Only solid children move with the body's object; a trigger on the same body has an
        // object of its own and is tested separately.
        self->CarryOver([b](ColliderSlot* o) { return o->solidChild && o->body == b; });
        return false;
      }
      return true;
    }
    auto* s = static_cast<ColliderSlot*>(owner);
    if (s->body && s->body == trigger->body) return false;
    if (s->collider->gameObject() == trigger->collider->gameObject()) return false;
    if (!triggerMoved && !w.Moved(s)) {
      self->CarryOver([s](ColliderSlot* o) { return o == s; });
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Bullet may report the two objects in either order, so the trigger's side is looked up before
    // choosing the matching index.
    bool firstIsTrigger = wrap0->getCollisionObject() == trigger->object.get();
    const btCollisionObject* otherObject = firstIsTrigger ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    ColliderSlot* other = WorldImpl::SlotOf(WorldImpl::Owner(otherObject), firstIsTrigger ? index1 : index0);
    if (!other || other == trigger) return 0;
    if (other->body && other->body == trigger->body) return 0;
    if (other->collider->gameObject() == trigger->collider->gameObject()) return 0;
    // Layers are checked here because a body may hold several colliders on different layers, and
    // only the contact tells which one was reached.
    if (w.Ignored(trigger->collider->gameObject()->GetLayer(), other->collider->gameObject()->GetLayer())) return 0;
    w.Touch(trigger, other, true);
    return 0;
  }
};

}  // namespace

void WorldImpl::GatherTriggers() {
  // Triggers may be added to the pair table while testing; the list itself stays put.
  for (ColliderSlot* t : triggers) {
    if (!t->object) continue;
    TriggerTest test(*this, t);
    world.contactTest(t->object.get(), test);
  }
}

void WorldImpl::Gather() {
  events.clear();
  // The map holds indices into events, so the two have to be cleared together.
  eventOfPair.clear();
  GatherTriggers();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    SlotBase* owner0 = Owner(m->getBody0());
    SlotBase* owner1 = Owner(m->getBody1());
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // A manifold can keep points whose surfaces have a gap between them. If all points of a pair
      // are beyond the offset, it is not touched and so ends below.
      if (pt.getDistance() > PhysicsWorld::CONTACT_OFFSET) continue;
      ColliderSlot* s0 = SlotOf(owner0, pt.m_index0);
      ColliderSlot* s1 = SlotOf(owner1, pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      ContactEvent& e = events[Touch(s0, s1, false)];
      // Bullet's normal points from body1 towards body0.
      bool zeroIsLo = s0->id < s1->id;
      // Stored pointing towards the lower id, so it is flipped when body1 holds that collider.
      btVector3 normal = zeroIsLo ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      e.contacts.push_back({FromBt(mid), FromBt(normal), pt.getDistance(), pt.getAppliedImpulse()});
    }
  }
  // Relative velocity at the mean contact point.
  for (ContactEvent& e : events) {
    if (e.trigger || e.contacts.empty()) continue;
    Vector3 mean;
    for (auto& c : e.contacts) mean += c.point;
    mean /= static_cast<float>(e.contacts.size());
    // For a ball falling at 5 m/s onto static ground, with the ball as lo, this is 0 - (0, -5, 0)
    // = (0, 5, 0). With the ball as hi it is (0, -5, 0), and Deliver's sign turns it upward again
    // for the ball.
    e.relativeVelocityOfHi = PointVelocity(e.hiSlot, ToBt(mean)) - PointVelocity(e.loSlot, ToBt(mean));
  }
  // Pairs not seen in this step have ended.
  for (auto it = pairs.begin(); it != pairs.end();) {
    Pair& p = it->second;
    if (p.seenEpoch == epoch) {
      ++it;
      continue;
    }
    ContactEvent e;
    e.type = ContactEvent::EXIT;
    e.trigger = p.trigger;
    e.key = it->first;
    e.serial = p.serial;
    // The sides come from the pair and not from slots, since a collider of an ended pair may no
    // longer have one.
    e.lo = p.lo;
    e.hi = p.hi;
    e.enteredLo = p.enteredLo;
    e.enteredHi = p.enteredHi;
    events.push_back(std::move(e));
    for (uint64_t id : {it->first.lo, it->first.hi}) {
      auto c = colliders.find(id);
      if (c == colliders.end()) continue;
      uint64_t other = id == it->first.lo ? it->first.hi : it->first.lo;
      // Partner lists mirror the pair table, so both ends forget each other when the pair is
      // erased.
      std::erase(c->second->partners, other);
    }
    it = pairs.erase(it);
  }
}

bool WorldImpl::Current(const ContactEvent& e, Pair** out) {
  auto it = pairs.find(e.key);
  if (it == pairs.end() || it->second.serial != e.serial) return false;
  if (out) *out = &it->second;
  return true;
}

void WorldImpl::Deliver(const ContactEvent& e, bool toLo) {
  const Side& self = toLo ? e.lo : e.hi;
  const Side& other = toLo ? e.hi : e.lo;
  Collider* selfCollider = self.collider.Get();
  if (!selfCollider) return;
  std::vector<Ref<Behaviour>> receivers;
  auto collect = [&receivers](GameObject* go) {
    for (auto& c : go->Components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
  };
  collect(selfCollider->gameObject());
  // The rigidbody's object is added only when it differs, or its behaviours would be called twice.
  if (Rigidbody* rb = self.body.Get(); rb && rb->gameObject() != selfCollider->gameObject()) collect(rb->gameObject());

  for (auto& r : receivers) {
    // An exit is exempt because its pair has already left the table by the time it is delivered.
    if (e.type != ContactEvent::EXIT && !Current(e, nullptr)) return;  // ended by an earlier callback
    Collider* otherCollider = other.collider.Get();
    // Checked again for each receiver, since the previous callback may have destroyed either
    // collider.
    if (!otherCollider || !self.collider.Get()) return;
    Behaviour* b = r.Get();
    if (!b || !b->IsActiveAndEnabled()) continue;
    if (e.trigger) {
      if (e.type == ContactEvent::ENTER) b->OnTriggerEnter(otherCollider);
      else if (e.type == ContactEvent::STAY) b->OnTriggerStay(otherCollider);
      else b->OnTriggerExit(otherCollider);
      continue;
    }
    Collision c;
    c.collider = otherCollider;
    c.rigidbody = other.body.Get();
    c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : otherCollider->gameObject();
    c.transform = c.gameObject->transform();
    Collider* thisCollider = self.collider.Get();
    float sign = toLo ? 1.f : -1.f;
    if (e.type != ContactEvent::EXIT) {
      c.relativeVelocity = e.relativeVelocityOfHi * sign;
      c.contacts.reserve(e.contacts.size());
      for (const ContactRecord& rec : e.contacts) {
        c.contacts.push_back({rec.point, rec.normalToLo * sign, rec.separation, thisCollider, otherCollider});
        // The two sides get opposite impulses: 3 newton-seconds along normalToLo is +3 for lo and
        // -3 for hi.
        c.impulse += rec.normalToLo * (rec.impulse * sign);
      }
    }
    if (e.type == ContactEvent::ENTER) b->OnCollisionEnter(c);
    else if (e.type == ContactEvent::STAY) b->OnCollisionStay(c);
    else b->OnCollisionExit(c);
  }
}

void WorldImpl::Dispatch(std::vector<ContactEvent>& list) {
  std::stable_sort(list.begin(), list.end(), [](const ContactEvent& a, const ContactEvent& b) {
    // False sorts before true, so trigger events precede collisions, and within each group they go
    // by type. The stable sort keeps gathering order among equals.
    return std::pair(!a.trigger, a.type) < std::pair(!b.trigger, b.type);
  });
  for (const ContactEvent& e : list) {
    if (e.type == ContactEvent::EXIT) {
      if (e.enteredLo) Deliver(e, true);
      if (e.enteredHi) Deliver(e, false);
      continue;
    }
    for (bool toLo : {true, false}) {
      Pair* p = nullptr;
      // Looked up afresh for each side, because the first side's callback may have erased the pair
      // and left the old pointer dangling.
      if (!Current(e, &p)) break;
      bool& entered = toLo ? p->enteredLo : p->enteredHi;
      // Set before delivery, so that if the callback ends the pair, the exit copies the flag and
      // reaches this side. The other side, not yet told of the enter, then gets no exit either.
      if (e.type == ContactEvent::ENTER) entered = true;
      else if (!entered) continue;
      Deliver(e, toLo);
    }
  }
}

void WorldImpl::EndPairsOf(ColliderSlot* s, std::vector<ContactEvent>& ended) {
  std::vector<uint64_t> partners;
  // Swapping the list out empties the slot's own partners at once, so only the other ends need
  // erasing below. The exits are returned to the caller, which decides whether to dispatch them.
  partners.swap(s->partners);
  for (uint64_t otherId : partners) {
    PairKey key{std::min(s->id, otherId), std::max(s->id, otherId)};
    auto it = pairs.find(key);
    if (it == pairs.end()) continue;
    Pair& p = it->second;
    ContactEvent e;
    e.type = ContactEvent::EXIT;
    e.trigger = p.trigger;
    e.key = key;
    e.serial = p.serial;
    e.lo = p.lo;
    e.hi = p.hi;
    e.enteredLo = p.enteredLo;
    e.enteredHi = p.enteredHi;
    ended.push_back(std::move(e));
    pairs.erase(it);
    if (auto o = colliders.find(otherId); o != colliders.end()) std::erase(o->second->partners, s->id);
  }
}

}  // namespace td::physics_internal
