// SPDX-License-Identifier: MIT
#include "game/Missions/TupleMissionController.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "game/Environment/Billboards.h"
#include "game/Level/GameController3.h"
#include "game/Missions/CoroutineHost.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ComputerDriver.h"

namespace game {

using td::vehicle::CarController;
using td::vehicle::IndicatorsOn;

namespace {

// Runs a convoy job in which the player's car must hold a slot behind a column of cars until the
// end zone. The column spawns the cars, hangs the slot zone on the last one and hands them to the
// controller, which parks them until the job starts. While it runs, zones report the player's
// position in FixedUpdate, crash detectors report collisions, and Update decides between success
// and failure. isStarted gates these reports, and both outcomes clear it through OnMissionEnd. A
// later reset parks the column at its remembered poses, ready for another start.
std::string TextOf(const td::Ref<td::Text>& text) {
  td::Text* t = text.Get();
  return t ? t->text : std::string();
}

}  // namespace

void TupleMissionController::Register(td::TypeBuilder<TupleMissionController>& t) {
  t.Field("resetMissionTime", &TupleMissionController::resetMissionTime)
      .Field("outOfCortageMaxTime", &TupleMissionController::outOfCortageMaxTime)
      .Field("distanceTreshold", &TupleMissionController::distanceTreshold)
      .Field("failedByTimeText", &TupleMissionController::failedByTimeText)
      .Field("failedByCrashText", &TupleMissionController::failedByCrashText)
      .Field("playerInPosition", &TupleMissionController::playerInPosition)
      .Field("timer", &TupleMissionController::timer)
      .Field("isStarted", &TupleMissionController::isStarted)
      .Property("distanceLabel", [](const TupleMissionController& c) { return TextOf(c.distanceText); })
      .Property("outOfCortageLabel", [](const TupleMissionController& c) { return TextOf(c.outOfCortageText); })
      .Property("failReason", [](const TupleMissionController& c) { return TextOf(c.failReasonText); })
      .Property("carCount", [](const TupleMissionController& c) { return static_cast<int>(c.cars.size()); })
      .Property("resetPending", [](const TupleMissionController& c) { return c.IsResetPending(); })
      .Property(
          "PlayerInEndTrigger", [](const TupleMissionController& c) { return c.PlayerInEndTrigger(); },
          [](TupleMissionController& c, const td::Value& v) {
            c.SetPlayerInEndTrigger(v.AsBool());
            return true;
          });
  t.Method("OnMissionStart", &TupleMissionController::OnMissionStart)
      .Method("OnPlayerOutOfCortage", &TupleMissionController::OnPlayerOutOfCortage)
      .Method("OnPlayerReturnToCortage", &TupleMissionController::OnPlayerReturnToCortage)
      .Method("OnCortageCarCrashed", &TupleMissionController::OnCortageCarCrashed)
      .Method("OnMissionSuccess", &TupleMissionController::OnMissionSuccess)
      .Method("OnMissionEnd", &TupleMissionController::OnMissionEnd)
      .Method("OnMakeMissionInactive", &TupleMissionController::OnMakeMissionInactive)
      .Method("Reset", &TupleMissionController::Reset)
      .Method("SetPlayerInEndTrigger", &TupleMissionController::SetPlayerInEndTrigger);
  // The reason arrives as a plain integer and is cast unchecked; a value that is neither BY_TIME
  // nor CRASHED ends the job with an empty reason text.
  t.Call("OnMissionFail", td::ValueKind::INT, [](TupleMissionController& c, const td::Value& v) {
    c.OnMissionFail(static_cast<FailReason>(v.AsInt()));
  });
}

// Negative and non-finite distances read as 0, and the cap keeps the cast to int in range. With a
// treshold of 1000, 999.9 goes to the metres format as 999, while 1500 goes to the kilometres
// format as 1.5.
std::string TupleMissionController::DistanceLabel(float metres, float treshold) {
  const float d = std::isfinite(metres) && metres > 0 ? std::fmin(metres, 1e9f) : 0;
  if (d < treshold) return td::Format(METRES_FORMAT, static_cast<int>(d));
  return td::Format(KILOMETRES_FORMAT, d / 1000);
}

// The fraction is dropped, so 4.9 shows as 4 and the whole last second shows as 0.
std::string TupleMissionController::CountdownLabel(float seconds) {
  const int whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::fmin(seconds, 1e6f)) : 0;
  return td::Format(COUNTDOWN_FORMAT, whole);
}

void TupleMissionController::Awake() { RememberStartPoses(); }

