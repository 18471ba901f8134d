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
#include "game/Ads/NativeShare.h"
#include "game/Car/GasStation.h"
#include "game/Car/InteractiveCanvas.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Indicators.h"
#include "game/Car/SirenPickup.h"
#include "game/Flow/TarnScene.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/Level/PlayerBehaviour.h"
#include "game/Level/PlayerController.h"
#include "game/Level/SpawnPointController.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerMoney.h"
#include "game/UI/ControlRelays.h"
#include "game/UI/GestureDetector.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/Ambience.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/TownLayout.h"
#include "platform/tween/Tweens.h"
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

const Rect FULL_SCREEN = ScreenKit::FULL_SCREEN;
constexpr auto Within = ScreenKit::Within;

// ---- the town ------------------------------------------------------------------------------

void BuildTown(Application& app, const TownLayout& plan, Ambience::Cycle cycle) {
  WorldKit world(app);
  GameObject* town = world.Object("Town");
  auto* sun = world.Object("Sun", town)->AddComponent<td::Light>();
  sun->type = td::LightType::DIRECTIONAL;
  sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
  world.StaticBox(town, "Ground", {{0, -0.5f, 0}, {plan.groundSize, 1, plan.groundSize}});
  for (size_t i = 0; i < plan.roads.size(); ++i) world.StaticBox(town, "Road" + std::to_string(i), plan.roads[i]);
  std::vector<GameObject*> houses;
  for (size_t i = 0; i < plan.houses.size(); ++i)
    houses.push_back(world.StaticBox(town, "House" + std::to_string(i), plan.houses[i]));
  // A street light above the first start points, off to the side of the road.
  std::vector<Vector3> lamps;
  for (int i = 0; i < Ambience::STREET_LIGHT_COUNT; ++i) lamps.push_back(plan.singlePlayerSpawns[i].position + Vector3(3, 5, 0));
  Ambience::AddToTown(app, *town, *sun, cycle, lamps, houses);
}

// A station: the outer zone shows the refuelling spot (hidden until the player's car comes
// near); the spot holds the smaller zone that refuels the car standing in it. The GPS map
// shows it with an icon.
void BuildGasStation(Application& app, const std::string& name, Vector3 at) {
  WorldKit world(app);
  GameObject* station = world.Object(name, nullptr, {at});
  auto* icon = station->AddComponent<MapProjectable>();
  icon->color = td::Gradient({{td::Color(1, 0.8f, 0, 1), 0}, {td::Color(1, 0.8f, 0, 1), 1}}, {});
  icon->scale = 8;
  const float side = LevelScenes::GAS_STATION_SIZE;
  WorldKit::AddBox(*station, {{0, 3, 0}, {side, 6, side}}, true);
  auto* trigger = station->AddComponent<GasStationTrigger>();
  GameObject* spot = world.Object(LevelScenes::GAS_STATION_SPOT, station);
  GameObject* place = world.Object(LevelScenes::GAS_STATION_PLACE, spot);
  WorldKit::AddBox(*place, {{0, 1.5f, 0}, {4, 3, 6}}, true);
  place->AddComponent<GasStationPlace>();
  trigger->place = spot;
  spot->SetActive(false);
}

// The siren sphere and the places it may lie at; a car that drives through takes it.
void BuildSirenPickup(Application& app, const TownLayout& plan) {
  if (plan.sirenPlaces.empty()) return;
  WorldKit world(app);
  GameObject* places = world.Object("SirenPlaces");
  places->AddComponent<SirenSpherePlace>();
  for (size_t i = 0; i < plan.sirenPlaces.size(); ++i)
    world.Object("SirenPlace" + std::to_string(i), places, {plan.sirenPlaces[i]});
  GameObject* sphere = world.Object(LevelScenes::SIREN_SPHERE, nullptr, {plan.sirenPlaces.front()});
  auto* volume = sphere->AddComponent<td::SphereCollider>();
  volume->SetRadius(1.5f);
  volume->SetIsTrigger(true);
  auto* pickup = sphere->AddComponent<SirenSphere>();
  pickup->collisionMask = 1 << CarRecipes::CAR_LAYER;
  pickup->availableMinutes = 1;
}

