// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Car/Gasoline.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/SoundRecipes.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/CarController.h"

namespace game {

using td::GameObject;

// Builds the fuel bar as a holder with the level image inside. The controller gets the holder's
// transform and the level's image separately, so the level can shrink while the holder keeps its
// size.
void BuildHudFuelBar(const HudParts& hud) {
  ScreenKit ui(hud.app);
  // Scaled on x from its left edge by the car's Gasoline; its image pulses (the low-fuel
  // warning) while a start check with a low tank plays it.
  GameObject* gas = ui.Place(hud.carUi, "GasIndicator", {20, 560, 200, 24});
  hud.gui.gasIndicator = gas->transform();
  GameObject* gasLevel = ui.Place(gas, "GasLevel", {0, 0, 200, 24});
  hud.gui.gasLevel = gasLevel->AddComponent<td::Image>();
  auto& tweens = td::tween::Tweens::Of(hud.app);
  // The pulse touches y only, going from 1 to 1.25 and back in steps of 0.4 seconds, so it does
  // not disturb the x scale that shows the amount of fuel.
  td::tween::TweenId pulse = tweens.ScaleBy(*gasLevel, td::Vector3(0, 0.25f, 0), 0.4f);
  tweens.SetLoops(pulse, td::tween::Tweens::LOOP_FOREVER, td::tween::LoopType::YOYO);
  // A new tween would start at once, so it is paused here until a low tank calls for it.
  tweens.Pause(*gasLevel);
  auto* beep = gasLevel->AddComponent<td::AudioSource>();
  // Without this the warning would sound as soon as the level starts.
  beep->playOnAwake = false;
  beep->SetClip(SoundRecipes::FuelWarning());
}

// Builds the out-of-fuel panel and the separate dialog that confirms filling up from cans. The
// panel's buttons only call GameController3; the purchase itself happens in the dialog's own
// button.
void BuildHudOutOfFuel(const HudParts& hud) {
  ScreenKit ui(hud.app);
  GameController3& game = hud.game;
  // Fuel ran out: a video, cans, or a station.
  GameObject* help =
      ui.Panel(hud.canvas, "HelpWhenFuelEnded", {390, 250, 500, 220}, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  ui.Label(help, "Message", {0, 120, 500, 80}, "Out of fuel");
  ui.Button(help, "BtnWatchVideo", {30, 30, 200, 60}, "Watch video", &game, "OnBtnRefuel");
  ui.Button(help, "BtnCans", {270, 30, 200, 60}, "Fuel cans", &game, "RefuelWithCans");
  help->SetActive(false);
  hud.gui.helpWhenFuelEnded = help;

  GameObject* cans = ui.Dialog(hud.canvas, "RefuelWithCansDialog", "Fill the tank from cans?");
  td::Button* buy = ui.Button(cans, "BtnBuy", {150, 90, 200, 50}, "Fill up");
  td::Ref<GameController3> controller(&game);
  // The car is looked up at the click, not at build time, because the player may have changed cars
  // since. With no controller, no car or no Gasoline component on it, nothing is bought.
  buy->onClick.AddListener([controller] {
    if (GameController3* g = td::Alive(controller))
      if (td::Transform* car = g->GetPlayerCar())
        if (auto* gasoline = car->gameObject()->GetComponent<Gasoline>()) gasoline->BuyGasoline();
  });
  // This binding is independent of the purchase, so the dialog closes even when nothing was
  // bought.
  buy->onClick.Bind(cans, "SetActive", td::Value(false));
  hud.gui.refuelWithCansDialog = cans;
}

}  // namespace game
