#include "game/Level/PlayerCarBinding.h"

#include "game/Level/GuiController3.h"
#include "game/Level/PlayerController.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MinimapController.h"
#include "game/Profile/Constants.h"
#include "game/Navigation/NavigationTransform.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game {

PlayerCarBinding::Car PlayerCarBinding::Bind(td::GameObject& model) const {
  Car car{model.transform(), model.GetComponentInChildren<td::vehicle::CarController>(true),
          model.GetComponentInChildren<td::vehicle::CarEnterExit>(true)};
  td::GameObject* walker = parts_.walker ? parts_.walker->gameObject() : nullptr;

  // The town's triggers (gas stations, ...) know the player's own car by this tag.
  model.SetTag(Constants::PLAYER_TAG);
  if (parts_.camera) parts_.camera->SetTarget(&model);
  if (parts_.hud) parts_.hud->BindCar(car.controller);
  if (car.enterExit) {
    if (walker) car.enterExit->Enter(walker);
    RouteFromCar(car);
  } else if (walker) {
    walker->SetActive(false);
  }
  ShowHands(car);
  return car;
}

bool PlayerCarBinding::GetIn(const Car& car) const {
  if (!parts_.walker || !parts_.walker->IsPlayerCarNear() || !car.enterExit) return false;
  car.enterExit->Enter(parts_.walker->gameObject());
  RouteFromCar(car);
  if (parts_.arrow) parts_.arrow->offsetTransform = parts_.camera ? parts_.camera->transform() : nullptr;
  return true;
}

bool PlayerCarBinding::GetOut(const Car& car) const {
  if (!car.enterExit || !car.enterExit->isPlayerIn) return false;
  car.enterExit->Exit();
  td::Transform* eyes = parts_.walker ? parts_.walker->FpsCamera() : nullptr;
  if (parts_.map) parts_.map->target = eyes;
  if (parts_.minimap) parts_.minimap->target = eyes;
  if (parts_.arrow) {
    parts_.arrow->offsetTransform = nullptr;
    parts_.arrow->selfTransform = eyes;
  }
  return true;
}

void PlayerCarBinding::Release(const Car& car) const {
  td::GameObject* walker = parts_.walker ? parts_.walker->gameObject() : nullptr;
  if (walker && car.root && walker->transform()->IsChildOf(car.root)) walker->transform()->SetParent(nullptr, true);
}

void PlayerCarBinding::ShowHands(const Car& car) const {
  td::Transform* hands = car.root ? car.root->FindDeep(HANDS_OBJECT_NAME) : nullptr;
  if (!hands) return;
  hands->gameObject()->SetActive(parts_.camera && parts_.camera->cameraMode == td::vehicle::CameraMode::FPS);
}

void PlayerCarBinding::RouteFromCar(const Car& car) const {
  if (parts_.map && car.controller) parts_.map->target = car.controller->transform();
  if (parts_.minimap && car.controller) parts_.minimap->target = car.controller->transform();
  if (parts_.arrow && parts_.camera) parts_.arrow->selfTransform = parts_.camera->GetPivot();
}

}  // namespace game