void TupleMissionController::TakeCars(std::vector<CarController*> column) {
  cars.assign(column.begin(), column.end());
  // Emptying one list makes the counts differ, so RememberStartPoses records the new cars even
  // when the new column is as long as the old one.
  startPositions.clear();
  RememberStartPoses();
  if (!isStarted) Wait();
}

void TupleMissionController::RememberStartPoses() {
  // Poses already recorded for this many cars are kept, so a repeated call cannot replace the
  // start poses with wherever the cars have driven since.
  if (startPositions.size() == cars.size() && startRotations.size() == cars.size()) return;
  startPositions.clear();
  startRotations.clear();
  for (const td::Ref<CarController>& ref : cars) {
    CarController* car = td::Alive(ref);
    // A car that is gone still gets a placeholder, because poses and cars are matched by index.
    startPositions.push_back(car ? car->transform()->GetPosition() : td::Vector3::Zero());
    startRotations.push_back(car ? car->transform()->GetRotation() : td::Quaternion::Identity());
  }
}

void TupleMissionController::Start() { Wait(); }

// The parked state between jobs: panels hidden, all indicators on, cars without control and
// kinematic so that physics does not push them out of the column. Start, Reset and a new column
// outside a job all come through here.
void TupleMissionController::Wait() {
  for (const td::Ref<td::GameObject>* panel :
       {&missionUI, &successUI, &failUI, &distanceGUI, &targetIndicator, &targetIndicatorGUI})
    td::Show(*panel, false);
  for (const td::Ref<CarController>& ref : cars)
    if (CarController* car = td::Alive(ref)) {
      car->SetIndicators(IndicatorsOn::ALL);
      car->SetCanControl(false);
      if (td::Rigidbody* body = car->GetRigidbody()) body->SetIsKinematic(true);
    }
  PlaceCarsAtStart();
  if (td::Transform* slot = td::Alive(playerPosition)) slot->gameObject()->SetActive(false);
}

void TupleMissionController::PlaceCarsAtStart() {
  for (size_t i = 0; i < cars.size() && i < startPositions.size() && i < startRotations.size(); ++i) {
    CarController* car = td::Alive(cars[i]);
    if (!car) continue;
    car->transform()->SetPositionAndRotation(startPositions[i], startRotations[i]);
    // The body's pose is set along with the transform's, and both velocities are cleared so that a
    // car put back in the middle of a drive does not carry on moving from its start pose.
    if (td::Rigidbody* body = car->GetRigidbody()) {
      body->SetPosition(startPositions[i]);
      body->SetRotation(startRotations[i]);
      body->SetVelocity(td::Vector3::Zero());
      body->SetAngularVelocity(td::Vector3::Zero());
    }
  }
}

void TupleMissionController::Reset() {
  isStarted = false;
  Wait();
  // Routes are reset after Wait has put the cars back, so each driver begins again from its start
  // pose.
  for (const td::Ref<CarController>& ref : cars)
    if (CarController* car = td::Alive(ref))
      if (auto* driver = car->GetComponent<td::vehicle::ComputerDriver>()) driver->ResetRoute();
}

void TupleMissionController::OnMissionStart() {
  isStarted = true;
  // Where the player was when the last job ended says nothing about this one: the slot
  // zone reports the car again.
  playerInPosition = false;
  playerInEndTrigger_ = false;
  // The player starts out of position, so this is also the time allowed for first reaching the
  // slot.
  timer = outOfCortageMaxTime;
  td::Show(missionUI, true);
  td::Show(distanceGUI, true);
  td::Show(startTrigger, false);
  td::Show(successUI, false);
  td::Show(failUI, false);
  GameController3* level = td::Alive(gameController);
  // Without a level there is no player car; the zones then find nobody inside and the job runs out
  // of time.
  playerCar = level ? level->GetPlayerCar() : nullptr;
  playerController = level ? td::Alive(level->carController) : nullptr;
  for (const td::Ref<CarController>& ref : cars)
    if (CarController* car = td::Alive(ref)) {
      if (td::Rigidbody* body = car->GetRigidbody()) body->SetIsKinematic(false);
      car->SetCanControl(true);
      car->SetIndicators(IndicatorsOn::OFF);
    }
  // Placed after the bodies stop being kinematic, so the velocities are zeroed on bodies that
  // physics is about to move.
  PlaceCarsAtStart();
  if (td::Transform* slot = td::Alive(playerPosition)) slot->gameObject()->SetActive(true);
  if (td::GameObject* marker = td::Alive(targetIndicator))
    if (auto* face = marker->GetComponentInChildren<BillboardObject>(true)) face->lookTransform = td::Alive(playerPosition);
  UpdateCortageGui();
}

