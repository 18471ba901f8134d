// The level's start does not depend on the order its objects were created in. None of the
// level's behaviours needs another to have started first: the level controller's Start
// binds the car once the scene's objects are awake (which a scene build guarantees before
// any Start), the HUD is handed the car whenever it comes - before or after its own Start -
// and the walking player is found in or out of the car. Each order of the walking player,
// the car camera, the main object (level controller and HUD, either first) and the HUD
// canvas (route arrow, GPS map, HUD switcher) starts a level with the same bindings.

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/PlayerController.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/NavigationTransform.h"
#include "platform/vehicle/CarCamera.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

constexpr int START_ORDER_SCENE = 90;

enum class Part { PLAYER, CAMERA, MAIN, CANVAS };

const char* PartName(Part p) {
  switch (p) {
    case Part::PLAYER: return "player";
    case Part::CAMERA: return "camera";
    case Part::MAIN: return "main";
    case Part::CANVAS: return "canvas";
  }
  return "?";
}

struct Order {
  std::array<Part, 4> objects;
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
    }
  }
  game->cameraController = camera;
  game->map = map;
}

TEST(LevelStartOrder, EveryCreationOrderStartsTheLevelWithTheSameBindings) {
  Game g;
  Order order{{Part::PLAYER, Part::CAMERA, Part::MAIN, Part::CANVAS}, false};
  g.app.AddScene(START_ORDER_SCENE, "StartOrder", [&order](td::Application& app) { BuildInOrder(app, order); });

  std::array<Part, 4> objects = order.objects;
  std::sort(objects.begin(), objects.end());
  do {
    for (bool hudFirst : {false, true}) {
      order = {objects, hudFirst};
      SCOPED_TRACE(order.Name());
      {
        td::Application::Scope scope(g.app);
        SceneTransaction::Instance().Clear();
        SceneTransaction::Instance().Put(SceneTransaction::GAME_TYPE_TAG, GameType::FREE_RIDE);
        g.app.LoadSceneNow(START_ORDER_SCENE);
      }
      g.Frames(2);
      td::Application::Scope scope(g.app);
      GameController3& gc = g.Controller();
      GuiController3& gui = g.Gui();
      auto* walker = g.Find("Player")->GetComponent<PlayerController>();
      td::vehicle::CarCamera* camera = gc.cameraController.Get();
      td::vehicle::CarController* car = gc.carController.Get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(camera->GetPlayerCar(), car);
      EXPECT_TRUE(camera->IsEnabled());
      EXPECT_EQ(gc.map->target.Get(), car->transform());
      EXPECT_EQ(gc.navigator->selfTransform.Get(), camera->GetPivot());
      EXPECT_EQ(gui.carController.Get(), car);
      EXPECT_EQ(gui.gameController.Get(), &gc);
      EXPECT_EQ(gc.playerController.Get(), walker);
      EXPECT_EQ(gui.playerController.Get(), walker) << "the HUD finds the walking player sitting in the car";
      EXPECT_TRUE(gc.CarEnter->isPlayerIn);
      EXPECT_TRUE(walker->transform()->IsChildOf(gc.GetPlayerCar()));
      EXPECT_FALSE(walker->gameObject()->IsActiveSelf());
      EXPECT_TRUE(g.app.FindObjectOfType<GameCanvas>()->isPlayerInCar);
    }
  } while (std::next_permutation(objects.begin(), objects.end()));
}

}  // namespace
}  // namespace game::test
