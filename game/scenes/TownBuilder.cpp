// SPDX-License-Identifier: MIT
#include "game/scenes/TownBuilder.h"

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/ui/EventTrigger.h"
#include "game/Car/GasStation.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveCanvas.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/SirenPickup.h"
#include "game/Level/PlayerBehaviour.h"
#include "game/Level/PlayerController.h"
#include "game/Level/SpawnPointController.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Profile/Constants.h"
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/TownLayout.h"
#include "game/scenes/TownLooks.h"

namespace game {

using td::GameObject;
using td::Vector3;

// Creates a town's objects from layout_ through world_, one public step for each part of it. The
// steps share no state besides those two, and hand over their results as named objects or, for the
// spawn points, as pointers. Components are only attached and configured here: car-sensing parts
// get CarRecipes::CAR_MASK, and triggers are linked to what they show. The assertion guards Town,
// which indexes singlePlayerSpawns by lamp number: with more lamps than start points it would read
// past the end of that array.
static_assert(Ambience::STREET_LIGHT_COUNT <= LevelScenes::SPAWN_POINT_COUNT,
              "a street light stands above each of the first start points");

void TownBuilder::Town(Ambience::Cycle cycle) {
  GameObject* town = world_.Object("Town");
  auto* sun = world_.Object("Sun", town)->AddComponent<td::Light>();
  sun->type = td::LightType::DIRECTIONAL;
  sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
  // The box is 1 thick and centred at y = -0.5, so its top face lies at y = 0.
  GameObject* ground = world_.StaticBox(town, "Ground", {{0, -0.5f, 0}, {layout_.groundSize, 1, layout_.groundSize}});
  std::vector<GameObject*> roads;
  for (size_t i = 0; i < layout_.roads.size(); ++i)
    roads.push_back(world_.StaticBox(town, "Road" + std::to_string(i), layout_.roads[i].box));
  std::vector<GameObject*> houses;
  for (size_t i = 0; i < layout_.houses.size(); ++i)
    houses.push_back(world_.StaticBox(town, "House" + std::to_string(i), layout_.houses[i]));
  // A street light above the first start points, off to the side of the road.
  std::vector<Vector3> lamps;
  // The offset follows the pose's own right, so it turns with the start point's yaw. A start at
  // (10, 0, 20) whose right is (1, 0, 0) gets its lamp at (13, 5, 20).
  for (int i = 0; i < Ambience::STREET_LIGHT_COUNT; ++i)
    lamps.push_back(layout_.singlePlayerSpawns[i].position + layout_.singlePlayerSpawns[i].Right() * 3.0f +
                    Vector3(0, 5, 0));
  TownLooks looks(app_, layout_);
  // Dress comes before AddToTown because it returns the windows object the ambience needs. The
  // roads and houses are passed in layout order, so an entry's index here is also its index in
  // layout_.
  GameObject* windows = looks.Dress(*town, *ground, roads, houses);
  looks.Streets(*town, lamps);
  Ambience::AddToTown(app_, *town, *sun, cycle, lamps, *windows);
}

void TownBuilder::GasStations() {
  for (size_t i = 0; i < layout_.gasStations.size(); ++i)
    GasStation(LevelScenes::GAS_STATION + std::to_string(i), layout_.gasStations[i]);
}

// The outer zone shows the spot (hidden until the player's car comes near); the spot holds
// the smaller zone that refuels the car standing in it.
void TownBuilder::GasStation(const std::string& name, Vector3 at) {
  GameObject* station = world_.Object(name, nullptr, {at});
  auto* icon = station->AddComponent<MapProjectable>();
  icon->SetTint(td::Color(1, 0.8f, 0, 1));
  icon->icon = IconArt::SpriteOf(app_, Icon::STATION);
  icon->scale = LevelScenes::MAP_ICON_SCALE;
  const float side = LevelScenes::GAS_STATION_SIZE;
  // 6 high and centred at 3, so the zone reaches from the station's origin up to y = 6.
  WorldKit::AddBox(*station, {{0, 3, 0}, {side, 6, side}}, true);
  auto* trigger = station->AddComponent<GasStationTrigger>();
  GameObject* spot = world_.Object(LevelScenes::GAS_STATION_SPOT, station);
  GameObject* place = world_.Object(LevelScenes::GAS_STATION_PLACE, spot);
  WorldKit::AddBox(*place, {{0, 1.5f, 0}, {4, 3, 6}}, true);
  place->AddComponent<GasStationPlace>();
  // The trigger sits on the station, not on the spot it controls: hiding the spot takes its child,
  // the refuelling place, with it but leaves the outer zone active to show it again.
  trigger->place = spot;
  spot->SetActive(false);
}

void TownBuilder::SirenPickup() {
  // Without this return, front() below would be called on an empty vector, which is undefined.
  if (layout_.sirenPlaces.empty()) return;
  GameObject* places = world_.Object("SirenPlaces");
  places->AddComponent<SirenSpherePlace>();
  for (size_t i = 0; i < layout_.sirenPlaces.size(); ++i)
    world_.Object("SirenPlace" + std::to_string(i), places, {layout_.sirenPlaces[i]});
  // The sphere has no parent, so it is not among the children of SirenPlaces, which are the places
  // alone. It starts at the first place.
  GameObject* sphere = world_.Object(LevelScenes::SIREN_SPHERE, nullptr, {layout_.sirenPlaces.front()});
  auto* volume = sphere->AddComponent<td::SphereCollider>();
  volume->SetRadius(1.5f);
  volume->SetIsTrigger(true);
  auto* pickup = sphere->AddComponent<SirenSphere>();
  pickup->collisionMask = CarRecipes::CAR_MASK;
  pickup->availableMinutes = 1;
}

void TownBuilder::IndicatorZones() {
  for (size_t i = 0; i < layout_.indicatorZones.size(); ++i) {
    const TownLayout::IndicatorZone& z = layout_.indicatorZones[i];
    auto* enabler = world_.TriggerBox(nullptr, "IndicatorZone" + std::to_string(i), z.box)->AddComponent<BlinkerEnabler>();
    enabler->collisionMask = CarRecipes::CAR_MASK;
    enabler->direction = z.direction;
  }
}

// Both loops run to SPAWN_POINT_COUNT, the exact length the layout reader demands of each list.
// The children are named by index, and only the multiplayer points get a zone that senses cars.
TownBuilder::Spawns TownBuilder::SpawnPoints() {
  GameObject* single = world_.Object("SinglePlayerSpawnPoints");
  for (int i = 0; i < LevelScenes::SPAWN_POINT_COUNT; ++i)
    world_.Object(std::to_string(i), single, layout_.singlePlayerSpawns[i]);

  GameObject* multi = world_.Object("MultiplayerSpawnPoints");
  for (int i = 0; i < LevelScenes::SPAWN_POINT_COUNT; ++i) {
    // The box added below is 2 high around y = 1.2, so it spans 0.2 to 2.2 above the point and
    // leaves a gap over the road surface.
    GameObject* point = world_.Object("MP" + std::to_string(i), multi, layout_.multiplayerSpawns[i]);
    // Above the road so that only a car standing there occupies it.
    WorldKit::AddBox(*point, {{0, 1.2f, 0}, {3, 2, 5.5f}}, true);
    point->AddComponent<SpawnPointController>()->layers = CarRecipes::CAR_MASK;
  }
  // Filled by position, single then multi. Both are the same pointer type, so swapping them would
  // still compile.
  return {single, multi};
}

void TownBuilder::WalkingPlayer() {
  GameObject* player = world_.Object("Player", nullptr, layout_.player);
  player->SetTag(Constants::PLAYER_TAG);
  player->SetLayer(LevelScenes::PLAYER_LAYER);
  // Kinematic, so forces and gravity do not move the body.
  player->AddComponent<td::Rigidbody>()->SetIsKinematic(true);
  auto* walker = player->AddComponent<PlayerController>();
  walker->interactiveRadius = 2.5f;
  walker->carLayer = CarRecipes::CAR_MASK;
  walker->interactiveLayer = CarRecipes::CAR_MASK;
  auto* hands = player->AddComponent<PlayerBehaviour>();
  // The same reach and layer as the walker's interactiveRadius and interactiveLayer above; change
  // them together to keep the two components agreeing.
  hands->radius = 2.5f;
  hands->interactiveLayer = CarRecipes::CAR_MASK;
  GameObject* eyes = world_.Child(*player, "FPSCamera", Vector3(0, 1.7f, 0));
  Ambience::AddViewDistances(*eyes->AddComponent<td::Camera>());
  // Held as a Ref because the touch listener below captures it, and the canvas is not a child of
  // the player: a tap may come when the eyes are already gone.
  td::Ref<InteractiveObjectsActivator> activator(eyes->AddComponent<InteractiveObjectsActivator>());

  // Below the HUD: a full-screen touch surface whose taps the eyes cast into the world, and
  // the buttons over the car parts within reach (children after the surface, so above it).
  ScreenKit ui(app_);
  GameObject* canvas = ui.Canvas("InteractionCanvas", LevelScenes::INTERACTION_CANVAS_ORDER);
  // Fully transparent: the panel is there for its taps, not to be seen.
  GameObject* surface = ui.Panel(canvas, "TouchSurface", ScreenKit::FULL_SCREEN, td::Color(0, 0, 0, 0));
  surface->AddComponent<td::EventTrigger>()->AddListener(td::EventTriggerType::POINTER_UP,
                                                         [activator](td::PointerEventData& data) {
                                                           // The Ref is checked at each tap, and a tap without
                                                           // living eyes does nothing.
                                                           if (auto* a = td::Alive(activator)) a->OnPointerUp(data);
                                                         });
  canvas->AddComponent<InteractiveCanvas>()->defaultPrefab = LevelScenes::PART_BUTTON_PREFAB;
}

}  // namespace game
