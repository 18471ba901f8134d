// SPDX-License-Identifier: MIT
#pragma once
// The smallest car a tuning state applies to: painters for the body and the wheels, one
// wheel colour, a glass material and one decal property, nothing stored.

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/Garage/CarTuningController.h"

namespace td::bench {

inline game::CarTuningController* MakeTuningCar(td::Application& app) {
  td::GameObject* go = app.CreateGameObject("car");
  go->SetActive(false);
  go->AddComponent<game::CarPainterV2>();
  auto* car = go->AddComponent<game::CarTuningController>();
  car->wheelsPainter = go->AddComponent<game::CarPainterV2>();
  car->saveInPrefs = false;
  car->wheelColors.resize(1);
  car->toner.material = std::make_shared<td::Material>();
  car->decalTextureNames = {"_DecalTex"};
  go->SetActive(true);
  return car;
}

}  // namespace td::bench
