// SPDX-License-Identifier: MIT
// Getting out of the car and back in, with the HUD, the map and the route arrow following.

#include "engine/ui/Selectable.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/PlayerController.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/NavigationTransform.h"
#include "platform/vehicle/CarCamera.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// Starts a free ride for each test and moves the player between the car seat and the ground,
// either by tapping HUD buttons or by calling the level controller directly. The fixture keeps
// pointers to the walking player and the HUD canvas for the whole test. The controller's own state
// is checked right after a tap or call, but the car in reach and the buttons on show follow only
// as frames run, so tests step frames before checking those.
class LevelOnFoot : public ::testing::Test {
 protected:
  void SetUp() override {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
    g.Frames(3);
    // Looked up once while the player is still seated. Getting in and out only reparents the
    // object and switches it on or off, so the pointer holds for both states.
    player = g.Find("Player");
    canvas = g.app.FindObjectOfType<GameCanvas>();
  }
  bool Shown(const char* name) { return g.Find(name)->IsActiveInHierarchy(); }

  Game g;
  td::GameObject* player = nullptr;
  GameCanvas* canvas = nullptr;
};

TEST_F(LevelOnFoot, ExitPutsThePlayerBesideTheCarAndTheHudOnFoot) {
  GameController3& gc = g.Controller();
  gc.map->gameObject()->SetActive(true);  // the GPS map follows the player while it is open
  td::Transform* car = gc.GetPlayerCar();
  EXPECT_TRUE(canvas->isPlayerInCar);
  EXPECT_TRUE(Shown("CarUI"));
  EXPECT_FALSE(Shown("FpsUI"));
  EXPECT_TRUE(Shown("BtnExitCar"));

  g.Tap(game::LevelHud::EXIT_CAR);
  EXPECT_FALSE(gc.CarEnter->isPlayerIn);
  EXPECT_TRUE(player->IsActiveSelf());
  // Without a parent the player no longer moves along with the car.
  EXPECT_EQ(player->transform()->GetParent(), nullptr);
  // 1.5 m to the car's left, upright, facing the car's heading.
  td::Vector3 local = car->InverseTransformPoint(player->transform()->GetPosition());
  // Measured in the car's own space, so the numbers hold for any heading of the car; negative x is
  // its left side.
  EXPECT_NEAR(local.x, -1.5f, 0.05f);
  EXPECT_NEAR(local.z, 0.0f, 0.05f);
  EXPECT_LT(td::Vector3::Angle(player->transform()->GetUp(), td::Vector3::Up()), 0.5f);
  EXPECT_FALSE(gc.cameraController->IsEnabled());
  EXPECT_FALSE(gc.carController->canControl);

  auto* walker = player->GetComponent<PlayerController>();
  // Both maps aim at the walker's camera rather than at the player object, and go back to the
  // car's controller on entering.
  EXPECT_EQ(gc.map->target.Get(), walker->FpsCamera());
  EXPECT_EQ(gc.minimap->target.Get(), walker->FpsCamera());
  EXPECT_EQ(walker->FpsCamera()->GetName(), "FPSCamera");
  // On foot the navigator has no offset transform. In the car the offset is the car camera and the
  // self transform is that camera's pivot.
  EXPECT_FALSE(gc.navigator->offsetTransform);
  EXPECT_EQ(gc.navigator->selfTransform.Get(), walker->FpsCamera());

  g.Frames(3);  // the trigger sphere finds the car
  EXPECT_TRUE(walker->IsPlayerCarNear());
  EXPECT_EQ(walker->carNear(), gc.CarEnter.Get());
  EXPECT_FALSE(canvas->isPlayerInCar);
  EXPECT_TRUE(canvas->isPlayerNearCar);
  EXPECT_TRUE(Shown("FpsUI"));
  EXPECT_FALSE(Shown("CarUI"));
  EXPECT_TRUE(Shown("BtnEnterCar"));

  g.Tap(game::LevelHud::ENTER_CAR);
  EXPECT_TRUE(gc.CarEnter->isPlayerIn);
  EXPECT_FALSE(player->IsActiveSelf());
  // The seated player sits exactly on the parent's origin, so nothing of the 1.5 m exit offset may
  // remain.
  EXPECT_EQ(player->transform()->GetParent(), gc.CarEnter->transform());
  EXPECT_EQ(player->transform()->GetLocalPosition(), td::Vector3::Zero());
  EXPECT_LT(td::Quaternion::Angle(player->transform()->GetLocalRotation(), td::Quaternion::Identity()), 0.01f);
  EXPECT_TRUE(gc.cameraController->IsEnabled());
  EXPECT_EQ(gc.map->target.Get(), gc.carController->transform());
  EXPECT_EQ(gc.minimap->target.Get(), gc.carController->transform());
  EXPECT_EQ(gc.navigator->offsetTransform.Get(), gc.cameraController->transform());
  EXPECT_EQ(gc.navigator->selfTransform.Get(), gc.cameraController->GetPivot());
  g.Frames(1);
  EXPECT_TRUE(Shown("CarUI"));
  EXPECT_FALSE(Shown("FpsUI"));
}

