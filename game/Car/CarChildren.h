// SPDX-License-Identifier: MIT
#pragma once
// Names of the children every drivable car carries, for the code that builds cars and the
// code that looks them up on a car (the level controller, the siren, tests).

#include <array>

#include "platform/vehicle/CarBuilder.h"

namespace game {

struct CarChildren {
  // Wheel_FL, Wheel_FR, Wheel_RL, Wheel_RR: the vehicle package's layout.
  static constexpr std::array<const char*, 4> WHEELS = td::vehicle::CarBuilder::WHEEL_NAMES;
  // Holds the enter-exit component and its trigger zone round the car.
  static constexpr const char* ENTER_EXIT = td::vehicle::CarBuilder::ENTER_EXIT_NAME;
  // The driver's hands, shown in the cockpit view.
  static constexpr const char* HANDS = "Hands";
  // Where a siren pick-up mounts the light bar, on the roof.
  static constexpr const char* SIREN_MOUNT = "SirenMount";
  static constexpr const char* LIGHT_BAR = "SirenLightBar";
  // The engine note and the indicator tick (the vehicle package's CarAudio).
  static constexpr const char* SOUNDS = "Sounds";
  // The world-space card with the owner's nickname, and its text.
  static constexpr const char* NAME_CARD = "NameCard";
  static constexpr const char* NICKNAME = "Nickname";
  // The lamps CarLights switches, their glow sprites and the headlight spotlights.
  static constexpr const char* FRONT_LIGHT = "FrontLight";
  static constexpr const char* REAR_LIGHT = "RearLight";
  static constexpr const char* STOP_LIGHT = "StopLight";
  static constexpr std::array<const char*, 4> INDICATOR_LAMPS = {"BackLeftLight", "BackRightLight", "FrontLeftLight",
                                                                 "FrontRightLight"};
  static constexpr const char* SPRITE_SUFFIX = "Sprite";
  static constexpr std::array<const char*, 2> SPOTLIGHTS = {"Spotlight1", "Spotlight2"};
  // The dashboard's warning lamp, pulsing.
  static constexpr const char* DASH_LAMP = "DashLamp";
  // The cockpit gauges' needles (the Dashboard on the root turns them).
  static constexpr const char* TACHOMETER_NEEDLE = "TachometerNeedle";
  static constexpr const char* SPEEDOMETER_NEEDLE = "SpeedometerNeedle";
  // A traffic car's sensor in front (TrafficCollision on a trigger box).
  static constexpr const char* TRAFFIC_SENSOR = "TrafficSensor";
  // The painted body: its mesh, paint material and the brush painter's PaintObject.
  static constexpr const char* BODY = "Body";
  // The parts that open: the doors, the trunk lid and the hood.
  static constexpr const char* DOOR_LEFT = "DoorLeft";
  static constexpr const char* DOOR_RIGHT = "DoorRight";
  static constexpr const char* TRUNK = "Trunk";
  static constexpr const char* HOOD = "Hood";
  // The trunk's load space (TrunkController with its items) and the lamp on the lid.
  static constexpr const char* TRUNK_SPACE = "TrunkSpace";
  static constexpr const char* TRUNK_HIGHLIGHT = "TrunkHighlight";
  // The tinted windows, the number plate and its text, and the optional body parts.
  static constexpr const char* GLASS = "Glass";
  static constexpr const char* PLATE = "Plate";
  static constexpr const char* SPOILER_PREFIX = "Spoiler";
  static constexpr const char* HOOD_PREFIX = "Hood";
  // The passenger's seat and the driver's first-person eye point.
  static constexpr const char* GIRL_SIT_PLACE = "GirlSitPlace";
  static constexpr const char* PLAYER_FPS_PLACE = "PlayerFPSPlace";
};

}  // namespace game
