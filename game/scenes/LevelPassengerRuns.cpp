// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactEvents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "game/Missions/GirlMission.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/MissionScenery.h"
#include "platform/animator/Animator.h"

namespace game {

using td::GameObject;
using Type = MissionScenery::Type;

namespace {

// She waits this far to the right of the lane, on the pavement.
constexpr float KERB_SIDE = 4;
constexpr td::Vector3 PASSENGER_SIZE{0.5f, 1.7f, 0.4f};
// The box is centred on its zone object, so it reaches 4 to each side and 1.5 above and below.
constexpr td::Vector3 ZONE_SIZE{8, 3, 8};
constexpr td::Rect HORN_BUTTON{820, 170, 220, 80};

}  // namespace

// Makes one GirlMission with its routes, and a single passenger and pair of zones that serve all
// of them. A route holds only empty objects marking poses, so adding one to the layout adds no
// colliders or figures.
void BuildPassengerRun(const HudParts& hud, const TownLayout::PassengerRun& run, GameObject& missions) {
  td::Application& app = hud.app;
  WorldKit world(app);
  ScreenKit ui(app);
  GameObject* root = world.Object(run.id, &missions);
  auto* m = root->AddComponent<GirlMission>();
  m->logs = true;
  m->missionID = m->missionName = run.id;
  // An index into girls, which the loop below fills in the order of run.routes: 1 means the object
  // "Route1". Reordering the layout's routes changes which one this picks.
  m->firstGirlPositionIndex = run.firstRoute;

  for (size_t i = 0; i < run.routes.size(); ++i) {
    const TownLayout::PassengerRoute& r = run.routes[i];
    GameObject* route = world.Object("Route" + std::to_string(i), root);
    auto* data = route->AddComponent<GirlMissionData>();
    // She stands off the lane while the start zone, two lines down, stays on the wait position
    // itself; both share its yaw.
    data->startPosition = world.Object("Wait", route, {MissionScenery::Beside(r.wait, KERB_SIDE), r.wait.yaw})->transform();
    data->targetPosition = world.Object("WalkTo", route, {r.walkTo, r.wait.yaw})->transform();
    data->startTriggerPosition = world.Object("StartZone", route, {r.wait.position, r.wait.yaw})->transform();
    data->endTriggerPosition = world.Object("EndZone", route, {r.destination.centre, 0})->transform();
    m->girls.emplace_back(data);
  }

  m->startTransform = world.Object("PassengerSpot", root)->transform();
  m->targetTransform = world.Object("PassengerTarget", root)->transform();
  // Parented to the start spot, so moving the spot carries her along.
  GameObject* girl = world.Object("Passenger", m->startTransform->gameObject());
  // Raised by half her height, 0.85, so the box spans 0 to 1.7 and the passenger object's origin
  // is at her feet.
  GameObject* figure = world.Child(*girl, "Figure", td::Vector3(0, PASSENGER_SIZE.y / 2, 0));
  WorldKit::AddBox(*figure, {{0, 0, 0}, PASSENGER_SIZE}, true);
  MissionScenery::Look(*figure, PASSENGER_SIZE, td::Color(0.9f, 0.3f, 0.6f, 1));
  figure->AddComponent<td::animator::Animator>();
  m->girlTransform = girl->transform();

  // The zones are placed by the route in use; their boxes are round their object.
  td::TriggerEvents* start = world.EventBox(root, "StartMarker", {{0, 0, 0}, ZONE_SIZE}, CarRecipes::CAR_MASK);
  start->enter.Bind(m, "StartIfAvailable");
  MissionScenery::Own(*start->gameObject(), *m, Type::DISABLE_OWNED);
  MissionScenery::MapIcon(*start->gameObject(), MissionScenery::START_ICON_TINT);
  m->startTrigger = start->gameObject();
  GameObject* end = world.TriggerBox(root, "Destination", {{0, 0, 0}, ZONE_SIZE});
  // Unlike the start zone, which binds an event to the mission, this one reports through a
  // component that holds the mission and its own layer mask.
  auto* finish = end->AddComponent<GirlFinishController>();
  finish->girl = m;
  finish->mask = CarRecipes::CAR_MASK;
  MissionScenery::Own(*end, *m, Type::ENABLE_OWNED);
  m->endTrigger = end;

  // The buttons of all runs share one rectangle, so the run id in the name is what tells them
  // apart.
  m->hornButton = ui.Button(hud.carUi, "BtnCallPassenger_" + run.id, HORN_BUTTON, "Horn: call her in");
  // The reward is read into the text once, here; changing it on the mission later leaves the panel
  // showing the old amount.
  m->successUI = MissionScenery::ResultPanel(ui, hud.canvas, "PassengerDone_" + run.id, "Thanks for the ride! +" + std::to_string(m->reward));
}

}  // namespace game
