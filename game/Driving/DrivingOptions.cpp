// SPDX-License-Identifier: MIT
#include "game/Driving/DrivingOptions.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderServices.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Car/DriverHands.h"
#include "game/Environment/EnvironmentController.h"
#include "game/Level/GameController3.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Moves each option between its stored value, its component, its toggle and the running game. On
// waking or starting, a component reads the store and shows the value on its toggle without
// raising events. Transmission, damage and control type then wait for their confirm method, which
// writes the store first and the level controller second. Hands and shadows skip that step and act
// straight from the toggle's change event. Toggles that are missing are passed over, so the
// options also work without their panel.
td::Toggle* ToggleOf(const td::Ref<td::GameObject>& object) {
  td::GameObject* go = td::Alive(object);
  return go ? go->GetComponent<td::Toggle>() : nullptr;
}

// Setting the toggle without notification keeps a stored value that is merely being displayed from
// running the change listeners as if the player had chosen it.
void ShowOn(const td::Ref<td::GameObject>& object, bool on) {
  if (td::Toggle* t = ToggleOf(object)) t->SetIsOnWithoutNotify(on);
}

// Searches the scene on each call. The confirm methods store their value before calling this, so a
// null result costs only the immediate effect, not the choice.
GameController3* LevelController(td::Application& app) {
  GameController3* level = app.FindObjectOfType<GameController3>();
  if (!level) app.GetLog().Warning("Options: no level controller in the scene; the choice is only stored");
  return level;
}

}  // namespace

// ---- transmission ------------------------------------------------------------------------

void ToggleTransmission::Register(td::TypeBuilder<ToggleTransmission>& t) {
  t.Method("OnBtnOk", &ToggleTransmission::OnBtnOk);
  t.Method("SetTransmission", &ToggleTransmission::SetTransmission);
  t.Field("Transmission", &ToggleTransmission::Transmission);
  t.Field("transmissionInt", &ToggleTransmission::transmissionInt);
}

void ToggleTransmission::Awake() {
  // A missing key gives 0, which is off. A stored 2 stays in transmissionInt but reads as off as
  // well, because only 1 matches below.
  transmissionInt = PlayerPrefs::GetInt(Constants::TRANSMISSION_PREF, 0);
  Transmission = transmissionInt == 1;
  ShowOn(toggleTransmission, Transmission);
}

void ToggleTransmission::OnBtnOk() {
  // The integer is derived from the switch only here, so until the player confirms,
  // transmissionInt and the store keep the previous choice.
  transmissionInt = Transmission ? 1 : 0;
  PlayerPrefs::SetInt(Constants::TRANSMISSION_PREF, transmissionInt);
  if (GameController3* level = LevelController(GetApplication())) level->SetManualTransmission(Transmission);
}

// ---- damage ------------------------------------------------------------------------------

void ToggleCarDamage::Register(td::TypeBuilder<ToggleCarDamage>& t) {
  t.Method("OnBtnOk", &ToggleCarDamage::OnBtnOk);
  t.Method("SetCarDamage", &ToggleCarDamage::SetCarDamage);
  t.Field("CarDamage", &ToggleCarDamage::CarDamage);
  t.Field("carDamageInt", &ToggleCarDamage::carDamageInt);
}

// Follows the same path as the transmission switch: store, integer, switch, toggle. Damage is off
// when nothing has been stored.
void ToggleCarDamage::Awake() {
  carDamageInt = PlayerPrefs::GetInt(Constants::CAR_DAMAGE_PREF, 0);
  CarDamage = carDamageInt == 1;
  ShowOn(toggleCarDamage, CarDamage);
}

void ToggleCarDamage::OnBtnOk() {
  carDamageInt = CarDamage ? 1 : 0;
  PlayerPrefs::SetInt(Constants::CAR_DAMAGE_PREF, carDamageInt);
  if (GameController3* level = LevelController(GetApplication())) level->SetCarDamage(CarDamage);
}

// ---- control type ------------------------------------------------------------------------

void ToggleControls::Register(td::TypeBuilder<ToggleControls>& t) {
  t.Method("OnBtnOkSelectedControls", &ToggleControls::OnBtnOkSelectedControls);
  t.Method("SetControlType", &ToggleControls::SetControlType);
  t.Method("ChooseAndConfirm", &ToggleControls::ChooseAndConfirm);
  t.Field("ControlType", &ToggleControls::ControlType);
  t.Field("isInit", &ToggleControls::isInit);
}

