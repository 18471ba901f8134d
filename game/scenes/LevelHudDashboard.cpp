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
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarDashboard.h"

namespace game {

using td::GameObject;

namespace {
constexpr float DIAL_SIZE = 76;
// The dial art's scale: 270 degrees about straight up, to 220 km/h and 8000 rpm.
constexpr int DIAL_HALF_SWEEP = 135;
constexpr float DIAL_TOP_SPEED = 220;
constexpr float DIAL_TOP_RPM = 8000;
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
  // The speed dial on the left, the rpm dial on the right: the HUD's one pair of gauges,
  // their needles turned by the speedometer and tachometer over the dial art's scale
  // (resting down-left, full down-right).
  auto dial = [&](const char* name, float centreX) {
    td::Image* face = ui.CentredPicture(dashboard, name, {DIAL_SIZE, DIAL_SIZE}, {centreX, 40});
    face->sprite = IconArt::SpriteOf(hud.app, Icon::DIAL);
    td::Image* needle = ui.CentredPicture(face->gameObject(), "Needle", {DIAL_SIZE, DIAL_SIZE});
    needle->sprite = IconArt::SpriteOf(hud.app, Icon::NEEDLE);
    needle->color = td::Color(1, 0.35f, 0.2f, 1);
    return needle->gameObject();
  };
  auto* speedometer = dial("SpeedFace", 40)->AddComponent<Speedometr>();
  speedometer->topSpeed = DIAL_TOP_SPEED;
  speedometer->minAnglePointer = -DIAL_HALF_SWEEP;
  speedometer->maxAnglePointer = DIAL_HALF_SWEEP;
  auto* tachometer = dial("RpmFace", 260)->AddComponent<Tachometr>();
  tachometer->followPlayerCar = true;
  tachometer->topRPM = DIAL_TOP_RPM;
  tachometer->minAnglePointer = -DIAL_HALF_SWEEP;
  tachometer->maxAnglePointer = DIAL_HALF_SWEEP;
  dashboard->SetActive(false);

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
