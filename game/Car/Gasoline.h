// SPDX-License-Identifier: MIT
#pragma once
// The fuel tank of the player's car, beside the car's vehicle controller. The level falls
// by speedOfUse per second of game time while `spend` is on (whatever the car does), is
// drawn on the HUD's fuel bar, stops the engine when it runs dry and is kept in the
// preference store ("gasoline", float, default 100).
//
// Every frame: consumption; refilling at 5 per second while `refueling` (a full tank ends
// it, hides the refuelling spot for 30 seconds); the spot's re-enable timer.
// Every interface pass: the bar's horizontal scale is level / 100; while burning its
// colour is lowLevelColor below `threshold`, else normalLevelColor.
// One frame after it starts, a level below `threshold` shows the low colour and plays the
// low-fuel warning, the tweens on the bar image's object and the audio source there, if any
// (a tank already empty runs the fuel-ended step first); otherwise the warning is paused
// and its sound stopped. A level that crosses `threshold`
// later only changes the colour; the fuel-ended step pauses the warning.
//
// A full refill hides the refuelling spot the car stood in (the parent object of the
// GasStationPlace that started it; the first active spot when that one is gone) for 30
// seconds of game time. A spot hidden earlier and still waiting is shown again first, so a
// spot is never left hidden for good.
//
// The HUD elements come from the level's HUD controller (a FuelHud found in the scene when
// the component wakes); without one the HUD drawing and the help panel are skipped.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace td {
class Image;
}

namespace game {

class GasStationPlace;

// What the fuel component takes over from the level's HUD controller.
class FuelHud {
 public:
  virtual ~FuelHud() = default;
  virtual td::Transform* FuelIndicator() const = 0;     // the bar, scaled on x
  virtual td::Image* FuelLevelImage() const = 0;        // the bar's image, coloured
  virtual td::GameObject* FuelEndedHelp() const = 0;    // shown while the tank is empty
};

class Gasoline : public td::Behaviour {
  TD_TYPE(Gasoline, td::Behaviour)

 public:
  static constexpr const char* GASOLINE_PREF = "gasoline";
  static constexpr float FULL = 100;
  static constexpr float REFUEL_SPEED = 5;      // level units per second at a station
  static constexpr float REWARD_AMOUNT = 20;    // a watched video
  static constexpr float PLACE_HIDDEN_SECONDS = 30;

  static void Register(td::TypeBuilder<Gasoline>& t);

  float gasoline = FULL;  // 0..100, per cent of a full tank
  float threshold = 20;
  td::Ref<td::Transform> indicator;
  td::Ref<td::Image> level;
  td::Color normalLevelColor = td::Color::Green();
  td::Color lowLevelColor = td::Color::Red();
  td::Ref<td::GameObject> helpWhenFuelEnded;
  float speedOfUse = 0.05f;  // level units per second of game time
  bool spend = true;
  bool lowerThanThreshold = false;
  bool refueling = false;
  float timeToEnableGasStationPlace = 0;
  td::Ref<td::GameObject> gasStationPlace;
  td::Ref<td::Component> guiCtrl;  // the HUD controller (a FuelHud)
  td::Vector3 indicatorTransformlocalScale;
  // The refuelling spot the car stands in (set with SetRefueling(true, place)).
  td::Ref<GasStationPlace> refuelingAt;

  // Fills the tank and runs the refuel step.
  void BuyGasoline();
  // Adds a fifth of a tank (clamped to 100) and runs the refuel step.
  void FuelReward();
  void SpendGasoline(bool _spend) { spend = _spend; }
  // True only marks the car as standing at a refuelling spot; false clears it and runs the
  // refuel step (the engine restarts with whatever was reached).
  void SetRefueling(bool value);
  // The same, from a refuelling spot: remembers which spot a full tank hides.
  void SetRefueling(bool value, GasStationPlace* at);
  // The low-fuel warning on the bar plays (false without a bar image).
  bool IsWarningPlaying() const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDisable() override;

 private:
  void Refuel();
  void FuelEnded();
  void Store();
  td::Routine StartCheck();
  void SetWarning(bool playing);
  void HideRefuelingSpot();
};

}  // namespace game
