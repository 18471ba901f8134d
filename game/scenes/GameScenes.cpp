// SPDX-License-Identifier: MIT
#include "game/scenes/GameScenes.h"

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Flow/Build.h"
#include "game/Flow/MainMenuController.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/ScreenFader.h"
#include "game/Ads/AdsShower.h"
#include "game/Flow/SelectLevelController.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ContentSettings.h"
#include "game/UI/IconArt.h"
#include "game/UI/PanelFades.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/Ambience.h"
#include "game/scenes/GarageScene.h"
#include "game/scenes/Showroom.h"
#include "game/Driving/OrbitCameras.h"
#include "game/scenes/TownLayout.h"
#include "game/scenes/TownMapPicture.h"

namespace game {
namespace {

using td::Application;
using td::GameObject;
using td::Rect;

const Rect FULL_SCREEN = ScreenKit::FULL_SCREEN;

// Two objects carry the scene: Startup holds the version data and the screen lock setting, and the
// logo holds the fader. There is no button, so the way on to the menu is the scene name handed to
// the fader.
void BuildInit(Application& app) {
  GameObject* startup = WorldKit(app).Object("Startup");
  auto* build = startup->AddComponent<BuildBehaviour>();
  build->bundleName = GameScenes::BUNDLE_NAME;
  build->buildVersion = GameScenes::VERSION;
  build->code = GameScenes::VERSION_CODE;
  // The same code goes to BuildBehaviour and to Patches; take both from the one constant so that
  // they cannot disagree.
  startup->AddComponent<Patches>()->newVersionCode = GameScenes::VERSION_CODE;
  startup->AddComponent<LockScreenController>()->useSystemSettings = false;  // never dim while driving

  ScreenKit ui(app);
  GameObject* logo = ui.Place(ui.Canvas(), "Logo", FULL_SCREEN);
  logo->AddComponent<td::Image>();
  auto* fader = logo->AddComponent<ScreenFader>();
  fader->showLogoDelay = GameScenes::LOGO_SECONDS;
  fader->nextLevelName = Constants::MENU_SCENE;
}

// The controller is added first because the buttons need it as their target. Its references to the
// panels are filled in at the end, once those objects exist.
void BuildMenu(Application& app) {
  GameObject* menu = WorldKit(app).Object("Menu");
  auto* c = menu->AddComponent<MainMenuController>();
  c->playLevel = TarnScene::SELECT_LEVEL;
  c->garageLevel = TarnScene::GARAGE;
  c->freeRideLevel = TarnScene::LEVEL_1;
  menu->AddComponent<QuitOnEscapeOrBack>();
  // The menu's shower makes the ads manager the rest of the game uses; it shows an
  // interstitial after its start delay when the settings want ads in the main menu.
  auto* ads = menu->AddComponent<Tarn::AdsShower>();
  auto adsSettings = Tarn::AdsSettingsV2::Instance();
  // With no settings instance the type is MANUALLY, the same as when the settings turn menu ads
  // off.
  ads->type = adsSettings && adsSettings->adsInMainMenu ? Tarn::AdsShower::AdShowType::AT_START
                                                        : Tarn::AdsShower::AdShowType::MANUALLY;
  Ambience::AddMusic(app);

  // Behind the menu: the player's current car in the showroom, the camera idling round it.
  // No drag area: every touch on the menu is for its buttons.
  Showroom showroom = Showroom::Build(app);
  // Closer than the garage's view, so the car shows either side of the button column.
  showroom.orbit->distance = 5.5f;
  // Before the player has chosen one, the catalogue's first car, as the garage opens with.
  auto catalogue = ContentSettings::Instance();
  auto car = catalogue ? catalogue->CurrentCarOrFirst() : nullptr;
  // With no catalogue or no car in it the showroom stays empty and the menu still works. The model
  // hangs under the showroom's container.
  if (car) car->InstantiateGarageModel(td::Vector3::Zero(), td::Quaternion::Identity(), showroom.container->transform());

  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas();
  GameObject* panel = ui.Place(canvas, "MenuPanel", FULL_SCREEN);
  // A shaded column behind the buttons, so they stand out from the picture.
  ui.Panel(panel, "ButtonColumn", {510, 80, 260, 500}, td::Color(0, 0, 0, 0.35f))->GetComponent<td::Image>()->raycastTarget =
      false;
  // `method` is the handler's name as text, so renaming a MainMenuController method means changing
  // it here too; the compiler does not notice a mismatch.
  struct Entry {
    const char* name;
    const char* caption;
    const char* method;
    Rect rect;
  };
  // Rectangles are x, y, width, height with y growing upwards. The six main buttons are 60 high
  // and 80 apart, from y 500 down to 100, so they span 100 to 560 and leave 20 free at both ends
  // of the shaded column (80 to 580). A seventh would need a taller column.
  const Entry entries[] = {
      {"BtnPlay", "Play", "OnBtnPlay", {540, 500, 200, 60}},
      {"BtnGarage", "Garage", "OnBtnGarage", {540, 420, 200, 60}},
      {"BtnFreeRide", "Free ride", "OnBtnFreeRide", {540, 340, 200, 60}},
      {"BtnMore", "More games", "OnBtnMore", {540, 260, 200, 60}},
      {"BtnRate", "Rate", "OnBtnRate", {540, 180, 200, 60}},
      {"BtnExit", "Exit", "OnBtnExit", {540, 100, 200, 60}},
      {"BtnVk", "VK", "OnBtnVk", {40, 40, 80, 80}},
      {"BtnFb", "FB", "OnBtnFb", {140, 40, 80, 80}},
  };
  for (const Entry& e : entries) ui.Button(panel, e.name, e.rect, e.caption, c, e.method);

  // It is a child of the canvas, beside MenuPanel and not inside it, so the controller can hide
  // the menu and show this separately.
  GameObject* loading = app.Instantiate("LoadingScreen", canvas->transform());
  loading->SetName("LoadingLabel");
  loading->SetActive(false);

  // Drawn last, so above the menu while it is shown.
  GameObject* exitPanel = ui.FadingPanel(canvas, "ExitPanel", {340, 160, 600, 400}, td::Color::White());
  // Positions inside the exit panel count from the panel's own corner, not the screen's. The lower
  // row fills its 600 width as 40 + 240 + 40 + 240 + 40.
  ui.Label(exitPanel, "Question", {0, 260, 600, 100}, "Leave the game?");
  ui.Button(exitPanel, "BtnExitOk", {40, 40, 240, 60}, "Exit", c, "OnBtnExitOk");
  GameObject* tryOurGames =
      ui.Button(exitPanel, "BtnTryOurGames", {320, 40, 240, 60}, "Try our games", c, "OnBtnExitTryOurGames")
          ->gameObject();
  // Stay is bound to the panel's own GUIGroup, so it closes the panel without going through the
  // menu controller. This relies on FadingPanel having put that component on the panel.
  ui.Button(exitPanel, "BtnExitCancel", {180, 140, 240, 60}, "Stay", exitPanel->GetComponent<GUIGroup>(), "Hide");

  c->menuPanel = panel;
  c->loadingLbl = loading;
  c->exitPanel = exitPanel;
  c->btnTryOurGames = tryOurGames;
}

// `levelName` serves as object name, caption, Level name and key of the town's layout. It must
// name a town that TownLayout knows, since the layout is dereferenced without a check.
td::Button* LevelButton(ScreenKit& ui, GameObject* parent, const char* levelName, Rect rect, bool locked,
                        const char* openedBy) {
  td::Button* button = ui.Button(parent, levelName, rect, levelName);
  GameObject* go = button->gameObject();
  auto* level = go->AddComponent<Level>();
  level->levelName = levelName;
  level->isLocked = locked;
  level->openingLevelName = openedBy;
  // The click goes to the Level on the button itself, not to the scene's controller, so each
  // button carries its own name and lock state.
  button->onClick.Bind(level, "OnBtnLevel");
  // The town's own map on the button, its name under it.
  td::Image* preview = ui.Place(go, "Preview", {12, 40, rect.width - 24, rect.height - 52})->AddComponent<td::Image>();
  preview->sprite = td::Sprite::FromTexture(TownMapPicture::Draw(*TownLayout::Of(parent->GetApplication(), levelName), 256));
  // The picture covers most of the button, so it must leave touches to the button behind it.
  preview->raycastTarget = false;
  if (auto* caption = go->transform()->Find(ScreenKit::CAPTION_NAME))
    if (auto* place = caption->gameObject()->GetComponent<td::RectTransform>()) place->SetSizeDelta({rect.width, 40});
  // Made whatever `locked` says, under the child name that Level defines. It comes after the
  // preview so that it is drawn over it: on a 250 by 200 button it sits at 200, 150, which is 10
  // from the right and top edges and overlaps the map.
  td::Image* lock = ui.Place(go, Level::LOCK_CHILD_NAME, {rect.width - 50, rect.height - 50, 40, 40})->AddComponent<td::Image>();
  lock->sprite = IconArt::SpriteOf(parent->GetApplication(), Icon::LOCK);
  lock->color = td::Color(0.95f, 0.75f, 0.2f, 1);
  return button;
}

void BuildSelectLevel(Application& app) {
  GameObject* main = WorldKit(app).Object("SelectLevel");
  main->SetTag(Constants::MAIN_TAG);
  auto* c = main->AddComponent<SelectLevelController>();
  // The towns are listed here by TarnScene value and again below by name for their buttons; a new
  // town needs both.
  c->levels = {TarnScene::LEVEL_1, TarnScene::LEVEL_2};

  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas();
  ui.Backdrop(canvas);
  GameObject* panel = ui.Place(canvas, "SelectPanel", FULL_SCREEN);
  c->label = ui.Label(panel, "Label", {340, 640, 600, 60}, "");
  // These strings are the values SetGameType receives as well as part of the button names, so they
  // are not free text. The captions pair with them by index.
  const char* types[] = {"FREE_RIDE", "RACE", "MULTIPLAYER_FREE_RIDE"};
  const char* typeCaptions[] = {"Free ride", "Race", "Multiplayer"};
  for (int i = 0; i < 3; ++i) {
    std::string name = std::string("Btn") + types[i];
    ui.Button(panel, name, Rect(200.0f + 340.0f * i, 540, 200, 60), typeCaptions[i], c, "SetGameType",
               td::Value(types[i]));
  }
  // Only the caption counts from one: the button "Start 1" is named BtnStart0 and passes 0 to
  // SetStartPoint.
  for (int i = 0; i < 3; ++i) {
    std::string name = "BtnStart" + std::to_string(i);
    std::string caption = "Start " + std::to_string(i + 1);
    ui.Button(panel, name, Rect(200.0f + 340.0f * i, 440, 200, 60), caption, c, "SetStartPoint",
               td::Value(i));
  }
  LevelButton(ui, panel, GameScenes::LEVEL_1, {340, 160, 250, 200}, false, "");
  // The second town opens once the first is complete, and only for single-player games.
  td::Button* second = LevelButton(ui, panel, GameScenes::LEVEL_2, {690, 160, 250, 200}, true, GameScenes::LEVEL_1);

  c->selectPanel = panel;
  c->singplePlayerLevels = {td::Ref<GameObject>(second->gameObject())};
}

// Shows its own instance of the menu's loading prefab, left active here because it is the scene's
// whole picture while SceneLoader works.
void BuildPreloader(Application& app) {
  WorldKit(app).Object("Loader")->AddComponent<Tarn::SceneLoader>();
  app.Instantiate("LoadingScreen", ScreenKit(app).Canvas()->transform());
}

}  // namespace

// Must run before the menu or the preloader is built, as both instantiate "LoadingScreen" by name.
void RegisterScreenPrefabs(Application& app) {
  // The loading screen of the menu and the preloader: a caption over the whole screen.
  app.GetPrefabs().Register("LoadingScreen", [&app](GameObject& root) {
    root.AddComponent<td::RectTransform>();
    auto* r = root.GetComponent<td::RectTransform>();
    // Anchors at opposite corners with no extra size make the root as large as its parent,
    // whatever the canvas measures.
    r->SetAnchors(td::Vector2::Zero(), td::Vector2::One());
    r->SetSizeDelta(td::Vector2::Zero());
    auto* text = td::CreateUiObject(app, "Text", root.transform())->AddComponent<td::Text>();
    text->text = "Loading...";
    text->alignment = td::TextAnchor::MIDDLE_CENTER;
  });
}

// Ties each scene's build index and name to its builder. Both keys matter: the logo's fader goes
// on by name, while the menu controller holds TarnScene values, so a pair that does not match
// would lead to the wrong scene.
void AddMenuScenes(Application& app) {
  using Tarn::BuildIndex;
  app.AddScene(BuildIndex(TarnScene::INIT), Constants::INIT_SCENE, BuildInit);
  app.AddScene(BuildIndex(TarnScene::MENU), Constants::MENU_SCENE, BuildMenu);
  app.AddScene(BuildIndex(TarnScene::GARAGE), GameScenes::GARAGE, BuildGarage);
  app.AddScene(BuildIndex(TarnScene::SELECT_LEVEL), GameScenes::SELECT_LEVEL, BuildSelectLevel);
  app.AddScene(BuildIndex(TarnScene::PRELOADER), Constants::LOAD_SCENE, BuildPreloader);
}

}  // namespace game
