// SPDX-License-Identifier: MIT
#include "game/scenes/Showroom.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "game/Driving/OrbitCameras.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/Ambience.h"

namespace game {
namespace {

using td::GameObject;
using td::Vector3;

// The point the camera orbits: the car's centre.
constexpr Vector3 CAMERA_PIVOT{0, 0.7f, 0};
// The view it opens with (degrees: x yaw, y pitch): a three-quarter front view.
constexpr td::Vector2 OPENING_VIEW{150, 12};

}  // namespace

Showroom Showroom::Build(td::Application& app) {
  WorldKit world(app);
  GameObject* room = world.Object("GarageRoom");
  world.StaticBox(room, "Floor", {{0, -0.55f, 0}, {30, 1, 30}});
  GameObject* table = world.StaticBox(room, "Turntable", {{0, -0.04f, 0}, {6, 0.1f, 6}});
  GameObject* container = world.Object("CarContainer", table, Pose{{0, 0.06f, 0}});

  auto* sun = world.Object("GarageLight", room)->AddComponent<td::Light>();
  sun->type = td::LightType::DIRECTIONAL;
  sun->transform()->SetEulerAngles(Vector3(55, -40, 0));
  auto* spot = world.Object("TurntableLight", room, Pose{{0, 6, 0}})->AddComponent<td::Light>();
  spot->type = td::LightType::SPOT;
  spot->range = 12;
  spot->intensity = 1.4f;
  spot->transform()->SetEulerAngles(Vector3(90, 0, 0));

  GameObject* pivot = world.Object("CameraPivot", nullptr, Pose{CAMERA_PIVOT});
  GameObject* camera = world.Object("GarageCamera");
  camera->SetTag(std::string(td::Camera::MAIN_CAMERA_TAG));
  // The orbit starts from the camera's own yaw and pitch.
  camera->transform()->SetEulerAngles(Vector3(OPENING_VIEW.y, OPENING_VIEW.x, 0));
  Ambience::AddViewDistances(*camera->AddComponent<td::Camera>());
  auto* orbit = camera->AddComponent<MouseOrbitImproved>();
  orbit->target = pivot->transform();
  // Sized to a car in a room: a finger across the screen turns it about once round, the
  // idle turn is a slow six degrees a second, and a pinch zooms within the room's walls.
  orbit->distance = 7.7f;
  orbit->minDistance = 4.5f;
  orbit->maxDistance = 10;
  orbit->xSpeed = 50;
  orbit->ySpeed = 25;
  orbit->pinchSpeed = 0.15f;
  orbit->yMinLimit = 5;
  orbit->yMaxLimit = 60;
  return {container, camera, orbit};
}

}  // namespace game
