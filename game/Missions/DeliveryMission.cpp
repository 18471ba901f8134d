// SPDX-License-Identifier: MIT
#include "game/Missions/DeliveryMission.h"

#include "engine/core/Application.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Missions/MissionLookups.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerMoney.h"

namespace game {

// Runs a timed drive to one zone: the start aims the route arrow at the destination, each timer
// report is kept in timeLeft and written to the label, and Arrive ends a running mission with
// success. FinishMission calls both the end hook and the disable hook, so ReleaseRouteArrow runs
// twice per finish and has to tolerate that.
void DeliveryMission::Register(td::TypeBuilder<DeliveryMission>& t) {
  t.Field("reward", &DeliveryMission::reward)
      .Field("timeLeft", &DeliveryMission::timeLeft)
      .Property("destination", [](const DeliveryMission& m) {
        td::GameObject* d = m.destination.Get();
        return d ? d->GetName() : std::string();
      });
  t.Method("Arrive", &DeliveryMission::Arrive);
}

// FinishMission does not test the state itself. The Started check makes a second contact after the
// first arrival return here, so the reward is paid once.
void DeliveryMission::Arrive() {
  if (!Started()) return;
  GameController3* level = MissionLookups::LevelController();
  if (!level || !level->GetPlayerCar()) return;
  FinishMission(true);
}

void DeliveryMission::OnMissionStart() {
  if (NavigationTransform* arrow = td::Alive(navigation))
    if (td::GameObject* d = td::Alive(destination)) arrow->SetTarget(d->transform());
}

void DeliveryMission::OnTimerUpdate(float time) {
  timeLeft = time;
  if (td::Text* text = td::Alive(timerText)) text->text = TimeLabel(time);
}

void DeliveryMission::OnReward() {
  if (PlayerMoney* money = GetApplication().FindObjectOfType<PlayerMoney>()) money->AddMoney(reward);
}

// The result is ignored because a failed run must give up the arrow too.
void DeliveryMission::OnMissionEnd(bool) { ReleaseRouteArrow(); }

void DeliveryMission::OnMissionDisable() { ReleaseRouteArrow(); }

void DeliveryMission::ReleaseRouteArrow() {
  // Only our own target: another part of the level may have set its own since.
  NavigationTransform* arrow = td::Alive(navigation);
  td::GameObject* d = td::Alive(destination);
  if (arrow && d && arrow->Target() == d->transform()) arrow->ClearTarget();
}

}  // namespace game
