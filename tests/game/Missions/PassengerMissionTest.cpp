// SPDX-License-Identifier: MIT
// The passenger run of the first town through its operations: the first route and the
// random ones after, the horn that seats her once, the stop in her destination zone that
// pays, and what it must not do (pay without a ride, take a reversing car as stopped).

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Collider.h"
#include "engine/ui/Selectable.h"
#include "game/Car/Horn.h"
#include "game/Car/SpawnPlacesHolder.h"
#include "game/Missions/GirlMission.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerMoney.h"
#include "platform/animator/Animator.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// Drives the passenger run on a real level opened in free ride, calling the mission's own
// operations and reading state back from the mission, the car, the money and the navigation
// target. A run goes in a fixed order: a reset picks the route and places her, StartMission offers
// the horn, the horn seats her and opens the destination, and a stop there closes the run and
// pays. Each test takes up that path at the stage it needs.
class PassengerLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE);
    g.Frames(1);
    girl = g.app.FindObjectOfType<GirlMission>();
    ASSERT_NE(girl, nullptr);
    ASSERT_EQ(girl->girls.size(), 2u);
    zone = girl->endTrigger->GetComponent<GirlFinishController>();
  }
  int Money() { return g.app.FindObjectOfType<PlayerMoney>()->Money(); }
  // A physics step with the player's car standing in the destination zone at `speed`.
  void StandInZone(float speed) {
    g.Car()->speed = speed;
    // The handler is called directly, so the car need not be moved there and the zone can be tried
    // before the ride has opened it.
    zone->OnTriggerStay(g.Car()->GetComponent<td::Collider>());
  }
  td::Transform* Parent() { return girl->girlTransform->GetParent(); }

  Game g;
  // Declared after `g` because it refers to `g.app`: members are destroyed in reverse order, so
  // the scope ends while the application still exists.
  td::Application::Scope scope{g.app};
  GirlMission* girl = nullptr;
  GirlFinishController* zone = nullptr;
};

TEST_F(PassengerLevel, TheFirstRunTakesTheFixedRouteAndLaterOnesARandomOne) {
  EXPECT_EQ(girl->CurrentRoute(), 0);
  EXPECT_EQ(Parent(), girl->startTransform.Get());
  EXPECT_EQ(girl->startTrigger->transform()->GetPosition(), girl->girls[0]->startTriggerPosition->GetPosition());
  ExtendedPrefs::SetBool(girl->firstGirlPrefsTag, true);
  std::set<int> routes;
  // If the two routes were equally likely, 40 resets would miss one of them about twice in a
  // trillion runs, so both are expected in the set.
  for (int i = 0; i < 40; ++i) {
    girl->ResetMission();
    routes.insert(girl->CurrentRoute());
  }
  EXPECT_EQ(routes, (std::set<int>{0, 1}));
  // `showAlways` outweighs the stored flag, which is still set here; ten even picks would all give
  // route 0 only once in 1024.
  girl->showAlways = true;
  for (int i = 0; i < 10; ++i) {
    girl->ResetMission();
    EXPECT_EQ(girl->CurrentRoute(), 0);
  }
}

