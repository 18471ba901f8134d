// SPDX-License-Identifier: MIT
// Rigidbody behaviour: force modes and drag, constraints, bodies added and removed at run
// time, centre of mass, kinematic sweeps, sleeping.

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsTypes.h"

namespace td::test {
namespace {

// With 10 units on a 2 kg body and a 0.02 s step, FORCE divides by mass and multiplies by time
// (0.1), ACCELERATION skips the mass (0.2), IMPULSE skips the time (5) and VELOCITY_CHANGE skips
// both (10). Drag divides the speed by 1 + drag * step, so 10 becomes 10 / 1.1, about 9.09, and
// not the 9 that a plain subtraction would give.
TEST_F(PhysicsTest, ForceModesAndDragChangeVelocityAsDocumented) {
  struct Case {
    const char* name;
    ForceMode mode;
    float amount;
    float drag;
    float startSpeed;
    float expected;  // speed along x after one step, 2 kg
  } cases[] = {
      {"force", ForceMode::FORCE, 10, 0, 0, 10.f / 2 * 0.02f},
      {"acceleration", ForceMode::ACCELERATION, 10, 0, 0, 10.f * 0.02f},
      {"impulse", ForceMode::IMPULSE, 10, 0, 0, 10.f / 2},
      {"velocity change", ForceMode::VELOCITY_CHANGE, 10, 0, 0, 10.f},
      {"drag only", ForceMode::FORCE, 0, 5, 10, 10.f / (1 + 5 * 0.02f)},
  };
  for (const Case& c : cases) {
    GameObject* go = Box(c.name, {0, 0, 0});
    Rigidbody* rb = Body(go, false, false);
    rb->SetMass(2);
    rb->SetDrag(c.drag);
    rb->SetVelocity({c.startSpeed, 0, 0});
    rb->AddForce({c.amount, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->GetVelocity().x, c.expected, 1e-4f) << c.name;
    // Destruction is deferred to the end of a frame, so one more step is needed to clear the
    // origin before the next case puts its box there.
    Destroy(go);
    Step();
  }
}

TEST_F(PhysicsTest, ForceWakesASleepingBodyAndTorqueTurnsIt) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("crate", {0, 0.5f, 0});
  Rigidbody* rb = Body(crate);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // The crate's underside and the floor's top are both at y = 0, so resting contact alone must not
  // wake the body during these steps.
  Step(20);
  EXPECT_TRUE(rb->IsSleeping());
  // The torque must wake the body at the call itself, as the next check runs before any step.
  rb->AddTorque({0, 10, 0}, ForceMode::IMPULSE);
  EXPECT_FALSE(rb->IsSleeping());
  Step();
  EXPECT_GT(rb->GetAngularVelocity().y, 1.f);
  // The limit is read back from the body instead of being written here as a number; the small
  // margin allows for rounding.
  EXPECT_LE(rb->GetAngularVelocity().Magnitude(), rb->GetMaxAngularVelocity() + 1e-4f);
}

TEST_F(PhysicsTest, AngularVelocityTurnsTheTransformTheEngineWay) {
  GameObject* top = Box("top", {0, 0, 0});
  Rigidbody* rb = Body(top, false, false);
  // Without this, drag would slow the spin and the angle would fall short of 50 steps * 0.02 s * 1
  // rad/s = 1 radian.
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity({0, 1, 0});  // one radian per second about up
  Step(50);
  float angle = 0;
  Vector3 axis;
  // The angle comes back in degrees, about 57.3 for one radian. The axis carries the sense of the
  // turn: the opposite spin would give the same angle about down. Forward's x is then sin(1),
  // about 0.84, which clears the 0.8 asked for below.
  top->transform()->GetRotation().ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 57.2958f, 0.5f);
  EXPECT_TRUE(Approximately(axis, Vector3::Up(), 1e-3f));
  // Same sense as the engine's own rotations: forward turns towards right.
  EXPECT_GT(top->transform()->GetForward().x, 0.8f);
}

TEST_F(PhysicsTest, ConstraintsFreezeWorldAxes) {
  GameObject* crate = Box("crate", {0, 5, 0});
  Rigidbody* rb = Body(crate);
  // The flags combine as bits, leaving x and z free to move while height and all rotation are
  // held.
  rb->SetConstraints(FREEZE_POSITION_Y | FREEZE_ROTATION);
  EXPECT_TRUE(rb->GetFreezeRotation());
  rb->SetVelocity({1, 0, 0});
  rb->AddTorque({5, 5, 5}, ForceMode::IMPULSE);
  Step(10);
  EXPECT_NEAR(crate->transform()->GetPosition().y, 5.f, 1e-4f) << "gravity cannot move it down";
  // Ten steps of 0.02 s at 1 m/s make 0.2 m, so freezing y must not slow the motion along x.
  EXPECT_NEAR(crate->transform()->GetPosition().x, 0.2f, 1e-3f);
  // Compared without a tolerance: a frozen rotation must not pick up even a tiny turn from the
  // torque.
  EXPECT_EQ(crate->transform()->GetRotation(), Quaternion::Identity());
  rb->SetFreezeRotation(false);
  rb->SetConstraints(CONSTRAINTS_NONE);
  Step(10);
  EXPECT_LT(crate->transform()->GetPosition().y, 5.f);
}

TEST_F(PhysicsTest, ARigidbodyAddedAtRunTimeTakesOverItsCollidersAndGivesThemBack) {
  GameObject* crate = Box("crate", {0, 5, 0});
  GameObject* part = Box("part", {0, 6, 0}, Vector3::One(), false, 0, crate->transform());
  // With no rigidbody yet, both boxes are static, so the height can be compared exactly after five
  // steps.
  Step(5);
  EXPECT_EQ(crate->transform()->GetPosition().y, 5.f);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->GetAttachedRigidbody(), nullptr);

