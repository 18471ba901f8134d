// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/physics/ContactEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Missions/CoroutineHost.h"
#include "game/Missions/TupleMissionController.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/MissionScenery.h"

namespace game {

using td::GameObject;

namespace {

// The column drives gently and keeps its gaps by the computer driver's look-ahead.
constexpr float CONVOY_KMH = 30;
// A van, a car of the catalogue that reads as a convoy from afar.
constexpr size_t CONVOY_MODEL = 1;
// The two areas below are measured inside this panel: the countdown row covers heights 5 to 45 and
// the distance row 45 to 85, so both fit the panel's 90 without overlapping. Changing one height
// means checking the other two rectangles.
constexpr td::Rect MISSION_PANEL{440, 600, 400, 90};
constexpr td::Rect DISTANCE_AREA{0, 45, 400, 40};
constexpr td::Rect COUNTDOWN_AREA{0, 5, 400, 40};

// A dialog whose OK button also makes the job inactive until its reset.
GameObject* EndPanel(ScreenKit& ui, GameObject* canvas, const std::string& name, const std::string& message,
                     TupleMissionController& job) {
  GameObject* panel = ui.Dialog(canvas, name, message);
  // The button is looked up by the name Dialog gives it and used without a check, so the two names
  // must stay in step.
  panel->transform()->Find("BtnOk")->gameObject()->GetComponent<td::Button>()->onClick.Bind(&job, "OnMakeMissionInactive");
  return panel;
}

}  // namespace

// Builds one convoy job under a host object named by the convoy's id. The mission controller comes
// first, because the column, the end zone, the start marker and both result dialogs are all wired
// to it. The world objects hang under the host, while the panels go on the shared HUD canvas.
void BuildConvoy(const HudParts& hud, const TownLayout::Convoy& convoy, GameObject& missions) {
  td::Application& app = hud.app;
  WorldKit world(app);
  ScreenKit ui(app);
  GameObject* host = world.Object(convoy.id, &missions);
  host->AddComponent<CoroutineHost>();
  GameObject* controller = world.Object("Controller", host);
  auto* job = controller->AddComponent<TupleMissionController>();
  job->gameController = &hud.game;

  GameObject* route = world.Object("Route", host);
  // Points are created in route order, so child i of the route object stands for route[i].
  for (size_t i = 0; i < convoy.route.size(); ++i) world.Object("Point" + std::to_string(i), route, {convoy.route[i], 0});

  // The preferred model is clamped to the last one: with a single model min(1, 0) picks index 0,
  // with three it stays 1. The catalogue must hold at least one model, since size() - 1 wraps
  // round on an empty one.
  const CarModelSpec& model = CarPrefabs::Models()[std::min(CONVOY_MODEL, CarPrefabs::Models().size() - 1)];
  auto* column = world.Object("Column", host)->AddComponent<CortageColumn>();
  column->controller = job;
  column->prefab = model.PrefabName(CarModelKind::CONVOY);
  // Positions and yaws are parallel lists: entry i of both describes the same car, so they must
  // grow together.
  for (const Pose& pose : convoy.cars) {
    column->positions.push_back(pose.position);
    column->yaws.push_back(pose.yaw);
  }
  column->route = route->transform();
  column->maximumSpeed = CONVOY_KMH;
  column->crashMask = CarRecipes::CAR_MASK;

  GameObject* end = world.Object("EndZone", host, {convoy.destination.centre, 0});
  auto* endZone = end->AddComponent<CortageZone>();
  endZone->controller = job;
  endZone->kind = CortageZone::Kind::END;
  // Half the longer side of the destination: an area of 20 by 12 gives a radius of 10. The circle
  // reaches the ends of the long axis and spills over the short sides.
  endZone->radius = std::max(convoy.destination.size.x, convoy.destination.size.z) / 2;
  job->endTrigger = end;

  // The start box is filtered by the car mask, and entering it calls OnMissionStart on this
  // convoy's controller.
  td::TriggerEvents* offer = world.EventBox(host, "StartMarker", convoy.start, CarRecipes::CAR_MASK);
  offer->enter.Bind(job, "OnMissionStart");
  MissionScenery::MapIcon(*offer->gameObject(), MissionScenery::START_ICON_TINT);
  job->startTrigger = offer->gameObject();

  const std::string& id = convoy.id;
  // The id in the panel names keeps the convoys apart, as they all share one canvas.
  GameObject* panel = ui.Panel(hud.canvas, "ConvoyPanel_" + id, MISSION_PANEL, td::Color(0.1f, 0.1f, 0.1f, 0.7f));
  job->missionUI = panel;
  GameObject* distance = ui.Place(panel, "Distance", DISTANCE_AREA);
  job->distanceText = ui.Label(distance, "Text", {0, 0, DISTANCE_AREA.width, DISTANCE_AREA.height}, "");
  job->distanceGUI = distance;
  GameObject* out = ui.Place(panel, "OutOfCortage", COUNTDOWN_AREA);
  job->outOfCortageText = ui.Label(out, "Text", {0, 0, COUNTDOWN_AREA.width, COUNTDOWN_AREA.height}, "");
  job->targetIndicatorGUI = out;
  job->successUI = EndPanel(ui, hud.canvas, "ConvoySuccess_" + id, "The convoy arrived: full tank!", *job);
  // Built with an empty message, because the reason differs from one failure to the next; the
  // controller gets the text component to write it into.
  GameObject* fail = EndPanel(ui, hud.canvas, "ConvoyFailed_" + id, "", *job);
  job->failReasonText = fail->transform()->Find("Message")->gameObject()->GetComponent<td::Text>();
  job->failUI = fail;
}

}  // namespace game
