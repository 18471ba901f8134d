// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/UI/IconArt.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {

using td::GameObject;
using td::Rect;

namespace {
constexpr td::Color HUD_ICON_COLOR{0.15f, 0.17f, 0.2f, 1};
}  // namespace

// Creates the common canvas with its two full-screen groups, one for walking and one for driving,
// and hands them to GameCanvas as fpsUI and carUI. It has to run before the other HUD builders,
// which take the canvas and the car group from the HudParts returned here. BuildHudOnFoot also
// finds the walking group by its name, FpsUI.
HudParts BuildHudCanvas(td::Application& app, GameObject& main, GameController3& game, GuiController3& gui) {
  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas("CommonCanvas", 0);
  auto* switcher = canvas->AddComponent<GameCanvas>();

  // On foot.
  GameObject* foot = ui.Place(canvas, "FpsUI", ScreenKit::FULL_SCREEN);
  switcher->fpsUI = foot;
  switcher->enterButton = ui.Button(foot, "BtnEnterCar", LevelHud::ENTER_CAR, "Get in", &game, "PlayerEnterCarNear");

  // In the car.
  GameObject* carUi = ui.Place(canvas, "CarUI", ScreenKit::FULL_SCREEN);
  switcher->carUI = carUi;
  switcher->exitButton = ui.Button(carUi, "BtnExitCar", LevelHud::EXIT_CAR, "Get out", &game, "PlayerExitcar");
  ui.AddIcon(switcher->exitButton->gameObject(), Icon::EXIT_CAR, HUD_ICON_COLOR);
  // An aggregate filled by position, so the order must follow the member order of HudParts.
  return HudParts{app, main, game, gui, canvas, carUi};
}

