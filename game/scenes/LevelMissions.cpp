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
#include "game/scenes/TownLayout.h"

namespace game {

using td::GameObject;
using MOType = MissionObject::MissionObjectType;

namespace {

// The start marker: a zone round the marker's pose that a car drives into.
constexpr td::Vector3 START_ZONE_SIZE{6, 3, 6};
constexpr float DELIVERY_SECONDS = 120;
constexpr int DELIVERY_REWARD = 500;
constexpr td::Rect TIMER_AREA{590, 560, 100, 36};
constexpr td::Rect TUTORIAL_AREA{340, 200, 600, 320};

void Own(GameObject& go, Mission& mission, MOType type) {
  auto* mo = go.AddComponent<MissionObject>();
  mo->owner = &mission;
  mo->type = type;
}

// The first-time help of a delivery: what to do, and the button that starts it.
GameObject* TutorialPanel(ScreenKit& ui, GameObject* canvas, const std::string& id) {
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
  mission->missionTime = DELIVERY_SECONDS;
  mission->reward = DELIVERY_REWARD;
  mission->navigation = arrow;

  const Box startZone{marker.start.position + td::Vector3(0, START_ZONE_SIZE.y / 2, 0), START_ZONE_SIZE};
  td::TriggerEvents* start = world.EventBox(go, "StartMarker", startZone, CarRecipes::CAR_MASK);
  start->enter.Bind(mission, "StartMission");
  Own(*start->gameObject(), *mission, MOType::DISABLE_OWNED);

  td::TriggerEvents* destination = world.EventBox(go, "Destination", marker.destination, CarRecipes::CAR_MASK);
  destination->enter.Bind(mission, "Arrive");
  Own(*destination->gameObject(), *mission, MOType::ENABLE_OWNED);
  mission->destination = destination->gameObject();

  td::Text* timer = ui.Label(hud.canvas, "MissionTimer_" + marker.id, TIMER_AREA, "");
  Own(*timer->gameObject(), *mission, MOType::ENABLE_OWNED);
  mission->timerText = timer;
  mission->firstTimeTutorial = TutorialPanel(ui, hud.canvas, marker.id);
}

}  // namespace

void BuildMissions(const HudParts& hud, const TownLayout& layout, GameObject& singlePlayerContent) {
  GameObject* missions = WorldKit(hud.app).Object("Missions", &singlePlayerContent);
  missions->AddComponent<MissionManager>();
  auto* arrow = hud.canvas->GetComponentInChildren<NavigationTransform>(true);
  for (const TownLayout::MissionMarker& marker : layout.missionMarkers) Delivery(hud, marker, *missions, arrow);
}

}  // namespace game