void TupleMissionController::OnPlayerOutOfCortage() {
  playerInPosition = false;
  // Each departure gets the full allowance again: with 10 seconds allowed, a player who returns
  // after 4 and leaves once more has 10, not 6.
  timer = outOfCortageMaxTime;
  UpdateCortageGui();
}

void TupleMissionController::OnPlayerReturnToCortage() {
  playerInPosition = true;
  UpdateCortageGui();
}

void TupleMissionController::UpdateCortageGui() {
  td::Show(targetIndicator, !playerInPosition);
  td::Show(targetIndicatorGUI, !playerInPosition);
  td::Show(distanceGUI, playerInPosition);
}

void TupleMissionController::Update() {
  if (!isStarted) return;
  if (!playerInPosition) {
    // Failure comes on the update after the timer is used up: 0.01 left minus a frame of 0.02
    // gives -0.01, and the next update fails the job unless the player has returned by then.
    if (timer > 0) timer -= td::Time::DeltaTime();
    else OnMissionFail(FailReason::BY_TIME);
    return;
  }
  CarController* player = td::Alive(playerController);
  // Reached only while the player is in the slot, so standing in the end zone away from the convoy
  // does not finish the job. The absolute value makes reversing count as moving too.
  if (playerInEndTrigger_ && player && std::fabs(player->speed) < STOPPED_SPEED) OnMissionSuccess();
}

void TupleMissionController::OnGUI() {
  if (!isStarted) return;
  td::Transform* car = td::Alive(playerCar);
  td::GameObject* end = td::Alive(endTrigger);
  if (td::Text* text = td::Alive(distanceText); text && car && end)
    text->text = DistanceLabel(td::Vector3::Distance(car->GetPosition(), end->transform()->GetPosition()), distanceTreshold);
  // Back in the slot the countdown text is no longer written and keeps its last value.
  if (td::Text* text = td::Alive(outOfCortageText); text && !playerInPosition) text->text = CountdownLabel(timer);
}

void TupleMissionController::OnCortageCarCrashed() {
  // The first crash clears isStarted through OnMissionFail, so further contacts from the same
  // pile-up are ignored.
  if (!isStarted) return;
  OnMissionFail(FailReason::CRASHED);
  if (CarController* player = td::Alive(playerController)) player->brakeInput = 1;
}

void TupleMissionController::OnMissionFail(FailReason reason) {
  if (td::Text* text = td::Alive(failReasonText))
    text->text = reason == FailReason::BY_TIME ? failedByTimeText : reason == FailReason::CRASHED ? failedByCrashText : "";
  td::Show(missionUI, false);
  td::Show(failUI, true);
  OnMissionEnd();
}

void TupleMissionController::OnMissionSuccess() {
  td::Show(missionUI, false);
  td::Show(successUI, true);
  // Ending comes before the level is told and the convoy is braked, so a bump between the stopping
  // cars can no longer turn the success into a failure.
  OnMissionEnd();
  if (GameController3* level = td::Alive(gameController)) level->OnFreightMissionComplete();
  for (const td::Ref<CarController>& ref : cars)
    if (CarController* car = td::Alive(ref)) {
      car->SetCanControl(false);
      car->brakeInput = 1;
    }
}

// Shared by both outcomes. It leaves the convoy and the result panels alone; Reset is what parks
// the cars and hides the panels.
void TupleMissionController::OnMissionEnd() {
  isStarted = false;
  td::Show(targetIndicator, false);
  td::Show(startTrigger, true);
  td::Show(distanceGUI, false);
}

void TupleMissionController::OnMakeMissionInactive() {
  gameObject()->SetActive(false);
  td::Show(missionUI, false);
  td::Show(successUI, false);
  td::Show(failUI, false);
  td::Transform* parent = transform()->GetParent();
  // The wait is run by a host above this object, since this object has just been deactivated. With
  // no active host only the warning is logged, and no reset is scheduled.
  CoroutineHost* host = parent ? parent->gameObject()->GetComponentInParent<CoroutineHost>() : nullptr;
  if (!host || !host->gameObject()->IsActiveInHierarchy()) {
    GetApplication().GetLog().Warning(NO_HOST_LOG);
    return;
  }
  resetRoutine_ = host->StartRoutine(ResetLater(td::Ref<TupleMissionController>(this), resetMissionTime));
}

