// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Driving/DrivingOptions.h"
#include "game/Level/GuiController3.h"
#include "game/UI/PanelFades.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"

namespace game {

using td::GameObject;
using td::Rect;

// Builds the options panel and ties each toggle to its option component in both directions: the
// component knows its toggle, so it can show the stored value, and the toggle calls the component
// when it changes. It should run after BuildHudPause, since the button that opens this panel is
// added only if the pause panel exists.
void BuildHudOptions(const HudParts& hud) {
  ScreenKit ui(hud.app);
  GameObject& main = hud.main;
  const Rect area = LevelHud::OPTIONS_AREA;
  // Opened from the pause panel, so its fade runs in real time.
  GameObject* panel = ui.FadingPanel(hud.canvas, "OptionsPanel", area, td::Color(0, 0, 0, 0.85f), true);
  ui.Label(panel, "Title", {0, area.height - 50, area.width, 50}, "Options");

  // The option components sit on the main object, which is active from the start, so they
  // load their stored values (and the shadows apply) when the level starts.
  auto* transmission = main.AddComponent<ToggleTransmission>();
  td::Toggle* manual = ui.Toggle(panel, "ToggleManual", {30, 380, 440, 40}, "Manual gears");
  transmission->toggleTransmission = manual->gameObject();
  manual->onValueChanged.Bind(transmission, "SetTransmission");

  auto* damage = main.AddComponent<ToggleCarDamage>();
  td::Toggle* damageToggle = ui.Toggle(panel, "ToggleDamage", {30, 330, 440, 40}, "Car damage");
  damage->toggleCarDamage = damageToggle->gameObject();
  damageToggle->onValueChanged.Bind(damage, "SetCarDamage");

  // The control type panel may have added this component already. Reusing it keeps a single owner
  // of the choice; adding one here covers the case where that panel was not built.
  ToggleControls* controls = main.GetComponent<ToggleControls>();
  if (!controls) controls = main.AddComponent<ToggleControls>();
  ui.Label(panel, "SteerWith", {30, 280, 440, 40}, "Steer with");
  GameObject* choices = ui.Place(panel, "ControlChoices", {30, 230, 440, 40});
  // The group makes the three control toggles exclusive, so choosing one turns the others off.
  auto* group = choices->AddComponent<td::ToggleGroup>();
  const struct {
    const char* name;
    const char* caption;
    float x;
    ControlTypeEnum type;
  } kinds[] = {{"ToggleTilt", "Tilt", 0, ControlTypeEnum::Accelerometr},
               {"ToggleArrows", "Arrows", 150, ControlTypeEnum::Arrows},
               {"ToggleWheel", "Wheel", 300, ControlTypeEnum::SteeringWheel}};
  td::Ref<ToggleControls> controlsRef(controls);
  for (const auto& k : kinds) {
    td::Toggle* toggle = ui.Toggle(choices, k.name, {k.x, 0, 140, 40}, k.caption, group);
    const int type = static_cast<int>(k.type);
    // A change in the group is reported by the toggle going off as well as by the one going on.
    // Only the latter sets the type: moving from Arrows to Wheel gives off for Arrows, which is
    // ignored, and on for Wheel, which is applied.
    toggle->onValueChanged.AddListener([controlsRef, type](bool on) {
      if (ToggleControls* c = td::Alive(controlsRef); c && on) c->SetControlType(type);
    });
    // A reference to the matching field, so the assignment below stores the toggle in the
    // component. Any type other than tilt or arrows falls to the wheel, so a fourth kind would
    // need its own branch.
    td::Ref<GameObject>& slot = k.type == ControlTypeEnum::Accelerometr ? controls->toggleGSensor
                                : k.type == ControlTypeEnum::Arrows     ? controls->toggleArrows
                                                                        : controls->toggleWheel;
    slot = toggle->gameObject();
  }
  // Has to follow the loop, which fills the three toggle fields.
  controls->ShowToggles();

  auto* hands = main.AddComponent<ToggleHands>();
  hands->toggle = ui.Toggle(panel, "ToggleHands", {30, 170, 440, 40}, "Driver's hands");
  hands->toggle->onValueChanged.Bind(hands, "OnTggleStateChanged");

  auto* shadows = main.AddComponent<ToggleShadows>();
  shadows->toggle = ui.Toggle(panel, "ToggleShadows", {30, 120, 440, 40}, "Shadows");
  shadows->toggle->onValueChanged.Bind(shadows, "OnTggleStateChanged");

  td::Text* quality = ui.Label(panel, "Quality", {30, 80, 440, 30}, "");
  quality->gameObject()->AddComponent<GraphicQuality>()->isShown = true;

  // One click runs four bindings: the transmission, damage and control options each get their OK
  // call, and the panel's fade group hides it. The hands and shadows toggles have no part in it
  // and act through their change events alone.
  td::Button* ok = ui.Button(panel, "BtnOk", ScreenKit::Within(area, LevelHud::OPTIONS_OK), "OK", transmission, "OnBtnOk");
  ok->onClick.Bind(damage, "OnBtnOk");
  ok->onClick.Bind(controls, "OnBtnOkSelectedControls");
  ok->onClick.Bind(panel->GetComponent<GUIGroup>(), "Hide");

  // Reached from the pause panel.
  if (GameObject* pause = td::Alive(hud.gui.pauseGui))
    ui.Button(pause, "BtnOptions", ScreenKit::Within(LevelHud::PAUSE_AREA, LevelHud::OPTIONS), "Options",
              panel->GetComponent<GUIGroup>(), "Show");
}

}  // namespace game