// Relies on Accelerometr being the lowest and SteeringWheel the highest enum value: -1 becomes 0
// and 7 becomes 2. A control type added after SteeringWheel would be cut back to it unless the
// upper bound here changes too.
int ToggleControls::Clamped(int controlType) {
  return std::clamp(controlType, static_cast<int>(ControlTypeEnum::Accelerometr),
                    static_cast<int>(ControlTypeEnum::SteeringWheel));
}

void ToggleControls::Awake() {
  ControlType = Clamped(PlayerPrefs::GetInt(Constants::CONTROL_TYPE_PREF, 0));
  ShowToggles();
  isInit = true;
}

// Writes all three toggles, so the earlier choice is switched off along with the new one being
// switched on. Exactly one ends up on while ControlType is within 0..2; outside that range all
// would be off.
void ToggleControls::ShowToggles() {
  ShowOn(toggleGSensor, ControlType == static_cast<int>(ControlTypeEnum::Accelerometr));
  ShowOn(toggleArrows, ControlType == static_cast<int>(ControlTypeEnum::Arrows));
  ShowOn(toggleWheel, ControlType == static_cast<int>(ControlTypeEnum::SteeringWheel));
}

void ToggleControls::OnBtnOkSelectedControls() {
  // SetControlType takes any number, so the value is brought into range here before it reaches the
  // store or the level controller.
  ControlType = Clamped(ControlType);
  PlayerPrefs::SetInt(Constants::CONTROL_TYPE_PREF, ControlType);
  if (GameController3* level = LevelController(GetApplication())) level->SetControlType(ControlType);
}

void ToggleControls::ChooseAndConfirm(int controlType) {
  ControlType = controlType;
  // Confirming comes first because it clamps ControlType; the toggles then show the value that was
  // really stored.
  OnBtnOkSelectedControls();
  ShowToggles();  // the options panel shows the choice too
}

// ---- hands -------------------------------------------------------------------------------

void ToggleHands::Register(td::TypeBuilder<ToggleHands>& t) {
  t.Method("OnTggleStateChanged", &ToggleHands::OnTggleStateChanged);
  t.Property("IsHandsVisible", [](const ToggleHands&) { return IsHandsVisible(); });
}

bool ToggleHands::IsHandsVisible() { return DriverHands::IsVisible(); }

void ToggleHands::Start() {
  if (td::Toggle* t = td::Alive(toggle)) t->SetIsOnWithoutNotify(IsHandsVisible());
}

void ToggleHands::OnTggleStateChanged(bool value) { DriverHands::SetVisible(value); }

// ---- shadows -----------------------------------------------------------------------------

void ToggleShadows::Register(td::TypeBuilder<ToggleShadows>& t) {
  t.Method("OnTggleStateChanged", &ToggleShadows::OnTggleStateChanged);
  t.Property("ShadowsOn", [](const ToggleShadows&) { return AreShadowsOn(); });
}

bool ToggleShadows::AreShadowsOn() { return ExtendedPrefs::GetBool(Constants::SHADOWS_PREF, true); }

// Reaches the lights found at this moment; one created later keeps its own setting until the next
// call. A light's earlier shadow type is not remembered, so switching on gives soft shadows even
// to one that had none.
void ToggleShadows::ApplyToLights(bool on) {
  for (td::Light* light : td::Application::Current().FindObjectsOfType<td::Light>())
    light->shadows = on ? td::LightShadows::SOFT : td::LightShadows::NONE;
  // The day cycle sets the sun's shadows each frame; it follows the option too.
  if (EnvironmentController* cycle = EnvironmentController::Instance()) cycle->castShadows = on;
}

void ToggleShadows::Start() {
  const bool on = AreShadowsOn();
  if (td::Toggle* t = td::Alive(toggle)) t->SetIsOnWithoutNotify(on);
  // The lights come with the scene's own settings, so the stored choice has to be applied even
  // when the player never touches the toggle.
  ApplyToLights(on);
}

void ToggleShadows::OnTggleStateChanged(bool value) {
  ApplyToLights(value);
  ExtendedPrefs::SetBool(Constants::SHADOWS_PREF, value);
}

// ---- quality -----------------------------------------------------------------------------

void GraphicQuality::Register(td::TypeBuilder<GraphicQuality>& t) { t.Field("isShown", &GraphicQuality::isShown); }

// The text is built only on enabling, so a change of quality level or of isShown appears the next
// time the object is enabled.
void GraphicQuality::OnEnable() {
  td::Text* text = GetComponent<td::Text>();
  if (!text) return;
  text->text = isShown ? td::Format("Quality level : {0}",
                                    GetApplication().GetService<td::QualitySettingsService>().qualityLevel)
                       : std::string();
}

}  // namespace game
