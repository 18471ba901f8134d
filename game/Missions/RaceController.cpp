// SPDX-License-Identifier: MIT
#include "game/Missions/RaceController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Text.h"
#include "game/Flow/GameType.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CpController.h"
#include "game/Missions/RaceRecords.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/UI/ScreenKit.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game {
namespace {

// Runs a race from offer to result as a state machine. Zone events set the offer, BeginRace
// prepares track and car and starts the countdown, Go sets the race running, and Update keeps the
// clocks until a gate message or the time limit leads to EndRace. A race in another scene travels
// through SceneTransaction: the start button stores its type and name, and Start reads them there
// and holds the race until a player car is bound. The gate chain is looked up from the current
// race whenever it is needed, so callers must expect null.
void SetText(const td::Ref<td::Text>& text, const std::string& value) {
  if (td::Text* t = td::Alive(text)) t->text = value;
}

void ShowPanel(const td::Ref<td::GameObject>& panel, bool shown) { ScreenKit::ShowPanel(td::Alive(panel), shown); }

// Callers pass 0 when no time is on record, and that shows as dashes.
std::string BestLabel(float best) { return "Best " + (best > 0 ? RaceRecords::FormatTime(best) : std::string("-:--.--")); }

}  // namespace

const char* RaceController::StateName(State state) {
  switch (state) {
    case State::IDLE: return "IDLE";
    case State::COUNTDOWN: return "COUNTDOWN";
    case State::RUNNING: return "RUNNING";
    case State::FINISHED: return "FINISHED";
    case State::FAILED: return "FAILED";
  }
  return "?";
}

void RaceController::Register(td::TypeBuilder<RaceController>& t) {
  t.Method("OnBtnStartRace", &RaceController::OnBtnStartRace);
  t.Method("OnBtnRestartRace", &RaceController::OnBtnRestartRace);
  t.Method("OnBtnLeaveRace", &RaceController::OnBtnLeaveRace);
  t.Method("OnBtnNextTrack", &RaceController::OnBtnNextTrack);
  t.Method("StartRace", &RaceController::StartRace);
  t.Method("ShowRaceStart", &RaceController::ShowRaceStart);
  t.Method("CheckpointTriggered", &RaceController::CheckpointTriggered);
  t.Method("FinishLineTriggered", &RaceController::FinishLineTriggered);
  t.Property("state", [](const RaceController& r) { return std::string(StateName(r.state)); });
  t.Field("lap", &RaceController::lap);
  t.Field("laps", &RaceController::laps);
  t.Field("gatesPassed", &RaceController::gatesPassed);
  t.Field("elapsedTime", &RaceController::elapsedTime);
  t.Field("lapTime", &RaceController::lapTime);
  t.Field("lastLapTime", &RaceController::lastLapTime);
  t.Field("bestTime", &RaceController::bestTime);
  t.Field("newBest", &RaceController::newBest);
  t.Property("raceName", [](const RaceController& r) {
    const RaceInfo* info = td::Alive(r.race);
    return info ? info->raceName : std::string();
  });
  t.Property("offeredRace", [](const RaceController& r) {
    const RaceInfo* info = td::Alive(r.offered);
    return info ? info->raceName : std::string();
  });
  t.Property("nextGate", [](const RaceController& r) {
    const Checkpoints* chain = r.Chain();
    return chain ? chain->NextGate() : std::string();
  });
}

// ---- zones and the player's car

void RaceController::Listen() {
  for (RaceInfo* info : GetApplication().FindObjectsOfType<RaceInfo>()) {
    // OnEnable and Start both come through here, so a zone already subscribed is skipped; a second
    // pair of listeners would handle each entry twice.
    const bool known = std::any_of(subscriptions_.begin(), subscriptions_.end(),
                                   [info](const Subscription& s) { return s.info.Get() == info; });
    if (known) continue;
    td::Ref<RaceController> self(this);
    auto enter = info->onRaceEnter.AddListener([self](RaceInfo& i) {
      if (RaceController* r = td::Alive(self)) r->OnRaceEnter(i);
    });
    auto exit = info->onRaceExit.AddListener([self](RaceInfo& i) {
      if (RaceController* r = td::Alive(self)) r->OnRaceExit(i);
    });
    subscriptions_.push_back({td::Ref<RaceInfo>(info), enter, exit});
  }
}

