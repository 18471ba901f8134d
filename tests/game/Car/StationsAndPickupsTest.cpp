// SPDX-License-Identifier: MIT
// What the town offers a car: gas stations that refuel it and hide their spot for a while,
// siren spheres that give it a siren, spawners that place an object.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "game/Car/CarRegistration.h"
#include "game/Car/GasStation.h"
#include "game/Car/Gasoline.h"
#include "game/Car/SirenPickup.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

// Exercises refuelling and pickups by calling the trigger handlers directly and stepping the
// application by hand, so no physical contact has to happen. The first fixture builds a tagged car
// with a tank and two stations, and its tests watch the refuelling flag and which spots are active
// as time passes. The second builds a tagged message receiver and a car on layer 8, and its tests
// watch what the receiver is told and where objects are moved. Both register the car types and
// make their application current before they create objects.
constexpr double FRAME = 1.0 / 60.0;

// Plain handles to one station's parts. They own nothing, so a test that destroys a spot must not
// use that pointer afterwards.
struct Station {
  td::GameObject* spot = nullptr;  // shown by the outer trigger, hidden after a full refill
  GasStationPlace* place = nullptr;
  GasStationTrigger* trigger = nullptr;
};

class StationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCar(app);
    app.MakeCurrent();
    car = app.CreateGameObject("Car");
    car->SetTag(Constants::PLAYER_TAG);
    controller = car->AddComponent<td::vehicle::CarController>();
    body = car->AddComponent<td::BoxCollider>();
    // Stored before Gasoline is added, so that the tank can start from this level. The first
    // FillUpAt of a test counts on it: 10 units short of a full 100.
    PlayerPrefs::SetFloat(Gasoline::GASOLINE_PREF, 90);
    gasoline = car->AddComponent<Gasoline>();
    a = MakeStation("A");
    b = MakeStation("B");
  }
  // The outer trigger sits on the root, the spot below it and the place below the spot. Hiding the
  // spot therefore takes the place with it, while the outer trigger stays active and can show the
  // spot again.
  Station MakeStation(const std::string& name) {
    Station s;
    td::GameObject* root = app.CreateGameObject("Station" + name);
    s.trigger = root->AddComponent<GasStationTrigger>();
    s.spot = app.CreateGameObject("Spot" + name, root->transform());
    s.place = app.CreateGameObject("Place" + name, s.spot->transform())->AddComponent<GasStationPlace>();
    s.trigger->place = s.spot;
    return s;
  }
  // Stands in the spot until the tank is full (2 s from 90 at 5 per second), then drives off.
  void FillUpAt(const Station& s) {
    s.place->OnTriggerEnter(body);
    // The 10 missing units take 2 s; the extra 0.2 s absorbs frame rounding. It also counts
    // towards the time the spot stays hidden.
    app.RunFor(2.2, FRAME);
    // The refill must have ended by itself, before the car leaves. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    ASSERT_FALSE(gasoline->refueling);
    s.place->OnTriggerExit(body);
    // Leaves the tank as the next call expects it, so that each fill-up takes the same 2 s.
    gasoline->gasoline = 90;
  }

  td::Application app;
  td::GameObject* car = nullptr;
  td::vehicle::CarController* controller = nullptr;
  td::BoxCollider* body = nullptr;
  Gasoline* gasoline = nullptr;
  Station a, b;
};

TEST_F(StationsTest, OuterTriggerShowsTheSpotOnlyForThePlayer) {
  td::GameObject* other = app.CreateGameObject("Traffic");
  auto* otherBody = other->AddComponent<td::BoxCollider>();
  // Hidden by hand first; otherwise the untagged car's entry could not be told from one that shows
  // the spot.
  a.spot->SetActive(false);
  a.trigger->OnTriggerEnter(otherBody);
  EXPECT_FALSE(a.spot->IsActiveSelf());
  a.trigger->OnTriggerEnter(body);
  EXPECT_TRUE(a.spot->IsActiveSelf());
  // The spot is shown at this point, so it is the visitor that keeps the refill from starting.
  a.place->OnTriggerEnter(otherBody);
  EXPECT_FALSE(gasoline->refueling);
  a.trigger->OnTriggerExit(body);
  EXPECT_FALSE(a.spot->IsActiveSelf());
}