void BuildTownSystems(Application& app, const TownLayout& plan) {
  for (size_t i = 0; i < plan.gasStations.size(); ++i)
    BuildGasStation(app, LevelScenes::GAS_STATION + std::to_string(i), plan.gasStations[i]);
  BuildSirenPickup(app, plan);
  WorldKit world(app);
  for (size_t i = 0; i < plan.indicatorZones.size(); ++i) {
    const auto& z = plan.indicatorZones[i];
    GameObject* zone = world.TriggerBox(nullptr, "IndicatorZone" + std::to_string(i), z.box);
    auto* enabler = zone->AddComponent<BlinkerEnabler>();
    enabler->collisionMask = 1 << CarRecipes::CAR_LAYER;
    enabler->direction = z.direction;
  }
}

// ---- the level -----------------------------------------------------------------------------

struct Hud {
  GameObject* common = nullptr;
  GameObject* multiplayer = nullptr;
};

// The corner minimap and the full-screen GPS map that opens over the HUD. The map's picture
// covers the town's ground, one picture unit a metre, calibrated at three corners of it;
// its position marker (the player's car) sits on the picture and keeps its size at every
// zoom. Drags and pinches over the open map come from the canvas's gesture detector.
void BuildMaps(Application& app, GameObject* canvas, GameObject* carUi, GameController3& game) {
  ScreenKit ui(app);
  const float half = LevelScenes::MAP_WORLD_HALF_SIZE;

  GameObject* corner = ui.Panel(canvas, "Minimap", LevelHud::MINIMAP, td::Color(0.2f, 0.3f, 0.2f, 0.8f));
  // The picture keeps the engine's default size; the controller scales positions onto it.
  GameObject* cornerPicture =
      ui.CentredPicture(corner, "Picture", {100, 100}, {LevelHud::MINIMAP.width / 2, LevelHud::MINIMAP.height / 2})
          ->gameObject();
  GameObject* cornerMarker = ui.CentredPicture(cornerPicture, "Position", {10, 10})->gameObject();
  auto* minimap = corner->AddComponent<MinimapController>();
  minimap->minimapRect = cornerPicture->GetComponent<td::RectTransform>();
  minimap->positionRect = cornerMarker->GetComponent<td::RectTransform>();
  game.minimap = minimap;

  auto* gestures = canvas->AddComponent<Tarn::GestureDetector>();
  GameObject* mapPanel = ui.Panel(canvas, "GPSMap", LevelHud::GPS_MAP, td::Color(0.2f, 0.3f, 0.2f, 1));
  gestures->touchOverlay = mapPanel->GetComponent<td::RectTransform>();
  mapPanel->SetActive(false);
  auto* map = mapPanel->AddComponent<GPSNavigator>();
  game.map = map;
  map->gesture = gestures;
  map->zoomSpeed = 0.02f;  // per pixel the fingers spread

  GameObject* viewport = ui.Place(mapPanel, "Viewport", {LevelHud::GPS_MAP.width / 2, LevelHud::GPS_MAP.height / 2, 0, 0});
  GameObject* picture = ui.CentredPicture(viewport, "Picture", {2 * half, 2 * half})->gameObject();
  map->minimapRect = picture->GetComponent<td::RectTransform>();
  map->container = td::CreateUiObject(app, "Icons", picture->transform())->GetComponent<td::RectTransform>();
  map->positionRect = ui.CentredPicture(picture, "Position", {20, 30})->gameObject()->GetComponent<td::RectTransform>();
  map->legendIcons.push_back(map->positionRect);

  WorldKit world(app);
  GameObject* calibration = world.Object("MapCalibration");
  auto point = [&](const char* name, float x, float z) {
    GameObject* onGround = world.Object(name, calibration, {Vector3(x, 0, z)});
    GameObject* onPicture = td::CreateUiObject(app, name, picture->transform());
    onPicture->transform()->SetLocalPosition(Vector3(x, z, 0));
    return GPSNavigator::GPSPoint{onGround->transform(), onPicture->GetComponent<td::RectTransform>()};
  };
  map->bottomLeft = point("BottomLeft", -half, -half);
  map->bottomRight = point("BottomRight", half, -half);
  map->topRight = point("TopRight", half, half);

  const Rect area = LevelHud::GPS_MAP;
  map->zoomFactorText = ui.Label(mapPanel, "ZoomText", Within(area, LevelHud::MAP_ZOOM_TEXT), "");
  ui.Button(mapPanel, "BtnZoomIn", Within(area, LevelHud::MAP_ZOOM_IN), "+", map, "ZoomIn");
  ui.Button(mapPanel, "BtnZoomOut", Within(area, LevelHud::MAP_ZOOM_OUT), "-", map, "ZoomOut");
  ui.Button(mapPanel, "BtnClose", Within(area, LevelHud::MAP_CLOSE), "X", mapPanel, "SetActive", td::Value(false));
  ui.Button(carUi, "BtnMap", LevelHud::MAP, "Map", mapPanel, "SetActive", td::Value(true));
}

