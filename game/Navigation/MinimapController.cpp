// SPDX-License-Identifier: MIT
#include "game/Navigation/MinimapController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Navigation/MinimapPathGraphic.h"

namespace game {

// Places the minimap's marker or picture on each interface pass from the position of `target`,
// which player-car events replace while the component is enabled. Refresh maps that position
// through MapPoint, turns the marker and, if asked, hands the same point to the route trace.
void MinimapController::Register(td::TypeBuilder<MinimapController>& t) {
  t.Field("scaleFactor", &MinimapController::scaleFactor);
  t.Field("drawPath", &MinimapController::drawPath);
  t.Property("targetName", [](const MinimapController& m) {
    td::Transform* target = m.target.Get();
    return target ? target->GetName() : std::string();
  });
}

td::Vector3 MinimapController::MapPoint(td::Vector3 world) const {
  // With no offset and a scale of 0.261, world (100, 10, 200) becomes (26.1, 2.61, 52.2), returned
  // as (26.1, 52.2, 2.61).
  const td::Vector3 w = positionOffset + world * scaleFactor;
  return td::Vector3(w.x, w.z, w.y);
}

void MinimapController::Refresh() {
  td::Transform* followed = target.Get();
  td::RectTransform* picture = minimapRect.Get();
  // The picture is required even in STATIC_MAP mode, where only the marker moves.
  if (!followed || !picture) return;
  const td::Vector3 point = MapPoint(followed->GetPosition());
  td::RectTransform* marker = positionRect.Get();
  if (mapType == MapType::STATIC_MAP) {
    if (marker) marker->transform()->SetLocalPosition(point);
  } else {
    picture->transform()->SetLocalPosition(point);
  }
  if (marker)
    marker->transform()->SetLocalEulerAngles(td::Vector3(0, 0, -(followed->GetEulerAngles().y + rotationOffset.y)));
  // The trace holds a single point, so a newer one replaces a point not yet drawn.
  if (MinimapPathGraphic* trace = pathGraphic.Get(); trace && drawPath) trace->DrawPoint(point);
}

void MinimapController::OnEnable() { follower_.Follow(*this, &MinimapController::OnPlayerCar); }

void MinimapController::OnDisable() { follower_.Leave(); }

void MinimapController::OnPlayerCar(const PlayerCarEvent& e) {
  if (std::optional<td::Transform*> player = e.PlayerPosition()) target = *player;
}

void MinimapController::Start() {
  if (td::RectTransform* picture = minimapRect.Get())
    if (auto* image = picture->gameObject()->GetComponent<td::Image>()) image->preserveAspect = true;
}

void MinimapController::OnGUI() { Refresh(); }

}  // namespace game
