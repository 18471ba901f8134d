// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Level/GuiController3.h"
#include "game/UI/ScreenKit.h"
#include "platform/vehicle/CarController.h"

namespace game {

// Builds the message dialogs and hands them to GuiController3, which is their only link to the
// rest of the HUD set up here.
void BuildHudDialogs(const HudParts& hud) {
  ScreenKit ui(hud.app);
  GuiController3& gui = hud.gui;
  gui.noConnectionDialog = ui.Dialog(hud.canvas, "NoConnectionDialog", "No internet connection");
  gui.noVideoDialog = ui.Dialog(hud.canvas, "NoVideoDialog", "No video available now, try later");
  // The text is left empty because this dialog is shared by different messages.
  gui.popup = ui.Dialog(hud.canvas, "Popup", "");
  td::GameObject* picture = ui.Dialog(hud.canvas, "PopupObject", "");
  // The image has no sprite yet; the controller keeps it to show a picture chosen later.
  gui.popupImage = ui.Place(picture, "Picture", {150, 90, 200, 120})->AddComponent<td::Image>();
  gui.popupObject = picture;
}

}  // namespace game
