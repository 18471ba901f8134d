// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/physics/ContactEvents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveObject.h"
#include "game/Missions/BoxesMission.h"
#include "game/Missions/FreightMissionController.h"
#include "game/Missions/ObjectTransportationMission.h"
#include "game/Missions/WheelsMission.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/MissionScenery.h"
#include "game/scenes/TownLayout.h"

namespace game {

using td::GameObject;
using Type = MissionScenery::Type;

namespace {

// Used by Seconds as the fallback countdown for a marker that gives no time of its own.
constexpr float CARGO_SECONDS = 300;
// Metres from the marker's lane to the goods beside the road, and between boxes.
constexpr float GOODS_SIDE = 4;
constexpr float BOX_SPACING = 1.5f;
// Tied to the `i - 1` in Boxes, which centres a row of exactly three; another count would shift
// the row to one side of the goods spot.
constexpr int BOX_COUNT = 3;
// The parked car of the wheels kind stands on a lift beside the road.
constexpr float LIFT_SIDE = 7;
// Width, height and length in the car's own axes. The wheel positions in Wheels are derived from
// it, so resizing the body moves the wheels along with it.
constexpr td::Vector3 PARKED_BODY{1.8f, 1.2f, 4.2f};
// Thin along x, the axle's direction. The collider and the visible shape both take this size, so
// they stay matched.
constexpr td::Vector3 TYRE{0.4f, 0.7f, 0.7f};

// Holds references to the arguments of BuildCargoMission and lives only for that call. Listeners
// that run later must capture the objects they need, never this struct.
struct CargoParts {
  td::Application& app;
  const HudParts& hud;
  GameObject* root;
  const TownLayout::MissionMarker& marker;
};

// A zero or negative time counts as unset: 0 gives 300 seconds, 90 stays 90.
float Seconds(const TownLayout::MissionMarker& marker) { return marker.seconds > 0 ? marker.seconds : CARGO_SECONDS; }

// The destination zone, shown while the mission runs (the kind may hide it until loaded).
td::TriggerEvents* Destination(const CargoParts& p, Mission& mission) {
  td::TriggerEvents* zone = WorldKit(p.app).EventBox(p.root, "Destination", p.marker.destination, CarRecipes::CAR_MASK);
  MissionScenery::Own(*zone->gameObject(), mission, Type::ENABLE_OWNED);
  return zone;
}

// A destination that finishes the mission with success when the car arrives.
td::Transform* FinishingDestination(const CargoParts& p, Mission& mission) {
  td::TriggerEvents* zone = Destination(p, mission);
  // Bound by operation name, so the string must match an operation the mission offers. The value
  // true is the success result passed along with the call.
  zone->enter.Bind(&mission, "FinishIfRunning", td::Value(true));
  return zone->transform();
}

// What every trunk kind shares: names, countdown, destination, panels and the hint.
void Dress(const CargoParts& p, CargoMission& m) {
  // The mission component must already be on the root, since the start zone, timer and panels
  // built here all take it. Wheels does its own setup because its start zone opens a dialog
  // instead of starting the countdown.
  ScreenKit ui(p.app);
  const std::string& id = p.marker.id;
  m.logs = true;
  // The id also ends the panel names below, which keeps the panels of several missions apart on
  // the one shared HUD canvas.
  m.missionID = m.missionName = id;
  m.missionTime = Seconds(p.marker);
  MissionScenery::StartZone(p.app, p.root, m, p.marker.start, &m, "StartIfAvailable");
  m.timerText = MissionScenery::TimerLabel(ui, p.hud.canvas, m, id);
  // Filled in by ResultPanel through the pointer, so it can be handed to the mission only after
  // that call. The failure panel has no reward text and passes no pointer.
  td::Text* reward = nullptr;
  m.finishUI = MissionScenery::ResultPanel(ui, p.hud.canvas, "MissionDone_" + id, "Delivered! Reward:", &reward);
  m.rewardText = reward;
  m.failUI = MissionScenery::ResultPanel(ui, p.hud.canvas, "MissionFailed_" + id, "Time is up: the goods stay here");
  m.openTrunkHelp = MissionScenery::OpenTrunkHelp();
}

template <class Kind>
void ObjectKind(const CargoParts& p) {
  // Kind must be a CargoMission, as Dress requires, and have the end and target transforms set
  // below.
  auto* m = p.root->AddComponent<Kind>();
  Dress(p, *m);
  m->endTriggerTransform = FinishingDestination(p, *m);
  GameObject* crate = MissionScenery::PickUp(p.app, p.root, "Goods", MissionScenery::Beside(p.marker.start, GOODS_SIDE));
  auto* carried = crate->AddComponent<TransportableObject>();
  carried->mission = m;
  // Picking up hides the crate instead of destroying it, so targetTransform still refers to an
  // existing object afterwards.
  carried->onPickedUp.Bind(crate, "SetActive", td::Value(false));
  // Use of the crate passes from its InteractiveObject to the carried component, which knows the
  // mission. PickUp has to supply the InteractiveObject, as the result is used without a check.
  crate->GetComponent<InteractiveObject>()->interaction.Bind(carried, "OnInteract");
  m->targetTransform = crate->transform();
}

void Boxes(const CargoParts& p) {
  auto* m = p.root->AddComponent<BoxesMission>();
  Dress(p, *m);
  m->endTriggerTransform = FinishingDestination(p, *m);
  GameObject* container = WorldKit(p.app).Object("Boxes", p.root);
  const td::Vector3 beside = MissionScenery::Beside(p.marker.start, GOODS_SIDE);
  // Beside steps sideways from a pose's heading. Turning the heading by 90 degrees makes that step
  // run along the road, so the boxes line up parallel to the lane instead of reaching away from
  // it.
  const Pose along{beside, p.marker.start.yaw + 90};
  for (int i = 0; i < BOX_COUNT; ++i) {
    // The offsets for i = 0, 1, 2 are -1.5, 0 and 1.5 metres, which puts the middle box on the
    // goods spot.
    GameObject* box = MissionScenery::PickUp(p.app, container, "Box" + std::to_string(i),
                                             MissionScenery::Beside(along, BOX_SPACING * (i - 1)));
    auto* carried = box->AddComponent<TransportableBox>();
    carried->mission = m;
    carried->onPickedUp.Bind(box, "SetActive", td::Value(false));
    box->GetComponent<InteractiveObject>()->interaction.Bind(carried, "OnInteract");
  }
  m->boxesContainerTransform = container->transform();
}

WheelMissionDialog* WheelDialog(ScreenKit& ui, GameObject* canvas, const std::string& name, const std::string& message) {
  GameObject* panel = ui.Dialog(canvas, name, message);
  auto* dialog = panel->AddComponent<WheelMissionDialog>();
  // Relies on ScreenKit's dialog having a direct child named BtnOk with a Button on it; renaming
  // that child breaks this lookup.
  dialog->okButton = panel->transform()->Find("BtnOk")->gameObject()->GetComponent<td::Button>();
  return dialog;
}

void Wheels(const CargoParts& p) {
  ScreenKit ui(p.app);
  WorldKit world(p.app);
  const std::string& id = p.marker.id;
  auto* m = p.root->AddComponent<WheelsMission>();
  m->logs = true;
  m->missionID = m->missionName = id;
  m->missionTime = Seconds(p.marker);
  // The start zone offers the job through the start dialog rather than starting it.
  const Box zone{p.marker.start.position + td::Vector3(0, MissionScenery::START_ZONE_SIZE.y / 2, 0),
                 MissionScenery::START_ZONE_SIZE};
  td::TriggerEvents* start = world.EventBox(p.root, "StartMarker", zone, CarRecipes::CAR_MASK);
  start->enter.Bind(m, "OnCarEnter");
  start->exit.Bind(m, "OnCarExit");
  MissionScenery::Own(*start->gameObject(), *m, Type::DISABLE_OWNED);
  MissionScenery::MapIcon(*start->gameObject(), MissionScenery::START_ICON_TINT);
  // The zone's centre was raised by half its height to rest on the road, so the look is lowered by
  // the same half to sit at ground level.
  MissionScenery::StartLook(p.app, *start->gameObject(), td::Vector3(0, -MissionScenery::START_ZONE_SIZE.y / 2, 0));
  m->startDialog = WheelDialog(ui, p.hud.canvas, "WheelsStart_" + id, "Take the wheels off the car on the lift?");
  m->endDialog = WheelDialog(ui, p.hud.canvas, "WheelsEnd_" + id, "Hand the wheels over?");
  m->timerText = MissionScenery::TimerLabel(ui, p.hud.canvas, *m, id);
  td::Text* reward = nullptr;
  m->finishUI = MissionScenery::ResultPanel(ui, p.hud.canvas, "MissionDone_" + id, "Wheels sold! Reward:", &reward);
  m->rewardText = reward;
  m->failUI = MissionScenery::ResultPanel(ui, p.hud.canvas, "MissionFailed_" + id, "Time is up: no deal");
  m->openTrunkHelp = MissionScenery::OpenTrunkHelp();

  td::TriggerEvents* destination = Destination(p, *m);
  // Arrival only opens the end dialog, which is why the plain Destination is used here and not
  // FinishingDestination.
  destination->enter.Bind(m->endDialog->gameObject(), "SetActive", td::Value(true));
  m->endTriggerTransform = destination->transform();

  const td::Vector3 lift = MissionScenery::Beside(p.marker.start, LIFT_SIDE);
  const float axle = MissionScenery::PICKUP_HEIGHT;
  GameObject* car = world.Object("ParkedCar", p.root, {lift, p.marker.start.yaw});
  // The top ends 0.4 below the axle: for an axle at 1 metre the box is 0.6 high with its centre at
  // 0.3. Its position includes the lift's place in the world, while the Child offsets below are
  // relative to the car.
  world.StaticBox(car, "Lift", {lift + td::Vector3(0, (axle - 0.4f) / 2, 0), {1.2f, axle - 0.4f, 3}});
  // Puts the underside of the body 0.1 below the axle height, clear of the lift's top.
  GameObject* body = world.Child(*car, "Body", td::Vector3(0, axle + PARKED_BODY.y / 2 - 0.1f, 0));
  WorldKit::AddBox(*body, {{0, 0, 0}, PARKED_BODY}, true);
  MissionScenery::Look(*body, PARKED_BODY, td::Color(0.5f, 0.1f, 0.1f, 1));
  int i = 0;
  for (const float x : {-1.0f, 1.0f})
    for (const float z : {-1.0f, 1.0f}) {
      // Sideways this is 0.9 + 0.2 = 1.1 metres, so the inner face of a 0.4 wide tyre just meets
      // the body's side; lengthwise it is 1.26 metres from the middle. Wheel0 and Wheel1 share the
      // negative x side.
      GameObject* holder = world.Child(*car, "Wheel" + std::to_string(i++),
                                       td::Vector3(x * (PARKED_BODY.x / 2 + 0.2f), axle, z * PARKED_BODY.z * 0.3f));
      auto* w = holder->AddComponent<WheelMissionWheel>();
      w->mission = m;
      GameObject* onCar = world.Child(*holder, "Tyre", td::Vector3(0, 0, 0));
      WorldKit::AddBox(*onCar, {{0, 0, 0}, TYRE}, true);
      MissionScenery::Look(*onCar, TYRE, td::Color(0.1f, 0.1f, 0.1f, 1));
      onCar->AddComponent<InteractiveObject>()->interaction.Bind(w, "OnInteract");
      // The interaction and the indicator both start switched off, so a tyre stays inert until
      // they are enabled.
      onCar->GetComponent<InteractiveObject>()->SetEnabled(false);
      onCar->AddComponent<EmissiveIndicator>()->SetEnabled(false);
      GameObject* hub = world.Child(*holder, "Hub", td::Vector3(0, 0, 0));
      // The holder starts with the tyre showing and the hub hidden; the wheel component receives
      // both.
      hub->SetActive(false);
      w->wheel = onCar;
      w->capturedWheel = hub;
    }
  m->carTransform = car->transform();
}

void Freight(const CargoParts& p) {
  ScreenKit ui(p.app);
  const std::string& id = p.marker.id;
  auto* m = p.root->AddComponent<FreightMissionController>();
  m->logs = true;
  m->missionID = m->missionName = id;
  m->missionTime = Seconds(p.marker);
  MissionScenery::StartZone(p.app, p.root, *m, p.marker.start, m, "StartIfAvailable");
  // Reaching the zone completes the job directly: this kind places no goods to load and its
  // success panel has no reward text.
  m->endTrigger = FinishingDestination(p, *m);
  m->timerText = MissionScenery::TimerLabel(ui, p.hud.canvas, *m, id);
  m->successUI = MissionScenery::ResultPanel(ui, p.hud.canvas, "MissionDone_" + id, "Freight delivered: full tank!");
  m->failUI = MissionScenery::ResultPanel(ui, p.hud.canvas, "MissionFailed_" + id, "Time is up: the freight is late");
}

}  // namespace

void BuildCargoMission(const HudParts& hud, const TownLayout::MissionMarker& marker, GameObject& missions) {
  // Created before the kind is checked, so a kind that matches none of the names below leaves just
  // an empty object under missions.
  GameObject* root = WorldKit(hud.app).Object(marker.id, &missions);
  const CargoParts parts{hud.app, hud, root, marker};
  if (marker.kind == "object") ObjectKind<ObjectTransportationMission>(parts);
  else if (marker.kind == "case") ObjectKind<CaseTransportationMission>(parts);
  else if (marker.kind == "boxes") Boxes(parts);
  else if (marker.kind == "wheels") Wheels(parts);
  else if (marker.kind == "freight") Freight(parts);
}

}  // namespace game
