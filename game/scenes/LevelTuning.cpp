// SPDX-License-Identifier: MIT
// What the garage leaves in a level: the part tuning of the player's car, loaded once the
// car is there, and the brush pick-up at one of the town's "brush" pick-up spots.

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ContactEvents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderServices.h"
#include "game/Garage/BrushUnlockController.h"
#include "game/Garage/TuningController.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarBodyMesh.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/LevelSections.h"
#include "game/scenes/TownLayout.h"

namespace game {

using td::GameObject;

void BuildPartTuning(td::GameObject& main) { main.AddComponent<TuningController>()->isGarage = false; }

void BuildBrushPickUp(td::Application& app, const TownLayout& layout, td::GameObject& singlePlayerContent) {
  WorldKit world(app);
  GameObject* spots = world.Object("BrushSpots", &singlePlayerContent);
  for (size_t i = 0; i < layout.pickUps.size(); ++i)
    if (layout.pickUps[i].kind == LevelScenes::BRUSH_PICK_UP_KIND)
      world.Object("BrushSpot" + std::to_string(i), spots, {layout.pickUps[i].position});
  // No spot in the town: no pick-up (the controller would leave the holder where it is).
  if (spots->transform()->Children().empty()) return;

  const Box box{spots->transform()->Children().front()->GetPosition(), {1.5f, 1.5f, 1.5f}};
  td::TriggerEvents* zone = world.EventBox(&singlePlayerContent, "BrushHolder", box, CarRecipes::CAR_MASK);
  GameObject* holderObject = zone->gameObject();
  auto* holder = holderObject->AddComponent<BrushHolder>();  // its box shows the brush on offer
  holderObject->AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::Build({1, 1, 1}));
  auto material = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"), "brush pick-up");
  material->SetMainColor(td::Color(1, 0.85f, 0.2f, 1));
  holderObject->AddComponent<td::MeshRenderer>()->SetSharedMaterial(material);

  GameObject* controllerObject = world.Object("BrushUnlock", &singlePlayerContent);
  auto* controller = controllerObject->AddComponent<BrushUnlockController>();
  controller->holder = holder;
  controller->spawnPointsContainer = spots->transform();
  zone->enter.Bind(controller, "OnPickedUp");
}

}  // namespace game
