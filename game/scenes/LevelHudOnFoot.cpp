// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Driving/FirstPersonKit.h"
#include "game/Level/PlayerController.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"

namespace game {

using td::GameObject;

// Gives the walking player a motor and an input component, then builds the touch controls that
// feed the input. It needs the canvas from BuildHudCanvas and a PlayerController already in the
// application.
void BuildHudOnFoot(const HudParts& hud) {
  PlayerController* walker = PlayerController::FindIn(hud.app);
  td::Transform* foot = hud.canvas->transform()->Find("FpsUI");
  // Without a walker or a walking group nothing at all is added, so the level has no half-built
  // controls.
  if (!walker || !foot) return;
  ScreenKit ui(hud.app);
  GameObject* player = walker->gameObject();
  auto* motor = player->AddComponent<FirstPersonController>();
  auto* input = player->AddComponent<FPSInputController>();
  // The input drives the motor through this link.
  input->FPSmotor = motor;

  GameObject* pad = ui.Place(foot->gameObject(), "MovePad", LevelHud::MOVE_PAD);
  pad->AddComponent<td::Image>()->color = td::Color(1, 1, 1, 0.35f);
  input->touchMove = pad->AddComponent<TouchPad>();
  GameObject* jump = ui.Place(foot->gameObject(), "BtnJump", LevelHud::JUMP);
  jump->AddComponent<td::Image>()->color = td::Color(1, 1, 1, 0.6f);
  ui.Label(jump, ScreenKit::CAPTION_NAME, {0, 0, LevelHud::JUMP.width, LevelHud::JUMP.height}, "Jump")->color =
      ScreenKit::CAPTION_COLOR;
  auto* jumpPad = jump->AddComponent<TouchPad>();
  // The jump control reuses TouchPad in its button kind, so the input reads moving and jumping
  // from the same component type.
  jumpPad->kind = TouchPad::Kind::BUTTON;
  input->touchJump = jumpPad;

  // Looking round: drags on the interaction surface below the HUD (its taps still reach
  // the car parts).
  if (GameObject* surface = hud.app.FindObjectByName("TouchSurface", true))
    if (auto* trigger = surface->GetComponent<td::EventTrigger>()) {
      // The surface is not part of this HUD and may outlive the player, so the listener checks its
      // Ref on every drag.
      td::Ref<FPSInputController> look(input);
      trigger->AddListener(td::EventTriggerType::DRAG, [look](td::PointerEventData& e) {
        if (FPSInputController* c = td::Alive(look)) c->OnDrag(e);
      });
    }
}

}  // namespace game
