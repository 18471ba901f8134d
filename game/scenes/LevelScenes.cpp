// SPDX-License-Identifier: MIT
#include "game/scenes/LevelScenes.h"

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/Driving/OrbitCameras.h"
#include "game/Flow/TarnScene.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/Level/PlayerCarCamera.h"
#include "game/Profile/Constants.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/Ambience.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelSections.h"
#include "game/scenes/SoundRecipes.h"
#include "game/scenes/TownBuilder.h"
#include "game/scenes/TownLayout.h"
#include "platform/vehicle/CarCamera.h"

namespace game {
namespace {

using td::Application;
using td::GameObject;

// A level: the town from its layout, the cameras, the main object with the level controller
// and its HUD, the HUD section by section and the multiplayer screens. Each line is a part
// with a builder of its own (TownBuilder.h, LevelSections.h); a new part is one more line.
void BuildLevel(Application& app, const TownLayout& layout, Ambience::Cycle cycle) {
  TownBuilder town(app, layout);
  town.Town(cycle);
  town.GasStations();
  town.SirenPickup();
  town.IndicatorZones();
  town.StreetProps();
  Ambience::AddMusic(app);
  const TownBuilder::Spawns spawns = town.SpawnPoints();
  WorldKit world(app);
  GameObject* singlePlayerContent = world.Object("SinglePlayerContent");
  town.Traffic(singlePlayerContent);
  town.WalkingPlayer();

  GameObject* cameraObject = world.Object("CarCamera");
  cameraObject->SetTag(std::string(td::Camera::MAIN_CAMERA_TAG));
  Ambience::AddViewDistances(*cameraObject->AddComponent<td::Camera>());
  auto* carCamera = cameraObject->AddComponent<td::vehicle::CarCamera>();
  carCamera->SetEnabled(false);
  cameraObject->AddComponent<PlayerCarCamera>();
  cameraObject->AddComponent<WallClip>()->followPlayerCar = true;  // after the package's camera moved

  // The level controller and its HUD; the HUD is handed the car when the level binds one,
  // so the two start in either order.
  GameObject* main = world.Object("Main");
  main->SetTag(Constants::MAIN_TAG);
  auto* game = main->AddComponent<GameController3>();
  auto* gui = main->AddComponent<GuiController3>();
  game->singlePlayerSpawnPoints = spawns.single->transform();
  game->multiplayerSpawnPoints = spawns.multi->transform();
  game->cameraController = carCamera;
  game->enableGasoline = layout.enableGasoline;
  game->sirenClips = {SoundRecipes::SirenHorn()};
  game->singlePlayerContent = singlePlayerContent;

  const HudParts hud = BuildHudCanvas(app, *main, *game, *gui);
  BuildHudCarButtons(hud);
  BuildHudFuelBar(hud);
  BuildHudDashboard(hud);
  BuildMaps(hud, layout);
  BuildHudOutOfFuel(hud);
  BuildHudDialogs(hud);
  BuildHudControls(hud);
  BuildHudOnFoot(hud);
  BuildMissions(hud, layout, *singlePlayerContent);
  BuildRaces(hud, layout);
  BuildWater(hud, layout);
  BuildHudPause(hud);
  BuildPartTuning(*main);
  BuildBrushPickUp(app, layout, *singlePlayerContent);
  BuildHudOptions(hud);
  game->commonCanvas = hud.canvas;
  game->multiplayerCanvas = BuildMultiplayerScreens(app, *game);
}

}  // namespace

// The first town, a cross of two roads through the centre, turns its sun with the
// environment controller; the second, a ring road round a park, with the simple cycle.
void BuildLevel1(Application& app) {
  BuildLevel(app, *TownLayout::Of(app, GameScenes::LEVEL_1), Ambience::Cycle::CONTROLLER);
}
void BuildLevel2(Application& app) {
  BuildLevel(app, *TownLayout::Of(app, GameScenes::LEVEL_2), Ambience::Cycle::SIMPLE);
}

void AddLevelScenes(Application& app) {
  // The lambda runs each time the prefab is built, long after this function has returned, so it
  // captures the application, which outlives the call, and nothing local.
  app.GetPrefabs().Register(LevelScenes::PART_BUTTON_PREFAB, [&app](GameObject& root) {
    constexpr float S = LevelScenes::PART_BUTTON_SIZE;
    // Root and button have the same 90-unit square, so placing the root over a car part places the
    // whole touch area.
    root.AddComponent<td::RectTransform>()->SetSizeDelta(td::Vector2(S, S));
    ScreenKit(app).Button(&root, "Button", {0, 0, LevelScenes::PART_BUTTON_SIZE, LevelScenes::PART_BUTTON_SIZE}, "");
  });
  // Passes the builder as a function without calling it. The build index comes from the TarnScene
  // value, so scene changes by that enum and by name reach the same level.
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_1), GameScenes::LEVEL_1, BuildLevel1);
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_2), GameScenes::LEVEL_2, BuildLevel2);
}

}  // namespace game
