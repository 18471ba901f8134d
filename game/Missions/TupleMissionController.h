// SPDX-License-Identifier: MIT
#pragma once
// The convoy escort: a column of computer-driven cars drives its route to the end zone and
// the player keeps a slot in it (playerPosition) until the column stops there. Out of the
// slot a countdown of outOfCortageMaxTime seconds runs ("00 : {0:00}"), restarted at every
// leaving and not reset by returning; at 0 the job fails ("You've lost cortage"). A crash
// of any convoy car fails it at once ("You've crashed") and brakes the player's car fully.
// In the slot, inside the end zone and slower than 1 km/h either way (the vehicle
// package's speed is signed), the job succeeds: a full tank, the column stops.
//
// Not a Mission: the manager does not list it; zones and buttons call its operations.
// While waiting the cars stand at their start poses with hazard lights, kinematic and not
// controllable. Making it inactive hides its object, so its delayed reset runs on the
// nearest CoroutineHost above it; without one the log line
// "MissionController HAVE TO BE A CHILD OF CoroutineHost!" is written and it stays hidden.
//
// The distance to the end zone reads "{0} m" in whole metres below distanceTreshold,
// "{0:0.0} km" above.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td {
class Text;
namespace vehicle {
class CarController;
}
}  // namespace td

namespace game {

class GameController3;

class TupleMissionController : public td::Behaviour {
  TD_TYPE(TupleMissionController, td::Behaviour)

 public:
  enum class FailReason : int { BY_TIME = 0, CRASHED = 1 };
  static constexpr const char* NO_HOST_LOG = "MissionController HAVE TO BE A CHILD OF CoroutineHost!";
  static constexpr const char* COUNTDOWN_FORMAT = "00 : {0:00}";
  static constexpr const char* METRES_FORMAT = "{0} m";
  static constexpr const char* KILOMETRES_FORMAT = "{0:0.0} km";
  // Below this speed (km/h, either way) the player's car counts as stopped.
  static constexpr float STOPPED_SPEED = 1;

  static void Register(td::TypeBuilder<TupleMissionController>& t);
  static std::string DistanceLabel(float metres, float treshold);
  static std::string CountdownLabel(float seconds);

  float resetMissionTime = 120;
  float outOfCortageMaxTime = 15;
  float distanceTreshold = 500;
  td::Ref<GameController3> gameController;
  td::Ref<td::GameObject> distanceGUI;
  td::Ref<td::Text> distanceText;
  td::Ref<td::GameObject> targetIndicator;
  td::Ref<td::GameObject> targetIndicatorGUI;
  td::Ref<td::Text> outOfCortageText;
  td::Ref<td::Transform> playerPosition;
  td::Ref<td::GameObject> startTrigger;
  td::Ref<td::GameObject> endTrigger;
  td::Ref<td::GameObject> missionUI;
  td::Ref<td::GameObject> successUI;
  td::Ref<td::GameObject> failUI;
  td::Ref<td::Text> failReasonText;
  std::vector<td::Ref<td::vehicle::CarController>> cars;
  std::string failedByTimeText = "You've lost cortage";
  std::string failedByCrashText = "You've crashed";
  std::vector<td::Vector3> startPositions;
  std::vector<td::Quaternion> startRotations;
  bool playerInPosition = false;
  float timer = 0;
  bool isStarted = false;
  td::Ref<td::Transform> playerCar;
  td::Ref<td::vehicle::CarController> playerController;

  bool PlayerInEndTrigger() const { return playerInEndTrigger_; }
  void SetPlayerInEndTrigger(bool inside) { playerInEndTrigger_ = inside; }

  void OnMissionStart();
  void OnPlayerOutOfCortage();
  void OnPlayerReturnToCortage();
  void OnCortageCarCrashed();
  void OnMissionSuccess();
  void OnMissionFail(FailReason reason);
  void OnMissionEnd();
  void OnMakeMissionInactive();
  void Reset();
  // Cars placed after the scene woke (a column spawned at the level's start): their start
  // poses are taken from where they stand and, unless a job runs, they wait there.
  void TakeCars(std::vector<td::vehicle::CarController*> column);
  // The delayed reset is waiting on a host.
  bool IsResetPending() const { return resetRoutine_.IsRunning(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void RememberStartPoses();
  void Wait();
  void PlaceCarsAtStart();
  void UpdateCortageGui();
  static td::Routine ResetLater(td::Ref<TupleMissionController> controller, double seconds);

  bool playerInEndTrigger_ = false;
  td::RoutineHandle resetRoutine_;
};

// A zone of the convoy that only the player's car counts in (the convoy's own cars drive
// through it too): within `radius` metres of its object, across the ground. The slot zone
// reports the player leaving and returning; the end zone sets PlayerInEndTrigger. Checked
// every physics step while the job runs.
class CortageZone : public td::Behaviour {
  TD_TYPE(CortageZone, td::Behaviour)

 public:
  enum class Kind : int { SLOT = 0, END = 1 };
  static void Register(td::TypeBuilder<CortageZone>& t);

  td::Ref<TupleMissionController> controller;
  Kind kind = Kind::SLOT;
  float radius = 6;

  void FixedUpdate() override;
};

// A convoy car's crash detection: a collision with a collider on the layers of `mask`
// (another car, the player's) reports the crash to the controller.
class CortageCar : public td::Behaviour {
  TD_TYPE(CortageCar, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CortageCar>& t);

  td::Ref<TupleMissionController> controller;
  int mask = 0;

  void OnCollisionEnter(const td::Collision& collision) override;
};

// The convoy's column, placed when the level starts (after the level has made the player's
// car, so the player's car stays the level's first): a car of `prefab` at each pose below
// this object, each driven along `route` by its computer driver, stopping at its end, and
// reporting its crashes; the player's slot rides `slotBehind` metres behind the last car,
// with the out-of-position marker above it. The cars are then handed to the controller.
class CortageColumn : public td::Behaviour {
  TD_TYPE(CortageColumn, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CortageColumn>& t);

  td::Ref<TupleMissionController> controller;
  std::string prefab;
  std::vector<td::Vector3> positions;
  std::vector<float> yaws;  // degrees, one per position
  td::Ref<td::Transform> route;
  float maximumSpeed = 30;  // km/h
  int crashMask = 0;
  float slotBehind = 9;     // metres
  float slotRadius = 4;     // metres
  float markerHeight = 3;   // metres

  void Start() override;
};

}  // namespace game
