// SPDX-License-Identifier: MIT
#pragma once
// Builds a town's world from its layout (TownLayout.h), one step per part of it; the level
// assembly (LevelScenes.cpp) calls the steps in order. A later part of the town (mission
// markers, traffic paths, water, pick-up spots) is one more step that reads its
// list of the layout.

#include <string>

#include "engine/math/Vector3.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/Ambience.h"

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

struct TownLayout;

class TownBuilder {
 public:
  TownBuilder(td::Application& app, const TownLayout& layout) : app_(app), layout_(layout), world_(app) {}

  // "Town": the sun, the ground, the roads and the houses, with the town's ambience (the day
  // cycle, street lights above the first start points, glowing windows, the props).
  void Town(Ambience::Cycle cycle);
  // LevelScenes::GAS_STATION + index: the outer zone that shows the refuelling spot while
  // the player's car is near, the spot that refuels the car standing in it, the map icon.
  void GasStations();
  // "SirenPlaces" and the SIREN_SPHERE on the first of them, which a car driving through
  // takes; nothing when the layout has no places.
  void SirenPickup();
  // "IndicatorZone" + index: a car passing through shows its indicator.
  void IndicatorZones();

  struct Spawns {
    td::GameObject* single;  // "SinglePlayerSpawnPoints", children "0".."4"
    td::GameObject* multi;   // "MultiplayerSpawnPoints", children "MP0".."MP4"
  };
  Spawns SpawnPoints();
  // TownTraffic.cpp: "Traffic" (under `parent`: traffic is not shared in a room, so it runs
  // in single player only) with each path's cars ("TrafficCar<path>_<car>", the
  // models' traffic prefabs in turn) spread along it and started; "StreetProps" with the
  // traffic lights and posts that fall when the player's car hits them.
  void Traffic(td::GameObject* parent);
  void StreetProps();
  // The walking player ("Player" with its eyes "FPSCamera"), and below the HUD the touch
  // surface whose taps the eyes cast into the world.
  void WalkingPlayer();

 private:
  void GasStation(const std::string& name, td::Vector3 at);

  td::Application& app_;
  const TownLayout& layout_;
  WorldKit world_;
};

}  // namespace game
