// SPDX-License-Identifier: MIT
#include "game/Car/InteractiveCanvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Car/InteractiveCarObject.h"

namespace game {
namespace {
// Where a button goes whose part is behind the camera: off the screen.
constexpr float OFF_SCREEN = -100000;
}  // namespace

// Exposes the default template and the number of registered entries by name.
void InteractiveCanvas::Register(td::TypeBuilder<InteractiveCanvas>& t) {
  t.Field("defaultPrefab", &InteractiveCanvas::defaultPrefab);
  t.Property("buttonCount", [](const InteractiveCanvas& c) { return static_cast<int>(c.objects().size()); });
}

void InteractiveCanvas::Awake() {
  // A canvas assigned beforehand is kept; otherwise the one on this object is used.
  if (!td::Alive(canvas)) canvas = GetComponent<td::Canvas>();
}

td::GameObject* InteractiveCanvas::ShowInteractive(InteractiveCarObject* interactive, const std::string& prefab) {
  if (!interactive) return nullptr;
  // Removing the old entry first keeps the list at one entry per part, which DestroyInteractive
  // relies on, as it erases only the first match.
  DestroyInteractive(interactive);
  td::GameObject* button = GetApplication().Instantiate(prefab.empty() ? defaultPrefab : prefab, transform());
  if (!button) return nullptr;
  auto* rect = button->GetComponent<td::RectTransform>();
  if (rect) {
    // Both anchors sit in the parent's (0, 0) corner, so the anchored position can be taken
    // straight from screen coordinates in LateUpdate.
    rect->SetAnchors(td::Vector2(0, 0), td::Vector2(0, 0));
    rect->SetAnchoredPosition(td::Vector2(OFF_SCREEN, OFF_SCREEN));  // placed after the updates
  }
  objects_.push_back({interactive, rect});
  return button;
}

bool InteractiveCanvas::DestroyInteractive(InteractiveCarObject* interactive) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.part.Get() == interactive; });
  if (it == objects_.end()) return false;
  if (td::RectTransform* rect = it->button.Get()) td::Destroy(rect->gameObject());
  objects_.erase(it);
  return true;
}

td::Camera* InteractiveCanvas::ActiveCamera() {
  // The cached camera is checked on every call, so switching views moves the buttons to the new
  // camera without any notification.
  if (td::Camera* c = td::Alive(activeCamera); c && c->IsActiveAndEnabled()) return c;
  activeCamera = nullptr;
  for (td::Camera* c : td::Camera::AllCameras(GetApplication())) {
    if (c->IsActiveAndEnabled()) {
      activeCamera = c;
      return c;
    }
  }
  return nullptr;
}

void InteractiveCanvas::LateUpdate() {
  // Parts that have gone take their buttons with them.
  for (auto it = objects_.begin(); it != objects_.end();) {
    // This pass has to finish before the placing loop, which dereferences each part without
    // checking it.
    if (td::Alive(it->part)) {
      ++it;
      continue;
    }
    if (td::RectTransform* rect = it->button.Get()) td::Destroy(rect->gameObject());
    it = objects_.erase(it);
  }
  td::Camera* camera = ActiveCamera();
  // Without a camera the buttons stay where they were last put.
  if (!camera) return;
  td::Canvas* c = td::Alive(canvas);
  // Screen pixels are divided by the canvas scale: x = 960 at a factor of 2 becomes 480. A missing
  // canvas or a factor of zero counts as 1, which avoids a division by zero.
  const float scale = c && c->GetScaleFactor() > 0 ? c->GetScaleFactor() : 1.0f;
  for (const Entry& e : objects_) {
    td::RectTransform* rect = td::Alive(e.button);
    td::Transform* at = td::Alive(e.part->selfTransform);
    if (!rect || !at) continue;
    td::Vector3 screen = camera->WorldToScreenPoint(at->GetPosition());
    // A negative depth means the part is behind the camera, where its projected x and y could
    // still fall on the screen.
    if (screen.z < 0) {
      rect->SetAnchoredPosition(td::Vector2(OFF_SCREEN, OFF_SCREEN));
      continue;
    }
    rect->SetAnchoredPosition(td::Vector2(screen.x / scale, screen.y / scale));
  }
}

}  // namespace game
