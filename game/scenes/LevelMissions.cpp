// SPDX-License-Identifier: MIT
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/ContactEvents.h"
#include "engine/ui/Text.h"
#include "game/Missions/DeliveryMission.h"
#include "game/Missions/MissionManager.h"
#include "game/Missions/MissionObject.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/LevelSections.h"
#include "game/scenes/MissionScenery.h"
#include "game/scenes/TownLayout.h"

namespace game {

using td::GameObject;
using MOType = MissionObject::MissionObjectType;

namespace {

// Builds a town's missions under one "Missions" object inside the single-player content.
// BuildMissions walks the layout's mission markers, convoys and passenger runs and hands each
// entry to the builder for it. A delivery ties a start zone, a destination zone, a timer label and
// a help panel to one DeliveryMission, which the zones call by method name.
constexpr float DELIVERY_SECONDS = 120;
constexpr int DELIVERY_REWARD = 500;
constexpr td::Rect TUTORIAL_AREA{340, 200, 600, 320};

void Own(GameObject& go, Mission& mission, MOType type) { MissionScenery::Own(go, mission, type); }

// The first-time help of a delivery: what to do, and the button that starts it.
GameObject* TutorialPanel(ScreenKit& ui, GameObject* canvas, const std::string& id) {
  // Child rectangles count from the panel's own corner: the button at x 200, 200 wide, sits in the
  // middle of the 600 wide panel.
  GameObject* panel = ui.Panel(canvas, "Tutorial_" + id, TUTORIAL_AREA, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  ui.Label(panel, "Message", {20, 120, 560, 160},
           "Drive to the marked place before the time runs out. The arrow shows the way.");
  // The mission wires the button to its start and closes the panel itself.
  ui.Button(panel, "BtnStart", {200, 30, 200, 60}, "Start");
  return panel;
}

void Delivery(const HudParts& hud, const TownLayout::MissionMarker& marker, GameObject& missions,
              NavigationTransform* arrow) {
  WorldKit world(hud.app);
  ScreenKit ui(hud.app);
  GameObject* go = world.Object(marker.id, &missions);
  auto* mission = go->AddComponent<DeliveryMission>();
  mission->logs = true;
  mission->missionID = marker.id;
  mission->missionName = marker.id;
  // A marker time of zero or less selects the default: 0 gives 120 seconds, 90 stays 90.
  mission->missionTime = marker.seconds > 0 ? marker.seconds : DELIVERY_SECONDS;
  mission->reward = DELIVERY_REWARD;
  mission->navigation = arrow;

  MissionScenery::StartZone(hud.app, go, *mission, marker.start, mission, "StartMission");

  td::TriggerEvents* destination = world.EventBox(go, "Destination", marker.destination, CarRecipes::CAR_MASK);
  // The method is named by a string, so renaming Arrive on the mission means changing it here too.
  destination->enter.Bind(mission, "Arrive");
  Own(*destination->gameObject(), *mission, MOType::ENABLE_OWNED);
  mission->destination = destination->gameObject();

  mission->timerText = MissionScenery::TimerLabel(ui, hud.canvas, *mission, marker.id);
  mission->firstTimeTutorial = TutorialPanel(ui, hud.canvas, marker.id);
}

}  // namespace

void BuildMissions(const HudParts& hud, const TownLayout& layout, GameObject& singlePlayerContent) {
  GameObject* missions = WorldKit(hud.app).Object("Missions", &singlePlayerContent);
  missions->AddComponent<MissionManager>();
  // Looked up once and shared by all deliveries, so the arrow must be on the HUD canvas before the
  // missions are built.
  auto* arrow = hud.canvas->GetComponentInChildren<NavigationTransform>(true);
  for (const TownLayout::MissionMarker& marker : layout.missionMarkers) {
    // Only the first kind is a delivery; a marker of any other kind falls through to the cargo
    // builder.
    if (marker.kind == TownLayout::MISSION_KINDS[0]) Delivery(hud, marker, *missions, arrow);
    else BuildCargoMission(hud, marker, *missions);
  }
  for (const TownLayout::Convoy& convoy : layout.convoys) BuildConvoy(hud, convoy, *missions);
  for (const TownLayout::PassengerRun& run : layout.passengerRuns) BuildPassengerRun(hud, run, *missions);
}

}  // namespace game
