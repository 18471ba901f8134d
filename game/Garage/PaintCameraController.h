// SPDX-License-Identifier: MIT
#pragma once
// The paint studio's four fixed views: OnCameraChange("front" | "back" | "right" |
// "left") raises onCameraChanged with that view's angles (degrees: x pitch, y yaw), which
// the scene's listeners turn the painting camera to. Any other text changes nothing.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace game {

class PaintCameraController : public td::Behaviour {
  TD_TYPE(PaintCameraController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PaintCameraController>& t);

  td::Vector2 front{10, 180};
  td::Vector2 back{10, 0};
  td::Vector2 left{10, 90};
  td::Vector2 right{10, -90};
  td::Event<td::Vector2> onCameraChanged;
  std::string currentView = "front";

  void OnCameraChange(const std::string& position);
};

}  // namespace game
