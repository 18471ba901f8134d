#include "game/scenes/LevelScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Car/Gasoline.h"
#include "game/Flow/TarnScene.h"
#include "game/Flow/GameCanvas.h"
#include "game/Flow/GameController3.h"
#include "game/Flow/GuiController3.h"
#include "game/Flow/PlayerBehaviour.h"
#include "game/Flow/PlayerController.h"
#include "game/Flow/SpawnPointController.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/Constants.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelCars.h"
#include "game/scenes/SceneUi.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarDashboard.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {
namespace {

using td::Application;
using td::GameObject;
using td::Rect;
using td::Vector3;

const Rect FULL_SCREEN{0, 0, 1280, 720};

// ---- the town ------------------------------------------------------------------------------

struct Pose {
  Vector3 position;
  float yaw;  // degrees about the vertical axis, 0 facing +z
};

struct Box {
  Vector3 centre;
  Vector3 size;
};

struct TownPlan {
  float groundSize;
  std::vector<Box> roads;   // slabs whose top is flush with the ground
  std::vector<Box> houses;
  Pose single[LevelScenes::SPAWN_POINT_COUNT];
  Pose multi[LevelScenes::SPAWN_POINT_COUNT];
  Pose player;
  bool enableGasoline;
};

// A cross of two ten-metre roads through the town centre, houses in the four quarters.
const TownPlan& CrossTown() {
  static const TownPlan plan = {
      400,
      {{{0, -0.25f, 0}, {10, 0.5f, 300}}, {{0, -0.25f, 0}, {300, 0.5f, 10}}},
      {{{30, 6, 30}, {24, 12, 24}}, {{-30, 4, 30}, {20, 8, 30}}, {{30, 5, -35}, {20, 10, 20}},
       {{-35, 7, -30}, {24, 14, 20}}, {{70, 4, 25}, {16, 8, 16}}},
      {{{2.5f, 0, -40}, 0}, {{-2.5f, 0, 40}, 180}, {{40, 0, -2.5f}, 90}, {{-40, 0, 2.5f}, 270}, {{2.5f, 0, -100}, 0}},
      {{{2.5f, 0, 70}, 0}, {{2.5f, 0, 82}, 0}, {{2.5f, 0, 94}, 0}, {{2.5f, 0, 106}, 0}, {{2.5f, 0, 118}, 0}},
      {{8, 0, -40}, 0},
      true,
  };
  return plan;
}

// A square ring road round a central park, the houses outside it.
const TownPlan& RingTown() {
  static const TownPlan plan = {
      400,
      {{{0, -0.25f, 60}, {130, 0.5f, 10}}, {{0, -0.25f, -60}, {130, 0.5f, 10}},
       {{60, -0.25f, 0}, {10, 0.5f, 130}}, {{-60, -0.25f, 0}, {10, 0.5f, 130}}},
      {{{0, 3, 0}, {40, 6, 40}}, {{95, 5, 0}, {20, 10, 60}}, {{-95, 5, 0}, {20, 10, 60}}, {{0, 6, 95}, {60, 12, 20}}},
      {{{-57.5f, 0, -20}, 0}, {{57.5f, 0, 20}, 180}, {{20, 0, -57.5f}, 90}, {{-20, 0, 57.5f}, 270}, {{-57.5f, 0, 20}, 0}},
      {{{-30, 0, -62.5f}, 90}, {{-18, 0, -62.5f}, 90}, {{-6, 0, -62.5f}, 90}, {{6, 0, -62.5f}, 90}, {{18, 0, -62.5f}, 90}},
      {{-52, 0, -20}, 0},
      true,
  };
  return plan;
}

GameObject* Object(Application& app, const std::string& name, GameObject* parent = nullptr) {
  return app.CreateGameObject(name, parent ? parent->transform() : nullptr);
}

void Place(GameObject* go, const Pose& pose) {
  go->transform()->SetPositionAndRotation(pose.position, td::Quaternion::Euler(0, pose.yaw, 0));
}

GameObject* StaticBox(Application& app, const std::string& name, GameObject* parent, const Box& box) {
  GameObject* go = Object(app, name, parent);
  go->transform()->SetPosition(box.centre);
  go->AddComponent<td::BoxCollider>()->SetSize(box.size);
  return go;
}

void BuildTown(Application& app, const TownPlan& plan) {
  GameObject* town = Object(app, "Town");
  auto* sun = Object(app, "Sun", town)->AddComponent<td::Light>();
  sun->type = td::LightType::DIRECTIONAL;
  sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
  StaticBox(app, "Ground", town, {{0, -0.5f, 0}, {plan.groundSize, 1, plan.groundSize}});
  for (size_t i = 0; i < plan.roads.size(); ++i) StaticBox(app, "Road" + std::to_string(i), town, plan.roads[i]);
  for (size_t i = 0; i < plan.houses.size(); ++i) StaticBox(app, "House" + std::to_string(i), town, plan.houses[i]);
}

// ---- interface helpers ---------------------------------------------------------------------

GameObject* RootCanvas(Application& app, const char* name, int sortingOrder) {
  GameObject* go = td::CreateUiObject(app, name);
  go->AddComponent<td::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

GameObject* Ui(Application& app, GameObject* parent, const std::string& name, Rect rect) {
  return PlaceUi(app, parent, name, rect);
}

// Rectangles are given in screen units; a child's position is relative to its parent's
// bottom-left corner, so nested panels pass their own origin.
Rect Within(const Rect& outer, const Rect& screen) { return Rect(screen.x - outer.x, screen.y - outer.y, screen.width, screen.height); }

td::Text* Label(Application& app, GameObject* parent, const std::string& name, Rect rect, const std::string& text) {
  return PlaceLabel(app, parent, name, rect, text);
}

GameObject* Panel(Application& app, GameObject* parent, const std::string& name, Rect rect, td::Color color) {
  GameObject* go = Ui(app, parent, name, rect);
  go->AddComponent<td::Image>()->color = color;
  return go;
}

td::Button* Button(Application& app, GameObject* parent, const std::string& name, Rect rect, const std::string& caption,
                   td::Object* target = nullptr, const char* method = nullptr, td::Value arg = {}) {
  GameObject* go = Ui(app, parent, name, rect);
  auto* image = go->AddComponent<td::Image>();
  auto* button = go->AddComponent<td::Button>();
  button->targetGraphic = image;
  if (target && method) button->onClick.Bind(target, method, std::move(arg));
  Label(app, go, "Text", Rect(0, 0, rect.width, rect.height), caption);
  return button;
}

// A dialog with a message and a button that closes it.
GameObject* Dialog(Application& app, GameObject* parent, const std::string& name, const std::string& message) {
  const Rect area{390, 250, 500, 220};
  GameObject* dialog = Panel(app, parent, name, area, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  Label(app, dialog, "Message", {0, 110, 500, 100}, message);
  Button(app, dialog, "BtnOk", {150, 20, 200, 60}, "OK", dialog, "SetActive", td::Value(false));
  dialog->SetActive(false);
  return dialog;
}

// ---- the level -----------------------------------------------------------------------------

struct Hud {
  GameObject* common = nullptr;
  GameObject* multiplayer = nullptr;
};

void BuildDrivingHud(Application& app, GameController3& game, GuiController3& gui, Hud& hud) {
  GameObject* canvas = RootCanvas(app, "CommonCanvas", 0);
  hud.common = canvas;
  auto* switcher = canvas->AddComponent<GameCanvas>();

  // On foot.
  GameObject* foot = Ui(app, canvas, "FpsUI", FULL_SCREEN);
  switcher->fpsUI = foot;
  switcher->enterButton = Button(app, foot, "BtnEnterCar", LevelHud::ENTER_CAR, "Get in", &game, "PlayerEnterCarNear");

  // In the car.
  GameObject* carUi = Ui(app, canvas, "CarUI", FULL_SCREEN);
  switcher->carUI = carUi;
  switcher->exitButton = Button(app, carUi, "BtnExitCar", LevelHud::EXIT_CAR, "Get out", &game, "PlayerExitcar");
  gui.btnPause = Button(app, carUi, "BtnPause", LevelHud::PAUSE, "||", &game, "SetPause")->gameObject();
  gui.leftLightBtn = Button(app, carUi, "BtnLeftLight", LevelHud::LEFT_LIGHT, "<", &game, "OnBtnLeftLight")
                         ->gameObject()->GetComponent<td::Image>();
  gui.emergencyBtn = Button(app, carUi, "BtnEmergency", LevelHud::EMERGENCY, "/!\\", &game, "OnBtnEmergency")
                         ->gameObject()->GetComponent<td::Image>();
  gui.rightLightBtn = Button(app, carUi, "BtnRightLight", LevelHud::RIGHT_LIGHT, ">", &game, "OnBtnRightLight")
                          ->gameObject()->GetComponent<td::Image>();
  gui.frontLightBtn = Button(app, carUi, "BtnFrontLight", LevelHud::FRONT_LIGHT, "Lights", &game, "OnBtnFrontLight")
                          ->gameObject()->GetComponent<td::Image>();

  // The horn sounds while the button is held.
  GameObject* horn = Ui(app, carUi, "BtnHorn", LevelHud::HORN);
  horn->AddComponent<td::Image>();
  Label(app, horn, "Text", {0, 0, LevelHud::HORN.width, LevelHud::HORN.height}, "Horn");
  auto* hornTrigger = horn->AddComponent<td::EventTrigger>();
  td::Ref<GameController3> controller(&game);
  hornTrigger->AddListener(td::EventTriggerType::POINTER_DOWN, [controller](td::PointerEventData&) {
    if (GameController3* g = td::Alive(controller)) g->OnBtnHorn();
  });
  hornTrigger->AddListener(td::EventTriggerType::POINTER_UP, [controller](td::PointerEventData&) {
    if (GameController3* g = td::Alive(controller)) g->OnBtnHornUp();
  });

  gui.sirenBtn = Button(app, carUi, "BtnSiren", LevelHud::SIREN, "Siren", &game, "OnBtnSirene")->gameObject();

  const Rect gearArea{LevelHud::GEAR_REVERSE.x, LevelHud::GEAR_REVERSE.y, 100, 100};
  GameObject* gears = Ui(app, carUi, "BtnGears", gearArea);
  gui.btnGears = gears->AddComponent<td::Image>();
  Button(app, gears, "BtnGearReverse", Within(gearArea, LevelHud::GEAR_REVERSE), "R", &game, "OnBtnChangeGear",
         td::Value(-1));
  Button(app, gears, "BtnGearDrive", Within(gearArea, LevelHud::GEAR_DRIVE), "D", &game, "OnBtnChangeGear", td::Value(1));
  gears->SetActive(!td::vehicle::VehicleSettings::Instance().automaticReverse);

  Button(app, carUi, "BtnCamera", LevelHud::CAMERA, "Cam", &game, "OnBtnChangeCam");
  gui.resetBtn = Button(app, carUi, "BtnReset", LevelHud::RESET, "Reset", &game, "OnBtnResetCar")->gameObject();
  Button(app, carUi, "BtnRefuel", LevelHud::REFUEL, "Fuel", &game, "OnBtnRefuel");

  // Fuel bar, scaled on x from its left edge by the car's Gasoline.
  GameObject* gas = Ui(app, carUi, "GasIndicator", {20, 560, 200, 24});
  gui.gasIndicator = gas->transform();
  gui.gasLevel = gas->AddComponent<td::Image>();

  // Dashboard of the vehicle package: shown and bound when the player gets in.
  GameObject* dashboard = Panel(app, carUi, "Dashboard", {490, 20, 300, 80}, td::Color(0, 0, 0, 0.5f));
  auto* dash = dashboard->AddComponent<td::vehicle::CarDashboard>();
  dash->panel = dashboard;
  dash->speedText = Label(app, dashboard, "Speed", {0, 40, 150, 40}, "0");
  dash->rpmText = Label(app, dashboard, "Rpm", {150, 40, 150, 40}, "");
  dash->gearText = Label(app, dashboard, "Gear", {0, 0, 300, 40}, "");
  dashboard->SetActive(false);

  // Route arrow and the players count.
  GameObject* arrow = Ui(app, carUi, "RouteArrow", {600, 600, 80, 100});
  auto* navigation = arrow->AddComponent<NavigationTransform>();
  GameObject* arrowPicture = Ui(app, arrow, "Arrow", {0, 20, 80, 80});
  arrowPicture->AddComponent<td::Image>();
  navigation->navigatorObject = arrowPicture;
  navigation->navigatorRect = arrowPicture->GetComponent<td::RectTransform>();
  navigation->distanceText = Label(app, arrow, "Distance", {0, 0, 80, 20}, "");
  gui.playersCountText = Label(app, canvas, "PlayersCount", {490, 680, 300, 30}, "");

  // The GPS map opens over the HUD.
  GameObject* mapPanel = Panel(app, canvas, "GPSMap", {140, 60, 1000, 600}, td::Color(0.2f, 0.3f, 0.2f, 1));
  game.map = mapPanel->AddComponent<GPSNavigator>();
  Button(app, mapPanel, "BtnClose", {900, 540, 90, 50}, "X", mapPanel, "SetActive", td::Value(false));
  Button(app, carUi, "BtnMap", LevelHud::MAP, "Map", mapPanel, "SetActive", td::Value(true));
  mapPanel->SetActive(false);

  // Fuel ran out: a video, cans, or a station.
  GameObject* help = Panel(app, canvas, "HelpWhenFuelEnded", {390, 250, 500, 220}, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  Label(app, help, "Message", {0, 120, 500, 80}, "Out of fuel");
  Button(app, help, "BtnWatchVideo", {30, 30, 200, 60}, "Watch video", &game, "OnBtnRefuel");
  Button(app, help, "BtnCans", {270, 30, 200, 60}, "Fuel cans", &game, "RefuelWithCans");
  help->SetActive(false);
  gui.helpWhenFuelEnded = help;

  GameObject* cans = Dialog(app, canvas, "RefuelWithCansDialog", "Fill the tank from cans?");
  td::Button* buy = Button(app, cans, "BtnBuy", {150, 90, 200, 50}, "Fill up");
  buy->onClick.AddListener([controller] {
    if (GameController3* g = td::Alive(controller))
      if (td::Transform* car = g->GetPlayerCar())
        if (auto* gasoline = car->gameObject()->GetComponent<Gasoline>()) gasoline->BuyGasoline();
  });
  buy->onClick.Bind(cans, "SetActive", td::Value(false));
  gui.refuelWithCansDialog = cans;
  gui.noConnectionDialog = Dialog(app, canvas, "NoConnectionDialog", "No internet connection");
  gui.noVideoDialog = Dialog(app, canvas, "NoVideoDialog", "No video available now, try later");
  gui.popup = Dialog(app, canvas, "Popup", "");
  GameObject* picture = Dialog(app, canvas, "PopupObject", "");
  gui.popupImage = Ui(app, picture, "Picture", {150, 90, 200, 120})->AddComponent<td::Image>();
  gui.popupObject = picture;

  // Control type, asked for when the level starts.
  GameObject* controls = Panel(app, canvas, "SelectControlPanel", {340, 300, 600, 160}, td::Color(0, 0, 0, 0.6f));
  Label(app, controls, "Question", {0, 100, 600, 60}, "Steer with");
  const struct {
    const char* name;
    const char* caption;
    Rect rect;
    int type;
  } choices[] = {{"BtnTilt", "Tilt", LevelHud::CONTROL_TILT, 0},
                 {"BtnArrows", "Arrows", LevelHud::CONTROL_ARROWS, 1},
                 {"BtnWheel", "Wheel", LevelHud::CONTROL_WHEEL, 2}};
  const Rect controlsArea{340, 300, 600, 160};
  for (const auto& c : choices) {
    td::Button* b = Button(app, controls, c.name, Within(controlsArea, c.rect), c.caption, &game, "SetControlType",
                           td::Value(c.type));
    b->onClick.Bind(controls, "SetActive", td::Value(false));
  }
  controls->SetActive(false);
  gui.selectControlGui = controls;

  // Pause panel, above everything else of the HUD.
  const Rect pauseArea{440, 160, 400, 400};
  GameObject* pause = Panel(app, canvas, "PausePanel", pauseArea, td::Color(0, 0, 0, 0.8f));
  Label(app, pause, "Title", {0, 340, 400, 50}, "Pause");
  Button(app, pause, "BtnContinue", Within(pauseArea, LevelHud::CONTINUE), "Continue", &game, "OnBtnContinue");
  Button(app, pause, "BtnRestart", Within(pauseArea, LevelHud::RESTART), "Restart", &game, "OnBtnRestart");
  Button(app, pause, "BtnGarage", Within(pauseArea, LevelHud::GARAGE), "Garage", &game, "OnBtnGarage");
  Button(app, pause, "BtnMenu", Within(pauseArea, LevelHud::MENU), "Menu", &game, "OnBtnMenu");
  pause->SetActive(false);
  gui.pauseGui = pause;
}

void BuildMultiplayerScreens(Application& app, GameController3& game, Hud& hud) {
  GameObject* canvas = RootCanvas(app, "MultiplayerCanvas", 1);
  hud.multiplayer = canvas;
  Panel(app, canvas, "Background", FULL_SCREEN, td::Color(0.05f, 0.1f, 0.2f, 1));
  Label(app, canvas, "Title", {340, 560, 600, 80}, "Free ride online");
  Button(app, canvas, "BtnBack", LevelHud::MULTIPLAYER_BACK, "Back", &game, "OnBtnMenu");

  GameObject* nickname = Ui(app, canvas, "NicknameUI", {390, 240, 500, 240});
  Label(app, nickname, "Prompt", {0, 180, 500, 50}, "Your nickname");
  GameObject* fieldObject = Ui(app, nickname, "NicknameField", Within({390, 240, 500, 240}, LevelHud::NICKNAME_FIELD));
  fieldObject->AddComponent<td::Image>();
  auto* fieldText = Label(app, fieldObject, "Text", {10, 0, 380, 60}, "");
  auto* field = fieldObject->AddComponent<td::InputField>();
  field->textComponent = fieldText;
  field->SetCharacterLimit(16);
  Button(app, nickname, "BtnNicknameOk", Within({390, 240, 500, 240}, LevelHud::NICKNAME_OK), "Play", &game,
         "OnNicknameEntered");
  game.nicknameUI = nickname;
  game.nicknameField = field;

  // The waiting overlay, above the rest while connecting or joining.
  GameObject* wait = Panel(app, canvas, "Preloader", FULL_SCREEN, td::Color(0, 0, 0, 0.7f));
  Label(app, wait, "Text", {340, 330, 600, 60}, "Connecting...");
  game.preloader = wait;
}

void BuildLevel(Application& app, const TownPlan& plan) {
  BuildTown(app, plan);

  GameObject* single = Object(app, "SinglePlayerSpawnPoints");
  for (int i = 0; i < LevelScenes::SPAWN_POINT_COUNT; ++i) Place(Object(app, std::to_string(i), single), plan.single[i]);

  GameObject* multi = Object(app, "MultiplayerSpawnPoints");
  for (int i = 0; i < LevelScenes::SPAWN_POINT_COUNT; ++i) {
    GameObject* point = Object(app, "MP" + std::to_string(i), multi);
    Place(point, plan.multi[i]);
    // Above the road so that only a car standing there occupies it.
    auto* zone = point->AddComponent<td::BoxCollider>();
    zone->SetSize(Vector3(3, 2, 5.5f));
    zone->SetCenter(Vector3(0, 1.2f, 0));
    zone->SetIsTrigger(true);
    point->AddComponent<SpawnPointController>()->layers = 1 << LevelCars::CAR_LAYER;
  }

  Object(app, "SinglePlayerContent");

  GameObject* player = Object(app, "Player");
  player->SetTag(Constants::PLAYER_TAG);
  player->SetLayer(LevelScenes::PLAYER_LAYER);
  Place(player, plan.player);
  player->AddComponent<td::Rigidbody>()->SetIsKinematic(true);
  auto* walker = player->AddComponent<PlayerController>();
  walker->interactiveRadius = 2.5f;
  walker->carLayer = 1 << LevelCars::CAR_LAYER;
  walker->interactiveLayer = 1 << LevelCars::CAR_LAYER;
  auto* hands = player->AddComponent<PlayerBehaviour>();
  hands->radius = 2.5f;
  hands->interactiveLayer = 1 << LevelCars::CAR_LAYER;
  GameObject* eyes = Object(app, "FPSCamera", player);
  eyes->transform()->SetLocalPosition(Vector3(0, 1.7f, 0));
  eyes->AddComponent<td::Camera>();

  GameObject* cameraObject = Object(app, "CarCamera");
  cameraObject->SetTag(std::string(td::Camera::MAIN_CAMERA_TAG));
  cameraObject->AddComponent<td::Camera>();
  auto* carCamera = cameraObject->AddComponent<td::vehicle::CarCamera>();
  carCamera->SetEnabled(false);

  // The level controller and its HUD; the HUD is handed the car when the level binds one,
  // so the two start in either order.
  GameObject* main = Object(app, "Main");
  main->SetTag(Constants::MAIN_TAG);
  auto* game = main->AddComponent<GameController3>();
  auto* gui = main->AddComponent<GuiController3>();
  game->singlePlayerSpawnPoints = single->transform();
  game->multiplayerSpawnPoints = multi->transform();
  game->cameraController = carCamera;
  game->enableGasoline = plan.enableGasoline;
  game->sirenClips = {td::AudioClip::Create("SirenHorn", 1.5f)};
  game->singlePlayerContent = app.FindObjectByName("SinglePlayerContent", true);

  Hud hud;
  BuildDrivingHud(app, *game, *gui, hud);
  BuildMultiplayerScreens(app, *game, hud);
  game->commonCanvas = hud.common;
  game->multiplayerCanvas = hud.multiplayer;
}

}  // namespace

void BuildLevel1(Application& app) { BuildLevel(app, CrossTown()); }
void BuildLevel2(Application& app) { BuildLevel(app, RingTown()); }

void AddLevelScenes(Application& app) {
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_1), GameScenes::LEVEL_1, BuildLevel1);
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_2), GameScenes::LEVEL_2, BuildLevel2);
}

}  // namespace game