void BuildDrivingHud(Application& app, GameObject& main, GameController3& game, GuiController3& gui, Hud& hud) {
  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas("CommonCanvas", 0);
  hud.common = canvas;
  auto* switcher = canvas->AddComponent<GameCanvas>();

  // On foot.
  GameObject* foot = ui.Place(canvas, "FpsUI", FULL_SCREEN);
  switcher->fpsUI = foot;
  switcher->enterButton = ui.Button(foot, "BtnEnterCar", LevelHud::ENTER_CAR, "Get in", &game, "PlayerEnterCarNear");

  // In the car.
  GameObject* carUi = ui.Place(canvas, "CarUI", FULL_SCREEN);
  switcher->carUI = carUi;
  switcher->exitButton = ui.Button(carUi, "BtnExitCar", LevelHud::EXIT_CAR, "Get out", &game, "PlayerExitcar");
  gui.btnPause = ui.Button(carUi, "BtnPause", LevelHud::PAUSE, "||", &game, "SetPause")->gameObject();
  gui.leftLightBtn = ui.Button(carUi, "BtnLeftLight", LevelHud::LEFT_LIGHT, "<", &game, "OnBtnLeftLight")
                         ->gameObject()->GetComponent<td::Image>();
  gui.emergencyBtn = ui.Button(carUi, "BtnEmergency", LevelHud::EMERGENCY, "/!\\", &game, "OnBtnEmergency")
                         ->gameObject()->GetComponent<td::Image>();
  gui.rightLightBtn = ui.Button(carUi, "BtnRightLight", LevelHud::RIGHT_LIGHT, ">", &game, "OnBtnRightLight")
                          ->gameObject()->GetComponent<td::Image>();
  gui.frontLightBtn = ui.Button(carUi, "BtnFrontLight", LevelHud::FRONT_LIGHT, "Lights", &game, "OnBtnFrontLight")
                          ->gameObject()->GetComponent<td::Image>();

  // The horn sounds while the button is held.
  GameObject* horn = ui.Place(carUi, "BtnHorn", LevelHud::HORN);
  horn->AddComponent<td::Image>();
  ui.Label(horn, "Text", {0, 0, LevelHud::HORN.width, LevelHud::HORN.height}, "Horn");
  auto* hornTrigger = horn->AddComponent<td::EventTrigger>();
  td::Ref<GameController3> controller(&game);
  hornTrigger->AddListener(td::EventTriggerType::POINTER_DOWN, [controller](td::PointerEventData&) {
    if (GameController3* g = td::Alive(controller)) g->OnBtnHorn();
  });
  hornTrigger->AddListener(td::EventTriggerType::POINTER_UP, [controller](td::PointerEventData&) {
    if (GameController3* g = td::Alive(controller)) g->OnBtnHornUp();
  });

  gui.sirenBtn = ui.Button(carUi, "BtnSiren", LevelHud::SIREN, "Siren", &game, "OnBtnSirene")->gameObject();

  const Rect gearArea{LevelHud::GEAR_REVERSE.x, LevelHud::GEAR_REVERSE.y, 100, 100};
  GameObject* gears = ui.Place(carUi, "BtnGears", gearArea);
  gui.btnGears = gears->AddComponent<td::Image>();
  ui.Button(gears, "BtnGearReverse", Within(gearArea, LevelHud::GEAR_REVERSE), "R", &game, "OnBtnChangeGear",
         td::Value(-1));
  ui.Button(gears, "BtnGearDrive", Within(gearArea, LevelHud::GEAR_DRIVE), "D", &game, "OnBtnChangeGear", td::Value(1));
  gears->SetActive(!td::vehicle::VehicleSettings::Instance().automaticReverse);

  ui.Button(carUi, "BtnCamera", LevelHud::CAMERA, "Cam", &game, "OnBtnChangeCam");
  gui.resetBtn = ui.Button(carUi, "BtnReset", LevelHud::RESET, "Reset", &game, "OnBtnResetCar")->gameObject();
  ui.Button(carUi, "BtnRefuel", LevelHud::REFUEL, "Fuel", &game, "OnBtnRefuel");

  // Fuel bar, scaled on x from its left edge by the car's Gasoline; its image pulses (the
  // low-fuel warning) while a start check with a low tank plays it.
  GameObject* gas = ui.Place(carUi, "GasIndicator", {20, 560, 200, 24});
  gui.gasIndicator = gas->transform();
  GameObject* gasLevel = ui.Place(gas, "GasLevel", {0, 0, 200, 24});
  gui.gasLevel = gasLevel->AddComponent<td::Image>();
  auto& tweens = td::tween::Tweens::Of(app);
  td::tween::TweenId pulse = tweens.ScaleBy(*gasLevel, Vector3(0, 0.25f, 0), 0.4f);
  tweens.SetLoops(pulse, td::tween::Tweens::LOOP_FOREVER, td::tween::LoopType::YOYO);
  tweens.Pause(*gasLevel);

  // The balance, shown while driving.
  ui.MoneyLabel(carUi, "MoneyLabel", {1000, 660, 260, 40}, *main.AddComponent<PlayerMoney>());

  // Dashboard of the vehicle package: shown and bound when the player gets in.
  GameObject* dashboard = ui.Panel(carUi, "Dashboard", {490, 20, 300, 80}, td::Color(0, 0, 0, 0.5f));
  auto* dash = dashboard->AddComponent<td::vehicle::CarDashboard>();
  dash->panel = dashboard;
  dash->speedText = ui.Label(dashboard, "Speed", {0, 40, 150, 40}, "0");
  dash->rpmText = ui.Label(dashboard, "Rpm", {150, 40, 150, 40}, "");
  dash->gearText = ui.Label(dashboard, "Gear", {0, 0, 300, 40}, "");
  dashboard->SetActive(false);

  // Route arrow and the players count.
  GameObject* arrow = ui.Place(carUi, "RouteArrow", {600, 600, 80, 100});
  auto* navigation = arrow->AddComponent<NavigationTransform>();
  GameObject* arrowPicture = ui.Place(arrow, "Arrow", {0, 20, 80, 80});
  arrowPicture->AddComponent<td::Image>();
  navigation->navigatorObject = arrowPicture;
  navigation->navigatorRect = arrowPicture->GetComponent<td::RectTransform>();
  navigation->distanceText = ui.Label(arrow, "Distance", {0, 0, 80, 20}, "");
  gui.playersCountText = ui.Label(canvas, "PlayersCount", {490, 680, 300, 30}, "");

  BuildMaps(app, canvas, carUi, game);

  // Fuel ran out: a video, cans, or a station.
  GameObject* help = ui.Panel(canvas, "HelpWhenFuelEnded", {390, 250, 500, 220}, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  ui.Label(help, "Message", {0, 120, 500, 80}, "Out of fuel");
  ui.Button(help, "BtnWatchVideo", {30, 30, 200, 60}, "Watch video", &game, "OnBtnRefuel");
  ui.Button(help, "BtnCans", {270, 30, 200, 60}, "Fuel cans", &game, "RefuelWithCans");
  help->SetActive(false);
  gui.helpWhenFuelEnded = help;

  GameObject* cans = ui.Dialog(canvas, "RefuelWithCansDialog", "Fill the tank from cans?");
  td::Button* buy = ui.Button(cans, "BtnBuy", {150, 90, 200, 50}, "Fill up");
  buy->onClick.AddListener([controller] {
    if (GameController3* g = td::Alive(controller))
      if (td::Transform* car = g->GetPlayerCar())
        if (auto* gasoline = car->gameObject()->GetComponent<Gasoline>()) gasoline->BuyGasoline();
  });
  buy->onClick.Bind(cans, "SetActive", td::Value(false));
  gui.refuelWithCansDialog = cans;
  gui.noConnectionDialog = ui.Dialog(canvas, "NoConnectionDialog", "No internet connection");
  gui.noVideoDialog = ui.Dialog(canvas, "NoVideoDialog", "No video available now, try later");
  gui.popup = ui.Dialog(canvas, "Popup", "");
  GameObject* picture = ui.Dialog(canvas, "PopupObject", "");
  gui.popupImage = ui.Place(picture, "Picture", {150, 90, 200, 120})->AddComponent<td::Image>();
  gui.popupObject = picture;

  // Control type, asked for when the level starts.
  GameObject* controls = ui.Panel(canvas, "SelectControlPanel", {340, 300, 600, 160}, td::Color(0, 0, 0, 0.6f));
  ui.Label(controls, "Question", {0, 100, 600, 60}, "Steer with");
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
    td::Button* b = ui.Button(controls, c.name, Within(controlsArea, c.rect), c.caption, &game, "SetControlType",
                           td::Value(c.type));
    b->onClick.Bind(controls, "SetActive", td::Value(false));
  }
  controls->SetActive(false);
  gui.selectControlGui = controls;

  // Pause panel, above everything else of the HUD.
  const Rect pauseArea{440, 160, 400, 400};
  // It opens as the game pauses, so its fade runs in real time.
  GameObject* pause = ui.FadingPanel(canvas, "PausePanel", pauseArea, td::Color(0, 0, 0, 0.8f), true);
  ui.Label(pause, "Title", {0, 340, 400, 50}, "Pause");
  ui.Button(pause, "BtnContinue", Within(pauseArea, LevelHud::CONTINUE), "Continue", &game, "OnBtnContinue");
  ui.Button(pause, "BtnRestart", Within(pauseArea, LevelHud::RESTART), "Restart", &game, "OnBtnRestart");
  ui.Button(pause, "BtnGarage", Within(pauseArea, LevelHud::GARAGE), "Garage", &game, "OnBtnGarage");
  ui.Button(pause, "BtnMenu", Within(pauseArea, LevelHud::MENU), "Menu", &game, "OnBtnMenu");
  auto* share = game.gameObject()->AddComponent<Tarn::NativeShare>();
  share->messageFormat = "Driving around town in {0}";
  ui.Button(pause, "BtnShare", Within(pauseArea, LevelHud::SHARE), "Share", share, "Share");
  gui.pauseGui = pause;
}

