// SPDX-License-Identifier: MIT
#include "game/scenes/MissionScenery.h"

#include "engine/core/Application.h"
#include "engine/physics/ContactEvents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveObject.h"
#include "game/Missions/Mission.h"
#include "game/Navigation/MapProjectable.h"
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/CarBodyMesh.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/MarkerMeshes.h"

namespace game {

namespace {
// Assembles mission pieces from an object, its components and, where it is drawn, a mesh with a
// material of its own. StartZone is the fullest path: it makes the trigger, ties it to the mission
// through Own, then adds the map icon and the glowing ring and column. TimerLabel uses the same
// Own with the opposite type, so the countdown and the start marker are not shown together.
// Nothing is kept here between calls; the caller gets the object or component to wire further.
constexpr td::Rect TIMER_AREA{590, 560, 100, 36};
// Wider than the 0.6 crate, so the stand shows 0.1 on each side of it.
constexpr float STAND_SIDE = 0.8f;
// The share of its own colour a start marker gives off, enough to stand out by day and glow by night.
constexpr float START_GLOW = 0.7f;
}  // namespace

// Only records the mission and the type on the object; the type says in which state of the mission
// the object is to be on.
void MissionScenery::Own(td::GameObject& go, Mission& mission, Type type) {
  auto* mo = go.AddComponent<MissionObject>();
  mo->owner = &mission;
  mo->type = type;
}

void MissionScenery::MapIcon(td::GameObject& go, td::Color tint) {
  auto* icon = go.AddComponent<MapProjectable>();
  icon->SetTint(tint);
  icon->icon = IconArt::SpriteOf(go.GetApplication(), Icon::MISSION);
  icon->scale = LevelScenes::MAP_ICON_SCALE;
}

td::TriggerEvents* MissionScenery::StartZone(td::Application& app, td::GameObject* parent, Mission& mission,
                                             const Pose& at, td::Object* target, const char* method) {
  // The box is placed by its centre, so it is raised by half its height: on ground at 0 the centre
  // is at 1.5 and the zone spans 0 to 3.
  const Box zone{at.position + td::Vector3(0, START_ZONE_SIZE.y / 2, 0), START_ZONE_SIZE};
  td::TriggerEvents* start = WorldKit(app).EventBox(parent, "StartMarker", zone, CarRecipes::CAR_MASK);
  start->enter.Bind(target, method);
  Own(*start->gameObject(), mission, Type::DISABLE_OWNED);
  MapIcon(*start->gameObject(), START_ICON_TINT);
  // Takes the half height off again, as the marker's origin is the zone's centre and the ring
  // belongs on the ground.
  StartLook(app, *start->gameObject(), td::Vector3(0, -START_ZONE_SIZE.y / 2, 0));
  return start;
}

void MissionScenery::StartLook(td::Application& app, td::GameObject& marker, td::Vector3 groundLocal, td::Color colour) {
  WorldKit world(app);
  // Both shapes are children of the marker, so they go on and off with it. With the lift, the ring
  // spans 0.03 to 0.15 above the ground.
  td::GameObject* ring = world.Child(marker, "StartRing", groundLocal + td::Vector3(0, START_RING_LIFT, 0));
  Glowing(*ring, MarkerMeshes::Ring(START_RING_RADIUS, START_RING_WIDTH, START_RING_HEIGHT), colour, START_GLOW);
  td::GameObject* column = world.Child(marker, "StartColumn", groundLocal + td::Vector3(0, START_RING_LIFT, 0));
  Glowing(*column, MarkerMeshes::Column(START_COLUMN_RADIUS, START_COLUMN_HEIGHT), colour, START_GLOW);
}

void MissionScenery::Glowing(td::GameObject& go, std::shared_ptr<td::Mesh> mesh, td::Color colour, float glow) {
  go.AddComponent<td::MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto paint = std::make_shared<td::Material>(nullptr, go.GetName() + "_Glow");
  paint->SetMainColor(colour);
  // Only the colour is scaled, alpha stays 1: the start tint (1, 0.8, 0.1) at a glow of 0.7 gives
  // off (0.7, 0.56, 0.07).
  paint->SetColor(EmissiveIndicator::EMISSION_COLOR, td::Color(colour.r * glow, colour.g * glow, colour.b * glow, 1));
  go.AddComponent<td::MeshRenderer>()->SetSharedMaterial(paint);
}

// Starts empty, and `id` keeps the labels of several missions apart by name on the shared canvas.
td::Text* MissionScenery::TimerLabel(ScreenKit& ui, td::GameObject* canvas, Mission& mission, const std::string& id) {
  td::Text* timer = ui.Label(canvas, "MissionTimer_" + id, TIMER_AREA, "");
  Own(*timer->gameObject(), mission, Type::ENABLE_OWNED);
  return timer;
}

td::GameObject* MissionScenery::ResultPanel(ScreenKit& ui, td::GameObject* canvas, const std::string& name,
                                            const std::string& message, td::Text** rewardText) {
  td::GameObject* panel = ui.Dialog(canvas, name, message);
  // A caller that passes no pointer gets a panel without a reward label.
  if (rewardText) *rewardText = ui.Label(panel, "Reward", {0, 80, 500, 40}, "");
  return panel;
}

td::GameObject* MissionScenery::PickUp(td::Application& app, td::GameObject* parent, const std::string& name,
                                       td::Vector3 ground) {
  WorldKit world(app);
  // The crate's underside, so that it rests on the stand: 1.5 - 0.3 = 1.2, with the stand centred
  // at 0.6 and the crate reaching from 1.2 to 1.8. A change to either pick-up constant carries
  // through here.
  const float standHeight = PICKUP_HEIGHT - PICKUP_SIDE / 2;
  world.StaticBox(parent, name + "Stand", {ground + td::Vector3(0, standHeight / 2, 0), {STAND_SIDE, standHeight, STAND_SIDE}});
  td::GameObject* crate = world.Object(name, parent, {ground + td::Vector3(0, PICKUP_HEIGHT, 0), 0});
  WorldKit::AddBox(*crate, {{0, 0, 0}, {PICKUP_SIDE, PICKUP_SIDE, PICKUP_SIDE}}, true);
  Look(*crate, {PICKUP_SIDE, PICKUP_SIDE, PICKUP_SIDE}, td::Color(0.6f, 0.4f, 0.2f, 1));
  // Off until the mission turns it on, so a crate cannot be tapped before its turn.
  crate->AddComponent<InteractiveObject>()->SetEnabled(false);
  // Look has already given the crate a renderer and a material with an emission colour for this to
  // work on.
  auto* glow = crate->AddComponent<EmissiveIndicator>();
  glow->emissionColor = td::Color(1, 0.8f, 0.1f, 1);
  glow->SetEnabled(false);
  return crate;
}

void MissionScenery::Look(td::GameObject& go, td::Vector3 size, td::Color colour) {
  go.AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::Build(size, 1));
  auto paint = std::make_shared<td::Material>(nullptr, go.GetName() + "_Look");
  paint->SetMainColor(colour);
  // Black means no glow at first, but the colour is there to be changed. Each call makes its own
  // material, so lighting one object leaves the others dark.
  paint->SetColor(EmissiveIndicator::EMISSION_COLOR, td::Color::Black());
  go.AddComponent<td::MeshRenderer>()->SetSharedMaterial(paint);
}

std::shared_ptr<td::Sprite> MissionScenery::OpenTrunkHelp() {
  // A lid drawn open over a box: light where the trunk is, dark around it.
  constexpr int SIDE = 64;
  auto picture = std::make_shared<td::Texture2D>(SIDE, SIDE);
  picture->name = "OpenTrunkHelp";
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      const bool box = y < 32 && x > 8 && x < 56;
      // A slanted band that climbs one pixel for every three across, starting on the box's top
      // edge: at x = 9 it covers rows 32 to 39, at x = 55 rows 46 to 54.
      const bool lid = y >= 32 && y < 40 + (x - 8) / 3 && x > 8 && x < 56 && y > 30 + (x - 8) / 3;
      picture->SetPixel(x, y, box || lid ? td::Color(0.9f, 0.9f, 0.2f, 1) : td::Color(0.1f, 0.1f, 0.1f, 1));
    }
  // Comes after the last SetPixel and before the sprite is made, so the sprite gets the finished
  // picture.
  picture->Apply();
  return td::Sprite::FromTexture(picture);
}

// A negative distance gives a point on the left.
td::Vector3 MissionScenery::Beside(const Pose& pose, float metres) {
  return pose.position + pose.Right() * metres;
}

}  // namespace game
