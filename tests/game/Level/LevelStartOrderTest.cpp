// SPDX-License-Identifier: MIT
// The level's start does not depend on the order its objects were created in. None of the
// level's behaviours needs another to have started first: the level controller's Start
// binds the car once the scene's objects are awake (which a scene build guarantees before
// any Start), and every part that follows the player's car hears of it through the player's
// car events, in whatever order they listen. Each order of the walking player, the car
// camera (with its follower), the main object (level controller and HUD, either first), the
// HUD canvas (route arrow, GPS map, HUD switcher) and the corner minimap starts a level with
// the same bindings. A follower that starts listening only after the car was bound (a panel
// opened later) is brought up to the same bindings.

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "game/Driving/OrbitCameras.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/PlayerCarCamera.h"
#include "game/Level/PlayerController.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/NavigationTransform.h"
#include "platform/vehicle/CarCamera.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

constexpr int START_ORDER_SCENE = 90;

enum class Part { PLAYER, CAMERA, MAIN, CANVAS, MINIMAP };
constexpr size_t PART_COUNT = 5;

const char* PartName(Part p) {
  switch (p) {
    case Part::PLAYER: return "player";
    case Part::CAMERA: return "camera";
    case Part::MAIN: return "main";
    case Part::CANVAS: return "canvas";
    case Part::MINIMAP: return "minimap";
  }
  return "?";
}

struct Order {
  std::array<Part, PART_COUNT> objects;
  bool hudFirst;  // the HUD controller added to the main object before the level controller

  std::string Name() const {
    std::string s;
    for (Part p : objects) s += std::string(PartName(p)) + " ";
    return s + (hudFirst ? "(HUD first)" : "(level controller first)");
  }
};

// The parts a level's start binds, created in `order`, then wired as a level wires them.
void BuildInOrder(td::Application& app, const Order& order) {
  GameController3* game = nullptr;
  td::vehicle::CarCamera* camera = nullptr;
  GPSNavigator* map = nullptr;
  MinimapController* minimap = nullptr;
  for (Part part : order.objects) {
    switch (part) {
      case Part::PLAYER: {
        td::GameObject* player = app.CreateGameObject("Player");
        player->AddComponent<PlayerController>();
        app.CreateGameObject("FPSCamera", player->transform())->AddComponent<td::Camera>();
        break;
      }
      case Part::CAMERA: {
        td::GameObject* go = app.CreateGameObject("CarCamera");
        go->AddComponent<td::Camera>();
        camera = go->AddComponent<td::vehicle::CarCamera>();
        camera->SetEnabled(false);
        go->AddComponent<PlayerCarCamera>();
        go->AddComponent<WallClip>()->followPlayerCar = true;
        break;
      }
      case Part::MAIN: {
        td::GameObject* main = app.CreateGameObject("Main");
        if (order.hudFirst) main->AddComponent<GuiController3>();
        game = main->AddComponent<GameController3>();
        if (!order.hudFirst) main->AddComponent<GuiController3>();
        break;
      }
      case Part::CANVAS: {
        td::GameObject* canvas = app.CreateGameObject("Canvas");
        canvas->AddComponent<GameCanvas>();
        app.CreateGameObject("RouteArrow", canvas->transform())->AddComponent<NavigationTransform>();
        map = app.CreateGameObject("GPSMap", canvas->transform())->AddComponent<GPSNavigator>();
        break;
      }
      case Part::MINIMAP:
        minimap = app.CreateGameObject("Minimap")->AddComponent<MinimapController>();
        break;
    }
  }
  game->cameraController = camera;
  game->map = map;
  game->minimap = minimap;
}

void Load(Game& g) {
  {
    td::Application::Scope scope(g.app);
    SceneTransaction::Instance().Clear();
    SceneTransaction::Instance().Put(SceneTransaction::GAME_TYPE_TAG, GameType::FREE_RIDE);
    g.app.LoadSceneNow(START_ORDER_SCENE);
  }
  g.Frames(2);
}

NavigationTransform& Arrow(Game& g) { return *g.Find("RouteArrow")->GetComponent<NavigationTransform>(); }

bool FollowsPlayerCar(Game& g) {
  const auto* camera = g.Find("CarCamera")->GetComponent<PlayerCarCamera>();
  return PlayerCarCamera::StaticType().FindProperty("followsPlayerCar")->get(*camera).AsBool();
}

