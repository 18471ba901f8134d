#include "game/Car/Gasoline.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"

namespace game {

void Gasoline::Register(td::TypeBuilder<Gasoline>& t) {
  t.Method("BuyGasoline", &Gasoline::BuyGasoline);
  t.Method("FuelReward", &Gasoline::FuelReward);
  t.Method("SpendGasoline", &Gasoline::SpendGasoline);
  t.Method("SetRefueling", &Gasoline::SetRefueling);
  t.Field("gasoline", &Gasoline::gasoline);
  t.Field("threshold", &Gasoline::threshold);
  t.Field("speedOfUse", &Gasoline::speedOfUse);
  t.Field("spend", &Gasoline::spend);
  t.Field("lowerThanThreshold", &Gasoline::lowerThanThreshold);
  t.Field("refueling", &Gasoline::refueling);
  t.Field("warningPlaying", &Gasoline::warningPlaying);
}

void Gasoline::Awake() {
  gasoline = PlayerPrefs::GetFloat(GASOLINE_PREF, FULL);
  if (FuelHud* hud = GetApplication().FindObjectOfType<FuelHud>()) {
    guiCtrl = dynamic_cast<td::Component*>(hud);
    indicator = hud->FuelIndicator();
    level = hud->FuelLevelImage();
    helpWhenFuelEnded = hud->FuelEndedHelp();
  }
}

void Gasoline::OnEnable() { gasoline = PlayerPrefs::GetFloat(GASOLINE_PREF, FULL); }

void Gasoline::OnDisable() { Store(); }

void Gasoline::Start() { StartRoutine(StartCheck()); }

td::Routine Gasoline::StartCheck() {
  co_await td::NextFrame();
  td::Image* image = level.Get();
  if (gasoline < threshold) {
    if (gasoline <= 0) FuelEnded();
    lowerThanThreshold = true;
    if (image) image->color = lowLevelColor;
    warningPlaying = true;
  } else {
    lowerThanThreshold = false;
    if (image) image->color = normalLevelColor;
    warningPlaying = false;
  }
}

void Gasoline::Store() { PlayerPrefs::SetFloat(GASOLINE_PREF, gasoline); }

void Gasoline::Refuel() {
  spend = true;
  Store();
  if (auto* car = GetComponent<td::vehicle::CarController>()) car->StartEngine();
  if (td::GameObject* help = helpWhenFuelEnded.Get()) help->SetActive(false);
}

void Gasoline::FuelEnded() {
  spend = false;
  gasoline = 0;
  Store();
  if (auto* car = GetComponent<td::vehicle::CarController>()) car->KillEngine();
  if (td::GameObject* help = helpWhenFuelEnded.Get()) help->SetActive(true);
  warningPlaying = false;
}

void Gasoline::BuyGasoline() {
  gasoline = FULL;
  Refuel();
}

void Gasoline::FuelReward() {
  gasoline = std::clamp(gasoline + REWARD_AMOUNT, 0.0f, FULL);
  Refuel();
}

void Gasoline::SetRefueling(bool value) {
  refueling = value;
  if (!value) Refuel();
}

void Gasoline::Update() {
  float dt = td::Time::DeltaTime();
  if (spend) {
    gasoline -= dt * speedOfUse;
    lowerThanThreshold = gasoline < threshold;
    if (gasoline <= 0 && gasoline < threshold) FuelEnded();
  }
  if (refueling) {
    gasoline = std::clamp(gasoline + dt * REFUEL_SPEED, 0.0f, FULL);
    if (gasoline == FULL) {
      refueling = false;
      Refuel();
      // The spot disappears for a while, so a full tank is not topped up at once again.
      if (td::Component* place = GetApplication().FindComponentByTypeName("GasStationPlace")) {
        td::Transform* parent = place->transform()->GetParent();
        if (parent) {
          gasStationPlace = parent->gameObject();
          parent->gameObject()->SetActive(false);
        }
      }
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
    scale.x = gasoline / FULL;
    bar->SetLocalScale(scale);
    indicatorTransformlocalScale = scale;
  }
  if (spend)
    if (td::Image* image = level.Get()) image->color = lowerThanThreshold ? lowLevelColor : normalLevelColor;
}

}  // namespace game
