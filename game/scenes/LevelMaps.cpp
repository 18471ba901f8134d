// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MinimapController.h"
#include "game/UI/GestureDetector.h"
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/TownMapPicture.h"

namespace game {

using td::GameObject;
using td::Rect;
using td::Vector3;

namespace {
constexpr int MINIMAP_PIXELS = 128;
}  // namespace

// The corner minimap and the full-screen GPS map that opens over the HUD. The map's picture
// covers the town's ground, one picture unit a metre, calibrated at three corners of it;
// its position marker (the player's car) sits on the picture and keeps its size at every
// zoom. Drags and pinches over the open map come from the canvas's gesture detector.
void BuildMaps(const HudParts& hud, const TownLayout& layout) {
  td::Application& app = hud.app;
  GameController3& game = hud.game;
  ScreenKit ui(app);
  const float half = LevelScenes::MAP_WORLD_HALF_SIZE;
  // Both maps show the town drawn from its layout, the player as an arrow.
  const auto town = td::Sprite::FromTexture(TownMapPicture::Draw(layout));
  // The corner map is small on the screen: a small picture of its own is cheaper to draw.
  const auto cornerTown = td::Sprite::FromTexture(TownMapPicture::Draw(layout, MINIMAP_PIXELS));
  const auto arrow = IconArt::SpriteOf(app, Icon::PLAYER_ARROW);
  const td::Color arrowColour(0.1f, 0.55f, 1, 1);

  GameObject* corner = ui.Panel(hud.canvas, "Minimap", LevelHud::MINIMAP, td::Color(0.2f, 0.3f, 0.2f, 0.8f));
  // The picture keeps the engine's default size; the controller scales positions onto it.
  td::Image* cornerImage =
      ui.CentredPicture(corner, "Picture", {100, 100}, {LevelHud::MINIMAP.width / 2, LevelHud::MINIMAP.height / 2});
  cornerImage->sprite = cornerTown;
  GameObject* cornerPicture = cornerImage->gameObject();
  td::Image* cornerArrow = ui.CentredPicture(cornerPicture, "Position", {10, 10});
  cornerArrow->sprite = arrow;
  cornerArrow->color = arrowColour;
  GameObject* cornerMarker = cornerArrow->gameObject();
  auto* minimap = corner->AddComponent<MinimapController>();
  minimap->minimapRect = cornerPicture->GetComponent<td::RectTransform>();
  minimap->positionRect = cornerMarker->GetComponent<td::RectTransform>();
  game.minimap = minimap;

  auto* gestures = hud.canvas->AddComponent<Tarn::GestureDetector>();
  GameObject* mapPanel = ui.Panel(hud.canvas, "GPSMap", LevelHud::GPS_MAP, td::Color(0.2f, 0.3f, 0.2f, 1));
  gestures->touchOverlay = mapPanel->GetComponent<td::RectTransform>();
  mapPanel->SetActive(false);
  auto* map = mapPanel->AddComponent<GPSNavigator>();
  game.map = map;
  map->gesture = gestures;
  map->zoomSpeed = 0.02f;  // per pixel the fingers spread

  GameObject* viewport = ui.Place(mapPanel, "Viewport", {LevelHud::GPS_MAP.width / 2, LevelHud::GPS_MAP.height / 2, 0, 0});
  td::Image* mapImage = ui.CentredPicture(viewport, "Picture", {2 * half, 2 * half});
  mapImage->sprite = town;
  GameObject* picture = mapImage->gameObject();
  map->minimapRect = picture->GetComponent<td::RectTransform>();
  map->container = td::CreateUiObject(app, "Icons", picture->transform())->GetComponent<td::RectTransform>();
  td::Image* mapArrow = ui.CentredPicture(picture, "Position", {20, 30});
  mapArrow->sprite = arrow;
  mapArrow->color = arrowColour;
  map->positionRect = mapArrow->gameObject()->GetComponent<td::RectTransform>();
  map->legendIcons.push_back(map->positionRect);

  WorldKit world(app);
  GameObject* calibration = world.Object("MapCalibration");
  auto point = [&](const char* name, float x, float z) {
    GameObject* onGround = world.Object(name, calibration, {Vector3(x, 0, z)});
    GameObject* onPicture = td::CreateUiObject(app, name, picture->transform());
    onPicture->transform()->SetLocalPosition(Vector3(x, z, 0));
    return GPSNavigator::GPSPoint{onGround->transform(), onPicture->GetComponent<td::RectTransform>()};
  };
  map->bottomLeft = point("BottomLeft", -half, -half);
  map->bottomRight = point("BottomRight", half, -half);
  map->topRight = point("TopRight", half, half);

  const Rect area = LevelHud::GPS_MAP;
  map->zoomFactorText = ui.Label(mapPanel, "ZoomText", ScreenKit::Within(area, LevelHud::MAP_ZOOM_TEXT), "");
  ui.Button(mapPanel, "BtnZoomIn", ScreenKit::Within(area, LevelHud::MAP_ZOOM_IN), "+", map, "ZoomIn");
  ui.Button(mapPanel, "BtnZoomOut", ScreenKit::Within(area, LevelHud::MAP_ZOOM_OUT), "-", map, "ZoomOut");
  ui.Button(mapPanel, "BtnClose", ScreenKit::Within(area, LevelHud::MAP_CLOSE), "X", mapPanel, "SetActive",
            td::Value(false));
  ui.AddIcon(ui.Button(hud.carUi, "BtnMap", LevelHud::MAP, "Map", mapPanel, "SetActive", td::Value(true))->gameObject(),
          Icon::MAP, td::Color(0.15f, 0.17f, 0.2f, 1));
}

}  // namespace game