void RaceController::StopListening() {
  for (const Subscription& s : subscriptions_)
    if (RaceInfo* info = s.info.Get()) {
      info->onRaceEnter.RemoveListener(s.enter);
      info->onRaceExit.RemoveListener(s.exit);
    }
  subscriptions_.clear();
}

void RaceController::OnEnable() {
  Listen();
  follower_.Follow(*this, &RaceController::OnPlayerCar);
}

void RaceController::OnDisable() {
  follower_.Leave();
  StopListening();
}

void RaceController::Start() {
  // Zones made after this controller was enabled are heard from here on.
  Listen();
  ShowOffer(nullptr);
  ShowPanel(raceHud, false);
  ShowPanel(resultPanel, false);
  SceneTransaction& handOff = SceneTransaction::Instance();
  // Without a handed-off race the level is a free ride, and races begin from their zones.
  if (handOff.Get<GameType>(SceneTransaction::GAME_TYPE_TAG, GameType::FREE_RIDE) != GameType::RACE) return;
  const std::string name = handOff.GetString(RACE_NAME_TAG, "");
  // An empty name accepts whichever race the scene search returns. A name that matches nothing
  // leaves info null, and the level falls back to free ride.
  RaceInfo* info = name.empty() ? GetApplication().FindObjectOfType<RaceInfo>() : FindRace(name);
  if (!info) {
    GetApplication().GetLog().Warning("RaceController: this level has no race" +
                                      (name.empty() ? std::string() : " named '" + name + "'") + "; it runs as free ride");
    return;
  }
  // The race waits here for a car, because BeginRace has to place and hold one. A car bound before
  // this point may send no further event, so the handler is then called directly.
  pending_ = info;
  if (PlayerCarEvents::Bound()) OnPlayerCar(PlayerCarEvent{});
}

void RaceController::OnPlayerCar(const PlayerCarEvent& e) {
  if (e.type != PlayerCarEvent::Type::BOUND || !PlayerCarEvents::Bound()) return;
  if (RaceInfo* info = td::Alive(pending_)) {
    // Cleared before the race begins, so a later BOUND event does not start it again.
    pending_ = nullptr;
    BeginRace(*info);
  }
}

void RaceController::OnRaceEnter(RaceInfo& info) {
  if (state == State::COUNTDOWN || state == State::RUNNING) return;
  // A zone entered while a result is showing is remembered but not displayed; OnBtnLeaveRace
  // brings its offer up afterwards.
  offered = &info;
  if (state == State::IDLE) ShowOffer(&info);
}

// Withdraws the offer when the player drives out of its zone. Outside IDLE the current race keeps
// its layout, since leaving the start zone is part of driving it.
void RaceController::OnRaceExit(RaceInfo& info) {
  // With overlapping zones the latest entry holds the offer, so leaving the earlier one changes
  // nothing.
  if (offered.Get() != &info) return;
  offered = nullptr;
  ShowOffer(nullptr);
  // A layout chosen on the panel but not raced goes with the panel.
  if (state == State::IDLE || race.Get() != &info)
    if (CpController* track = TrackOf(info)) track->HideLevels();
}

void RaceController::ShowOffer(RaceInfo* info) {
  if (info) {
    if (RaceInfoHolder* holder = td::Alive(offerHolder)) holder->SetRaceInfo(info);
    const std::optional<float> best = RaceRecords::BestTime(info->raceName);
    SetText(offerBestText, BestLabel(best.value_or(0)));
    const CpController* track = TrackOf(*info);
    // Switching layouts needs at least two, so the button is hidden for a single layout and for a
    // race without a track.
    if (td::GameObject* button = td::Alive(trackButton)) button->SetActive(track && track->LevelCount() > 1);
  }
  ShowPanel(offerPanel, info != nullptr);
}

// ---- buttons

void RaceController::OnBtnStartRace() {
  RaceInfo* info = td::Alive(offered);
  if (!info || state == State::COUNTDOWN || state == State::RUNNING) return;
  td::Application& app = GetApplication();
  const int scene = Tarn::BuildIndex(info->loadingScene);
  if (scene == app.GetActiveScene().buildIndex) {
    BeginRace(*info);
    return;
  }
  // The scene is checked before anything is handed off, so a missing one leaves no race request
  // behind for a later load.
  if (!app.FindScene(scene)) {
    app.GetLog().Error("RaceController: the race '" + info->raceName + "' runs in scene " + std::to_string(scene) +
                       ", which is not in the scene table; it does not start");
    return;
  }
  SceneTransaction& handOff = SceneTransaction::Instance();
  handOff.Put(SceneTransaction::GAME_TYPE_TAG, GameType::RACE);
  handOff.Put(RACE_NAME_TAG, info->raceName);
  ShowOffer(nullptr);
  SceneLoader::LoadScene(scene, true, true);
}

