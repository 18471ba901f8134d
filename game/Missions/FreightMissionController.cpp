// SPDX-License-Identifier: MIT
#include "game/Missions/FreightMissionController.h"

#include "engine/core/Application.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Missions/MissionLookups.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerMoney.h"

namespace game {

// Connects a timed run to the route arrow, the countdown label and the two result panels. Enabling
// looks up the shared scene objects, the start aims the arrow at endTrigger, and the reward is
// handed to the level controller before OnMissionEnd clears the arrow and shows the result.
void FreightMissionController::Register(td::TypeBuilder<FreightMissionController>& t) {
  t.Field("timeLeft", &FreightMissionController::timeLeft);
  t.Property("destination", [](const FreightMissionController& m) {
    td::Transform* d = m.endTrigger.Get();
    return d ? d->gameObject()->GetName() : std::string();
  });
}

void FreightMissionController::OnEnable() {
  td::Application& app = GetApplication();
  MissionLookups::Fill(navigator, app);
  MissionLookups::FillLevelController(gameController);
  MissionLookups::Fill(money, app);
  // The base is enabled last so that hooks it triggers find the references already filled.
  TimedMission::OnEnable();
}

void FreightMissionController::OnMissionStart() {
  if (NavigationTransform* arrow = td::Alive(navigator)) arrow->SetTarget(td::Alive(endTrigger));
}

void FreightMissionController::OnTimerUpdate(float time) {
  timeLeft = time;
  if (td::Text* text = td::Alive(timerText)) text->text = TimeLabel(time);
}

void FreightMissionController::OnReward() {
  if (GameController3* level = td::Alive(gameController)) level->OnFreightMissionComplete();
}

void FreightMissionController::OnMissionEnd(bool success) {
  if (NavigationTransform* arrow = td::Alive(navigator)) arrow->ClearTarget();
  // Both panels are set on each end, so the panel left from an earlier run with the other result
  // disappears.
  td::Show(failUI, !success);
  td::Show(successUI, success);
  if (td::Text* text = td::Alive(timerText)) text->text.clear();
}

}  // namespace game
