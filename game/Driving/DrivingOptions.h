// SPDX-License-Identifier: MIT
#pragma once
// The driving options of the level's options panel and their stored values (the keys are
// Constants' TRANSMISSION_PREF, CAR_DAMAGE_PREF, CONTROL_TYPE_PREF, HANDS_PREF, SHADOWS_PREF).
//
// Transmission, damage and control type: each component loads its stored value when it
// wakes (before the scene starts) and sets its toggles to it; while the panel is open the
// toggles write the property only; the confirm button stores it and has the level
// controller (the one GameController3 of the scene) apply it. For the two switches only a
// stored 1 reads as on; a control type outside 0..2 is clamped when read and before it is
// stored. Hands and shadows are stored and applied at once when their toggle changes.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td {
class GameObject;
class Toggle;
}  // namespace td

namespace game {

enum class ControlTypeEnum : int { Accelerometr = 0, Arrows = 1, SteeringWheel = 2 };

class ToggleTransmission : public td::Behaviour {
  TD_TYPE(ToggleTransmission, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ToggleTransmission>& t);

  td::Ref<td::GameObject> toggleTransmission;  // with a Toggle
  int transmissionInt = 0;
  bool Transmission = false;  // true = manual

  void SetTransmission(bool manual) { Transmission = manual; }
  void OnBtnOk();

  void Awake() override;
};

class ToggleCarDamage : public td::Behaviour {
  TD_TYPE(ToggleCarDamage, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ToggleCarDamage>& t);

  td::Ref<td::GameObject> toggleCarDamage;  // with a Toggle
  int carDamageInt = 0;
  bool CarDamage = false;  // true = damage on

  void SetCarDamage(bool damage) { CarDamage = damage; }
  void OnBtnOk();

  void Awake() override;
};

class ToggleControls : public td::Behaviour {
  TD_TYPE(ToggleControls, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ToggleControls>& t);

  td::Ref<td::GameObject> toggleGSensor;
  td::Ref<td::GameObject> toggleArrows;
  td::Ref<td::GameObject> toggleWheel;
  bool isInit = false;
  int ControlType = 0;  // a ControlTypeEnum value

  static int Clamped(int controlType);

  void SetControlType(int controlType) { ControlType = controlType; }
  void OnBtnOkSelectedControls();
  // The first-start choice: sets the property and confirms it at once.
  void ChooseAndConfirm(int controlType);
  // Sets the toggles to ControlType without raising their events.
  void ShowToggles();

  void Awake() override;
};

class ToggleHands : public td::Behaviour {
  TD_TYPE(ToggleHands, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ToggleHands>& t);

  td::Ref<td::Toggle> toggle;

  // The stored choice (true when absent).
  static bool IsHandsVisible();
  void OnTggleStateChanged(bool value);

  void Start() override;
};

class ToggleShadows : public td::Behaviour {
  TD_TYPE(ToggleShadows, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ToggleShadows>& t);

  td::Ref<td::Toggle> toggle;

  static bool AreShadowsOn();
  // Every light of the scene gets soft shadows (on) or none (off).
  static void ApplyToLights(bool on);
  void OnTggleStateChanged(bool value);

  void Start() override;
};

// Shows "Quality level : {0}" in its own text when enabled (empty unless isShown).
class GraphicQuality : public td::Behaviour {
  TD_TYPE(GraphicQuality, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GraphicQuality>& t);

  bool isShown = false;

  void OnEnable() override;
};

}  // namespace game
