// SPDX-License-Identifier: MIT
#include "game/Car/Gasoline.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "game/Car/GasStation.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/CarController.h"

namespace game {

// Keeps the fuel level, moves it every frame and carries the result to the engine, the HUD and the
// preference store. Update burns and refills; reaching zero goes through FuelEnded, while
// purchases, rewards, a full tank and leaving a spot all go through Refuel, which undoes what
// FuelEnded did. The two share `spend`, so burning stops with the engine and resumes with it.
// OnGUI only draws what Update left behind.
void Gasoline::Register(td::TypeBuilder<Gasoline>& t) {
  t.Method("BuyGasoline", &Gasoline::BuyGasoline);
  t.Method("FuelReward", &Gasoline::FuelReward);
  t.Method("SpendGasoline", &Gasoline::SpendGasoline);
  // The cast picks the one-argument overload, since the bare name is ambiguous.
  t.Method("SetRefueling", static_cast<void (Gasoline::*)(bool)>(&Gasoline::SetRefueling));
  t.Method("Refueling", static_cast<void (Gasoline::*)(bool)>(&Gasoline::SetRefueling));
  t.Field("gasoline", &Gasoline::gasoline);
  t.Field("threshold", &Gasoline::threshold);
  t.Field("speedOfUse", &Gasoline::speedOfUse);
  t.Field("spend", &Gasoline::spend);
  t.Field("lowerThanThreshold", &Gasoline::lowerThanThreshold);
  t.Field("refueling", &Gasoline::refueling);
  t.Field("timeToEnableGasStationPlace", &Gasoline::timeToEnableGasStationPlace);
  t.Property("warningPlaying", [](const Gasoline& g) { return g.IsWarningPlaying(); });
  t.Property("gasStationPlace", [](const Gasoline& g) {
    td::GameObject* place = g.gasStationPlace.Get();
    return place ? place->GetName() : std::string();
  });
}

void Gasoline::Awake() {
  gasoline = PlayerPrefs::GetFloat(GASOLINE_PREF, FULL);
  if (FuelHud* hud = GetApplication().FindObjectOfType<FuelHud>()) {
    // FuelHud is a plain interface, so the cast crosses over to the component side of the same
    // object.
    guiCtrl = dynamic_cast<td::Component*>(hud);
    indicator = hud->FuelIndicator();
    level = hud->FuelLevelImage();
    helpWhenFuelEnded = hud->FuelEndedHelp();
  }
}

// Reads back what OnDisable stored, so a level written to the store while the component was off
// wins over the one in memory.
void Gasoline::OnEnable() { gasoline = PlayerPrefs::GetFloat(GASOLINE_PREF, FULL); }

void Gasoline::OnDisable() { Store(); }

void Gasoline::Start() { StartRoutine(StartCheck()); }

td::Routine Gasoline::StartCheck() {
  co_await td::NextFrame();
  td::Image* image = level.Get();
  if (gasoline < threshold) {
    // Must come before SetWarning(true): FuelEnded pauses the warning, and in the other order an
    // empty tank would start without it.
    if (gasoline <= 0) FuelEnded();
    lowerThanThreshold = true;
    if (image) image->color = lowLevelColor;
    SetWarning(true);
  } else {
    lowerThanThreshold = false;
    if (image) image->color = normalLevelColor;
    SetWarning(false);
  }
}

void Gasoline::SetWarning(bool playing) {
  td::Image* image = level.Get();
  if (!image) return;
  auto& tweens = td::tween::Tweens::Of(GetApplication());
  if (playing) tweens.Play(*image->gameObject());
  else tweens.Pause(*image->gameObject());
  // The warning's sound, when the HUD gave the bar one.
  if (auto* sound = image->gameObject()->GetComponent<td::AudioSource>()) {
    if (playing) sound->Play();
    else sound->Stop();
  }
}

bool Gasoline::IsWarningPlaying() const {
  td::Image* image = level.Get();
  return image && td::tween::Tweens::Of(GetApplication()).IsPlaying(*image->gameObject());
}

// Runs on refuel, on running dry and on disable, not per frame; fuel burnt in between lives only
// in memory.
void Gasoline::Store() { PlayerPrefs::SetFloat(GASOLINE_PREF, gasoline); }

void Gasoline::Refuel() {
  spend = true;
  Store();
  if (auto* car = GetComponent<td::vehicle::CarController>()) car->StartEngine();
  if (td::GameObject* help = helpWhenFuelEnded.Get()) help->SetActive(false);
}

void Gasoline::FuelEnded() {
  // Also keeps this step from repeating, because Update tests for an empty tank only while `spend`
  // is on.
  spend = false;
  // Removes the small negative remainder of the last frame before it is stored.
  gasoline = 0;
  Store();
  if (auto* car = GetComponent<td::vehicle::CarController>()) car->KillEngine();
  if (td::GameObject* help = helpWhenFuelEnded.Get()) help->SetActive(true);
  SetWarning(false);
}

void Gasoline::BuyGasoline() {
  gasoline = FULL;
  Refuel();
}

void Gasoline::FuelReward() {
  // The clamp caps the gain: 50 becomes 70, but 90 becomes 100 and not 110.
  gasoline = std::clamp(gasoline + REWARD_AMOUNT, 0.0f, FULL);
  Refuel();
}

void Gasoline::SetRefueling(bool value) {
  refueling = value;
  if (!value) Refuel();
}

void Gasoline::SetRefueling(bool value, GasStationPlace* at) {
  // Leaving does not clear the spot, so the last one entered stays known.
  if (value) refuelingAt = at;
  SetRefueling(value);
}

void Gasoline::HideRefuelingSpot() {
  // The spot waiting to come back comes back now, or it would be forgotten.
  if (td::GameObject* waiting = gasStationPlace.Get(); waiting && timeToEnableGasStationPlace > 0)
    waiting->SetActive(true);
  // Cleared first, so that when no spot is found below, the timer has no old one to show.
  gasStationPlace = nullptr;
  GasStationPlace* place = td::Alive(refuelingAt);
  if (!place) place = GetApplication().FindObjectOfType<GasStationPlace>();
  if (!place) return;
  td::Transform* parent = place->transform()->GetParent();
  td::GameObject* spot = parent ? parent->gameObject() : place->gameObject();
  gasStationPlace = spot;
  spot->SetActive(false);
}

void Gasoline::Update() {
  float dt = td::Time::DeltaTime();
  if (spend) {
    // At the default 0.05 per second a full tank reaches the threshold of 20 after 1600 seconds
    // and runs dry after 2000.
    gasoline -= dt * speedOfUse;
    lowerThanThreshold = gasoline < threshold;
    if (gasoline <= 0 && gasoline < threshold) FuelEnded();
  }
  if (refueling) {
    // Burning goes on during a refill, so the net gain is 4.95 per second by default, or 5 after
    // the tank ran dry and `spend` went off.
    gasoline = std::clamp(gasoline + dt * REFUEL_SPEED, 0.0f, FULL);
    // The exact comparison works because the clamp returns FULL itself once the sum reaches it.
    if (gasoline == FULL) {
      refueling = false;
      Refuel();
      // The spot disappears for a while, so a full tank is not topped up at once again.
      HideRefuelingSpot();
      // Set after HideRefuelingSpot, which reads the old timer to tell whether an earlier spot is
      // still waiting.
      timeToEnableGasStationPlace = PLACE_HIDDEN_SECONDS;
    }
  }
  if (timeToEnableGasStationPlace > 0) {
    timeToEnableGasStationPlace -= dt;
    if (timeToEnableGasStationPlace <= 0)
      if (td::GameObject* place = gasStationPlace.Get()) place->SetActive(true);
  }
}

void Gasoline::OnGUI() {
  if (td::Transform* bar = indicator.Get()) {
    td::Vector3 scale = bar->GetLocalScale();
    // A level of 35 gives a scale of 0.35; y and z keep their values.
    scale.x = gasoline / FULL;
    bar->SetLocalScale(scale);
    indicatorTransformlocalScale = scale;
  }
  if (spend)
    if (td::Image* image = level.Get()) image->color = lowerThanThreshold ? lowLevelColor : normalLevelColor;
}

}  // namespace game