void RaceController::OnBtnRestartRace() {
  // Works from any state, even mid-countdown, because BeginRace resets the counters and replaces
  // the running countdown.
  if (RaceInfo* info = td::Alive(race)) BeginRace(*info);
}

void RaceController::OnBtnLeaveRace() {
  if (state == State::IDLE) return;
  EndRace(State::IDLE);
  SceneTransaction& handOff = SceneTransaction::Instance();
  // The request is withdrawn, or the next controller to start would read it and begin this race
  // again.
  if (handOff.Get<GameType>(SceneTransaction::GAME_TYPE_TAG, GameType::FREE_RIDE) == GameType::RACE)
    handOff.Put(SceneTransaction::GAME_TYPE_TAG, GameType::FREE_RIDE);
  handOff.Remove(RACE_NAME_TAG);
  // The car may still stand in a zone, whose offer was hidden while the race ran.
  if (RaceInfo* info = td::Alive(offered)) ShowOffer(info);
}

void RaceController::OnBtnNextTrack() {
  RaceInfo* info = td::Alive(offered);
  if (!info || state == State::COUNTDOWN || state == State::RUNNING) return;
  CpController* track = TrackOf(*info);
  if (!track || track->LevelCount() == 0) return;
  // Wraps from the last layout to the first: with 3 layouts, index 2 gives (2 + 1) % 3 = 0. The
  // check for zero layouts above also keeps the modulo from dividing by zero.
  track->SetLevel((track->indexCurrentLevel + 1) % track->LevelCount());
  // Choosing shows the layout's first gate as a preview; it is raced from Start.
  if (Checkpoints* chain = track->Chain()) chain->HideGates();
}

void RaceController::StartRace(const std::string& raceName) {
  if (RaceInfo* info = FindRace(raceName)) BeginRace(*info);
  else GetApplication().GetLog().Warning("RaceController: no race named '" + raceName + "' in this level");
}

void RaceController::ShowRaceStart(const std::string& raceName) {
  RaceInfo* info = FindRace(raceName);
  NavigationTransform* arrow = td::Alive(navigator);
  if (info && arrow) arrow->SetTarget(info->transform());
}

RaceInfo* RaceController::FindRace(const std::string& raceName) const {
  for (RaceInfo* info : GetApplication().FindObjectsOfType<RaceInfo>())
    if (info->raceName == raceName) return info;
  return nullptr;
}

CpController* RaceController::TrackOf(const RaceInfo& info) {
  // The search starts at the zone's parent, so the track can be a sibling of the zone. A zone
  // without a parent is searched from its own object.
  const td::Transform* holder = info.transform()->GetParent();
  const td::GameObject* root = holder ? holder->gameObject() : info.gameObject();
  return root->GetComponentInChildren<CpController>(true);
}

// Gives null when there is no live race, when the race has no track, or when the track has no
// chain.
Checkpoints* RaceController::Chain() const {
  const RaceInfo* info = td::Alive(race);
  const CpController* track = info ? TrackOf(*info) : nullptr;
  return track ? track->Chain() : nullptr;
}

// ---- the race

