// SPDX-License-Identifier: MIT
#include "game/Missions/WheelsMission.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Selectable.h"
#include "game/Navigation/NavigationTransform.h"

namespace game {

// Drives the wheel job on top of the cargo mission base, from the start dialog to the reset. The
// start dialog's button calls StartMission, and OnMissionStart then makes the wheels tappable and
// swaps the start listener for one on the end dialog's button. A tap runs from
// WheelMissionWheel::OnInteract to OnWheelCaptured, which loads the trunk, counts the wheel and
// turns the arrow. The two optional listener ids record what is wired, so each button carries at
// most one listener of this mission.
void WheelsMission::Register(td::TypeBuilder<WheelsMission>& t) {
  t.Field("wheelCost", &WheelsMission::wheelCost)
      .Property("CurrentCount", [](const WheelsMission& m) { return m.CurrentCount(); })
      .Property("wheelCount", [](const WheelsMission& m) { return static_cast<int>(m.wheels.size()); })
      .Property("startWired", [](const WheelsMission& m) { return m.StartWired(); });
  t.Method("OnWheelCaptured", &WheelsMission::OnWheelCaptured)
      .Method("OnCarEnter", &WheelsMission::OnCarEnter)
      .Method("OnCarExit", &WheelsMission::OnCarExit);
}

namespace {

td::Button* OkOf(const td::Ref<WheelMissionDialog>& dialog) {
  WheelMissionDialog* d = td::Alive(dialog);
  return d ? td::Alive(d->okButton) : nullptr;
}

}  // namespace

// The list is rebuilt on each enabling, so enabling twice does not hold a wheel twice. It is
// filled before the base's OnEnable, so anything that calls already sees the current wheels.
void WheelsMission::OnEnable() {
  if (td::Transform* car = td::Alive(carTransform)) {
    wheels.clear();
    for (WheelMissionWheel* w : car->gameObject()->GetComponentsInChildren<WheelMissionWheel>()) wheels.emplace_back(w);
  }
  CargoMission::OnEnable();
}

void WheelsMission::OnCarEnter() {
  if (WheelMissionDialog* d = td::Alive(startDialog)) d->gameObject()->SetActive(true);
  td::Button* ok = OkOf(startDialog);
  if (!ok || startListener_) return;
  // The button may outlive this mission, so the listener holds a reference and checks it at the
  // click; a captured bare pointer could dangle.
  td::Ref<WheelsMission> self(this);
  startListener_ = ok->onClick.AddListener([self] {
    if (WheelsMission* m = td::Alive(self)) m->StartMission();
  });
}

void WheelsMission::OnCarExit() {
  if (WheelMissionDialog* d = td::Alive(startDialog)) d->gameObject()->SetActive(false);
  UnwireStart();
}

void WheelsMission::UnwireStart() {
  if (!startListener_) return;
  if (td::Button* ok = OkOf(startDialog)) ok->onClick.RemoveListener(*startListener_);
  // The id is dropped even when the button is gone; a stale one would make OnCarEnter return early
  // and never wire again.
  startListener_.reset();
}

void WheelsMission::UnwireFinish() {
  if (!finishListener_) return;
  if (td::Button* ok = OkOf(endDialog)) ok->onClick.RemoveListener(*finishListener_);
  finishListener_.reset();
}

void WheelsMission::SetWheelsActive(bool active) {
  for (const td::Ref<WheelMissionWheel>& ref : wheels)
    if (WheelMissionWheel* w = td::Alive(ref)) w->OnMissionActiveStateChanged(active);
}

void WheelsMission::OnMissionStart() {
  FindCarParts();
  SetTrunkHighlight(!TrunkOpened());
  SetWheelsActive(true);
  Subscribe();
  UnwireStart();
  // Clears a listener left from an earlier run, whose id would otherwise be overwritten and could
  // no longer be removed.
  UnwireFinish();
  if (td::Button* ok = OkOf(endDialog)) {
    td::Ref<WheelsMission> self(this);
    finishListener_ = ok->onClick.AddListener([self] {
      if (WheelsMission* m = td::Alive(self); m && m->Started()) m->FinishMission(true);
    });
  }
}

void WheelsMission::OnTrunkEvent(BehaviourEvents::Event e) {
  if (e == BehaviourEvents::Event::TRUNK_CLOSE) SetTrunkHighlight(true);
  else if (e == BehaviourEvents::Event::TRUNK_OPEN) SetTrunkHighlight(false);
}

// A refused load returns before the count and the arrow change, so only loaded wheels are paid:
// three at 1500 give 4500.
bool WheelsMission::OnWheelCaptured() {
  if (!Load(true)) return false;
  ++currentCount_;
  if (NavigationTransform* arrow = td::Alive(navigator))
    if (td::Transform* destination = td::Alive(endTriggerTransform)) arrow->SetTarget(destination);
  return true;
}

void WheelsMission::OnMissionEnd(bool success) {
  EndRun(success);
  UnwireFinish();
}

// The count is zeroed here and not in OnMissionEnd, so it outlasts the end of the run.
void WheelsMission::OnMissionReset() {
  currentCount_ = 0;
  SetWheelsActive(false);
  for (const td::Ref<WheelMissionWheel>& ref : wheels)
    if (WheelMissionWheel* w = td::Alive(ref)) w->Reset();
}

void WheelsMission::OnMissionDisable() {
  SetWheelsActive(false);
  EmptyTrunk();
}

void WheelMissionWheel::Register(td::TypeBuilder<WheelMissionWheel>& t) {
  t.Method("OnInteract", &WheelMissionWheel::OnInteract).Method("Reset", &WheelMissionWheel::Reset);
  t.Property("taken", [](const WheelMissionWheel& w) {
    td::GameObject* captured = w.capturedWheel.Get();
    return captured && captured->IsActiveSelf();
  });
}

// The visuals swap only after the mission accepts the wheel; a refused one stays on the car.
void WheelMissionWheel::OnInteract() {
  WheelsMission* m = td::Alive(mission);
  if (!m || !m->OnWheelCaptured()) return;
  td::Show(wheel, false);
  td::Show(capturedWheel, true);
}

void WheelMissionWheel::Reset() {
  td::Show(wheel, true);
  td::Show(capturedWheel, false);
}

void WheelMissionWheel::OnMissionActiveStateChanged(bool active) { CargoMission::SetPickable(gameObject(), active, true); }

}  // namespace game
