// SPDX-License-Identifier: MIT
#include "game/scenes/LevelSections.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/UI/ControlRelays.h"
#include "game/UI/ScreenKit.h"
#include "game/scenes/LevelScenes.h"

namespace game {

using td::GameObject;
using td::Rect;

// Builds the online connection screens on a canvas of their own and returns it to the caller. The
// nickname group and the waiting overlay are handed to the level controller as separate objects,
// so it can reach each without the other, and the Back and Play buttons call the controller by
// method name.
td::GameObject* BuildMultiplayerScreens(td::Application& app, GameController3& game) {
  ScreenKit ui(app);
  GameObject* canvas = ui.Canvas("MultiplayerCanvas", 1);
  ui.Panel(canvas, "Background", ScreenKit::FULL_SCREEN, td::Color(0.05f, 0.1f, 0.2f, 1));
  ui.Label(canvas, "Title", {340, 560, 600, 80}, "Free ride online");
  ui.Button(canvas, "BtnBack", LevelHud::MULTIPLAYER_BACK, "Back", &game, "OnBtnMenu");

  const Rect area{390, 240, 500, 240};
  GameObject* nickname = ui.Place(canvas, "NicknameUI", area);
  ui.Label(nickname, "Prompt", {0, 180, 500, 50}, "Your nickname");
  // The LevelHud rectangles are in canvas units, so Within restates them relative to the group:
  // the field at 440, 340 lands at 50, 100 in the area that starts at 390, 240.
  GameObject* fieldObject = ui.Place(nickname, "NicknameField", ScreenKit::Within(area, LevelHud::NICKNAME_FIELD));
  fieldObject->AddComponent<td::Image>();
  auto* fieldText = ui.Label(fieldObject, "Text", {10, 0, 380, 60}, "");
  auto* field = fieldObject->AddComponent<td::InputField>();
  field->textComponent = fieldText;
  field->SetCharacterLimit(16);
  td::Button* play = ui.Button(nickname, "BtnNicknameOk", ScreenKit::Within(area, LevelHud::NICKNAME_OK), "Play",
                               &game, "OnNicknameEntered");
  // The field's controller is given the Play button, so the button has to exist first.
  fieldObject->AddComponent<InputFieldController>()->button = play;
  game.nicknameUI = nickname;
  game.nicknameField = field;

  // The waiting overlay, above the rest while connecting or joining.
  GameObject* wait = ui.Panel(canvas, "Preloader", ScreenKit::FULL_SCREEN, td::Color(0, 0, 0, 0.7f));
  ui.Label(wait, "Text", {340, 330, 600, 60}, "Connecting...");
  game.preloader = wait;
  return canvas;
}

}  // namespace game