void RaceController::BeginRace(RaceInfo& info) {
  td::Log& log = GetApplication().GetLog();
  CpController* track = TrackOf(info);
  if (!track) {
    log.Error("RaceController: the race '" + info.raceName + "' has no track (a CpController); it does not start");
    return;
  }
  // Selecting the current index again brings back a layout that HideLevels put away, and it has to
  // come before the chain is read.
  track->SetLevel(track->indexCurrentLevel);
  Checkpoints* chain = track->Chain();
  // Nothing about the race has been changed yet, so a refusal here keeps the previous race, state
  // and counters.
  if (!chain || chain->checkpoints.empty()) {
    log.Error("RaceController: the race '" + info.raceName + "' has no gates to pass; it does not start");
    track->HideLevels();
    return;
  }
  chain->HideGates();
  race = &info;
  state = State::COUNTDOWN;
  lap = 1;
  // A race set up with 0 or fewer laps is run as one lap.
  laps = std::max(1, info.laps);
  gatesPassed = 0;
  elapsedTime = lapTime = lastLapTime = sinceGate = 0;
  newBest = false;
  bestTime = RaceRecords::BestTime(info.raceName).value_or(0);
  log.Info("Race [" + info.raceName + "] : Start");
  PlaceCar(info);
  HoldCar(true);
  ShowOffer(nullptr);
  ShowPanel(resultPanel, false);
  ShowPanel(raceHud, true);
  ShowHud();
  // A restart during the countdown must end the old routine, or both would write the text and each
  // would call Go.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

td::Routine RaceController::Countdown() {
  // Shows one number a second: a count of 3 shows 3, 2, 1 and calls Go after three seconds.
  for (int i = COUNTDOWN_SECONDS; i > 0; --i) {
    SetText(countdownText, std::to_string(i));
    co_await td::Seconds(1);
  }
  Go();
  // The race is already running while the GO text stays up for this last second.
  co_await td::Seconds(1);
  SetText(countdownText, "");
}

void RaceController::Go() {
  SetText(countdownText, GO_TEXT);
  Checkpoints* chain = Chain();
  // The race or its track can disappear during the countdown, so the chain is looked up again
  // before the car is released.
  if (!chain) {
    EndRace(State::FAILED);
    return;
  }
  // The chain is restarted before the arrow is aimed, so that the arrow gets the first gate and
  // not one left from an earlier run.
  chain->Restart();
  state = State::RUNNING;
  HoldCar(false);
  PointArrowAtNextGate();
}

void RaceController::Update() {
  if (state != State::RUNNING) return;
  const float dt = td::Time::DeltaTime();
  elapsedTime += dt;
  lapTime += dt;
  sinceGate += dt;
  const RaceInfo* info = td::Alive(race);
  // Without its RaceInfo the race has no name or time limit to go by, so it ends with no result
  // shown.
  if (!info) {
    EndRace(State::IDLE);
    return;
  }
  // blockTime limits the seconds between gates, not the whole race, and 0 or less means no limit.
  // With 30, the race fails on the first frame where sinceGate exceeds 30; each accepted gate
  // message sets sinceGate back to 0.
  if (info->blockTime > 0 && sinceGate > info->blockTime) {
    GetApplication().GetLog().Info("Race [" + info->raceName + "] : Time is up");
    EndRace(State::FAILED);
    return;
  }
  ShowHud();
}

// Reads the gate count that a message carries as text. out is written only on success; a negative
// value such as "-1" or text that is no number is logged and refused.
bool RaceController::ReadCount(const char* message, const std::string& count, int& out) const {
  int32_t value = 0;
  if (td::ParseInt(count, value) && value >= 0) {
    out = value;
    return true;
  }
  GetApplication().GetLog().Warning(std::string("RaceController: ") + message + " with '" + count +
                                    "', which is not a count of gates; ignored");
  return false;
}

void RaceController::CheckpointTriggered(const std::string& count) {
  int passed = 0;
  // The state is tested first, so a gate touched outside a running race is dropped without a
  // warning.
  if (state != State::RUNNING || !ReadCount(Checkpoints::CHECKPOINT_MESSAGE, count, passed)) return;
  gatesPassed = passed;
  sinceGate = 0;
  PointArrowAtNextGate();
}

void RaceController::FinishLineTriggered(const std::string& count) {
  int passed = 0;
  if (state != State::RUNNING || !ReadCount(Checkpoints::FINISH_MESSAGE, count, passed)) return;
  RaceInfo* info = td::Alive(race);
  if (!info) return;
  gatesPassed = passed;
  sinceGate = 0;
  // Saved before the next lap clears lapTime.
  lastLapTime = lapTime;
  GetApplication().GetLog().Info("Race [" + info->raceName + "] : Lap " + std::to_string(lap) + " " +
                                 RaceRecords::FormatTime(lapTime));
  // With 3 laps, the crossings on laps 1 and 2 advance the counter and restart the chain, and the
  // one on lap 3 falls through to the finish. elapsedTime is not reset, so it covers all laps.
  if (lap < laps) {
    ++lap;
    lapTime = 0;
    gatesPassed = 0;
    if (Checkpoints* chain = Chain()) chain->Restart();
    PointArrowAtNextGate();
    ShowHud();
    return;
  }
  // The record is the time of the whole race, not of a lap. bestTime is read again afterwards so
  // that the result panel shows a record set just now.
  newBest = RaceRecords::OfferTime(info->raceName, elapsedTime);
  bestTime = RaceRecords::BestTime(info->raceName).value_or(0);
  GetApplication().GetLog().Info("Race [" + info->raceName + "] : Finished " + RaceRecords::FormatTime(elapsedTime) +
                                 (newBest ? " (best time)" : ""));
  EndRace(State::FINISHED);
}

// The shared exit for finishing, running out of time, leaving and losing the race object. It is
// also reached during the countdown, so each step has to cope with a race that never ran.
void RaceController::EndRace(State outcome) {
  state = outcome;
  // Leaving during the countdown must stop it, or it would still reach Go and set the race
  // running.
  StopRoutine(countdown_);
  SetText(countdownText, "");
  HoldCar(false);
  if (NavigationTransform* arrow = td::Alive(navigator)) {
    const Checkpoints* chain = Chain();
    const td::Transform* target = arrow->Target();
    // Only a target whose parent is this chain is cleared, so an arrow pointed at something else
    // keeps its target.
    if (target && chain && target->GetParent() == chain->transform()) arrow->ClearTarget();
  }
  if (const RaceInfo* info = td::Alive(race))
    if (CpController* track = TrackOf(*info)) {
      if (Checkpoints* chain = track->Chain()) chain->HideGates();
      track->HideLevels();
    }
  ShowPanel(raceHud, false);
  // An IDLE outcome has no result, so the panel is hidden and its texts are left alone.
  const bool result = outcome == State::FINISHED || outcome == State::FAILED;
  if (result) {
    SetText(resultTitleText, outcome == State::FINISHED ? (newBest ? "New best time!" : "Finished") : "Time is up");
    SetText(resultTimeText, outcome == State::FINISHED ? "Time " + RaceRecords::FormatTime(elapsedTime) : "");
    SetText(resultBestText, BestLabel(bestTime));
  }
  ShowPanel(resultPanel, result);
}

void RaceController::ShowHud() {
  SetText(lapText, "Lap " + std::to_string(lap) + "/" + std::to_string(laps));
  SetText(timeText, RaceRecords::FormatTime(elapsedTime));
  SetText(lapTimeText, "Lap time " + RaceRecords::FormatTime(lapTime));
  SetText(bestText, BestLabel(bestTime));
}

void RaceController::PointArrowAtNextGate() {
  NavigationTransform* arrow = td::Alive(navigator);
  const Checkpoints* chain = Chain();
  if (!arrow || !chain) return;
  // When the chain has no further gate, the arrow keeps the target it had.
  if (td::Transform* gate = chain->NextGateTransform()) arrow->SetTarget(gate);
}

void RaceController::PlaceCar(const RaceInfo& info) {
  const PlayerCar* car = PlayerCarEvents::Bound();
  td::Transform* root = car ? car->Root() : nullptr;
  const td::Transform* start = td::Alive(info.spawnPoint);
  // Without a bound car or a spawn point nothing is moved, and the race still begins from where
  // the car stands.
  if (!root || !start) return;
  const td::Vector3 position = start->GetPosition();
  const td::Quaternion rotation = start->GetRotation();
  root->SetPositionAndRotation(position, rotation);
  // The physics body gets the same pose as the transform and loses its speed, or the car could
  // carry its old motion into the countdown.
  if (auto* body = root->gameObject()->GetComponent<td::Rigidbody>()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
    body->SetVelocity(td::Vector3::Zero());
    body->SetAngularVelocity(td::Vector3::Zero());
  }
}

// The car stands on its handbrake through the countdown; the driver gets it back at GO
// (and at any end), when sitting in it.
void RaceController::HoldCar(bool held) {
  const PlayerCar* car = PlayerCarEvents::Bound();
  td::vehicle::CarController* controller = car ? car->Controller() : nullptr;
  if (!controller) return;
  if (held) {
    controller->SetCanControl(false);
    controller->handbrakeInput = 1;
    return;
  }
  controller->handbrakeInput = 0;
  const td::vehicle::CarEnterExit* seat = car->EnterExit();
  // Control goes back only to a player sitting in the car; a car without a CarEnterExit counts as
  // occupied.
  controller->SetCanControl(!seat || seat->isPlayerIn);
}

}  // namespace game
