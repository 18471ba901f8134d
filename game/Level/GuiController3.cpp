// SPDX-License-Identifier: MIT
#include "game/Level/GuiController3.h"

#include "engine/core/Application.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Level/PlayerController.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/UI/ScreenKit.h"
#include "platform/network/NetworkService.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {
namespace {

using td::vehicle::IndicatorsOn;

using td::Show;

// A HUD element that is not assigned in the scene is skipped, so a level may leave out a button
// without the others losing their colour.
void Tint(const td::Ref<td::Image>& image, bool on, const td::Color& onColor, const td::Color& offColor) {
  if (td::Image* i = image.Get()) i->color = on ? onColor : offColor;
}

}  // namespace

void GuiController3::Register(td::TypeBuilder<GuiController3>& t) {
  t.Method("Pause", &GuiController3::Pause);
  t.Method("BindCar", &GuiController3::BindCar);
  t.Call("ShowPopup", td::ValueKind::STRING,
         [](GuiController3& g, const td::Value& v) { g.ShowPopup(v.AsString()); });
  t.Field("playersTextFormat", &GuiController3::playersTextFormat);
  // Gives the same empty string when no text element is assigned and when the player is outside a
  // room, so a scenario cannot tell the two apart here.
  t.Property("playersText", [](const GuiController3& g) {
    td::Text* text = g.playersCountText.Get();
    return text ? text->text : std::string();
  });
  // Goes through td::Alive, so it turns false once the bound controller is gone, although no event
  // clears the field.
  t.Property("hasCarController", [](const GuiController3& g) { return static_cast<bool>(td::Alive(g.carController)); });
}

void GuiController3::Start() {
  // Asked once: after a choice is stored the panel no longer covers the road.
  Show(selectControlGui, !PlayerPrefs::HasKey(Constants::CONTROL_TYPE_PREF));
  Show(sirenBtn, false);
  gameController = GetComponent<GameController3>();
  playerController = PlayerController::FindIn(GetApplication());
}

void GuiController3::OnEnable() { follower_.Follow(*this, &GuiController3::OnPlayerCar); }

void GuiController3::OnDisable() { follower_.Leave(); }

// Only BOUND is handled. After a release carController keeps its old reference, and the td::Alive
// check in OnGUI is what makes a destroyed car count as none until the next BOUND replaces it.
void GuiController3::OnPlayerCar(const PlayerCarEvent& e) {
  if (e.type == PlayerCarEvent::Type::BOUND) BindCar(e.car.Controller());
}

void GuiController3::BindCar(td::vehicle::CarController* car) { carController = car; }

void GuiController3::Pause(bool pause) {
  Show(btnPause, !pause);
  ScreenKit::ShowPanel(td::Alive(pauseGui), pause);
}

void GuiController3::ShowPopup(std::string message) {
  td::GameObject* panel = popup.Get();
  if (!panel) return;
  // The text is filled in before the panel is shown, so the previous message does not flash up.
  // The message is moved from here and must not be read afterwards.
  if (auto* text = panel->GetComponentInChildren<td::Text>(true)) text->text = std::move(message);
  ScreenKit::ShowPanel(panel, true);
}

// Uses popupObject and popupImage, a separate panel from the text popup. Without an image the
// panel is still shown.
void GuiController3::ShowPopup(std::shared_ptr<td::Sprite> sprite) {
  if (td::Image* image = popupImage.Get()) image->sprite = std::move(sprite);
  ScreenKit::ShowPanel(td::Alive(popupObject), true);
}

// The local player is taken off the count: with the default format a room of 4 reads "players
// around : 3", and a player alone in the room reads 0.
std::string GuiController3::PlayersText(int playerCount) const { return td::Format(playersTextFormat, playerCount - 1); }

void GuiController3::OnGUI() {
  if (td::vehicle::CarController* car = td::Alive(carController)) {
    Tint(frontLightBtn, car->highBeamHeadLightsOn, frontLightBtnColor, inactiveBtnColor);
    // The comparisons are exact: with ALL only the emergency button lights up, while the left and
    // right buttons keep the inactive colour.
    Tint(emergencyBtn, car->indicatorsOn == IndicatorsOn::ALL, emergencyBtnColor, inactiveBtnColor);
    Tint(leftLightBtn, car->indicatorsOn == IndicatorsOn::LEFT, turnLightBtnColor, inactiveBtnColor);
    Tint(rightLightBtn, car->indicatorsOn == IndicatorsOn::RIGHT, turnLightBtnColor, inactiveBtnColor);
    if (!td::vehicle::VehicleSettings::Instance().automaticReverse)
      if (td::Image* gears = btnGears.Get()) {
        // A direction other than -1 or 1 matches neither branch, so the picture of the last gear
        // stays.
        if (car->direction == -1) gears->sprite = reverseGearSprite;
        else if (car->direction == 1) gears->sprite = driveGearSprite;
      }
  }
  if (td::Text* text = playersCountText.Get()) {
    // Read without creating the networking service: a single-player level has none.
    auto* network = GetApplication().FindService<td::net::NetworkService>();
    std::optional<td::net::Room> room;
    // The order matters: the client is asked for only after HasClient confirms there is one, and
    // the room is read only while the client is in it. Otherwise room stays empty and the text is
    // cleared.
    if (network && network->HasClient() && network->Client().InRoom()) room = network->Client().CurrentRoom();
    text->text = room ? PlayersText(room->playerCount) : std::string();
  }
}

}  // namespace game
