#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"
#include "platform/vehicle/CarController.h"

namespace game {

using td::Rect;

void BuildHudControls(const HudParts& hud) {
  ScreenKit ui(hud.app);
  const Rect area{340, 300, 600, 160};
  td::GameObject* controls = ui.Panel(hud.canvas, "SelectControlPanel", area, td::Color(0, 0, 0, 0.6f));
  ui.Label(controls, "Question", {0, 100, 600, 60}, "Steer with");
  const struct {
    const char* name;
    const char* caption;
    Rect rect;
    int type;
  } choices[] = {{"BtnTilt", "Tilt", LevelHud::CONTROL_TILT, 0},
                 {"BtnArrows", "Arrows", LevelHud::CONTROL_ARROWS, 1},
                 {"BtnWheel", "Wheel", LevelHud::CONTROL_WHEEL, 2}};
  for (const auto& c : choices) {
    td::Button* b = ui.Button(controls, c.name, ScreenKit::Within(area, c.rect), c.caption, &hud.game,
                              "SetControlType", td::Value(c.type));
    b->onClick.Bind(controls, "SetActive", td::Value(false));
  }
  controls->SetActive(false);
  hud.gui.selectControlGui = controls;
}

}  // namespace game