// Fills the driving group with its buttons and stores in GuiController3 those the HUD has to reach
// later. Most go through ScreenKit::Button, which binds a click to a named method of
// GameController3; the method names are strings, so renaming a method means changing them here
// too. The horn is assembled by hand, since it needs a press and a release rather than a click.
void BuildHudCarButtons(const HudParts& hud) {
  ScreenKit ui(hud.app);
  GameObject* carUi = hud.carUi;
  GameController3& game = hud.game;
  GuiController3& gui = hud.gui;
  gui.btnPause = ui.Button(carUi, "BtnPause", LevelHud::PAUSE, "Pause", &game, "SetPause")->gameObject();
  ui.AddIcon(gui.btnPause.Get(), Icon::PAUSE, HUD_ICON_COLOR);
  // The four light buttons are kept as images rather than objects, because it is their colour that
  // the HUD changes.
  gui.leftLightBtn = ui.Button(carUi, "BtnLeftLight", LevelHud::LEFT_LIGHT, "Left", &game, "OnBtnLeftLight")
                         ->gameObject()->GetComponent<td::Image>();
  gui.emergencyBtn = ui.Button(carUi, "BtnEmergency", LevelHud::EMERGENCY, "Hazard", &game, "OnBtnEmergency")
                         ->gameObject()->GetComponent<td::Image>();
  gui.rightLightBtn = ui.Button(carUi, "BtnRightLight", LevelHud::RIGHT_LIGHT, "Right", &game, "OnBtnRightLight")
                          ->gameObject()->GetComponent<td::Image>();
  gui.frontLightBtn = ui.Button(carUi, "BtnFrontLight", LevelHud::FRONT_LIGHT, "Lights", &game, "OnBtnFrontLight")
                          ->gameObject()->GetComponent<td::Image>();
  // The indicator and light buttons are tinted by the HUD when on; their icons stay dark.
  ui.AddIcon(gui.leftLightBtn->gameObject(), Icon::INDICATOR_LEFT, HUD_ICON_COLOR);
  ui.AddIcon(gui.emergencyBtn->gameObject(), Icon::HAZARD, HUD_ICON_COLOR);
  ui.AddIcon(gui.rightLightBtn->gameObject(), Icon::INDICATOR_RIGHT, HUD_ICON_COLOR);
  ui.AddIcon(gui.frontLightBtn->gameObject(), Icon::LIGHTS, HUD_ICON_COLOR);

  // The horn sounds while the button is held.
  GameObject* horn = ui.Place(carUi, "BtnHorn", LevelHud::HORN);
  // The face is drawn for the button's own size in whole pixels, so a fractional width or height
  // is cut down by the casts.
  horn->AddComponent<td::Image>()->sprite =
      IconArt::ButtonFace(hud.app, static_cast<int>(LevelHud::HORN.width), static_cast<int>(LevelHud::HORN.height));
  ui.Label(horn, ScreenKit::CAPTION_NAME, {0, 0, LevelHud::HORN.width, LevelHud::HORN.height}, "Horn")->color =
      ScreenKit::CAPTION_COLOR;
  ui.AddIcon(horn, Icon::HORN, HUD_ICON_COLOR);
  auto* hornTrigger = horn->AddComponent<td::EventTrigger>();
  // Both listeners hold a Ref instead of a raw pointer and test it on each event, so an event that
  // arrives after the controller is gone does nothing.
  td::Ref<GameController3> controller(&game);
  hornTrigger->AddListener(td::EventTriggerType::POINTER_DOWN, [controller](td::PointerEventData&) {
    if (GameController3* g = td::Alive(controller)) g->OnBtnHorn();
  });
  // The release has to be handled as well as the press: it is what calls OnBtnHornUp to end the
  // horn.
  hornTrigger->AddListener(td::EventTriggerType::POINTER_UP, [controller](td::PointerEventData&) {
    if (GameController3* g = td::Alive(controller)) g->OnBtnHornUp();
  });

  gui.sirenBtn = ui.Button(carUi, "BtnSiren", LevelHud::SIREN, "Siren", &game, "OnBtnSirene")->gameObject();
  ui.AddIcon(gui.sirenBtn.Get(), Icon::SIREN, HUD_ICON_COLOR);

  // The gear group starts at the corner of the reverse button, so that button lands at 0, 0 inside
  // it and the drive button at its offset from there. Moving GEAR_REVERSE in LevelHud therefore
  // moves the group along with it.
  const Rect gearArea{LevelHud::GEAR_REVERSE.x, LevelHud::GEAR_REVERSE.y, 100, 100};
  GameObject* gears = ui.Place(carUi, "BtnGears", gearArea);
  gui.btnGears = gears->AddComponent<td::Image>();
  // Both gear buttons call the same method and differ only in the bound argument: -1 for reverse,
  // 1 for drive.
  ui.Button(gears, "BtnGearReverse", ScreenKit::Within(gearArea, LevelHud::GEAR_REVERSE), "R", &game,
            "OnBtnChangeGear", td::Value(-1));
  ui.Button(gears, "BtnGearDrive", ScreenKit::Within(gearArea, LevelHud::GEAR_DRIVE), "D", &game, "OnBtnChangeGear",
            td::Value(1));
  // Manual gear buttons are of use only without automatic reverse. The setting is read once here,
  // so this line gives just the state at build time.
  gears->SetActive(!td::vehicle::VehicleSettings::Instance().automaticReverse);

  ui.AddIcon(ui.Button(carUi, "BtnCamera", LevelHud::CAMERA, "Cam", &game, "OnBtnChangeCam")->gameObject(), Icon::CAMERA,
          HUD_ICON_COLOR);
  gui.resetBtn = ui.Button(carUi, "BtnReset", LevelHud::RESET, "Reset", &game, "OnBtnResetCar")->gameObject();
  ui.AddIcon(gui.resetBtn.Get(), Icon::RESET, HUD_ICON_COLOR);
  ui.AddIcon(ui.Button(carUi, "BtnRefuel", LevelHud::REFUEL, "Fuel", &game, "OnBtnRefuel")->gameObject(), Icon::REFUEL,
          HUD_ICON_COLOR);
}

}  // namespace game
