// SPDX-License-Identifier: MIT
#include "game/Missions/GirlMission.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "game/Car/SpawnPlacesHolder.h"
#include "game/Level/GameController3.h"
#include "game/Missions/MissionLookups.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerMoney.h"
#include "platform/animator/Animator.h"
#include "platform/vehicle/CarController.h"

namespace game {

// Takes the passenger through one route at a time: a reset picks a route and copies its places
// onto the shared scene transforms, the start arms the horn button, the horn seats her and reveals
// the destination zone, and the end puts her at her target. Her parent transform doubles as state,
// since Seated reads it. GirlFinishController watches from the destination zone for a stopped car
// and calls FinishMission. The horn listener lives from the start of a run until the horn is
// pressed or the run ends, whichever comes first.
void GirlMission::Register(td::TypeBuilder<GirlMission>& t) {
  t.Field("firstGirlPrefsTag", &GirlMission::firstGirlPrefsTag)
      .Field("firstGirlPositionIndex", &GirlMission::firstGirlPositionIndex)
      .Field("reward", &GirlMission::reward)
      .Property("route", [](const GirlMission& m) { return m.CurrentRoute(); })
      .Property("routeCount", [](const GirlMission& m) { return static_cast<int>(m.girls.size()); })
      .Property("seated", [](const GirlMission& m) { return m.Seated(); })
      .Property("stage", [](const GirlMission& m) {
        td::animator::Animator* a = m.girlAnimator.Get();
        return a ? a->GetInteger(ANIM_STAGE_TAG) : 0;
      });
  t.Method("SetRandomPlace", &GirlMission::SetRandomPlace)
      .Method("OnHorn", &GirlMission::OnHorn)
      .Method("MoveTo", &GirlMission::MoveTo);
}

void GirlMission::OnEnable() {
  td::Application& app = GetApplication();
  MissionLookups::Fill(navigator, app);
  MissionLookups::Fill(money, app);
  MissionLookups::FillLevelController(gameController);
  if (td::Transform* girl = td::Alive(girlTransform))
    girlAnimator = girl->gameObject()->GetComponentInChildren<td::animator::Animator>(true);
  // Routes already listed are kept. Children are searched just for an empty list, so enabling
  // again adds no duplicates.
  if (girls.empty())
    for (GirlMissionData* route : GetComponentsInChildren<GirlMissionData>(true)) girls.emplace_back(route);
  if (td::Button* horn = td::Alive(hornButton)) horn->gameObject()->SetActive(false);
  // Runs last because Mission::OnEnable goes on to ShowMission, whose reset already needs the
  // routes and the animator found above.
  Mission::OnEnable();
}

// Empty slots are skipped, so a null `current` cannot match a null entry; it gives -1.
int GirlMission::CurrentRoute() const {
  for (size_t i = 0; i < girls.size(); ++i)
    if (girls[i].Get() && girls[i].Get() == current.Get()) return static_cast<int>(i);
  return -1;
}

// Derived from her parent: anything but the start or target transform counts as a seat. In a car
// without a seat she stays under the start transform, so this is false although her stage is
// ANIM_STAGE_SIT.
bool GirlMission::Seated() const {
  td::Transform* girl = girlTransform.Get();
  td::Transform* start = startTransform.Get();
  td::Transform* target = targetTransform.Get();
  td::Transform* parent = girl ? girl->GetParent() : nullptr;
  return parent && parent != start && parent != target;
}

// A null `to` leaves her where she is, so callers can pass a missing seat or target directly.
void GirlMission::MoveTo(td::Transform* to) {
  td::Transform* girl = td::Alive(girlTransform);
  if (!girl || !to) return;
  girl->SetParent(to, false);
  girl->SetLocalPosition(td::Vector3::Zero());
  girl->SetLocalRotation(td::Quaternion::Identity());
}

void GirlMission::SetStage(int stage) {
  if (td::animator::Animator* a = td::Alive(girlAnimator)) a->SetInteger(ANIM_STAGE_TAG, stage);
}

void GirlMission::SetCollidersEnabled(bool enabled) {
  if (td::Transform* girl = td::Alive(girlTransform))
    for (td::Collider* c : girl->gameObject()->GetComponentsInChildren<td::Collider>(true)) c->SetEnabled(enabled);
}

namespace {

void Copy(td::Transform* to, const td::Ref<td::Transform>& from) {
  td::Transform* source = td::Alive(from);
  if (to && source) to->SetPositionAndRotation(source->GetPosition(), source->GetRotation());
}

td::Transform* TransformOf(const td::Ref<td::GameObject>& go) {
  td::GameObject* object = td::Alive(go);
  return object ? object->transform() : nullptr;
}

}  // namespace

void GirlMission::Apply(GirlMissionData* route) {
  // Set before the null check, so a missing route clears the selection and leaves the scene
  // transforms as they were.
  current = route;
  if (!route) return;
  Copy(td::Alive(startTransform), route->startPosition);
  Copy(td::Alive(targetTransform), route->targetPosition);
  Copy(TransformOf(startTrigger), route->startTriggerPosition);
  Copy(TransformOf(endTrigger), route->endTriggerPosition);
  MoveTo(td::Alive(startTransform));
  SetStage(ANIM_STAGE_STAND);
}

// An empty list returns silently; the warning belongs to the fixed-index path in OnMissionReset.
// The current route is not excluded, so it can come up again.
void GirlMission::SetRandomPlace() {
  if (girls.empty()) return;
  Apply(td::Alive(girls[static_cast<size_t>(GetApplication().GetRandom().Range(0, static_cast<int>(girls.size())))]));
}

void GirlMission::OnMissionReset() {
  // Comes before the early returns, so she is solid again even when no route can be applied.
  SetCollidersEnabled(true);
  if (ExtendedPrefs::GetBool(firstGirlPrefsTag) && !showAlways) {
    SetRandomPlace();
    return;
  }
  // The index comes from scene data. With 3 routes, 0 to 2 pass, while 3 and -1 are refused and
  // the previous placement stays.
  if (firstGirlPositionIndex < 0 || static_cast<size_t>(firstGirlPositionIndex) >= girls.size()) {
    GetApplication().GetLog().Warning("Mission [" + gameObject()->GetName() + "] : no route " +
                                      std::to_string(firstGirlPositionIndex) + " among " +
                                      std::to_string(girls.size()));
    return;
  }
  Apply(td::Alive(girls[static_cast<size_t>(firstGirlPositionIndex)]));
}

void GirlMission::UnwireHorn() {
  if (!hornListener_) return;
  if (td::Button* horn = td::Alive(hornButton)) horn->onClick.RemoveListener(*hornListener_);
  hornListener_.reset();
}

void GirlMission::OnMissionStart() {
  if (td::Button* horn = td::Alive(hornButton)) {
    horn->gameObject()->SetActive(true);
    // This also drops horn handlers added elsewhere. The stored id is then stale, hence the reset
    // before the new listener is added.
    horn->onClick.RemoveAllListeners();
    hornListener_.reset();
    // The callback holds a Ref and checks it on each press, because the button may outlive the
    // mission.
    td::Ref<GirlMission> self(this);
    hornListener_ = horn->onClick.AddListener([self] {
      if (GirlMission* m = td::Alive(self)) m->OnHorn();
    });
  }
  // The finish zone tests just Started and the car's speed, so it stays hidden until the horn;
  // otherwise a run could finish before she was called.
  td::Show(endTrigger, false);
  GameController3* level = td::Alive(gameController);
  if (td::vehicle::CarController* car = level ? td::Alive(level->carController) : nullptr) car->KillEngine();
}

// Works once per run: it removes the listener and hides the button. It also undoes the start's
// KillEngine by starting the engine again at the end.
void GirlMission::OnHorn() {
  if (!Started()) return;
  GameController3* level = td::Alive(gameController);
  td::vehicle::CarController* car = level ? td::Alive(level->carController) : nullptr;
  // A car model without seats still takes her: she rides unseen where she stood.
  SpawnPlacesHolder* places = car ? car->GetComponent<SpawnPlacesHolder>() : nullptr;
  if (td::Transform* seat = places ? td::Alive(places->girlSitPlace) : nullptr) MoveTo(seat);
  SetStage(ANIM_STAGE_SIT);
  td::Show(endTrigger, true);
  if (NavigationTransform* arrow = td::Alive(navigator))
    if (GirlMissionData* route = td::Alive(current)) arrow->SetTarget(td::Alive(route->endTriggerPosition));
  SetCollidersEnabled(false);
  if (level) level->OnBtnHornSingle();
  UnwireHorn();
  if (td::Button* horn = td::Alive(hornButton)) horn->gameObject()->SetActive(false);
  if (car) car->StartEngine();
}

void GirlMission::OnMissionEnd(bool success) {
  // Applies to failed runs as well, wherever she was, so she does not stay parented to the car.
  MoveTo(td::Alive(targetTransform));
  SetStage(ANIM_STAGE_STAND);
  if (NavigationTransform* arrow = td::Alive(navigator)) arrow->ClearTarget();
  // Stored whatever the result, so a failed first run also moves later resets to random routes.
  ExtendedPrefs::SetBool(firstGirlPrefsTag, true);
  SetCollidersEnabled(true);
  td::Show(successUI, success);
  // The run can end before the horn was pressed, with the listener still attached. After a press
  // this returns at once.
  UnwireHorn();
  if (td::Button* horn = td::Alive(hornButton)) horn->gameObject()->SetActive(false);
}

void GirlMission::OnReward() {
  if (PlayerMoney* wallet = td::Alive(money)) wallet->AddMoney(reward);
}

void GirlFinishController::Register(td::TypeBuilder<GirlFinishController>& t) {
  t.Field("speedTreshold", &GirlFinishController::speedTreshold).Field("mask", &GirlFinishController::mask);
}

// Handled on stay rather than on entry, so a car that drives in fast still finishes once it has
// slowed down. The speed test is written so that a NaN speed does not count as standing.
void GirlFinishController::OnTriggerStay(td::Collider* other) {
  // Layer 3 tests bit value 8. The remainder keeps the shift below 32, and the default mask of 0
  // accepts no layer.
  if (!other || !(mask & (1 << (other->gameObject()->GetLayer() % 32)))) return;
  auto* car = other->gameObject()->GetComponentInParent<td::vehicle::CarController>();
  GirlMission* mission = td::Alive(girl);
  // Only a run in progress: an available or closed run has no passenger to drop.
  if (!car || !mission || !mission->Started() || !(std::fabs(car->speed) < speedTreshold)) return;
  mission->FinishMission(true);
}

}  // namespace game
