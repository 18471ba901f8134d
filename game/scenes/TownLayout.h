// SPDX-License-Identifier: MIT
#pragma once
// A town's layout as content: content/Towns/<scene name>.json (type "TownLayout"), read
// once per application through the settings loader and read only afterwards. The town
// builder (TownBuilder.h) makes the town's world from it.
//
//   { "type": "TownLayout",
//     "groundSize": 400,                                  side of the square ground
//     "roads":  [{"centre": [0, -0.25, 0], "size": [10, 0.5, 300], "lanes": 2}],
//                                                         slabs flush with the ground; the lanes
//                                                         (1 to MAX_LANES, 2 when left out) run
//                                                         along the longer side, both directions
//     "houses": [{"centre": [30, 6, 30], "size": [24, 12, 24]}],
//     "singlePlayerSpawns": [{"position": [2.5, 0, -40], "yaw": 0}, ...],  SPAWN_POINT_COUNT poses
//     "multiplayerSpawns":  [...],                                        SPAWN_POINT_COUNT poses
//     "player": {"position": [8, 0, -40], "yaw": 0},    where the walking player starts
//     "enableGasoline": true,                             cars burn fuel
//     "gasStations": [[15, 0, -60]],                      refuelling spots, on the ground
//     "sirenPlaces": [[2.5, 1, 20]],                      where the siren sphere may lie, first first
//     "indicatorZones": [{"centre": [...], "size": [...], "direction": "RIGHT"}],
//     "races": [{"name": "Cross sprint", "laps": 3, "blockTime": 60,   a name no other race of
//                "zone": box, "start": pose,                           the town has; laps 1 to
//                "layouts": [[{"pose": pose, "width": 12}, ...], ...]}], MAX_LAPS (3 when left out),
//                                                         seconds allowed from gate to gate (1 to
//                                                         3600, 60 when left out); the zone that
//                                                         offers the race, where the car starts, and
//                                                         1 to MAX_RACE_LAYOUTS track layouts, each
//                                                         1 or more gates in driving order (a gate's
//                                                         width across the road, the last gate the
//                                                         finish line)
//     "missionMarkers": [{"id": "delivery", "kind": "boxes", "seconds": 300,
//                         "start": pose, "destination": box}],   a mission per marker (its id
//                                                         names it and keys its lock); kind one of MISSION_KINDS
//                                                         ("delivery" when left out), seconds
//                                                         1 to 3600 (the kind's own when left
//                                                         out); the goods (object, case,
//                                                         boxes, the wheels' parked car) stand
//                                                         beside the start marker
//     "convoys": [{"id": "convoy", "start": box, "cars": [pose, ...],   1 to MAX_CONVOY_CARS
//                  "route": [[x, y, z], ...], "destination": box}],      cars, leader first;
//                                                         1 or more route points
//     "passengerRuns": [{"id": "passenger", "firstRoute": 0,
//                        "routes": [{"wait": pose, "walkTo": [x, y, z], "destination": box}]}],
//                                                         1 or more routes, firstRoute among them
//   and, read now and built by the builders that come with them:
//     "trafficPaths": [{"points": [[0, 0, 0], ...], "loop": true, "cars": 2, "speed": 8}],
//                                                         at least two points; 1 to MAX_TRAFFIC_CARS
//                                                         traffic cars (1 when left out) spread along
//                                                         it, metres a second (8 when left out);
//                                                         without loop the cars turn back at the ends
//     "water": [box],                                     a car falling in drowns
//     "streetProps": [{"kind": "light", "position": [6, 0, 6], "yaw": 0}],
//                                                         traffic lights ("light") and posts
//                                                         ("post") that fall when the player's car
//                                                         hits them
//     "pickUps": [{"kind": "fuel", "position": [0, 0.5, 10]}],
//   and for its looks (TownLooks.h), colours as [r, g, b] from 0 to 1:
//     "palette": {"ground": [0.3, 0.5, 0.25], "road": [...], "pavement": [...], "foliage": [...],
//                 "roof": [...], "walls": [[0.8, 0.7, 0.6], ...]} }   houses take the walls in
//                                                         turn (1 to MAX_WALL_COLOURS of them);
//                                                         a colour left out keeps its default
// Points and sizes are three numbers in metres (sizes above 0), within MAX_COORDINATE of
// the origin; a yaw is degrees about the vertical axis, 0 facing +z. Every field may be
// left out (it is then as in the ground-only town, a default TownLayout); a list holds at
// most MAX_ENTRIES entries. An unknown field, a value of the wrong shape or out of range
// refuses the whole file, with the field's path, line and column in the Error.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Car/Indicators.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/LevelScenes.h"

namespace td {
class Application;
}

