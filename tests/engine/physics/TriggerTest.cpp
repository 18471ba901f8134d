// SPDX-License-Identifier: MIT
// Trigger overlaps: enter/stay/exit, layers, activation and removal while inside, riders
// on rigidbodies, callbacks that tear things down.

#include "PhysicsFixture.h"

namespace td::test {
namespace {

using Strings = std::vector<std::string>;

// Neither object has a rigidbody, so trigger pairs must be found between plain colliders that code
// moves. The probes write one line per callback, as "listener.Hook other", and Take hands over the
// lines gathered so far and empties the journal.
TEST_F(PhysicsTest, TriggerEnterStayExitFollowAStaticColliderMovedByCode) {
  GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* car = Box("car", {10, 0, 0});
  Watch(zone);
  Watch(car);
  Step();
  EXPECT_TRUE(Take().empty());

  car->transform()->SetPosition({0.5f, 0, 0});
  Step();
  // The entering step raises Enter without a Stay; Stay begins with the following step. Both sides
  // hear each event, the zone first.
  EXPECT_EQ(Take(), (Strings{"zone.TriggerEnter car", "car.TriggerEnter zone"}));
  Step(2);
  EXPECT_EQ(Take(), (Strings{"zone.TriggerStay car", "car.TriggerStay zone", "zone.TriggerStay car",
                           "car.TriggerStay zone"}));
  car->transform()->SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.TriggerExit car", "car.TriggerExit zone"}));
  Step();
  EXPECT_TRUE(Take().empty());
  // The pair record must go with the Exit, or ended overlaps would pile up in the world.
  EXPECT_EQ(World().PairCount(), 0);
}

// The zone is on layer 8 and the car on 9. Ignoring 8/9 or 9/8 silences the pair, as the matrix is
// symmetric; ignoring 8/10 or 9/9 leaves it alone, and -1 means that nothing is ignored.
TEST_F(PhysicsTest, LayerCollisionMatrixDecidesTriggerPairs) {
  struct Case {
    int ignoreA, ignoreB;
    bool expectEnter;
  } cases[] = {{-1, -1, true}, {8, 9, false}, {9, 8, false}, {8, 10, true}, {9, 9, true}};
  for (const Case& c : cases) {
    // The static Physics calls act on the current application, so a new one per case starts with a
    // fresh matrix and keeps one case's ignored layers out of the next.
    Application local;  // current while it lives
    std::vector<std::string> lines;
    if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    GameObject* zone = local.CreateGameObject("zone");
    zone->SetLayer(8);
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Probe>()->journal = &lines;
    GameObject* car = local.CreateGameObject("car");
    car->SetLayer(9);
    car->AddComponent<BoxCollider>();
    local.Step(0.02);
    EXPECT_EQ(!lines.empty() && lines[0] == "zone.TriggerEnter car", c.expectEnter)
        << "ignoring " << c.ignoreA << "/" << c.ignoreB;
  }
  // The applications made in the loop are gone, so the fixture's own must be made current before
  // the static calls below can reach its matrix.
  app.MakeCurrent();
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 8)) << "each application has its own matrix";
  Physics::IgnoreLayerCollision(40, 1);
  EXPECT_TRUE(app.GetLog().Contains("layers are 0..31"));
}

TEST_F(PhysicsTest, EnablingWhileOverlappingEntersOnTheNextStep) {
  enum How { ACTIVATE_OBJECT, ENABLE_COLLIDER, ACTIVATE_PARENT };
  for (How how : {ACTIVATE_OBJECT, ENABLE_COLLIDER, ACTIVATE_PARENT}) {
    SCOPED_TRACE(how);
    // The Enter from the previous round is still in the journal and would be counted again.
    journal.clear();
    GameObject* holder = app.CreateGameObject("holder");
    // The zone sits under a holder so that the parent case can switch it off through its ancestor,
    // leaving the zone's own active flag untouched.
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true, 0, holder->transform());
    Watch(zone);
    GameObject* car = Box("car", {0, 0, 0});
    if (how == ACTIVATE_OBJECT) zone->SetActive(false);
    if (how == ENABLE_COLLIDER) zone->GetComponent<BoxCollider>()->SetEnabled(false);
    if (how == ACTIVATE_PARENT) holder->SetActive(false);
    // The boxes already overlap here, so silence over three steps shows that the switched-off zone
    // takes no part.
    Step(3);
    EXPECT_TRUE(Lines("zone.").empty());

    if (how == ACTIVATE_OBJECT) zone->SetActive(true);
    if (how == ENABLE_COLLIDER) zone->GetComponent<BoxCollider>()->SetEnabled(true);
    if (how == ACTIVATE_PARENT) holder->SetActive(true);
    EXPECT_TRUE(journal.empty()) << "nothing is raised outside the step";
    Step();
    EXPECT_EQ(Lines("zone."), (Strings{"zone.TriggerEnter car"}));
    Destroy(holder);
    Destroy(car);
    Step();
  }
}

