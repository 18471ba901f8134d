// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Flow/TarnScene.h"
#include "game/Level/GameController3.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CpController.h"
#include "game/Missions/RaceController.h"
#include "game/Missions/RaceInfo.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarBodyMesh.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/MissionScenery.h"
#include "game/scenes/TownLayout.h"

namespace game {
namespace {

using td::GameObject;
using td::Rect;

constexpr float POST_SIDE = 0.4f;  // metres
constexpr float BANNER_HEIGHT = 0.8f;  // metres
constexpr float BANNER_DEPTH = 0.15f;
constexpr float BANNER_DROP = 0.1f;    // its top below the posts' tops
constexpr float BANNER_GLOW = 0.6f;
constexpr td::Color RACE_COLOUR{0.9f, 0.1f, 0.1f, 1};  // the race's colour on the maps too

// A race of the town, in the single-player content (races are not run in a room): the zone
// (on the GPS map) that offers it, the start, the track switch and the layouts, hidden
// until the race is driven on them. The switch has no children, since choosing a layout
// hides the switch's own children.
void BuildRace(td::Application& app, GameObject* parent, const TownLayout::Race& race, const std::string& name) {
  WorldKit world(app);
  GameObject* root = world.Object(name, parent);
  GameObject* zone = world.TriggerBox(root, "Zone", race.zone);
  auto* info = zone->AddComponent<RaceInfo>();
  info->raceName = race.name;
  info->laps = race.laps;
  info->blockTime = race.blockTime;
  info->loadingScene = static_cast<TarnScene>(app.GetActiveScene().buildIndex);
  info->layers = CarRecipes::CAR_MASK;
  info->spawnPoint = world.Object("Start", root, race.start)->transform();
  auto* icon = zone->AddComponent<MapProjectable>();
  icon->SetTint(RACE_COLOUR);
  icon->icon = IconArt::SpriteOf(app, Icon::MISSION);
  icon->scale = LevelScenes::MAP_ICON_SCALE;

  auto* track = world.Object("Track", root)->AddComponent<CpController>();
  GameObject* layouts = world.Object("Layouts", root);
  for (size_t i = 0; i < race.layouts.size(); ++i) {
    GameObject* layout = world.Object("Layout" + std::to_string(i), layouts);
    auto* chain = world.Object(CpController::CHAIN_CHILD_NAME, layout)->AddComponent<Checkpoints>();
    for (size_t k = 0; k < race.layouts[i].size(); ++k) {
      const TownLayout::RaceGate& g = race.layouts[i][k];
      GameObject* gate = world.Object("Gate" + std::to_string(k), chain->gameObject(), g.pose);
      const float h = LevelScenes::RACE_GATE_HEIGHT;
      WorldKit::AddBox(*gate, {{0, h / 2, 0}, {g.width, h, LevelScenes::RACE_GATE_DEPTH}}, true);
      // Trigger volumes are not drawn: two posts beside the road show the gate to pass.
      for (const float side : {-1.0f, 1.0f}) {
        GameObject* post = world.Child(*gate, side < 0 ? "PostLeft" : "PostRight", {side * (g.width / 2 + POST_SIDE), h / 2, 0});
        WorldKit::AddBox(*post, {{0, 0, 0}, {POST_SIDE, h, POST_SIDE}}, false);
      }
      // A banner across the top, from post to post: its ends inside the posts, its top
      // below theirs and thinner than they are, so no face of it lies on one of theirs.
      GameObject* banner = world.Child(*gate, "Banner", {0, h - BANNER_DROP - BANNER_HEIGHT / 2, 0});
      MissionScenery::Glowing(*banner, CarBodyMesh::BuildLamp({g.width + POST_SIDE * 2, BANNER_HEIGHT, BANNER_DEPTH}),
                              RACE_COLOUR, BANNER_GLOW);
      gate->AddComponent<Checkpoint>()->layers = CarRecipes::CAR_MASK;
      gate->SetActive(false);
      chain->checkpoints.push_back(gate->transform());
    }
    layout->SetActive(false);
    track->levels.push_back(layout);
  }
}

}  // namespace

void BuildRaces(const HudParts& hud, const TownLayout& layout) {
  td::Application& app = hud.app;
  for (size_t i = 0; i < layout.races.size(); ++i)
    BuildRace(app, td::Alive(hud.game.singlePlayerContent), layout.races[i], LevelScenes::RACE + std::to_string(i));

  ScreenKit ui(app);
  auto* race = hud.main.AddComponent<RaceController>();
  race->navigator = hud.canvas->GetComponentInChildren<NavigationTransform>(true);

  GameObject* readouts = ui.Place(hud.canvas, "RaceHud", ScreenKit::FULL_SCREEN);
  race->raceHud = readouts;
  race->lapText = ui.Label(readouts, "RaceLap", LevelHud::RACE_LAP, "");
  race->timeText = ui.Label(readouts, "RaceTime", LevelHud::RACE_TIME, "");
  race->lapTimeText = ui.Label(readouts, "RaceLapTime", LevelHud::RACE_LAP_TIME, "");
  race->bestText = ui.Label(readouts, "RaceBest", LevelHud::RACE_BEST, "");
  race->countdownText = ui.Label(readouts, "RaceCountdown", LevelHud::RACE_COUNTDOWN, "");
  race->countdownText->fontSize = 48;
  readouts->SetActive(false);

  const Rect offerArea = LevelHud::RACE_OFFER;
  GameObject* offer = ui.Panel(hud.canvas, "RaceOfferPanel", offerArea, td::Color(0, 0, 0, 0.7f));
  auto* holder = offer->AddComponent<RaceInfoHolder>();
  holder->raceNameText = ui.Label(offer, "RaceName", {0, 190, offerArea.width, 50}, "");
  ui.Label(offer, "RaceLapsCaption", {0, 150, offerArea.width / 2, 40}, "Laps");
  holder->lapsText = ui.Label(offer, "RaceLaps", {offerArea.width / 2, 150, offerArea.width / 2, 40}, "");
  race->offerHolder = holder;
  race->offerBestText = ui.Label(offer, "RaceOfferBest", {0, 100, offerArea.width, 40}, "");
  ui.Button(offer, "BtnRaceStart", ScreenKit::Within(offerArea, LevelHud::RACE_START), "Start", race, "OnBtnStartRace");
  race->trackButton =
      ui.Button(offer, "BtnRaceTrack", ScreenKit::Within(offerArea, LevelHud::RACE_TRACK), "Track", race, "OnBtnNextTrack")
          ->gameObject();
  race->offerPanel = offer;
  offer->SetActive(false);

  const Rect resultArea = LevelHud::RACE_RESULT;
  GameObject* result = ui.FadingPanel(hud.canvas, "RaceResultPanel", resultArea, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  race->resultTitleText = ui.Label(result, "RaceResultTitle", {0, 160, resultArea.width, 50}, "");
  race->resultTimeText = ui.Label(result, "RaceResultTime", {0, 120, resultArea.width, 40}, "");
  race->resultBestText = ui.Label(result, "RaceResultBest", {0, 85, resultArea.width, 35}, "");
  ui.Button(result, "BtnRaceRestart", ScreenKit::Within(resultArea, LevelHud::RACE_RESTART), "Restart", race,
            "OnBtnRestartRace");
  ui.Button(result, "BtnRaceLeave", ScreenKit::Within(resultArea, LevelHud::RACE_LEAVE), "Leave", race, "OnBtnLeaveRace");
  race->resultPanel = result;
}

}  // namespace game
