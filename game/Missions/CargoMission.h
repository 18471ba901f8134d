// SPDX-License-Identifier: MIT
#pragma once
// The base of the timed kinds that load goods into the trunk of the player's car (object,
// case, boxes, wheels): what they share about the car, the HUD and the reward.
//
// At the start a kind takes the TrunkController below the player's car and the car's
// BehaviourHolder; either may be missing (a car model without a load space): a missing
// trunk refuses every pick-up silently and a missing holder counts as a closed trunk.
// While running the kind hears the trunk events of the player's car only: an event whose
// sender belongs to no car, or to another car (another player's, a traffic car), never
// counts. It stops listening at the end of the run and whenever the component is disabled
// or destroyed, so a mission that went away is never called by the hub.
// The countdown is written as "{0}:{1:00}"; the end shows the finish or the failure panel,
// lets the route arrow go (only while it points to the kind's destination) and empties
// the label; closing the mission empties the trunk and darkens its highlight.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/Car/BehaviourEvents.h"
#include "game/Missions/TimedMission.h"

namespace td {
class Sprite;
class Text;
namespace vehicle {
class CarController;
}
}  // namespace td

namespace game {

class BehaviourHolder;
class GameController3;
class GuiController3;
class NavigationTransform;
class PlayerMoney;
class TrunkController;
class TrunkItem;

class CargoMission : public TimedMission {
  TD_TYPE(CargoMission, TimedMission)

 public:
  static void Register(td::TypeBuilder<CargoMission>& t);

  td::Ref<td::Transform> endTriggerTransform;  // the destination zone
  td::Ref<td::Text> rewardText;
  td::Ref<td::Text> timerText;
  td::Ref<td::GameObject> finishUI;
  td::Ref<td::GameObject> failUI;
  std::shared_ptr<td::Sprite> openTrunkHelp;  // the HUD popup's picture when the trunk is closed
  // Found when enabled (navigator, money, gameController, guiController) or at the start
  // (CarTrunk, carBehaviour); each may stay none.
  td::Ref<NavigationTransform> navigator;
  td::Ref<TrunkController> CarTrunk;
  td::Ref<PlayerMoney> money;
  td::Ref<BehaviourHolder> carBehaviour;
  td::Ref<GameController3> gameController;
  td::Ref<GuiController3> guiController;
  float timeLeft = 0;  // seconds, as last reported

  // The first InteractiveObject and the first EmissiveIndicator on `root` or below it
  // (inactive objects searched too when asked): a pick-up's tap target and highlight.
  static void SetPickable(td::GameObject* root, bool on, bool includeInactive = false);

  bool ListensToTrunk() const { return listener_.has_value(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  CargoMission() = default;

  // The trunk and the holder of the player's car, read afresh.
  void FindCarParts();
  bool TrunkOpened() const;
  void SetTrunkHighlight(bool on);
  void Subscribe();
  void Unsubscribe();
  // A trunk event of the player's car.
  virtual void OnTrunkEvent(BehaviourEvents::Event e) { (void)e; }

  // The pick-up rule of the trunk kinds: running, a trunk, (when asked) an open one - a
  // closed one shows the help popup - and a hidden item left. The item shown, or null.
  TrunkItem* Load(bool needsOpenTrunk);
  void ShowDestination();
  // Pays `amount` (when a money component was found) and writes it into rewardText.
  void Pay(int amount);
  // The end of a run shared by the trunk kinds.
  void EndRun(bool success);
  void EmptyTrunk();
  void OnTimerUpdate(float time) override;


 private:
  bool IsPlayerCarSender(td::GameObject* sender) const;
  void ReleaseRouteArrow();

  td::Ref<td::vehicle::CarController> playerCar_;
  std::optional<td::Event<>::Id> listener_;
};

}  // namespace game
