// SPDX-License-Identifier: MIT
// Solid contacts: resting, impacts between bodies, kinematic pushes, teleports, the time
// scale, callbacks that destroy.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"

namespace td::test {
namespace {

using Strings = std::vector<std::string>;

// Steps small scenes frame by frame and compares three records of what happened: the transforms
// and velocities, the journal lines that Probe behaviours write, and the Collision copies they
// keep from Enter and Exit. The expected numbers follow from the box sizes and the 0.02 s frame,
// so changing either means working them out again. Count matches whole lines where Lines in the
// fixture matches parts of them, so it can tell the two sides of one contact apart.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(PhysicsTest, DynamicBodyFallsOntoAStaticBoxAndRests) {
  // The floor's top lies at y = 0, so the unit crate rests with its centre at 0.5 after falling
  // 3.5. That takes about 0.85 s of the 3 s stepped below.
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("crate", {0, 4, 0});
  Rigidbody* rb = Body(crate);
  Probe* crateProbe = Watch(crate);
  Probe* floorProbe = Watch(floor);
  Step(150);

  EXPECT_NEAR(crate->transform()->GetPosition().y, 0.5f, 0.02f);
  EXPECT_LT(rb->GetVelocity().Magnitude(), 0.05f);
  EXPECT_EQ(Count(journal, "crate.CollisionEnter floor"), 1u);
  EXPECT_EQ(Count(journal, "floor.CollisionEnter crate"), 1u);
  EXPECT_EQ(journal.back().find("CollisionStay") != std::string::npos, true);
  EXPECT_EQ(Lines("Exit").size(), 0u);

  // The crate's view: the floor below, pushing up, hit at the fall's speed.
  ASSERT_EQ(crateProbe->collisions.size(), 1u);
  const Collision& hit = crateProbe->collisions[0];
  EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, floor);
  ASSERT_GT(hit.ContactCount(), 0);
  EXPECT_TRUE(Approximately(hit.contacts[0].normal, Vector3::Up(), 1e-3f));
  EXPECT_EQ(hit.contacts[0].thisCollider, crate->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.contacts[0].point.y, 0.f, 0.05f);
  // v = sqrt(2gh) is about 8.3. Relative velocity is the other body's minus one's own, 0 - (-8.3)
  // for the crate, so it is positive there and negative for the floor. Falling in 0.02 s slices
  // needs the 0.5 allowance.
  const float impact = std::sqrt(2 * 9.81f * 3.5f);
  EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.5f);
  EXPECT_GT(hit.impulse.y, 0.f);
  // The floor's view mirrors it.
  ASSERT_EQ(floorProbe->collisions.size(), 1u);
  const Collision& seen = floorProbe->collisions[0];
  EXPECT_EQ(seen.rigidbody, rb);
  EXPECT_EQ(seen.gameObject, crate);
  EXPECT_TRUE(Approximately(seen.contacts[0].normal, Vector3::Down(), 1e-3f));
  EXPECT_NEAR(seen.relativeVelocity.y, -impact, 0.5f);

  Step(150);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(crate->transform()->GetPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20}, false, 8);
  GameObject* crate = Box("crate", {0, 0.5f, 0}, Vector3::One(), false, 9);
  Body(crate);
  Watch(crate);
  Step(20);
  EXPECT_NEAR(crate->transform()->GetPosition().y, 0.5f, 0.02f);
  ASSERT_EQ(Lines("CollisionEnter").size(), 1u);

  // Set as (9, 8) and asked as (8, 9): the pair has no order. The contact already exists, so
  // ignoring it has to end it with an Exit.
  Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  Step(40);
  EXPECT_LT(crate->transform()->GetPosition().y, -0.5f) << "fell through the floor";
  EXPECT_EQ(Lines("CollisionExit"), (Strings{"crate.CollisionExit floor"}));

  Physics::IgnoreLayerCollision(9, 8, false);
  // The crate has to be lifted back above the floor before it can land; the count of 2 includes
  // the first landing.
  crate->transform()->SetPosition({0, 2, 0});
  Step(60);
  EXPECT_NEAR(crate->transform()->GetPosition().y, 0.5f, 0.02f);
  EXPECT_EQ(Lines("CollisionEnter").size(), 2u);
}