  // The body is added to the parent but also claims the child's collider, and does so at once: the
  // checks below run before the next step.
  Rigidbody* rb = Body(crate);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->GetAttachedRigidbody(), rb);
  // Two equal boxes, one metre apart: the centre of mass lies between them.
  EXPECT_TRUE(Approximately(rb->GetCenterOfMass(), {0, 0.5f, 0}, 1e-4f));
  Step(10);
  float fallen = crate->transform()->GetPosition().y;
  EXPECT_LT(fallen, 4.9f);
  EXPECT_NEAR(part->transform()->GetPosition().y, fallen + 1, 1e-4f) << "the part rides along";

  Destroy(rb);
  Step();  // the body still takes this frame's step, then goes with the frame
  // Read again because the body moved once more during the step above; the earlier height would no
  // longer match.
  fallen = crate->transform()->GetPosition().y;
  Step(10);
  EXPECT_EQ(crate->transform()->GetPosition().y, fallen);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->GetAttachedRigidbody(), nullptr);
  // The part's centre is one metre above the crate and its half height is 0.5, so its top, the
  // first thing the ray meets, is at fallen + 1.5. The hit also proves that the collider stayed in
  // the world, at its moved position, after losing its body.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider, part->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, fallen + 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsCollidersUnlessSet) {
  GameObject* car = app.CreateGameObject("car");
  auto* body = car->AddComponent<BoxCollider>();
  body->SetSize({2, 1, 4});
  body->SetCenter({0, 1, 0});
  // The collider is centred one metre above the object's origin, so the derived centre of mass
  // must follow the collider and not the origin.
  Rigidbody* rb = Body(car, false, false);
  EXPECT_TRUE(Approximately(rb->GetCenterOfMass(), {0, 1, 0}, 1e-4f));
  rb->SetCenterOfMass({0, 0.2f, 0});
  EXPECT_TRUE(Approximately(rb->GetCenterOfMass(), {0, 0.2f, 0}, 1e-4f));
  // A quarter turn about z carries local (0, 0.2, 0) to world (-0.2, 0, 0). No step runs in
  // between, so the world centre has to follow the transform directly.
  car->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_TRUE(Approximately(rb->GetWorldCenterOfMass(), {-0.2f, 0, 0}, 1e-4f));
  // A push at the centre of mass moves without turning; off it, it turns too.
  rb->AddForceAtPosition({0, 0, 10}, rb->GetWorldCenterOfMass(), ForceMode::IMPULSE);
  EXPECT_LT(rb->GetAngularVelocity().Magnitude(), 1e-5f);
  // One metre off along x, a push along z has a lever arm and adds spin about y.
  rb->AddForceAtPosition({0, 0, 10}, rb->GetWorldCenterOfMass() + Vector3(1, 0, 0), ForceMode::IMPULSE);
  EXPECT_GT(rb->GetAngularVelocity().Magnitude(), 0.1f);
  // The body is spinning by now, but at the centre of mass the lever arm is zero, so the point
  // velocity equals the linear velocity.
  EXPECT_TRUE(Approximately(rb->GetPointVelocity(rb->GetWorldCenterOfMass()), rb->GetVelocity(), 1e-4f));
  rb->ResetCenterOfMass();
  EXPECT_TRUE(Approximately(rb->GetCenterOfMass(), {0, 1, 0}, 1e-4f));
}