void BuildMultiplayerScreens(Application& app, GameController3& game, Hud& hud) {
  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas("MultiplayerCanvas", 1);
  hud.multiplayer = canvas;
  ui.Panel(canvas, "Background", FULL_SCREEN, td::Color(0.05f, 0.1f, 0.2f, 1));
  ui.Label(canvas, "Title", {340, 560, 600, 80}, "Free ride online");
  ui.Button(canvas, "BtnBack", LevelHud::MULTIPLAYER_BACK, "Back", &game, "OnBtnMenu");

  GameObject* nickname = ui.Place(canvas, "NicknameUI", {390, 240, 500, 240});
  ui.Label(nickname, "Prompt", {0, 180, 500, 50}, "Your nickname");
  GameObject* fieldObject = ui.Place(nickname, "NicknameField", Within({390, 240, 500, 240}, LevelHud::NICKNAME_FIELD));
  fieldObject->AddComponent<td::Image>();
  auto* fieldText = ui.Label(fieldObject, "Text", {10, 0, 380, 60}, "");
  auto* field = fieldObject->AddComponent<td::InputField>();
  field->textComponent = fieldText;
  field->SetCharacterLimit(16);
  td::Button* play = ui.Button(nickname, "BtnNicknameOk", Within({390, 240, 500, 240}, LevelHud::NICKNAME_OK),
                               "Play", &game, "OnNicknameEntered");
  fieldObject->AddComponent<InputFieldController>()->button = play;
  game.nicknameUI = nickname;
  game.nicknameField = field;

  // The waiting overlay, above the rest while connecting or joining.
  GameObject* wait = ui.Panel(canvas, "Preloader", FULL_SCREEN, td::Color(0, 0, 0, 0.7f));
  ui.Label(wait, "Text", {340, 330, 600, 60}, "Connecting...");
  game.preloader = wait;
}