// Exit goes to the objects that are still active. Disabling the car's collider leaves both probes
// listening, so two lines come; deactivating or destroying one object leaves a single line, for
// the other side.
TEST_F(PhysicsTest, LeavingTheWorldWhileInsideRaisesExitOnce) {
  enum How { DISABLE_CAR_COLLIDER, DEACTIVATE_CAR, DESTROY_CAR, DEACTIVATE_ZONE, DESTROY_ZONE };
  struct Case {
    How how;
    Strings exits;  // the Exit lines expected, in order
  } cases[] = {
      {DISABLE_CAR_COLLIDER, {"zone.TriggerExit car", "car.TriggerExit zone"}},  // car's probe is still active
      {DEACTIVATE_CAR, {"zone.TriggerExit car"}},
      {DESTROY_CAR, {"zone.TriggerExit car"}},
      {DEACTIVATE_ZONE, {"car.TriggerExit zone"}},
      {DESTROY_ZONE, {"car.TriggerExit zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    journal.clear();
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* car = Box("car", {0, 0, 0});
    // The raw pointers dangle once an object is destroyed, so these references are what the
    // cleanup at the end of the round tests.
    Ref<GameObject> zoneRef(zone), carRef(car);
    Watch(zone);
    Watch(car);
    // Two steps take the pair past Enter into Stay, so the removal below hits an established
    // overlap.
    Step(2);
    ASSERT_EQ(Lines("Enter").size(), 2u);
    journal.clear();

    switch (c.how) {
      case DISABLE_CAR_COLLIDER: car->GetComponent<BoxCollider>()->SetEnabled(false); break;
      case DEACTIVATE_CAR: car->SetActive(false); break;
      case DESTROY_CAR: Destroy(car); break;
      case DEACTIVATE_ZONE: zone->SetActive(false); break;
      case DESTROY_ZONE: Destroy(zone); break;
    }
    // More than one step, so that a pair left behind would show up as a second Exit or a late
    // Enter.
    Step(3);
    EXPECT_EQ(Lines("Exit"), c.exits);
    EXPECT_TRUE(Lines("Enter").empty());
    EXPECT_EQ(World().PairCount(), 0);
    // The stay lines stop with the exit.
    size_t lastStay = 0, firstExit = journal.size();
    // lastStay is one past the last Stay, or 0 without any; firstExit is the index of the first
    // Exit, or the journal's size. Stay, Stay, Exit gives 2 and 2 and passes; Exit, Stay gives 2
    // and 0 and fails.
    for (size_t i = 0; i < journal.size(); ++i) {
      if (journal[i].find("Stay") != std::string::npos) lastStay = i + 1;
      if (journal[i].find("Exit") != std::string::npos) firstExit = std::min(firstExit, i);
    }
    EXPECT_LE(lastStay, firstExit);

    // Back in the world: a fresh Enter.
    journal.clear();
    if (c.how == DISABLE_CAR_COLLIDER) car->GetComponent<BoxCollider>()->SetEnabled(true);
    if (c.how == DEACTIVATE_CAR) car->SetActive(true);
    if (c.how == DEACTIVATE_ZONE) zone->SetActive(true);
    Step();
    // A destroyed object cannot come back, so a new Enter for both sides is expected just in the
    // other three cases.
    if (c.how != DESTROY_CAR && c.how != DESTROY_ZONE) {
      EXPECT_EQ(Lines("Enter").size(), 2u);
    }
    for (Ref<GameObject> go : {zoneRef, carRef})
      if (go) Destroy(go.Get());
    Step();
  }
}

TEST_F(PhysicsTest, TriggersSeeStaticAndSleepingColliders) {
  GameObject* zone = Box("zone", {0, 2.1f, 0}, {6, 4, 6}, true);  // from y = 0.1 up
  Watch(zone);
  Box("floor", {0, -0.5f, 0}, {50, 1, 50});  // top at y = 0, below the zone
  // The kerb reaches up to y = 0.5, so it overlaps the zone from the start, while the floor's top
  // stays 0.1 below it.
  Box("kerb", {2, 0.25f, 0}, {1, 0.5f, 1});  // static, no rigidbody
  GameObject* parked = Box("parked", {-1.5f, 1, 0});
  Rigidbody* rb = Body(parked);
  // Six seconds give the box time to drop half a metre onto the floor and fall asleep.
  Step(300);
  EXPECT_TRUE(rb->IsSleeping());
  Strings enters = Lines("TriggerEnter");
  // Sorted because the order between separate pairs is not part of what is tested.
  std::sort(enters.begin(), enters.end());
  EXPECT_EQ(enters, (Strings{"zone.TriggerEnter kerb", "zone.TriggerEnter parked"}));
  journal.clear();
  // The parked body is asleep during this step, yet its Stay must still come, as must the one for
  // the static kerb.
  Step();
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (Strings{"zone.TriggerStay kerb", "zone.TriggerStay parked"}));
}

// The car object has no collider of its own; it hears events through the colliders of its
// children, which belong to its rigidbody.
TEST_F(PhysicsTest, ARigidbodyObjectHearsItsChildColliders) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  Watch(zone);
  GameObject* car = app.CreateGameObject("car");
  car->transform()->SetPosition({20, 0, 0});
  Body(car, true);
  Watch(car);
  GameObject* shell = Box("shell", {20, 0, 0}, Vector3::One(), false, 0, car->transform());
  Watch(shell);
  GameObject* sensor = Box("sensor", {20, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 0, car->transform());
  Step();
  EXPECT_EQ(shell->GetComponent<BoxCollider>()->GetAttachedRigidbody(), car->GetComponent<Rigidbody>());
  EXPECT_EQ(sensor->GetComponent<BoxCollider>()->GetAttachedRigidbody(), car->GetComponent<Rigidbody>());
  EXPECT_TRUE(journal.empty()) << "a body's own trigger does not see the body";

  // The move takes effect within the next step, and the overlaps it causes are reported in that
  // same step.
  car->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
  Step();
  Strings enters = Lines("Enter");
  std::sort(enters.begin(), enters.end());
  // The car hears the zone twice, once for the shell and once for the sensor. The shell hears its
  // own overlap, and the sensor has no probe, so it adds no line. The zone is told the collider's
  // object, not the car that carries the body.
  EXPECT_EQ(enters, (Strings{"car.TriggerEnter zone", "car.TriggerEnter zone", "shell.TriggerEnter zone",
                           "zone.TriggerEnter sensor", "zone.TriggerEnter shell"}));
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDeactivateWhatTheyTouch) {
  GameObject* zone = Box("zone", {0, 0, 0}, {10, 4, 10}, true);
  Watch(zone);
  std::vector<Ref<GameObject>> cars;
  // The cars stand at x = -3, -1, 1 and 3, all within the zone's -5 to 5, so their Enters fall due
  // in the same step.
  for (int i = 0; i < 4; ++i) {
    GameObject* car = Box("car" + std::to_string(i), {-3.f + 2.f * i, 0, 0});
    Probe* p = Watch(car);
    // Each car, on entering, destroys the next one and deactivates the one after.
    p->react = [&cars, i](Probe&, const std::string& hook, Collider*) {
      if (hook != "TriggerEnter") return;
      if (i + 1 < 4 && cars[i + 1]) Destroy(cars[i + 1].Get());
      if (i + 2 < 4 && cars[i + 2]) cars[i + 2]->SetActive(false);
    };
    cars.emplace_back(car);
  }
  Step(3);
  for (auto& car : cars)
    if (car) Destroy(car.Get());
  Step();
  // Every Enter the zone heard is matched by one Exit, and nothing is raised after.
  size_t enters = 0, exits = 0;
  for (auto& l : journal) {
    if (l.rfind("zone.TriggerEnter", 0) == 0) ++enters;
    if (l.rfind("zone.TriggerExit", 0) == 0) ++exits;
  }
  // Without this, a run in which the zone heard nothing would pass as zero matching zero.
  EXPECT_GE(enters, 1u);
  EXPECT_EQ(enters, exits);
  EXPECT_EQ(World().PairCount(), 0);
  journal.clear();
  Step(2);
  for (auto& l : journal) EXPECT_EQ(l.find("Enter"), std::string::npos) << l;
}

TEST_F(PhysicsTest, DestroyingTheZoneFromItsOwnCallbackIsSafe) {
  GameObject* zone = Box("zone", {0, 0, 0}, {10, 4, 10}, true);
  Probe* zoneProbe = Watch(zone);
  for (int i = 0; i < 3; ++i) Watch(Box("car" + std::to_string(i), {-3.f + 3.f * i, 0, 0}));
  // Destroy alone would leave the zone in the world until the end of the frame. Deactivating it as
  // well takes it out at once, which stops the Enters still due for the other cars.
  zoneProbe->react = [zone](Probe&, const std::string& hook, Collider*) {
    if (hook == "TriggerEnter") {
      Destroy(zone);
      zone->SetActive(false);  // leaves the world now; the destroy follows at the frame's end
    }
  };
  Step(3);
  // Three cars overlap the zone, but the first callback removes it, so a single Enter is heard.
  EXPECT_EQ(Lines("zone.TriggerEnter").size(), 1u);
  EXPECT_EQ(Lines("zone.TriggerExit").size(), 0u) << "its own behaviours are inactive";
  // The car that heard Enter hears Exit; the others never began.
  EXPECT_EQ(Lines("TriggerEnter zone").size(), Lines("TriggerExit zone").size());
  // The three cars' colliders remain; the zone's has left the world.
  EXPECT_EQ(World().ColliderCount(), 3);
}

}  // namespace
}  // namespace td::test