TEST_F(PassengerLevel, TheHornSeatsHerOnceAndShowsHerDestination) {
  td::Button& horn = *girl->hornButton;
  EXPECT_FALSE(horn.gameObject()->IsActiveSelf());
  girl->StartMission();
  EXPECT_TRUE(horn.gameObject()->IsActiveSelf());
  EXPECT_FALSE(g.Car()->engineRunning);
  // The destination stays hidden until she is in the car.
  EXPECT_FALSE(girl->endTrigger->IsActiveSelf());

  ASSERT_TRUE(horn.Press());
  EXPECT_EQ(Parent(), g.Car()->GetComponent<SpawnPlacesHolder>()->girlSitPlace.Get());
  EXPECT_TRUE(girl->Seated());
  EXPECT_EQ(girl->girlAnimator->GetInteger(GirlMission::ANIM_STAGE_TAG), GirlMission::ANIM_STAGE_SIT);
  EXPECT_TRUE(girl->endTrigger->IsActiveSelf());
  EXPECT_EQ(g.app.FindObjectOfType<NavigationTransform>()->Target(), girl->girls[0]->endTriggerPosition.Get());
  // The `true` includes inactive children, so no collider of hers stays enabled inside the car.
  for (td::Collider* c : girl->girlTransform->gameObject()->GetComponentsInChildren<td::Collider>(true))
    EXPECT_FALSE(c->IsEnabled());
  EXPECT_TRUE(g.Car()->engineRunning);
  g.Frames(1);
  EXPECT_TRUE(g.Car()->GetComponent<Horn>()->IsPlaying());  // the one-second honk
  EXPECT_FALSE(horn.gameObject()->IsActiveSelf());
  EXPECT_FALSE(horn.Press());
}

TEST_F(PassengerLevel, OnlyAStopInHerZoneDuringTheRunPays) {
  const int before = Money();
  StandInZone(0);  // no ride yet: she is still waiting
  EXPECT_EQ(girl->GetState(), Mission::State::AVAILABLE);
  girl->StartMission();
  girl->OnHorn();
  // These speeds bracket the limit: 0.1 still counts as moving and 0.05 below as stopped. The -0.5
  // would pass a plain "less than the limit" test, so the size of the speed or its sign has to be
  // considered.
  for (float speed : {0.2f, -0.5f, 0.1f}) {  // km/h; reversing is not standing
    StandInZone(speed);
    EXPECT_EQ(girl->GetState(), Mission::State::RUNNING) << speed;
  }
  StandInZone(0.05f);
  EXPECT_EQ(girl->GetState(), Mission::State::CLOSED);
  EXPECT_EQ(Money(), before + 5000);
  EXPECT_TRUE(ExtendedPrefs::GetBool("girls_viewed"));
  EXPECT_EQ(Parent(), girl->targetTransform.Get());
  EXPECT_EQ(girl->girlAnimator->GetInteger(GirlMission::ANIM_STAGE_TAG), GirlMission::ANIM_STAGE_STAND);
  EXPECT_TRUE(girl->successUI->IsActiveSelf());
  EXPECT_EQ(g.app.FindObjectOfType<NavigationTransform>()->Target(), nullptr);
  // The run is closed by now, so standing on in the zone must not pay a second time.
  StandInZone(0);
  EXPECT_EQ(Money(), before + 5000);
}

TEST_F(PassengerLevel, ARouteOutsideTheListOrACarWithoutSeatsDoNotStopTheRun) {
  girl->firstGirlPositionIndex = 5;
  // With the earlier route cleared, the -1 below shows that this reset put none in place: index 5
  // is outside the two routes.
  girl->current = nullptr;
  girl->ResetMission();
  EXPECT_EQ(girl->CurrentRoute(), -1);
  EXPECT_TRUE(g.app.GetLog().Contains("Mission [passenger_crossroads] : no route 5 among 2"));

  girl->firstGirlPositionIndex = 0;
  girl->ResetMission();
  g.app.Destroy(g.Car()->GetComponent<SpawnPlacesHolder>());
  // The frame lets the removal take effect before the horn looks for a seat.
  g.Frames(1);
  girl->StartMission();
  girl->OnHorn();
  EXPECT_EQ(Parent(), girl->startTransform.Get());  // she rides unseen
  EXPECT_EQ(girl->girlAnimator->GetInteger(GirlMission::ANIM_STAGE_TAG), GirlMission::ANIM_STAGE_SIT);
  EXPECT_TRUE(girl->endTrigger->IsActiveSelf());
  EXPECT_TRUE(g.Car()->engineRunning);
}

}  // namespace
}  // namespace game::test
