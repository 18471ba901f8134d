// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Driving/Gauges.h"
#include "game/Level/GuiController3.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerMoney.h"
#include "game/scenes/SoundRecipes.h"
#include "game/Car/DashboardDials.h"
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarDashboard.h"

namespace game {

using td::GameObject;

namespace {
constexpr float DIAL_SIZE = 76;
}  // namespace

void BuildHudDashboard(const HudParts& hud) {
  ScreenKit ui(hud.app);
  GameObject* carUi = hud.carUi;

  // The balance, shown while driving.
  SoundRecipes::AddMoneySound(hud.main);
  auto* money = hud.main.AddComponent<PlayerMoney>();
  money->withSound = true;
  ui.MoneyLabel(carUi, "MoneyLabel", {1000, 660, 260, 40}, *money);

  // Dashboard of the vehicle package: shown and bound when the player gets in.
  GameObject* dashboard = ui.Panel(carUi, "Dashboard", {490, 20, 300, 80}, td::Color(0, 0, 0, 0.5f));
  auto* dash = dashboard->AddComponent<td::vehicle::CarDashboard>();
  dash->panel = dashboard;
  dash->speedText = ui.Label(dashboard, "Speed", {80, 40, 70, 40}, "0");
  dash->rpmText = ui.Label(dashboard, "Rpm", {150, 40, 70, 40}, "");
  dash->gearText = ui.Label(dashboard, "Gear", {80, 0, 140, 40}, "");
  // The speed dial on the left, the rpm dial on the right, their needles turned by the dials.
  auto* dials = dashboard->AddComponent<DashboardDials>();
  auto dial = [&](const char* name, float centreX) {
    td::Image* face = ui.CentredPicture(dashboard, name, {DIAL_SIZE, DIAL_SIZE}, {centreX, 40});
    face->sprite = IconArt::SpriteOf(hud.app, Icon::DIAL);
    td::Image* needle = ui.CentredPicture(face->gameObject(), "Needle", {DIAL_SIZE, DIAL_SIZE});
    needle->sprite = IconArt::SpriteOf(hud.app, Icon::NEEDLE);
    needle->color = td::Color(1, 0.35f, 0.2f, 1);
    return needle->transform();
  };
  dials->speedNeedle = dial("SpeedFace", 40);
  dials->rpmNeedle = dial("RpmFace", 260);
  dashboard->SetActive(false);

  // The needle gauges beside it: the speedometer reads the player's car itself.
  const struct {
    const char* dial;
    td::Rect rect;
  } gauges[] = {{"SpeedDial", {800, 20, 80, 80}}, {"RpmDial", {400, 20, 80, 80}}};
  GameObject* needles[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* dial = ui.Panel(carUi, gauges[i].dial, gauges[i].rect, td::Color(0, 0, 0, 0.5f));
    needles[i] = ui.Place(dial, "Needle", {36, 40, 8, 36});
    needles[i]->AddComponent<td::Image>();
  }
  needles[0]->AddComponent<Speedometr>();
  needles[1]->AddComponent<Tachometr>()->followPlayerCar = true;

  // Route arrow and the players count.
  GameObject* arrow = ui.Place(carUi, "RouteArrow", {600, 600, 80, 100});
  auto* navigation = arrow->AddComponent<NavigationTransform>();
  GameObject* arrowPicture = ui.Place(arrow, "Arrow", {0, 20, 80, 80});
  arrowPicture->AddComponent<td::Image>();
  navigation->navigatorObject = arrowPicture;
  navigation->navigatorRect = arrowPicture->GetComponent<td::RectTransform>();
  navigation->distanceText = ui.Label(arrow, "Distance", {0, 0, 80, 20}, "");
  hud.gui.playersCountText = ui.Label(hud.canvas, "PlayersCount", {490, 680, 300, 30}, "");
}

}  // namespace game
