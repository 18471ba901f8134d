// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "game/Ads/NativeShare.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"
#include "platform/vehicle/CarController.h"

namespace game {

using td::Rect;

// Builds the pause panel, whose buttons call GameController3 directly, and stores it in the GUI
// controller. BuildHudOptions later adds its own button to the stored panel, so this builder has
// to come first.
void BuildHudPause(const HudParts& hud) {
  ScreenKit ui(hud.app);
  GameController3& game = hud.game;
  // Must agree with LevelHud::PAUSE_AREA, which BuildHudOptions uses to place its button inside
  // this same panel.
  const Rect area{440, 160, 400, 400};
  // It opens as the game pauses, so its fade runs in real time.
  td::GameObject* pause = ui.FadingPanel(hud.canvas, "PausePanel", area, td::Color(0, 0, 0, 0.8f), true);
  ui.Label(pause, "Title", {0, 340, 400, 50}, "Pause");
  ui.Button(pause, "BtnContinue", ScreenKit::Within(area, LevelHud::CONTINUE), "Continue", &game, "OnBtnContinue");
  ui.Button(pause, "BtnRestart", ScreenKit::Within(area, LevelHud::RESTART), "Restart", &game, "OnBtnRestart");
  ui.Button(pause, "BtnGarage", ScreenKit::Within(area, LevelHud::GARAGE), "Garage", &game, "OnBtnGarage");
  ui.Button(pause, "BtnMenu", ScreenKit::Within(area, LevelHud::MENU), "Menu", &game, "OnBtnMenu");
  // The share component sits on the game controller's object rather than on the panel, so hiding
  // the panel does not deactivate it.
  auto* share = game.gameObject()->AddComponent<Tarn::NativeShare>();
  share->messageFormat = "Driving around town in {0}";
  ui.Button(pause, "BtnShare", ScreenKit::Within(area, LevelHud::SHARE), "Share", share, "Share");
  hud.gui.pauseGui = pause;
}

}  // namespace game