// A car counts as near only when it is both in reach and enterable. Each condition is denied in
// turn, and the enter call must then do nothing.
TEST_F(LevelOnFoot, EnteringNeedsTheCarInReachAndEnterable) {
  GameController3& gc = g.Controller();
  gc.PlayerExitcar();
  // Walked away: out of reach.
  player->transform()->SetPosition(gc.GetPlayerCar()->GetPosition() + td::Vector3(30, 0, 0));
  // Reach comes from trigger contact, so the new position counts only after some frames.
  g.Frames(3);
  EXPECT_FALSE(player->GetComponent<PlayerController>()->IsPlayerCarNear());
  EXPECT_FALSE(Shown("BtnEnterCar"));
  gc.PlayerEnterCarNear();
  EXPECT_FALSE(gc.CarEnter->isPlayerIn);

  // Back in reach, but the doors are shut.
  gc.CarEnter->SetAvailableToEnter(false);
  // The same spot where an exit puts the player, so only the shut doors can keep the car from
  // counting as near.
  player->transform()->SetPosition(gc.GetPlayerCar()->TransformPoint(td::Vector3(-1.5f, 0, 0)));
  g.Frames(3);
  EXPECT_FALSE(player->GetComponent<PlayerController>()->IsPlayerCarNear());
  EXPECT_FALSE(Shown("BtnEnterCar"));
  gc.PlayerEnterCarNear();
  EXPECT_FALSE(gc.CarEnter->isPlayerIn);

  gc.CarEnter->SetAvailableToEnter(true);
  // The player does not move here: opening the doors is enough, with no need to walk away and come
  // back.
  g.Frames(3);
  gc.PlayerEnterCarNear();
  EXPECT_TRUE(gc.CarEnter->isPlayerIn);
}

TEST_F(LevelOnFoot, ExitIsIgnoredWhenNobodyIsIn) {
  GameController3& gc = g.Controller();
  gc.PlayerExitcar();
  td::Vector3 where = player->transform()->GetPosition();
  // The first call got the player out; this one must change neither the position nor the active
  // state.
  gc.PlayerExitcar();
  EXPECT_EQ(player->transform()->GetPosition(), where);
  EXPECT_TRUE(player->IsActiveSelf());
}

TEST_F(LevelOnFoot, WithoutAWalkingPlayerTheCanvasReportsAnErrorAndShowsNoButtons) {
  td::Destroy(player);
  g.Frames(1);
  // Switching the canvas off and on makes it look for the player again, now that the player is
  // gone.
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);
  g.Frames(1);
  EXPECT_TRUE(canvas->error);
  EXPECT_FALSE(canvas->isPlayerInCar);
  EXPECT_FALSE(canvas->isPlayerNearCar);
  EXPECT_FALSE(canvas->isCarAvailableToEnter);
  EXPECT_FALSE(Shown("BtnEnterCar"));
  EXPECT_FALSE(Shown("BtnExitCar"));
}

// The seated player's object is inactive, so a search limited to active objects would miss it and
// set the error.
TEST_F(LevelOnFoot, CanvasEnabledAgainWhileThePlayerSitsInTheCarStillFindsIt) {
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);
  g.Frames(1);
  EXPECT_FALSE(canvas->error);
  EXPECT_TRUE(canvas->isPlayerInCar);
}

}  // namespace
}  // namespace game::test
