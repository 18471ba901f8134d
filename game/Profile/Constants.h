// SPDX-License-Identifier: MIT
#pragma once
// Fixed names the game shares between subsystems: scene names, preference keys and
// prefixes, object tags, and the pause time scale. Stored keys must never change.

namespace game {

struct Constants {
  // Scenes by name.
  static constexpr const char* INIT_SCENE = "Init";
  static constexpr const char* MENU_SCENE = "Menu";
  static constexpr const char* LOAD_SCENE = "Preview";

  // Preference keys and key prefixes.
  static constexpr const char* SCENE_TO_LOAD_PREF = "Level";        // string: scene for the timed loader
  static constexpr const char* VERSION_CODE_PREF = "VersionCode";   // int: code of the last launched build
  static constexpr const char* CAR_COLOR_PREF = "CarColor";         // + car number: chosen colour index
  static constexpr const char* COLOR_STATE_PREF = "ColorState_";    // + car + "_" + colour: lock state
  static constexpr const char* CAR_DAMAGE_PREF = "CarDamage";
  static constexpr const char* TRANSMISSION_PREF = "Transmission";
  static constexpr const char* CONTROL_TYPE_PREF = "ControlType";
  static constexpr const char* SHADOWS_PREF = "Shadows";            // bool, default true
  static constexpr const char* HANDS_PREF = "HandsVisible";         // bool, default true

  // Object tags.
  static constexpr const char* PLAYER_TAG = "Player";
  static constexpr const char* PLAYER_CAR_TAG = "Car";
  static constexpr const char* MAIN_TAG = "MAIN";

  // Time scale of the single-player pause: tiny but not zero, so that timed waits hold
  // while divisions by the frame time stay finite.
  static constexpr float FREEZE_TIME = 1e-9f;
};

}  // namespace game
