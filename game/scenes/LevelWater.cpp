// SPDX-License-Identifier: MIT
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderServices.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "game/Driving/DrownController.h"
#include "game/Level/GameController3.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarBodyMesh.h"
#include "game/scenes/CarRecipes.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/LevelSections.h"
#include "game/scenes/TownLayout.h"
#include "platform/vehicle/CarCamera.h"

namespace game {

using td::GameObject;

// Gives each water box of the layout a trigger volume with a DrownController and a drawn surface.
// The controllers all hold the same camera, colour correction, sinking caption and restart panel,
// so these are made once, before the loop that hands them out. The restart button comes last
// because it needs a controller to call. A town without water gets none of this, not even the
// hidden panels.
void BuildWater(const HudParts& hud, const TownLayout& layout) {
  // Also keeps `first` from being null at the restart button: past this line the loop runs at
  // least once.
  if (layout.water.empty()) return;
  td::Application& app = hud.app;
  ScreenKit ui(app);
  WorldKit world(app);

  // The picture the drowning takes the colour out of.
  td::vehicle::CarCamera* camera = td::Alive(hud.game.cameraController);
  td::ColorCorrectionEffect* effect = nullptr;
  if (camera) {
    // An effect already on the camera is reused rather than doubled. With no camera, the
    // controllers get null for both the camera and the effect.
    effect = camera->gameObject()->GetComponent<td::ColorCorrectionEffect>();
    if (!effect) effect = camera->gameObject()->AddComponent<td::ColorCorrectionEffect>();
  }

  GameObject* wasted = ui.Panel(hud.canvas, "WastedPanel", LevelHud::WASTED, td::Color(0, 0, 0, 0.4f));
  ui.Label(wasted, "Text", {0, 0, LevelHud::WASTED.width, LevelHud::WASTED.height}, "Sinking...");
  wasted->SetActive(false);
  const td::Rect restartArea = LevelHud::DROWN_RESTART_AREA;
  GameObject* restart = ui.Panel(hud.canvas, "RestartPanel", restartArea, td::Color(0, 0, 0, 0.8f));
  ui.Label(restart, "Text", {0, 100, restartArea.width, 60}, "The car sank");
  restart->SetActive(false);

  auto surface = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"), "Water");
  surface->SetColor(td::Material::MAIN_COLOR, td::Color(0.15f, 0.35f, 0.6f, 1));
  GameObject* waters = world.Object("Water");
  DrownController* first = nullptr;
  for (size_t i = 0; i < layout.water.size(); ++i) {
    const Box& box = layout.water[i];
    GameObject* pool = world.TriggerBox(waters, "Water" + std::to_string(i), box);
    auto* drown = pool->AddComponent<DrownController>();
    drown->collisionMask = CarRecipes::CAR_MASK;
    drown->cameraController = camera;
    drown->colorCorrection = effect;
    drown->wastedGUI = wasted;
    drown->restartGui = restart;
    if (!first) first = drown;
    // The surface: a thin slab at the top of the volume, drawn, not solid.
    GameObject* top = world.Child(*pool, "Surface", td::Vector3(0, box.size.y * 0.5f - 0.05f, 0));
    // 0.1 tall and centred 0.05 below the volume's top, so the two tops are flush: in a box 4 high
    // the slab runs from 1.9 to 2.0 above the centre.
    top->AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::Build({box.size.x, 0.1f, box.size.z}, 1));
    top->AddComponent<td::MeshRenderer>()->SetSharedMaterial(surface);
  }
  ui.Button(restart, "BtnRestart", ScreenKit::Within(restartArea, LevelHud::DROWN_RESTART), "Restart", first,
            "OnBtnRestart");
}

}  // namespace game
