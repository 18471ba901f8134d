// SPDX-License-Identifier: MIT
#include "game/Missions/CargoMission.h"

#include "engine/core/Application.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/Car/BehaviourHolder.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/TrunkController.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/Missions/MissionLookups.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerMoney.h"
#include "platform/vehicle/CarController.h"

namespace game {

void CargoMission::Register(td::TypeBuilder<CargoMission>& t) {
  t.Field("timeLeft", &CargoMission::timeLeft)
      .Property("listensToTrunk", [](const CargoMission& m) { return m.ListensToTrunk(); })
      .Property("hasTrunk", [](const CargoMission& m) { return td::Alive(m.CarTrunk) != nullptr; })
      .Property("destination", [](const CargoMission& m) {
        td::Transform* d = m.endTriggerTransform.Get();
        return d ? d->gameObject()->GetName() : std::string();
      });
}

void CargoMission::OnEnable() {
  td::Application& app = GetApplication();
  MissionLookups::Fill(money, app);
  MissionLookups::FillLevelController(gameController);
  MissionLookups::Fill(navigator, app);
  MissionLookups::Fill(guiController, app);
  TimedMission::OnEnable();
}

void CargoMission::OnDisable() {
  Unsubscribe();
  TimedMission::OnDisable();
}

void CargoMission::OnDestroy() { Unsubscribe(); }

void CargoMission::FindCarParts() {
  GameController3* level = td::Alive(gameController);
  td::vehicle::CarController* car = level ? td::Alive(level->carController) : nullptr;
  playerCar_ = car;
  CarTrunk = car ? car->GetComponentInChildren<TrunkController>(true) : nullptr;
  carBehaviour = car ? car->GetComponent<BehaviourHolder>() : nullptr;
}

bool CargoMission::TrunkOpened() const {
  BehaviourHolder* holder = td::Alive(carBehaviour);
  return holder && holder->TrunkOpened();
}

void CargoMission::SetTrunkHighlight(bool on) {
  if (TrunkController* trunk = td::Alive(CarTrunk)) trunk->SetHighlight(on);
}

void CargoMission::Subscribe() {
  if (listener_) return;
  td::Ref<CargoMission> self(this);
  listener_ = BehaviourEvents::onBehaviourEvent().AddListener([self](BehaviourEvents::Event e, td::GameObject* sender) {
    CargoMission* m = td::Alive(self);
    if (m && m->IsPlayerCarSender(sender)) m->OnTrunkEvent(e);
  });
}

void CargoMission::Unsubscribe() {
  if (!listener_) return;
  BehaviourEvents::onBehaviourEvent().RemoveListener(*listener_);
  listener_.reset();
}

bool CargoMission::IsPlayerCarSender(td::GameObject* sender) const {
  td::vehicle::CarController* player = td::Alive(playerCar_);
  return player && sender && sender->GetComponentInParent<td::vehicle::CarController>() == player;
}

TrunkItem* CargoMission::Load(bool needsOpenTrunk) {
  TrunkController* trunk = td::Alive(CarTrunk);
  if (!Started() || !trunk) return nullptr;
  if (needsOpenTrunk && !TrunkOpened()) {
    if (GuiController3* gui = td::Alive(guiController)) gui->ShowPopup(openTrunkHelp);
    return nullptr;
  }
  return trunk->PutNext();
}

void CargoMission::ShowDestination() {
  td::Transform* destination = td::Alive(endTriggerTransform);
  if (!destination) return;
  destination->gameObject()->SetActive(true);
  if (NavigationTransform* arrow = td::Alive(navigator)) arrow->SetTarget(destination);
}

void CargoMission::Pay(int amount) {
  if (PlayerMoney* wallet = td::Alive(money)) wallet->AddMoney(amount);
  if (td::Text* text = td::Alive(rewardText)) text->text = std::to_string(amount);
}

void CargoMission::EndRun(bool success) {
  Unsubscribe();
  td::Show(finishUI, success);
  td::Show(failUI, !success);
  ReleaseRouteArrow();
  if (td::Text* text = td::Alive(timerText)) text->text.clear();
}

void CargoMission::EmptyTrunk() {
  if (TrunkController* trunk = td::Alive(CarTrunk)) {
    trunk->GetAll();
    // Nothing more to load: a lamp left pulsing would ask for a trunk no mission wants.
    trunk->SetHighlight(false);
  }
}

void CargoMission::ReleaseRouteArrow() {
  NavigationTransform* arrow = td::Alive(navigator);
  td::Transform* destination = td::Alive(endTriggerTransform);
  if (arrow && destination && arrow->Target() == destination) arrow->ClearTarget();
}

void CargoMission::OnTimerUpdate(float time) {
  timeLeft = time;
  if (td::Text* text = td::Alive(timerText)) text->text = TimeLabel(time);
}

void CargoMission::SetPickable(td::GameObject* root, bool on, bool includeInactive) {
  if (!root) return;
  if (auto* tap = root->GetComponentInChildren<InteractiveObject>(includeInactive)) tap->SetEnabled(on);
  if (auto* light = root->GetComponentInChildren<EmissiveIndicator>(includeInactive)) light->SetEnabled(on);
}

}  // namespace game
