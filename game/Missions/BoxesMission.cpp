// SPDX-License-Identifier: MIT
#include "game/Missions/BoxesMission.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveObject.h"

namespace game {

void BoxesMission::Register(td::TypeBuilder<BoxesMission>& t) {
  t.Field("reward", &BoxesMission::reward)
      .Property("CurrentCount", [](const BoxesMission& m) { return m.CurrentCount(); })
      .Property("boxCount", [](const BoxesMission& m) { return static_cast<int>(m.boxes.size()); });
  t.Method("OnBoxCaptured", &BoxesMission::OnBoxCaptured);
}

void BoxesMission::OnEnable() {
  if (td::Transform* container = td::Alive(boxesContainerTransform)) {
    boxes.clear();
    for (InteractiveObject* box : container->gameObject()->GetComponentsInChildren<InteractiveObject>())
      boxes.emplace_back(box);
  }
  CargoMission::OnEnable();
}

void BoxesMission::SetBoxesPickable(bool on) {
  for (const td::Ref<InteractiveObject>& ref : boxes)
    if (InteractiveObject* box = td::Alive(ref)) {
      box->SetEnabled(on);
      // A box without its highlight is still a box.
      if (auto* light = box->GetComponent<EmissiveIndicator>()) light->SetEnabled(on);
    }
}

void BoxesMission::OnMissionStart() {
  FindCarParts();
  const bool open = TrunkOpened();
  SetTrunkHighlight(!open);
  SetBoxesPickable(open);
  if (td::Transform* destination = td::Alive(endTriggerTransform)) destination->gameObject()->SetActive(false);
  Subscribe();
}

void BoxesMission::OnTrunkEvent(BehaviourEvents::Event e) {
  if (e == BehaviourEvents::Event::TRUNK_CLOSE) {
    SetTrunkHighlight(currentCount_ < static_cast<int>(boxes.size()));
    SetBoxesPickable(false);
  } else if (e == BehaviourEvents::Event::TRUNK_OPEN) {
    SetTrunkHighlight(false);
    SetBoxesPickable(true);
  }
}

bool BoxesMission::OnBoxCaptured() {
  if (!Load(true)) return false;
  ++currentCount_;
  if (currentCount_ == static_cast<int>(boxes.size())) ShowDestination();
  return true;
}

void BoxesMission::OnMissionReset() {
  currentCount_ = 0;
  for (const td::Ref<InteractiveObject>& ref : boxes)
    if (InteractiveObject* box = td::Alive(ref)) box->gameObject()->SetActive(true);
  SetBoxesPickable(false);
}

void BoxesMission::OnMissionDisable() {
  SetBoxesPickable(false);
  EmptyTrunk();
}

void TransportableBox::Register(td::TypeBuilder<TransportableBox>& t) {
  t.Method("OnInteract", &TransportableBox::OnInteract);
}

void TransportableBox::OnInteract() {
  BoxesMission* m = td::Alive(mission);
  if (m && m->OnBoxCaptured()) onPickedUp.Invoke();
}

}  // namespace game
