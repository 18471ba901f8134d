// SPDX-License-Identifier: MIT
// Level start: game type, spawn point, car choice, and what the level shows in each mode.

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/Car/CarChildren.h"
#include "game/Car/Gasoline.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerInfo.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/vehicle/CarCamera.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// A missing object and an inactive one both read as false, so EXPECT_FALSE on the result holds for
// either. True needs the object and its parents active.
bool Active(Game& g, const char* name) {
  td::GameObject* go = g.Find(name);
  return go && go->IsActiveInHierarchy();
}

// The stored type wins over the scene's default, which counts when nothing is stored. A
// multiplayer race in either place plays as single player, so multiplayer free ride is the one
// type that turns multiplayer on.
TEST(LevelStart, GameTypeDecidesTheModeWithMultiplayerRaceAsSinglePlayer) {
  struct Case {
    std::optional<GameType> stored;
    GameType defaultType;
    bool multiplayer;
  };
  // In the second row a stored RACE beats a multiplayer default, so the level is single player. In
  // the last row nothing is stored and the same default makes it multiplayer.
  const Case cases[] = {
      {GameType::FREE_RIDE, GameType::FREE_RIDE, false},
      {GameType::RACE, GameType::MULTIPLAYER_FREE_RIDE, false},
      {GameType::MULTIPLAYER_RACE, GameType::FREE_RIDE, false},
      {GameType::MULTIPLAYER_FREE_RIDE, GameType::FREE_RIDE, true},
      {std::nullopt, GameType::FREE_RIDE, false},
      {std::nullopt, GameType::MULTIPLAYER_RACE, false},
      {std::nullopt, GameType::MULTIPLAYER_FREE_RIDE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? GameTypeName(*c.stored) : "none") + " / " + GameTypeName(c.defaultType));
    Game g(std::make_shared<td::net::LocalRoomServer>());
    // The scene's default is set before the level controller starts.
    g.app.sceneLoaded.AddListener([&](const td::ActiveScene&) {
      if (auto* gc = g.app.FindObjectOfType<GameController3>()) gc->defaultGameType = c.defaultType;
    });
    g.OpenLevel(TarnScene::LEVEL_1, c.stored);
    g.Frames(1);  // the level has started; a connection is not answered yet
    GameController3& gc = g.Controller();
    EXPECT_EQ(gc.IsMultiplayer(), c.multiplayer);
    EXPECT_EQ(gc.GetPlayerCar() != nullptr, !c.multiplayer) << "a multiplayer level spawns only after joining";
    // One frame in, the modes show opposite sets: single player has its content and the common
    // canvas, multiplayer its own canvas and the preloader, as no room has been joined.
    EXPECT_EQ(Active(g, "SinglePlayerContent"), !c.multiplayer);
    EXPECT_EQ(Active(g, "MultiplayerCanvas"), c.multiplayer);
    EXPECT_EQ(Active(g, "CommonCanvas"), !c.multiplayer);
    EXPECT_EQ(Active(g, "Preloader"), c.multiplayer);
    EXPECT_FALSE(Active(g, "NicknameUI"));
  }
}

// The default index applies when no spawn is stored, not when the stored one is out of range; that
// case goes to point 0.
TEST(LevelStart, SpawnIndexOutsideThePointsFallsBackToPointZero) {
  struct Case {
    std::optional<int> spawn;
    int expectedPoint;
  };
  // The parent holds five points, so 4 is kept while 5 becomes 0. With nothing stored, point 1 is
  // expected: the listener below sets that default, which differs from the fallback 0 so the two
  // can be told apart.
  const Case cases[] = {{3, 3}, {4, 4}, {7, 0}, {5, 0}, {-1, 0}, {std::nullopt, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawn ? std::to_string(*c.spawn) : "none");
    Game g;
    g.app.sceneLoaded.AddListener([&](const td::ActiveScene&) {
      if (auto* gc = g.app.FindObjectOfType<GameController3>()) gc->defaultSingplePlayerSpawnPoint = 1;
    });
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, c.spawn);
    g.Frames(1);
    td::Transform* point = g.Controller().singlePlayerSpawnPoints->GetChild(c.expectedPoint);
    td::Transform* car = g.Controller().GetPlayerCar();
    ASSERT_NE(car, nullptr);
    EXPECT_LT(td::Vector3::Distance(car->GetPosition(), point->GetPosition()), 0.05f);
    EXPECT_LT(td::Quaternion::Angle(car->GetRotation(), point->GetRotation()), 0.5f);
  }
}

// A spawn parent without children gets one child named "0", placed where the parent stands. Spawn
// index 3 is out of range for a single point and ends at that child.
TEST(LevelStart, EmptySpawnParentServesAsPointZero) {
  Game g;
  g.app.sceneLoaded.AddListener([&](const td::ActiveScene&) {
    auto* gc = g.app.FindObjectOfType<GameController3>();
    td::GameObject* lone = g.app.CreateGameObject("LoneSpawn");
    lone->transform()->SetPositionAndRotation(td::Vector3(12, 0, 30), td::Quaternion::Euler(0, 45, 0));
    // Swapped in before the controller starts, so the start finds this childless parent in place
    // of the scene's points.
    gc->singlePlayerSpawnPoints = lone->transform();
  });
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 3);
  g.Frames(1);
  td::Transform* lone = g.Find("LoneSpawn")->transform();
  ASSERT_EQ(lone->GetChildCount(), 1);
  EXPECT_EQ(lone->GetChild(0)->GetName(), "0");
  EXPECT_LT(td::Vector3::Distance(g.Controller().GetPlayerCar()->GetPosition(), td::Vector3(12, 0, 30)), 0.05f);
}

