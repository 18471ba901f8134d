// SPDX-License-Identifier: MIT
#include "platform/vehicle/VehicleSettings.h"

#include "engine/core/Application.h"

namespace td::vehicle {

// Names the settings' enum values, finds the current application's settings and holds the built-in
// handling.
const char* BehaviourPresetName(BehaviourPreset preset) {
  switch (preset) {
    case BehaviourPreset::DEFAULT: return "DEFAULT";
    case BehaviourPreset::CUSTOM: return "CUSTOM";
  }
  // Reached by a number cast to the enum that matches no case.
  return "?";
}

const char* ControllerTypeName(ControllerType type) {
  switch (type) {
    case ControllerType::KEYBOARD: return "KEYBOARD";
    case ControllerType::MOBILE: return "MOBILE";
  }
  return "?";
}

VehicleSettings& VehicleSettings::Instance() { return Application::Current().GetService<VehicleSettings>(); }

const HandlingValues& VehicleSettings::DefaultHandling() {
  // Filled by position, so the order must follow the fields of HandlingValues.
  static const HandlingValues values{35.0f, 12.0f, 160.0f, 1.0f, 0.7f, 0.35f};
  return values;
}

}  // namespace td::vehicle