TEST_F(PhysicsTest, TwoDynamicBodiesCollideAndSeparate) {
  // Spheres of radius 0.5 without gravity. From -2 and 2 the gap between them is 3 and closes at
  // 10 per second, which gives the 0.3 s, or 15 steps.
  auto ball = [&](const std::string& name, float x, float vx) {
    GameObject* go = app.CreateGameObject(name);
    go->transform()->SetPosition({x, 0, 0});
    go->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(go, false, false);
    rb->SetVelocity({vx, 0, 0});
    return go;
  };
  GameObject* a = ball("a", -2, 5);
  GameObject* b = ball("b", 2, -5);
  Probe* pa = Watch(a);
  Probe* pb = Watch(b);
  Step(16);  // they meet after 0.3 s
  ASSERT_EQ(Lines("Enter"), (Strings{"a.CollisionEnter b", "b.CollisionEnter a"}));
  const Collision& ca = pa->collisions[0];
  EXPECT_EQ(ca.rigidbody, b->GetComponent<Rigidbody>());
  EXPECT_EQ(ca.transform, b->transform());
  EXPECT_TRUE(Approximately(ca.contacts[0].normal, Vector3::Left(), 1e-3f));
  EXPECT_NEAR(ca.relativeVelocity.x, -10.f, 0.1f);
  EXPECT_TRUE(Approximately(pb->collisions[0].contacts[0].normal, Vector3::Right(), 1e-3f));
  EXPECT_NEAR(pb->collisions[0].relativeVelocity.x, 10.f, 0.1f);
  // Head-on, equal masses, no bounce: both stop.
  EXPECT_LT(a->GetComponent<Rigidbody>()->GetVelocity().Magnitude(), 0.1f);

  journal.clear();
  a->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  b->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Step(3);
  EXPECT_EQ(Lines("Exit"), (Strings{"a.CollisionExit b", "b.CollisionExit a"}));
  // Exit is the last copy the Probe stored, and it carries no contact points.
  EXPECT_TRUE(pa->collisions.back().contacts.empty());
  EXPECT_EQ(World().PairCount(), 0);
}

TEST_F(PhysicsTest, KinematicBodySweepsDynamicOnesAndIgnoresStatics) {
  GameObject* pusher = Box("pusher", {-3, 0, 0});
  Rigidbody* prb = Body(pusher, true);
  Watch(pusher);
  Box("wall", {-1, 0, 0}, {0.2f, 3, 3});  // static, in the pusher's path
  GameObject* crate = Box("crate", {1, 0, 0});
  Body(crate, false, false);
  Watch(crate);
  Step();
  for (int i = 0; i < 50; ++i) {
    // Each target builds on the position the previous Step reached: 50 moves of 0.1 from -3 end at
    // 2, and 0.1 per 0.02 s is the velocity of 5 checked below.
    prb->MovePosition(pusher->transform()->GetPosition() + Vector3(0.1f, 0, 0));
    Step();
  }
  EXPECT_NEAR(pusher->transform()->GetPosition().x, 2.f, 1e-3f);
  EXPECT_NEAR(prb->GetVelocity().x, 5.f, 0.01f) << "the sweep's velocity";
  EXPECT_GT(crate->transform()->GetPosition().x, 2.8f) << "pushed ahead of the pusher";
  EXPECT_EQ(Count(journal, "crate.CollisionEnter pusher"), 1u);
  EXPECT_TRUE(Lines("wall").empty());
}