TEST_F(StationsTest, SpotRefuelsAndLeavingItRestartsTheEngine) {
  // Puts the car in the state of a dry tank by hand: no fuel, engine dead, consumption off.
  // Leaving the spot then has both the engine and the consumption to bring back.
  gasoline->gasoline = 0;
  controller->KillEngine();
  gasoline->spend = false;
  a.place->OnTriggerEnter(body);
  EXPECT_TRUE(gasoline->refueling);
  app.RunFor(1, FRAME);
  EXPECT_NEAR(gasoline->gasoline, 5, 0.1);
  EXPECT_FALSE(controller->engineRunning) << "refilled with the engine off";
  // A pause holds the refill too.
  td::Time::SetTimeScale(1e-9f);
  app.RunFor(10, FRAME);
  EXPECT_NEAR(gasoline->gasoline, 5, 0.1);
  td::Time::SetTimeScale(1);
  a.place->OnTriggerExit(body);
  EXPECT_FALSE(gasoline->refueling);
  EXPECT_TRUE(controller->engineRunning);
  EXPECT_TRUE(gasoline->spend);
  // SetUp stored 90 under this key, so reading 5 shows that the new level was written during the
  // visit.
  EXPECT_NEAR(PlayerPrefs::GetFloat(Gasoline::GASOLINE_PREF, -1), 5, 0.1);
  EXPECT_TRUE(a.spot->IsActiveSelf() && b.spot->IsActiveSelf()) << "not full: no spot hides";
}

TEST_F(StationsTest, FullRefillHidesTheSpotUsedForThirtySeconds) {
  FillUpAt(b);  // the second station, not the first one in the scene
  EXPECT_TRUE(a.spot->IsActiveSelf());
  EXPECT_FALSE(b.spot->IsActiveSelf());
  // The field holds the spot's game object, not the GasStationPlace component its name suggests.
  EXPECT_EQ(gasoline->gasStationPlace.Get(), b.spot);
  // About 0.2 s have passed since the tank was full, so this check falls near 27.2 s and the next
  // one near 30.2 s, one on each side of the 30 s.
  app.RunFor(27, FRAME);
  EXPECT_FALSE(b.spot->IsActiveSelf());
  app.RunFor(3, FRAME);
  EXPECT_TRUE(b.spot->IsActiveSelf()) << "back 30 s after the refill, wherever the car is";
}

TEST_F(StationsTest, ASpotStillWaitingComesBackBeforeAnotherHides) {
  FillUpAt(a);
  EXPECT_FALSE(a.spot->IsActiveSelf());
  // Station A's spot has waited only a little over 2 s when this refill ends, so its return comes
  // from B's hiding and not from its own 30 s.
  FillUpAt(b);
  EXPECT_TRUE(a.spot->IsActiveSelf());
  EXPECT_FALSE(b.spot->IsActiveSelf());
  app.RunFor(30, FRAME);
  EXPECT_TRUE(a.spot->IsActiveSelf() && b.spot->IsActiveSelf());
}

TEST_F(StationsTest, WithTheStartingSpotGoneTheFirstActiveOneHidesOrNone) {
  // Entering records B's spot as the one to hide. It is destroyed during the refill, which still
  // runs to the end without any exit.
  b.place->OnTriggerEnter(body);
  td::Destroy(b.spot);
  app.RunFor(2.2, FRAME);
  EXPECT_FALSE(a.spot->IsActiveSelf()) << "the first active spot, as a fallback";

  app.RunFor(30, FRAME);
  td::Destroy(a.spot);
  // The step lets the destruction take effect before the next refill looks for a spot.
  app.Step(FRAME);
  gasoline->gasoline = 90;
  // Started directly, since no place is left for the car to enter.
  gasoline->SetRefueling(true);
  app.RunFor(2.2, FRAME);
  EXPECT_FALSE(gasoline->refueling);
  EXPECT_FALSE(gasoline->gasStationPlace) << "no spot in the scene: nothing hides";
  // Runs past the 30 s, the moment at which a hidden spot would come back, with none in the scene.
  app.RunFor(31, FRAME);
}

// ---------------------------------------------------------------- siren spheres

// Stands in for the level controller: records what the sphere tells it.
class SirenReceiver : public td::Behaviour {
  TD_TYPE(SirenReceiver, td::Behaviour)
 public:
  // The sphere knows nothing of this class and reaches it by the registered name, so the string
  // must match the message it sends.
  static void Register(td::TypeBuilder<SirenReceiver>& t) { t.Method("SirenTaked", &SirenReceiver::SirenTaked); }
  void SirenTaked(float time) { taken.push_back(time); }
  // Keeps one entry for each message, so a siren given twice shows up as a second element.
  std::vector<float> taken;
};

class PickupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCar(app);
    td::RegisterType<SirenReceiver>();
    app.MakeCurrent();
    td::GameObject* main = app.CreateGameObject("Main");
    main->SetTag(Constants::MAIN_TAG);
    receiver = main->AddComponent<SirenReceiver>();
    car = app.CreateGameObject("Car");
    car->SetLayer(8);
    body = car->AddComponent<td::BoxCollider>();
  }
  SirenSpherePlace* MakePlaces(std::initializer_list<float> xs) {
    // Built like a scene: the hierarchy first, then it wakes.
    td::GameObject* root = app.CreateGameObject("SirenPlaces");
    // Kept inactive while the children are added, so that the component finds them all when it
    // wakes. Woken at once, it would see an empty hierarchy.
    root->SetActive(false);
    auto* places = root->AddComponent<SirenSpherePlace>();
    for (float x : xs)
      app.CreateGameObject("Place", root->transform())->transform()->SetPosition(td::Vector3(x, 1, 0));
    root->SetActive(true);
    return places;
  }

  td::Application app;
  SirenReceiver* receiver = nullptr;
  td::GameObject* car = nullptr;
  td::BoxCollider* body = nullptr;
};

TEST_F(PickupsTest, SphereMovesToARandomPlaceAndGivesTheSirenForItsTime) {
  SirenSpherePlace* places = MakePlaces({10, 20, 30});
  // Fatal on purpose: the draws below dereference the result of GetRandomPlace.
  ASSERT_EQ(places->places.size(), 3u);
  for (const auto& p : places->places) EXPECT_FALSE(p->gameObject()->IsActiveSelf()) << "markers only";
  std::set<float> seen;
  // With even odds, 40 draws miss one of the three places about 3 times in 10 million runs.
  for (int i = 0; i < 40; ++i) seen.insert(places->GetRandomPlace()->x);
  EXPECT_EQ(seen, (std::set<float>{10, 20, 30}));

  td::GameObject* sphereObject = app.CreateGameObject("SirenSphere");
  auto* sphere = sphereObject->AddComponent<SirenSphere>();
  sphere->availableMinutes = 1.5f;
  app.Step(FRAME);
  EXPECT_TRUE(seen.count(sphereObject->transform()->GetPosition().x)) << "moved to a place when the scene starts";

  sphere->OnTriggerEnter(body);
  EXPECT_TRUE(receiver->taken.empty()) << "the default empty mask never triggers";
  // Bit 8 selects layer 8. On layer 3 the car's bit is 8 against a mask of 256, so the next
  // contact is still ignored.
  sphere->collisionMask = 1 << 8;
  car->SetLayer(3);
  sphere->OnTriggerEnter(body);
  EXPECT_TRUE(receiver->taken.empty());
  car->SetLayer(8);
  sphere->OnTriggerEnter(body);
  // The first contact has already switched the sphere off, but the handler can still be called; it
  // must not give a second siren.
  sphere->OnTriggerEnter(body);  // the same step's second contact
  EXPECT_FALSE(sphereObject->IsActiveSelf());
  // One entry of 1.5 minutes times 60: the receiver gets seconds.
  EXPECT_EQ(receiver->taken, std::vector<float>{90});
}

TEST_F(PickupsTest, WithoutPlacesASphereAndASpawnerStayWhereTheyAre) {
  td::GameObject* sphereObject = app.CreateGameObject("SirenSphere");
  sphereObject->transform()->SetPosition(td::Vector3(5, 0, 5));
  sphereObject->AddComponent<SirenSphere>();
  app.Step(FRAME);
  EXPECT_EQ(sphereObject->transform()->GetPosition(), td::Vector3(5, 0, 5)) << "no place object";
  MakePlaces({});
  td::GameObject* second = app.CreateGameObject("SirenSphere2");
  second->transform()->SetPosition(td::Vector3(6, 0, 6));
  second->AddComponent<SirenSphere>();
  app.Step(FRAME);
  EXPECT_EQ(second->transform()->GetPosition(), td::Vector3(6, 0, 6)) << "a place object without places";

  td::GameObject* spawned = app.CreateGameObject("Beacon");
  spawned->SetActive(false);
  // Added while inactive, so its first wake comes with no positions and must leave the object at
  // the origin.
  auto* spawner = spawned->AddComponent<BlinkerSpawner>();
  spawned->SetActive(true);
  EXPECT_EQ(spawned->transform()->GetPosition(), td::Vector3::Zero());
  td::GameObject* candidate = app.CreateGameObject("Candidate");
  candidate->transform()->SetPositionAndRotation(td::Vector3(1, 2, 3), td::Quaternion::Euler(0, 90, 0));
  spawner->positions = {candidate->transform()};
  // Switching off and on makes the spawner place the object again, this time with a candidate in
  // the list.
  spawned->SetActive(false);
  spawned->SetActive(true);
  EXPECT_EQ(spawned->transform()->GetPosition(), td::Vector3(1, 2, 3));
  EXPECT_NEAR(spawned->transform()->GetEulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace game