// Below the HUD: a full-screen touch surface whose taps the walking player's eyes cast into
// the world, and the buttons over the car parts within reach (children after the surface,
// so above it).
void BuildInteraction(Application& app, InteractiveObjectsActivator& activator) {
  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas("InteractionCanvas", LevelScenes::INTERACTION_CANVAS_ORDER);
  GameObject* surface = ui.Panel(canvas, "TouchSurface", FULL_SCREEN, td::Color(0, 0, 0, 0));
  td::Ref<InteractiveObjectsActivator> eyes(&activator);
  surface->AddComponent<td::EventTrigger>()->AddListener(td::EventTriggerType::POINTER_UP, [eyes](td::PointerEventData& data) {
    if (InteractiveObjectsActivator* a = td::Alive(eyes)) a->OnPointerUp(data);
  });
  canvas->AddComponent<InteractiveCanvas>()->defaultPrefab = LevelScenes::PART_BUTTON_PREFAB;
}

void BuildLevel(Application& app, const TownLayout& plan, Ambience::Cycle cycle) {
  BuildTown(app, plan, cycle);
  BuildTownSystems(app, plan);
  Ambience::AddMusic(app);

  WorldKit world(app);
  GameObject* single = world.Object("SinglePlayerSpawnPoints");
  for (int i = 0; i < LevelScenes::SPAWN_POINT_COUNT; ++i) world.Object(std::to_string(i), single, plan.singlePlayerSpawns[i]);

  GameObject* multi = world.Object("MultiplayerSpawnPoints");
  for (int i = 0; i < LevelScenes::SPAWN_POINT_COUNT; ++i) {
    GameObject* point = world.Object("MP" + std::to_string(i), multi, plan.multiplayerSpawns[i]);
    // Above the road so that only a car standing there occupies it.
    WorldKit::AddBox(*point, {{0, 1.2f, 0}, {3, 2, 5.5f}}, true);
    point->AddComponent<SpawnPointController>()->layers = 1 << CarRecipes::CAR_LAYER;
  }

  world.Object("SinglePlayerContent");

  GameObject* player = world.Object("Player", nullptr, plan.player);
  player->SetTag(Constants::PLAYER_TAG);
  player->SetLayer(LevelScenes::PLAYER_LAYER);
  player->AddComponent<td::Rigidbody>()->SetIsKinematic(true);
  auto* walker = player->AddComponent<PlayerController>();
  walker->interactiveRadius = 2.5f;
  walker->carLayer = 1 << CarRecipes::CAR_LAYER;
  walker->interactiveLayer = 1 << CarRecipes::CAR_LAYER;
  auto* hands = player->AddComponent<PlayerBehaviour>();
  hands->radius = 2.5f;
  hands->interactiveLayer = 1 << CarRecipes::CAR_LAYER;
  GameObject* eyes = world.Child(*player, "FPSCamera", Vector3(0, 1.7f, 0));
  Ambience::AddViewDistances(*eyes->AddComponent<td::Camera>());
  BuildInteraction(app, *eyes->AddComponent<InteractiveObjectsActivator>());

  GameObject* cameraObject = world.Object("CarCamera");
  cameraObject->SetTag(std::string(td::Camera::MAIN_CAMERA_TAG));
  Ambience::AddViewDistances(*cameraObject->AddComponent<td::Camera>());
  auto* carCamera = cameraObject->AddComponent<td::vehicle::CarCamera>();
  carCamera->SetEnabled(false);

  // The level controller and its HUD; the HUD is handed the car when the level binds one,
  // so the two start in either order.
  GameObject* main = world.Object("Main");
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
  BuildDrivingHud(app, *main, *game, *gui, hud);
  BuildMultiplayerScreens(app, *game, hud);
  game->commonCanvas = hud.common;
  game->multiplayerCanvas = hud.multiplayer;
}

}  // namespace

// The first town, a cross of two roads through the centre, turns its sun with the
// environment controller; the second, a ring road round a park, with the simple cycle.
void BuildLevel1(Application& app) { BuildLevel(app, *TownLayout::Of(app, GameScenes::LEVEL_1), Ambience::Cycle::CONTROLLER); }
void BuildLevel2(Application& app) { BuildLevel(app, *TownLayout::Of(app, GameScenes::LEVEL_2), Ambience::Cycle::SIMPLE); }

void AddLevelScenes(Application& app) {
  app.GetPrefabs().Register(LevelScenes::PART_BUTTON_PREFAB, [&app](GameObject& root) {
    constexpr float S = LevelScenes::PART_BUTTON_SIZE;
    root.AddComponent<td::RectTransform>()->SetSizeDelta(td::Vector2(S, S));
    ScreenKit(app).Button(&root, "Button", {0, 0, LevelScenes::PART_BUTTON_SIZE, LevelScenes::PART_BUTTON_SIZE}, "");
  });
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_1), GameScenes::LEVEL_1, BuildLevel1);
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_2), GameScenes::LEVEL_2, BuildLevel2);
}

}  // namespace game