TEST_F(PhysicsTest, MovingADynamicBodyByCodeTeleportsItAndKeepsItsVelocity) {
  GameObject* crate = Box("crate", {0, 0, 0});
  Rigidbody* rb = Body(crate, false, false);
  rb->SetVelocity({1, 0, 0});
  Step();
  // A jump of 10 in one step must not be read as a speed of 500. The body keeps its 1, so the next
  // step adds 0.02 and gives 10.02.
  crate->transform()->SetPosition({10, 5, 0});
  Step();
  EXPECT_NEAR(crate->transform()->GetPosition().x, 10.02f, 1e-4f);
  EXPECT_NEAR(crate->transform()->GetPosition().y, 5.f, 1e-4f);
  EXPECT_NEAR(rb->GetVelocity().x, 1.f, 1e-4f);
  rb->SetPosition({-4, 0, 0});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({-4, 10, 0}, Vector3::Down(), hit)) << "queries see it before the step";
}

TEST_F(PhysicsTest, ATinyTimeScaleHoldsEverything) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("crate", {0, 3, 0});
  Rigidbody* rb = Body(crate);
  Watch(crate);
  GameObject* mover = Box("mover", {5, 0.5f, 0});
  Rigidbody* kinematic = Body(mover, true);
  // Ten steps leave the crate still in the air, so there is a fall to hold and no contact in the
  // journal.
  Step(10);
  Vector3 held = crate->transform()->GetPosition();
  Vector3 heldVelocity = rb->GetVelocity();
  uint64_t steps = World().StepCount();

  Time::SetTimeScale(1e-9f);
  for (int i = 0; i < 200; ++i) {
    // 200 frames at this scale add up to 4e-9 s. The move stays pending meanwhile, and the one
    // full step after the scale is restored carries it out.
    kinematic->MovePosition({-5, 0.5f, 0});
    Step();
  }
  EXPECT_EQ(World().StepCount(), steps);
  EXPECT_EQ(crate->transform()->GetPosition(), held);
  EXPECT_EQ(rb->GetVelocity(), heldVelocity);
  EXPECT_EQ(mover->transform()->GetPosition(), Vector3(5, 0.5f, 0));
  EXPECT_TRUE(journal.empty());

  Time::SetTimeScale(1);
  Step();
  EXPECT_LT(crate->transform()->GetPosition().y, held.y);
  EXPECT_EQ(mover->transform()->GetPosition(), Vector3(-5, 0.5f, 0));
}

TEST_F(PhysicsTest, CollisionCallbacksThatDestroyAreSafe) {
  // The floor destroys whatever lands on it; crate1, on landing, deactivates the floor.
  // The floor is made last so that each crate hears its Enter first.
  GameObject* floor = nullptr;
  std::vector<Ref<GameObject>> crates;
  for (int i = 0; i < 3; ++i) {
    GameObject* crate = Box("crate" + std::to_string(i), {-3.f + 3.f * i, 0.6f, 0});
    Body(crate);
    Probe* p = Watch(crate);
    // floor is captured by reference, since it is still null here and gets its value after the
    // loop.
    if (i == 1)
      p->react = [&floor](Probe&, const std::string& hook, Collider*) {
        if (hook == "CollisionEnter") floor->SetActive(false);
      };
    crates.emplace_back(crate);
  }
  floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  Watch(floor)->react = [](Probe&, const std::string& hook, Collider* other) {
    if (hook == "CollisionEnter") Destroy(other->gameObject());
  };
  Step(10);
  EXPECT_FALSE(floor->IsActiveSelf());
  for (auto& c : crates) {
    if (!c) continue;
    const std::string name = c->GetName();
    // A crate that lives on must see each Enter matched by an Exit, even when the contact was
    // ended from inside a callback.
    EXPECT_EQ(Count(journal, name + ".CollisionEnter floor"), Count(journal, name + ".CollisionExit floor")) << name;
  }
  EXPECT_TRUE(Lines("floor.CollisionExit").empty()) << "the floor's behaviours were inactive by then";
  EXPECT_EQ(World().PairCount(), 0);
}

}  // namespace
}  // namespace td::test
