// SPDX-License-Identifier: MIT
#pragma once
// The two drivable towns, LEVEL_1 and LEVEL_2: ground and roads with colliders, houses,
// five single-player and five multiplayer spawn points, the walking player, the car
// camera, the main object (tagged "MAIN") with the level controller and the HUD
// controller, the driving HUD with its dialogs, and the multiplayer connection screens
// with the nickname entry, the corner minimap, the GPS map (drag, pinch and zoom buttons)
// a gas station (GAS_STATION) that shows on the map, and the town's races (RACE, built by
// LevelRaces.cpp: zones, tracks, the race controller and its panels). Missions and props come later
// (under the object "SinglePlayerContent", shown in single player only).
//
// Each town's layout is content (content/Towns/<scene name>.json, TownLayout.h); the level
// is assembled in LevelScenes.cpp from the town builder (TownBuilder.h) and the HUD's
// section builders (LevelSections.h).
//
// Screens are laid out on a 1280 x 720 canvas, one unit a pixel, origin bottom-left; the
// rectangles below are where the HUD's buttons sit (scenarios tap their centres).

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace td {
class Application;
}

namespace game {

struct LevelHud {
  // In-car HUD.
  static constexpr td::Rect PAUSE{1180, 620, 80, 80};
  static constexpr td::Rect LEFT_LIGHT{20, 620, 90, 70};
  static constexpr td::Rect EMERGENCY{120, 620, 90, 70};
  static constexpr td::Rect RIGHT_LIGHT{220, 620, 90, 70};
  static constexpr td::Rect FRONT_LIGHT{320, 620, 90, 70};
  static constexpr td::Rect HORN{1060, 160, 100, 100};
  static constexpr td::Rect SIREN{1060, 280, 100, 100};
  static constexpr td::Rect GEAR_REVERSE{940, 40, 100, 50};
  static constexpr td::Rect GEAR_DRIVE{940, 90, 100, 50};
  static constexpr td::Rect CAMERA{1180, 500, 80, 80};
  static constexpr td::Rect RESET{1180, 400, 80, 80};
  static constexpr td::Rect MAP{1180, 300, 80, 80};
  static constexpr td::Rect MINIMAP{1040, 400, 130, 130};
  // The GPS map, opened by MAP, and its controls.
  static constexpr td::Rect GPS_MAP{140, 60, 1000, 600};
  static constexpr td::Rect MAP_CLOSE{1040, 600, 90, 50};
  static constexpr td::Rect MAP_ZOOM_TEXT{1040, 260, 90, 40};
  static constexpr td::Rect MAP_ZOOM_IN{1040, 200, 90, 50};
  static constexpr td::Rect MAP_ZOOM_OUT{1040, 140, 90, 50};
  static constexpr td::Rect REFUEL{230, 540, 90, 60};
  static constexpr td::Rect EXIT_CAR{20, 40, 140, 70};
  // On foot.
  static constexpr td::Rect ENTER_CAR{20, 40, 140, 70};
  // Control-type choice, shown when the level starts.
  static constexpr td::Rect CONTROL_TILT{360, 330, 180, 60};
  static constexpr td::Rect CONTROL_ARROWS{550, 330, 180, 60};
  static constexpr td::Rect CONTROL_WHEEL{740, 330, 180, 60};
  // Pause panel.
  static constexpr td::Rect CONTINUE{540, 440, 200, 60};
  static constexpr td::Rect RESTART{540, 360, 200, 60};
  static constexpr td::Rect GARAGE{540, 280, 200, 60};
  static constexpr td::Rect MENU{540, 200, 200, 60};
  static constexpr td::Rect SHARE{770, 505, 60, 40};
  static constexpr td::Rect PAUSE_AREA{440, 160, 400, 400};
  static constexpr td::Rect OPTIONS{450, 505, 110, 40};
  // Options panel (LevelHudOptions.cpp), opened from the pause panel.
  static constexpr td::Rect OPTIONS_AREA{390, 110, 500, 500};
  static constexpr td::Rect OPTIONS_OK{540, 125, 200, 55};
  // Drowning (LevelWater.cpp): the sinking caption, the restart panel and its button.
  static constexpr td::Rect WASTED{440, 560, 400, 60};
  static constexpr td::Rect DROWN_RESTART_AREA{440, 260, 400, 200};
  static constexpr td::Rect DROWN_RESTART{540, 290, 200, 60};
  // On foot (LevelHudOnFoot.cpp): the move pad and the jump button.
  static constexpr td::Rect MOVE_PAD{40, 140, 220, 220};
  static constexpr td::Rect JUMP{1060, 160, 120, 120};
  // On-screen steering (LevelHudControls.cpp): the wheel, or the two arrows.
  static constexpr td::Rect STEERING_WHEEL{40, 140, 260, 260};
  static constexpr td::Rect STEER_LEFT{40, 180, 120, 120};
  static constexpr td::Rect STEER_RIGHT{180, 180, 120, 120};
  // Races: the offer of the zone the car is in, the result panel, the race's readouts.
  static constexpr td::Rect RACE_OFFER{20, 240, 360, 250};
  static constexpr td::Rect RACE_START{40, 260, 150, 60};
  static constexpr td::Rect RACE_TRACK{210, 260, 150, 60};
  static constexpr td::Rect RACE_RESULT{390, 250, 500, 220};
  static constexpr td::Rect RACE_RESTART{420, 270, 200, 60};
  static constexpr td::Rect RACE_LEAVE{660, 270, 200, 60};
  static constexpr td::Rect RACE_LAP{440, 560, 180, 36};
  static constexpr td::Rect RACE_TIME{660, 560, 180, 36};
  static constexpr td::Rect RACE_LAP_TIME{440, 520, 180, 30};
  static constexpr td::Rect RACE_BEST{660, 520, 180, 30};
  static constexpr td::Rect RACE_COUNTDOWN{490, 420, 300, 90};
  // Multiplayer connection screens.
  static constexpr td::Rect NICKNAME_FIELD{440, 340, 400, 60};
  static constexpr td::Rect NICKNAME_OK{540, 260, 200, 60};
  static constexpr td::Rect MULTIPLAYER_BACK{20, 620, 140, 60};
};

struct LevelScenes {
  static constexpr int PLAYER_LAYER = 9;
  static constexpr int SPAWN_POINT_COUNT = 5;
  // The touch surface for taps in the world and the buttons over car parts sit below the HUD.
  static constexpr int INTERACTION_CANVAS_ORDER = -1;
  static constexpr const char* PART_BUTTON_PREFAB = "InteractiveButton";
  static constexpr float PART_BUTTON_SIZE = 90;
  // The GPS map covers the ground from -this to +this metres on x and z.
  static constexpr float MAP_WORLD_HALF_SIZE = 200;
  // The size of the icons the town's places (gas stations, race starts) show on the map.
  static constexpr float MAP_ICON_SCALE = 8;
  // Gas stations "GasStation0", ...: the outer zone's side in metres, and the names of the
  // refuelling spot (shown while the player's car is near) and of the zone in it.
  static constexpr const char* GAS_STATION = "GasStation";
  static constexpr float GAS_STATION_SIZE = 24;
  static constexpr const char* GAS_STATION_SPOT = "Spot";
  static constexpr const char* GAS_STATION_PLACE = "Place";
  static constexpr const char* SIREN_SPHERE = "SirenSphere";
  // The town file's pick-up spots of this kind are where the level offers a locked brush.
  static constexpr const char* BRUSH_PICK_UP_KIND = "brush";
  // Races "Race0", ...: a gate's height and depth along the road, metres.
  static constexpr const char* RACE = "Race";
  static constexpr float RACE_GATE_HEIGHT = 4;
  static constexpr float RACE_GATE_DEPTH = 2;
};

// The builders of the two towns.
void BuildLevel1(td::Application& app);
void BuildLevel2(td::Application& app);

// Puts LEVEL_1 and LEVEL_2 with these builders into the scene table. The towns spawn the
// catalogue's car prefabs (CarPrefabs::Register), which the scenes module registers first.
void AddLevelScenes(td::Application& app);

}  // namespace game