TEST(LevelStart, CarComesFromTheProfileWithTheFirstCatalogueCarAsFallback) {
  struct Case {
    const char* current;  // null: nothing stored
    const char* model;
  };
  // "car_03" names a catalogue car and spawns Car03. An unknown id and an unset one lead to Car01.
  const Case cases[] = {{"car_03", "Car03"}, {"no_such_car", "Car01"}, {"", "Car01"}, {nullptr, "Car01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? c.current : "(unset)");
    Game g;
    if (c.current) {
      // The choice must be in the profile before OpenLevel, since the level's start reads it to
      // spawn the car.
      td::Application::Scope scope(g.app);
      PlayerInfo::SetCurrentCar(c.current);
    }
    g.OpenLevel(TarnScene::LEVEL_2, GameType::FREE_RIDE, 0);
    g.Frames(1);
    ASSERT_NE(g.Controller().GetPlayerCar(), nullptr);
    EXPECT_EQ(g.Controller().GetPlayerCar()->GetName(), c.model);
  }
}

TEST(LevelStart, TheSpawnedCarIsWiredToCameraMapRouteArrowHudAndFuel) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(2);
  GameController3& gc = g.Controller();
  td::Transform* car = gc.GetPlayerCar();
  ASSERT_NE(car, nullptr);
  auto* camera = gc.cameraController.Get();
  EXPECT_TRUE(camera->IsEnabled());
  EXPECT_EQ(camera->GetPlayerCar(), gc.carController.Get());
  gc.map->gameObject()->SetActive(true);  // the GPS map follows the car from when it opens
  EXPECT_EQ(gc.map->target.Get(), car);
  EXPECT_EQ(gc.minimap->target.Get(), car);
  // The arrow measures from the camera's pivot, not from the car's transform that the map and the
  // minimap follow.
  EXPECT_EQ(gc.navigator->selfTransform.Get(), camera->GetPivot());
  EXPECT_FALSE(gc.navigator->offsetTransform) << "the first seat leaves the arrow's heading reference alone";
  EXPECT_EQ(g.Gui().carController.Get(), gc.carController.Get());
  EXPECT_FALSE(car->gameObject()->GetComponent<ProfileHolder>()->IsEnabled()) << "no name card on the own car";
  EXPECT_FALSE(g.Find(CarChildren::NAME_CARD)->IsActiveSelf());
  EXPECT_EQ(car->gameObject()->GetComponent<Gasoline>()->IsEnabled(), gc.enableGasoline);
  td::GameObject* player = g.Find("Player");
  // The walking player is kept, not destroyed: it is switched off and parented to the car, so it
  // moves along with it.
  EXPECT_FALSE(player->IsActiveSelf());
  EXPECT_TRUE(player->transform()->IsChildOf(car));
  EXPECT_EQ(td::Time::GetTimeScale(), 1.0f);
}

TEST(LevelStart, FuelAndMassFollowTheLevelsSettings) {
  Game g;
  g.app.sceneLoaded.AddListener([&](const td::ActiveScene&) {
    auto* gc = g.app.FindObjectOfType<GameController3>();
    // Set before the controller starts, because the start applies these to the car it spawns. With
    // dynamicMass on, massValue becomes the Rigidbody's mass, 2222 here.
    gc->enableGasoline = false;
    gc->dynamicMass = true;
    gc->massValue = 2222;
  });
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(1);
  td::GameObject* car = g.Controller().GetPlayerCar()->gameObject();
  EXPECT_FALSE(car->GetComponent<Gasoline>()->IsEnabled());
  EXPECT_FLOAT_EQ(car->GetComponent<td::Rigidbody>()->GetMass(), 2222);
}

TEST(LevelStart, CarWithoutEnterExitLeavesTheWalkingPlayerInactive) {
  Game g;
  // Catalogue models whose build drops the enter-exit component, as cars made without one.
  for (const CarModelSpec& model : CarPrefabs::Models())
    g.app.GetPrefabs().Register(model.PrefabName(CarModelKind::GAME), [model](td::GameObject& root) {
      // The usual recipe runs first, then the component is removed from its result. The model is
      // captured by value because the builder is called after the loop has ended.
      CarRecipes::GameCar(root, model);
      if (td::Transform* e = root.transform()->Find(CarChildren::ENTER_EXIT))
        td::Destroy(e->gameObject()->GetComponent<td::vehicle::CarEnterExit>());
    });
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(2);
  // Without the component the reference stays empty and the player is switched off without being
  // parented to the car.
  EXPECT_FALSE(g.Controller().CarEnter);
  td::GameObject* player = g.Find("Player");
  EXPECT_FALSE(player->IsActiveSelf());
  EXPECT_FALSE(player->transform()->IsChildOf(g.Controller().GetPlayerCar()));
  EXPECT_EQ(g.Controller().cameraController->GetPlayerCar(), g.Car()) << "the camera follows a car nobody entered";
}

}  // namespace
}  // namespace game::test