namespace game {

struct TownLayout {
  static constexpr const char* RESOURCE_TYPE = "TownLayout";
  static constexpr const char* SETTINGS_NAME = "town layout";
  // A town that does not load is an Error; the level is then built as the ground-only town
  // (see Of).
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::NONE_WITH_ERROR;
  static constexpr const char* FOLDER = "Towns";
  static constexpr size_t MAX_ENTRIES = 1000;
  static constexpr double MAX_COORDINATE = 100000;
  static constexpr int MAX_LANES = 8;
  static constexpr int MAX_LAPS = 99;
  static constexpr int MAX_TRAFFIC_CARS = 8;
  static constexpr double MAX_TRAFFIC_SPEED = 40;
  static constexpr size_t MAX_RACE_LAYOUTS = 8;

  struct Road {
    Box box;
    int lanes = 2;  // across the road, both directions together
  };

  struct IndicatorZone {
    Box box;
    BlinkerDirection direction = BlinkerDirection::RIGHT;
  };
  // The kinds a mission marker may name; the first is the default.
  static constexpr std::array<const char*, 6> MISSION_KINDS = {"delivery", "object", "case", "boxes", "wheels", "freight"};
  static constexpr size_t MAX_CONVOY_CARS = 8;
  struct MissionMarker {
    std::string id;
    std::string kind = MISSION_KINDS[0];
    float seconds = 0;  // the countdown; 0: the kind's own
    Pose start;
    Box destination;
  };
  struct Convoy {
    std::string id;
    Box start;                        // the zone that offers the escort
    std::vector<Pose> cars;           // the column, leader first
    std::vector<td::Vector3> route;   // the leader's way to the destination
    Box destination;
  };
  struct PassengerRoute {
    Pose wait;           // where she waits (the start zone is there)
    td::Vector3 walkTo;  // where she walks after the ride
    Box destination;
  };
  struct PassengerRun {
    std::string id;
    int firstRoute = 0;  // the route of the first run ever
    std::vector<PassengerRoute> routes;
  };
  struct RaceGate {
    Pose pose;
    float width = 0;  // across the road, metres
  };
  struct Race {
    std::string name;
    int laps = 3;
    float blockTime = 60;  // seconds of game time from one gate to the next
    Box zone;              // entering it offers the race
    Pose start;            // where the car stands at the start
    std::vector<std::vector<RaceGate>> layouts;
  };
  struct TrafficPath {
    std::vector<td::Vector3> points;
    bool loop = false;
    int cars = 1;       // spread evenly along the path
    float speed = 8;    // metres a second
  };
  struct StreetProp {
    enum class Kind { TRAFFIC_LIGHT, POST };
    Kind kind = Kind::POST;
    Pose pose;
  };
  struct PickUp {
    std::string kind;
    td::Vector3 position;
  };
  struct Palette {
    td::Color ground{0.33f, 0.5f, 0.26f, 1};
    td::Color road{0.22f, 0.22f, 0.24f, 1};
    td::Color pavement{0.6f, 0.58f, 0.55f, 1};
    td::Color foliage{0.2f, 0.42f, 0.16f, 1};
    td::Color roof{0.45f, 0.22f, 0.18f, 1};
    std::vector<td::Color> walls{{0.85f, 0.78f, 0.64f, 1}, {0.72f, 0.5f, 0.4f, 1}, {0.8f, 0.82f, 0.84f, 1},
                                 {0.62f, 0.68f, 0.55f, 1}};
  };
  static constexpr size_t MAX_WALL_COLOURS = 32;

  float groundSize = 400;
  std::vector<Road> roads;
  std::vector<Box> houses;
  std::array<Pose, LevelScenes::SPAWN_POINT_COUNT> singlePlayerSpawns{};
  std::array<Pose, LevelScenes::SPAWN_POINT_COUNT> multiplayerSpawns{};
  Pose player;
  bool enableGasoline = true;
  std::vector<td::Vector3> gasStations;
  std::vector<td::Vector3> sirenPlaces;
  std::vector<IndicatorZone> indicatorZones;
  std::vector<MissionMarker> missionMarkers;
  std::vector<Convoy> convoys;
  std::vector<PassengerRun> passengerRuns;
  std::vector<Race> races;
  std::vector<TrafficPath> trafficPaths;
  std::vector<Box> water;
  std::vector<PickUp> pickUps;
  std::vector<StreetProp> streetProps;
  Palette palette;

  // `field` gets the refused field's path, for the loader's line and column.
  static bool FromJson(const nlohmann::json& j, TownLayout& out, std::string& error, std::string& field);

  // "Towns/Level1" for the town "Level1".
  static std::string PathOf(const std::string& town);
  // The layout of the town named like its scene, never null: a file that does not load
  // gives the ground-only town, after the loader's Error naming the file. A player is better
  // served by a level that opens (the HUD, a car, a ground to drive on) and a log line that
  // says what to fix than by a crash or a level that never opens.
  static std::shared_ptr<const TownLayout> Of(td::Application& app, const std::string& town);
};

}  // namespace game
