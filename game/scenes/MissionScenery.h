// SPDX-License-Identifier: MIT
#pragma once
// The pieces the mission builders of a level place for every kind: the mission objects,
// the start zone with its GPS map and minimap icon and its look in the town, the countdown's label, the result
// panels, the pick-ups the walking player taps and the open-the-trunk picture.
//
// A pick-up stands on a waist-high stand so that the walking player's tap (a short ray
// from the eyes) reaches it; it is a trigger box with its tap target (InteractiveObject)
// and its highlight (EmissiveIndicator, off until its mission lights it).

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "game/Missions/MissionObject.h"
#include "game/UI/WorldKit.h"

namespace td {
class Application;
class GameObject;
class Mesh;
class Sprite;
class Text;
class TriggerEvents;
}  // namespace td

namespace game {

class Mission;
class ScreenKit;

struct MissionScenery {
  using Type = MissionObject::MissionObjectType;
  // The start zone round a marker's pose that a car drives into.
  static constexpr td::Vector3 START_ZONE_SIZE{6, 3, 6};
  static constexpr float PICKUP_SIDE = 0.6f;     // metres, a crate's edge
  static constexpr float PICKUP_HEIGHT = 1.5f;   // metres, a crate's centre above the ground
  static constexpr td::Color START_ICON_TINT{1, 0.8f, 0.1f, 1};
  // The start marker's look: a ring on the ground just inside the zone and a column of
  // light from its middle, in the mission's colour, glowing (they read at night too).
  // Drawn only: the car drives over the ring and through the column.
  static constexpr float START_RING_RADIUS = 2.6f;
  static constexpr float START_RING_WIDTH = 0.35f;
  static constexpr float START_RING_HEIGHT = 0.12f;
  static constexpr float START_RING_LIFT = 0.03f;  // off the ground, so the two never share a depth
  static constexpr float START_COLUMN_RADIUS = 0.3f;
  static constexpr float START_COLUMN_HEIGHT = 6.0f;

  static void Own(td::GameObject& go, Mission& mission, Type type);
  // The start zone at `at` (a DISABLE_OWNED mission object with a map icon) whose enter
  // calls `method` on `target`.
  static td::TriggerEvents* StartZone(td::Application& app, td::GameObject* parent, Mission& mission, const Pose& at,
                                      td::Object* target, const char* method);
  // The ring and the column (children "StartRing" and "StartColumn") on a start marker
  // whose zone stands on the ground at `groundLocal` in the marker's frame; shown while the
  // marker is, so only while its mission is Available.
  static void StartLook(td::Application& app, td::GameObject& marker, td::Vector3 groundLocal,
                        td::Color colour = START_ICON_TINT);
  // A drawn-only mesh on `go` in `colour` that also gives off `glow` of it.
  static void Glowing(td::GameObject& go, std::shared_ptr<td::Mesh> mesh, td::Color colour, float glow);
  // A map icon on `go`, for the GPS map and the minimap.
  static void MapIcon(td::GameObject& go, td::Color tint);
  // A running-only (ENABLE_OWNED) label of the mission's countdown on the HUD.
  static td::Text* TimerLabel(ScreenKit& ui, td::GameObject* canvas, Mission& mission, const std::string& id);
  // A dialog saying `message` with its OK button, hidden; `rewardText` gets its reward label.
  static td::GameObject* ResultPanel(ScreenKit& ui, td::GameObject* canvas, const std::string& name,
                                     const std::string& message, td::Text** rewardText = nullptr);
  // A crate on its stand at `ground` (on the ground), tappable once its mission allows it.
  static td::GameObject* PickUp(td::Application& app, td::GameObject* parent, const std::string& name, td::Vector3 ground);
  // A drawn box of `size` round the object's origin in `colour`, with an emission colour an
  // EmissiveIndicator can pulse.
  static void Look(td::GameObject& go, td::Vector3 size, td::Color colour);
  // The picture of the open-the-trunk hint.
  static std::shared_ptr<td::Sprite> OpenTrunkHelp();
  // `metres` to the right of a pose (the side of the road the goods stand on).
  static td::Vector3 Beside(const Pose& pose, float metres);
};

}  // namespace game
