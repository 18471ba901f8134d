// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Driving/DrivingOptions.h"
#include "game/Driving/OnScreenSteering.h"
#include "game/Driving/SteeringWheel.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"

namespace game {

using td::Rect;

// Builds the two on-screen steering variants inside the driving group, then the panel that asks
// for a control type. The ToggleControls component added here to the main object is reused by
// BuildHudOptions when it finds one, so this builder has to run first for both panels to share it.
void BuildHudControls(const HudParts& hud) {
  ScreenKit ui(hud.app);

  // On-screen steering while driving: the wheel or the arrows, as the control type chooses.
  td::GameObject* steering = ui.Place(hud.carUi, "Steering", ScreenKit::FULL_SCREEN);
  // The wheel and the arrows are both built whatever the current choice; the chooser receives both
  // and can switch without rebuilding.
  auto* chooser = steering->AddComponent<OnScreenSteering>();
  td::GameObject* wheel = ui.Place(steering, "SteeringWheel", LevelHud::STEERING_WHEEL);
  td::Image* wheelPicture = wheel->AddComponent<td::Image>();
  wheelPicture->color = td::Color(0.2f, 0.2f, 0.2f, 0.8f);
  auto* steeringWheel = wheel->AddComponent<SteeringWheel>();
  steeringWheel->steeringWheel = wheelPicture;
  chooser->wheel = wheel;
  td::GameObject* arrows = ui.Place(steering, "Arrows", ScreenKit::FULL_SCREEN);
  chooser->arrows = arrows;
  // No click method is bound here: the chooser gets the button objects themselves.
  chooser->leftArrow = ui.Button(arrows, "BtnSteerLeft", LevelHud::STEER_LEFT, "<")->gameObject();
  chooser->rightArrow = ui.Button(arrows, "BtnSteerRight", LevelHud::STEER_RIGHT, ">")->gameObject();

  // The first-start choice: stored and applied through the control type option.
  auto* option = hud.main.AddComponent<ToggleControls>();
  // The LevelHud rectangles of the choices are canvas positions, and Within turns them into
  // positions inside this area.
  const Rect area{340, 300, 600, 160};
  td::GameObject* controls = ui.Panel(hud.canvas, "SelectControlPanel", area, td::Color(0, 0, 0, 0.6f));
  ui.Label(controls, "Question", {0, 100, 600, 60}, "Steer with");
  const struct {
    const char* name;
    const char* caption;
    Rect rect;
    ControlTypeEnum type;
  } choices[] = {{"BtnTilt", "Tilt", LevelHud::CONTROL_TILT, ControlTypeEnum::Accelerometr},
                 {"BtnArrows", "Arrows", LevelHud::CONTROL_ARROWS, ControlTypeEnum::Arrows},
                 {"BtnWheel", "Wheel", LevelHud::CONTROL_WHEEL, ControlTypeEnum::SteeringWheel}};
  for (const auto& c : choices) {
    // The control type travels as an int in the bound value, so one method serves all three
    // buttons.
    td::Button* b = ui.Button(controls, c.name, ScreenKit::Within(area, c.rect), c.caption, option,
                              "ChooseAndConfirm", td::Value(static_cast<int>(c.type)));
    // A second binding on the same click closes the panel, whichever type was picked.
    b->onClick.Bind(controls, "SetActive", td::Value(false));
  }
  // Starts hidden; the GUI controller gets the panel so that it can be opened later.
  controls->SetActive(false);
  hud.gui.selectControlGui = controls;
}

}  // namespace game