// Reads and pushes between steps (a car does a dozen per step) see the body where code
// last put it and with its latest shape, however many came before.
TEST_F(PhysicsTest, PushesBetweenStepsSeeTheLatestPoseAndShape) {
  GameObject* car = Box("car", {0, 0, 0}, {2, 1, 4});
  Rigidbody* rb = Body(car, false, false);
  Step();
  EXPECT_TRUE(Approximately(rb->GetPointVelocity({0, 0, 1}), Vector3::Zero(), 1e-5f));
  // This read and push come before the move on purpose: a pose remembered from them would show up
  // as spin in the checks that follow.
  rb->AddForceAtPosition({0, 0, 1}, {0, 0, 0});
  // Moved by code: a push through the new centre does not turn it.
  car->transform()->SetPosition({10, 0, 0});
  // If the centre were still taken to be at the origin, this push would act on a 10 m arm and turn
  // the body.
  rb->AddForceAtPosition({0, 0, 10}, {10, 0, 0}, ForceMode::IMPULSE);
  EXPECT_LT(rb->GetAngularVelocity().Magnitude(), 1e-5f);
  EXPECT_TRUE(Approximately(rb->GetPointVelocity({10, 0, 5}), rb->GetVelocity(), 1e-4f));
  // A new centre of mass, nothing moved: pushes go through the new centre.
  rb->SetCenterOfMass({0, 1, 0});
  // The centre is now at world (10, 1, 0). A push there adds no spin, while the next one, at (10,
  // 0, 0), passes one metre below it and does.
  rb->AddForceAtPosition({0, 0, 10}, rb->GetWorldCenterOfMass(), ForceMode::IMPULSE);
  EXPECT_LT(rb->GetAngularVelocity().Magnitude(), 1e-5f);
  rb->AddForceAtPosition({0, 0, 10}, {10, 0, 0}, ForceMode::IMPULSE);
  EXPECT_GT(rb->GetAngularVelocity().Magnitude(), 0.1f);
}

// A velocity is kept as state until the body enters the world, whereas an impulse given before
// that is dropped. After 50 steps, one second at 3 m/s, z is 3 and x is still 0.
TEST_F(PhysicsTest, VelocitySetWhileOutsideTheWorldAppliesOnEntry) {
  GameObject* crate = Box("crate", {0, 0, 0});
  crate->SetActive(false);
  Rigidbody* rb = Body(crate, false, false);
  rb->SetVelocity({0, 0, 3});
  EXPECT_EQ(rb->GetVelocity(), Vector3(0, 0, 3));
  rb->AddForce({100, 0, 0}, ForceMode::IMPULSE);  // ignored: not in the world
  crate->SetActive(true);
  Step(50);
  EXPECT_NEAR(crate->transform()->GetPosition().z, 3.f, 1e-3f);
  EXPECT_NEAR(crate->transform()->GetPosition().x, 0.f, 1e-5f);
}

TEST_F(PhysicsTest, OutsideValuesAreClampedOrIgnored) {
  GameObject* crate = Box("crate", {0, 0, 0});
  Rigidbody* rb = Body(crate);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb->SetMass(-3);
  EXPECT_EQ(rb->GetMass(), Rigidbody::MIN_MASS);
  // A negative mass is clamped to the minimum, while NaN leaves the mass as it was.
  rb->SetMass(nan);
  EXPECT_EQ(rb->GetMass(), Rigidbody::MIN_MASS);
  rb->SetMass(1);
  rb->SetDrag(-1);
  EXPECT_EQ(rb->GetDrag(), 0.f);
  // These three NaN inputs are judged by the position after ten steps: a single one let through
  // would spread into the coordinates.
  rb->SetVelocity({nan, 0, 0});
  rb->AddForce({0, nan, 0});
  rb->MovePosition({nan, 0, 0});
  auto* box = crate->GetComponent<BoxCollider>();
  box->SetSize({nan, 1, 1});
  EXPECT_EQ(box->GetSize(), Vector3::One());
  box->SetSize({0, 0, 0});  // degenerate: clamped to a sliver, still usable
  crate->AddComponent<CapsuleCollider>()->SetDirection(7);
  EXPECT_TRUE(app.GetLog().Contains("direction is 0, 1 or 2"));
  Step(10);
  Vector3 p = crate->transform()->GetPosition();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // Falling shows that the body still simulates after the bad input, beyond merely having finite
  // coordinates.
  EXPECT_LT(p.y, 0.f);
}

TEST_F(PhysicsTest, RegisteredTypesAreReachableByName) {
  RegisterPhysicsTypes();
  GameObject* crate = Box("crate", {0, 0, 0});
  Rigidbody* rb = Body(crate);
  ASSERT_NE(TypeRegistry::Instance().Find("Rigidbody"), nullptr);
  // The property is found through the runtime type and read through its getter, which takes the
  // object and returns a Value.
  const PropertyInfo* kinematic = rb->GetType().FindProperty("isKinematic");
  ASSERT_NE(kinematic, nullptr);
  EXPECT_FALSE(kinematic->get(*rb).AsBool());
  // The message names a method and carries its argument as a Value; the effect is then confirmed
  // through the ordinary C++ getter.
  EXPECT_TRUE(crate->SendMessage("SetIsKinematic", Value(true)));
  EXPECT_TRUE(rb->IsKinematic());
  // Collider is the base type, so this lookup by name must also accept the derived BoxCollider.
  EXPECT_TRUE(crate->GetComponentByName("Collider"));
  EXPECT_TRUE(crate->SendMessage("SetIsTrigger", Value(true)));
  EXPECT_TRUE(crate->GetComponent<BoxCollider>()->IsTrigger());
}

}  // namespace
}  // namespace td::test
