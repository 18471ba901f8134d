// SPDX-License-Identifier: MIT
#pragma once
// The passenger run: a passenger waits at a roadside spot; the player stops in the start
// zone (which starts the run and kills the engine), sounds the horn button to call her in,
// drives her to her destination zone, shown with the route arrow once she is seated, and
// stops there (GirlFinishController). She then walks to her target and the run pays
// `reward` (default 5000). The first run ever takes the route at firstGirlPositionIndex;
// once any run has ended ("girls_viewed" stored true) every reset takes a random one,
// unless showAlways keeps the first route. An index outside the routes (or no routes)
// leaves her where she is, with a Warning line.
//
// Her animation controller's integer "stage" is 0 while she stands, 1 while seated.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/Missions/Mission.h"

namespace td::animator {
class Animator;
}

namespace game {

class GameController3;
class NavigationTransform;
class PlayerMoney;

// One route: where she waits, where she walks after the ride, and where the start and the
// destination zones go (positions and rotations copied).
class GirlMissionData : public td::Component {
  TD_TYPE(GirlMissionData, td::Component)

 public:
  static void Register(td::TypeBuilder<GirlMissionData>&) {}

  td::Ref<td::Transform> startPosition;
  td::Ref<td::Transform> targetPosition;
  td::Ref<td::Transform> startTriggerPosition;
  td::Ref<td::Transform> endTriggerPosition;
};

class GirlMission : public Mission {
  TD_TYPE(GirlMission, Mission)

 public:
  static constexpr const char* ANIM_STAGE_TAG = "stage";
  static constexpr int ANIM_STAGE_STAND = 0;
  static constexpr int ANIM_STAGE_SIT = 1;

  static void Register(td::TypeBuilder<GirlMission>& t);

  std::string firstGirlPrefsTag = "girls_viewed";
  int firstGirlPositionIndex = 0;
  int reward = 5000;
  td::Ref<td::Button> hornButton;
  std::vector<td::Ref<GirlMissionData>> girls;
  td::Ref<td::Transform> girlTransform;
  td::Ref<td::Transform> startTransform;
  td::Ref<td::Transform> targetTransform;
  td::Ref<td::GameObject> startTrigger;
  td::Ref<td::GameObject> endTrigger;
  td::Ref<td::GameObject> successUI;
  // Found when enabled.
  td::Ref<GameController3> gameController;
  td::Ref<NavigationTransform> navigator;
  td::Ref<PlayerMoney> money;
  td::Ref<td::animator::Animator> girlAnimator;
  td::Ref<GirlMissionData> current;

  void SetRandomPlace();
  void OnHorn();
  // She goes under `to`, at its origin, turned as it is.
  void MoveTo(td::Transform* to);
  int CurrentRoute() const;
  bool Seated() const;

  void OnEnable() override;

 protected:
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnReward() override;
  void OnMissionReset() override;
  void OnMissionDisable() override {}

 private:
  void Apply(GirlMissionData* route);
  void SetStage(int stage);
  void SetCollidersEnabled(bool enabled);
  void UnwireHorn();

  std::optional<int> hornListener_;
};

// The destination zone of the passenger run: a car on the layers of `mask` standing in it
// (slower than speedTreshold either way) finishes a running run with success.
class GirlFinishController : public td::Behaviour {
  TD_TYPE(GirlFinishController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GirlFinishController>& t);

  td::Ref<GirlMission> girl;
  float speedTreshold = 0.1f;
  int mask = 0;

  void OnTriggerStay(td::Collider* other) override;
};

}  // namespace game
