// SPDX-License-Identifier: MIT
#include "game/Garage/PaintCameraController.h"

namespace game {

// Maps a view name to one of four angle pairs and passes that pair on to the listeners.
void PaintCameraController::Register(td::TypeBuilder<PaintCameraController>& t) {
  t.Method("OnCameraChange", &PaintCameraController::OnCameraChange);
  t.Field("currentView", &PaintCameraController::currentView);
}

void PaintCameraController::OnCameraChange(const std::string& position) {
  const td::Vector2* view = position == "front"   ? &front
                            : position == "back"  ? &back
                            : position == "right" ? &right
                            : position == "left"  ? &left
                                                  : nullptr;
  if (!view) return;
  // Set before the event is raised, so a listener that reads currentView already sees the new
  // name.
  currentView = position;
  onCameraChanged.Invoke(*view);
}

}  // namespace game
