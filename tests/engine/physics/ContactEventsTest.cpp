// SPDX-License-Identifier: MIT
// TriggerEvents and CollisionEvents: contacts of colliders on the mask's layers raise the
// scene-bound events, others raise nothing; bound calls and the registered names work.

#include "PhysicsFixture.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Event.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsTypes.h"

namespace td::test {
namespace {

// Puts a TriggerEvents or CollisionEvents component on a zone or floor and moves colliders of two
// layers against it, one on the component's mask and one off it. The events are followed in two
// ways, by listeners that count into Raised and by calls bound by name to a marker object. The
// component's own counters have to agree with what was heard.
constexpr int CAR_LAYER = 8;
constexpr int OTHER_LAYER = 9;

struct Raised {
  int enter = 0, stay = 0, exit = 0;
};

// Counts through code listeners, so the test sees what a wired operation would see.
void Listen(ContactEvents& events, Raised& raised) {
  // The lambdas hold a reference, so the Raised has to outlive each raise of the events.
  events.enter.AddListener([&raised] { ++raised.enter; });
  events.stay.AddListener([&raised] { ++raised.stay; });
  events.exit.AddListener([&raised] { ++raised.exit; });
}

TEST_F(PhysicsTest, TriggerEventsFollowAColliderOnAMaskedLayerInAndOut) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* events = zone->AddComponent<TriggerEvents>();
  events->mask = 1 << CAR_LAYER;
  Raised raised;
  Listen(*events, raised);
  GameObject* car = Box("car", {20, 0, 0}, Vector3::One(), false, CAR_LAYER);
  GameObject* walker = Box("walker", {-20, 0, 0}, Vector3::One(), false, OTHER_LAYER);
  // One step with both outside, so the next one sees them arrive.
  Step();

  car->transform()->SetPosition({0.5f, 0, 0});
  walker->transform()->SetPosition({-0.5f, 0, 0});
  Step();
  // The step of arrival counts as Enter alone; Stay begins with the next, hence 3 after three
  // more.
  EXPECT_EQ(raised.enter, 1);
  EXPECT_EQ(raised.stay, 0);
  Step(3);
  EXPECT_EQ(raised.stay, 3) << "once per step while the car is inside, never for the walker";
  car->transform()->SetPosition({20, 0, 0});
  Step();
  EXPECT_EQ(raised.exit, 1);
  walker->transform()->SetPosition({-20, 0, 0});
  Step(2);
  EXPECT_EQ(raised.enter, 1);
  EXPECT_EQ(raised.stay, 3);
  EXPECT_EQ(raised.exit, 1);
  EXPECT_EQ(events->enterCount, 1);
  EXPECT_EQ(events->stayCount, 3);
  EXPECT_EQ(events->exitCount, 1);
}

TEST_F(PhysicsTest, CollisionEventsFollowABodyOnAMaskedLayerOnlyWhileItTouches) {
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  auto* events = floor->AddComponent<CollisionEvents>();
  events->mask = 1 << CAR_LAYER;
  Raised raised;
  Listen(*events, raised);
  GameObject* crate = Box("crate", {0, 1, 0}, Vector3::One(), false, CAR_LAYER);
  Body(crate);
  Body(Box("other", {5, 1, 0}, Vector3::One(), false, OTHER_LAYER));
  // The drop of 0.5 takes about 16 of the 50 steps, which leaves ample contact for more than ten
  // Stays.
  Step(50);
  EXPECT_EQ(raised.enter, 1) << "the crate landed; the other body on its layer outside the mask is not heard";
  EXPECT_GT(raised.stay, 10);
  EXPECT_EQ(raised.exit, 0);

  crate->transform()->SetPosition({100, 1, 0});  // off the floor's edge
  Step(2);
  EXPECT_EQ(raised.exit, 1);
  EXPECT_EQ(raised.enter, 1);
}

TEST_F(PhysicsTest, ContactEventsAreWiredAndReadByName) {
  // Registration comes before the lookups below, which find types and properties by name.
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* events = zone->AddComponent<TriggerEvents>();
  GameObject* marker = app.CreateGameObject("marker");
  // Enter hides the marker and exit shows it, so its active state tells which call ran last.
  events->enter.Bind(marker, "SetActive", Value(false));
  events->exit.Bind(marker, "SetActive", Value(true));

  const TypeInfo* type = TypeRegistry::Instance().Find("TriggerEvents");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->FindProperty("mask"), nullptr);
  EXPECT_TRUE(type->FindProperty("mask")->set(*events, Value(int64_t{1} << CAR_LAYER)));
  EXPECT_EQ(events->mask, 1 << CAR_LAYER);
  ASSERT_NE(TypeRegistry::Instance().Find("CollisionEvents"), nullptr);

  GameObject* car = Box("car", {0.5f, 0, 0}, Vector3::One(), false, CAR_LAYER);
  Step();
  EXPECT_FALSE(marker->IsActiveSelf()) << "the bound call ran on enter";
  EXPECT_EQ(type->FindProperty("enterCount")->get(*events).AsInt(), 1);
  car->transform()->SetPosition({20, 0, 0});
  Step();
  EXPECT_TRUE(marker->IsActiveSelf());

  // With no new contact, the call still runs the bound SetActive and takes the counter from 1 to
  // 2.
  EXPECT_TRUE(CallByName(events, "RaiseEnter", Value()));
  EXPECT_FALSE(marker->IsActiveSelf()) << "a script raises the event as a contact would";
  EXPECT_EQ(events->enterCount, 2);
}

}  // namespace
}  // namespace td::test
