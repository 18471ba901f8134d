// SPDX-License-Identifier: MIT
#include "game/Car/CarLights.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

// Drives the car's lamps by swapping shared materials on their renderers, showing or hiding glow
// sprites and tinting the matching HUD buttons. Start makes the material copies that every lamp
// change uses, so it has to run before the lamps are switched. The indicator methods only set
// flags, darken the lamps and restart the countdown; Update then does the blinking from those
// flags. Front, reverse and brake lamps change at once and take no part in the countdown.
std::shared_ptr<td::Material> Copy(const std::shared_ptr<td::Material>& m) {
  return m ? std::make_shared<td::Material>(*m) : nullptr;
}

}  // namespace

void CarLights::Register(td::TypeBuilder<CarLights>& t) {
  t.Method("OnLeftLight", &CarLights::OnLeftLight);
  t.Method("OnRightLight", &CarLights::OnRightLight);
  t.Method("EmergencyLight", &CarLights::EmergencyLight);
  t.Method("OffLeftRightLight", &CarLights::OffLeftRightLight);
  t.Method("FrontLight", &CarLights::FrontLight);
  t.Method("RearMove", &CarLights::RearMove);
  t.Method("StopMove", &CarLights::StopMove);
  t.Method("Horn", &CarLights::Horn);
  t.Field("delay", &CarLights::delay);
  t.Field("leftLightOn", &CarLights::leftLightOn);
  t.Field("rightLightOn", &CarLights::rightLightOn);
  t.Field("frontLightOn", &CarLights::frontLightOn);
  t.Field("emergencyLightOn", &CarLights::emergencyLightOn);
  t.Field("time", &CarLights::time);
}

void CarLights::Start() {
  SetButton(btnLeftLight.Get(), leftLightColor, false);
  SetButton(btnRightLight.Get(), rightLightColor, false);
  SetButton(btnEmergencyLight.Get(), emergencyLightColor, false);
  SetButton(btnFrontLight.Get(), frontLightColor, false);
  lightOnMaterialInst = Copy(lightOnMaterial);
  lightStopMaterialInst = Copy(lightStopMaterial);
  lightOnMaterialPovorotInst = Copy(lightOnMaterialPovorot);
  lightOffMaterialInst = Copy(lightOffMaterial);
  auto* source = gameObject()->AddComponent<td::AudioSource>();
  // Keeps the added source silent until Horn plays it.
  source->playOnAwake = false;
  source->SetClip(horn);
  audioS = source;
}

void CarLights::SetButton(td::Image* button, td::Color color, bool on) const {
  if (!button) return;
  // The off state ignores the function's colour altogether; the alpha is then overwritten in both
  // states.
  td::Color c = on ? color : td::Color::White();
  c.a = on ? alphaBtnOn : alphaBtnOff;
  button->color = c;
}

void CarLights::SetLamp(const td::Ref<td::GameObject>& lamp, const std::shared_ptr<td::Material>& material) const {
  if (td::GameObject* go = td::Alive(lamp))
    if (auto* r = go->GetComponent<td::Renderer>()) r->SetSharedMaterial(material);
}

void CarLights::Update() {
  time -= td::Time::DeltaTime();
  // One reset for both sides: hazard lights stay in phase.
  if (time < 0) {
    time = delay;
    return;
  }
  // With delay 1, time runs from 1 down to 0.5 dark, then is lit from just under 0.5 down to 0.
  const bool lit = time < delay * 0.5f;
  // Only a side whose flag is set is redrawn, so clearing a flag does not darken its lamps; the
  // toggles call OffLeftRightLight for that.
  if (leftLightOn) Side(true, lit);
  if (rightLightOn) Side(false, lit);
}

