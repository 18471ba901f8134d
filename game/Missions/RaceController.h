// SPDX-License-Identifier: MIT
#pragma once
// The race controller, on the level's object tagged "MAIN": it runs the races of the
// level's RaceInfo zones.
//
// A race in a scene is an object holding its zone (RaceInfo) and, somewhere below it, its
// track: a CpController whose layouts each carry a "Checkpoints" chain. The car is put at
// the zone's spawnPoint.
//
// Offer: while enabled the controller listens to every zone's onRaceEnter / onRaceExit.
// Entering a zone in free ride shows offerPanel with the race (its RaceInfoHolder) and its
// best time; leaving hides it. OnBtnStartRace starts the offered race: here when its
// loadingScene is the active scene, otherwise by handing "game_type" RACE and
// "race_name" to the scene loader and loading loadingScene through the preloader. A level
// opened with the game type RACE starts the race named under "race_name" (the level's first
// race when none is named) as soon as the player's car is bound.
//
// A race: the track's selected layout shows, the car stands at spawnPoint, held, and the
// countdown shows COUNTDOWN_SECONDS, ..., 1 a second of game time each, then GO_TEXT: the
// car is released, the chain starts at its first gate and the clock runs (game time, so a
// paused game holds it). "CheckpointTriggered" (the count of gates passed, in decimal)
// restarts the gate timer: more than blockTime seconds to the next gate fails the race.
// "FinishLineTriggered" ends the lap: before the last lap the chain restarts for the next,
// after it the race is FINISHED and its total time is offered to the profile's best time
// (RaceRecords.h). The result panel shows the outcome with Restart (the same race again,
// here) and Leave (back to free ride where the car is). Progress messages outside a
// running race, or with a count that is not a number, change nothing. The controller
// never sends "CheckpointTriggered" itself: the chain's Restart is a direct call.
// While racing the route arrow points at the gate to pass next.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/Car/PlayerCarEvents.h"
#include "game/Missions/RaceInfo.h"

namespace td {
class Text;
}

namespace game {

class Checkpoints;
class CpController;
class NavigationTransform;

class RaceController : public td::Behaviour {
  TD_TYPE(RaceController, td::Behaviour)

 public:
  enum class State { IDLE, COUNTDOWN, RUNNING, FINISHED, FAILED };
  static constexpr int COUNTDOWN_SECONDS = 3;
  static constexpr const char* GO_TEXT = "GO!";
  // Hand-off key: the race a level opened with the game type RACE runs.
  static constexpr const char* RACE_NAME_TAG = "race_name";

  static void Register(td::TypeBuilder<RaceController>& t);
  static const char* StateName(State state);

  // ---- scene values (each optional)
  td::Ref<td::GameObject> offerPanel;
  td::Ref<RaceInfoHolder> offerHolder;
  td::Ref<td::Text> offerBestText;
  td::Ref<td::GameObject> trackButton;  // shown for a race with more than one layout
  td::Ref<td::GameObject> raceHud;
  td::Ref<td::Text> lapText;
  td::Ref<td::Text> timeText;
  td::Ref<td::Text> lapTimeText;
  td::Ref<td::Text> bestText;
  td::Ref<td::Text> countdownText;
  td::Ref<td::GameObject> resultPanel;
  td::Ref<td::Text> resultTitleText;
  td::Ref<td::Text> resultTimeText;
  td::Ref<td::Text> resultBestText;
  td::Ref<NavigationTransform> navigator;

  // ---- runtime
  State state = State::IDLE;
  int lap = 0;   // the lap being driven, from 1
  int laps = 0;  // of the race being driven
  int gatesPassed = 0;     // in this lap
  float elapsedTime = 0;   // seconds since GO
  float lapTime = 0;       // seconds since the lap began
  float lastLapTime = 0;
  float sinceGate = 0;     // seconds since the last gate (or GO)
  float bestTime = 0;      // the race's best time, 0 for none
  bool newBest = false;    // the last finish set the best time
  td::Ref<RaceInfo> race;     // the race being driven (or last driven)
  td::Ref<RaceInfo> offered;  // the zone the player's car is in

  // ---- operations
  void OnBtnStartRace();
  void OnBtnRestartRace();
  void OnBtnLeaveRace();
  // The offered race's next track layout.
  void OnBtnNextTrack();
  // Starts the race of that name here; an unknown name is a Warning.
  void StartRace(const std::string& raceName);
  // The route arrow points at the start zone of the race of that name.
  void ShowRaceStart(const std::string& raceName);
  void CheckpointTriggered(const std::string& count);
  void FinishLineTriggered(const std::string& count);

  RaceInfo* FindRace(const std::string& raceName) const;
  // The track of a race: the CpController below the object that holds its zone.
  static CpController* TrackOf(const RaceInfo& info);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Listen();
  void StopListening();
  void OnRaceEnter(RaceInfo& info);
  void OnRaceExit(RaceInfo& info);
  void OnPlayerCar(const PlayerCarEvent& e);
  void BeginRace(RaceInfo& info);
  void Go();
  void EndRace(State outcome);
  void ShowOffer(RaceInfo* info);
  void PlaceCar(const RaceInfo& info);
  void HoldCar(bool held);
  void ShowHud();
  void PointArrowAtNextGate();
  Checkpoints* Chain() const;
  bool ReadCount(const char* message, const std::string& count, int& out) const;
  td::Routine Countdown();

  struct Subscription {
    td::Ref<RaceInfo> info;
    RaceInfo::ZoneEvent::Id enter;
    RaceInfo::ZoneEvent::Id exit;
  };
  std::vector<Subscription> subscriptions_;
  PlayerCarFollower follower_;
  td::Ref<RaceInfo> pending_;  // to start once the player's car is bound
  td::RoutineHandle countdown_;
};

}  // namespace game