// Holds a reference that is checked again after the wait, because the controller may be destroyed
// in the meantime; then nothing happens.
td::Routine TupleMissionController::ResetLater(td::Ref<TupleMissionController> controller, double seconds) {
  co_await td::Seconds(seconds);
  if (TupleMissionController* c = td::Alive(controller)) {
    c->gameObject()->SetActive(true);
    c->Reset();
  }
}

// ---- zones and crash detection ------------------------------------------------------------

void CortageZone::Register(td::TypeBuilder<CortageZone>& t) {
  t.Field("radius", &CortageZone::radius).Field("kind", &CortageZone::kind);
}

void CortageZone::FixedUpdate() {
  TupleMissionController* job = td::Alive(controller);
  if (!job || !job->isStarted) return;
  // Only the player's own car: with none, nothing is inside.
  td::Transform* car = td::Alive(job->playerCar);
  bool inside = false;
  if (car) {
    const td::Vector3 d = car->GetPosition() - transform()->GetPosition();
    // Height is ignored, so the zone acts as an upright cylinder: an offset of 3 in x and 4 in z
    // is 5 away, whatever the y, and a distance equal to the radius is inside.
    inside = std::hypot(d.x, d.z) <= radius;
  }
  // The end zone reports every physics step, but the slot reports only changes:
  // OnPlayerOutOfCortage refills the timer, so calling it every step would keep the countdown from
  // ever running out.
  if (kind == Kind::END) {
    job->SetPlayerInEndTrigger(inside);
  } else if (inside != job->playerInPosition) {
    if (inside) job->OnPlayerReturnToCortage();
    else job->OnPlayerOutOfCortage();
  }
}

void CortageCar::Register(td::TypeBuilder<CortageCar>& t) { t.Field("mask", &CortageCar::mask); }

void CortageCar::OnCollisionEnter(const td::Collision& collision) {
  td::GameObject* other = collision.gameObject;
  // Each bit of the mask stands for a layer: an object on layer 3 counts only if bit 3 (value 8)
  // is set.
  if (!other || !(mask & (1 << (other->GetLayer() % 32)))) return;
  if (TupleMissionController* job = td::Alive(controller)) job->OnCortageCarCrashed();
}

}  // namespace game

namespace game {

void CortageColumn::Register(td::TypeBuilder<CortageColumn>& t) {
  t.Field("prefab", &CortageColumn::prefab).Field("maximumSpeed", &CortageColumn::maximumSpeed);
}

void CortageColumn::Start() {
  TupleMissionController* job = td::Alive(controller);
  if (!job) return;
  td::Application& app = GetApplication();
  std::vector<CarController*> column;
  for (size_t i = 0; i < positions.size(); ++i) {
    // A position without a matching yaw faces 0 degrees.
    const float yaw = i < yaws.size() ? yaws[i] : 0;
    td::GameObject* car = app.Instantiate(prefab, positions[i], td::Quaternion::Euler(0, yaw, 0), transform());
    CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
    if (!controller) continue;
    // The number is the index in positions, so a spawn that was skipped leaves a gap in the names.
    car->SetName("ConvoyCar" + std::to_string(i));
    if (auto* driver = car->GetComponent<td::vehicle::ComputerDriver>()) {
      driver->SetWaypointsContainer(td::Alive(route));
      driver->loopRoute = false;
      driver->maximumSpeed = maximumSpeed;
    }
    auto* crash = car->AddComponent<CortageCar>();
    crash->controller = job;
    crash->mask = crashMask;
    column.push_back(controller);
  }
  if (!column.empty()) {
    td::Transform* last = column.back()->transform();
    // The slot is a child of the last car, so it follows the column at slotBehind units along that
    // car's negative z axis.
    td::GameObject* slot = app.CreateGameObject("PlayerSlot", last);
    slot->transform()->SetLocalPosition(td::Vector3(0, 0, -slotBehind));
    auto* zone = slot->AddComponent<CortageZone>();
    zone->controller = job;
    zone->radius = slotRadius;
    job->playerPosition = slot->transform();
    // The marker is an object of its own because it is shown only while the player is out of
    // position, whereas the slot must stay active for the whole job to keep reporting.
    td::GameObject* marker = app.CreateGameObject("SlotMarker", last);
    marker->transform()->SetLocalPosition(td::Vector3(0, markerHeight, -slotBehind));
    app.CreateGameObject("Face", marker->transform())->AddComponent<BillboardObject>();
    job->targetIndicator = marker;
  }
  // Handed over last: outside a job TakeCars calls Wait, which hides the marker and deactivates
  // the slot, so both must already be set on the controller.
  job->TakeCars(std::move(column));
}

}  // namespace game