void CarLights::Side(bool left, bool lit) {
  const auto& material = lit ? lightOnMaterialPovorotInst : lightOffMaterialInst;
  SetLamp(left ? backLeftLight : backRightLight, material);
  SetLamp(left ? frontLeftLight : frontRightLight, material);
  td::Show(left ? backLeftLightSprite : backRightLightSprite, lit);
  td::Show(left ? frontLeftLightSprite : frontRightLightSprite, lit);
  // The side's button blinks with its lamps rather than staying on while the indicator runs.
  SetButton(left ? btnLeftLight.Get() : btnRightLight.Get(), left ? leftLightColor : rightLightColor, lit);
}

void CarLights::OffLeftRightLight() {
  for (auto* sprite : {&backLeftLightSprite, &backRightLightSprite, &frontLeftLightSprite, &frontRightLightSprite})
    td::Show(*sprite, false);
  for (auto* lamp : {&backLeftLight, &backRightLight, &frontLeftLight, &frontRightLight})
    SetLamp(*lamp, lightOffMaterialInst);
  SetButton(btnLeftLight.Get(), leftLightColor, false);
  SetButton(btnRightLight.Get(), rightLightColor, false);
}

void CarLights::OnLeftLight() {
  // Darkens both sides before the flags change, since a side caught in its lit half would
  // otherwise stay lit once Update stops drawing it.
  OffLeftRightLight();
  if (emergencyLightOn) {
    emergencyLightOn = false;
    // Hazard lights had set this flag, so it is cleared for the toggle below to turn the left side
    // on. Pressing left during hazards therefore leaves the left indicator running, not everything
    // off.
    leftLightOn = false;
    SetButton(btnEmergencyLight.Get(), emergencyLightColor, false);
  }
  rightLightOn = false;
  leftLightOn = !leftLightOn;
  time = delay;
}

void CarLights::OnRightLight() {
  OffLeftRightLight();
  if (emergencyLightOn) {
    emergencyLightOn = false;
    // Cleared for the same reason as in OnLeftLight: the toggle below must end with the right side
    // on.
    rightLightOn = false;
    SetButton(btnEmergencyLight.Get(), emergencyLightColor, false);
  }
  leftLightOn = false;
  rightLightOn = !rightLightOn;
  time = delay;
}

void CarLights::EmergencyLight() {
  emergencyLightOn = !emergencyLightOn;
  OffLeftRightLight();
  time = delay;
  // Overwrites any single indicator that was running: with left on, one press sets both sides, and
  // a second press leaves both off instead of returning to left.
  leftLightOn = rightLightOn = emergencyLightOn;
  // Set once per toggle and untouched by Update, so the hazard button stays steady while the side
  // buttons blink.
  SetButton(btnEmergencyLight.Get(), emergencyLightColor, emergencyLightOn);
}

void CarLights::FrontLight() {
  frontLightOn = !frontLightOn;
  // The off material is the same copy the indicators, reverse and brake lamps use, so editing that
  // instance changes every dark lamp.
  SetLamp(frontLight, frontLightOn ? lightOnMaterialInst : lightOffMaterialInst);
  td::Show(spotlight1, frontLightOn);
  td::Show(spotlight2, frontLightOn);
  SetButton(btnFrontLight.Get(), frontLightColor, frontLightOn);
}

void CarLights::RearMove(bool on) {
  SetLamp(rearLight, on ? lightOnMaterialInst : lightOffMaterialInst);
  for (const auto& sprite : rearLightSprite) td::Show(sprite, on);
}

void CarLights::StopMove(bool on) {
  // Brake lamps have their own lit material, while the reverse lamp shares the front light's. The
  // sprites below are switched even when the lamp object is absent.
  SetLamp(stopLight, on ? lightStopMaterialInst : lightOffMaterialInst);
  for (const auto& sprite : stopLightSprite) td::Show(sprite, on);
}

void CarLights::Horn() {
  // The source exists only after Start, so an earlier call does nothing.
  if (td::AudioSource* s = audioS.Get()) s->Play();
}

}  // namespace game