// Every follower of the player's car as the level's start leaves it: the player drives.
void ExpectDriving(Game& g) {
  td::Application::Scope scope(g.app);
  GameController3& gc = g.Controller();
  GuiController3& gui = g.Gui();
  auto* walker = g.Find("Player")->GetComponent<PlayerController>();
  td::vehicle::CarCamera* camera = gc.cameraController.Get();
  td::vehicle::CarController* car = gc.carController.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(camera->GetPlayerCar(), car);
  EXPECT_TRUE(camera->IsEnabled());
  EXPECT_TRUE(FollowsPlayerCar(g));
  EXPECT_EQ(g.Find("CarCamera")->GetComponent<WallClip>()->target.Get(), camera->GetPivot())
      << "the wall clip looks from where the camera follows the car";
  EXPECT_EQ(gc.map->target.Get(), car->transform());
  EXPECT_EQ(gc.minimap->target.Get(), car->transform());
  EXPECT_EQ(Arrow(g).selfTransform.Get(), camera->GetPivot());
  EXPECT_FALSE(Arrow(g).offsetTransform);
  EXPECT_EQ(gui.carController.Get(), car);
  EXPECT_EQ(gui.gameController.Get(), &gc);
  EXPECT_EQ(gc.playerController.Get(), walker);
  EXPECT_EQ(gui.playerController.Get(), walker) << "the HUD finds the walking player sitting in the car";
  EXPECT_TRUE(gc.CarEnter->isPlayerIn);
  EXPECT_TRUE(walker->transform()->IsChildOf(gc.GetPlayerCar()));
  EXPECT_FALSE(walker->gameObject()->IsActiveSelf());
  EXPECT_TRUE(g.app.FindObjectOfType<GameCanvas>()->isPlayerInCar);
}

TEST(LevelStartOrder, EveryCreationOrderStartsTheLevelWithTheSameBindings) {
  Game g;
  Order order{{Part::PLAYER, Part::CAMERA, Part::MAIN, Part::CANVAS, Part::MINIMAP}, false};
  g.app.AddScene(START_ORDER_SCENE, "StartOrder", [&order](td::Application& app) { BuildInOrder(app, order); });

  std::array<Part, PART_COUNT> objects = order.objects;
  std::sort(objects.begin(), objects.end());
  do {
    for (bool hudFirst : {false, true}) {
      order = {objects, hudFirst};
      SCOPED_TRACE(order.Name());
      Load(g);
      ExpectDriving(g);
    }
  } while (std::next_permutation(objects.begin(), objects.end()));
}

TEST(LevelStartOrder, AFollowerThatListensAfterTheCarWasBoundIsBroughtUpToDate) {
  Game g;
  Order order{{Part::PLAYER, Part::CAMERA, Part::MAIN, Part::CANVAS, Part::MINIMAP}, false};
  g.app.AddScene(START_ORDER_SCENE, "StartOrder", [&order](td::Application& app) {
    BuildInOrder(app, order);
    // Every follower but the walking player sits out the level's start.
    for (const char* name : {"Canvas", "Minimap"}) app.FindObjectByName(name, true)->SetActive(false);
    app.FindObjectByName("CarCamera", true)->GetComponent<PlayerCarCamera>()->SetEnabled(false);
    app.FindObjectByName("Main", true)->GetComponent<GuiController3>()->SetEnabled(false);
  });
  auto joinIn = [&g] {
    {
      td::Application::Scope scope(g.app);
      for (const char* name : {"Canvas", "Minimap"}) g.Find(name)->SetActive(true);
      g.Find("CarCamera")->GetComponent<PlayerCarCamera>()->SetEnabled(true);
      g.Find("Main")->GetComponent<GuiController3>()->SetEnabled(true);
    }
    g.Frames(1);  // the HUD and the HUD switcher start
  };

  Load(g);
  {
    td::Application::Scope scope(g.app);
    EXPECT_EQ(g.Gui().carController.Get(), nullptr);
    EXPECT_EQ(g.Controller().minimap->target.Get(), nullptr);
  }
  joinIn();
  ExpectDriving(g);

  // The player gets out while they listen to nothing; then they listen.
  Load(g);
  {
    td::Application::Scope scope(g.app);
    g.Controller().PlayerExitcar();
  }
  joinIn();
  td::Application::Scope scope(g.app);
  GameController3& gc = g.Controller();
  td::Transform* eyes = g.Find("Player")->GetComponent<PlayerController>()->FpsCamera();
  EXPECT_FALSE(gc.CarEnter->isPlayerIn);
  EXPECT_EQ(gc.map->target.Get(), eyes);
  EXPECT_EQ(gc.minimap->target.Get(), eyes);
  EXPECT_EQ(Arrow(g).selfTransform.Get(), eyes);
  EXPECT_FALSE(Arrow(g).offsetTransform);
  EXPECT_EQ(g.Gui().carController.Get(), gc.carController.Get());
  EXPECT_EQ(gc.cameraController->GetPlayerCar(), gc.carController.Get());
}

}  // namespace
}  // namespace game::test
